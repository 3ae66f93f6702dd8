#pragma once

// Whether a message or a choice shows whole in the message window. Messages are laid out by
// the engine's own code; options follow the choice window's split (at most 30 characters
// each, "/" between them, at most four) and are measured at its font height. The assembler
// warns with these findings and the game checker reports them.

#include <string>
#include <string_view>
#include <vector>

#include "ImageLayout.h"

namespace kelvane::tool {

struct FitProblem {
    bool losesText = false;  // some text is never shown, or an option is not shown as written
    std::string message;     // UTF-8, for a diagnostic line
};

std::vector<FitProblem> MessageFit(std::u16string_view text);
std::vector<FitProblem> ChoiceFit(std::u16string_view text);

// MessageFit or ChoiceFit of a message or choice step whose text operand is an immediate
// index of an existing text-list item; nothing for any other step.
std::vector<FitProblem> StepTextFit(const ImageModel& model, const TScriptStep& step);

}  // namespace kelvane::tool
