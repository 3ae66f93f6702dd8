// Speaker split and line breaking of message texts.

#include <gtest/gtest.h>

#include "message/MessageLayout.h"
#include "text/Utf.h"

namespace kelvane {
namespace {

std::u16string U(const std::string& utf8) {
    // Dereferences the converted result, so every text in the table must be valid UTF-8.
    return *Utf8ToUtf16(utf8);
}

// n characters: 'a' + i, cycling through the alphabet.
std::string Chars(int n, char first = 'a') {
    // Only the offset i wraps at 26, so the letters cycle when first is 'a' or 'A'. For example,
    // the 30th character of Chars(30, 'A') is 'A' + 29 % 26 = 'D'.
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>(first + i % 26);
    return s;
}

TEST(MessageLayoutTest, Table) {
    struct Case {
        const char* what;
        std::string text;
        bool has_name;
        std::string name;
        std::vector<std::string> lines;
    };
    // a30 fills a whole line on its own. a29 fills one behind a leading 「 or the full-width
    // indent, since each of those takes a column.
    const std::string a30 = Chars(30), a29 = Chars(29);
    const Case cases[] = {
        {"empty text", "", false, "", {""}},
        {"no 「: no name, no indent even with 」",
         Chars(35) + "」",
         false,
         "",
         {a30, Chars(36).substr(30, 5) + "」"}},
        {"「 first: empty name, body keeps it, indent",
         "「" + Chars(40),
         true,
         "",
         {"「" + a29, "　" + Chars(40).substr(29)}},
        {"name split", "アキラ「おはよう」", true, "アキラ", {"「おはよう」"}},
        {"full line ending in 「 pushes it down",
         "「" + Chars(28) + "「x",
         true,
         "",
         {"「" + Chars(28), "　「x"}},
        {"full line ending in （ pushes it down", a29 + "（x", false, "", {a29, "（x"}},
        {"full line followed by 。 takes it along", a30 + "。x", false, "", {a30 + "。", "x"}},
        {"/ after a full line gives an empty line", a30 + "/x", false, "", {a30, "", "x"}},
        {"/ after a full line, with a name: the indent alone",
         "「" + a29 + "/x",
         true,
         "",
         {"「" + a29, "　", "　x"}},
        {"after a break 、 is not pulled up", "ab/、cd", false, "", {"ab", "、cd"}},
        {"after a break with a name, 、 follows the indent",
         "N「ab/、cd",
         true,
         "N",
         {"「ab", "　、cd"}},
        {"the indent counts toward 30",
         "「" + Chars(29) + Chars(30, 'A'),
         true,
         "",
         {"「" + a29, "　" + Chars(29, 'A'), "　" + std::string(1, 'A' + 29 % 26)}},
        {"four lines show three", Chars(30) + "/" + "b/c/d", false, "", {a30, "", "b"}},
        {"four short lines", "1/2/3/4", false, "", {"1", "2", "3"}},
        {"a break at the very end adds no line", "ab/", false, "", {"ab"}},
    };
    for (const Case& c : cases) {
        MessageLayout got = LayoutMessage(U(c.text));
        EXPECT_EQ(got.has_name, c.has_name) << c.what;
        EXPECT_EQ(got.name, U(c.name)) << c.what;
        // lines_used counts only the lines the text filled. The loop below checks all kLineCount
        // lines, so any line past the expected ones must be empty.
        EXPECT_EQ(got.lines_used, static_cast<int>(c.lines.size())) << c.what;
        for (int i = 0; i < kLineCount; ++i) {
            std::string want = i < static_cast<int>(c.lines.size()) ? c.lines[i] : "";
            EXPECT_EQ(Utf16ToUtf8(got.lines[i]), want) << c.what << ", line " << i + 1;
        }
    }
}

}  // namespace
}  // namespace kelvane
