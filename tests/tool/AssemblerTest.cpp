// What the assembler writes for each form of the language, and how it reports errors.

#include <gtest/gtest.h>

#include <set>

#include "ScriptAssembler.h"
#include "ScriptSyntax.h"
#include "ToolError.h"
#include "archive/ScriptFormat.h"

namespace kelvane::tool::test {
namespace {

// Assembles with the file name t.ksc and keeps only the step list, dropping the blocks.
std::vector<TScriptStep> Steps(const std::string& source) {
    return AssembleScript(source, "t.ksc").steps;
}

// The bytes one block's items take once their line endings and tail are joined.
std::string BlockBytes(const ImageModel& model, BlockId block) {
    return JoinBlock(model.blocks[block].content);
}

// Compares all five fields of two steps; Show prints the same five, with code and flag in hex, for
// failure messages.
bool SameStep(const TScriptStep& a, const TScriptStep& b) {
    return a.Code == b.Code && a.Flag == b.Flag && a.Arg1 == b.Arg1 && a.Arg2 == b.Arg2 &&
           a.Arg3 == b.Arg3;
}

std::string Show(const TScriptStep& s) {
    char text[64];
    std::snprintf(text, sizeof text, "{0x%02X, 0x%02X, %d, %d, %d}", s.Code, s.Flag, s.Arg1, s.Arg2,
                  s.Arg3);
    return text;
}

// Each case checks only the last step, so a source may declare variables first. The flag byte has
// two bits per operand slot, sc then sys. For example, sc[5] = sys[sc[7]] sets 0x01 for the sc
// destination and 0x0C for a sys cell indexed by an sc cell. Literals up to 65535 are stored in a
// signed 16-bit field, so 65535 becomes -1. msg and select with no voice store -1 in Arg2.
TEST(Assembler, EncodesEachFormAndOperandKind) {
    struct Case {
        const char* source;
        TScriptStep step;  // the last step of the source
    };
    const Case cases[] = {
        {"bg 3", {OpBg, 0, 3, 0, 0}},
        {"chara 1 20 -5", {OpChara, 0, 1, 20, -5}},
        {"chara 0", {OpChara, 0, 0, 0, 0}},
        {"disp 43 0x320", {OpDisp, 0, 43, 800, 0}},
        {"se 2 sys[9] 1", {OpSe, 0x08, 2, 9, 1}},
        {"wait 65535", {OpWait, 0, -1, 0, 0}},
        {"wait -32768", {OpWait, 0, -32768, 0, 0}},
        {"sc[5] = sys[sc[7]]", {OpLet, 0x01 | 0x0C, 5, 7, 0}},
        {"sys[2] = sc[3] % 0x10", {OpMod, 0x02 | 0x04, 2, 3, 16}},
        {"sc[1] = 4 - -3", {OpSub, 0x01, 1, 4, -3}},
        {"let 5 3", {OpLet, 0, 5, 3, 0}},
        {"div sc[1] sc[2] 0", {OpDiv, 0x05, 1, 2, 0}},
        {"var n = sc[10]\nvar k = 4\nn = n * k", {OpMul, 0x05, 10, 10, 4}},
        {"var i = 7\nsys[sc[i]] = sc[i]", {OpLet, 0x07, 7, 7, 0}},
        {"ifgt 7 sc[1] -2", {OpIfGt, 0x04, 7, 1, -2}},
        {"else sys[4]", {OpElse, 0x02, 4, 0, 0}},
        {"endif 9", {OpEndIf, 0, 9, 0, 0}},
        {"msg #3 voice sc[2]", {OpMsg, 0x04, 3, 2, 0}},
        {"msg #3", {OpMsg, 0, 3, -1, 0}},
        {"select sc[9]", {OpSelect, 0x01, 9, -1, 0}},
        {"jump #2 in sc[4]", {OpJump, 0x04, 2, 4, 0}},
        {"call #-1 in 3", {OpCall, 0, -1, 3, 0}},
        {"label sys[3]", {OpLabel, 0x02, 3, 0, 0}},
        {"system title", {OpSystem, 0, 101, 0, 0}},
        {"system random sc[2]", {OpSystem, 0x04, 777, 2, 0}},
        {"system float 1", {OpSystem, 0, 141, 1, 0}},
        {"system sc[3] 5", {OpSystem, 0x01, 3, 5, 0}},
        {"return", {OpReturn, 0, 0, 0, 0}},
        {"end", {OpEnd, 0, 0, 0, 0}},
        {"step 0x99 flag=0xC3 1 2 3", {0x99, 0xC3, 1, 2, 3}},
        {"step 0x4E sc[1] sys[2] 3", {0x4E, 0x09, 1, 2, 3}},
        {"step 255", {0xFF, 0, 0, 0, 0}},
    };
    // ASSERT stops the whole test at the first source that yields no steps, since steps.back()
    // would then be invalid.
    for (const Case& c : cases) {
        std::vector<TScriptStep> steps = Steps(c.source);
        ASSERT_FALSE(steps.empty()) << c.source;
        EXPECT_TRUE(SameStep(steps.back(), c.step))
            << c.source << ": got " << Show(steps.back()) << ", want " << Show(c.step);
    }
}

// Declared items keep positions 0 to 2, duplicate included. A literal that matches an item reuses
// the first match: "b" is 1 and "a" is 0. A new one is appended: "c" is 3.
TEST(Assembler, InternsLiteralsAfterDeclaredItems) {
    ImageModel model = AssembleScript(
        ".texts\n"
        "    \"a\"\n"
        "    \"b\"\n"
        "    \"a\"\n"
        ".end\n"
        "msg \"b\"\n"
        "msg \"c\" voice \"v1\"\n"
        "msg \"a\" voice \"v1\"\n"
        "msg x\"82a0\"\n"
        "msg \"あ\"\n"
        "select \"はい\" \"いいえ\"\n",
        "t.ksc");
    std::vector<int> texts;
    for (const TScriptStep& s : model.steps) texts.push_back(s.Arg1);
    // x"82a0" is appended as raw bytes at 4. "あ" encodes to the same CP932 bytes, so it also gets
    // 4. The select options are joined into item 5.
    EXPECT_EQ(texts, (std::vector<int>{1, 3, 0, 4, 4, 5}));
    EXPECT_EQ(model.steps[1].Arg2, 0);
    EXPECT_EQ(model.steps[2].Arg2, 0);
    // Items end in CRLF when no eol is given. The select item holds both options separated by '/'.
    EXPECT_EQ(BlockBytes(model, kTextBlock),
              "a\r\nb\r\na\r\nc\r\n\x82\xa0\r\n\x82\xcd\x82\xa2/\x82\xa2\x82\xa2\x82\xa6\r\n");
    // "v1" is interned once, so both voiced messages use voice 0 in Arg2.
    EXPECT_EQ(BlockBytes(model, kVoiceBlock), "v1\r\n");
}

// The declared label "x" ends in its own cr. The label defined by "start:" follows it as the last
// item and, with last_eol=none, gets no ending. The jumps block keeps the default CRLF.
TEST(Assembler, BlockAttributesShapeTheBytes) {
    ImageModel model = AssembleScript(
        ".labels eol=lf last_eol=none tail=x\"00ff\"\n"
        "    \"x\" eol=cr\n"
        ".end\n"
        ".voices length=-7\n"
        ".end\n"
        "start:\n"
        "jump start\n",
        "t.ksc");
    EXPECT_EQ(BlockBytes(model, kLabelBlock), std::string("x\rstart\0\0\xff", 10));
    EXPECT_EQ(BlockBytes(model, kJumpBlock), "start\r\n");
    std::string image = WriteImage(model);
    // header, N = 16, two steps, then the labels block of 10 bytes.
    EXPECT_EQ(image.substr(32, 4), std::string("\x0a\x00\x00\x00", 4));
    // The voices block keeps its negative length and no bytes; the texts block follows.
    size_t voices = 36 + 10 + 4 + 7;
    // The labels block's 10 bytes are followed by the jumps block: a 4-byte length and
    // "start\r\n", 7 bytes. Next, -7 as a little-endian 32-bit value reads f9 ff ff ff. The texts
    // block then has a zero length.
    EXPECT_EQ(image.substr(voices), std::string("\xf9\xff\xff\xff\x00\x00\x00\x00", 8));
}

// A tiny interpreter of the if/else rules: a false condition or an else goes past the next
// else or end-if marker of its key (the raw operand), searching forward from the step.
std::vector<int16_t> RunIfs(const std::vector<TScriptStep>& steps, std::vector<int16_t> sc) {
    // Slot 1 reads Arg2 and slot 2 reads Arg3. The sc bit of slot n is bit 2n (0x04, 0x10); when
    // set, the raw value is an sc index. sys bits are ignored, and at() throws on an index outside
    // sc.
    auto operand = [&](const TScriptStep& s, int slot) {
        int16_t raw = slot == 1 ? s.Arg2 : s.Arg3;
        return (s.Flag >> (2 * slot) & 1) ? sc.at(static_cast<size_t>(raw)) : raw;
    };
    // Returns the index of the first else or end-if with the same Arg1 after from, stopping at an
    // end. The caller's ++i then resumes just past that marker. With no marker, it records a
    // failure and returns steps.size(), which ends the run.
    auto skip = [&](size_t from, int16_t key) {
        for (size_t i = from + 1; i < steps.size() && steps[i].Code != OpEnd; ++i) {
            if ((steps[i].Code == OpElse || steps[i].Code == OpEndIf) && steps[i].Arg1 == key) {
                return i;
            }
        }
        ADD_FAILURE() << "no marker for key " << key;
        return steps.size();
    };
    // Runs until an end step or the list's end. a and b are read for every step but matter only to
    // ifs, let and add.
    for (size_t i = 0; i < steps.size() && steps[i].Code != OpEnd; ++i) {
        const TScriptStep& s = steps[i];
        int16_t a = operand(s, 1), b = operand(s, 2);
        bool holds = (s.Code == OpIfEq && a == b) || (s.Code == OpIfNe && a != b) ||
                     (s.Code == OpIfLt && a < b) || (s.Code == OpIfGt && a > b);
        // A false if resumes after its else or end-if. An else reached by falling through a true
        // branch skips to its end-if, since only the end-if follows it with that key.
        if (IsIfCode(s.Code) && !holds) i = skip(i, s.Arg1);
        if (s.Code == OpElse) i = skip(i, s.Arg1);
        // Only let and add change state; every other code, msg included, is passed over.
        if (s.Code == OpLet) sc.at(static_cast<size_t>(s.Arg1)) = a;
        if (s.Code == OpAdd) sc.at(static_cast<size_t>(s.Arg1)) = static_cast<int16_t>(a + b);
    }
    return sc;
}

// sc starts as {0, r, -1, s3, s4}, so out = sc[2] stays -1 when no branch assigns it. With r = -4
// the empty else-if runs. With sc[4] = 9, ifeq 1 sc[4] 0 fails and skips to endif 1.
TEST(Assembler, StructuredBlocksRunAsWritten) {
    // The low-level block around it uses key 1, so the structured blocks must not.
    std::vector<TScriptStep> steps = Steps(
        "var r = sc[1]\n"
        "var out = sc[2]\n"
        "ifeq 1 sc[4] 0\n"
        "    if r == 1 {\n"
        "        out = 10\n"
        "    } else if r == 2 {\n"
        "        out = 20\n"
        "        if sc[3] > 0 {\n"
        "            out = out + 1\n"
        "        }\n"
        "    } else if r < 0 {\n"
        "    } else {\n"
        "        out = 30\n"
        "    }\n"
        "endif 1\n"
        "end\n");
    struct Case {
        int16_t r, s3, s4, out;
    };
    for (Case c : {Case{1, 0, 0, 10}, Case{2, 0, 0, 20}, Case{2, 5, 0, 21}, Case{-4, 0, 0, -1},
                   Case{3, 0, 0, 30}, Case{1, 0, 9, -1}}) {
        std::vector<int16_t> sc = RunIfs(steps, {0, c.r, -1, c.s3, c.s4});
        EXPECT_EQ(sc[2], c.out) << "r " << c.r << " sc[3] " << c.s3 << " sc[4] " << c.s4;
    }
    // If the distinct keys number as many as the if steps, no two ifs share a key. And key 1
    // belongs to the hand-written ifeq alone.
    std::set<int16_t> keys;
    size_t ifs = 0;
    for (const TScriptStep& s : steps) {
        if (IsIfCode(s.Code)) {
            ++ifs;
            keys.insert(s.Arg1);
        }
    }
    EXPECT_EQ(keys.size(), ifs);
    EXPECT_EQ(keys.count(1), 1u);  // only the low-level block's
}

// where must start the message (rfind at 0). Faults found after the whole source is read, such as
// size fields and truncation, carry only "t.ksc: ". Columns count characters from 1: in "  msg
// \"ab☃c\"" the snowman is the 10th.
TEST(Assembler, ReportsErrorsAtTheirLine) {
    struct Case {
        const char* source;
        const char* where;    // "t.ksc:LINE:" prefix expected
        const char* message;  // part of the message
    };
    const Case cases[] = {
        {"bg 1\nfrobnicate 1", "t.ksc:2: ", "unknown instruction 'frobnicate'"},
        {"bg", "t.ksc:1: ", "'bg' takes 1 operand"},
        {"bg 1 2", "t.ksc:1: ", "unexpected extra token"},
        {"bg 70000", "t.ksc:1: ", "out of range"},
        {"bg sc[1", "t.ksc:1: ", "expected ']'"},
        {"bg foo", "t.ksc:1: ", "unknown variable 'foo'"},
        {"bg #3", "t.ksc:1: ", "not a number operand"},
        {"msg 3", "t.ksc:1: ", "write #N for a list index"},
        {"msg \"x\"\n  msg \"ab☃c\"", "t.ksc:2: ", "column 10: character U+2603 has no CP932 form"},
        {"\n☃x:", "t.ksc:2: ", "column 1: character U+2603 has no CP932 form"},
        {"msg \"a\\u{A}b\"", "t.ksc:1: ", "cannot contain CR, LF or a zero byte"},
        {"msg \"abc", "t.ksc:1: ", "unterminated string"},
        {"msg \"\\q\"", "t.ksc:1: ", "unknown escape"},
        {"bg 1\n\xff", "t.ksc:2: ", "invalid UTF-8"},
        {"start:\njump start\njump nowhere", "t.ksc:3: ", "undefined label 'nowhere'"},
        {"jump there in 0", "t.ksc:1: ", "undefined label 'there'"},
        {"end\nthere:\njump there", "t.ksc:3: ", "undefined label 'there'"},
        {"a:\nbg 1\nlabel a", "t.ksc:3: ", "label 'a' is already defined at line 1"},
        {"if sc[1] == 1 {\nbg 1", "t.ksc:1: ", "'{' is never closed"},
        {"}", "t.ksc:1: ", "'}' without an open block"},
        {"if 1 = 1 {\n}", "t.ksc:1: ", "expected ==, !=, < or >"},
        {"if 1 == 1 {\n} else {\n} else {\n}", "t.ksc:3: ", "already has an else"},
        {"5 = 3", "t.ksc:1: ", "expected an instruction"},
        {"var x = 1\nx = 2", "t.ksc:2: ", "left side of '=' must be a variable"},
        {"sc[1] = 2 ^ 3", "t.ksc:1: ", "unexpected character"},
        {"sc[1] = 2 3", "t.ksc:1: ", "expected +, -, *, / or %"},
        {"var sc = 1", "t.ksc:1: ", "reserved word"},
        {"var a = 1\nvar a = 2", "t.ksc:2: ", "already declared"},
        {".texts\n\"a\"", "t.ksc:1: ", ".texts has no .end"},
        {".end", "t.ksc:1: ", ".end without a block declaration"},
        {".texts\n.end\n.texts\n.end", "t.ksc:3: ", "duplicate .texts (first at line 1)"},
        {".texts last_eol=none\n\"\"\n.end", "t.ksc:2: ", "empty last item"},
        {".texts\n\"a\" eol=none\n\"b\"\n.end", "t.ksc:2: ", "only the last item"},
        {".header x\"00\"", "t.ksc:1: ", "exactly 12 bytes"},
        {".code_size 100", "t.ksc: ", "larger than its content"},
        {".code_size -8\nend", "t.ksc: ", "negative length field but is not empty"},
        {".texts length=1\n\"ab\"\n.end", "t.ksc: ", "smaller than its content"},
        {".truncate 99999", "t.ksc: ", "past the end of the image"},
        {"step 256", "t.ksc:1: ", "out of range"},
        {"step 0x10 flag=1 sc[1]", "t.ksc:1: ", "expected operand"},
    };
    for (const Case& c : cases) {
        try {
            // Each case expects a ToolError here; returning normally is itself a failure.
            AssembleScriptImage(c.source, "t.ksc");
            ADD_FAILURE() << "no error for: " << c.source;
        } catch (const ToolError& e) {
            std::string what = e.what();
            EXPECT_EQ(what.rfind(c.where, 0), 0u) << c.source << " → " << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << c.source << " → " << what;
        }
    }
}

// A label in another script is not looked up, so an undefined "elsewhere" assembles. The script
// number goes in Arg2, and sc[2] as script number sets the slot-1 sc bit 0x04.
TEST(Assembler, CrossScriptTargetsAreNotChecked) {
    std::vector<TScriptStep> steps = Steps("jump elsewhere in 3\ncall other in sc[2]\n");
    EXPECT_EQ(steps[0].Arg2, 3);
    EXPECT_EQ(steps[1].Flag, 0x04);
}

}  // namespace
}  // namespace kelvane::tool::test
