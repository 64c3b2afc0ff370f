// Fuzz target: the indexed PNG reader behind ninegrid-dat pack (and the
// runner's pictures).
//
// The input is the PNG file. A picture the reader takes must hold width x
// height indices and a palette of 1 to 256 whole entries. When every index
// names an entry, writing the picture out again and reading that back must
// give the same picture; otherwise the writer must refuse it and leave no
// file. Either way no temporary file is left behind.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "png/indexed_png.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_scratch_clear();
    const std::string path = fuzz_scratch_file("picture.png");
    const std::string copy = fuzz_scratch_file("copy.png");
    fuzz_write_file(path, data, size);

    int width = 0;
    int height = 0;
    std::vector<uint8_t> indices;
    std::vector<uint8_t> rgb;
    std::string error;
    if (!png_read_indexed(path.c_str(), &width, &height, &indices, &rgb, &error)) {
        fuzz_check(!error.empty(), "a refused picture gives a message");
        fuzz_check(fuzz_scratch_names() == std::vector<std::string>{"picture.png"},
                   "reading left no file");
        return 0;
    }
    fuzz_check(width >= 1 && height >= 1, "a picture has pixels");
    fuzz_check(indices.size() == static_cast<size_t>(width) * static_cast<size_t>(height),
               "a picture holds width x height indices");
    fuzz_check(rgb.size() % 3 == 0 && rgb.size() >= 3 && rgb.size() <= 768,
               "a palette holds 1 to 256 whole entries");
    const int colours = static_cast<int>(rgb.size() / 3);
    bool indices_fit = true;
    for (uint8_t index : indices) {
        indices_fit = indices_fit && index < colours;
    }

    bool written =
        png_write_indexed(copy.c_str(), width, height, indices.data(), rgb.data(), colours, &error);
    fuzz_check(written == indices_fit, "the writer takes exactly the pictures whose indices fit");
    if (!written) {
        fuzz_check(fuzz_scratch_names() == std::vector<std::string>{"picture.png"},
                   "a refused write left no file");
        return 0;
    }
    int width_again = 0;
    int height_again = 0;
    std::vector<uint8_t> indices_again;
    std::vector<uint8_t> rgb_again;
    fuzz_check(png_read_indexed(copy.c_str(), &width_again, &height_again, &indices_again,
                                &rgb_again, &error),
               "a written picture reads back");
    fuzz_check(width_again == width && height_again == height && indices_again == indices &&
                   rgb_again == rgb,
               "a written picture reads back the same");
    fuzz_check(fuzz_scratch_names() == std::vector<std::string>{"copy.png", "picture.png"},
               "writing left no temporary file");
    return 0;
}
