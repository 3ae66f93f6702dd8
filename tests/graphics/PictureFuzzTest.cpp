// Random and damaged picture bytes fed to the decoders (under the sanitizers in CI): no crash,
// no access outside an image, and exactly one warning for every part not drawn whole.

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <string>

#include "PictureFiles.h"
#include "graphics/PictureDecoder.h"

namespace kelvane::test {
namespace {

struct Seed {
    int16_t kind;
    std::vector<uint8_t> bytes;
};

std::vector<Seed> Seeds() {
    std::vector<Seed> seeds;
    const PngFormat pngs[] = {{PNG_COLOR_TYPE_RGB, 8},
                              {PNG_COLOR_TYPE_PALETTE, 4, true},
                              {PNG_COLOR_TYPE_GRAY, 16},
                              {PNG_COLOR_TYPE_RGB_ALPHA, 8, true},
                              {PNG_COLOR_TYPE_GRAY, 1}};
    for (const PngFormat& f : pngs) seeds.push_back({kPicturePng, MakePng(9, 6, f, 1, true).bytes});
    seeds.push_back({kPictureJpeg, MakeJpeg(17, 9, JpegColour::Rgb, false, 75, 2).bytes});
    seeds.push_back({kPictureJpeg, MakeJpeg(17, 9, JpegColour::Rgb, true, 75, 3).bytes});
    seeds.push_back({kPictureJpeg, MakeJpeg(9, 17, JpegColour::Grey, false, 75, 4).bytes});
    seeds.push_back({kPictureJpeg, MakeJpeg(9, 9, JpegColour::Cmyk, false, 75, 5).bytes});
    for (BmpFormat f :
         {BmpFormat::Rgb24, BmpFormat::Rgb24TopDown, BmpFormat::Rgb32, BmpFormat::Pal8,
          BmpFormat::Pal4, BmpFormat::Pal1, BmpFormat::Rle8, BmpFormat::Os2Rgb24}) {
        seeds.push_back({kPictureBmp, MakeBmp(9, 6, f, 5).bytes});
    }
    return seeds;
}

// Recomputes the CRC of every whole chunk, so that damage inside a chunk reaches libpng's
// decoding instead of stopping at its checksum.
void FixPngCrcs(std::vector<uint8_t>& bytes) {
    size_t at = 8;
    while (at + 12 <= bytes.size()) {
        uint32_t length =
            uint32_t{bytes[at]} << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3];
        if (length > bytes.size() - at - 12) break;
        uint32_t crc = static_cast<uint32_t>(crc32(0, bytes.data() + at + 4, length + 4));
        for (int i = 0; i < 4; ++i)
            bytes[at + 8 + length + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
        at += 12 + length;
    }
}

class Mutator {
public:
    explicit Mutator(uint32_t seed) : rng_(seed) {}

    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    std::vector<uint8_t> Mutate(std::vector<uint8_t> bytes, const std::vector<uint8_t>& other) {
        for (int n = Pick(1, 3); n > 0; --n) {
            size_t size = bytes.size();
            size_t at = size ? static_cast<size_t>(Pick(0, static_cast<int>(size) - 1)) : 0;
            switch (Pick(0, 5)) {
                case 0:  // bit flips
                    if (size) bytes[at] ^= static_cast<uint8_t>(1 << Pick(0, 7));
                    break;
                case 1: {  // a byte set to a value decoders tend to trip on
                    static const uint8_t kValues[] = {0, 1, 0x7F, 0x80, 0xFE, 0xFF};
                    if (size) bytes[at] = Pick(0, 1) ? kValues[Pick(0, 5)] : Pick(0, 255);
                    break;
                }
                case 2:  // cut off
                    bytes.resize(at);
                    break;
                case 3:  // random bytes inserted
                    for (int i = Pick(1, 16); i > 0; --i) {
                        bytes.insert(bytes.begin() + at, static_cast<uint8_t>(Pick(0, 255)));
                    }
                    break;
                case 4:  // a stretch removed
                    bytes.erase(bytes.begin() + at,
                                bytes.begin() + std::min(size, at + Pick(1, 32)));
                    break;
                case 5: {  // the head of this file with the tail of another
                    size_t from = static_cast<size_t>(Pick(0, static_cast<int>(other.size())));
                    bytes.resize(at);
                    bytes.insert(bytes.end(), other.begin() + from, other.end());
                    break;
                }
            }
        }
        return bytes;
    }

private:
    std::mt19937 rng_;
};

TEST(PictureFuzz, RandomAndDamagedPicturesAreSurvivedWithOneWarning) {
    const std::vector<Seed> seeds = Seeds();
    Mutator m(12345);
    int whole = 0;
    for (int i = 0; i < 20000; ++i) {
        const Seed& seed = seeds[m.Pick(0, static_cast<int>(seeds.size()) - 1)];
        int16_t kind = m.Pick(0, 9) ? seed.kind : static_cast<int16_t>(m.Pick(0, 14));
        std::vector<uint8_t> bytes;
        if (m.Pick(0, 19) == 0) {
            for (int n = m.Pick(0, 300); n > 0; --n)
                bytes.push_back(static_cast<uint8_t>(m.Pick(0, 255)));
        } else {
            bytes =
                m.Mutate(seed.bytes, seeds[m.Pick(0, static_cast<int>(seeds.size()) - 1)].bytes);
            if (seed.kind == kPicturePng && m.Pick(0, 1)) FixPngCrcs(bytes);
        }
        TABitmap target(12, 9);
        target.Fill(255, 255, 255);
        int32_t x = m.Pick(-12, 12), y = m.Pick(-9, 9);

        testing::internal::CaptureStderr();
        bool drawn = DrawPicture(kind, bytes, target, x, y, "fuzz");
        std::string err = testing::internal::GetCapturedStderr();
        whole += drawn;

        int lines = static_cast<int>(std::count(err.begin(), err.end(), '\n'));
        int wanted = drawn || kind == kPictureNone ? 0 : 1;
        ASSERT_EQ(lines, wanted) << "round " << i << ", kind " << kind << ": " << err;
        ASSERT_EQ(target.Width(), 12);
        ASSERT_EQ(target.Height(), 9);
    }
    // The damage must leave some pictures whole, or the mutations test nothing but headers.
    EXPECT_GT(whole, 1000);
}

// Inputs the fuzzers found, replayed: each is refused before a decoder allocates for it.
TEST(PictureFuzz, FindingsOfTheFuzzersAreRefusedUpFront) {
    struct Finding {
        const char* what;
        int16_t kind;
        std::vector<uint8_t> bytes;
        const char* problem;
    };
    const Finding findings[] = {
        // An OS/2 header one byte short: SDL read 65,529 x 63,230 at 24 bits and asked for
        // 12 GB before it noticed the missing pixels.
        {"bmp cut inside its header",
         kPictureBmp,
         {0x42, 0x4d, 0x23, 0x00, 0xc2, 0x01, 0x00, 0x23, 0x00, 0x00, 0x00, 0x00, 0x00,
          0x00, 0x0c, 0x00, 0x00, 0x00, 0xf9, 0xff, 0xfe, 0xf6, 0x00, 0x07, 0x18},
         "BMP header cut short (25 bytes)"},
    };
    for (const Finding& f : findings) {
        TABitmap target(8, 8);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(DrawPicture(f.kind, f.bytes, target, 0, 0, "finding")) << f.what;
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(std::string("finding: ") + f.problem), std::string::npos) << err;
    }
}

}  // namespace
}  // namespace kelvane::test
