// Repaint pacing: once per display frame on a fixed grid.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/qt/FramePacer.h"

namespace kelvane::qt {
namespace {

constexpr int64_t kMs = 1'000'000;

TEST(FramePacer, TheFrameIsTheDisplaysButNoShorterThanASixtiethOfASecond) {
    const struct {
        double hz;
        int64_t ns;
    } cases[] = {
        {60, 16'666'667},
        {59.94, 16'683'350},
        {50, 20'000'000},
        {144, 16'666'667},
        {0, 16'666'667},  // not known
        {std::numeric_limits<double>::quiet_NaN(), 16'666'667},
        {std::numeric_limits<double>::infinity(), 16'666'667},
        {5, 16'666'667},
    };
    for (const auto& c : cases) EXPECT_EQ(FramePacer::PeriodNs(c.hz), c.ns) << c.hz;
}

TEST(FramePacer, ALateRepaintDoesNotPushBackTheNextAndAStillPictureStartsAfresh) {
    FramePacer pacer(16 * kMs);
    EXPECT_EQ(pacer.Wait(5 * kMs), 0);
    pacer.Painted(5 * kMs);
    EXPECT_EQ(pacer.Wait(5 * kMs), 11 * kMs) << "the grid starts at the window's first moment";
    pacer.Painted(16 * kMs + 10 * kMs);  // ten late
    EXPECT_EQ(pacer.Wait(26 * kMs), 6 * kMs);
    pacer.Painted(32 * kMs);
    pacer.Painted(100 * kMs);  // nothing to show for a while
    EXPECT_EQ(pacer.Wait(100 * kMs), 16 * kMs);
}

// A transition presents every 3 ms tick; the window repaints at once when it may, else at
// the next frame moment by a millisecond timer, which now and then fires late.
TEST(FramePacer, ContinuousPresentsRepaintOncePerDisplayFrame) {
    FramePacer pacer(FramePacer::PeriodNs(60));
    int repaints = 0;
    int64_t timer = -1;  // when the pending repaint fires
    for (int64_t now = 0; now < 1000 * kMs; now += kMs) {
        if (timer >= 0 && now >= timer) {
            pacer.Painted(now);
            ++repaints;
            timer = -1;
        }
        if (now % (3 * kMs) != 0 || timer >= 0) continue;
        const int64_t wait = pacer.Wait(now);
        if (wait == 0) {
            pacer.Painted(now);
            ++repaints;
        } else {
            const bool late = now / kMs % 97 == 0;  // the machine busy elsewhere
            timer = now + (wait + kMs - 1) / kMs * kMs + (late ? 9 * kMs : 0);
        }
    }
    EXPECT_GE(repaints, 59);
    EXPECT_LE(repaints, 60);
}

}  // namespace
}  // namespace kelvane::qt
