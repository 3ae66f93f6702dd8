/*
 * Keeps texts and voice paths in two parallel arrays of 20, so one index pairs a page with its
 * voice. Adding a page shifts both arrays down one slot together.
 */
#include "message/MessageLog.h"

#include <algorithm>

namespace kelvane {

void MessageLog::AddMsgLog(const std::u16string& text, const std::u16string& voice_path) {
    std::move_backward(LogText.begin(), LogText.end() - 1, LogText.end());
    std::move_backward(LogVoicePath.begin(), LogVoicePath.end() - 1, LogVoicePath.end());
    LogText[0] = text;
    LogVoicePath[0] = voice_path;
}

void MessageLog::ClearMsgLog() {
    LogText.fill({});
    LogVoicePath.fill({});
    LogPos = 0;
}

}  // namespace kelvane
