#pragma once

// Splitting a message into the speaker name and at most three lines, and a choice into its
// options.

#include <array>
#include <string>
#include <string_view>

namespace kelvane {

constexpr int kLineChars = 30;
constexpr int kLineCount = 3;
// Never begins a line: pulled up to the end of the previous full line.
constexpr std::u16string_view kNoLineStartChars =
    u"、。，．：；！？ーぁぃぅぇぉっゃゅょんァィゥェォッャュョンヵヶ）」』】";
// Never ends a full line: pushed down to the next line.
constexpr std::u16string_view kNoLineEndChars = u"（「『【";
constexpr char16_t kSpeakerMark = u'「';
constexpr char16_t kLineBreak = u'/';
constexpr char16_t kIndent = u'　';

struct MessageLayout {
    bool has_name = false;
    std::u16string name;
    std::array<std::u16string, kLineCount> lines;
    int lines_used = 1;      // MsgLinesUsed
    std::u16string dropped;  // text left after the third line: never shown
};

// Everything before the first "「" is the speaker name; the rest is broken into lines of 30
// characters, "/" ending a line, with the line-start and line-end rules and, when there is a
// name, "　" before each continuation line. Text past the third line is dropped.
MessageLayout LayoutMessage(std::u16string_view text);

constexpr int kMaxChoiceOptions = 4;

struct ChoiceLayout {
    std::array<std::u16string, kMaxChoiceOptions> options;
    int count = 1;
    std::u16string dropped;  // text after the fourth option: never shown
};

// Options of up to 30 characters each, a "/" ending one early; at most four.
ChoiceLayout LayoutChoice(std::u16string_view text);

}  // namespace kelvane
