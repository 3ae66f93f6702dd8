// Disassembling an image and assembling the result must give the image back byte for byte.

#include <gtest/gtest.h>

#include "ScriptAssembler.h"
#include "ScriptDisassembler.h"
#include "ToolTestUtil.h"
#include "archive/ScriptFormat.h"

namespace kelvane::tool::test {
namespace {

// A builder that already holds the 12-byte all-zero header.
ImageBuilder Image() {
    return ImageBuilder().Header();
}

// One hand-made image, together with the name under which failures are reported.
struct Case {
    const char* name;
    std::string image;
};

// Edge cases that each must survive disassembly and reassembly unchanged: cut-off fields, negative
// and oversized lengths, mixed line endings, zero bytes inside blocks, trailing bytes, invalid or
// twin CP932 codes, reserved flag bits, if markers that do not nest, and label or jump tables with
// duplicates and dangling names.
std::vector<Case> HandMadeImages() {
    // Label list with a duplicate "start", a name with a space and one that begins with a digit.
    const std::string labels = "start\r\nloop here\r\n9lives\r\nstart\r\n";
    // Jump targets whose last two names match no label, so they can only be kept by index.
    const std::string jumps = "start\r\nloop here\r\nnowhere\r\nelsewhere\r\n";
    // Each I32 given before the steps is the code length, 8 bytes per step: five messages give 40,
    // seven steps give 56; a few cases give a length that does not match what follows on purpose.
    return {
        {"empty image", ""},
        {"cut inside the header", std::string("SCR\0\0", 5)},
        {"cut inside the code length", Image().Raw(std::string("\x10\x00", 2)).Bytes()},
        {"no code, empty blocks", Image().I32(0).EmptyBlocks(4).Bytes()},
        {"odd header and a partial step", ImageBuilder()
                                              .Raw("ABCDEFGHIJKL")
                                              .I32(11)
                                              .Step(OpBg, 0, 3)
                                              .Raw("\x01\x02\x03")
                                              .EmptyBlocks(4)
                                              .Bytes()},
        {"negative code length", Image().I32(-8).Block("a\r\n").EmptyBlocks(3).Bytes()},
        {"code length past the end", Image().I32(4000).Step(OpEnd).Raw("\x05").Bytes()},
        {"cut inside a block length",
         Image().I32(0).Block("a\n").Raw(std::string("\x05\x00\x00", 3)).Bytes()},
        {"block 3 length missing", Image().I32(0).Block("x\r\n").Block("").Bytes()},
        {"block data past the end", Image().I32(0).I32(100).Raw("ab\r\ncd\r").Bytes()},
        {"negative and zero block lengths", Image().I32(0).I32(-1).I32(0).I32(-100).I32(0).Bytes()},
        {"line endings", Image()
                             .I32(0)
                             .Block("a\rb\nc\r\nd")
                             .Block("\n\n\r\r\n")
                             .Block("x\r\n\ry")
                             .Block("only\n")
                             .Bytes()},
        {"zero byte and what follows it", Image()
                                              .I32(0)
                                              .Block(std::string("a\r\nb\0c\r\nd\xff", 10))
                                              .Block(std::string(1, '\0'))
                                              .Block(std::string("x\r\n\0", 4))
                                              .Block(std::string(3, '\0'))
                                              .Bytes()},
        {"duplicate, unused and out-of-order items", Image()
                                                         .I32(40)
                                                         .Step(OpMsg, 0, 2, -1)
                                                         .Step(OpMsg, 0, 0, -1)
                                                         .Step(OpMsg, 0, 2, -1)
                                                         .Step(OpMsg, 0, 9, -1)
                                                         .Step(OpMsg, 0x01, 1, -1)
                                                         .EmptyBlocks(3)
                                                         .Block("x\r\ny\r\nx\r\nz\r\nunused\r\n")
                                                         .Bytes()},
        {"bytes after block 4",
         Image().I32(0).EmptyBlocks(4).Raw(std::string("TRAILING\0\x01", 10)).Bytes()},
        {"characters whose code has a twin",
         Image()
             .I32(40)
             .Step(OpMsg, 0, 0, -1)
             .Step(OpMsg, 0, 1, -1)
             .Step(OpMsg, 0, 2, -1)
             .Step(OpMsg, 0, 3, -1)
             .Step(OpMsg, 0, 4, -1)
             .EmptyBlocks(3)
             .Block("\xed\x40\r\n\xfa\x5c\r\n\x87\x90\r\n\x81\xe0\r\n\xee\xf9\r\n")
             .Bytes()},
        {"invalid CP932", Image()
                              .I32(8)
                              .Step(OpMsg, 0, 1, -1)
                              .EmptyBlocks(3)
                              .Block("\x81\r\n\xa0\x80\xfd\r\n")
                              .Bytes()},
        {"reserved flag bits and unused operands", Image()
                                                       .I32(56)
                                                       .Step(OpMsg, 0x40, 0, -1)
                                                       .Step(OpBg, 0, 3, 5)
                                                       .Step(OpReturn, 0, 1)
                                                       .Step(OpLabel, 0x02, 1)
                                                       .Step(OpJump, 0, 0, 0, 1)
                                                       .Step(OpLet, 0, 4, 5, 6)
                                                       .Step(OpEnd, 0, 0, 0, 1)
                                                       .EmptyBlocks(4)
                                                       .Bytes()},
        {"markers that do not nest", Image()
                                         .I32(48)
                                         .Step(OpIfEq, 0, 1, 2, 2)
                                         .Step(OpIfNe, 0, 2, 1, 2)
                                         .Step(OpElse, 0, 1)
                                         .Step(OpEndIf, 0, 2)
                                         .Step(OpEndIf, 0, 1)
                                         .Step(OpEnd)
                                         .EmptyBlocks(4)
                                         .Bytes()},
        {"shared keys, keyed markers with flags, missing markers", Image()
                                                                       .I32(72)
                                                                       .Step(OpIfEq, 0, 3, 5, 5)
                                                                       .Step(OpElse, 0, 3)
                                                                       .Step(OpElse, 0, 3)
                                                                       .Step(OpEndIf, 0, 3)
                                                                       .Step(OpIfLt, 0x01, 4, 1, 2)
                                                                       .Step(OpEndIf, 0x01, 4)
                                                                       .Step(OpIfGt, 0, 9, 0, 0)
                                                                       .Step(OpElse, 0, 4, 1)
                                                                       .Step(OpEnd)
                                                                       .EmptyBlocks(4)
                                                                       .Bytes()},
        {"nested blocks with keys out of order", Image()
                                                     .I32(80)
                                                     .Step(OpIfEq, 0x04, 1, 1, 1)
                                                     .Step(OpIfGt, 0, 7, 2, 0)
                                                     .Step(OpLet, 0x01, 2, 1)
                                                     .Step(OpEndIf, 0, 7)
                                                     .Step(OpElse, 0, 1)
                                                     .Step(OpIfEq, 0, 2, 0, 0)
                                                     .Step(OpElse, 0, 2)
                                                     .Step(OpEndIf, 0, 2)
                                                     .Step(OpEndIf, 0, 1)
                                                     .Step(OpEnd)
                                                     .EmptyBlocks(4)
                                                     .Bytes()},
        {"labels and jumps", Image()
                                 .I32(96)
                                 .Step(OpLabel, 0, 0)
                                 .Step(OpLabel, 0, 1)
                                 .Step(OpLabel, 0, 2)
                                 .Step(OpLabel, 0, 3)
                                 .Step(OpLabel, 0, 0)
                                 .Step(OpJump, 0, 0)
                                 .Step(OpCall, 0, 1)
                                 .Step(OpJump, 0, 4)
                                 .Step(OpJump, 0, 2)
                                 .Step(OpJump, 0, 3, 3)
                                 .Step(OpJump, 0x01, 0)
                                 .Step(OpEnd)
                                 .Block(labels)
                                 .Block(jumps)
                                 .EmptyBlocks(2)
                                 .Bytes()},
        {"label only after the end step", Image()
                                              .I32(24)
                                              .Step(OpJump, 0, 0)
                                              .Step(OpEnd)
                                              .Step(OpLabel, 0, 0)
                                              .Block("a\r\n")
                                              .Block("a\r\n")
                                              .EmptyBlocks(2)
                                              .Bytes()},
        {"quotes, backslashes and control characters",
         Image().I32(8).Step(OpMsg).EmptyBlocks(3).Block("say \"hi\"\\\t\x01\x7f\r\n").Bytes()},
        {"voices", Image()
                       .I32(40)
                       .Step(OpMsg, 0, 0, 1)
                       .Step(OpMsg, 0, 0, -2)
                       .Step(OpMsg, 0, 0, 7)
                       .Step(OpMsg, 0x04, 0, 3)
                       .Step(OpSelect, 0, 0, 0)
                       .EmptyBlocks(2)
                       .Block("v0\r\nv1\r\n--END--\r\n")
                       .Block("t\r\n")
                       .Bytes()},
        {"system functions and raw steps", Image()
                                               .I32(48)
                                               .Step(OpSystem, 0, 101)
                                               .Step(OpSystem, 0x04, 777, 3)
                                               .Step(OpSystem, 0, 999, 1)
                                               .Step(OpSystem, 0x01, 2, 0)
                                               .Step(0x99, 0xFF, 1, 2, 3)
                                               .Step(0x00, 0x3F, -1, -32768, 32767)
                                               .EmptyBlocks(4)
                                               .Bytes()},
    };
}

TEST(DisassemblerRoundTrip, HandMadeImagesComeBackByteForByte) {
    for (const Case& c : HandMadeImages()) {
        // Every image, however broken, must disassemble to text without throwing; only the
        // assembler call is guarded.
        std::string text = DisassembleScript(c.image);
        std::string again;
        try {
            // A throw is recorded together with the source, and the loop goes on with the next
            // case.
            again = AssembleScriptImage(text, "dis.ksc");
        } catch (const std::exception& e) {
            ADD_FAILURE() << c.name << ": " << e.what() << "\n" << text;
            continue;
        }
        // Comparing hex dumps in place of raw strings makes gtest print both images readably when
        // they differ.
        EXPECT_EQ(HexDump(again), HexDump(c.image)) << c.name << "\n" << text;
    }
}

// 32,768 nested ifs: the indentation stops growing, so the source stays a few bytes per
// step, and it still assembles back to the same image.
TEST(DisassemblerRoundTrip, DeepNestingKeepsTheSourceSmall) {
    // Keys 0 to 32767 fill the whole non-negative int16 range.
    constexpr int kDepth = 32768;
    // 32,768 ifs plus as many endifs at 8 bytes each gives a length field of 524,288.
    ImageBuilder image = Image().I32(2 * kDepth * 8);  // the whole step table
    for (int k = 0; k < kDepth; ++k) image.Step(OpIfEq, 0, static_cast<int16_t>(k), 1, 1);
    // The endifs close in reverse key order, so every block lies properly inside the one before
    // it.
    for (int k = kDepth - 1; k >= 0; --k) image.Step(OpEndIf, 0, static_cast<int16_t>(k));
    std::string bytes = image.EmptyBlocks(4).Bytes();
    std::string text = DisassembleScript(bytes);
    // 200 bytes per if covers both it and its endif, so the source averages under 100 bytes per
    // step even at the deepest level.
    EXPECT_LT(text.size(), size_t{200} * kDepth);
    EXPECT_EQ(AssembleScriptImage(text, "dis.ksc"), bytes);
}

// Of a twin pair, only the code that is not the usual one is printed as a hex string; the usual
// one is printed as the character.
TEST(DisassemblerRoundTrip, OddStringsFallBackToRawBytesOnly) {
    std::string twins;
    for (const Case& c : HandMadeImages()) {
        // Reuses the hand-made image by its name, so renaming that case leaves twins empty here.
        if (std::string_view(c.name) == "characters whose code has a twin") twins = c.image;
    }
    std::string text = DisassembleScript(twins);
    // Item 0 of the image is ED 40 and item 1 is FA 5C; both stand for one character, and only ED
    // 40 falls back to bytes.
    EXPECT_NE(text.find("msg x\"ed40\""), std::string::npos) << text;
    EXPECT_NE(text.find("msg \"纊\""), std::string::npos) << text;  // FA 5C is the usual code
    // Items 2 and 3 are 87 90 and 81 E0, the second pair; item 4 is not checked.
    EXPECT_NE(text.find("msg x\"8790\""), std::string::npos) << text;
    EXPECT_NE(text.find("msg \"≒\""), std::string::npos) << text;
}

TEST(DisassemblerRoundTrip, SingleBytesOutsideIconvsTableReadAsEscapesAndComeBack) {
    const std::string source =
        "    msg \"a\\u{80}b\\u{F8F0}\\u{F8F1}\\u{F8F2}\\u{F8F3}\"\n"
        "    end\n";
    const std::string image = AssembleScriptImage(source, "a.ksc");
    // The literal is split after \x80 so that the b which follows is not read as more hex digits.
    EXPECT_NE(image.find("a\x80" "b\xA0\xFD\xFE\xFF"), std::string::npos);
    EXPECT_EQ(DisassembleScript(image), source);
}

// A source in the disassembler's own style comes back unchanged: ordinary images print
// without layout directives, declarations or raw steps.
TEST(DisassemblerRoundTrip, OrdinaryScriptReadsLikeItsSource) {
    // Written the way the disassembler prints, with four spaces per indent level and a blank line
    // before each label after the first, so assembling and disassembling must reproduce it
    // character for character.
    const std::string source =
        "start:\n"
        "    bg 12\n"
        "    chara 1 200 -40\n"
        "    disp 43 800 2\n"
        "    bgm 3 1\n"
        "    se 2 15\n"
        "    msg \"【名前】「こんにちは」\" voice \"v001\"\n"
        "    msg \"地の文です。/二行目\"\n"
        "    select \"はい/いいえ\"\n"
        "    if sc[1] == 1 {\n"
        "        sc[10] = sc[10] + 1\n"
        "        if sys[3] > -2 {\n"
        "            sys[sc[4]] = 7\n"
        "        }\n"
        "    } else {\n"
        "        sc[10] = 0\n"
        "    }\n"
        "    wait 500\n"
        "    system cursor 1\n"
        "    system random 6\n"
        "    call sub\n"
        "    jump next in 3\n"
        "    jump start\n"
        "\n"
        "sub:\n"
        "    return\n"
        "    end\n";
    // The round trip here runs from source to image and back to source, the reverse of the other
    // tests.
    EXPECT_EQ(DisassembleScript(AssembleScriptImage(source, "a.ksc")), source);
}

}  // namespace
}  // namespace kelvane::tool::test
