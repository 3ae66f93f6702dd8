#pragma once

// The message log: the last 20 pages (entry 0 newest) with their voice files, and the
// browsing position.

#include <array>
#include <cstdint>
#include <string>

namespace kelvane {

struct MessageLog {
    static constexpr int kEntries = 20;
    static constexpr int kBrowsable = 16;

    std::array<std::u16string, kEntries> LogText;
    std::array<std::u16string, kEntries> LogVoicePath;
    int32_t LogPos = 0;  // 0 = the current page; k shows LogText[k − 1]

    // Pushes a page: the older entries move down and the oldest is lost.
    void AddMsgLog(const std::u16string& text, const std::u16string& voice_path);
    void ClearMsgLog();
};

}  // namespace kelvane
