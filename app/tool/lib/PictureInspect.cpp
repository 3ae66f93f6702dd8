/*
 * Finds what one archive entry holds by reading its main and mask parts with IfpArchive and
 * running the matching engine decoder into a one-pixel target. It keeps only whether the part is
 * named, whether it decoded, its size and any problem text.
 */
#include "PictureInspect.h"

#include "archive/IfpArchive.h"
#include "graphics/PictureDecoder.h"
#include "graphics/PictureTarget.h"

namespace kelvane::tool {
namespace {

PicturePart Inspect(int16_t kind, const std::optional<IfpArchive::Part>& part) {
    PicturePart result;
    // Kind kPictureNone means the entry names no part; the rest of the result then stays default.
    result.present = kind != kPictureNone;
    if (!result.present) return result;
    if (!part) {
        result.problem = "the part lies outside the archive file";
        return result;
    }
    // Only the size matters here: the decoder draws onto a single pixel, clipped.
    TABitmap pixel(1, 1);
    PictureTarget target(pixel, 0, 0);
    // Each decoder reports success and fills result.problem on failure; the size is read from the
    // target afterwards in every case.
    switch (kind) {
        case kPictureBmp:
            result.decoded = DecodeBmp(part->bytes, target, result.problem);
            break;
        case kPicturePng:
            result.decoded = DecodePng(part->bytes, target, result.problem);
            break;
        case kPictureJpeg:
            result.decoded = DecodeJpeg(part->bytes, target, result.problem);
            break;
        default:
            result.problem = "unknown picture kind " + std::to_string(kind);
            break;
    }
    result.width = target.PictureWidth();
    result.height = target.PictureHeight();
    return result;
}

}  // namespace

PictureInfo InspectPicture(const IfpArchive& archive, int number) {
    // number indexes the directory without a check here, so it must be 0..2047.
    const TIfpEntry& entry = archive.Directory()[static_cast<size_t>(number)];
    IfpArchive::PictureParts parts = archive.ReadPicture(number);
    return {Inspect(entry.Kind, parts.main), Inspect(entry.MaskKind, parts.mask)};
}

}  // namespace kelvane::tool
