#pragma once

// Read marks of messages: one bit per message of scripts 0..14 in the system block.

#include <cstdint>

namespace kelvane {

class SysBlock;

constexpr int kMarkedScripts = 15;

// CheckKidoku: whether message `message` of script `script` was read; false from script 15.
bool CheckKidoku(const SysBlock& sys, int32_t script, int32_t message);
// Marks message `message` of script `script` as read; nothing from script 15.
void MarkKidoku(SysBlock& sys, int32_t script, int32_t message);

}  // namespace kelvane
