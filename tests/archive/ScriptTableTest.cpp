// ReadScript: the step table, the string lists and VoiceTbl.

#include <gtest/gtest.h>

#include <cstdint>

#include "archive/IfpArchive.h"
#include "archive/ScriptTable.h"
#include "engine/LittleEndian.h"
#include "engine/ScBlock.h"
#include "support/TestGame.h"
#include "text/Cp932.h"

namespace kelvane {
namespace {

using test::ArchiveBuilder;
using test::ScriptImage;
using test::TempDir;

// The fixture holds the archive, the table and the ScBlock that ReadScript updates; Load rewrites
// SCR.IFP before each open.
class ScriptTableTest : public ::testing::Test {
protected:
    // Writes the archive and loads script `n` into the table.
    void Load(const ArchiveBuilder& builder, int n) {
        builder.Write(dir_ / "SCR.IFP");
        archive_ = IfpArchive::Open(dir_ / "SCR.IFP");
        table_.ReadScript(n, archive_, sc_);
    }

    TempDir dir_;
    IfpArchive archive_;
    ScriptTable table_;
    ScBlock sc_;
};

TEST_F(ScriptTableTest, LoadsStepsAndTheFourLists) {
    // There are four string blocks, in the order labels, jumps, voices and text, and they mix CR
    // LF, LF and CR line ends.
    ScriptImage image{
        {{OpMsg, 0x05, 1, -1, 300}, {OpEnd}},
        {"start\r\nloop", "loop\n", "v001\rv002", *Utf16ToCp932(u"【名前】こんにちは\r\n\\~")}};
    Load(ArchiveBuilder().AddScript(3, image), 3);
    EXPECT_EQ(sc_.CurScript(), 3);
    TScriptStep step = table_.Step(0);
    EXPECT_EQ(step.Code, OpMsg);
    EXPECT_EQ(step.Flag, 0x05);
    EXPECT_EQ(step.Arg2, -1);
    EXPECT_EQ(step.Arg3, 300);
    EXPECT_EQ(table_.Step(1).Code, OpEnd);
    EXPECT_EQ(table_.LabelList(), (std::vector<std::u16string>{u"start", u"loop"}));
    EXPECT_EQ(table_.JumpList(), (std::vector<std::u16string>{u"loop"}));
    // A --END-- sentinel is appended after the voice names.
    EXPECT_EQ(table_.VoiceList(), (std::vector<std::u16string>{u"v001", u"v002", u"--END--"}));
    // CP932: 0x5C is a backslash and 0x7E a tilde.
    EXPECT_EQ(table_.TextList(), (std::vector<std::u16string>{u"【名前】こんにちは", u"\\~"}));
    // Past the names, VoiceTbl gives what an earlier script left there; with none, that is an
    // empty name.
    EXPECT_EQ(table_.VoiceTbl(1), u"v002");
    EXPECT_EQ(table_.VoiceTbl(2), u"");
}

TEST_F(ScriptTableTest, LineSplittingRules) {
    struct Case {
        std::string block;
        std::vector<std::u16string> lines;
    };
    // CR LF, a lone LF and a lone CR each end a line, and a final line end adds no empty line. A
    // NUL ends the block, and bytes that cannot be decoded become U+FFFD.
    const Case cases[] = {
        {"", {}},
        {"a", {u"a"}},
        {"a\r\n", {u"a"}},
        {"a\r\n\r\n", {u"a", u""}},
        {"a\n\rb", {u"a", u"", u"b"}},
        {"\r\n", {u""}},
        {std::string("a\nb\0c\nd", 7), {u"a", u"b"}},
        {"\x82\xa0\x81\x60\x87\x40", {u"あ～①"}},  // NEC extension
        {"\x81", {u"\uFFFD"}},                     // a lone lead byte
        {"a\x81\r\nb", {u"a\uFFFD", u"b"}},        // a lead byte before a line end
    };
    for (const Case& c : cases) EXPECT_EQ(SplitStringBlock(c.block), c.lines) << c.block;
}

TEST_F(ScriptTableTest, VoiceTblTakesNamesUpToTheFirstSentinelAndKeepsTheRest) {
    ArchiveBuilder builder;
    // Script 1 fills VoiceTbl with a, b and c. Script 2 then overwrites only slot 0, because its
    // sentinel comes after one name.
    builder.AddScript(1, {{{OpEnd}}, {"", "", "a\nb\nc", ""}});
    builder.AddScript(2, {{{OpEnd}}, {"", "", "x\n--END--\ny", ""}});
    builder.AddScript(3, {{{OpEnd}}, {}});  // empty voice block
    Load(builder, 1);
    table_.ReadScript(2, archive_, sc_);
    EXPECT_EQ(table_.VoiceTbl(0), u"x");
    EXPECT_EQ(table_.VoiceTbl(1), u"b");  // "y" is unreachable, "b" is left over
    EXPECT_EQ(table_.VoiceTbl(2), u"c");
    // An empty voice block gives just the sentinel and changes no VoiceTbl entry.
    table_.ReadScript(3, archive_, sc_);
    EXPECT_EQ(table_.VoiceList(), (std::vector<std::u16string>{u"--END--"}));
    EXPECT_EQ(table_.VoiceTbl(0), u"x");
}

TEST_F(ScriptTableTest, AShortScriptLeavesTheLongOnesLaterStepsInPlace) {
    ArchiveBuilder builder;
    // Script 1 fills steps 0 to 3, and script 2 writes only step 0, so step 2 keeps Arg1 3.
    builder.AddScript(1, {{{OpLet, 1, 1, 1}, {OpLet, 1, 2, 2}, {OpLet, 1, 3, 3}, {OpEnd}}, {}});
    builder.AddScript(2, {{{OpEnd}}, {}});
    Load(builder, 1);
    table_.ReadScript(2, archive_, sc_);
    EXPECT_EQ(table_.Step(0).Code, OpEnd);
    EXPECT_EQ(table_.Step(2).Arg1, 3);
    EXPECT_EQ(sc_.CurScript(), 2);
}

TEST_F(ScriptTableTest, ACodeLengthThatIsNoMultipleOfEightCopiesItsBytes) {
    ArchiveBuilder builder;
    builder.AddScript(1, {{{OpLet, 1, 1, 1}, {OpLet, 1, 0x0102, 0x0304}}, {}});
    // Nine code bytes: one step and the code byte of the next.
    std::vector<uint8_t> image(12, 0);
    // After 12 zero bytes come the little-endian code length 9, then step 0 (OpEnd and seven
    // zeros), then the OpMsg byte that begins step 1.
    image.insert(image.end(), {9, 0, 0, 0, OpEnd, 0, 0, 0, 0, 0, 0, 0, OpMsg});
    // Four zero lengths leave every string block empty.
    for (int b = 0; b < 4; ++b) image.insert(image.end(), {0, 0, 0, 0});
    builder.Add(2, kKindScript, image);
    Load(builder, 1);
    table_.ReadScript(2, archive_, sc_);
    EXPECT_EQ(table_.Step(0).Code, OpEnd);
    EXPECT_EQ(table_.Step(1).Code, OpMsg);
    EXPECT_EQ(table_.Step(1).Arg1, 0x0102);  // the rest of the step is the old one
}

TEST_F(ScriptTableTest, NonScriptsAndRefusedImagesLeaveTablesAndCurScriptAlone) {
    // A code length of 65537 steps is one more than Step accepts, since index 65536 reads as
    // outside, so this image is refused.
    std::vector<uint8_t> too_long(12, 0);
    uint8_t n[4];
    StoreLe32(n, 65537 * 8);
    too_long.insert(too_long.end(), n, n + 4);
    too_long.resize(too_long.size() + 65537 * 8 + 16, 0);

    std::string many_voices;
    // 10001 voice names are refused as too many.
    for (int i = 0; i < 10001; ++i) many_voices += "v\n";
    ScriptImage voices{{{OpMsg}, {OpEnd}}, {"", "", many_voices, ""}};

    // Dropping the last byte of the text block "dd" makes the image end inside a block.
    std::vector<uint8_t> truncated = ScriptImage{{{OpMsg}, {OpEnd}}, {"a", "b", "c", "dd"}}.Bytes();
    truncated.pop_back();

    ArchiveBuilder builder;
    builder.AddScript(1, {{{OpLet, 1, 7}, {OpEnd}}, {"L", "J", "v1", "T"}});
    builder.Add(2, kKindPng, {1, 2, 3});
    builder.Add(3, kKindScript, too_long);
    builder.AddScript(4, voices);
    builder.Add(5, kKindScript, truncated);
    builder.Add(6, kKindScript, {1, 2, 3});
    Load(builder, 1);
    // For each failing read, CurScript, step 0 and VoiceTbl(0) keep script 1's values.
    for (int n : {2, 3, 4, 5, 6, 0, -1, 2048}) {
        table_.ReadScript(n, archive_, sc_);
        EXPECT_EQ(sc_.CurScript(), 1) << n;
        EXPECT_EQ(table_.Step(0).Arg1, 7) << n;
        EXPECT_TRUE(table_.LabelList().empty() && table_.TextList().empty()) << n;
        EXPECT_EQ(table_.VoiceList().size(), 1u) << n;
        EXPECT_EQ(table_.VoiceTbl(0), u"v1") << n;
    }
}

TEST_F(ScriptTableTest, NegativeAndZeroBlockLengthsHaveNoBytes) {
    std::vector<uint8_t> image(12, 0);
    // Appends v as a little-endian 32-bit length.
    auto i32 = [&](int32_t v) {
        uint8_t b[4];
        StoreLe32(b, static_cast<uint32_t>(v));
        image.insert(image.end(), b, b + 4);
    };
    i32(8);
    image.insert(image.end(), {OpEnd, 0, 0, 0, 0, 0, 0, 0});
    // Lengths -4 and 0 read as empty blocks, length 1 takes the single byte 'v' as the voice
    // block, and -1 leaves the text empty.
    i32(-4);
    i32(0);
    i32(1);
    image.push_back('v');
    i32(-1);
    Load(ArchiveBuilder().Add(1, kKindScript, image), 1);
    EXPECT_EQ(sc_.CurScript(), 1);
    EXPECT_EQ(table_.VoiceTbl(0), u"v");
    EXPECT_TRUE(table_.TextList().empty());
}

// An image with no code (length 0 or below) loads its strings and keeps the old steps.
TEST_F(ScriptTableTest, ACodeLengthOfZeroOrBelowCopiesNoSteps) {
    // INT32_MIN is the most negative length, and it must still copy no steps.
    for (int32_t length : {0, -8, INT32_MIN}) {
        std::vector<uint8_t> image(12, 0);
        uint8_t b[4];
        StoreLe32(b, static_cast<uint32_t>(length));
        image.insert(image.end(), b, b + 4);
        for (int block = 0; block < 3; ++block) image.insert(image.end(), {0, 0, 0, 0});
        // Three empty blocks come first, then a one-byte text block holding T.
        image.insert(image.end(), {1, 0, 0, 0, 'T'});
        ArchiveBuilder builder;
        builder.AddScript(1, {{{OpLet, 1, 7}, {OpEnd}}, {}});
        builder.Add(2, kKindScript, image);
        Load(builder, 1);
        table_.ReadScript(2, archive_, sc_);
        // Unlike a refused image, this one loads: CurScript becomes 2 and the text list is
        // replaced.
        EXPECT_EQ(sc_.CurScript(), 2) << length;
        EXPECT_EQ(table_.Step(0).Arg1, 7) << length;
        EXPECT_EQ(table_.TextList(), std::vector<std::u16string>{u"T"}) << length;
    }
}

TEST_F(ScriptTableTest, StepsOutsideTheTableReadAsZero) {
    // Step accepts indices below 0 and at 65536 without failing, and reads Code 0 for them.
    TScriptStep step = table_.Step(-1);
    EXPECT_EQ(step.Code, 0);
    EXPECT_EQ(table_.Step(65536).Code, 0);
}

}  // namespace
}  // namespace kelvane
