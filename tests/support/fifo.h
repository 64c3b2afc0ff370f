// A FIFO nobody writes into, and a check that a call reading it as a file
// comes back: a game blocked in open() or read() on one could only be
// killed.
#pragma once

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

inline bool make_fifo(const std::string& path) {
    return mkfifo(path.c_str(), 0600) == 0;
}

// Runs the call on a thread of its own and answers whether it returned
// within a second. A call still blocked then is freed by a writer that
// opens the FIFO and closes it at once, so the test ends either way.
inline bool returns_within_a_second(const std::string& fifo, const std::function<void()>& call) {
    auto done = std::async(std::launch::async, call);
    if (done.wait_for(std::chrono::seconds(1)) == std::future_status::ready) {
        return true;
    }
    while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            close(fd);
        }
    }
    return false;
}
