// What the fuzz targets share: a private scratch directory per fuzzing
// process, whole-file helpers, an invariant check that stops the run, and
// the game's random-number rule written out once more so that a target can
// tell how many numbers a loader drew.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

// Stops the run when an invariant fails; libFuzzer keeps the input that did
// it as a crash file.
inline void fuzz_check(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
        std::abort();
    }
}

// The directory the target reads and writes its files in: made on first
// use in the build tree (NINEGRID_FUZZ_SCRATCH), emptied and removed when
// the process ends normally. libFuzzer leaves by _Exit after a crash, a
// timeout or an interrupt, past every atexit handler, so what those leave
// stays in the build tree, where scripts/fuzz removes it.
inline const std::filesystem::path& fuzz_scratch_dir() {
    static const std::filesystem::path dir = [] {
        std::error_code made;
        std::filesystem::create_directories(NINEGRID_FUZZ_SCRATCH, made);
        fuzz_check(!made, "cannot make the scratch root");
        std::string name =
            (std::filesystem::path(NINEGRID_FUZZ_SCRATCH) / "ninegrid-fuzz-XXXXXX").string();
        fuzz_check(mkdtemp(name.data()) != nullptr, "cannot make a scratch directory");
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(fuzz_scratch_dir(), ignored);
        });
        return std::filesystem::path(name);
    }();
    return dir;
}

inline std::string fuzz_scratch_file(const char* name) {
    return (fuzz_scratch_dir() / name).string();
}

inline void fuzz_write_file(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    fuzz_check(static_cast<bool>(out), "cannot write a scratch file");
}

inline std::vector<uint8_t> fuzz_read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The names in the scratch directory, sorted: a target compares them with
// the files it wrote itself to find anything a call left behind.
inline std::vector<std::string> fuzz_scratch_names() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(fuzz_scratch_dir())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Removes every file of the scratch directory, so that each input starts
// from an empty one.
inline void fuzz_scratch_clear() {
    for (const auto& entry : std::filesystem::directory_iterator(fuzz_scratch_dir())) {
        std::filesystem::remove_all(entry.path());
    }
}

// The game's random numbers: state * 22695477 + 1 modulo 2^32, bits 16..30
// of the new state.
struct fuzz_lcg {
    uint32_t state;
    int next() {
        state = state * 22695477u + 1u;
        return static_cast<int>((state >> 16) & 0x7FFF);
    }
};
