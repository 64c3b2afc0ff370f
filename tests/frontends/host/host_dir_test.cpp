// The program directory on the host: the executable's own when it holds the
// data and can be written, else a per-user directory linked to the
// installed data, else the data directory with a warning. Each case builds
// a small tree in a temporary directory: a build tree, an install under a
// prefix, a home.
#include "host_dir.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* DATA_FROM_BIN = "../share/ninegrid";

void write_text(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// Data files as an install or a build leaves them.
void put_data(const fs::path& directory) {
    for (const char* name : {"ninegrid.lev", "ninegrid.dat", "easy.lev"}) {
        write_text(directory / name, name);
    }
}

// A temporary root with a build tree (build/, data beside the program), an
// install (usr/bin, usr/share/ninegrid), a lone program without data
// (lone/) and an empty home (home/).
struct host_tree {
    temp_dir dir;
    fs::path root = dir.path;
    host_tree() {
        put_data(root / "build");
        fs::create_directories(root / "usr/bin");
        put_data(root / "usr/share/ninegrid");
        fs::create_directories(root / "lone");
        fs::create_directories(root / "home");
    }
    std::string at(const std::string& relative) const { return (root / relative).string(); }
};

struct choice_case {
    const char* name;
    const char* exe;  // relative to the root
    const char* xdg;  // XDG_DATA_HOME: relative to the root when it starts with '@'
    const char* home; // HOME, the same way
    std::function<void(const host_tree&)> setup;
    const char* directory; // expected, relative to the root
    bool warns;
};

const char* resolve(const host_tree& tree, const char* value, std::string* keep) {
    if (value == nullptr || value[0] != '@') {
        return value;
    }
    *keep = tree.at(value + 1);
    return keep->c_str();
}

TEST(HostDirTest, ChoosesTheProgramDirectory) {
    const choice_case cases[] = {
        {"build tree", "build", nullptr, "@home", nullptr, "build", false},
        {"installed", "usr/bin", nullptr, "@home", nullptr, "home/.local/share/ninegrid", false},
        {"XDG_DATA_HOME", "usr/bin", "@xdg", "@home", nullptr, "xdg/ninegrid", false},
        {"relative XDG_DATA_HOME ignored", "usr/bin", "xdg", "@home", nullptr,
         "home/.local/share/ninegrid", false},
        {"empty XDG_DATA_HOME ignored", "usr/bin", "", "@home", nullptr,
         "home/.local/share/ninegrid", false},
        {"no home", "usr/bin", nullptr, nullptr, nullptr, "usr/share/ninegrid", true},
        {"relative home", "usr/bin", nullptr, "home", nullptr, "usr/share/ninegrid", true},
        {"a file where the directory should be", "usr/bin", nullptr, "@home",
         [](const host_tree& t) { write_text(t.root / "home/.local/share/ninegrid", "x"); },
         "usr/share/ninegrid", true},
        {"a file where a parent should be", "usr/bin", nullptr, "@home",
         [](const host_tree& t) { write_text(t.root / "home/.local", "x"); }, "usr/share/ninegrid",
         true},
        {"no data anywhere", "lone", nullptr, "@home", nullptr, "lone", false},
        {"installed into the home (prefix ~/.local)", "home/.local/bin", nullptr, "@home",
         [](const host_tree& t) { put_data(t.root / "home/.local/share/ninegrid"); },
         "home/.local/share/ninegrid", false},
        // The game plays without its picture file: a missing or broken one
        // changes nothing of the choice.
        {"installed without its picture file", "usr/bin", nullptr, "@home",
         [](const host_tree& t) { fs::remove(t.root / "usr/share/ninegrid/ninegrid.dat"); },
         "home/.local/share/ninegrid", false},
        {"installed picture file a link to /dev/zero", "usr/bin", nullptr, "@home",
         [](const host_tree& t) {
             fs::remove(t.root / "usr/share/ninegrid/ninegrid.dat");
             fs::create_symlink("/dev/zero", t.root / "usr/share/ninegrid/ninegrid.dat");
         },
         "home/.local/share/ninegrid", false},
        {"installed picture file a FIFO", "usr/bin", nullptr, "@home",
         [](const host_tree& t) {
             fs::remove(t.root / "usr/share/ninegrid/ninegrid.dat");
             mkfifo((t.root / "usr/share/ninegrid/ninegrid.dat").c_str(), 0644);
         },
         "home/.local/share/ninegrid", false},
        {"build tree without its picture file", "build", nullptr, "@home",
         [](const host_tree& t) { fs::remove(t.root / "build/ninegrid.dat"); }, "build", false},
    };
    for (const choice_case& c : cases) {
        host_tree tree;
        if (c.setup) {
            c.setup(tree);
        }
        fs::create_directories(tree.root / c.exe);
        std::string xdg;
        std::string home;
        host_dir_env env{resolve(tree, c.xdg, &xdg), resolve(tree, c.home, &home)};
        host_dir_choice choice = host_dir_choose(tree.at(c.exe), DATA_FROM_BIN, env);
        EXPECT_EQ(choice.directory, tree.at(c.directory)) << c.name;
        EXPECT_EQ(!choice.warning.empty(), c.warns) << c.name << ": " << choice.warning;
        // Wherever the data are, the game finds them there.
        bool data_somewhere = std::string(c.exe) != "lone";
        EXPECT_EQ(host_dir_has_data(choice.directory), data_somewhere) << c.name;
    }
}

TEST(HostDirTest, UserDirectoryFromTheEnvironment) {
    const struct {
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/x/data", "/home/p", "/x/data/ninegrid"},
        {"/x/data/", "/home/p", "/x/data/ninegrid"},
        {nullptr, "/home/p", "/home/p/.local/share/ninegrid"},
        {"", "/home/p/", "/home/p/.local/share/ninegrid"},
        {"data", "/home/p", "/home/p/.local/share/ninegrid"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
        {nullptr, "p", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(host_dir_user({c.xdg, c.home}), c.expected)
            << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
}

// A per-user directory so long that the game could not put a file name
// behind it in its path buffer (it would cut "ninegrid.lev" short) is
// refused with a reason before anything is made; the game plays from the
// data directory.
TEST(HostDirTest, DirectoryTooLongForTheGameIsRefused) {
    host_tree tree;
    // XDG_DATA_HOME of 4,080 characters in components of up to 200: the
    // host can make XDG_DATA_HOME/ninegrid (under 4096 bytes), so only the
    // game's limit is in the way.
    fs::path xdg = tree.root;
    while (xdg.string().size() + 201 < 4080) {
        xdg /= std::string(200, 'd');
    }
    xdg /= std::string(4080 - xdg.string().size() - 1, 'e');
    std::string xdg_text = xdg.string();
    std::string home = tree.at("home");
    ASSERT_EQ(xdg_text.size(), 4080u);
    host_dir_choice choice =
        host_dir_choose(tree.at("usr/bin"), DATA_FROM_BIN, {xdg_text.c_str(), home.c_str()});
    EXPECT_EQ(choice.directory, fs::canonical(tree.root / "usr/share/ninegrid").string());
    EXPECT_NE(choice.warning.find("the path is longer than the game's"), std::string::npos)
        << choice.warning;
    EXPECT_FALSE(fs::exists(xdg));
}

// The installed case in detail: links to the data, and what a second start
// does with what it finds.
struct installed : ::testing::Test {
    host_tree tree;
    fs::path games = tree.root / "home/.local/share/ninegrid";
    fs::path data = fs::canonical(tree.root / "usr/share/ninegrid");
    host_dir_choice start() {
        std::string home = tree.at("home");
        return host_dir_choose(tree.at("usr/bin"), DATA_FROM_BIN, {nullptr, home.c_str()});
    }
};

TEST_F(installed, FirstStartLinksEveryDataFile) {
    ASSERT_EQ(start().directory, games.string());
    for (const char* name : {"ninegrid.lev", "ninegrid.dat", "easy.lev"}) {
        EXPECT_TRUE(fs::is_symlink(games / name)) << name;
        EXPECT_EQ(fs::read_symlink(games / name), data / name) << name;
    }
    EXPECT_FALSE(fs::exists(games / "ninegrid.sav"));
}

TEST_F(installed, LaterStartKeepsThePlayersFilesAndRepointsOldLinks) {
    write_text(games / "ninegrid.sav", "saved");
    write_text(games / "ninegrid.dat", "my own artwork");
    fs::create_symlink("/old/prefix/share/ninegrid/ninegrid.lev", games / "ninegrid.lev");
    ASSERT_EQ(start().directory, games.string());
    EXPECT_EQ(fs::read_symlink(games / "ninegrid.lev"), data / "ninegrid.lev");
    EXPECT_FALSE(fs::is_symlink(games / "ninegrid.dat"));
    EXPECT_EQ(read_bytes((games / "ninegrid.dat").string()).size(), 14u);
    EXPECT_EQ(read_bytes((games / "ninegrid.sav").string()).size(), 5u);
    EXPECT_TRUE(fs::is_symlink(games / "easy.lev"));
}

// Runs a choice as the unprivileged user (root writes where nobody else
// may) and answers the directory chosen, after a "!" when it warned, and
// after a line break the warning. xdg: XDG_DATA_HOME relative to the root,
// or null.
std::string choose_without_rights(const host_tree& tree, const char* exe,
                                  const char* xdg = nullptr) {
    auto choose = [&]() {
        std::string home = tree.at("home");
        std::string xdg_path = xdg ? tree.at(xdg) : "";
        host_dir_choice c = host_dir_choose(tree.at(exe), DATA_FROM_BIN,
                                            {xdg ? xdg_path.c_str() : nullptr, home.c_str()});
        return (c.warning.empty() ? "" : "!") + c.directory + "\n" + c.warning;
    };
    if (geteuid() != 0) {
        return choose();
    }
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) {
        return "pipe failed";
    }
    pid_t child = fork();
    if (child == 0) {
        close(pipe_ends[0]);
        if (setgid(65534) != 0 || setuid(65534) != 0) {
            _exit(2);
        }
        std::string answer = choose();
        _exit(write(pipe_ends[1], answer.data(), answer.size()) ==
                      static_cast<ssize_t>(answer.size())
                  ? 0
                  : 1);
    }
    close(pipe_ends[1]);
    std::string answer;
    char buffer[256];
    for (ssize_t n; (n = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) {
        answer.append(buffer, static_cast<size_t>(n));
    }
    close(pipe_ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? answer : "child failed";
}

TEST(HostDirRightsTest, WithoutRightsTheDataDirectoryAndAWarning) {
    const struct {
        const char* name;
        const char* exe;
        bool home_writable;
        const char* expected; // relative to the root
        bool warns;
    } cases[] = {
        // A read-only copy with its data beside it: the player's own
        // directory, linked to that data.
        {"read-only portable copy", "build", true, "home/.local/share/ninegrid", false},
        {"installed, home not writable", "usr/bin", false, "usr/share/ninegrid", true},
        {"read-only portable copy, home not writable", "build", false, "build", true},
    };
    for (const auto& c : cases) {
        host_tree tree;
        fs::permissions(tree.root / "build", fs::perms::owner_write | fs::perms::group_write,
                        fs::perm_options::remove);
        if (c.home_writable && geteuid() == 0) {
            ASSERT_EQ(chown(tree.at("home").c_str(), 65534, 65534), 0);
        } else if (!c.home_writable) {
            fs::permissions(tree.root / "home", fs::perms::all & ~fs::perms::owner_write &
                                                    ~fs::perms::group_write &
                                                    ~fs::perms::others_write);
        }
        // Appended rather than "!" + path: GCC 12 at -O3 warns falsely
        // (-Wrestrict) about operator+(const char*, string&&).
        std::string expected = c.warns ? "!" : "";
        expected += tree.at(c.expected);
        std::string answer = choose_without_rights(tree, c.exe);
        EXPECT_EQ(answer.substr(0, answer.find('\n')), expected) << c.name;
    }
}

// The warning names the reason the system gave: a folder the player may
// not write in is "Permission denied", not a missing file.
TEST(HostDirRightsTest, AnUnwritableXdgDataHomeIsPermissionDenied) {
    host_tree tree;
    fs::create_directories(tree.root / "xdg");
    fs::permissions(tree.root / "xdg", fs::perms::all & ~fs::perms::owner_write &
                                           ~fs::perms::group_write & ~fs::perms::others_write);
    std::string answer = choose_without_rights(tree, "usr/bin", "xdg");
    std::string data = fs::canonical(tree.root / "usr/share/ninegrid").string();
    EXPECT_EQ(answer,
              "!" + data + "\n" + "cannot use " + tree.at("xdg/ninegrid") + ": Permission denied");
}

} // namespace
