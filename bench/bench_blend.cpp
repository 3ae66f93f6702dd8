// The transition blends over a whole 800 × 600 screen against a plain copy of the same image
// bytes: the goal is each blend within 2× of the copy.

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

#include "BenchReport.h"
#include "graphics/BlendRows.h"
#include "graphics/TABitmap.h"

namespace kelvane::bench {
namespace {

// One 800 × 600 screen; the copy reference and every blend cover it whole.
constexpr int32_t kW = 800;
constexpr int32_t kH = 600;

// Every byte of each row's stride gets the low byte of the seeded generator, so the same seed
// gives the same image on every run. With ruleMap set, the rule map extracted from the noise is
// returned instead of the noise itself.
TABitmap Noise(uint32_t seed, bool ruleMap = false) {
    TABitmap image(kW, kH);
    std::mt19937 rng(seed);
    for (int32_t y = 0; y < kH; ++y) {
        for (int32_t i = 0; i < image.Stride(); ++i) image.Row(y)[i] = static_cast<uint8_t>(rng());
    }
    if (ruleMap) {
        TABitmap map;
        image.ExtractRuleMap(map);
        return map;
    }
    return image;
}

// Built before each timed loop, so the cost of making the noise is never measured; distinct seeds
// keep the three images different.
struct Screens {
    TABitmap src = Noise(1);
    TABitmap dst = Noise(2);
    TABitmap rule = Noise(3, true);
};

void Memcpy(benchmark::State& state) {
    Screens s;
    for (auto _ : state) {
        // Copies the whole image as one block of 800 × 600 × 4 = 1,920,000 bytes starting at the
        // first row, so it assumes rows lie back to back at four bytes a pixel.
        std::memcpy(s.dst.Row(0), s.src.Row(0), static_cast<size_t>(kW) * kH * 4);
        // Makes the writes to dst count as observed, so the loop cannot be optimised away.
        benchmark::ClobberMemory();
    }
}

void DrawFade(benchmark::State& state) {
    Screens s;
    for (auto _ : state) {
        s.src.DrawFade(0, 0, kW, kH, 0, 0, s.dst, 128);
        benchmark::ClobberMemory();
    }
}

void DrawAlpha(benchmark::State& state) {
    Screens s;
    for (auto _ : state) {
        s.src.DrawAlpha(0, 0, kW, kH, 0, 0, s.dst, 255);
        benchmark::ClobberMemory();
    }
}

void DrawRule(benchmark::State& state) {
    Screens s;
    for (auto _ : state) {
        s.src.DrawRule(0, 0, kW, kH, 0, 0, s.rule, s.dst, 128, 4);
        benchmark::ClobberMemory();
    }
}

// A transition frame: the previous screen copied whole, then the blend over it, against the
// same done a row at a time.
void FadeFrameCopyThenBlend(benchmark::State& state) {
    Screens s;
    TABitmap under = Noise(4);
    for (auto _ : state) {
        // Resets dst to the same under image every frame, so each blend starts from identical
        // bytes.
        s.dst.Assign(under);
        s.src.DrawFade(0, 0, kW, kH, 0, 0, s.dst, 128);
        benchmark::ClobberMemory();
    }
}

void FadeFrameRowByRow(benchmark::State& state) {
    Screens s;
    TABitmap under = Noise(4);
    for (auto _ : state) {
        s.src.DrawFadeOver(under, s.dst, 128);
        benchmark::ClobberMemory();
    }
}

// Each kernel set this machine can run, over the same screen, row by row.
void Kernels(benchmark::State& state, const BlendRowSet* set, int which) {
    Screens s;
    for (auto _ : state) {
        for (int32_t y = 0; y < kH; ++y) {
            // The choice of operation is tested per row inside the loop, so that check is part of
            // each kernel's measured time.
            if (which == 0) set->fade(s.src.Row(y), s.dst.Row(y), kW, 128);
            if (which == 1) set->alpha(s.src.Row(y), s.dst.Row(y), kW, 255);
            if (which == 2) set->rule(s.src.Row(y), s.rule.Row(y), s.dst.Row(y), kW, 136, 4);
        }
        benchmark::ClobberMemory();
    }
}

}  // namespace
}  // namespace kelvane::bench

int main(int argc, char** argv) {
    using namespace kelvane::bench;
    benchmark::RegisterBenchmark("memcpy", Memcpy)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DrawFade", DrawFade)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DrawAlpha", DrawAlpha)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DrawRule", DrawRule)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FadeFrameCopyThenBlend", FadeFrameCopyThenBlend)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FadeFrameRowByRow", FadeFrameRowByRow)
        ->Unit(benchmark::kMillisecond);
    // Indexed by the same 0 to 2 values that Kernels tests for its operation.
    static const char* kNames[] = {"fade", "alpha", "rule"};
    // Registers one benchmark per kernel set and operation, named rows/set/operation, passing the
    // set's address for Kernels to call through.
    for (const kelvane::BlendRowSet& set : kelvane::BlendRowSets()) {
        for (int which = 0; which < 3; ++which) {
            std::string name = std::string("rows/") + set.name + "/" + kNames[which];
            benchmark::RegisterBenchmark(name.c_str(), Kernels, &set, which)
                ->Unit(benchmark::kMillisecond);
        }
    }
    // Uses memcpy as the reference, so every blend's ratio reads directly against the 2× goal.
    return RunWithRatios(argc, argv, "memcpy");
}
