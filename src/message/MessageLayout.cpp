/*
 * Lays out message and choice texts by character count alone. Lines and options hold at most 30
 * UTF-16 units, and a "/" ends one early and is consumed. Text past the last line or option is
 * returned in dropped.
 */
#include "message/MessageLayout.h"

#include <algorithm>

namespace kelvane {

MessageLayout LayoutMessage(std::u16string_view text) {
    MessageLayout layout;
    std::u16string rest(text);
    size_t mark = rest.find(kSpeakerMark);
    if (mark != std::u16string::npos) {
        layout.has_name = true;
        layout.name = rest.substr(0, mark);
        // Only the name is removed; the 「 stays and opens the first line.
        rest.erase(0, mark);
    }
    for (int n = 1; n <= kLineCount; ++n) {
        std::u16string& line = layout.lines[n - 1];
        bool broken = false;
        size_t take = std::min<size_t>(kLineChars, rest.size());
        size_t used = 0;
        while (used < take) {
            char16_t c = rest[used++];
            if (c == kLineBreak) {
                broken = true;
                break;
            }
            line += c;
        }
        rest.erase(0, used);
        // A full line that ends in an opening bracket hands it to the next line, leaving 29
        // characters.
        if (line.size() == kLineChars &&
            kNoLineEndChars.find(line.back()) != std::u16string_view::npos) {
            rest.insert(rest.begin(), line.back());
            line.pop_back();
        }
        if (!broken && !rest.empty() &&
            kNoLineStartChars.find(rest.front()) != std::u16string_view::npos) {
            line += rest.front();
            rest.erase(0, 1);
        }
        layout.lines_used = n;
        if (n == kLineCount || rest.empty()) break;
        // The indent counts toward the next line's 30 characters.
        if (layout.has_name) rest.insert(rest.begin(), kIndent);
    }
    layout.dropped = std::move(rest);
    return layout;
}

ChoiceLayout LayoutChoice(std::u16string_view text) {
    ChoiceLayout layout;
    std::u16string rest(text);
    int n = 0;
    while (n < kMaxChoiceOptions) {
        size_t take = std::min<size_t>(kLineChars, rest.size()), used = 0;
        std::u16string& option = layout.options[n++];
        while (used < take) {
            char16_t c = rest[used++];
            if (c == kLineBreak) break;
            option += c;
        }
        rest.erase(0, used);
        if (rest.empty()) break;
    }
    // "A/B" gives two options; an empty text still gives one empty option and a count of 1.
    layout.count = n;
    layout.dropped = std::move(rest);
    return layout;
}

}  // namespace kelvane
