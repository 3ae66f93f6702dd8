#pragma once

// The row kernel sets, one per instruction set; BlendRowSets() picks those the CPU can run.

#include "graphics/BlendRows.h"

namespace kelvane::blend {

extern const BlendRowSet kSse2Rows;
extern const BlendRowSet kAvx2Rows;

}  // namespace kelvane::blend
