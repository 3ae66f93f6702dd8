/*
 * Reads a picture's width and height from the first bytes of its BMP, PNG or JPEG data without
 * decoding it, and uses them to judge whether a part's byte count is plausible. A missing header,
 * a size PictureSizeProblem refuses, or more bytes than that size allows each give a reason
 * string.
 */
#include "graphics/PictureHeader.h"

#include <cstdlib>

#include "engine/LittleEndian.h"
#include "graphics/PictureDecoder.h"
#include "graphics/PictureTarget.h"

namespace kelvane {
namespace {

uint32_t LoadBe32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}
// This is a big-endian 16-bit read, so bytes 0x02 0x58 give 600.
uint16_t LoadBe16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

std::optional<PictureHeader> BmpHeader(std::span<const uint8_t> b) {
    if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') return std::nullopt;
    // A 12 in the 32-bit field at offset 14 selects 16-bit width and height at offsets 18 and 20;
    // any other value takes 32-bit fields at 18 and 22.
    if (LoadLe32(&b[14]) == 12) return PictureHeader{LoadLe16(&b[18]), LoadLe16(&b[20])};
    // Top-down pictures have a negative height.
    return PictureHeader{LoadLeI32(&b[18]), std::llabs(int64_t{LoadLeI32(&b[22])})};
}

std::optional<PictureHeader> PngHeader(std::span<const uint8_t> b) {
    static const uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() < 24) return std::nullopt;
    for (size_t i = 0; i < sizeof kSignature; ++i) {
        if (b[i] != kSignature[i]) return std::nullopt;
    }
    // Width and height follow the IHDR chunk type as big-endian 32-bit values at offsets 16 and
    // 20.
    if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return std::nullopt;
    return PictureHeader{LoadBe32(&b[16]), LoadBe32(&b[20])};
}

// Walks the marker segments up to the frame header.
std::optional<PictureHeader> JpegHeader(std::span<const uint8_t> b) {
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
    size_t pos = 2;
    // The marker pair and a two-byte length must both be in range before either is read.
    while (pos + 4 <= b.size()) {
        if (b[pos] != 0xFF) return std::nullopt;
        uint8_t marker = b[pos + 1];
        if (marker == 0xFF) {  // fill byte
            ++pos;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
            pos += 2;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) return std::nullopt;  // scan before a frame
        bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (pos + 9 > b.size()) return std::nullopt;
            // The frame segment holds the height before the width, at offsets 5 and 7 from its
            // marker.
            return PictureHeader{LoadBe16(&b[pos + 7]), LoadBe16(&b[pos + 5])};
        }
        // The length counts itself but not the marker, so a length of 16 at position 2 moves on to
        // position 20.
        pos += 2 + LoadBe16(&b[pos + 2]);
    }
    return std::nullopt;
}

}  // namespace

std::optional<PictureHeader> ReadPictureHeader(int16_t kind, std::span<const uint8_t> head) {
    switch (kind) {
        case kPictureBmp:
            return BmpHeader(head);
        case kPicturePng:
            return PngHeader(head);
        case kPictureJpeg:
            return JpegHeader(head);
        default:
            return std::nullopt;
    }
}

std::string PicturePartProblem(int16_t kind, std::span<const uint8_t> head, int64_t size) {
    std::string bytes = std::to_string(size) + " bytes";
    std::optional<PictureHeader> header = ReadPictureHeader(kind, head);
    if (!header) return "part of " + bytes + " has no picture header at its start";
    std::string problem = PictureSizeProblem(header->width, header->height);
    if (!problem.empty()) return problem;
    // Generous for every format: 8 bytes a pixel (16-bit RGBA, or a JPEG worse than raw)
    // and 1 MiB for palettes, profiles and comments.
    int64_t most = header->width * header->height * 8 + (int64_t{1} << 20);
    if (size > most) {
        return "part of " + bytes + " is more than a " + std::to_string(header->width) + " x " +
               std::to_string(header->height) + " picture can need";
    }
    return {};
}

}  // namespace kelvane
