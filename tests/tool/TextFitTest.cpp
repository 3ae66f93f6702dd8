// Which messages and choices the message window cannot show whole, and what it loses.

#include <gtest/gtest.h>

#include "TextFit.h"
#include "text/Utf.h"

namespace kelvane::tool::test {
namespace {

// Concatenates count copies of unit; Repeat(u"あ", 3) gives "あああ".
std::u16string Repeat(std::u16string_view unit, size_t count) {
    std::u16string text;
    for (size_t i = 0; i < count; ++i) text += unit;
    return text;
}

// One line per problem, prefixed "[lost]" or "[ok]" by losesText, for printing in failure
// messages.
std::string Joined(const std::vector<FitProblem>& problems) {
    std::string text;
    for (const FitProblem& p : problems)
        text += (p.losesText ? "[lost] " : "[ok] ") + p.message + "\n";
    return text;
}

struct Case {
    const char* name;
    std::u16string text;
    // The expected part is searched for in the message, not compared with the whole of it.
    const char* expected;  // a part of the one problem expected, or "" for none
    bool losesText;
};

// An empty expected needs no problems at all; otherwise exactly one problem must contain the
// expected part and carry the expected losesText.
void Expect(const Case& c, const std::vector<FitProblem>& problems) {
    if (std::string(c.expected).empty()) {
        EXPECT_TRUE(problems.empty()) << c.name << ":\n" << Joined(problems);
        return;
    }
    // ASSERT only leaves this helper, so the calling loop still checks the remaining cases.
    ASSERT_EQ(problems.size(), 1u) << c.name << ":\n" << Joined(problems);
    EXPECT_NE(problems[0].message.find(c.expected), std::string::npos)
        << c.name << ": " << problems[0].message;
    EXPECT_EQ(problems[0].losesText, c.losesText) << c.name;
}

// 90 full-width characters fill the window exactly, which puts it at three lines of 30; one more
// character is reported as lost.
TEST(TextFit, MessagesFollowTheEngineLayout) {
    const Case cases[] = {
        {"three full lines", Repeat(u"あ", 90), "", false},
        {"one character more", Repeat(u"あ", 90) + u"い", "'い' is never shown", true},
        // The line-start rule pulls "。" up to the end of the third line.
        {"a closing mark rides along", Repeat(u"あ", 90) + u"。", "", false},
        // With a name every continuation line starts with "　": 30 + 29 + 29 fit.
        {"indents cost room", u"名「" + Repeat(u"あ", 29) + Repeat(u"い", 58) + u"う",
         "'う' is never shown", true},
        {"breaks count as lines", u"一/二/三/四", "'四' is never shown", true},
        {"a name wider than the window", Repeat(u"名", 32) + u"「はい」", "speaker name", true},
        {"a long half-width name fits", Repeat(u"n", 60) + u"「はい」", "", false},
    };
    for (const Case& c : cases) Expect(c, MessageFit(c.text));
}

// At most four options of up to 30 characters each; 27 full-width characters fit in a row and 28
// do not, and an empty option is reported without losing text.
TEST(TextFit, ChoicesFollowTheChoiceWindowSplit) {
    const Case cases[] = {
        {"four options", u"一/二/三/四", "", false},
        {"a fifth option", u"一/二/三/四/五", "'五' is left out", true},
        {"a final slash adds nothing", u"一/二/", "", false},
        {"an option past 30 characters", u"a/" + Repeat(u"b", 31), "option 2 has 31 characters",
         true},
        {"a full option before a slash", Repeat(u"b", 30) + u"/c",
         "option 1 fills all 30 characters", true},
        {"28 full-width characters overflow the row", Repeat(u"あ", 28) + u"/い", "option 1 'ああ",
         true},
        {"27 full-width characters fit", Repeat(u"あ", 27), "", false},
        {"an empty option", u"一//三", "option 2 is empty", false},
    };
    for (const Case& c : cases) Expect(c, ChoiceFit(c.text));
}

// A 35-character first option and a lost fourth option are reported as two problems, the length
// problem first.
TEST(TextFit, FiveLongOptionsReportEachAndTheLoss) {
    std::u16string text = Repeat(u"あ", 35) + u"/二/三/四";
    std::vector<FitProblem> problems = ChoiceFit(text);
    ASSERT_EQ(problems.size(), 2u) << Joined(problems);
    EXPECT_NE(problems[0].message.find("option 1 has 35"), std::string::npos);
    EXPECT_NE(problems[1].message.find("'四' is left out"), std::string::npos);
}

}  // namespace
}  // namespace kelvane::tool::test
