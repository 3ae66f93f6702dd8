#pragma once

// The IFP archive container: a 16-byte header, a directory of 2,048 16-byte entries, then
// the item data at the offsets the entries give. Integers are little-endian.

#include <array>
#include <cstdint>

namespace kelvane {

constexpr int kIfpHeaderSize = 16;
constexpr int kIfpEntryCount = 2048;
constexpr int kIfpEntrySize = 16;
constexpr int kIfpDirectorySize = kIfpEntryCount * kIfpEntrySize;  // 32,768
constexpr int kIfpDataStart = kIfpHeaderSize + kIfpDirectorySize;  // 32,784

// Kind codes of an entry's main and mask parts.
enum IfpKind : int16_t {
    kKindNone = 0,
    kKindBmp = 11,
    kKindPng = 12,
    kKindJpeg = 13,
    kKindScript = 21,
};

struct TIfpEntry {
    int16_t Kind = 0;
    int16_t MaskKind = 0;
    int32_t Offset = 0;
    int32_t Size = 0;
    int32_t MaskSize = 0;  // the mask part follows the main part at Offset + Size
};

using IfpDirectory = std::array<TIfpEntry, kIfpEntryCount>;

// Decodes the 32,768 directory bytes.
IfpDirectory ParseIfpDirectory(const uint8_t* bytes);
// Encodes a directory into 32,768 bytes at `out`.
void WriteIfpDirectory(const IfpDirectory& dir, uint8_t* out);

}  // namespace kelvane
