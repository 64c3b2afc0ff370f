// A fresh temporary directory for one test, removed with everything in it
// when the test ends; and small file helpers.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

// Each instance owns one directory, and copying is deleted so that only one destructor ever
// removes it.
struct temp_dir {
    std::filesystem::path path;

    temp_dir() {
        // One counter is shared by every temp_dir in the process, and the pid keeps parallel test
        // processes apart; for example, the second directory made in process 412 is
        // ninegrid-test-412-1.
        static std::atomic<int> counter{0};
        path = std::filesystem::temp_directory_path() /
               ("ninegrid-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        // This clears a leftover of the same name, for example from an earlier process that had
        // the same pid.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~temp_dir() {
        std::error_code ignored;
        // Owner permissions are added back first so that a test which made the tree read-only
        // cannot stop remove_all; errors are ignored because a destructor must not throw.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path, ignored);
    }
    temp_dir(const temp_dir&) = delete;
    temp_dir& operator=(const temp_dir&) = delete;

    std::string file(const std::string& name) const { return (path / name).string(); }
};

inline void write_bytes(const std::string& file, const std::vector<uint8_t>& bytes) {
    // trunc drops the old contents, so a shorter write leaves no stale tail behind.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> read_bytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    // This reads to end of file; a missing file gives an empty vector.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}
