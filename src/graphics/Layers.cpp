#include "graphics/Layers.h"

#include "engine/ScBlock.h"
#include "engine/SysBlock.h"

namespace kelvane {

void Layers::ClearBitmap(int32_t layer) {
    if (layer < 0 || layer > 2) return;
    sc_.SetLayerPic(layer, 0);
}

void Layers::ReadGraphic(int32_t, int32_t picture, int32_t) {
    sys_.SetCgSeen(picture, true);
}

}  // namespace kelvane
