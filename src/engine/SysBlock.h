#pragma once

// The system block: 263,396 bytes saved whole in the system file. Byte array with typed
// little-endian accessors; out-of-range indexes read 0 and writes to them are dropped.

#include <cstdint>
#include <vector>

namespace kelvane {

class SysBlock {
public:
    static constexpr int kSize = 263396;
    static constexpr int kSysVarCount = 512;  // SysVar[1..512]
    static constexpr int kCgSeenBase = 523;   // flag of picture n (200..299) at 523 + n
    static constexpr int kKidokuOffset = 1223;
    static constexpr int kKidokuScripts = 16;
    static constexpr int kKidokuBytesPerScript = 16384;
    static constexpr int kTextSpeedOffset = 263368;
    static constexpr int kEffectsOnOffset = 263372;
    static constexpr int kVoiceVolumeOffset = 263376;
    static constexpr int kBgmVolumeOffset = 263380;
    static constexpr int kSeVolumeOffset = 263384;
    static constexpr int kAutoWaitSecOffset = 263388;
    static constexpr int kFullScreenOffset = 263393;

    SysBlock() : bytes_(kSize, 0) {}

    std::vector<uint8_t>& Bytes() { return bytes_; }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

    // All zero, then the settings of a new system file.
    void SetDefaults();

    int16_t SysVar(int index) const;
    void SetSysVar(int index, int16_t value);

    // Pictures 200..299.
    bool CgSeen(int picture) const;
    void SetCgSeen(int picture, bool seen);

    // Read mark of message `message` of script `script` (scripts 0..15).
    bool Kidoku(int script, int message) const;
    void SetKidoku(int script, int message);

    int32_t TextSpeed() const { return I32(kTextSpeedOffset); }
    void SetTextSpeed(int32_t v) { SetI32(kTextSpeedOffset, v); }
    bool EffectsOn() const { return bytes_[kEffectsOnOffset] != 0; }
    void SetEffectsOn(bool on) { bytes_[kEffectsOnOffset] = on; }
    int32_t VoiceVolume() const { return I32(kVoiceVolumeOffset); }
    void SetVoiceVolume(int32_t v) { SetI32(kVoiceVolumeOffset, v); }
    int32_t BgmVolume() const { return I32(kBgmVolumeOffset); }
    void SetBgmVolume(int32_t v) { SetI32(kBgmVolumeOffset, v); }
    int32_t SeVolume() const { return I32(kSeVolumeOffset); }
    void SetSeVolume(int32_t v) { SetI32(kSeVolumeOffset, v); }
    int32_t AutoWaitSec() const { return I32(kAutoWaitSecOffset); }
    void SetAutoWaitSec(int32_t v) { SetI32(kAutoWaitSecOffset, v); }
    bool FullScreen() const { return bytes_[kFullScreenOffset] != 0; }
    void SetFullScreen(bool on) { bytes_[kFullScreenOffset] = on; }

private:
    int32_t I32(int offset) const;
    void SetI32(int offset, int32_t value);
    // Byte and bit of a read mark, or -1 when out of the table.
    static int KidokuByte(int script, int message);

    std::vector<uint8_t> bytes_;
};

}  // namespace kelvane
