/*
 * Writes a BGRX pixel view to a PNG file through libpng, converting each row to RGB in one reused
 * buffer; libpng errors come back through setjmp and are turned into std::runtime_error.
 */
#include "platform/headless/PngWriter.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace kelvane {

void WritePng(const std::filesystem::path& path, PixelView image) {
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    // The file is closed by the unique_ptr on every exit, including both throws below and the
    // normal return.
    std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "wb"));
    if (!file) throw std::runtime_error("cannot write " + path.string());

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error("cannot write " + path.string() + ": out of memory");
    }
    // Created before setjmp, so it is already in scope when libpng jumps back on an error and is
    // released as the exception leaves.
    std::vector<uint8_t> row(static_cast<size_t>(image.width) * 3);
    // Returns nonzero when libpng reports an error by jumping back here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot write " + path.string());
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t y = 0; y < image.height; ++y) {
        // `stride` is the byte distance between rows, which may exceed four times the width.
        const uint8_t* src = image.pixels + static_cast<size_t>(y) * image.stride;
        for (int32_t x = 0; x < image.width; ++x) {
            // Source bytes {0x10, 0x20, 0x30, 0xFF} become {0x30, 0x20, 0x10}: red and blue swap
            // places and the fourth byte is dropped.
            row[3 * x] = src[4 * x + 2];
            row[3 * x + 1] = src[4 * x + 1];
            row[3 * x + 2] = src[4 * x];
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

}  // namespace kelvane
