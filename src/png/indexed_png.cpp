// Indexed PNG reading and writing on top of libpng's classic interface.
//
// libpng reports errors by longjmp. All state that must survive such a jump
// lives in a record reached through a pointer (never in a local variable
// changed after setjmp), and the jump only crosses libpng's own C frames, so
// no C++ destructor is skipped.
#include "png/indexed_png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

// Width and height limit passed to png_set_user_limits. A header that claims more is turned into
// an error through on_error, so one read allocates at most 4096 x 4096 index bytes.
constexpr png_uint_32 PNG_READ_SIDE_LIMIT = 4096;

// The record that on_error reaches through libpng's error pointer: the open file, the message left
// on failure, and the outputs of read_core. rows holds one pointer per picture row into indices
// (or into the caller's pixels when writing), so indices must not be resized once those pointers
// are taken.
struct png_job {
    FILE* file = nullptr;
    std::string message;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> indices;
    std::vector<uint8_t> rgb;
    std::vector<png_bytep> rows;
};

// Error callback of both cores. It stores libpng's text, or a generic one when the text is null,
// in the job and jumps back to the setjmp in write_core or read_core, which frees the structs and
// answers false. It never returns normally.
void on_error(png_structp png, png_const_charp text) {
    auto* job = static_cast<png_job*>(png_get_error_ptr(png));
    job->message = text ? text : "libpng error";
    png_longjmp(png, 1);
}

// Warnings are dropped; only errors end a read or a write.
void on_warning(png_structp, png_const_charp) {}

// Lets every public function take a null error pointer.
void set_error(std::string* error, const std::string& text) {
    if (error) {
        *error = text;
    }
}

// Returns true on success; on failure job->message says why.
bool write_core(png_job* job, const uint8_t* indices, const uint8_t* rgb, int colours) {
    // Passing job as the error pointer is what lets on_error store its message.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, job, on_error, on_warning);
    if (!png) {
        job->message = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        job->message = "out of memory";
        return false;
    }
    // setjmp answers nonzero here a second time, after png_longjmp. png and info are not assigned
    // after this point, so both still name live structs to free.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, job->file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(job->width),
                 static_cast<png_uint_32>(job->height), 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Only the first `colours` entries are filled and handed to png_set_PLTE; png_write_indexed
    // has already checked that `colours` is 1 to 256.
    png_color palette[256];
    for (int i = 0; i < colours; i++) {
        palette[i].red = rgb[3 * i];
        palette[i].green = rgb[3 * i + 1];
        palette[i].blue = rgb[3 * i + 2];
    }
    png_set_PLTE(png, info, palette, colours);
    // Row y points at indices + y * width in the caller's buffer. The const_cast only fits
    // png_set_rows' signature, since writing just reads the rows.
    job->rows.resize(static_cast<size_t>(job->height));
    for (int y = 0; y < job->height; y++) {
        job->rows[y] = const_cast<png_bytep>(indices + static_cast<size_t>(y) * job->width);
    }
    png_set_rows(png, info, job->rows.data());
    // Writes the header, palette, rows and end chunk in one call, with no transforms.
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool read_core(png_job* job) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, job, on_error, on_warning);
    if (!png) {
        job->message = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        job->message = "out of memory";
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, job->file);
    // The pixels are allocated from the header's size before any is read,
    // so a few bytes claiming a huge picture would cost gigabytes.
    png_set_user_limits(png, PNG_READ_SIDE_LIMIT, PNG_READ_SIDE_LIMIT);
    // Reads every chunk up to the image data. This is where the side limit is checked, so an
    // oversized header ends in on_error's jump and not in an allocation.
    png_read_info(png, info);
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) {
        job->message = "not an indexed (palette) PNG";
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_colorp palette = nullptr;
    int entries = 0;
    // A palette type without a PLTE chunk, or with an empty one, is refused rather than read with
    // no colours.
    if (!png_get_PLTE(png, info, &palette, &entries) || entries < 1) {
        job->message = "palette PNG without a palette";
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // The palette is copied while info still describes the file, before any transform is
    // registered.
    job->rgb.resize(static_cast<size_t>(entries) * 3);
    for (int i = 0; i < entries; i++) {
        job->rgb[3 * i] = palette[i].red;
        job->rgb[3 * i + 1] = palette[i].green;
        job->rgb[3 * i + 2] = palette[i].blue;
    }
    // Bit depths below 8 become one byte per pixel.
    png_set_packing(png);
    // With interlace handling, png_read_image fills every row completely even for an interlaced
    // file. png_read_update_info then applies both transforms, so the width and height read after
    // it describe one byte per pixel.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    job->width = static_cast<int>(png_get_image_width(png, info));
    job->height = static_cast<int>(png_get_image_height(png, info));
    // One byte per pixel after packing, so width * height bytes; with the side limit that is at
    // most 16 MiB.
    job->indices.resize(static_cast<size_t>(job->width) * job->height);
    job->rows.resize(static_cast<size_t>(job->height));
    for (int y = 0; y < job->height; y++) {
        job->rows[y] = job->indices.data() + static_cast<size_t>(y) * job->width;
    }
    png_read_image(png, job->rows.data());
    // Consumes the chunks after the image data; a null info discards them.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

} // namespace

// Every input is checked before any file is created. For example, colours = 16 with a pixel of 16
// fails and names that index, and no temporary file is made.
bool png_write_indexed(const char* path, int width, int height, const uint8_t* indices,
                       const uint8_t* rgb, int colours, std::string* error) {
    if (width < 1 || height < 1) {
        set_error(error, std::string(path) + ": picture size must be positive");
        return false;
    }
    if (colours < 1 || colours > 256) {
        set_error(error, std::string(path) + ": a palette holds 1 to 256 colours");
        return false;
    }
    // The pixel count is computed in size_t, so width * height cannot overflow an int before the
    // loop bound is compared.
    for (size_t i = 0; i < static_cast<size_t>(width) * height; i++) {
        if (indices[i] >= colours) {
            set_error(error, std::string(path) + ": pixel index " + std::to_string(indices[i]) +
                                 " beyond the palette of " + std::to_string(colours));
            return false;
        }
    }
    // The temporary name is path plus ".tmp" in the same directory, so the rename below stays
    // within one file system.
    std::string temp = std::string(path) + ".tmp";
    png_job job;
    job.width = width;
    job.height = height;
    job.file = std::fopen(temp.c_str(), "wb");
    if (!job.file) {
        set_error(error, temp + ": " + std::strerror(errno));
        return false;
    }
    bool ok = write_core(&job, indices, rgb, colours);
    // A failing fclose (a buffered write that could not be flushed) counts only when the write
    // itself succeeded. That way the first error message is the one kept.
    if (std::fclose(job.file) != 0 && ok) {
        ok = false;
        job.message = std::strerror(errno);
    }
    // On any failure the temporary file is removed and the file at path is not touched.
    if (!ok) {
        std::remove(temp.c_str());
        set_error(error, std::string(path) + ": " + job.message);
        return false;
    }
    std::error_code code;
    // The error_code overload reports failure in code instead of throwing. An existing file at
    // path is replaced.
    std::filesystem::rename(temp, path, code);
    if (code) {
        std::remove(temp.c_str());
        set_error(error, std::string(path) + ": " + code.message());
        return false;
    }
    return true;
}

// The outputs are assigned only after a successful read, so on failure they keep whatever they
// held before.
bool png_read_indexed(const char* path, int* width, int* height, std::vector<uint8_t>* indices,
                      std::vector<uint8_t>* rgb, std::string* error) {
    png_job job;
    job.file = std::fopen(path, "rb");
    if (!job.file) {
        set_error(error, std::string(path) + ": " + std::strerror(errno));
        return false;
    }
    unsigned char signature[8];
    size_t got = std::fread(signature, 1, sizeof signature, job.file);
    // The signature is checked here so that a file that is not a PNG gets its own message instead
    // of libpng's.
    if (got != sizeof signature || png_sig_cmp(signature, 0, sizeof signature) != 0) {
        std::fclose(job.file);
        set_error(error, std::string(path) + ": not a PNG file");
        return false;
    }
    // read_core never tells libpng that 8 bytes were consumed, so without this rewind libpng would
    // look for the signature at byte 8 and fail.
    std::rewind(job.file);
    bool ok = read_core(&job);
    // read_core never closes the file, so it is closed here on both paths before the result is
    // looked at.
    std::fclose(job.file);
    if (!ok) {
        set_error(error, std::string(path) + ": " + job.message);
        return false;
    }
    *width = job.width;
    *height = job.height;
    *indices = std::move(job.indices);
    *rgb = std::move(job.rgb);
    return true;
}

bool png_write_rgba(const char* path, int width, int height, const uint8_t* rgba,
                    std::string* error) {
    // libpng's simplified interface reports failures in the image record,
    // with no longjmp to guard against.
    png_image image = {};
    // Zeroing the record and setting version is how the simplified interface expects a write to
    // start. The row stride passed below is width * 4, so rows are tightly packed.
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, path, 0, rgba, width * 4, nullptr)) {
        set_error(error, std::string(path) + ": " + image.message);
        return false;
    }
    return true;
}
