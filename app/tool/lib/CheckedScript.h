#pragma once

// One script as the checker sees it: its steps and string lists, where its steps came from
// (a compiled script of SCR.IFP, or the lines of a source), and the engine's view of its
// labels and voice table.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ImageLayout.h"
#include "ScriptSyntax.h"

namespace kelvane::tool {

class CheckedScript {
public:
    // A compiled script: entry `number` of SCR.IFP.
    CheckedScript(int number, ImageModel model);
    // A source file; `stepLines` holds the line that made each step.
    CheckedScript(std::string file, ImageModel model, std::vector<int> stepLines);

    int Number() const { return number_; }  // 0 for a source
    const std::vector<TScriptStep>& Steps() const { return model_.steps; }
    const ImageModel& Model() const { return model_; }

    // "FILE.ksc:LINE" or "script N step S".
    std::string Where(size_t step) const;
    // "FILE.ksc" or "script N".
    std::string Where() const;

    // The steps the engine can reach: up to the first end instruction, which every label and
    // block search stops at; all steps when there is none.
    size_t LiveSteps() const { return liveSteps_; }
    bool HasEnd() const { return endFound_; }

    // Whether a jump to this label name (CP932 bytes) finds its label step here.
    bool DefinesLabel(std::string_view name) const { return labels_.Resolves(name); }
    // Items of the string lists; nothing outside them. Voices follow the engine's voice
    // table, which ends at the first "--END--" item.
    std::optional<std::string> JumpItem(int index) const;
    std::optional<std::u16string> TextItem(int index) const;
    std::optional<std::u16string> VoiceItem(int index) const;

private:
    void FindEnd();

    int number_ = 0;
    std::string file_;
    ImageModel model_;
    std::vector<int> stepLines_;
    LabelResolver labels_;
    size_t liveSteps_ = 0;
    bool endFound_ = false;
};

// The value of operand `slot` (0..2) when it is an immediate, nothing for a variable.
std::optional<int16_t> Immediate(const TScriptStep& step, int slot);

}  // namespace kelvane::tool
