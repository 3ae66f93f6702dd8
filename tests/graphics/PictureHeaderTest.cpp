// Looking at a picture part's first bytes before reading it whole.

#include <gtest/gtest.h>

#include <filesystem>

#include "PictureFiles.h"
#include "archive/IfpArchive.h"
#include "graphics/PictureDecoder.h"
#include "graphics/PictureHeader.h"
#include "support/TestGame.h"

namespace kelvane {
namespace {

using test::ArchiveBuilder;
using test::TempDir;

// Each format's image is 13 × 7, so a correct header read must give exactly those numbers, and the
// same bytes then serve to test the part-size bound.
TEST(PictureHeader, EveryFormatGivesItsSizeAndBoundsItsBytes) {
    struct Case {
        const char* name;
        int16_t kind;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"png", kPicturePng, test::MakePng(13, 7, test::PngFormat{6, 16, true}, 1).bytes},
        {"bmp", kPictureBmp, test::MakeBmp(13, 7, test::BmpFormat::Rgb24TopDown, 1).bytes},
        {"os/2 bmp", kPictureBmp, test::MakeBmp(13, 7, test::BmpFormat::Os2Rgb24, 1).bytes},
        {"jpeg", kPictureJpeg, test::MakeJpeg(13, 7, test::JpegColour::Rgb, true, 90, 1).bytes},
    };
    for (const Case& c : cases) {
        // The kind passed in picks the parser; the bytes are the whole encoded file.
        auto header = ReadPictureHeader(c.kind, c.bytes);
        ASSERT_TRUE(header) << c.name;
        EXPECT_EQ(header->width, 13) << c.name;
        EXPECT_EQ(header->height, 7) << c.name;
        auto size = static_cast<int64_t>(c.bytes.size());
        // A part claiming its own real length is within what a 13 × 7 picture can need, so no
        // problem text is given.
        EXPECT_EQ(PicturePartProblem(c.kind, c.bytes, size), "") << c.name;
        // 1 << 31 is 2147483648 bytes, far beyond what a 13 × 7 picture could take in any of these
        // formats, so a problem text must come back.
        EXPECT_NE(PicturePartProblem(c.kind, c.bytes, int64_t{1} << 31), "") << c.name;
        // Cut before the size, or of another kind: no header.
        std::vector<uint8_t> cut(c.bytes.begin(), c.bytes.begin() + 12);
        // Twelve bytes stop before where any of these formats keeps its width and height.
        EXPECT_FALSE(ReadPictureHeader(c.kind, cut)) << c.name;
        // PNG bytes are read as JPEG and the others as PNG, so a signature check alone must reject
        // them.
        EXPECT_FALSE(ReadPictureHeader(c.kind == kPicturePng ? kPictureJpeg : kPicturePng, c.bytes))
            << c.name;
    }
}

// A damaged directory entry claims 2 GB of a sparse archive: the part is refused after a look
// at its head, once said, and a mask is read only for a target that merges one.
TEST(PictureHeader, AGiantClaimIsRefusedWithoutReadingIt) {
    TempDir dir;
    std::vector<uint8_t> png = test::SolidPng(8, 8, {1, 2, 3});
    ArchiveBuilder builder;
    builder.Add(5, kKindPng, png, kKindPng, png);
    const int32_t at = kIfpDataStart;
    // This entry starts on the PNG written for item 5 but claims 2,000,000,000 bytes, so only the
    // head is real.
    builder.SetRawEntry(100, {kKindPng, 0, at, 2'000'000'000, 0});             // a real header
    // Offset 1,000,000,000 lies in the zero-filled stretch that resize_file adds, so the head read
    // there has no signature.
    builder.SetRawEntry(101, {kKindPng, 0, 1'000'000'000, 1'100'000'000, 0});  // zeros
    // Main part is the real PNG; only the mask claims 2,000,000,000 bytes.
    builder.SetRawEntry(102,
                        {kKindPng, kKindPng, at, static_cast<int32_t>(png.size()), 2'000'000'000});
    builder.Write(dir / "GRP.IFP");
    // Growing the file to 2,200,000,000 bytes keeps every claimed range inside it (1,000,000,000 +
    // 1,100,000,000 = 2,100,000,000), so refusals come from the size check, not from reading past
    // the end.
    std::filesystem::resize_file(dir / "GRP.IFP", 2'200'000'000);
    IfpArchive archive = IfpArchive::Open(dir / "GRP.IFP");
    // Each read is checked by PicturePartProblem; this true flag is the one that asks for the mask
    // as well.
    PictureRead checked{true, PicturePartProblem};

    testing::internal::CaptureStderr();
    // Two rounds, so the log can show that a refused item is reported only the first time.
    for (int round = 0; round < 2; ++round) {
        EXPECT_FALSE(archive.ReadPicture(100, checked).main);
        EXPECT_FALSE(archive.ReadPicture(101, checked).main);
    }
    // With the flag false the 2 GB mask is never looked at, so the main picture still loads and
    // nothing about 102 is logged.
    auto unmasked = archive.ReadPicture(102, {false, PicturePartProblem});
    EXPECT_TRUE(unmasked.main);
    EXPECT_FALSE(unmasked.mask);
    // Item 5 was added with a real mask, so a masked read returns one.
    EXPECT_TRUE(archive.ReadPicture(5, checked).mask);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("item 100 refused: part of 2000000000 bytes is more than a 8 x 8 "
                       "picture can need"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("item 101 refused: part of 1100000000 bytes has no picture header"),
              std::string::npos)
        << err;
    // find and rfind agree only when the message occurs once, despite the second round.
    EXPECT_EQ(err.find("item 100 refused"), err.rfind("item 100 refused")) << err;
    // No line may mention 102, because its oversized mask was never read.
    EXPECT_EQ(err.find("102"), std::string::npos) << err;
}

}  // namespace
}  // namespace kelvane
