// Input scripts of the headless runner.
//
// A script is a text file of lines, each one step. A step is one or more
// inputs joined by " ; ", which all reach the machine at the same moment,
// so they can fall into the same pass of the game's loop. Blank lines and
// lines starting with '#' are ignored.
//
//   key K                 a printable character or a key name (SPACE ESC F1 ...)
//   click X Y [left|right] move to pixel (X, Y), button down and up
//   press B X Y           button B (left|right) goes down at pixel (X, Y)
//   release B X Y         button B goes up at pixel (X, Y)
//   move X Y              the mouse moves to pixel (X, Y)
//   wait MS               MS milliseconds of the clock pass
//   shot FILE             the display as an indexed PNG
//   pauseshot FILE        the display at the start of the next timed pause
//                         (written before the input that causes it), with
//                         everything drawn before the pause began
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class sim_input_kind { key, click, press, release, move, wait, shot, pauseshot };

struct sim_input {
    sim_input_kind kind;
    uint8_t character = 0; // key: character code (0 for an extended key)
    uint8_t scan_code = 0; // key: BIOS scan code
    int button = 0;        // click/press/release: 0 left, 1 right
    int x = 0;             // pixel column 0..319
    int y = 0;             // pixel row 0..199
    uint32_t milliseconds = 0;
    std::string file; // shot, pauseshot
};

struct sim_step {
    int line; // 1-based line number in the script, for messages
    std::vector<sim_input> inputs;
};

// Parses the whole script text. On a bad line returns false with a message
// naming the line number in *error; steps is then incomplete.
bool sim_parse_script(const std::string& text, std::vector<sim_step>* steps, std::string* error);

// Parses a time of day written HH:MM:SS (the runner's --time) into
// hundredths of a second since midnight; false when it is not one.
bool sim_parse_time(const char* text, uint32_t* hundredths);

// The host's local time of day, in hundredths of a second since midnight
// (whole seconds): the clock a run starts from without --time.
uint32_t sim_time_of_day();
