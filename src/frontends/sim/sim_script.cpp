// Parsing input scripts: key names, coordinates and buttons.
#include "sim_script.h"

#include "platform/machine/machine_keys.h"
#include "platform/pc.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <sstream>

namespace {

// Accepts only plain decimal digits, with no sign or blanks, so "-5" and "+5" fail. At most nine
// digits keeps the value below 10^9, which fits a long of 32 bits. Leading zeros are fine ("007"
// gives 7), and both bounds are inclusive.
bool parse_number(const std::string& word, long low, long high, long* value) {
    if (word.empty() || word.size() > 9) {
        return false;
    }
    long result = 0;
    for (char c : word) {
        if (c < '0' || c > '9') {
            return false;
        }
        result = result * 10 + (c - '0');
    }
    if (result < low || result > high) {
        return false;
    }
    *value = result;
    return true;
}

// 0 and 1 are the button numbers handed on to machine_mouse_button.
bool parse_button(const std::string& word, int* button) {
    if (word == "left") {
        *button = 0;
        return true;
    }
    if (word == "right") {
        *button = 1;
        return true;
    }
    return false;
}

bool parse_point(const std::string& x_word, const std::string& y_word, sim_input* input,
                 std::string* why) {
    long x = 0;
    long y = 0;
    // If either word fails, the same message with the allowed ranges is given.
    if (!parse_number(x_word, 0, PC_SCREEN_WIDTH - 1, &x) ||
        !parse_number(y_word, 0, PC_SCREEN_HEIGHT - 1, &y)) {
        *why = "a point is X 0.." + std::to_string(PC_SCREEN_WIDTH - 1) + " and Y 0.." +
               std::to_string(PC_SCREEN_HEIGHT - 1);
        return false;
    }
    input->x = static_cast<int>(x);
    input->y = static_cast<int>(y);
    return true;
}

bool parse_key(const std::string& word, sim_input* input, std::string* why) {
    // A single printable character other than space is typed as itself, with its scan code looked
    // up. Every other word, including a longer one such as a key name, goes to machine_named_key.
    if (word.size() == 1 && word[0] > 0x20 && word[0] < 0x7F) {
        input->character = static_cast<uint8_t>(word[0]);
        input->scan_code = machine_scan_code_of(word[0]);
        return true;
    }
    if (machine_named_key(word.c_str(), &input->character, &input->scan_code)) {
        return true;
    }
    *why = "unknown key '" + word + "'";
    return false;
}

// One input: the words of the text between two " ; ".
bool parse_input(const std::string& text, sim_input* input, std::string* why) {
    // Whitespace splits the words, so extra spaces inside one input do no harm.
    std::istringstream stream(text);
    std::vector<std::string> words;
    std::string word;
    while (stream >> word) {
        words.push_back(word);
    }
    if (words.empty()) {
        *why = "empty input";
        return false;
    }
    const std::string& verb = words[0];
    size_t n = words.size();
    // Both the verb and the word count must match a form. A wrong count, such as "key" alone,
    // falls through to the list of all forms at the end.
    if (verb == "key" && n == 2) {
        input->kind = sim_input_kind::key;
        return parse_key(words[1], input, why);
    }
    // The button word is optional. The caller zero-initialises input, so a click without one uses
    // button 0, the left.
    if (verb == "click" && (n == 3 || n == 4)) {
        input->kind = sim_input_kind::click;
        if (n == 4 && !parse_button(words[3], &input->button)) {
            *why = "the button is left or right";
            return false;
        }
        return parse_point(words[1], words[2], input, why);
    }
    if ((verb == "press" || verb == "release") && n == 4) {
        input->kind = verb == "press" ? sim_input_kind::press : sim_input_kind::release;
        if (!parse_button(words[1], &input->button)) {
            *why = "the button is left or right";
            return false;
        }
        return parse_point(words[2], words[3], input, why);
    }
    if (verb == "move" && n == 3) {
        input->kind = sim_input_kind::move;
        return parse_point(words[1], words[2], input, why);
    }
    if (verb == "wait" && n == 2) {
        input->kind = sim_input_kind::wait;
        long ms = 0;
        // 86400000 milliseconds is one day.
        if (!parse_number(words[1], 0, 86400000, &ms)) {
            *why = "wait takes milliseconds, 0..86400000";
            return false;
        }
        input->milliseconds = static_cast<uint32_t>(ms);
        return true;
    }
    // The file is a single word, so a shot's name cannot contain spaces.
    if ((verb == "shot" || verb == "pauseshot") && n == 2) {
        input->kind = verb == "shot" ? sim_input_kind::shot : sim_input_kind::pauseshot;
        input->file = words[1];
        return true;
    }
    *why = "expected key K, click X Y [left|right], press B X Y, release B X Y, move X Y, "
           "wait MS, shot FILE or pauseshot FILE";
    return false;
}

} // namespace

bool sim_parse_script(const std::string& text, std::vector<sim_step>* steps, std::string* error) {
    std::istringstream stream(text);
    std::string line;
    int number = 0;
    while (std::getline(stream, line)) {
        // Every line is counted, blank and comment lines too, so error messages and step numbers
        // match the script file's own lines.
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        size_t first = line.find_first_not_of(" \t");
        // A comment line is one whose first non-blank character is '#'. A '#' later in a line is
        // not treated as a comment.
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        sim_step step{number, {}};
        size_t start = 0;
        while (true) {
            // Inputs on one line are joined by exactly " ; ". For example, "key a ; wait 100"
            // gives "key a", then resumes at join + 3 and gives "wait 100". A bare "a;b" is not
            // split and fails as one input.
            size_t join = line.find(" ; ", start);
            std::string part =
                line.substr(start, join == std::string::npos ? std::string::npos : join - start);
            sim_input input{};
            std::string why;
            // One bad input rejects the whole script. Steps of earlier lines are already in *steps
            // by then.
            if (!parse_input(part, &input, &why)) {
                *error = "line " + std::to_string(number) + ": " + why;
                return false;
            }
            step.inputs.push_back(input);
            if (join == std::string::npos) {
                break;
            }
            start = join + 3;
        }
        steps->push_back(step);
    }
    return true;
}

bool sim_parse_time(const char* text, uint32_t* hundredths) {
    unsigned h = 0;
    unsigned m = 0;
    unsigned s = 0;
    char end = 0;
    // The length of 8 and the conversion count of exactly 3 require HH:MM:SS; a fourth conversion
    // by %c would mean extra characters. For example, "07:30:00" gives ((7*60+30)*60+0)*100 =
    // 2700000.
    if (std::strlen(text) != 8 || std::sscanf(text, "%2u:%2u:%2u%c", &h, &m, &s, &end) != 3 ||
        h > 23 || m > 59 || s > 59) {
        return false;
    }
    *hundredths = ((h * 60 + m) * 60 + s) * 100;
    return true;
}

uint32_t sim_time_of_day() {
    // Local time rather than UTC; the hundredths part is always 0, so 00:00:01 gives 100.
    time_t now = std::time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    return static_cast<uint32_t>((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 100;
}
