// A sound file, with or without the loop header: loaded, played looping or once, sought and
// rendered for a bounded number of halves.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/OggData.h"

using namespace kelvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TOggData source(163840);
    try {
        source.LoadFromStream(std::vector<uint8_t>(data, data + size));
    } catch (const SoundFileError&) {
        return 0;
    }
    source.Start(size % 2 == 0);
    for (int half = 0; half < 6 && source.Status() >= 2; ++half) {
        if (source.RenderHalf() < 0) break;
        if (half == 2) source.SeekTime(0.5);
    }
    source.Clear();
    return 0;
}
