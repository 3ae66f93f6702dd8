// A full message page in the outlined style: a name and three 30-character lines, each
// drawn ten times (nine outline offsets and the fill), forty DrawTextAA calls in all.
// Reusing the last rasterised text against rasterising on every call: the goal is a page
// under 2 ms and at least 5× faster than rasterising every call.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchReport.h"
#include "graphics/TABitmap.h"
#include "graphics/TextAA.h"

namespace kelvane::bench {
namespace {

struct Page {
    TABitmap target{800, 176};
    TextFont outline{"ＭＳ ゴシック", 24, Rgb{0, 0, 0}};
    TextFont name{"ＭＳ ゴシック", 24, Rgb{255, 192, 96}};
    TextFont fill{"ＭＳ ゴシック", 24, Rgb{255, 255, 255}};
    std::vector<std::u16string> lines = {
        u"美咲",
        u"「今日は、とてもいい天気ですね。どこかへ出かけませんか？」と",
        u"彼女は窓の外を見ながら言った。青い空には雲ひとつなく、遠くの",
        u"山並みまではっきりと見えている。僕は少し考えてから頷いた。ああ",
    };

    void Draw(TextAA& aa) {
        for (size_t i = 0; i < lines.size(); ++i) {
            const int32_t y = i == 0 ? 35 : 63 + 28 * static_cast<int32_t>(i - 1);
            for (int32_t dy : {-2, 0, 2}) {
                for (int32_t dx : {-2, 0, 2}) aa.Draw(target, 34 + dx, y + dy, outline, lines[i]);
            }
            aa.Draw(target, 34, y, i == 0 ? name : fill, lines[i]);
        }
    }
};

void PageRasteriseEveryCall(benchmark::State& state) {
    Page page;
    TextAA aa(TextAA::Reuse::Never);
    for (auto _ : state) {
        page.target.Fill(64, 32, 16);
        page.Draw(aa);
        benchmark::ClobberMemory();
    }
}

void PageReuseLastText(benchmark::State& state) {
    Page page;
    for (auto _ : state) {
        // A new TextAA per page, so every page rasterises its four texts afresh.
        TextAA aa(TextAA::Reuse::LastText);
        page.target.Fill(64, 32, 16);
        page.Draw(aa);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(PageRasteriseEveryCall)->Unit(benchmark::kMillisecond);
BENCHMARK(PageReuseLastText)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvane::bench

int main(int argc, char** argv) {
    return kelvane::bench::RunWithRatios(argc, argv, "PageRasteriseEveryCall");
}
