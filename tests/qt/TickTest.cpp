// The tick source (DXTimer1), the 10 ms DelayTimer and ProcessMessages.

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <chrono>
#include <vector>
#include <QTest>

#include "QtTestSupport.h"
#include "platform/qt/MainWindow.h"
#include "platform/qt/QtPlatform.h"

namespace kelvane::qt {
namespace {

TEST(QtTick, RunsOnlyWhileEnabledAndTheDelayTimerAlways) {
    QtPlatform platform;
    RecordingSink sink;
    platform.AttachSink(&sink);
    EXPECT_FALSE(platform.TickEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return sink.delay_ticks >= 3; }, 5000));
    EXPECT_EQ(sink.ticks, 0);

    platform.SetTickEnabled(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sink.ticks >= 5; }, 5000));

    platform.SetTickEnabled(false);
    const int ticks = sink.ticks;
    const int delays = sink.delay_ticks;
    ASSERT_TRUE(QTest::qWaitFor([&] { return sink.delay_ticks >= delays + 3; }, 5000));
    EXPECT_EQ(sink.ticks, ticks);
}

TEST(QtTick, AHeldTickWaitsForItsMomentOrTheNextInput) {
    QtPlatform platform;
    RecordingSink sink;
    platform.AttachSink(&sink);
    platform.SetTickEnabled(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sink.ticks >= 3; }, 5000));

    // Held for 300 ms: no tick meanwhile, and the hold ends by itself.
    platform.SetTickEnabled(false);
    platform.SetTickEnabled(true);
    platform.HoldTickUntil(platform.GetClock().TickCount() + 300, false);
    const int ticks = sink.ticks;
    EXPECT_TRUE(platform.TickHeld());
    QTest::qWait(20);
    EXPECT_EQ(sink.ticks, ticks);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sink.ticks > ticks; }, 5000));

    // Held for a long time: a key press ends it at once.
    platform.SetTickEnabled(false);
    platform.SetTickEnabled(true);
    platform.HoldTickUntil(platform.GetClock().TickCount() + 60000, false);
    const int held = sink.ticks;
    QTest::qWait(20);
    EXPECT_EQ(sink.ticks, held);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&platform.Main(), &press);
    EXPECT_FALSE(platform.TickHeld());
    ASSERT_TRUE(QTest::qWaitFor([&] { return sink.ticks > held; }, 1000));
}

TEST(QtTick, AnIdleDelayTimerRestsWithTheHoldAndCatchesUpWhenItEnds) {
    QtPlatform platform;
    RecordingSink sink;
    platform.AttachSink(&sink);
    platform.SetTickEnabled(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sink.ticks >= 3; }, 5000));

    // While a voice plays it keeps running.
    platform.HoldTickUntil(platform.GetClock().TickCount() + 60000, false);
    EXPECT_FALSE(platform.DelayTimerResting());

    const uint32_t start = platform.GetClock().TickCount();
    platform.HoldTickUntil(start + 60000, true);
    const int delays = sink.delay_ticks;
    EXPECT_TRUE(platform.DelayTimerResting());
    QTest::qWait(100);
    EXPECT_EQ(sink.delay_ticks, delays);

    // Input ends the hold, and the missed periods arrive before anything else runs.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&platform.Main(), &press);
    const auto elapsed = static_cast<int>(platform.GetClock().TickCount() - start);
    EXPECT_FALSE(platform.DelayTimerResting());
    EXPECT_GE(sink.delay_ticks - delays, elapsed / 10 - 1);
    EXPECT_LE(sink.delay_ticks - delays, elapsed / 10 + 1);
}

TEST(QtTick, NeverRunsInsideItselfWhileProcessingMessages) {
    QtPlatform platform;
    RecordingSink sink;
    platform.AttachSink(&sink);
    int depth = 0;
    int deepest = 0;
    int delays_inside = 0;
    // A tick whose messages include a command that switches the tick off and on again, as
    // the quit question answered "no" does; then it goes on processing messages.
    sink.on_tick = [&] {
        ++depth;
        deepest = std::max(deepest, depth);
        if (depth > 1) {
            --depth;
            return;
        }
        platform.SetTickEnabled(false);
        platform.SetTickEnabled(true);
        const int delays = sink.delay_ticks;
        for (int i = 0; i < 6; ++i) {
            platform.GetClock().Sleep(2);
            platform.ProcessMessages(sink);
        }
        delays_inside += sink.delay_ticks - delays;
        --depth;
    };
    platform.SetTickEnabled(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sink.ticks >= 10; }, 10000));
    EXPECT_EQ(deepest, 1);
    // The 10 ms timer does reach the engine from inside the tick.
    EXPECT_GT(delays_inside, 0);
}

TEST(QtTick, PausesWhileAModalDialogIsOpen) {
    QtPlatform platform;
    RecordingSink sink;
    platform.AttachSink(&sink);
    platform.SetTickEnabled(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sink.ticks >= 3; }, 5000));

    int ticks_at_open = -1;
    int delays_at_open = -1;
    int ticks_at_close = -1;
    WhenModalOpens([&](QWidget* dialog) {
        ticks_at_open = sink.ticks;
        delays_at_open = sink.delay_ticks;
        QTimer::singleShot(60, dialog, [&, dialog] {
            ticks_at_close = sink.ticks;
            dialog->close();
        });
    });
    EXPECT_FALSE(platform.GetDialogs().AskYesNo(u"続けますか？"));
    EXPECT_EQ(ticks_at_close, ticks_at_open);
    EXPECT_GT(sink.delay_ticks, delays_at_open);  // window timers go on meanwhile

    // And resumes afterwards.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sink.ticks > ticks_at_close + 3; }, 5000));
}

// The tick that ends a hold begins with its sleep, like every tick: the hold lasts that much
// longer instead, so the tick finds its sleep spent and still looks after the named moment.
TEST(QtTick, TheTickEndingAHoldHasSpentItsSleepWaiting) {
    using Steady = std::chrono::steady_clock;
    QtPlatform platform;
    RecordingSink sink;
    Clock& clock = platform.GetClock();
    struct Seen {
        Steady::duration slept;
        uint32_t after;
    };
    std::vector<Seen> seen;
    sink.on_tick = [&] {
        const Steady::time_point start = Steady::now();
        clock.Sleep(Clock::kTickSleepMs);
        seen.push_back({Steady::now() - start, clock.TickCount()});
    };
    platform.AttachSink(&sink);
    platform.SetTickEnabled(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sink.ticks >= 2; }, 5000));
    EXPECT_GE(seen.back().slept, std::chrono::milliseconds(Clock::kTickSleepMs)) << "no hold";

    platform.SetTickEnabled(false);
    platform.SetTickEnabled(true);
    const uint32_t moment = clock.TickCount() + 100;
    platform.HoldTickUntil(moment, false);
    const size_t before = seen.size();
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.size() >= before + 2; }, 5000));
    EXPECT_LT(seen[before].slept, std::chrono::milliseconds(Clock::kTickSleepMs));
    EXPECT_GE(static_cast<int32_t>(seen[before].after - moment),
              static_cast<int32_t>(Clock::kTickSleepMs));
    EXPECT_GE(seen[before + 1].slept, std::chrono::milliseconds(Clock::kTickSleepMs))
        << "the next tick sleeps as always";
}

TEST(QtTick, ClockCountsRealMilliseconds) {
    QtPlatform platform;
    Clock& clock = platform.GetClock();
    const uint32_t before = clock.TickCount();
    clock.Sleep(30);
    // Unsigned difference: right across the wrap as well.
    const uint32_t elapsed = clock.TickCount() - before;
    EXPECT_GE(elapsed, 30u);
    EXPECT_LT(elapsed, 2000u);
}

}  // namespace
}  // namespace kelvane::qt
