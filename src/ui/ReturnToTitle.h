#pragma once

// The in-game menu's return to the title: asked through the yes/no dialog with the tick
// stopped, then script 1 from its first title-menu instruction.

#include <cstdint>

namespace kelvane {

class Engine;
class ScriptTable;

class ReturnToTitle {
public:
    explicit ReturnToTitle(Engine& engine) : engine_(engine) {}

    // ItemTitleClick.
    void ItemTitleClick();

    // The step before the first title-menu instruction of `script`, or -1 when the end step
    // (or the end of the table) comes first: where the script task goes on from.
    static int32_t StepBeforeTitle(const ScriptTable& script);

private:
    Engine& engine_;
};

}  // namespace kelvane
