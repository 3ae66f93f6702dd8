/*
 * Hands a picture part to its format's decoder through a PictureTarget that clips to the image,
 * then reports how many pixels the decoder reached and turns any failure into one warning line,
 * either handed back to the caller or logged.
 */
#include "graphics/PictureDecoder.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/Log.h"
#include "graphics/PictureTarget.h"

namespace kelvane {

bool DrawPicture(int16_t kind, std::span<const uint8_t> bytes, TABitmap& target, int32_t x,
                 int32_t y, std::string_view what, int64_t* decoded, std::string* warning) {
    if (kind == kPictureNone) return false;
    PictureTarget to(target, x, y);
    std::string problem;
    bool whole = false;
    switch (kind) {
        case kPictureBmp:
            whole = DecodeBmp(bytes, to, problem);
            break;
        case kPicturePng:
            whole = DecodePng(bytes, to, problem);
            break;
        case kPictureJpeg:
            whole = DecodeJpeg(bytes, to, problem);
            break;
        default:
            problem = "unknown picture kind " + std::to_string(kind) + ", skipped";
            break;
    }
    // This is zero when the decoder failed before Start took a size, since PictureTarget keeps 0
    // until then.
    if (decoded) *decoded = to.PictureWidth() * to.PictureHeight();
    if (!whole) {
        // One line, whatever the libraries' messages hold.
        std::string line = std::string(what) + ": " + problem;
        // Newlines inside a library message would otherwise split the warning over several log
        // lines.
        std::replace_if(
            line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
        if (warning) {
            *warning = std::move(line);
        } else {
            Warn(line);
        }
    }
    return whole;
}

}  // namespace kelvane
