// testdos-host: the host's side of the test DOS for Bochs.
//
//   testdos-host image TESTDOS.BIN DIR SCRIPT FLOPPY.IMG [options] [-- game arguments]
//     --time HH:MM:SS   the clock at start-up (default: now)
//     --cga-only        the video BIOS answers as one without VGA
//     --reset-limits calls|timer|both
//     --not-ready NAME  opening that file of DIR raises a critical error
//   Writes a 1.44 MB floppy: the test DOS, then a disk with the files of DIR,
//   the script's steps and the settings.
//
//   testdos-host unpack BOCHS-OUTPUT OUTDIR
//   Reads the records the test DOS sent to port E9h out of Bochs's output:
//   the shots as the runner's PNGs, stdout.txt, the files the program
//   wrote, and testdos.txt (exit status, video mode, limit faults and
//   resets, critical errors, notes). Exits with the program's status; 125
//   when the run has no end record.
//
// The script is the runner's (sim_script.h), plus two whole lines of its
// own: "key CTRL+C" (character 03h) and "key CTRL+BREAK".
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/machine/machine_keys.h"
#include "platform/pc.h"
#include "png/indexed_png.h"
#include "sim_script.h"
#include "testdos_image.h"

namespace {

namespace fs = std::filesystem;

// FLOPPY_BYTES is 2880 sectors of 512 bytes.
constexpr size_t SECTOR = 512;
constexpr size_t FLOPPY_BYTES = 1474560;
// die ends every failure with this status: bad usage, and unreadable or unwritable files too.
constexpr int EXIT_BAD_USAGE = 2;
// unpack's status when the run never sent its exit record.
constexpr int EXIT_NO_END = 125;

struct image_options {
    std::string loader, dir, script, output;
    uint32_t start_hundredths = 0;
    // Tells a given --time from none. With none, the start time becomes the current time of day.
    bool has_time = false;
    bool cga_only = false;
    uint8_t reset_limits = 0;
    // Stored upper case so that it compares equal to the names add_files stores.
    std::string not_ready;
    std::vector<std::string> arguments;
};

[[noreturn]] void die(const std::string& message) {
    std::fprintf(stderr, "testdos-host: %s\n", message.c_str());
    std::exit(EXIT_BAD_USAGE);
}

std::string read_all(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        die("cannot read " + path);
    }
    std::ostringstream buffer;
    buffer << file.rdbuf();
    return buffer.str();
}

// The stream is checked after the write, so a file that failed to open also ends in die.
void write_all(const fs::path& path, const void* data, size_t size) {
    std::ofstream file(path, std::ios::binary);
    file.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!file) {
        die("cannot write " + path.string());
    }
}

std::string upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

uint32_t parse_time(const std::string& text) {
    uint32_t hundredths = 0;
    if (!sim_parse_time(text.c_str(), &hundredths)) {
        die("--time takes HH:MM:SS, not '" + text + "'");
    }
    return hundredths;
}

image_options parse_image_options(int argc, char** argv) {
    // The four fixed arguments sit at argv[2] to argv[5]; options start at argv[6].
    if (argc < 6) {
        die("usage: testdos-host image TESTDOS.BIN DIR SCRIPT FLOPPY.IMG [options] [-- arguments]");
    }
    image_options options;
    options.loader = argv[2];
    options.dir = argv[3];
    options.script = argv[4];
    options.output = argv[5];
    for (int i = 6; i < argc; ++i) {
        std::string word = argv[i];
        // An option that needs a value but comes last falls through to the unknown-option error.
        bool has_value = i + 1 < argc;
        if (word == "--") {
            // Everything after -- is passed to the game as given.
            options.arguments.assign(argv + i + 1, argv + argc);
            break;
        }
        if (word == "--cga-only") {
            options.cga_only = true;
        } else if (word == "--time" && has_value) {
            // A later --time overrides an earlier one.
            options.start_hundredths = parse_time(argv[++i]);
            options.has_time = true;
        } else if (word == "--reset-limits" && has_value) {
            std::string how = argv[++i];
            if (how != "calls" && how != "timer" && how != "both") {
                die("--reset-limits takes calls, timer or both");
            }
            // calls sets only TESTDOS_RESET_AFTER_CALLS, timer sets only TESTDOS_RESET_FROM_TIMER,
            // and both sets the two.
            options.reset_limits =
                static_cast<uint8_t>((how != "timer" ? TESTDOS_RESET_AFTER_CALLS : 0) |
                                     (how != "calls" ? TESTDOS_RESET_FROM_TIMER : 0));
        } else if (word == "--not-ready" && has_value) {
            options.not_ready = upper(argv[++i]);
        } else {
            die("unknown option '" + word + "'");
        }
    }
    if (!options.has_time) {
        options.start_hundredths = sim_time_of_day();
    }
    return options;
}

// The script's steps as the test DOS reads them. Lines of the test DOS's
// own are swapped for "wait 0" before the runner's parser sees the text,
// and put back by their line numbers.
void compile_script(const std::string& path, std::vector<testdos_step>* steps,
                    std::vector<testdos_input>* inputs) {
    std::istringstream lines(read_all(path));
    std::string line;
    std::string text;
    std::map<int, testdos_input> own;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Trailing and then leading blanks are cut. An all-blank line becomes empty: npos + 1
        // wraps to 0, and the second substr starts at the end.
        std::string trimmed = line.substr(0, line.find_last_not_of(" \t\r") + 1);
        trimmed = trimmed.substr(std::min(trimmed.size(), trimmed.find_first_not_of(" \t")));
        if (trimmed == "key CTRL+C") {
            testdos_input ctrl_c{};
            ctrl_c.kind = TESTDOS_KEY;
            ctrl_c.character = 0x03;
            ctrl_c.scan_code = machine_scan_code_of('c'); // Ctrl+C is C's key
            own[number] = ctrl_c;
            // The line is replaced, not removed, so every later line keeps its number for the
            // runner's parser.
            line = "wait 0";
        } else if (trimmed == "key CTRL+BREAK") {
            testdos_input ctrl_break{};
            ctrl_break.kind = TESTDOS_CTRL_BREAK;
            own[number] = ctrl_break;
            line = "wait 0";
        }
        text += line + "\n";
    }
    std::vector<sim_step> parsed;
    std::string error;
    if (!sim_parse_script(text, &parsed, &error)) {
        die(path + ": " + error);
    }
    for (const sim_step& step : parsed) {
        // Each step records the index where its inputs start and how many inputs the parsed step
        // had.
        steps->push_back(
            {static_cast<uint16_t>(inputs->size()), static_cast<uint16_t>(step.inputs.size())});
        // A step from one of the test DOS's own lines gets the single input stored for that line
        // instead of the parsed wait.
        if (auto found = own.find(step.line); found != own.end()) {
            inputs->push_back(found->second);
            continue;
        }
        for (const sim_input& input : step.inputs) {
            testdos_input out{};
            out.kind = static_cast<uint8_t>(input.kind); // the same order
            out.character = input.character;
            out.scan_code = input.scan_code;
            out.button = static_cast<uint8_t>(input.button);
            out.x = static_cast<uint16_t>(input.x);
            out.y = static_cast<uint16_t>(input.y);
            out.milliseconds = input.milliseconds;
            // Only the file name of a shot's path goes to the disk, and with its terminator it
            // must fit TESTDOS_SHOT_NAME_SIZE.
            std::string name = fs::path(input.file).filename().string();
            if (name.size() >= TESTDOS_SHOT_NAME_SIZE) {
                die("shot name too long: " + name);
            }
            std::memcpy(out.shot, name.c_str(), name.size() + 1);
            inputs->push_back(out);
        }
    }
}
// Checks one point of the shared order that the cast of kind relies on.
static_assert(static_cast<int>(sim_input_kind::pauseshot) == TESTDOS_PAUSESHOT);

void add_files(const image_options& options, testdos_header* header, std::string* data,
               size_t data_offset) {
    std::vector<fs::path> paths;
    for (const auto& entry : fs::directory_iterator(options.dir)) {
        // Subdirectories and other non-regular entries are skipped.
        if (entry.is_regular_file()) {
            paths.push_back(entry.path());
        }
    }
    // Sorted so that the file order, and so the image, does not depend on the order the file
    // system lists entries in.
    std::sort(paths.begin(), paths.end());
    for (const fs::path& path : paths) {
        std::string name = upper(path.filename().string());
        if (name.size() >= TESTDOS_NAME_SIZE || header->file_count >= TESTDOS_MAX_FILES) {
            die("the disk takes up to 16 files with 8.3 names: " + path.string());
        }
        testdos_file& file = header->files[header->file_count++];
        std::memcpy(file.name, name.c_str(), name.size() + 1);
        // Only the file named by --not-ready gets TESTDOS_FILE_NOT_READY, which makes the test DOS
        // raise a critical error when that file is opened.
        file.flags = TESTDOS_FILE_USED | (name == options.not_ready ? TESTDOS_FILE_NOT_READY : 0);
        std::string bytes = read_all(path.string());
        // A linear address, valid once the disk sits at TESTDOS_DISK_ADDRESS: the disk's start,
        // plus the data's offset in the disk, plus the files placed before this one.
        file.address = static_cast<uint32_t>(TESTDOS_DISK_ADDRESS + data_offset + data->size());
        file.size = static_cast<uint32_t>(bytes.size());
        *data += bytes;
        // Each file is padded to 16 bytes, so a 100-byte file takes 112 and the next file starts
        // on a paragraph boundary.
        data->resize((data->size() + 15) & ~size_t{15});
    }
}

int make_image(int argc, char** argv) {
    image_options options = parse_image_options(argc, argv);
    testdos_header header{};
    std::memcpy(header.magic, TESTDOS_MAGIC, sizeof header.magic);
    header.start_hundredths = options.start_hundredths;
    header.cga_only = options.cga_only ? 1 : 0;
    header.reset_limits = options.reset_limits;
    std::string tail;
    // Each argument is preceded by a space, as in a DOS command tail: "-x" and "3" give " -x 3",
    // length 5.
    for (const std::string& argument : options.arguments) {
        tail += " " + argument;
    }
    // The limit of 126 leaves room for the closing carriage return within the 127 bytes of a DOS
    // command line.
    if (tail.size() > 126) {
        die("the game arguments are longer than a DOS command line");
    }
    header.tail_length = static_cast<uint8_t>(tail.size());
    // tail_length excludes the carriage return, which is copied after the text in place of a
    // terminator.
    std::memcpy(header.tail, (tail + "\r").c_str(), tail.size() + 1);
    std::strcpy(header.program_path, "C:\\GAME\\NINEGRID.COM");

    std::vector<testdos_step> steps;
    std::vector<testdos_input> inputs;
    compile_script(options.script, &steps, &inputs);
    header.step_count = static_cast<uint16_t>(steps.size());
    // Disk layout: the header, then the steps, then the inputs, then the files from the next
    // 16-byte boundary.
    header.steps_offset = sizeof header;
    header.inputs_offset =
        static_cast<uint32_t>(header.steps_offset + steps.size() * sizeof(testdos_step));
    // Example: if the inputs end at offset 1234h, the files begin at 1240h.
    size_t data_offset = (header.inputs_offset + inputs.size() * sizeof(testdos_input) + 15) & ~15u;
    std::string data;
    add_files(options, &header, &data, data_offset);
    // --not-ready must name one of the files read from DIR.
    if (!options.not_ready.empty() &&
        std::none_of(header.files, header.files + header.file_count,
                     [&](const testdos_file& f) { return options.not_ready == f.name; })) {
        die("--not-ready names no file of " + options.dir);
    }

    // Zero-filled up to data_offset, so the gap before the files holds zeros.
    std::string disk(data_offset, '\0');
    std::memcpy(disk.data(), &header, sizeof header);
    std::memcpy(disk.data() + header.steps_offset, steps.data(),
                steps.size() * sizeof(testdos_step));
    std::memcpy(disk.data() + header.inputs_offset, inputs.data(),
                inputs.size() * sizeof(testdos_input));
    disk += data;
    // The size limit is checked before the disk is padded to whole sectors.
    if (disk.size() > TESTDOS_DISK_BYTES) {
        die("the files and the script take more than the disk's 192 KB");
    }
    disk.resize((disk.size() + SECTOR - 1) / SECTOR * SECTOR);

    std::string image = read_all(options.loader);
    // The loader is padded to whole sectors so that the disk begins on a sector boundary.
    image.resize((image.size() + SECTOR - 1) / SECTOR * SECTOR);
    uint16_t disk_sectors = static_cast<uint16_t>(disk.size() / SECTOR);
    // The disk's length in sectors is written as two bytes at offset TESTDOS_BOOT_DISK_SECTORS of
    // the loader.
    std::memcpy(image.data() + TESTDOS_BOOT_DISK_SECTORS, &disk_sectors, 2);
    image += disk;
    if (image.size() > FLOPPY_BYTES) {
        die("the image does not fit a 1.44 MB floppy");
    }
    // The rest of the floppy is zero-filled up to the full 1.44 MB.
    image.resize(FLOPPY_BYTES);
    write_all(options.output, image.data(), image.size());
    return 0;
}

struct run_result {
    bool ended = false;
    testdos_exit exit{};
    std::string stdout_text;
    std::vector<std::string> notes;
};

// One record at data[at]: its type, body and the offset after it; false
// when it is cut off or its sum is wrong.
bool read_record(const std::string& data, size_t at, uint8_t* type, std::string* body,
                 size_t* next) {
    // A record is the magic byte (already found by the caller), its type, a 4-byte length, the
    // body, and a 2-byte little-endian sum of the body's bytes.
    if (at + 6 > data.size()) {
        return false;
    }
    *type = static_cast<uint8_t>(data[at + 1]);
    uint32_t length = 0;
    std::memcpy(&length, data.data() + at + 2, 4);
    if (at + 6 + length + 2 > data.size()) {
        return false;
    }
    *body = data.substr(at + 6, length);
    // The sum wraps at 16 bits. A body "AB" sums to 83h and is stored as 83h, 00h.
    uint16_t sum = 0;
    for (char c : *body) {
        sum = static_cast<uint16_t>(sum + static_cast<uint8_t>(c));
    }
    uint16_t stored = static_cast<uint16_t>(static_cast<uint8_t>(data[at + 6 + length]) |
                                            (static_cast<uint8_t>(data[at + 7 + length]) << 8));
    *next = at + 6 + length + 2;
    // next is set whatever the sum, but the caller uses it only when this returns true.
    return sum == stored;
}

void take_record(uint8_t type, const std::string& body, const fs::path& outdir,
                 run_result* result) {
    constexpr size_t PIXELS = PC_SCREEN_WIDTH * PC_SCREEN_HEIGHT;
    if (type == TESTDOS_RECORD_STDOUT) {
        result->stdout_text += body;
    } else if (type == TESTDOS_RECORD_NOTE) {
        result->notes.push_back(body);
    } else if (type == TESTDOS_RECORD_SHOT &&
               body.size() == TESTDOS_SHOT_NAME_SIZE + PIXELS + 768) {
        // c_str() cuts the name at its first zero byte, dropping the field's padding.
        std::string name = body.substr(0, TESTDOS_SHOT_NAME_SIZE).c_str();
        const auto* pixels = reinterpret_cast<const uint8_t*>(body.data() + TESTDOS_SHOT_NAME_SIZE);
        std::string error;
        if (!png_write_indexed((outdir / name).c_str(), PC_SCREEN_WIDTH, PC_SCREEN_HEIGHT, pixels,
                               pixels + PIXELS, 256, &error)) {
            die("shot " + name + ": " + error);
        }
    } else if (type == TESTDOS_RECORD_FILE && body.size() >= TESTDOS_NAME_SIZE) {
        std::string name = body.substr(0, TESTDOS_NAME_SIZE).c_str();
        write_all(outdir / name, body.data() + TESTDOS_NAME_SIZE, body.size() - TESTDOS_NAME_SIZE);
    } else if (type == TESTDOS_RECORD_EXIT && body.size() == sizeof(testdos_exit)) {
        std::memcpy(&result->exit, body.data(), sizeof(testdos_exit));
        result->ended = true;
    } else {
        result->notes.push_back("a record of unknown type or size");
    }
}

int unpack(int argc, char** argv) {
    if (argc != 4) {
        die("usage: testdos-host unpack BOCHS-OUTPUT OUTDIR");
    }
    std::string data = read_all(argv[2]);
    fs::path outdir = argv[3];
    fs::create_directories(outdir);
    run_result result;
    // Bochs's output mixes its own text with the records, so the scan starts at the first magic
    // byte found anywhere in it.
    size_t at = data.find(static_cast<char>(TESTDOS_RECORD_MAGIC));
    while (at != std::string::npos && !result.ended) {
        uint8_t type = 0;
        std::string body;
        size_t next = 0;
        if (!read_record(data, at, &type, &body, &next)) {
            // Bochs's own text around the records: go on at the next magic byte.
            at = data.find(static_cast<char>(TESTDOS_RECORD_MAGIC), at + 1);
            continue;
        }
        take_record(type, body, outdir, &result);
        // After a good record the search resumes past its checksum, so magic bytes inside a body
        // are never taken as the start of a record.
        at = data.find(static_cast<char>(TESTDOS_RECORD_MAGIC), next);
    }
    // stdout.txt and testdos.txt are written even when the run has no end record.
    write_all(outdir / "stdout.txt", result.stdout_text.data(), result.stdout_text.size());
    std::ostringstream report;
    if (result.ended) {
        // int{} prints the 8-bit fields as numbers rather than as characters.
        report << "status " << int{result.exit.status} << "\nvideo_mode "
               << int{result.exit.video_mode} << "\nlimit_faults " << result.exit.limit_faults
               << "\nlimit_resets " << result.exit.limit_resets << "\ncritical_errors "
               << result.exit.critical_errors << "\n";
    }
    for (const std::string& note : result.notes) {
        report << "note " << note << "\n";
        std::fprintf(stderr, "testdos: %s\n", note.c_str());
    }
    std::string text = report.str();
    write_all(outdir / "testdos.txt", text.data(), text.size());
    if (!result.ended) {
        std::fprintf(stderr, "testdos-host: the run sent no end record\n");
        return EXIT_NO_END;
    }
    // The program's own exit status becomes unpack's status.
    return result.exit.status;
}

} // namespace

int main(int argc, char** argv) {
    // The first argument picks the mode; anything else is a usage error with status 2.
    if (argc >= 2 && std::strcmp(argv[1], "image") == 0) {
        return make_image(argc, argv);
    }
    if (argc >= 2 && std::strcmp(argv[1], "unpack") == 0) {
        return unpack(argc, argv);
    }
    die("usage: testdos-host image ... | testdos-host unpack ...");
}
