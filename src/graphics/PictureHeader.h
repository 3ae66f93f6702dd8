#pragma once

// What the first bytes of a picture part say about it: its size, and so how many bytes the
// whole part can sensibly have. Used to refuse a damaged archive entry that claims far more
// bytes than its picture could need before they are read.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace kelvane {

struct PictureHeader {
    int64_t width = 0;
    int64_t height = 0;
};

// The size a BMP, PNG or JPEG header at the start of `head` gives, or nothing when `head`
// does not hold one.
std::optional<PictureHeader> ReadPictureHeader(int16_t kind, std::span<const uint8_t> head);

// Why a part of `size` bytes whose first bytes are `head` cannot be a picture of `kind`
// within the size limits, or empty when it can.
std::string PicturePartProblem(int16_t kind, std::span<const uint8_t> head, int64_t size);

}  // namespace kelvane
