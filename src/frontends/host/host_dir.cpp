// The program directory on the host: the executable's own, or a per-user
// directory linked to the installed data (see host_dir.h).
#include "host_dir.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "platform/machine/target.h"

namespace fs = std::filesystem;

namespace {

// The file that marks a directory the game can start from: its puzzle
// library. The game plays without its picture file (plain colours), so a
// missing or broken ninegrid.dat must not send it elsewhere; the other data
// files are linked along with the library.
constexpr const char* DATA_MARKER = "ninegrid.lev";

// The longest name the game puts behind its directory ("ninegrid.lev",
// ".dat", ".sav"): the directory, a separator and the name must fit the
// game's path buffer, or the game would cut the name and miss its files.
constexpr size_t LONGEST_FILE_NAME = sizeof "ninegrid.sav" - 1;
constexpr size_t LONGEST_DIRECTORY = PATH_BUFFER_SIZE - 2 - 1 - LONGEST_FILE_NAME;

bool is_absolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

bool writable(const std::string& directory) {
    return access(directory.c_str(), W_OK | X_OK) == 0;
}

// Makes link a symbolic link to target, unless a file of another kind is
// there already (the player's own, or the data itself when both
// directories are one).
bool link_data_file(const fs::path& target, const fs::path& link, std::string* error) {
    std::error_code ec;
    fs::file_status status = fs::symlink_status(link, ec);
    if (fs::exists(status)) {
        if (!fs::is_symlink(status) || fs::read_symlink(link, ec) == target) {
            return true;
        }
        // Pointed anew through a fresh link renamed over the old one, so
        // that the name is never missing.
        fs::path fresh = link;
        fresh += ".new";
        fs::remove(fresh, ec);
        fs::create_symlink(target, fresh, ec);
        if (!ec) {
            fs::rename(fresh, link, ec);
        }
    } else {
        fs::create_symlink(target, link, ec);
    }
    if (ec) {
        *error = link.string() + ": " + ec.message();
        return false;
    }
    return true;
}

} // namespace

std::string host_dir_of_executable() {
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    // A path that filled the buffer may have been cut.
    if (length <= 0 || length >= static_cast<ssize_t>(sizeof path - 1)) {
        return ".";
    }
    path[length] = '\0';
    std::string text(path);
    size_t slash = text.rfind('/');
    return slash == 0 ? "/" : text.substr(0, slash);
}

host_dir_env host_dir_current_env() {
    return host_dir_env{std::getenv("XDG_DATA_HOME"), std::getenv("HOME")};
}

std::string host_dir_user(const host_dir_env& env) {
    // A relative XDG_DATA_HOME is to be ignored, as the base directory
    // specification says; a relative HOME is no better.
    if (is_absolute(env.xdg_data_home)) {
        return (fs::path(env.xdg_data_home) / "ninegrid").lexically_normal().string();
    }
    if (is_absolute(env.home)) {
        return (fs::path(env.home) / ".local/share/ninegrid").lexically_normal().string();
    }
    return "";
}

bool host_dir_has_data(const std::string& directory) {
    std::error_code ec;
    return fs::is_regular_file(fs::path(directory) / DATA_MARKER, ec);
}

bool host_dir_prepare(const std::string& user_dir, const std::string& data_dir,
                      std::string* error) {
    if (user_dir.size() > LONGEST_DIRECTORY) {
        *error = user_dir + ": the path is longer than the game's " +
                 std::to_string(LONGEST_DIRECTORY) + " characters";
        return false;
    }
    std::error_code made;
    fs::create_directories(user_dir, made);
    std::error_code ec;
    if (!fs::is_directory(user_dir, ec)) {
        // Why it could not be made, not that it is not there.
        *error = user_dir + ": " + (made ? made.message() : "not a directory");
        return false;
    }
    if (!writable(user_dir)) {
        *error = user_dir + ": " + std::error_code(errno, std::generic_category()).message();
        return false;
    }
    fs::directory_iterator files(data_dir, ec);
    if (ec) {
        *error = data_dir + ": " + ec.message();
        return false;
    }
    for (const fs::directory_entry& file : files) {
        if (file.is_regular_file(ec) &&
            !link_data_file(file.path(), fs::path(user_dir) / file.path().filename(), error)) {
            return false;
        }
    }
    if (!host_dir_has_data(user_dir)) {
        *error = user_dir + ": the data files are missing";
        return false;
    }
    return true;
}

host_dir_choice host_dir_choose(const std::string& exe_dir, const char* data_from_exe,
                                const host_dir_env& env) {
    bool data_beside = host_dir_has_data(exe_dir);
    if (data_beside && writable(exe_dir)) {
        return {exe_dir, ""};
    }
    std::error_code ec;
    fs::path installed = fs::path(exe_dir) / data_from_exe;
    if (!data_beside && !host_dir_has_data(installed.string())) {
        // No data anywhere: start-up reports the library missing beside
        // the executable.
        return {exe_dir, ""};
    }
    std::string data_dir = data_beside ? exe_dir : fs::canonical(installed, ec).string();
    if (ec) {
        data_dir = installed.lexically_normal().string();
    }
    std::string user_dir = host_dir_user(env);
    if (user_dir.empty()) {
        return {data_dir, "no home directory (HOME and XDG_DATA_HOME unset or relative)"};
    }
    std::string error;
    if (!host_dir_prepare(user_dir, data_dir, &error)) {
        return {data_dir, "cannot use " + error};
    }
    return {user_dir, ""};
}

std::string host_dir_for_this_program() {
    // The build gives the data directory relative to the executables'.
    host_dir_choice choice =
        host_dir_choose(host_dir_of_executable(), NINEGRID_DATA_FROM_BIN, host_dir_current_env());
    if (!choice.warning.empty()) {
        std::fprintf(stderr, "ninegrid: %s; playing from %s, where saving may fail\n",
                     choice.warning.c_str(), choice.directory.c_str());
    }
    return choice.directory;
}
