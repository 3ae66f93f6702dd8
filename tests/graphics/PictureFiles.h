/*
 * Builds small PNG, JPEG and BMP files in memory, each paired with the bitmap it must decode to.
 * Samples supplies channel values, either uniform random or smooth gradients with noise. MakePng
 * and MakeJpeg pack these values into raw rows and pass them to libpng (through PngJob and
 * WritePng) or to libjpeg, while MakeBmp writes the headers, palette and pixels itself. Every
 * maker fills TestPicture::expected with SetPixel from the same values it encodes, so the file and
 * the expected colours come from one draw of the generators.
 */
#pragma once

// Small picture files made in memory (PNG and JPEG through their libraries' writers, BMP by
// hand), each with the colours it must decode to, for the decoder tests and benchmarks.

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <stdexcept>
#include <vector>

#include "graphics/TABitmap.h"

namespace kelvane::test {

// Pairs the encoded file bytes with the bitmap those bytes must decode to.
struct TestPicture {
    std::vector<uint8_t> bytes;
    TABitmap expected;  // decoded colours; fourth byte 0
};

// Sample values for a picture: random, or gradients with a little noise, closer to what
// drawings and photographs look like to a compressor.
class Samples {
public:
    Samples(uint32_t seed, bool smooth, int32_t width, int32_t height)
        : rng_(seed), smooth_(smooth), width_(width), height_(height) {}
    // Each call takes exactly one draw from rng_ in both modes, so a seed always reproduces the
    // same sequence. Random mode returns values in 0..max. Smooth mode builds a value on a 0..255
    // scale and rescales it to max. For example, x 6 of width 13, channel 0 and noise 3 give 1080
    // / 13 = 83, plus 3 = 86, and with max 15 this becomes 86 * 15 / 255 = 5.
    uint32_t Next(int32_t x, int32_t y, int channel, uint32_t max) {
        if (!smooth_) return rng_() % (max + 1);
        // Channel 1 ramps down the rows and every other channel ramps across the columns, each
        // rising from 0 toward 180 over the picture.
        int32_t across = channel == 1 ? y * 180 / height_ : x * 180 / width_;
        uint32_t v =
            static_cast<uint32_t>(across + channel * 30 + static_cast<int32_t>(rng_() % 8));
        return v * max / 255;
    }

private:
    std::mt19937 rng_;
    bool smooth_;
    int32_t width_;
    int32_t height_;
};

// Stores blue, green, red and a zero fourth byte, the same layout Compare reads from the target.
inline void SetPixel(TABitmap& image, int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b) {
    uint8_t* p = image.Row(y) + 4 * x;
    p[0] = b;
    p[1] = g;
    p[2] = r;
    p[3] = 0;
}

// colourType is a PNG_COLOR_TYPE_* value and bitDepth is the number of bits per sample; interlaced
// selects Adam7.
struct PngFormat {
    int colourType;
    int bitDepth;
    bool interlaced = false;
};

// Everything WritePng needs, passed as pointers that must stay valid for the whole call. rows
// holds one pointer per packed row, and out collects the file bytes.
struct PngJob {
    int32_t width, height;
    PngFormat format;
    const std::vector<png_color>* palette;
    const std::vector<png_byte>* alphas;
    const std::vector<png_bytep>* rows;
    std::vector<uint8_t>* out;
};

// libpng leaves by longjmp on failure: nothing of this frame needs destroying.
inline void WritePng(const PngJob& job) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // The jump buffer has to be set before any libpng call that can fail. On a failure, both
    // structures are freed and the failure is rethrown as an exception.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("PNG writer failed");
    }
    png_set_write_fn(
        png, job.out,
        [](png_structp p, png_bytep data, size_t n) {
            auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            bytes->insert(bytes->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, job.width, job.height, job.format.bitDepth, job.format.colourType,
                 job.format.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Only palette pictures get PLTE and tRNS, with one alpha value for each palette entry.
    if (!job.palette->empty()) {
        png_set_PLTE(png, info, job.palette->data(), static_cast<int>(job.palette->size()));
        png_set_tRNS(png, info, job.alphas->data(), static_cast<int>(job.alphas->size()), nullptr);
    }
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(job.rows->data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

// Any PNG colour type and depth. Palette pictures carry a tRNS chunk and pictures with an
// alpha channel random alpha: both must be ignored by the decoder.
inline TestPicture MakePng(int32_t width, int32_t height, PngFormat format, uint32_t seed,
                           bool smooth = false) {
    Samples samples(seed, smooth, width, height);
    // Palette colours and alphas come from a separate generator, so they take no draws away from
    // samples.
    std::mt19937 rng(seed ^ 0x9e3779b9u);
    const int depth = format.bitDepth;
    // The largest sample value: depth 1 gives 1, depth 4 gives 15, and depth 16 gives 65535.
    const uint32_t max = (1u << depth) - 1;
    const bool palette = format.colourType == PNG_COLOR_TYPE_PALETTE;
    // Grey types lack the colour bit. Palette types have it but store one index per pixel, so both
    // count as one colour channel.
    const bool grey = (format.colourType & PNG_COLOR_MASK_COLOR) == 0;
    const int colours = palette || grey ? 1 : 3;
    // For example, RGB_ALPHA has 4 channels and GRAY_ALPHA has 2.
    const int channels = colours + ((format.colourType & PNG_COLOR_MASK_ALPHA) ? 1 : 0);

    // Palettes have one entry for each index value 0..max; other types get empty vectors, so
    // WritePng writes no PLTE for them.
    std::vector<png_color> entries(palette ? max + 1 : 0);
    std::vector<png_byte> alphas(entries.size());
    for (png_color& c : entries) c = {uint8_t(rng()), uint8_t(rng()), uint8_t(rng())};
    for (png_byte& a : alphas) a = uint8_t(rng());

    TestPicture out{{}, TABitmap(width, height)};
    // Rows are packed with no padding and rounded up to whole bytes. For example, 13 pixels with 3
    // channels at depth 4 take (156 + 7) / 8 = 20 bytes.
    const size_t rowBytes = (static_cast<size_t>(width) * channels * depth + 7) / 8;
    std::vector<uint8_t> raw(rowBytes * height);
    auto to8 = [&](uint32_t v) -> uint8_t {
        // Scales a sample to 0..255. At depth 16 the result is rounded to nearest, so 32768 gives
        // 8388607 / 65535 = 128. Lower depths divide exactly at their steps, so depth 2 value 1
        // gives 85 and depth 8 is unchanged.
        return static_cast<uint8_t>(depth == 16 ? (v * 255 + 32767) / 65535 : v * 255 / max);
    };
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = raw.data() + rowBytes * y;
        size_t bit = 0;
        // Keeps the current pixel's samples so its expected colour can be set once they are all
        // packed.
        uint32_t value[4] = {};
        for (int32_t x = 0; x < width; ++x) {
            for (int c = 0; c < channels; ++c) {
                uint32_t v = samples.Next(x, y, c, max);
                value[c] = v;
                if (depth == 16) {
                    // 16-bit samples are stored big-endian.
                    row[bit / 8] = static_cast<uint8_t>(v >> 8);
                    row[bit / 8 + 1] = static_cast<uint8_t>(v);
                } else {
                    // Sub-byte samples fill each byte from its high bits and rely on raw starting
                    // out zeroed. For example, depth 2 at bit 6 shifts by 8 - 2 - 6 = 0 into the
                    // lowest two bits.
                    row[bit / 8] |= static_cast<uint8_t>(v << (8 - depth - bit % 8));
                }
                bit += depth;
            }
            // The expected colour uses only colour samples. The alpha sample (value[1] for
            // GRAY_ALPHA, value[3] for RGB_ALPHA) and the palette alphas play no part in it.
            if (palette) {
                const png_color& c = entries[value[0]];
                SetPixel(out.expected, x, y, c.red, c.green, c.blue);
            } else if (grey) {
                uint8_t g = to8(value[0]);
                SetPixel(out.expected, x, y, g, g, g);
            } else {
                SetPixel(out.expected, x, y, to8(value[0]), to8(value[1]), to8(value[2]));
            }
        }
    }

    std::vector<png_bytep> rows(height);
    for (int32_t y = 0; y < height; ++y) rows[y] = raw.data() + rowBytes * y;
    // entries, alphas, rows and out.bytes all outlive the WritePng call, as PngJob requires.
    PngJob job{width, height, format, &entries, &alphas, &rows, &out.bytes};
    WritePng(job);
    return out;
}

// Colour spaces of test JPEGs. CMYK and YCCK are written the way Photoshop writes them: an
// Adobe marker and the inks inverted (255 is no ink).
enum class JpegColour { Rgb, Grey, Cmyk, Ycck };

// Samples are always smooth. expected holds the source colours, not a decode of them, so callers
// compare with a tolerance.
inline TestPicture MakeJpeg(int32_t width, int32_t height, JpegColour colour, bool progressive,
                            int quality, uint32_t seed) {
    Samples samples(seed, true, width, height);
    TestPicture out{{}, TABitmap(width, height)};
    const bool grey = colour == JpegColour::Grey;
    const bool cmyk = colour == JpegColour::Cmyk || colour == JpegColour::Ycck;
    const int components = grey ? 1 : cmyk ? 4 : 3;
    std::vector<uint8_t> raw(static_cast<size_t>(width) * height * components);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p = raw.data() + (static_cast<size_t>(y) * width + x) * components;
            for (int c = 0; c < components; ++c)
                p[c] = static_cast<uint8_t>(samples.Next(x, y, c, 255));
            if (cmyk) {
                // Because the inks are inverted, a channel's light is its value scaled by the
                // fourth (K) value. For example, C 200 with K 128 gives (25600 + 127) / 255 = 100.
                auto light = [&](int c) { return static_cast<uint8_t>((p[c] * p[3] + 127) / 255); };
                SetPixel(out.expected, x, y, light(0), light(1), light(2));
            } else {
                // Grey pictures repeat channel 0 in all three colours.
                SetPixel(out.expected, x, y, p[0], p[grey ? 0 : 1], p[grey ? 0 : 2]);
            }
        }
    }
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The standard error manager: no longjmp is set up, so a fatal libjpeg error ends the process
    // through the default error_exit.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the output buffer and grows it as needed. The bytes are copied out and the
    // buffer is freed with std::free once compression has finished.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_RGB;
    // jpeg_set_defaults picks the JPEG colour space from in_color_space, so in_color_space must be
    // set first. YCCK then overrides the CMYK choice.
    jpeg_set_defaults(&info);
    if (colour == JpegColour::Ycck) jpeg_set_colorspace(&info, JCS_YCCK);
    // TRUE forces baseline-compatible quantisation tables.
    jpeg_set_quality(&info, quality, TRUE);
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = raw.data() + static_cast<size_t>(info.next_scanline) * width * components;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    out.bytes.assign(buffer, buffer + size);
    std::free(buffer);
    return out;
}

enum class BmpFormat { Rgb24, Rgb24TopDown, Rgb32, Pal8, Pal4, Pal1, Rle8, Os2Rgb24 };

// Writes a 14-byte file header, then a 12-byte OS/2 header or a 40-byte info header, then a
// palette of 4-byte entries, then the pixel data.
inline TestPicture MakeBmp(int32_t width, int32_t height, BmpFormat format, uint32_t seed) {
    std::mt19937 rng(seed);
    TestPicture out{{}, TABitmap(width, height)};
    const bool os2 = format == BmpFormat::Os2Rgb24;
    int bits = 24;
    if (format == BmpFormat::Rgb32) bits = 32;
    if (format == BmpFormat::Pal8 || format == BmpFormat::Rle8) bits = 8;
    if (format == BmpFormat::Pal4) bits = 4;
    if (format == BmpFormat::Pal1) bits = 1;
    // Palettes have 2^bits entries; the 24- and 32-bit layouts have none.
    const int colours = bits <= 8 ? 1 << bits : 0;
    std::vector<uint8_t> palette(static_cast<size_t>(colours) * 4);
    // Each entry is blue, green, red and a zero byte, which is why the palette is read back as
    // c[2], c[1], c[0].
    for (size_t i = 0; i < palette.size(); ++i) palette[i] = i % 4 == 3 ? 0 : uint8_t(rng());

    // Pixels, bottom row first unless top-down; RLE8 as runs of one index per row.
    std::vector<uint8_t> data;
    // Rows are padded to whole 4-byte words. 13 pixels at 24 bits need 39 bytes and take 40; at 1
    // bit they need 13 bits and take 4 bytes.
    const size_t stride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    for (int32_t i = 0; i < height; ++i) {
        // Rows are stored bottom-up unless the layout is top-down, so in that case the first
        // stored row is y = height - 1.
        int32_t y = format == BmpFormat::Rgb24TopDown ? i : height - 1 - i;
        std::vector<uint8_t> row(stride);
        for (int32_t x = 0; x < width;) {
            // 24- and 32-bit pixels are random bytes in blue, green, red order. The random fourth
            // byte of 32-bit pixels plays no part in the expected colour.
            if (bits > 8) {
                uint8_t* p = row.data() + static_cast<size_t>(x) * bits / 8;
                for (int c = 0; c < bits / 8; ++c) p[c] = uint8_t(rng());
                SetPixel(out.expected, x, y, p[2], p[1], p[0]);
                ++x;
                continue;
            }
            uint32_t index = rng() % colours;
            int32_t run =
                format == BmpFormat::Rle8 ? std::min<int32_t>(width - x, 1 + rng() % 9) : 1;
            const uint8_t* c = palette.data() + 4 * index;
            for (int32_t k = 0; k < run; ++k) SetPixel(out.expected, x + k, y, c[2], c[1], c[0]);
            if (format == BmpFormat::Rle8) {
                // An encoded RLE8 run is a count byte followed by the palette index to repeat.
                data.push_back(static_cast<uint8_t>(run));
                data.push_back(static_cast<uint8_t>(index));
            } else {
                size_t bit = static_cast<size_t>(x) * bits;
                // Indices are packed from the high bits of each byte, as in the PNG rows, into a
                // row that starts zeroed.
                row[bit / 8] |= static_cast<uint8_t>(index << (8 - bits - bit % 8));
            }
            x += run;
        }
        if (format == BmpFormat::Rle8) {
            // The pair 0, 0 ends a line in RLE8, and the pair 0, 1 after the last row ends the
            // bitmap.
            data.insert(data.end(), {0, 0});
        } else {
            data.insert(data.end(), row.begin(), row.end());
        }
    }
    if (format == BmpFormat::Rle8) data.insert(data.end(), {0, 1});

    auto put = [&](uint32_t v, int size) {
        for (int i = 0; i < size; ++i) out.bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    const uint32_t header = os2 ? 12 : 40;
    // The pixels start after both headers and the palette. For example, Pal4 with an info header
    // starts at 14 + 40 + 64 = 118.
    const uint32_t offset = 14 + header + static_cast<uint32_t>(palette.size());
    out.bytes = {'B', 'M'};
    // The file size field is the pixel offset plus the data length.
    put(offset + static_cast<uint32_t>(data.size()), 4);
    put(0, 4);
    put(offset, 4);
    put(header, 4);
    if (os2) {
        // The OS/2 header stores width, height, planes and bit count as 16-bit fields and has no
        // compression field, so only 24 bits is written.
        put(width, 2);
        put(height, 2);
        put(1, 2);
        put(24, 2);
    } else {
        put(width, 4);
        // A negative height marks the rows as stored top-down.
        put(format == BmpFormat::Rgb24TopDown ? -height : height, 4);
        put(1, 2);
        put(bits, 2);
        // The compression field is 1 for RLE8 and 0 for uncompressed pixels.
        put(format == BmpFormat::Rle8 ? 1 : 0, 4);
        put(static_cast<uint32_t>(data.size()), 4);
        put(2835, 4);
        put(2835, 4);
        // The number of palette colours used, 0 for the layouts without a palette.
        put(colours, 4);
        put(0, 4);
    }
    out.bytes.insert(out.bytes.end(), palette.begin(), palette.end());
    out.bytes.insert(out.bytes.end(), data.begin(), data.end());
    return out;
}

}  // namespace kelvane::test
