/*
 * Wraps one script's ImageModel for the checker. Both constructors store the model, build the
 * label resolver from the stored copy, then find the first end step, so LiveSteps and HasEnd are
 * set before any check runs. Where names a step by source line or by script number. The item
 * accessors return nothing for indexes outside their string list.
 */
#include "CheckedScript.h"

#include "ToolError.h"
#include "archive/ScriptTable.h"
#include "text/Cp932.h"

namespace kelvane::tool {
namespace {

const BlockItem* Item(const ImageModel& model, BlockId block, int index) {
    const auto& items = model.blocks[block].content.items;
    if (index < 0 || static_cast<size_t>(index) >= items.size()) return nullptr;
    return &items[static_cast<size_t>(index)];
}

}  // namespace

// labels_ is built from model_, not from the moved-from parameter; this holds because model_ is
// declared before labels_, and members are initialised in declaration order.
CheckedScript::CheckedScript(int number, ImageModel model)
    : number_(number), model_(std::move(model)), labels_(model_) {
    FindEnd();
}

CheckedScript::CheckedScript(std::string file, ImageModel model, std::vector<int> stepLines)
    : file_(std::move(file)),
      model_(std::move(model)),
      stepLines_(std::move(stepLines)),
      labels_(model_) {
    FindEnd();
}

// Example: steps [A, End, B] give liveSteps_ 2 and endFound_ true; with no end step, liveSteps_
// stays the full step count and endFound_ stays false.
void CheckedScript::FindEnd() {
    liveSteps_ = model_.steps.size();
    for (size_t i = 0; i < model_.steps.size(); ++i) {
        if (model_.steps[i].Code == OpEnd) {
            liveSteps_ = i + 1;
            endFound_ = true;
            return;
        }
    }
}

std::string CheckedScript::Where(size_t step) const {
    if (!file_.empty()) {
        return Located(file_, step < stepLines_.size() ? stepLines_[step] : 0);
    }
    return "script " + std::to_string(number_) + " step " + std::to_string(step);
}

std::string CheckedScript::Where() const {
    return file_.empty() ? "script " + std::to_string(number_) : file_;
}

std::optional<std::string> CheckedScript::JumpItem(int index) const {
    const BlockItem* item = Item(model_, kJumpBlock, index);
    if (!item) return std::nullopt;
    return item->bytes;
}

std::optional<std::u16string> CheckedScript::TextItem(int index) const {
    const BlockItem* item = Item(model_, kTextBlock, index);
    if (!item) return std::nullopt;
    return Cp932ToUtf16(item->bytes);
}

std::optional<std::u16string> CheckedScript::VoiceItem(int index) const {
    if (index < 0) return std::nullopt;
    // Walks every item from 0 up to index, so anything at or after the first sentinel is out of
    // reach. Example: items [a, sentinel, b] give a for 0 and nothing for 1 and 2.
    for (int i = 0; i <= index; ++i) {
        const BlockItem* item = Item(model_, kVoiceBlock, i);
        if (!item || Cp932ToUtf16(item->bytes) == ScriptTable::kVoiceSentinel) return std::nullopt;
        if (i == index) return Cp932ToUtf16(item->bytes);
    }
    return std::nullopt;
}

std::optional<int16_t> Immediate(const TScriptStep& step, int slot) {
    Operand operand = StepOperand(step, slot);
    // Any bit set in the operand means it is not an immediate.
    if (operand.bits != 0) return std::nullopt;
    return operand.value;
}

}  // namespace kelvane::tool
