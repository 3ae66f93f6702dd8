/*
 * Reads and writes 16- and 32-bit integers byte by byte, lowest byte first, so the layout is the
 * same on any host. The signed loads reinterpret the unsigned value, so bytes FF FF read as -1.
 */
#pragma once

// Little-endian loads and stores on byte buffers.

#include <cstdint>

namespace kelvane {

constexpr uint16_t LoadLe16(const uint8_t* p) {
    // The shift is done in int and then narrowed: bytes 34 12 give 0x1234.
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
constexpr uint32_t LoadLe32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
constexpr int16_t LoadLeI16(const uint8_t* p) {
    return static_cast<int16_t>(LoadLe16(p));
}
constexpr int32_t LoadLeI32(const uint8_t* p) {
    return static_cast<int32_t>(LoadLe32(p));
}

constexpr void StoreLe16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
constexpr void StoreLe32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

}  // namespace kelvane
