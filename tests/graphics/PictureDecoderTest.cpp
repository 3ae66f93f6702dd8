// Picture parts decoded and drawn opaque: every format variant, placement and clipping, and
// what damaged data does (partial rows or nothing, and one warning line).

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <string>

#include "PictureFiles.h"
#include "graphics/PictureDecoder.h"

namespace kelvane::test {
namespace {

// Fill gives untouched pixels this fourth byte, while the expected bitmaps hold 0 there. Because
// it differs from both 0 and 255, Compare notices a draw that reaches outside the picture even if
// it changes only the fourth byte.
constexpr uint8_t kFourth = 0x5A;  // fourth byte of untouched target pixels

// Every pixel is white with kFourth as its fourth byte, which is the state Compare and
// UntouchedFrom accept as untouched.
TABitmap WhiteTarget(int32_t width, int32_t height) {
    TABitmap target(width, height);
    target.Fill(255, 255, 255, kFourth);
    return target;
}

// Holds the result of one DrawPicture call: its return value, and the number of newline characters
// it wrote to stderr, with each line counted as one warning.
struct Drawn {
    bool whole;
    int warnings;
};

// Stderr is captured around the call so that warnings can be counted instead of printed. The
// defaults x = 0 and y = 0 put the picture at the target's top left.
Drawn Draw(int16_t kind, const std::vector<uint8_t>& bytes, TABitmap& target, int32_t x = 0,
           int32_t y = 0) {
    testing::internal::CaptureStderr();
    bool whole = DrawPicture(kind, bytes, target, x, y, "picture 7");
    std::string err = testing::internal::GetCapturedStderr();
    return {whole, static_cast<int>(std::count(err.begin(), err.end(), '\n'))};
}

// Largest difference of a colour byte between the picture drawn at (x, y) and the expected
// colours; every target pixel outside the picture must be untouched.
int Compare(const TABitmap& target, const TABitmap& expected, int32_t x, int32_t y) {
    int worst = 0;
    for (int32_t ty = 0; ty < target.Height(); ++ty) {
        for (int32_t tx = 0; tx < target.Width(); ++tx) {
            const uint8_t* got = target.Row(ty) + 4 * tx;
            // The offsets use 64 bits so that extreme positions cannot overflow when subtracted.
            // For example, tx 0 with x = INT32_MIN gives px 2147483648, which is outside any
            // picture.
            int64_t px = int64_t{tx} - x, py = int64_t{ty} - y;
            bool inside = px >= 0 && py >= 0 && px < expected.Width() && py < expected.Height();
            const uint8_t untouched[] = {255, 255, 255, kFourth};
            const uint8_t* want =
                inside ? expected.Row(static_cast<int32_t>(py)) + 4 * px : untouched;
            // A mismatched fourth byte returns 1000, above any colour difference (at most 255), so
            // even the JPEG tolerance of 24 cannot hide it.
            if (got[3] != want[3]) return 1000;
            for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(got[c] - want[c]));
        }
    }
    return worst;
}

// Each format gets its own seed, so the samples differ between formats. The 13 x 7 picture at (3,
// 2) ends at column 16 and row 9 of the 20 x 10 target, so nothing is clipped and exact colours
// are required.
TEST(PictureDecoder, PngOfEveryColourTypeAndDepthDecodesExactly) {
    const PngFormat formats[] = {
        {PNG_COLOR_TYPE_GRAY, 1},          {PNG_COLOR_TYPE_GRAY, 2},
        {PNG_COLOR_TYPE_GRAY, 4},          {PNG_COLOR_TYPE_GRAY, 8},
        {PNG_COLOR_TYPE_GRAY, 16},         {PNG_COLOR_TYPE_GRAY_ALPHA, 8},
        {PNG_COLOR_TYPE_GRAY_ALPHA, 16},   {PNG_COLOR_TYPE_RGB, 8},
        {PNG_COLOR_TYPE_RGB, 16},          {PNG_COLOR_TYPE_RGB_ALPHA, 8},
        {PNG_COLOR_TYPE_RGB_ALPHA, 16},    {PNG_COLOR_TYPE_PALETTE, 1},
        {PNG_COLOR_TYPE_PALETTE, 2},       {PNG_COLOR_TYPE_PALETTE, 4},
        {PNG_COLOR_TYPE_PALETTE, 8},       {PNG_COLOR_TYPE_RGB, 8, true},
        {PNG_COLOR_TYPE_PALETTE, 4, true}, {PNG_COLOR_TYPE_GRAY_ALPHA, 16, true},
    };
    uint32_t seed = 1;
    for (const PngFormat& f : formats) {
        SCOPED_TRACE("colour type " + std::to_string(f.colourType) + " depth " +
                     std::to_string(f.bitDepth) + (f.interlaced ? " interlaced" : ""));
        TestPicture picture = MakePng(13, 7, f, seed++);
        TABitmap target = WhiteTarget(20, 10);
        Drawn d = Draw(kPicturePng, picture.bytes, target, 3, 2);
        EXPECT_TRUE(d.whole);
        EXPECT_EQ(d.warnings, 0);
        EXPECT_EQ(Compare(target, picture.expected, 3, 2), 0);
    }
}

// Each layout uses the same seed and the same unclipped placement as the PNG test, and palette,
// RLE and OS/2 layouts must all decode to exact colours.
TEST(PictureDecoder, BmpOfEveryLayoutDecodesExactly) {
    const std::pair<BmpFormat, const char*> formats[] = {
        {BmpFormat::Rgb24, "24-bit"},
        {BmpFormat::Rgb24TopDown, "24-bit top-down"},
        {BmpFormat::Rgb32, "32-bit with alpha"},
        {BmpFormat::Pal8, "8-bit"},
        {BmpFormat::Pal4, "4-bit"},
        {BmpFormat::Pal1, "1-bit"},
        {BmpFormat::Rle8, "RLE8"},
        {BmpFormat::Os2Rgb24, "OS/2 24-bit"},
    };
    for (const auto& [format, name] : formats) {
        SCOPED_TRACE(name);
        TestPicture picture = MakeBmp(13, 7, format, 5);
        TABitmap target = WhiteTarget(20, 10);
        Drawn d = Draw(kPictureBmp, picture.bytes, target, 3, 2);
        EXPECT_TRUE(d.whole);
        EXPECT_EQ(d.warnings, 0);
        EXPECT_EQ(Compare(target, picture.expected, 3, 2), 0);
    }
}

// JPEG is lossy, so each colour byte may be off by up to 24, but fourth bytes must still match
// exactly. The 40 x 24 picture at (5, 3) fits inside the 50 x 30 target.
TEST(PictureDecoder, JpegDecodesCloseToItsSource) {
    struct Case {
        const char* name;
        JpegColour colour;
        bool progressive;
    };
    for (const Case& c : {Case{"baseline", JpegColour::Rgb, false},
                          Case{"progressive", JpegColour::Rgb, true},
                          Case{"grey", JpegColour::Grey, false},
                          Case{"CMYK", JpegColour::Cmyk, false},
                          Case{"YCCK", JpegColour::Ycck, true}}) {
        SCOPED_TRACE(c.name);
        TestPicture picture = MakeJpeg(40, 24, c.colour, c.progressive, 95, 9);
        TABitmap target = WhiteTarget(50, 30);
        Drawn d = Draw(kPictureJpeg, picture.bytes, target, 5, 3);
        EXPECT_TRUE(d.whole);
        EXPECT_EQ(d.warnings, 0);
        EXPECT_LE(Compare(target, picture.expected, 5, 3), 24);
    }
}

// The 12 x 8 picture is drawn partly inside the 10 x 6 target, wholly off each side, and at
// extreme coordinates. A true return is expected even when nothing lands on the target. At (-11,
// -7), only picture pixel (11, 7) reaches target pixel (0, 0).
TEST(PictureDecoder, PicturesAreClippedToTheTarget) {
    TestPicture picture = MakePng(12, 8, {PNG_COLOR_TYPE_RGB, 8}, 21);
    const std::pair<int32_t, int32_t> positions[] = {
        {-200, 0}, {-5, -3}, {4, 5}, {-11, -7}, {10, 0}, {0, 100}, {INT32_MIN, INT32_MAX},
    };
    for (auto [x, y] : positions) {
        SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
        TABitmap target = WhiteTarget(10, 6);
        Drawn d = Draw(kPicturePng, picture.bytes, target, x, y);
        EXPECT_TRUE(d.whole);
        EXPECT_EQ(Compare(target, picture.expected, x, y), 0);
    }
}

// A PNG chunk with its CRC.
std::vector<uint8_t> Chunk(const char* type, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out;
    auto be32 = [&](uint32_t v) {
        // Writes the value big-endian, the byte order PNG uses for chunk lengths and CRCs.
        for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
    };
    be32(static_cast<uint32_t>(data.size()));
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The CRC covers the four type bytes and the data but not the length, hence the start at
    // offset 4 and the count of data.size() + 4.
    be32(static_cast<uint32_t>(crc32(0, out.data() + 4, static_cast<uInt>(data.size() + 4))));
    return out;
}

// Builds a PNG signature, an IHDR and a short IDAT, all with correct CRCs. This makes the declared
// size, not a checksum or a missing chunk, the thing this case exercises.
std::vector<uint8_t> HugePngHeader() {
    std::vector<uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr = {0, 1, 0x86, 0xA0, 0, 1, 0x86, 0xA0, 8, 2, 0, 0, 0};  // 100000²
    for (uint8_t b : Chunk("IHDR", ihdr)) bytes.push_back(b);
    for (uint8_t b : Chunk("IDAT", {0x78, 0x9C, 0x03, 0x00})) bytes.push_back(b);
    return bytes;
}

// Keeps the given fraction of the bytes, rounded down; for example, 1000 bytes with keep 0.6 leave
// 600.
std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, double keep) {
    bytes.resize(static_cast<size_t>(bytes.size() * keep));
    return bytes;
}

// Toggles bit 4 of the byte at the given index. Byte 0 turns the leading 'B' into 'R'. Byte 29 is
// the first byte after the 8-byte signature and the 21 bytes of IHDR length, type and data, so it
// is the first CRC byte.
std::vector<uint8_t> Flip(std::vector<uint8_t> bytes, size_t at) {
    bytes[at] ^= 0x10;
    return bytes;
}

// Compares the three colour bytes of each pixel in target row y with want, moving step bytes per
// pixel. A step of 4 walks a bitmap row, and a step of 0 compares every pixel with the same three
// bytes.
bool RowIs(const TABitmap& target, int32_t y, const uint8_t* want, int32_t step, int tolerance) {
    for (int32_t x = 0; x < target.Width(); ++x) {
        for (int c = 0; c < 3; ++c) {
            if (std::abs(target.Row(y)[4 * x + c] - want[step * x + c]) > tolerance) return false;
        }
    }
    return true;
}

// Rows from the top that show the picture (within the tolerance).
int32_t TopRows(const TABitmap& target, const TABitmap& expected, int tolerance) {
    int32_t rows = 0;
    while (rows < target.Height() && RowIs(target, rows, expected.Row(rows), 4, tolerance)) ++rows;
    return rows;
}

// Returns true when every row from the given row to the bottom is white in its colour bytes. The
// fourth byte is not checked here.
bool UntouchedFrom(const TABitmap& target, int32_t row) {
    const uint8_t white[] = {255, 255, 255};
    for (int32_t y = row; y < target.Height(); ++y) {
        if (!RowIs(target, y, white, 0, 0)) return false;
    }
    return true;
}

TEST(PictureDecoder, DamagedPartsDrawWhatCameBeforeTheDamageAndWarnOnce) {
    TestPicture png = MakePng(40, 40, {PNG_COLOR_TYPE_RGB, 8}, 31);
    TestPicture laced = MakePng(40, 40, {PNG_COLOR_TYPE_RGB, 8, true}, 32);
    TestPicture jpeg = MakeJpeg(40, 40, JpegColour::Rgb, false, 100, 33);
    TestPicture bmp = MakeBmp(40, 40, BmpFormat::Rgb24, 34);
    std::vector<uint8_t> hugeBmp = bmp.bytes;
    hugeBmp[21] = 0x40;  // width 0x40000028
    struct Case {
        const char* what;
        int16_t kind;
        std::vector<uint8_t> bytes;
        const TestPicture* picture;
        // kNothing means the whole target stays white. kTopRows means some but not all rows are
        // drawn and the rest stay white. kTopRowsThenFill means some but not all rows match, and
        // what lies below them is not checked.
        enum { kNothing, kTopRows, kTopRowsThenFill } shows;
    };
    // Every case must return false and write exactly one warning line. For cases that show
    // nothing, picture only supplies rows for TopRows, and its value does not affect the result.
    const Case cases[] = {
        {"PNG cut in its pixel data", kPicturePng, Cut(png.bytes, 0.6), &png, Case::kTopRows},
        {"interlaced PNG cut short", kPicturePng, Cut(laced.bytes, 0.8), &laced, Case::kNothing},
        {"PNG with a damaged header CRC", kPicturePng, Flip(png.bytes, 29), &png, Case::kNothing},
        {"PNG of 100000 x 100000", kPicturePng, HugePngHeader(), &png, Case::kNothing},
        {"PNG bytes as a JPEG", kPictureJpeg, png.bytes, &png, Case::kNothing},
        {"empty PNG", kPicturePng, {}, &png, Case::kNothing},
        {"JPEG cut short", kPictureJpeg, Cut(jpeg.bytes, 0.75), &jpeg, Case::kTopRowsThenFill},
        {"JPEG cut after its start marker", kPictureJpeg, Cut(jpeg.bytes, 0.01), &jpeg,
         Case::kNothing},
        {"empty JPEG", kPictureJpeg, {}, &jpeg, Case::kNothing},
        {"BMP cut short", kPictureBmp, Cut(bmp.bytes, 0.7), &bmp, Case::kNothing},
        {"BMP with a bad signature", kPictureBmp, Flip(bmp.bytes, 0), &bmp, Case::kNothing},
        {"BMP of absurd width", kPictureBmp, hugeBmp, &bmp, Case::kNothing},
        {"empty BMP", kPictureBmp, {}, &bmp, Case::kNothing},
        {"unknown kind 14", 14, png.bytes, &png, Case::kNothing},
        {"kind -1", -1, png.bytes, &png, Case::kNothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TABitmap target = WhiteTarget(40, 40);
        Drawn d = Draw(c.kind, c.bytes, target);
        EXPECT_FALSE(d.whole);
        EXPECT_EQ(d.warnings, 1);
        // A cut-off JPEG is filled to its end by libjpeg itself.
        int32_t rows = TopRows(target, c.picture->expected, c.kind == kPictureJpeg ? 40 : 0);
        // For kNothing, the count from TopRows is ignored; only the untouched target is checked.
        if (c.shows == Case::kNothing) {
            EXPECT_TRUE(UntouchedFrom(target, 0));
        } else {
            EXPECT_GT(rows, 0);
            EXPECT_LT(rows, 40);
            if (c.shows == Case::kTopRows) {
                EXPECT_TRUE(UntouchedFrom(target, rows));
            }
        }
    }
}

// Kind kPictureNone with valid PNG bytes is expected to return false, write no warning, and leave
// every one of the 16 pixels as WhiteTarget made them. Comparing against a default TABitmap
// expresses that last check.
TEST(PictureDecoder, KindZeroIsNoPartAndSaysNothing) {
    TABitmap target = WhiteTarget(4, 4);
    Drawn d = Draw(kPictureNone, MakePng(4, 4, {PNG_COLOR_TYPE_RGB, 8}, 1).bytes, target);
    EXPECT_FALSE(d.whole);
    EXPECT_EQ(d.warnings, 0);
    EXPECT_EQ(Compare(target, TABitmap(), 0, 0), 0);
}

}  // namespace
}  // namespace kelvane::test
