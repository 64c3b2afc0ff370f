// The game's data files and the new file of a save on the host's file
// system, where other programs, and other copies of the game, work beside
// this one.
#include "platform/machine/target.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/machine/machine_internal.h"

// Opening does not wait: a FIFO without a writer would hold the game in
// open() with no key able to end it. Only a regular file is data.
FILE* target_open_data(const char* path) {
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    struct stat about {};
    if (fstat(fd, &about) != 0 || !S_ISREG(about.st_mode)) {
        close(fd);
        errno = EINVAL;
        return nullptr;
    }
    FILE* file = fdopen(fd, "rb");
    if (!file) {
        close(fd);
    }
    return file;
}

// The name is path followed by ".XXXXXX", made unique by mkstemp, so two
// games saving at once never write into the same file.
FILE* target_create_beside(const char* path, char* name) {
    size_t length = std::strlen(path);
    std::memcpy(name, path, length);
    std::memcpy(name + length, ".XXXXXX", TARGET_NEW_NAME_EXTRA + 1);
    int fd = mkostemp(name, O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    // mkstemp makes the file private; a save gets the permissions any new
    // file of the player gets, and always the player's own reading and
    // writing (Emscripten's file system starts with a umask of 777).
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, (0666 & ~mask) | S_IRUSR | S_IWUSR);
    FILE* file = fdopen(fd, "wb");
    if (!file) {
        close(fd);
        unlink(name);
    }
    return file;
}

int target_replace(const char* new_name, const char* path) {
    const machine_host& host = g_machine.host;
    if (host.replacing_file && !host.replacing_file(host.context, new_name, path)) {
        return -1;
    }
    return std::rename(new_name, path) == 0 ? 0 : -1;
}
