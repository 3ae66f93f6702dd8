#pragma once

// The picture layers: background, two characters, and the fixed interface pictures.

#include <cstdint>

namespace kelvane {

class ScBlock;
class SysBlock;

class Layers {
public:
    Layers(ScBlock& sc, SysBlock& sys) : sc_(sc), sys_(sys) {}

    // Empties layer 0 (background), 1 or 2; other values do nothing.
    void ClearBitmap(int32_t layer);
    // Loads picture `picture` into `target` at character position `position`; marks pictures
    // 200..299 as seen.
    void ReadGraphic(int32_t target, int32_t picture, int32_t position);

private:
    ScBlock& sc_;
    SysBlock& sys_;
};

}  // namespace kelvane
