/*
 * Keeps reads and writes of the system block's read-mark bits away from every script numbered 15
 * or higher.
 */
#include "message/ReadMarks.h"

#include "engine/SysBlock.h"

namespace kelvane {

bool CheckKidoku(const SysBlock& sys, int32_t script, int32_t message) {
    return script < kMarkedScripts && sys.Kidoku(script, message);
}

void MarkKidoku(SysBlock& sys, int32_t script, int32_t message) {
    if (script < kMarkedScripts) sys.SetKidoku(script, message);
}

}  // namespace kelvane
