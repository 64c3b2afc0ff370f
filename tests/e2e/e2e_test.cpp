// The whole game end to end: ninegrid-sim runs it with a small script in a
// directory of fixture files, and the tests look at its screenshots (colour
// indices), the files it writes, its output and its exit status.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/version.h"
#include "gfx/picture_file.h"
#include "gfx/screen_text.h"
#include "gfx/video.h"
#include "platform/machine/machine.h"
#include "png/indexed_png.h"
#include "support/fifo.h"
#include "support/temp_dir.h"

namespace {

// The puzzle of the fixture library: a solved grid with only the centre
// cell (column 4, row 4) empty. Turning it by 180 degrees keeps the centre
// in place, so either way the library lays it in, the centre is the empty
// cell and 9 solves the puzzle.
int solution(int row, int column) {
    return (row * 3 + row / 3 + column) % 9 + 1;
}

// The library holds one record: the solution with the centre cell empty,
// packed by the puzzle library tool.
void write_library(const temp_dir& dir) {
    std::string text;
    for (int row = 0; row < 9; ++row) {
        for (int column = 0; column < 9; ++column) {
            text += static_cast<char>('0' + (row == 4 && column == 4 ? 0 : solution(row, column)));
        }
    }
    std::ofstream(dir.file("one.txt")) << text << '\n';
    std::string command = std::string(NINEGRID_LEV_TOOL) + " pack '" + dir.file("one.txt") + "' '" +
                          dir.file("ninegrid.lev") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// A picture data file: the background is colour 100 all over; the
// congratulation picture is colour 200 with a transparent (31) top row.
constexpr int BACKGROUND = 100;
constexpr int CONGRATULATION = 200;

void add_runs(std::vector<uint8_t>* stream, int value, int count) {
    while (count > 0) {
        int run = count > 128 ? 128 : count;
        stream->push_back(static_cast<uint8_t>(0x80 | (run - 1)));
        stream->push_back(static_cast<uint8_t>(value));
        count -= run;
    }
}

void write_pictures(const temp_dir& dir) {
    std::vector<uint8_t> file = {7};
    add_runs(&file, BACKGROUND, 64000);
    file.resize(PICTURE_PALETTE_OFFSET, 0);
    for (int i = 0; i < PICTURE_PALETTE_COLOURS; ++i) {
        file.push_back(static_cast<uint8_t>(i % 64));
        file.push_back(static_cast<uint8_t>(i * 3 % 64));
        file.push_back(static_cast<uint8_t>(i * 7 % 64));
    }
    file.push_back(7);
    constexpr int width = PICTURE_CONGRATULATION_WIDTH;
    add_runs(&file, PICTURE_CONGRATULATION_TRANSPARENT, width);
    add_runs(&file, CONGRATULATION, width * (PICTURE_CONGRATULATION_HEIGHT - 1));
    write_bytes(dir.file("ninegrid.dat"), file);
}

struct outcome {
    int status = -1;
    std::string out;
    std::string err;
};

std::string read_text(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the game in dir (also the current directory) with the script, the
// runner options and the game's own arguments.
outcome run_sim(const temp_dir& dir, const std::string& script,
                const std::vector<std::string>& options = {},
                const std::vector<std::string>& game_arguments = {}, bool with_exe_dir = true) {
    std::ofstream(dir.file("script.txt"), std::ios::binary) << script;
    std::string command = "cd '" + dir.path.string() + "' && '" NINEGRID_SIM "'";
    if (with_exe_dir) {
        command += " --exe-dir '" + dir.path.string() + "'";
    }
    command += " --time 10:00:00 --script script.txt";
    for (const std::string& option : options) {
        command += " " + option;
    }
    if (!game_arguments.empty()) {
        command += " --";
        for (const std::string& argument : game_arguments) {
            command += " " + argument;
        }
    }
    command += " > out.txt 2> err.txt";
    outcome result;
    int raw = std::system(command.c_str());
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = read_text(dir.file("out.txt"));
    result.err = read_text(dir.file("err.txt"));
    return result;
}

struct screen {
    std::vector<uint8_t> indices;
    int at(int x, int y) const { return indices[y * 320 + x]; }
    // Which pixels of a box have the colour: the shape of a glyph's ink.
    std::vector<bool> mask(int x, int y, int width, int height, int colour) const {
        std::vector<bool> bits;
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                bits.push_back(at(x + column, y + row) == colour);
            }
        }
        return bits;
    }
    int count(int x, int y, int width, int height, int colour) const {
        int n = 0;
        for (bool bit : mask(x, y, width, height, colour)) {
            n += bit;
        }
        return n;
    }
    bool same_box(const screen& other, int x, int y, int width, int height) const {
        for (int row = y; row < y + height; ++row) {
            for (int column = x; column < x + width; ++column) {
                if (at(column, row) != other.at(column, row)) {
                    return false;
                }
            }
        }
        return true;
    }
};

screen load_shot(const temp_dir& dir, const std::string& name) {
    screen shot;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
    std::string error;
    EXPECT_TRUE(
        png_read_indexed(dir.file(name).c_str(), &width, &height, &shot.indices, &rgb, &error))
        << name << ": " << error;
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 200);
    shot.indices.resize(64000);
    return shot;
}

// Screen places. The centre cell's frame is at (175, 90); its digit at
// (182, 93); the digit of button k + 1 at (41, 13 + 20k).
constexpr int CENTRE_X = 175;
constexpr int CENTRE_Y = 90;
constexpr int VGA_INK = 16;
constexpr int VGA_CELL_FILL = 30;
constexpr int VGA_GIVEN_FILL = 28;

std::vector<bool> centre_digit(const screen& shot, int ink) {
    return shot.mask(CENTRE_X + 7, CENTRE_Y + 3, 9, 13, ink);
}
std::vector<bool> button_digit(const screen& shot, int digit, int ink) {
    return shot.mask(41, 13 + 20 * (digit - 1), 9, 13, ink);
}
bool centre_is_empty(const screen& shot, int fill) {
    return shot.count(CENTRE_X + 1, CENTRE_Y + 1, 20, 17, fill) == 20 * 17;
}

// Clicks are followed by a move out of the way, so the mouse cursor never
// covers what the test looks at.
constexpr const char* AWAY = " ; move 300 195";

class EndToEnd : public testing::Test {
  protected:
    void SetUp() override { write_library(dir); }
    temp_dir dir;
};

TEST_F(EndToEnd, ADigitButtonThenAnEmptyCellShowsTheDigit) {
    outcome result = run_sim(dir, std::string("shot before.png\n") + "click 45 60" + AWAY +
                                      "\nshot selected.png\n" + "click 185 99" + AWAY +
                                      "\nshot after.png\nkey ESC\n");
    ASSERT_EQ(result.status, 0) << result.err;
    screen before = load_shot(dir, "before.png");
    screen selected = load_shot(dir, "selected.png");
    screen after = load_shot(dir, "after.png");
    EXPECT_TRUE(centre_is_empty(before, VGA_CELL_FILL));
    EXPECT_EQ(before.at(35, 59), 7);   // button 3 unselected
    EXPECT_EQ(selected.at(35, 59), 6); // selected
    EXPECT_TRUE(centre_is_empty(selected, VGA_CELL_FILL));
    EXPECT_GT(after.count(CENTRE_X + 7, CENTRE_Y + 3, 9, 13, VGA_INK), 10);
    EXPECT_EQ(centre_digit(after, VGA_INK), button_digit(after, 3, VGA_INK));
}

TEST_F(EndToEnd, ARightClickPutsAndRemovesANote) {
    outcome result = run_sim(dir, std::string("key 4\nclick 185 99 right") + AWAY +
                                      "\nshot note.png\nclick 185 99 right" + AWAY +
                                      "\nshot none.png\nkey ESC\n");
    ASSERT_EQ(result.status, 0) << result.err;
    screen note = load_shot(dir, "note.png");
    screen none = load_shot(dir, "none.png");
    // Note 4 stands at the left of the middle row: (x0 + 2, y0 + 7), 4 x 5
    // pixels, ten of them ink.
    EXPECT_EQ(note.count(CENTRE_X + 2, CENTRE_Y + 7, 4, 5, VGA_INK), 10);
    EXPECT_EQ(note.count(CENTRE_X + 1, CENTRE_Y + 1, 20, 17, VGA_INK), 10);
    EXPECT_TRUE(centre_is_empty(none, VGA_CELL_FILL));
}

TEST_F(EndToEnd, AGivenCellRefusesClicks) {
    // Cell (1, 0): frame at (111, 17); clicked near its bottom right corner.
    outcome result =
        run_sim(dir, std::string("key 3\nmove 300 195\nshot before.png\n") + "click 131 34" + AWAY +
                         "\nclick 131 34 right" + AWAY + "\nshot after.png\nkey ESC\n");
    ASSERT_EQ(result.status, 0) << result.err;
    screen before = load_shot(dir, "before.png");
    screen after = load_shot(dir, "after.png");
    EXPECT_EQ(before.at(112, 18), VGA_GIVEN_FILL);
    EXPECT_GT(before.count(118, 20, 9, 13, VGA_INK), 10);
    EXPECT_TRUE(after.same_box(before, 0, 0, 320, 190));
}

TEST_F(EndToEnd, ClearAndNewGameEmptyTheEnteredCell) {
    for (const char* key : {"c", "C", "n", "N"}) {
        outcome result =
            run_sim(dir, std::string("key 3\nclick 185 99") + AWAY + "\nshot entered.png\nkey " +
                             key + "\nshot after.png\nkey ESC\n");
        ASSERT_EQ(result.status, 0) << result.err;
        screen entered = load_shot(dir, "entered.png");
        screen after = load_shot(dir, "after.png");
        EXPECT_FALSE(centre_is_empty(entered, VGA_CELL_FILL)) << key;
        EXPECT_TRUE(centre_is_empty(after, VGA_CELL_FILL)) << key;
        // Givens stay; a new game also drops the selection.
        EXPECT_GT(after.count(118, 20, 9, 13, VGA_INK), 10) << key;
        bool new_game = key[0] == 'n' || key[0] == 'N';
        EXPECT_EQ(after.at(35, 59), new_game ? 7 : 6) << key;
    }
}

TEST_F(EndToEnd, HelpBoxShowsAndTheKeyThatClosesItDoesNothing) {
    outcome result = run_sim(dir, "key 2\nmove 300 195\nshot before.png\nkey F1\n"
                                  "shot help.png\nkey 5\nshot after.png\nkey ESC\n");
    ASSERT_EQ(result.status, 0) << result.err;
    screen before = load_shot(dir, "before.png");
    screen help = load_shot(dir, "help.png");
    screen after = load_shot(dir, "after.png");
    // The box: text columns 12 to 34 of rows 3 to 20.
    EXPECT_FALSE(help.same_box(before, 96, 24, 184, 144));
    EXPECT_TRUE(help.same_box(before, 0, 0, 96, 200));
    EXPECT_TRUE(help.same_box(before, 280, 0, 40, 190));
    EXPECT_TRUE(help.same_box(before, 96, 168, 184, 22));
    // Gone again, and 5 was not selected: button 2 still is.
    EXPECT_TRUE(after.same_box(before, 0, 0, 320, 200));
    EXPECT_EQ(after.at(35, 39), 6);
}

TEST_F(EndToEnd, SaveWritesTheBoardAndLoadRestoresIt) {
    outcome result = run_sim(dir, std::string("key 3\nclick 185 99") + AWAY +
                                      "\nkey 7 ; key F5\nshot saved.png\nkey c\n"
                                      "shot cleared.png\nkey F7\nshot loaded.png\nkey ESC\n");
    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<uint8_t> bytes = read_bytes(dir.file("ninegrid.sav"));
    ASSERT_EQ(bytes.size(), 163u);
    EXPECT_EQ(bytes[0], 7);
    // Row order, high byte first: givens carry bit 13, the entry is plain.
    bool as_stored = true;
    bool turned = true;
    for (int row = 0; row < 9; ++row) {
        for (int column = 0; column < 9; ++column) {
            int entry = bytes[1 + 2 * (row * 9 + column)] << 8 | bytes[2 + 2 * (row * 9 + column)];
            if (row == 4 && column == 4) {
                EXPECT_EQ(entry, 3);
                continue;
            }
            as_stored = as_stored && entry == (0x2000 | solution(row, column));
            turned = turned && entry == (0x2000 | solution(8 - row, 8 - column));
        }
    }
    EXPECT_TRUE(as_stored || turned);

    screen saved = load_shot(dir, "saved.png");
    screen cleared = load_shot(dir, "cleared.png");
    screen loaded = load_shot(dir, "loaded.png");
    EXPECT_EQ(saved.at(35, 139), 6); // 7 selected
    EXPECT_TRUE(centre_is_empty(cleared, VGA_CELL_FILL));
    EXPECT_EQ(centre_digit(loaded, VGA_INK), button_digit(loaded, 3, VGA_INK));
    EXPECT_TRUE(loaded.same_box(saved, 0, 0, 320, 190));
}

TEST_F(EndToEnd, AKeyAndAClickInOnePass) {
    // A key that is a command drops the click of the same pass...
    outcome result = run_sim(dir, std::string("key 3\nkey 5 ; click 185 99") + AWAY +
                                      "\nshot taken.png\nkey x ; click 185 99" + AWAY +
                                      "\nshot other.png\nkey ESC\n");
    ASSERT_EQ(result.status, 0) << result.err;
    screen taken = load_shot(dir, "taken.png");
    EXPECT_EQ(taken.at(35, 99), 6); // 5 selected
    EXPECT_TRUE(centre_is_empty(taken, VGA_CELL_FILL));
    // ...a key that is not leaves the click to be carried out.
    screen other = load_shot(dir, "other.png");
    EXPECT_EQ(centre_digit(other, VGA_INK), button_digit(other, 5, VGA_INK));
}

class Win : public EndToEnd, public testing::WithParamInterface<bool> {};

TEST_P(Win, VgaShowsTheCongratulationPictureThenANewPuzzle) {
    write_pictures(dir);
    std::vector<std::string> game =
        GetParam() ? std::vector<std::string>{"/nodbuf"} : std::vector<std::string>{};
    outcome result = run_sim(dir,
                             std::string("shot start.png\nkey 9\nclick 185 99") + AWAY +
                                 "\nshot won.png\nkey ESC\nshot next.png\nkey ESC\n",
                             {}, game);
    ASSERT_EQ(result.status, 0) << result.err;
    screen start = load_shot(dir, "start.png");
    screen won = load_shot(dir, "won.png");
    screen next = load_shot(dir, "next.png");
    EXPECT_EQ(start.at(5, 5), BACKGROUND);
    // The picture covers x 116..257, y 61..121; its top row is transparent.
    EXPECT_EQ(won.count(116, 61, 142, 61, CONGRATULATION), 142 * 61);
    EXPECT_TRUE(won.same_box(start, 116, 60, 142, 1));
    EXPECT_EQ(won.at(115, 90), start.at(115, 90));
    EXPECT_EQ(won.at(258, 90), start.at(258, 90));
    // ESC ends the wait only; the new puzzle has its centre empty again.
    EXPECT_EQ(next.count(116, 61, 142, 61, CONGRATULATION), 0);
    EXPECT_TRUE(centre_is_empty(next, VGA_CELL_FILL));
    EXPECT_EQ(next.at(5, 5), BACKGROUND);
}

INSTANTIATE_TEST_SUITE_P(Buffering, Win, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "NoDoubleBuffer" : "DoubleBuffer";
                         });

TEST_F(EndToEnd, EscWithTheWinningClickPlaysTheWinThenEnds) {
    write_pictures(dir);
    outcome result = run_sim(dir, std::string("key 9\nkey ESC ; click 185 99") + AWAY +
                                      "\nshot won.png\nkey x\n");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(load_shot(dir, "won.png").count(116, 61, 142, 61, CONGRATULATION), 142 * 61);
    EXPECT_NE(result.out.find("See readme.txt for details."), std::string::npos);
}

TEST_F(EndToEnd, CgaShowsTheWellDoneBoxThenANewPuzzle) {
    outcome result =
        run_sim(dir,
                std::string("shot start.png\nkey 9\nclick 185 99") + AWAY +
                    "\nshot won.png\nclick 10 10" + AWAY + "\nshot next.png\nkey ESC\n",
                {"--cga-only"});
    ASSERT_EQ(result.status, 0) << result.err;
    screen start = load_shot(dir, "start.png");
    screen won = load_shot(dir, "won.png");
    screen next = load_shot(dir, "next.png");
    // The dot pattern of the CGA background.
    EXPECT_EQ(start.at(0, 0), 2);
    EXPECT_EQ(start.at(1, 0), 0);
    EXPECT_EQ(start.at(3, 0), 2);
    EXPECT_EQ(start.at(1, 1), 2);
    EXPECT_EQ(start.at(0, 3), 0);
    EXPECT_EQ(start.at(319, 1), 2);
    // The box: text columns 16 to 29 of rows 10 to 12; its blank top line
    // is a solid block where the grid was.
    EXPECT_FALSE(won.same_box(start, 128, 80, 112, 24));
    int top = won.count(128, 80, 112, 8, won.at(128, 80));
    EXPECT_EQ(top, 112 * 8);
    EXPECT_GT(won.count(128, 88, 112, 8, 3) + won.count(128, 88, 112, 8, 0), 0);
    EXPECT_TRUE(won.same_box(start, 60, 0, 68, 190));
    EXPECT_TRUE(won.same_box(start, 240, 0, 80, 190));
    // The click closed it; the new puzzle (the library's only one) covers it.
    EXPECT_NE(next.count(128, 80, 112, 8, won.at(128, 80)), 112 * 8);
    EXPECT_TRUE(centre_is_empty(next, 3));
    EXPECT_EQ(next.at(35, 179), 0); // no digit selected after a new puzzle
}

TEST_F(EndToEnd, EscEndsWithTheBannerAndStatus0) {
    outcome result = run_sim(dir, "key ESC\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out.rfind("Ninegrid v" NINEGRID_VERSION "\n", 0), 0u) << result.out;
    EXPECT_NE(result.out.find("See readme.txt for details.\n\n"), std::string::npos);
    EXPECT_EQ(result.err, "");
}

TEST_F(EndToEnd, NoVgaRunsInCgaAndCgaOptionForcesIt) {
    for (const auto& [options, game] :
         {std::pair<std::vector<std::string>, std::vector<std::string>>{{"--cga-only"}, {}},
          {{}, {"/cga"}}}) {
        outcome result = run_sim(dir, "shot cga.png\nkey ESC\n", options, game);
        ASSERT_EQ(result.status, 0) << result.err;
        screen cga = load_shot(dir, "cga.png");
        EXPECT_EQ(cga.at(0, 0), 2);
        EXPECT_EQ(cga.at(CENTRE_X + 1, CENTRE_Y + 1), 3); // white empty cell
        EXPECT_EQ(cga.at(112, 18), 1);                    // cyan given cell
    }
}

TEST_F(EndToEnd, NoDoubleBufferDrawsTheSameScreen) {
    outcome buffered = run_sim(dir, "key 4 ; click 185 99 right ; move 300 195\nshot a.png\n"
                                    "key ESC\n");
    outcome direct = run_sim(dir,
                             "key 4 ; click 185 99 right ; move 300 195\nshot b.png\n"
                             "key ESC\n",
                             {}, {"/nodbuf"});
    ASSERT_EQ(buffered.status, 0);
    ASSERT_EQ(direct.status, 0);
    EXPECT_EQ(load_shot(dir, "a.png").indices, load_shot(dir, "b.png").indices);
}

TEST_F(EndToEnd, NoMouseEndsWithItsErrorLine) {
    outcome result = run_sim(dir, "", {"--no-mouse"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "Error: no mouse detected!\n");
}

TEST_F(EndToEnd, TheRunnerReportsScriptErrorsAndAnEndedScript) {
    outcome bad = run_sim(dir, "key 5\n# fine\n\nclick 400 10\n");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("line 4"), std::string::npos) << bad.err;
    EXPECT_EQ(bad.out, "") << "the game must not have started";

    outcome ended = run_sim(dir, "key 5\n");
    EXPECT_EQ(ended.status, 3);
    EXPECT_EQ(ended.err, "script ended while the game was waiting for input\n");

    // A pauseshot whose pause never came is an error, not a quiet pass.
    outcome no_pause = run_sim(dir, "pauseshot box.png\nkey 5\n");
    EXPECT_EQ(no_pause.status, 4);
    EXPECT_NE(no_pause.err.find("pauseshot box.png"), std::string::npos) << no_pause.err;
}

// The message box as print_at draws it on a fresh machine in the same mode:
// 14 spaces at column 16 of rows 10 and 12, the message between them.
screen message_box_as_printed(bool cga, const char* message) {
    machine_config config = machine_default_config();
    config.has_vga = !cga;
    machine_power_on(&config, nullptr);
    video_surface* surface = video_open(cga ? MODE_CGA_4 : MODE_VGA_256, 0);
    EXPECT_NE(surface, nullptr);
    print_at(10, 16, "              ");
    print_at(11, 16, message);
    print_at(12, 16, "              ");
    screen printed;
    printed.indices.resize(64000);
    std::vector<uint8_t> rgb(768);
    EXPECT_TRUE(machine_display(printed.indices.data(), rgb.data()));
    video_close(surface);
    return printed;
}

// F5 shows its message box during the one-second pause that follows, over
// the grid only, and the redraw after the pause removes it. A saved game
// that is a directory cannot be replaced: the box then says so, and the
// directory stays.
TEST_F(EndToEnd, TheSaveMessageBoxShowsDuringThePause) {
    struct save_case {
        bool cga;
        bool can_save;
        const char* message;
    };
    for (const save_case& c :
         {save_case{false, true, "  GAME SAVED  "}, save_case{false, false, "  SAVE FAILED "},
          save_case{true, true, "  GAME SAVED  "}, save_case{true, false, "  SAVE FAILED "}}) {
        SCOPED_TRACE(std::string(c.cga ? "CGA" : "VGA") + c.message);
        temp_dir case_dir;
        write_library(case_dir);
        if (!c.can_save) {
            std::filesystem::create_directory(case_dir.file("ninegrid.sav"));
        }
        std::vector<std::string> options;
        if (c.cga) {
            options.push_back("--cga-only");
        }
        outcome result = run_sim(case_dir,
                                 "move 300 195\nshot before.png\npauseshot box.png\nkey F5\n"
                                 "shot after.png\nkey ESC\n",
                                 options);
        ASSERT_EQ(result.status, 0) << result.err;
        screen before = load_shot(case_dir, "before.png");
        screen box = load_shot(case_dir, "box.png");
        screen after = load_shot(case_dir, "after.png");
        screen printed = message_box_as_printed(c.cga, c.message);
        // Text columns 16 to 29 of rows 10 to 12.
        EXPECT_TRUE(box.same_box(printed, 128, 80, 112, 24));
        EXPECT_FALSE(box.same_box(before, 128, 80, 112, 24));
        EXPECT_TRUE(box.same_box(before, 0, 0, 320, 80));
        EXPECT_TRUE(box.same_box(before, 0, 104, 320, 96));
        EXPECT_TRUE(box.same_box(before, 0, 80, 128, 24));
        EXPECT_TRUE(box.same_box(before, 240, 80, 80, 24));
        EXPECT_TRUE(after.same_box(before, 0, 0, 320, 200));
        EXPECT_EQ(std::filesystem::is_directory(case_dir.file("ninegrid.sav")), !c.can_save);
        if (c.can_save) {
            EXPECT_EQ(read_bytes(case_dir.file("ninegrid.sav")).size(), 163u);
        }
    }
}

TEST_F(EndToEnd, WithoutAProgramPathTheFilesAreLookedForInTheCurrentDirectory) {
    outcome result = run_sim(dir, "key ESC\n", {"--no-program-path"}, {}, false);
    EXPECT_EQ(result.status, 0) << result.out;
    temp_dir empty;
    outcome missing = run_sim(empty, "key ESC\n", {"--no-program-path"}, {}, false);
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "Error: failed to load level data 'ninegrid.lev'\n");
}

// Two games saving into one directory again and again, while a watcher
// looks at the save as another program would: each look finds no save yet
// or a whole one, and no new file is left behind.
TEST_F(EndToEnd, TwoGamesSavingAtOnceNeverShowAnIncompleteSave) {
    std::string script;
    for (int i = 0; i < 2000; ++i) {
        script += i % 2 == 0 ? "key 3 ; key F5\n" : "key 7 ; key F5\n";
    }
    std::ofstream(dir.file("saves.txt")) << script << "key ESC\n";
    std::string one = "'" NINEGRID_SIM "' --exe-dir . --time 10:00:00 --script saves.txt";
    std::string command = "cd '" + dir.path.string() + "' || exit 1; " + one +
                          " > out1.txt 2>&1 & p1=$!; " + one +
                          " > out2.txt 2>&1 & p2=$!; wait $p1 && wait $p2";
    std::atomic<bool> running{true};
    int status = -1;
    std::thread games([&] {
        status = std::system(command.c_str());
        running = false;
    });
    std::string save = dir.file("ninegrid.sav");
    long looks = 0;
    long whole = 0;
    std::vector<off_t> other_sizes;
    while (running) {
        int fd = open(save.c_str(), O_RDONLY);
        struct stat about {};
        if (fd >= 0 && fstat(fd, &about) == 0) {
            ++looks;
            if (about.st_size == 163) {
                ++whole;
            } else if (other_sizes.size() < 10) {
                other_sizes.push_back(about.st_size);
            }
        }
        if (fd >= 0) {
            close(fd);
        }
    }
    games.join();
    ASSERT_EQ(status, 0) << read_text(dir.file("out1.txt")) << read_text(dir.file("out2.txt"));
    EXPECT_GT(looks, 0);
    EXPECT_EQ(whole, looks) << "saves of other sizes seen, the first: "
                            << testing::PrintToString(other_sizes);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("ninegrid.", 0) == 0 && name != "ninegrid.lev" && name != "ninegrid.sav") {
            left.push_back(name);
        }
    }
    EXPECT_TRUE(left.empty()) << testing::PrintToString(left);
}

// A FIFO as the saved game or as the library: F7 finds no saved game and
// play goes on; the library cannot be loaded and the game ends with its
// error. Either way at once, never waiting for a writer that never comes
// (a runner still there after ten seconds is killed).
TEST_F(EndToEnd, AFifoAsTheSaveOrTheLibraryNeverHoldsTheGame) {
    ASSERT_TRUE(make_fifo(dir.file("ninegrid.sav")));
    std::ofstream(dir.file("script.txt")) << "key F7\nkey ESC\n";
    std::string sim = "cd '" + dir.path.string() +
                      "' && timeout -s KILL 10 '" NINEGRID_SIM
                      "' --exe-dir . --time 10:00:00 --script script.txt";
    int raw = std::system((sim + " > out.txt 2>&1").c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << read_text(dir.file("out.txt"));

    std::filesystem::remove(dir.file("ninegrid.lev"));
    ASSERT_TRUE(make_fifo(dir.file("ninegrid.lev")));
    raw = std::system((sim + " > out.txt 2>&1").c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 1) << read_text(dir.file("out.txt"));
    EXPECT_NE(read_text(dir.file("out.txt")).find("Error: failed to load level data"),
              std::string::npos)
        << read_text(dir.file("out.txt"));
    raw = std::system((sim + " -- \"$PWD/ninegrid.lev\" > out.txt 2>&1").c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) != 137) << read_text(dir.file("out.txt"));
}

} // namespace
