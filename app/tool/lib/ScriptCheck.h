#pragma once

// The checks of one script that need nothing but the script: its end instruction, its
// if/else blocks, jumps within it, its opcodes, and the operands that select nothing (text
// and voice items that do not exist, layers, effects, channels and system functions the
// engine ignores). Texts are laid out as the engine lays them out.

#include <cstddef>

#include "CheckReport.h"
#include "CheckedScript.h"

namespace kelvane::tool {

// Problems of the script as a whole: no end instruction, steps after it.
void CheckScriptShape(const CheckedScript& script, CheckReport& report);

// Problems of live step `step` (below LiveSteps()).
void CheckStep(const CheckedScript& script, size_t step, CheckReport& report);

}  // namespace kelvane::tool
