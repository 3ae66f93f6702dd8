/*
 * Decodes the optional loop header. It checks the 8-byte tag, then reads sixteen 12-byte records
 * from little-endian words, taking each float bit for bit and the count as signed.
 */
#include "audio/LoopHeader.h"

#include <bit>
#include <cstring>

namespace kelvane {
namespace {

// The word is built byte by byte, so the result does not depend on the host's byte order.
uint32_t Le32(std::span<const uint8_t> bytes, size_t at) {
    return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
           uint32_t{bytes[at + 3]} << 24;
}

}  // namespace

TLoopTable ReadLoopHeader(std::span<const uint8_t> file, bool& has_header) {
    TLoopTable table{};
    // A file shorter than 200 bytes has no header, even when it starts with the tag.
    has_header = file.size() >= kLoopHeaderSize && std::memcmp(file.data(), "ALPHAOGG", 8) == 0;
    if (!has_header) return table;
    for (size_t i = 0; i < kLoopPointCount; ++i) {
        // Record i starts at 8 + 12i; the last one, i = 15, starts at 188 and ends at 200.
        size_t at = 8 + i * 12;
        table[i].JumpTime = std::bit_cast<float>(Le32(file, at));
        table[i].TriggerTime = std::bit_cast<float>(Le32(file, at + 4));
        table[i].RepeatCount = static_cast<int32_t>(Le32(file, at + 8));
    }
    return table;
}

}  // namespace kelvane
