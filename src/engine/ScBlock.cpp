/*
 * Maps each field of the scenario block onto fixed offsets in bytes_, with every multi-byte value
 * little-endian. Table accessors check their index first and read 0 or drop the write outside it.
 * ScVar i lives at byte 2i, so the 513 variables fill bytes 0..1025 and CurScript follows at 1026.
 */
#include "engine/ScBlock.h"

#include "engine/LittleEndian.h"

namespace kelvane {

int16_t ScBlock::ScVar(int index) const {
    if (index < 0 || index >= kScVarCount) return 0;
    return LoadLeI16(&bytes_[2 * index]);
}

void ScBlock::SetScVar(int index, int16_t value) {
    if (index < 0 || index >= kScVarCount) return;
    StoreLe16(&bytes_[2 * index], static_cast<uint16_t>(value));
}

int16_t ScBlock::CurScript() const {
    return LoadLeI16(&bytes_[kCurScriptOffset]);
}
void ScBlock::SetCurScript(int16_t script) {
    StoreLe16(&bytes_[kCurScriptOffset], static_cast<uint16_t>(script));
}

int32_t ScBlock::CurStep() const {
    return I32(kCurStepOffset);
}
void ScBlock::SetCurStep(int32_t step) {
    SetI32(kCurStepOffset, step);
}

// Entry d sits at 1028 + 4d: d = 1 starts at 1032 and d = 16 at 1092, ending just before
// ReturnDepth at 1096. Each entry holds a 16-bit script, then a 16-bit step.
ScBlock::ReturnEntry ScBlock::ReturnTbl(int d) const {
    if (d < 1 || d > kReturnTblSize) return {};
    const uint8_t* p = &bytes_[kCurStepOffset + 4 * d];
    return {LoadLeI16(p), LoadLeI16(p + 2)};
}

void ScBlock::SetReturnTbl(int d, ReturnEntry entry) {
    if (d < 1 || d > kReturnTblSize) return;
    uint8_t* p = &bytes_[kCurStepOffset + 4 * d];
    StoreLe16(p, static_cast<uint16_t>(entry.script));
    StoreLe16(p + 2, static_cast<uint16_t>(entry.step));
}

int16_t ScBlock::ReturnDepth() const {
    return LoadLeI16(&bytes_[kReturnDepthOffset]);
}
void ScBlock::SetReturnDepth(int16_t depth) {
    StoreLe16(&bytes_[kReturnDepthOffset], static_cast<uint16_t>(depth));
}

// Layers 0, 1 and 2 map to bytes 1108, 1112 and 1116.
int32_t ScBlock::LayerPic(int layer) const {
    return layer >= 0 && layer <= 2 ? I32(kLayerPicOffset + 4 * layer) : 0;
}
void ScBlock::SetLayerPic(int layer, int32_t picture) {
    if (layer >= 0 && layer <= 2) SetI32(kLayerPicOffset + 4 * layer, picture);
}

// Layer 1 is at 1120 and layer 2 at 1124; layer 0 has no position and reads 0.
int32_t ScBlock::LayerPos(int layer) const {
    return layer >= 1 && layer <= 2 ? I32(kLayerPosOffset + 4 * (layer - 1)) : 0;
}
void ScBlock::SetLayerPos(int layer, int32_t position) {
    if (layer >= 1 && layer <= 2) SetI32(kLayerPosOffset + 4 * (layer - 1), position);
}

int32_t ScBlock::BgmNo() const {
    return I32(kBgmNoOffset);
}
void ScBlock::SetBgmNo(int32_t number) {
    SetI32(kBgmNoOffset, number);
}
uint8_t ScBlock::BgmLoop() const {
    return bytes_[kBgmLoopOffset];
}
void ScBlock::SetBgmLoop(uint8_t loop) {
    bytes_[kBgmLoopOffset] = loop;
}

// Channel 1 is at 1136 and channel 2 at 1140; SeLoop follows the same pattern from 1144.
int32_t ScBlock::SeNo(int channel) const {
    return channel >= 1 && channel <= 2 ? I32(kSeNoOffset + 4 * (channel - 1)) : 0;
}
void ScBlock::SetSeNo(int channel, int32_t number) {
    if (channel >= 1 && channel <= 2) SetI32(kSeNoOffset + 4 * (channel - 1), number);
}
int32_t ScBlock::SeLoop(int channel) const {
    return channel >= 1 && channel <= 2 ? I32(kSeLoopOffset + 4 * (channel - 1)) : 0;
}
void ScBlock::SetSeLoop(int channel, int32_t loop) {
    if (channel >= 1 && channel <= 2) SetI32(kSeLoopOffset + 4 * (channel - 1), loop);
}

// The 24 units start at 1158 and end at byte 1205, inside the 1208-byte block.
std::u16string ScBlock::Comment() const {
    std::u16string text;
    for (int i = 0; i < kCommentUnits; ++i) {
        char16_t unit = LoadLe16(&bytes_[kCommentOffset + 2 * i]);
        if (unit == 0) break;
        text += unit;
    }
    return text;
}

// Once a 0 unit is written the view is emptied, so every later unit is 0. For example, "AB", a 0
// unit and "CD" store A, B and 22 zeros.
void ScBlock::SetComment(std::u16string_view text) {
    for (int i = 0; i < kCommentUnits; ++i) {
        char16_t unit = i < static_cast<int>(text.size()) ? text[i] : 0;
        StoreLe16(&bytes_[kCommentOffset + 2 * i], unit);
        if (unit == 0) text = {};
    }
}

// No bounds check here; callers pass only the offset constants, with table indexes already
// checked.
int32_t ScBlock::I32(int offset) const {
    return LoadLeI32(&bytes_[offset]);
}
void ScBlock::SetI32(int offset, int32_t value) {
    StoreLe32(&bytes_[offset], static_cast<uint32_t>(value));
}

}  // namespace kelvane
