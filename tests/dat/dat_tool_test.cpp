// The command line of ninegrid-dat: build, unpack, pack and their errors.
#include "dat_file.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Runs the tool through the shell with stdout and stderr both sent to output. Returns its exit
// status, or -1 when it did not exit normally, as when killed by a signal.
int run(const std::string& arguments, const std::string& output) {
    std::string command =
        std::string(NINEGRID_DAT_TOOL) + " " + arguments + " >" + output + " 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string text_of(const std::string& path) {
    std::vector<uint8_t> b = read_bytes(path);
    return std::string(b.begin(), b.end());
}

TEST(DatTool, BuildUnpackPackReproducesTheFile) {
    temp_dir dir;
    const std::string log = dir.file("log");
    // build must succeed, and its log must mention the header.
    ASSERT_EQ(run("build " + dir.file("a.dat"), log), 0) << text_of(log);
    EXPECT_NE(text_of(log).find("header"), std::string::npos) << text_of(log);
    ASSERT_EQ(run("unpack " + dir.file("a.dat") + " " + dir.file("art"), log), 0) << text_of(log);
    // Packing the two unpacked pictures again must give a file identical, byte for byte, to the
    // one build wrote.
    ASSERT_EQ(run("pack --background " + dir.file("art/background.png") + " --congrats " +
                      dir.file("art/congrats.png") + " " + dir.file("b.dat"),
                  log),
              0)
        << text_of(log);
    std::vector<uint8_t> a = read_bytes(dir.file("a.dat"));
    // The built file must reach past DAT_CONGRATS_OFFSET, so the comparison also covers bytes
    // beyond that offset.
    EXPECT_GT(a.size(), DAT_CONGRATS_OFFSET);
    EXPECT_EQ(read_bytes(dir.file("b.dat")), a);
}

TEST(DatTool, BadUseAndBadFilesFail) {
    temp_dir dir;
    const std::string log = dir.file("log");
    // Usage errors end with status 2 and bad or missing files with 1. The message must name the
    // missing file, or say the file is too short.
    EXPECT_EQ(run("", log), 2);
    EXPECT_NE(text_of(log).find("usage"), std::string::npos);
    EXPECT_EQ(run("pack --background x.png " + dir.file("o.dat"), log), 2);
    EXPECT_EQ(run("unpack " + dir.file("missing.dat") + " " + dir.file("d"), log), 1);
    EXPECT_NE(text_of(log).find("missing.dat"), std::string::npos) << text_of(log);
    write_bytes(dir.file("short.dat"), std::vector<uint8_t>(100, 7));
    EXPECT_EQ(run("unpack " + dir.file("short.dat") + " " + dir.file("d"), log), 1);
    EXPECT_NE(text_of(log).find("too short"), std::string::npos) << text_of(log);
}

} // namespace
