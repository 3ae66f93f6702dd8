#pragma once

// What one picture of the graphics archive holds, found with the engine's own archive reader
// and picture decoders: for the main and the mask part, whether it is there, whether it
// decodes, and its size.

#include <cstdint>
#include <string>

namespace kelvane {
class IfpArchive;
}

namespace kelvane::tool {

struct PicturePart {
    bool present = false;  // the entry names the part (kind not 0)
    bool decoded = false;  // the whole picture decoded
    int64_t width = 0;     // when decoded
    int64_t height = 0;
    std::string problem;  // why it did not decode
};

struct PictureInfo {
    PicturePart main;
    PicturePart mask;
};

// `number` must be 0..2047.
PictureInfo InspectPicture(const IfpArchive& archive, int number);

}  // namespace kelvane::tool
