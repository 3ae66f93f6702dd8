/*
 * Converts the 2,048-entry directory between its little-endian bytes and TIfpEntry values. Each
 * 16-byte entry holds two 16-bit kinds, then offset, size and mask size as 32-bit values.
 */
#include "archive/IfpFormat.h"

#include "engine/LittleEndian.h"

namespace kelvane {

IfpDirectory ParseIfpDirectory(const uint8_t* bytes) {
    IfpDirectory dir;
    for (int i = 0; i < kIfpEntryCount; ++i) {
        // Entry i starts i * 16 bytes into the directory; for example, entry 10 is at byte 160.
        const uint8_t* p = bytes + i * kIfpEntrySize;
        dir[i] = {LoadLeI16(p), LoadLeI16(p + 2), LoadLeI32(p + 4), LoadLeI32(p + 8),
                  LoadLeI32(p + 12)};
    }
    return dir;
}

void WriteIfpDirectory(const IfpDirectory& dir, uint8_t* out) {
    for (int i = 0; i < kIfpEntryCount; ++i) {
        uint8_t* p = out + i * kIfpEntrySize;
        // The signed fields are stored through unsigned casts, so a negative value is written as
        // its two's-complement bytes and reads back unchanged.
        StoreLe16(p, static_cast<uint16_t>(dir[i].Kind));
        StoreLe16(p + 2, static_cast<uint16_t>(dir[i].MaskKind));
        StoreLe32(p + 4, static_cast<uint32_t>(dir[i].Offset));
        StoreLe32(p + 8, static_cast<uint32_t>(dir[i].Size));
        StoreLe32(p + 12, static_cast<uint32_t>(dir[i].MaskSize));
    }
}

}  // namespace kelvane
