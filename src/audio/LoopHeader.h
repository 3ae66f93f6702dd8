#pragma once

// The optional 200-byte loop header a sound file may carry in front of its Ogg stream:
// "ALPHAOGG" and 16 loop points, little-endian.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace kelvane {

// When playback reaches TriggerTime (seconds) it goes on from JumpTime, RepeatCount times per
// pass (-1: every time). An entry of zeros never fires.
struct TLoopPoint {
    float JumpTime = 0;
    float TriggerTime = 0;
    int32_t RepeatCount = 0;
};

inline constexpr size_t kLoopHeaderSize = 200;
inline constexpr size_t kLoopPointCount = 16;
using TLoopTable = std::array<TLoopPoint, kLoopPointCount>;

// The loop table of a file that starts with the header; all zeros when it has none.
// `has_header` tells which, so the caller knows where the Ogg stream starts.
TLoopTable ReadLoopHeader(std::span<const uint8_t> file, bool& has_header);

}  // namespace kelvane
