// Path resolution inside the game folder, atomic writes and text conversion.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/GameFolder.h"
#include "save/AtomicFile.h"
#include "support/TestGame.h"
#include "text/Cp932.h"
#include "text/Utf.h"

namespace kelvane {
namespace {

using test::TempDir;

// Backslashes and slashes both separate parts, and each part matches an existing entry in any
// letter case. A part with no match keeps the spelling given. Stepping out of the folder, a rooted
// path, a drive letter and the empty path all resolve to nothing.
TEST(GameFolderTest, ResolvesWindowsPathsCaseInsensitivelyAndOnlyInside) {
    TempDir dir;
    std::filesystem::create_directories(dir / "Sound");
    std::ofstream(dir / "Sound" / "M01.ogg") << "x";
    GameFolder folder(dir.Path());
    EXPECT_EQ(folder.Resolve("sound\\m01.OGG"), dir / "Sound" / "M01.ogg");
    EXPECT_EQ(folder.Resolve("Sound/M01.ogg"), dir / "Sound" / "M01.ogg");
    EXPECT_EQ(folder.Resolve("VOICE\\a.ogg"), dir / "VOICE" / "a.ogg");  // missing: as given
    for (const char* outside : {"..\\x", "Sound\\..\\..\\x", "\\etc\\passwd", "C:\\x", ""}) {
        EXPECT_FALSE(folder.Resolve(outside)) << outside;
    }
}

TEST(AtomicFileTest, ReplacesTheWholeFileAndLeavesNoTemporary) {
    TempDir dir;
    std::vector<uint8_t> first(1000, 1), second = {2, 3};
    WriteFileAtomically(dir / "f.dat", first.data(), first.size());
    WriteFileAtomically(dir / "f.dat", second.data(), second.size());
    EXPECT_EQ(test::ReadFileBytes(dir / "f.dat"), second);
    // Only f.dat is left in the folder, so neither write leaves a temporary behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
    // A missing parent folder is not created; the write throws instead.
    EXPECT_THROW(WriteFileAtomically(dir / "no" / "f.dat", second.data(), 2), std::runtime_error);
}

TEST(TextTest, Cp932RoundTripsAndReportsUnencodableCharacters) {
    std::u16string text = u"【選択肢】ﾒｯｾｰｼﾞ\\~①";
    auto bytes = Utf16ToCp932(text);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(Cp932ToUtf16(*bytes), text);
    EXPECT_TRUE(IsValidCp932(*bytes));
    EXPECT_FALSE(IsValidCp932("\x82"));

    size_t bad = 0;
    // bad receives the index of the first UTF-16 unit that cannot be encoded; the emoji starts at
    // index 2.
    EXPECT_FALSE(Utf16ToCp932(u"ab😀c", &bad));
    EXPECT_EQ(bad, 2u);

    // A sequence that does not decode becomes U+FFFD, and decoding carries on with the next byte.
    EXPECT_EQ(Cp932ToUtf16("a\x82z"), u"a\uFFFDz");
}

TEST(TextTest, Cp932SingleBytesOutsideIconvsTableDecodeAsWindowsDoes) {
    const std::string bytes = "\x80\xA0\xFD\xFE\xFF";
    const std::u16string units = u"\u0080\uF8F0\uF8F1\uF8F2\uF8F3";
    EXPECT_EQ(Cp932ToUtf16("a" + bytes + "\x82\xa0"), u"a" + units + u"あ");
    EXPECT_TRUE(IsValidCp932(bytes));
    EXPECT_EQ(Utf16ToCp932(units + u"あ"), bytes + "\x82\xa0");
}

TEST(TextTest, Utf8ConversionRejectsMalformedInput) {
    EXPECT_EQ(Utf16ToUtf8(u"あa😀"), "あa😀");
    EXPECT_EQ(Utf8ToUtf16("あa😀"), u"あa😀");
    size_t bad = 0;
    // Each malformed sequence starts right after the leading a, so bad is 1 in every case.
    for (const char* malformed : {"a\xE3\x81", "a\xC0\x80", "a\xED\xA0\x80", "a\xFF"}) {
        EXPECT_FALSE(Utf8ToUtf16(malformed, &bad)) << malformed;
        EXPECT_EQ(bad, 1u);
    }
    // A lone high surrogate does not fail the UTF-8 conversion; it is replaced rather than
    // rejected.
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace kelvane
