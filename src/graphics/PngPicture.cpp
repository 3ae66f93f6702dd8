// PNG parts through libpng. Rows are drawn as they are decoded, so a picture cut short keeps
// the rows before the damage; an interlaced picture is whole only after its last pass and is
// drawn only then.

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

#include "graphics/PictureTarget.h"

namespace kelvane {
namespace {

// A file that is whole is read in large pieces; one cut short in small ones, so that it loses
// few rows (the read that runs past the end fails, and the rows of that piece with it).
constexpr size_t kWholePiece = 64 * 1024;
constexpr size_t kCutPiece = 512;

// True when the chunks, followed by their lengths from the signature on, reach an IEND chunk
// inside the data.
bool ReachesEnd(std::span<const uint8_t> bytes) {
    size_t at = 8;
    while (bytes.size() >= 12 && at <= bytes.size() - 12) {
        const uint8_t* chunk = bytes.data() + at;
        const size_t length = (size_t{chunk[0]} << 24) | (size_t{chunk[1]} << 16) |
                              (size_t{chunk[2]} << 8) | chunk[3];
        if (std::memcmp(chunk + 4, "IEND", 4) == 0) return true;
        if (length > bytes.size() - at - 12) return false;
        at += 12 + length;
    }
    return false;
}

struct PngSession {
    explicit PngSession(std::span<const uint8_t> in) : input(in) {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, OnError, OnWarning);
        info = png ? png_create_info_struct(png) : nullptr;
    }
    ~PngSession() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
    PngSession(const PngSession&) = delete;
    PngSession& operator=(const PngSession&) = delete;

    static void OnError(png_structp png, png_const_charp message) {
        auto* self = static_cast<PngSession*>(png_get_error_ptr(png));
        self->error = message;
        png_longjmp(png, 1);
    }
    // Warnings (odd ancillary chunks, stray bytes) leave the picture whole: not reported.
    static void OnWarning(png_structp, png_const_charp) {}

    static void Read(png_structp png, png_bytep out, size_t count) {
        auto* self = static_cast<PngSession*>(png_get_io_ptr(png));
        if (count > self->input.size() - self->position) png_error(png, "data cut short");
        std::memcpy(out, self->input.data() + self->position, count);
        self->position += count;
    }

    std::span<const uint8_t> input;
    size_t position = 0;
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::string error;
    std::vector<uint8_t> pixels;
    std::vector<png_bytep> rows;
};

// Builds the message after a jump out of libpng; kept out of Run so that no string lives in
// the frame that calls setjmp.
[[gnu::noinline]] bool Failed(const PngSession& s, std::string& problem) {
    problem = "bad PNG data: " + s.error;
    return false;
}

// Everything that can fail inside libpng, which leaves by longjmp to here. The session lives
// in the caller's frame, so no object of this frame is touched after the jump.
bool Run(PngSession& s, PictureTarget& target, std::string& problem) {
    if (setjmp(png_jmpbuf(s.png))) return Failed(s, problem);
    png_set_read_fn(s.png, &s, PngSession::Read);
    png_set_compression_buffer_size(s.png, ReachesEnd(s.input) ? kWholePiece : kCutPiece);
    png_read_info(s.png, s.info);
    png_uint_32 width = png_get_image_width(s.png, s.info);
    png_uint_32 height = png_get_image_height(s.png, s.info);
    if (!target.Start(width, height, problem)) return false;

    int colour = png_get_color_type(s.png, s.info);
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(s.png);
    if (colour == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(s.png, s.info) < 8) {
        png_set_expand_gray_1_2_4_to_8(s.png);
    }
    png_set_scale_16(s.png);
    png_set_strip_alpha(s.png);
    png_set_gray_to_rgb(s.png);
    png_set_bgr(s.png);
    int passes = png_set_interlace_handling(s.png);
    png_read_update_info(s.png, s.info);
    int step = png_get_channels(s.png, s.info);
    if (png_get_bit_depth(s.png, s.info) != 8 || step < 3) {
        problem = "PNG pixel format not handled";
        return false;
    }
    size_t rowBytes = png_get_rowbytes(s.png, s.info);
    if (passes == 1) {
        s.pixels.resize(rowBytes);
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(s.png, s.pixels.data(), nullptr);
            target.PutRow(y, s.pixels.data(), step);
        }
        return true;
    }
    s.pixels.resize(rowBytes * height);
    s.rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) s.rows[y] = s.pixels.data() + rowBytes * y;
    png_read_image(s.png, s.rows.data());
    for (png_uint_32 y = 0; y < height; ++y) target.PutRow(y, s.rows[y], step);
    return true;
}

}  // namespace

bool DecodePng(std::span<const uint8_t> bytes, PictureTarget& target, std::string& problem) {
    PngSession session(bytes);
    if (!session.info) {
        problem = "PNG decoder could not start";
        return false;
    }
    return Run(session, target, problem);
}

}  // namespace kelvane
