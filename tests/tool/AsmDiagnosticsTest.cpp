// The assembler reports every error of a source at its line, stops after a limit, and warns
// about texts the message window cannot show whole; asm as a program prints them and fails
// only on errors.

#include <gtest/gtest.h>

#include "ScriptAssembler.h"
#include "ToolTestUtil.h"
#include "support/TestGame.h"

namespace kelvane::tool::test {
namespace {

// Collects each diagnostic's what() text in list order, so a whole list can be checked with one
// EXPECT_EQ and a mismatch prints every line.
std::vector<std::string> Lines(const std::vector<ToolError>& list) {
    std::vector<std::string> lines;
    for (const ToolError& e : list) lines.push_back(e.what());
    return lines;
}

TEST(AsmDiagnostics, ReportsEveryErrorAtItsLine) {
    Assembly a = AssembleSource(
        "bg 1\n"
        "frobnicate 2\n"
        "if sc[1] = 2 {\n"  // a broken if still opens its block
        "    msg \"x\"\n"
        "}\n"
        "bg 70000\n"
        ".texts eol=weird\n"  // a broken declaration still takes its items
        "    \"item\"\n"
        ".end\n"
        "jump nowhere\n"
        "end\n",
        "t.ksc");
    EXPECT_EQ(Lines(a.errors), (std::vector<std::string>{
                                   "t.ksc:2: unknown instruction 'frobnicate'",
                                   "t.ksc:3: column 10: expected ==, !=, < or >",
                                   "t.ksc:6: column 4: operand out of range -32768..65535",
                                   "t.ksc:7: column 12: expected crlf, lf or cr",
                                   "t.ksc:10: undefined label 'nowhere'",
                               }));
    // Any error leaves the image empty, even though most of the source assembled.
    EXPECT_TRUE(a.image.empty());
}

TEST(AsmDiagnostics, StopsAfterFiftyErrors) {
    std::string source;
    for (int i = 0; i < 60; ++i) source += "frobnicate\n";
    Assembly a = AssembleSource(source, "t.ksc");
    ASSERT_EQ(a.errors.size(), 51u);
    EXPECT_EQ(std::string(a.errors[49].what()), "t.ksc:50: unknown instruction 'frobnicate'");
    EXPECT_EQ(std::string(a.errors[50].what()), "t.ksc: too many errors, stopping after 50");
}

// Warnings are kept apart from errors. The 91-character message overflows by one 'あ', and the
// fifth option is the first one dropped. The reference to item #7, which does not exist, gives no
// warning.
TEST(AsmDiagnostics, WarnsAboutTextsThatDoNotShowWhole) {
    std::string long_text;
    for (int i = 0; i < 91; ++i) long_text += "あ";
    Assembly a = AssembleSource(
        "msg \"ok\"\n"
        "msg \"" +
            long_text +
            "\"\n"
            "select \"一\" \"二\" \"三\" \"四\" \"五\"\n"
            "msg #7\n"  // no such item: nothing to lay out
            "end\n",
        "t.ksc");
    // gtest streams the message only on failure, when errors has at least one entry, so errors[0]
    // is valid there.
    ASSERT_TRUE(a.errors.empty()) << a.errors[0].what();
    std::vector<std::string> warnings = Lines(a.warnings);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], "t.ksc:2: the message does not fit three lines: 'あ' is never shown");
    EXPECT_EQ(warnings[1], "t.ksc:3: only four options are shown: '五' is left out");
    // stepLines maps each step index to its source line. Here each of the five lines, including
    // the msg #7 and the end, gives one step.
    EXPECT_EQ(a.stepLines, (std::vector<int>{1, 2, 3, 4, 5}));
}

// As a program, asm writes the output file and exits 0 when there are only warnings. Each warning
// goes to stderr with "warning: " after the location. Any error gives status 1 and no output file.
TEST(AsmDiagnostics, AsmPrintsWarningsAndFailsOnlyOnErrors) {
    kelvane::test::TempDir dir;
    WriteText(dir / "warn.ksc", "select \"一\" \"二\" \"三\" \"四\" \"五\"\nend\n");
    WriteText(dir / "bad.ksc", "frobnicate\nbg\nend\n");

    ToolRun warned = RunTool(dir.Path(), {"asm", "warn.ksc", "-o", "warn.scr"});
    EXPECT_EQ(warned.status, 0);
    EXPECT_EQ(warned.err, "warn.ksc:1: warning: only four options are shown: '五' is left out\n");
    EXPECT_TRUE(std::filesystem::exists(dir / "warn.scr"));

    ToolRun failed = RunTool(dir.Path(), {"asm", "bad.ksc", "-o", "bad.scr"});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.err,
              "bad.ksc:1: unknown instruction 'frobnicate'\n"
              "bad.ksc:2: 'bg' takes 1 operand(s)\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "bad.scr"));
}

}  // namespace
}  // namespace kelvane::tool::test
