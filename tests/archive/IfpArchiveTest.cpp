// Reading archive directories and items, whatever the entries say.

#include <gtest/gtest.h>

#include "archive/IfpArchive.h"
#include "support/TestGame.h"

namespace kelvane {
namespace {

using test::ArchiveBuilder;
using test::TempDir;

// Brace lists convert to the byte vectors the archive returns, so the expectations compare by
// value.
std::vector<uint8_t> Bytes(std::initializer_list<uint8_t> b) {
    return b;
}

TEST(IfpArchiveTest, PicturePartsComeWithTheirKindsAndTheMaskFollowsTheMainPart) {
    TempDir dir;
    // Entry 7 has both parts, entry 8 only a main part, and entry 9 only a mask, with kKindNone as
    // its main kind.
    ArchiveBuilder()
        .Add(7, kKindPng, Bytes({1, 2, 3}), kKindBmp, Bytes({4, 5}))
        .Add(8, kKindJpeg, Bytes({6}))
        .Add(9, kKindNone, {}, kKindPng, Bytes({8, 9}))
        .Write(dir / "GRP.IFP");
    IfpArchive archive = IfpArchive::Open(dir / "GRP.IFP");

    auto both = archive.ReadPicture(7);
    ASSERT_TRUE(both.main && both.mask);
    EXPECT_EQ(both.main->kind, kKindPng);
    EXPECT_EQ(both.main->bytes, Bytes({1, 2, 3}));
    EXPECT_EQ(both.mask->kind, kKindBmp);
    EXPECT_EQ(both.mask->bytes, Bytes({4, 5}));

    auto main_only = archive.ReadPicture(8);
    EXPECT_TRUE(main_only.main && !main_only.mask);

    auto mask_only = archive.ReadPicture(9);
    EXPECT_TRUE(!mask_only.main && mask_only.mask);
    EXPECT_EQ(mask_only.mask->bytes, Bytes({8, 9}));

    // Index 0 was never added, so both parts are missing.
    auto empty = archive.ReadPicture(0);
    EXPECT_FALSE(empty.main || empty.mask);
    EXPECT_FALSE(archive.ReadScript(7));  // not a script
}

TEST(IfpArchiveTest, EntriesPointingOutsideTheFileOrNumbersOutsideTheDirectoryYieldNothing) {
    TempDir dir;
    // end is where entry 1's four bytes stop, which these entries treat as the end of the file.
    const int32_t end = kIfpDataStart + 4;
    ArchiveBuilder builder;
    builder.Add(1, kKindPng, Bytes({1, 2, 3, 4}));
    const std::pair<int, TIfpEntry> bad[] = {
        {2, {kKindPng, 0, end, 1, 0}},             // past the end
        {3, {kKindPng, 0, -5, 3, 0}},              // negative offset
        {4, {kKindPng, 0, kIfpDataStart, -1, 0}},  // negative size
        {5, {kKindPng, 0, kIfpDataStart, 0x7FFFFFFF, 0}},
        {6, {kKindPng, kKindPng, kIfpDataStart, 4, 1}},        // mask past the end
        {7, {kKindPng, kKindPng, 0x7FFFFFFF, 0x7FFFFFFF, 2}},  // Offset + Size overflows
        {8, {kKindScript, 0, kIfpDataStart, 5, 0}},
    };
    for (const auto& [index, entry] : bad) builder.SetRawEntry(index, entry);
    builder.Write(dir / "GRP.IFP");
    IfpArchive archive = IfpArchive::Open(dir / "GRP.IFP");

    // Entries 2 to 5 have bad main parts; entry 5 asks for 0x7FFFFFFF bytes from the data start.
    for (int index : {2, 3, 4, 5}) EXPECT_FALSE(archive.ReadPicture(index).main) << index;
    // A mask outside the file drops only the mask; the main part still reads.
    auto main_kept = archive.ReadPicture(6);
    EXPECT_TRUE(main_kept.main);
    EXPECT_FALSE(main_kept.mask);
    // Entry 7's offset plus size overflows 32 bits and must be refused rather than wrap around.
    EXPECT_FALSE(archive.ReadPicture(7).mask);
    // Entry 8 has a script kind, but its five bytes from the data start run one byte past the
    // file.
    EXPECT_FALSE(archive.ReadScript(8));
    for (int index : {-1, 2048, 65535}) {
        EXPECT_FALSE(archive.ReadPicture(index).main);
        EXPECT_FALSE(archive.ReadScript(index));
    }
}

// Reading ahead reads what a reading reads, or nothing; it never warns and never throws.
TEST(IfpArchiveTest, QuietReadsGetTheSamePartsOrNothingAndSayNothing) {
    TempDir dir;
    ArchiveBuilder builder;
    builder.Add(1, kKindPng, Bytes({1, 2, 3}), kKindBmp, Bytes({4, 5}));
    builder.SetRawEntry(2, {kKindPng, kKindPng, kIfpDataStart, 3, 0x7FFFFFFF});  // mask outside
    builder.SetRawEntry(3, {kKindPng, 0, kIfpDataStart, 0x7FFFFFFF, 0});         // main outside
    builder.Write(dir / "GRP.IFP");
    IfpArchive archive = IfpArchive::Open(dir / "GRP.IFP");

    // Capturing stderr across every quiet read lets the final check show that none of them wrote a
    // warning.
    testing::internal::CaptureStderr();
    for (bool mask : {false, true}) {
        auto parts = archive.ReadPictureQuietly(1, mask);
        ASSERT_TRUE(parts.main);
        EXPECT_EQ(parts.main->bytes, Bytes({1, 2, 3}));
        // The mask comes back only when it is asked for.
        EXPECT_EQ(parts.mask.has_value(), mask);
    }
    // A mask outside the file still leaves the main part.
    auto main_only = archive.ReadPictureQuietly(2, true);
    EXPECT_TRUE(main_only.main && !main_only.mask);
    for (int index : {3, -1, 2048}) EXPECT_FALSE(archive.ReadPictureQuietly(index, true).main);
    // Removing the file after opening makes reads fail; a quiet read then gives no main part,
    // where ReadPicture throws ArchiveError in the next test.
    std::filesystem::remove(dir / "GRP.IFP");
    EXPECT_FALSE(archive.ReadPictureQuietly(1, true).main);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(IfpArchiveTest, OpenAndReadFailuresRaiseArchiveErrors) {
    TempDir dir;
    EXPECT_THROW(IfpArchive::Open(dir / "missing.IFP"), ArchiveError);
    // A file one byte short of the data start is too short to open.
    test::WriteFileBytes(dir / "short.IFP", std::vector<uint8_t>(kIfpDataStart - 1, 0));
    EXPECT_THROW(IfpArchive::Open(dir / "short.IFP"), ArchiveError);

    ArchiveBuilder().Add(1, kKindPng, Bytes({1})).Write(dir / "GRP.IFP");
    IfpArchive archive = IfpArchive::Open(dir / "GRP.IFP");
    // Opening succeeds, but a later read needs the file and throws once it is gone.
    std::filesystem::remove(dir / "GRP.IFP");
    EXPECT_THROW(archive.ReadPicture(1), ArchiveError);
}

TEST(IfpArchiveTest, TheDirectoryIsReadOnceAndItemsThroughIt) {
    TempDir dir;
    ArchiveBuilder().Add(1, kKindPng, Bytes({1, 2})).Write(dir / "GRP.IFP");
    IfpArchive archive = IfpArchive::Open(dir / "GRP.IFP");
    // A replaced archive is read through the old directory.
    ArchiveBuilder().Add(1, kKindBmp, Bytes({9, 8, 7})).Write(dir / "GRP.IFP");
    auto parts = archive.ReadPicture(1);
    ASSERT_TRUE(parts.main);
    EXPECT_EQ(parts.main->kind, kKindPng);
    // The kind and length come from the old directory, the bytes from the new file: two of its
    // three bytes.
    EXPECT_EQ(parts.main->bytes, Bytes({9, 8}));
}

}  // namespace
}  // namespace kelvane
