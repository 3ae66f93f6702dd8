// One picture decoder (the kind is chosen when the harness is built): the part drawn onto a
// screen-sized image at an offset taken from the input's length.

#include <cstddef>
#include <cstdint>

#include "graphics/PictureDecoder.h"
#include "graphics/PictureHeader.h"

using namespace kelvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    PicturePartProblem(KELVANE_FUZZ_KIND, bytes, static_cast<int64_t>(size));
    static TABitmap target(800, 600);
    int32_t x = static_cast<int32_t>(size % 3) * 200 - 200;
    DrawPicture(KELVANE_FUZZ_KIND, bytes, target, x, 0, "fuzz");
    return 0;
}
