// Decoding an 800 × 600 picture part onto a screen-size image, PNG and JPEG. The pictures are
// made at set-up: gradients with a little noise, about as compressible as game art.

#include <benchmark/benchmark.h>

#include "PictureFiles.h"
#include "graphics/PictureDecoder.h"

namespace kelvane::bench {
namespace {

void Decode(benchmark::State& state, int16_t kind, const std::vector<uint8_t>& bytes) {
    TABitmap target(800, 600);
    for (auto _ : state) {
        if (!DrawPicture(kind, bytes, target, 0, 0, "benchmark")) {
            state.SkipWithError("picture did not decode");
            break;
        }
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

}  // namespace
}  // namespace kelvane::bench

int main(int argc, char** argv) {
    using namespace kelvane;
    static const std::vector<uint8_t> png =
        test::MakePng(800, 600, {PNG_COLOR_TYPE_RGB, 8}, 1, true).bytes;
    static const std::vector<uint8_t> jpeg = test::MakeJpeg(800, 600, test::JpegColour::Rgb, false, 90, 2).bytes;
    benchmark::RegisterBenchmark("png_800x600", bench::Decode, kPicturePng, png)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("jpeg_800x600", bench::Decode, kPictureJpeg, jpeg)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
