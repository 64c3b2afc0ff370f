// ninegrid-dat: builds, takes apart and reassembles the picture data file.
#include "artwork.h"
#include "dat_file.h"

#include "app/version.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Printed to standard output with exit status 0 for --help or -h, and to standard error by usage()
// for any command line that matches no form.
const char USAGE[] =
    "usage: ninegrid-dat build OUT.dat\n"
    "       ninegrid-dat unpack IN.dat DIR\n"
    "       ninegrid-dat pack --background BG.png --congrats CG.png OUT.dat\n"
    "       ninegrid-dat --help | --version\n"
    "\n"
    "build   writes the default artwork: background, palette and congratulation\n"
    "unpack  writes DIR/background.png (320x200) and DIR/congrats.png (142x62),\n"
    "        indexed PNGs with the file's palette (colours 0-15 the VGA defaults)\n"
    "pack    assembles a data file from two such PNGs; their palette indices are\n"
    "        used as they are, the background's colours 16-255 become the palette\n";

// Status 2 marks a bad command line, apart from the 1 that failed() returns when an operation does
// not succeed.
int usage() {
    std::fputs(USAGE, stderr);
    return 2;
}

int failed(const std::string& error) {
    std::fprintf(stderr, "ninegrid-dat: %s\n", error.c_str());
    return 1;
}

// The caller supplies the total: build passes the size of the buffer it assembled, and pack passes
// a size worked out from the layout.
void report(const char* path, const dat_layout& layout, size_t total) {
    std::printf("%s: background %zu bytes (header %d), palette %zu bytes, congratulation %zu "
                "bytes (header %d), %zu bytes in all\n",
                path, layout.background_bytes, layout.background_header, DAT_PALETTE_BYTES,
                layout.congrats_bytes, layout.congrats_header, total);
}

// Nothing is written when assembly fails, and the report is printed only after the file has been
// written.
int build(const char* out) {
    dat_pictures pictures;
    artwork_draw(&pictures);
    std::vector<uint8_t> file;
    dat_layout layout{};
    std::string error;
    if (!dat_assemble(pictures, &file, &layout, &error)) {
        return failed(error);
    }
    if (!dat_write_file(out, file, &error)) {
        return failed(error);
    }
    report(out, layout, file.size());
    return 0;
}

int unpack(const char* in, const char* dir) {
    std::string warning, error;
    if (!dat_unpack(in, dir, &warning, &error)) {
        return failed(error);
    }
    if (!warning.empty()) {
        std::fprintf(stderr, "ninegrid-dat: warning: %s: %s\n", in, warning.c_str());
    }
    return 0;
}

// Arguments start at argv[2] and may come in any order. A repeated option keeps its last value,
// and the first bare argument is the output path. A second bare argument, any other dash argument,
// or an option given as the last argument with no value leads to usage().
int pack(int argc, char** argv) {
    const char* background = nullptr;
    const char* congrats = nullptr;
    const char* out = nullptr;
    for (int i = 2; i < argc; i++) {
        if (std::strcmp(argv[i], "--background") == 0 && i + 1 < argc) {
            background = argv[++i];
        } else if (std::strcmp(argv[i], "--congrats") == 0 && i + 1 < argc) {
            congrats = argv[++i];
        } else if (argv[i][0] != '-' && !out) {
            out = argv[i];
        } else {
            return usage();
        }
    }
    if (!background || !congrats || !out) {
        return usage();
    }
    dat_layout layout{};
    std::string error;
    if (!dat_pack(background, congrats, out, &layout, &error)) {
        return failed(error);
    }
    // dat_pack writes the file itself and hands back no bytes, so the total is taken as the
    // congratulation offset plus the length of its stream.
    report(out, layout, DAT_CONGRATS_OFFSET + layout.congrats_bytes);
    return 0;
}

} // namespace

// build and unpack match only their exact argument counts, so for example "build a b" falls
// through to usage(). pack is matched on its name alone and checks its own arguments.
int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(USAGE, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::fputs("ninegrid-dat " NINEGRID_VERSION "\n", stdout);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "build") == 0) {
        return build(argv[2]);
    }
    if (argc == 4 && std::strcmp(argv[1], "unpack") == 0) {
        return unpack(argv[2], argv[3]);
    }
    if (argc >= 2 && std::strcmp(argv[1], "pack") == 0) {
        return pack(argc, argv);
    }
    return usage();
}
