/*
 * Reads and writes the system block's byte array: SysVars, CG-seen flags and read-message bits all
 * sit at fixed offsets, multi-byte values little-endian. Each table accessor checks its range and
 * reads 0 or false, or drops the write, outside it.
 */
#include "engine/SysBlock.h"

#include <algorithm>

#include "engine/LittleEndian.h"

namespace kelvane {

// Zeroes the whole block first, so SysVars, CG flags and read marks are cleared too, then sets the
// default settings.
void SysBlock::SetDefaults() {
    std::fill(bytes_.begin(), bytes_.end(), 0);
    SetTextSpeed(2);
    SetEffectsOn(true);
    SetVoiceVolume(100);
    SetBgmVolume(70);
    SetSeVolume(100);
    SetAutoWaitSec(7);
    SetFullScreen(false);
}

// 1-based: SysVar 1 is bytes 0..1.
int16_t SysBlock::SysVar(int index) const {
    if (index < 1 || index > kSysVarCount) return 0;
    return LoadLeI16(&bytes_[2 * (index - 1)]);
}

void SysBlock::SetSysVar(int index, int16_t value) {
    if (index < 1 || index > kSysVarCount) return;
    StoreLe16(&bytes_[2 * (index - 1)], static_cast<uint16_t>(value));
}

// One byte per picture 200..299, at kCgSeenBase + picture.
bool SysBlock::CgSeen(int picture) const {
    return picture >= 200 && picture <= 299 && bytes_[kCgSeenBase + picture] != 0;
}

void SysBlock::SetCgSeen(int picture, bool seen) {
    if (picture >= 200 && picture <= 299) bytes_[kCgSeenBase + picture] = seen;
}

// One bit per message, eight to a byte, per script. Message 19 of script s is bit 3 of byte
// kKidokuOffset + s·kKidokuBytesPerScript + 2. -1 marks a script or message out of range.
int SysBlock::KidokuByte(int script, int message) {
    if (script < 0 || script >= kKidokuScripts || message < 0 ||
        message / 8 >= kKidokuBytesPerScript) {
        return -1;
    }
    return kKidokuOffset + script * kKidokuBytesPerScript + message / 8;
}

bool SysBlock::Kidoku(int script, int message) const {
    int byte = KidokuByte(script, message);
    return byte >= 0 && (bytes_[byte] >> (message & 7) & 1) != 0;
}

void SysBlock::SetKidoku(int script, int message) {
    int byte = KidokuByte(script, message);
    if (byte >= 0) bytes_[byte] |= static_cast<uint8_t>(1 << (message & 7));
}

int32_t SysBlock::I32(int offset) const {
    return LoadLeI32(&bytes_[offset]);
}
void SysBlock::SetI32(int offset, int32_t value) {
    StoreLe32(&bytes_[offset], static_cast<uint32_t>(value));
}

}  // namespace kelvane
