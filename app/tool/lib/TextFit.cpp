/*
 * Checks whether a message or choice text shows in full and collects the findings as FitProblems.
 * Widths are estimated cell by cell and measured from the window's text start against the layer
 * width, while line breaks and dropped text come from the engine's own layout functions.
 * StepTextFit picks the text-list item that a message or choice step names and passes it to
 * MessageFit or ChoiceFit.
 */
#include "TextFit.h"

#include <algorithm>

#include "ScriptSyntax.h"
#include "graphics/Layers.h"
#include "message/Choices.h"
#include "message/MessageLayout.h"
#include "message/MessageWindow.h"
#include "text/Cp932.h"
#include "text/Utf.h"

namespace kelvane::tool {
namespace {

// The drawn width in the engine's monospace font: half-width characters take half a cell.
int TextWidth(std::u16string_view text, int height) {
    int width = 0;
    // ASCII and half-width katakana U+FF61..U+FF9F take half the font height and every other unit
    // takes the full height: "ab" plus one kanji at height 20 measures 10+10+20=40.
    for (char16_t c : text) width += c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F) ? height / 2 : height;
    return width;
}

bool PastRightEdge(std::u16string_view text, int height) {
    return MessageWindow::kTextX + TextWidth(text, height) > Layers::kWidth;
}

// Quoted for a message, shortened when long.
std::string Quote(std::u16string_view text) {
    // Texts longer than 24 UTF-16 units are cut to their first 24 and end with an ellipsis.
    constexpr size_t kShown = 24;
    if (text.size() <= kShown) return "'" + Utf16ToUtf8(text) + "'";
    return "'" + Utf16ToUtf8(text.substr(0, kShown)) + "…'";
}

// The options as written: split at every "/"; a final "/" adds none.
std::vector<std::u16string> SplitAsWritten(std::u16string_view text) {
    // The split is at kLineBreak and starts with one empty option, so an empty text gives one
    // empty option, "a/b/" gives "a","b" and "a//b" gives "a","","b".
    std::vector<std::u16string> options(1);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != kLineBreak) {
            options.back() += text[i];
        } else if (i + 1 < text.size()) {
            options.emplace_back();
        }
    }
    return options;
}

}  // namespace

std::vector<FitProblem> MessageFit(std::u16string_view text) {
    std::vector<FitProblem> problems;
    MessageLayout layout = LayoutMessage(text);
    // The name is measured at the message font height and is checked only when the layout found
    // one.
    if (layout.has_name && PastRightEdge(layout.name, MessageWindow::kFontHeight)) {
        problems.push_back({true, "the speaker name " + Quote(layout.name) +
                                      " is wider than the window: its end is cut off"});
    }
    if (!layout.dropped.empty()) {
        problems.push_back({true, "the message does not fit three lines: " + Quote(layout.dropped) +
                                      " is never shown"});
    }
    return problems;
}

std::vector<FitProblem> ChoiceFit(std::u16string_view text) {
    std::vector<FitProblem> problems;
    std::vector<std::u16string> written = SplitAsWritten(text);
    for (size_t i = 0; i < written.size(); ++i) {
        std::string option = "option " + std::to_string(i + 1);
        size_t length = written[i].size();
        // A "/" right after a full option is read as an option of its own.
        bool slashAfter = i + 1 < written.size() || (!text.empty() && text.back() == kLineBreak);
        // The checks exclude each other in this order, so each option reports at most one problem;
        // an empty option is only a notice that loses no text, and only when there are several
        // options.
        if (length > static_cast<size_t>(kLineChars)) {
            problems.push_back({true, option + " has " + std::to_string(length) +
                                          " characters: past the 30th they become another "
                                          "option"});
        } else if (length == static_cast<size_t>(kLineChars) && slashAfter) {
            problems.push_back(
                {true, option + " fills all 30 characters: the \"/\" after it makes an extra, "
                                "empty option"});
        } else if (PastRightEdge(written[i], Choices::kFontHeight)) {
            problems.push_back({true, option + " " + Quote(written[i]) +
                                          " is wider than the window: its end is cut off"});
        } else if (written[i].empty() && written.size() > 1) {
            problems.push_back({false, option + " is empty"});
        }
    }
    // The shown layout is taken separately, so options left out past the fourth are reported once,
    // whatever the per-option findings were.
    ChoiceLayout shown = LayoutChoice(text);
    if (!shown.dropped.empty()) {
        problems.push_back(
            {true, "only four options are shown: " + Quote(shown.dropped) + " is left out"});
    }
    return problems;
}

std::vector<FitProblem> StepTextFit(const ImageModel& model, const TScriptStep& step) {
    if (step.Code != OpMsg && step.Code != OpSelect) return {};
    Operand text = StepOperand(step, 0);
    const auto& items = model.blocks[kTextBlock].content.items;
    // Only an immediate operand (bits 0) that indexes an existing text item is checked; a variable
    // or an out-of-range index yields no findings rather than an error.
    if (text.bits != 0 || text.value < 0 || static_cast<size_t>(text.value) >= items.size()) {
        return {};
    }
    std::u16string wide = Cp932ToUtf16(items[static_cast<size_t>(text.value)].bytes);
    return step.Code == OpMsg ? MessageFit(wide) : ChoiceFit(wide);
}

}  // namespace kelvane::tool
