// Assembling and taking apart the picture data file, and its PNG form.
#include "dat_file.h"

#include "png/indexed_png.h"
#include "rle_codec.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

// The VGA adapter's sixteen default colours, 6-bit RGB.
constexpr uint8_t VGA_DEFAULT_COLOURS[16][3] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
    {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
};

// Spreads a 6-bit DAC intensity over eight bits by shifting it left two and copying its top two
// bits into the low ones, so 0 stays 0 and 63 becomes 255; for example 42 gives 168 | 2 = 170.
uint8_t widen(uint8_t v) {
    return static_cast<uint8_t>((v << 2) | (v >> 4));
}

// Stores the message only when the caller passed somewhere to put it, and always returns false, so
// callers can write return fail(...) as their failure exit.
bool fail(std::string* error, const std::string& text) {
    if (error) {
        *error = text;
    }
    return false;
}

} // namespace

// Every input check runs before *file is touched, so on failure the output vector keeps whatever
// it held. The file is laid out as the background stream, zero padding up to DAT_PALETTE_OFFSET,
// the raw palette block, then the congratulation stream.
bool dat_assemble(const dat_pictures& pictures, std::vector<uint8_t>* file, dat_layout* layout,
                  std::string* error) {
    if (pictures.background.size() != DAT_SCREEN_PIXELS) {
        return fail(error, "background must hold 320 x 200 pixels");
    }
    if (pictures.congrats.size() != DAT_CONGRATS_PIXELS) {
        return fail(error, "congratulation picture must hold 142 x 62 pixels");
    }
    if (pictures.palette.size() != DAT_PALETTE_BYTES) {
        return fail(error, "palette must hold 240 RGB triples");
    }
    // Intensities are 6-bit DAC values, so any byte above 63 is rejected rather than masked.
    for (uint8_t v : pictures.palette) {
        if (v > 63) {
            return fail(error, "palette intensity above 63");
        }
    }
    const uint8_t* bg = pictures.background.data();
    // Each picture gets its own header, chosen from its pixels and passed to the encoder; both
    // headers are reported through *layout.
    const int bg_header = rle_best_header(bg, DAT_SCREEN_PIXELS);
    std::vector<uint8_t> bg_stream = rle_encode(bg, DAT_SCREEN_PIXELS, bg_header);
    // Only the background has a size limit, because the palette sits at a fixed offset right after
    // it; the congratulation stream is appended last and may be any length.
    if (bg_stream.size() > DAT_PALETTE_OFFSET) {
        return fail(error, "background compresses to " + std::to_string(bg_stream.size()) +
                               " bytes, more than the " + std::to_string(DAT_PALETTE_OFFSET) +
                               " bytes before the palette; use larger areas of one colour");
    }
    const uint8_t* cg = pictures.congrats.data();
    const int cg_header = rle_best_header(cg, DAT_CONGRATS_PIXELS);
    std::vector<uint8_t> cg_stream = rle_encode(cg, DAT_CONGRATS_PIXELS, cg_header);
    file->assign(bg_stream.begin(), bg_stream.end());
    // Pads with zero bytes from the end of the background stream up to the palette offset; the
    // check above ensures this never truncates the stream.
    file->resize(DAT_PALETTE_OFFSET, 0);
    file->insert(file->end(), pictures.palette.begin(), pictures.palette.end());
    file->insert(file->end(), cg_stream.begin(), cg_stream.end());
    if (layout) {
        *layout = {bg_header, bg_stream.size(), cg_header, cg_stream.size()};
    }
    return true;
}

// Only a bad header byte in either stream is fatal; overruns, early ends and out-of-range
// intensities are accepted and reported through *warning.
bool dat_disassemble(const std::vector<uint8_t>& file, dat_pictures* pictures, std::string* warning,
                     std::string* error) {
    // Cleared first so a warning from an earlier call never survives a clean file.
    if (warning) {
        warning->clear();
    }
    // The file must hold at least one byte at the congratulation offset, where that stream's
    // header byte is read.
    if (file.size() <= DAT_CONGRATS_OFFSET) {
        return fail(error, "file of " + std::to_string(file.size()) +
                               " bytes is too short: a picture data file holds the palette at " +
                               std::to_string(DAT_PALETTE_OFFSET) +
                               " and the congratulation picture from " +
                               std::to_string(DAT_CONGRATS_OFFSET));
    }
    // The decoder is given the whole file, so a background stream can run past DAT_PALETTE_OFFSET;
    // that overrun becomes a note below, not an error.
    rle_result bg = rle_decode(file.data(), file.size(), DAT_BACKGROUND_OFFSET, DAT_SCREEN_PIXELS,
                               &pictures->background);
    if (bg.status == RLE_BAD_HEADER) {
        return fail(error, "background stream has an invalid header byte " +
                               std::to_string(file[DAT_BACKGROUND_OFFSET]));
    }
    rle_result cg = rle_decode(file.data(), file.size(), DAT_CONGRATS_OFFSET, DAT_CONGRATS_PIXELS,
                               &pictures->congrats);
    if (cg.status == RLE_BAD_HEADER) {
        return fail(error, "congratulation stream has an invalid header byte " +
                               std::to_string(file[DAT_CONGRATS_OFFSET]));
    }
    // The palette is always copied raw from its fixed offset, whatever the decoded streams
    // consumed.
    pictures->palette.assign(file.begin() + DAT_PALETTE_OFFSET,
                             file.begin() + DAT_PALETTE_OFFSET + DAT_PALETTE_BYTES);
    std::string notes;
    if (bg.consumed > DAT_PALETTE_OFFSET) {
        notes += "background stream runs into the palette block; ";
    }
    if (cg.status == RLE_ENDED_EARLY) {
        notes += "congratulation stream ends early, its last byte repeated; ";
    }
    // On the first intensity above 63, every entry is masked and the loop stops, so one note is
    // added however many entries were too large.
    for (uint8_t& v : pictures->palette) {
        if (v > 63) {
            // The DAC keeps only six bits of each intensity.
            notes += "palette intensities above 63 kept to their low six bits; ";
            for (uint8_t& w : pictures->palette) {
                w &= 63;
            }
            break;
        }
    }
    // Each note ends in "; ", so the last two characters are dropped; with no notes the warning
    // stays empty.
    if (warning && !notes.empty()) {
        *warning = notes.substr(0, notes.size() - 2);
    }
    return true;
}

// Builds the 256-entry, 8-bit colour table for the PNG files: the first sixteen entries are the
// VGA defaults and the block fills entries from DAT_PALETTE_FIRST on. Entries not covered,
// including any past a short block, stay zero.
std::vector<uint8_t> dat_png_palette(const std::vector<uint8_t>& palette_block) {
    std::vector<uint8_t> rgb(256 * 3);
    for (int i = 0; i < 16; i++) {
        for (int c = 0; c < 3; c++) {
            rgb[3 * i + c] = widen(VGA_DEFAULT_COLOURS[i][c]);
        }
    }
    for (size_t i = 0; i < DAT_PALETTE_BYTES && i < palette_block.size(); i++) {
        rgb[3 * DAT_PALETTE_FIRST + i] = widen(palette_block[i]);
    }
    return rgb;
}

// The inverse of the widening above: dropping the low two bits turns 170 back into 42. Entries
// below DAT_PALETTE_FIRST are ignored, and entries missing from a short PNG colour table become 0.
std::vector<uint8_t> dat_palette_block(const std::vector<uint8_t>& png_rgb) {
    std::vector<uint8_t> block(DAT_PALETTE_BYTES, 0);
    for (size_t i = 0; i < DAT_PALETTE_BYTES; i++) {
        size_t from = 3 * DAT_PALETTE_FIRST + i;
        if (from < png_rgb.size()) {
            block[i] = static_cast<uint8_t>(png_rgb[from] >> 2);
        }
    }
    return block;
}

// Reads the whole file in 64 KiB chunks; *bytes is cleared only after the open succeeds.
bool dat_read_file(const char* path, std::vector<uint8_t>* bytes, std::string* error) {
    FILE* f = std::fopen(path, "rb");
    if (!f) {
        return fail(error, std::string(path) + ": " + std::strerror(errno));
    }
    bytes->clear();
    uint8_t chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        bytes->insert(bytes->end(), chunk, chunk + got);
    }
    // fread returning zero means either end of file or an error, so ferror decides which.
    bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad) {
        return fail(error, std::string(path) + ": read error");
    }
    return true;
}

// Writes to path plus ".tmp" and renames it over path, so an existing file is replaced only after
// a complete write. A failing fclose counts as a write failure because buffered data is flushed
// there. The temporary file is removed on every failure.
bool dat_write_file(const char* path, const std::vector<uint8_t>& bytes, std::string* error) {
    std::string temp = std::string(path) + ".tmp";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        return fail(error, temp + ": " + std::strerror(errno));
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (std::fclose(f) != 0) {
        ok = false;
    }
    if (!ok) {
        std::remove(temp.c_str());
        return fail(error, std::string(path) + ": write error");
    }
    std::error_code code;
    // The error_code overload reports failure through code instead of throwing.
    std::filesystem::rename(temp, path, code);
    if (code) {
        std::remove(temp.c_str());
        return fail(error, std::string(path) + ": " + code.message());
    }
    return true;
}

// Reads the file, takes it apart, then writes background.png and congrats.png into dir with the
// same 256-colour table. If the second PNG fails, the first stays on disk.
bool dat_unpack(const char* dat_path, const char* dir, std::string* warning, std::string* error) {
    std::vector<uint8_t> file;
    if (!dat_read_file(dat_path, &file, error)) {
        return false;
    }
    dat_pictures pictures;
    std::string why;
    if (!dat_disassemble(file, &pictures, warning, &why)) {
        return fail(error, std::string(dat_path) + ": " + why);
    }
    std::error_code code;
    // Succeeds without error when the directory already exists.
    std::filesystem::create_directories(dir, code);
    if (code) {
        return fail(error, std::string(dir) + ": " + code.message());
    }
    std::vector<uint8_t> rgb = dat_png_palette(pictures.palette);
    std::filesystem::path base(dir);
    std::string bg_path = (base / "background.png").string();
    std::string cg_path = (base / "congrats.png").string();
    if (!png_write_indexed(bg_path.c_str(), PC_SCREEN_WIDTH, PC_SCREEN_HEIGHT,
                           pictures.background.data(), rgb.data(), 256, error)) {
        return false;
    }
    return png_write_indexed(cg_path.c_str(), DAT_CONGRATS_WIDTH, DAT_CONGRATS_HEIGHT,
                             pictures.congrats.data(), rgb.data(), 256, error);
}

namespace {

// Reads an indexed PNG and rejects it unless its size is exactly width by height.
bool read_picture(const char* path, int width, int height, std::vector<uint8_t>* indices,
                  std::vector<uint8_t>* rgb, std::string* error) {
    int w = 0, h = 0;
    if (!png_read_indexed(path, &w, &h, indices, rgb, error)) {
        return false;
    }
    if (w != width || h != height) {
        return fail(error, std::string(path) + ": picture is " + std::to_string(w) + " x " +
                               std::to_string(h) + ", must be " + std::to_string(width) + " x " +
                               std::to_string(height));
    }
    return true;
}

} // namespace

// Reads both PNGs, assembles the picture data and writes it atomically; nothing is written unless
// assembly succeeds.
bool dat_pack(const char* background_png, const char* congrats_png, const char* dat_path,
              dat_layout* layout, std::string* error) {
    dat_pictures pictures;
    std::vector<uint8_t> bg_rgb, cg_rgb;
    if (!read_picture(background_png, PC_SCREEN_WIDTH, PC_SCREEN_HEIGHT, &pictures.background,
                      &bg_rgb, error)) {
        return false;
    }
    if (!read_picture(congrats_png, DAT_CONGRATS_WIDTH, DAT_CONGRATS_HEIGHT, &pictures.congrats,
                      &cg_rgb, error)) {
        return false;
    }
    // The palette block comes only from the background's colour table; the congratulation
    // picture's indices are kept as they are.
    pictures.palette = dat_palette_block(bg_rgb);
    std::vector<uint8_t> file;
    std::string why;
    if (!dat_assemble(pictures, &file, layout, &why)) {
        return fail(error, std::string(background_png) + ": " + why);
    }
    return dat_write_file(dat_path, file, error);
}
