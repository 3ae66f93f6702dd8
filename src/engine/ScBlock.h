#pragma once

// The scenario block: 1,208 bytes saved whole in each save slot. A byte array with typed
// little-endian accessors, so that a save is the array and its layout is testable by offset.
// Indexes outside a table read 0 and writes to them are dropped.

#include <array>
#include <cstdint>
#include <string>

namespace kelvane {

class ScBlock {
public:
    static constexpr int kSize = 1208;
    static constexpr int kScVarCount = 513;  // ScVar[0..512]
    static constexpr int kReturnTblSize = 16;
    static constexpr int kCommentUnits = 24;

    static constexpr int kCurScriptOffset = 1026;
    static constexpr int kCurStepOffset = 1028;
    static constexpr int kReturnTblOffset = 1032;  // entry d (1..16) at 1028 + 4·d
    static constexpr int kReturnDepthOffset = 1096;
    static constexpr int kLayerPicOffset = 1108;
    static constexpr int kLayerPosOffset = 1120;  // LayerPos[1..2]
    static constexpr int kBgmNoOffset = 1128;
    static constexpr int kBgmLoopOffset = 1132;
    static constexpr int kSeNoOffset = 1136;    // SeNo[1..2]
    static constexpr int kSeLoopOffset = 1144;  // SeLoop[1..2]
    static constexpr int kCursorShownOffset = 1152;
    static constexpr int kPopupEnabledOffset = 1153;
    static constexpr int kScFlag121Offset = 1154;
    static constexpr int kCommentOffset = 1158;

    struct ReturnEntry {
        int16_t script = 0;
        int16_t step = 0;
    };

    std::array<uint8_t, kSize>& Bytes() { return bytes_; }
    const std::array<uint8_t, kSize>& Bytes() const { return bytes_; }
    void Clear() { bytes_.fill(0); }

    int16_t ScVar(int index) const;
    void SetScVar(int index, int16_t value);

    int16_t CurScript() const;
    void SetCurScript(int16_t script);
    int32_t CurStep() const;
    void SetCurStep(int32_t step);

    // d in 1..16.
    ReturnEntry ReturnTbl(int d) const;
    void SetReturnTbl(int d, ReturnEntry entry);
    int16_t ReturnDepth() const;
    void SetReturnDepth(int16_t depth);

    // LayerPic[0..2]; LayerPos[1..2].
    int32_t LayerPic(int layer) const;
    void SetLayerPic(int layer, int32_t picture);
    int32_t LayerPos(int layer) const;
    void SetLayerPos(int layer, int32_t position);

    int32_t BgmNo() const;
    void SetBgmNo(int32_t number);
    uint8_t BgmLoop() const;
    void SetBgmLoop(uint8_t loop);
    // Channels 1..2.
    int32_t SeNo(int channel) const;
    void SetSeNo(int channel, int32_t number);
    int32_t SeLoop(int channel) const;
    void SetSeLoop(int channel, int32_t loop);

    bool CursorShown() const { return bytes_[kCursorShownOffset] != 0; }
    void SetCursorShown(bool shown) { bytes_[kCursorShownOffset] = shown; }
    bool PopupEnabled() const { return bytes_[kPopupEnabledOffset] != 0; }
    void SetPopupEnabled(bool enabled) { bytes_[kPopupEnabledOffset] = enabled; }
    bool ScFlag121() const { return bytes_[kScFlag121Offset] != 0; }
    void SetScFlag121(bool flag) { bytes_[kScFlag121Offset] = flag; }

    // The save comment: code units up to the first 0, at most 24.
    std::u16string Comment() const;
    // Clears the 24 units, then copies `text` up to its first 0 unit and at most 24 units.
    void SetComment(std::u16string_view text);

    // The slot-in-use marker, the low byte of ScVar[0].
    bool InUse() const { return bytes_[0] == 1; }
    void SetInUse() { bytes_[0] = 1; }

private:
    int32_t I32(int offset) const;
    void SetI32(int offset, int32_t value);

    std::array<uint8_t, kSize> bytes_{};
};

}  // namespace kelvane
