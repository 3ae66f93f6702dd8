#pragma once

// Picture parts of the graphics archive, decoded and drawn opaque onto an image.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "graphics/TABitmap.h"

namespace kelvane {

// Kind codes of an archive entry's picture and mask parts.
enum PictureKind : int16_t {
    kPictureNone = 0,
    kPictureBmp = 11,
    kPicturePng = 12,
    kPictureJpeg = 13,
};

// Decodes a picture part and draws it opaque onto target (made 32-bit) with its top-left
// corner at (x, y), clipped to the target. The picture's own alpha is ignored; drawn pixels
// get fourth byte 0. Damaged data draws what the decoder delivered before the damage (whole
// rows) and leaves the rest of the target as it was; an unknown kind, an absurd size or data
// that yields nothing draws nothing. Each such case writes one warning line naming `what`.
// Kind 0 (no part) draws nothing, silently. True when the whole picture was drawn.
// `decoded`, when given, receives the picture's width × height once its header was read
// (0 before), the work its decoder did. `warning`, when given, receives the warning line
// instead of the log (empty when there is none), for a caller that decodes off its thread.
bool DrawPicture(int16_t kind, std::span<const uint8_t> bytes, TABitmap& target, int32_t x,
                 int32_t y, std::string_view what, int64_t* decoded = nullptr,
                 std::string* warning = nullptr);

}  // namespace kelvane
