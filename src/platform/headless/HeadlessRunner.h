#pragma once

#include "platform/headless/RunOptions.h"

namespace kelvane {

// Plays the game on the headless platform as the options say; returns the exit status:
// 0 after a normal close, 1 after an error the engine reported, 2 for bad use.
int RunHeadless(const RunOptions& options);

}  // namespace kelvane
