// Input sampling: gated and ungated keys, latches, foreground and skip control.

#include <gtest/gtest.h>

#include <set>

#include "engine/InputSampler.h"

namespace kelvane {
namespace {

// An InputDevice whose held keys and foreground flag each test sets directly; the cursor setters
// do nothing, and the cursor position is always a default Point.
class FakeInput : public InputDevice {
public:
    std::set<Key> held;
    bool foreground = true;

    bool IsKeyHeld(Key key) override { return held.count(key) != 0; }
    bool IsForeground() override { return foreground; }
    Point CursorScreen() override { return {}; }
    void SetCursorScreen(Point) override {}
    void SetCursorVisible(bool) override {}
};

// One key, the InputState member it should set, held as a pointer to member so a single loop can
// check every flag, and whether KeyGuard blocks it.
struct KeyCase {
    Key key;
    bool InputState::*flag;
    bool gated;
};

// PageUp and F1 both set KeyPrev and PageDown and F2 both set KeyNext, so each shared flag is
// checked once per key.
TEST(CheckKeyTest, EachKeySetsItsFlagAndTheGuardBlocksOnlyGatedKeys) {
    const KeyCase cases[] = {
        {Key::Space, &InputState::KeySpace, true},   {Key::Return, &InputState::KeyReturn, true},
        {Key::Up, &InputState::KeyUp, true},         {Key::Down, &InputState::KeyDown, true},
        {Key::PageUp, &InputState::KeyPrev, true},   {Key::PageDown, &InputState::KeyNext, true},
        {Key::F1, &InputState::KeyPrev, true},       {Key::F2, &InputState::KeyNext, true},
        {Key::Control, &InputState::KeyCtrl, false}, {Key::Shift, &InputState::KeyShift, false},
    };
    for (const KeyCase& c : cases) {
        for (int guard : {0, 20}) {
            EngineState state;
            // A non-zero task code, under which the SkipControl cases show that Control does not
            // start skipping.
            state.TaskCode = 0x6002;
            state.input.KeyGuard = guard;
            FakeInput input;
            input.held = {c.key};
            CheckKey(state, input);
            // A guard of 20 blocks every gated key, while ungated keys still register, e.g.
            // Control under guard 20 still sets KeyCtrl.
            bool expected = guard == 0 || !c.gated;
            EXPECT_EQ(state.input.*c.flag, expected)
                << "key " << static_cast<int>(c.key) << " guard " << guard;
        }
    }
}

TEST(CheckKeyTest, LatchesBecomeOneTickFlagsAndTheWheelIgnoresTheGuard) {
    EngineState state;
    state.input.KeyGuard = 10;
    FakeInput input;
    // An upward turn (true) is latched while KeyGuard is 10, yet CheckKey still turns it into
    // WheelUpTick and KeyPrev.
    LatchWheel(state.input, true);
    LatchMouseDown(state.input, MouseButton::Left);
    CheckKey(state, input);
    EXPECT_TRUE(state.input.WheelUpTick);
    EXPECT_TRUE(state.input.KeyPrev);
    EXPECT_TRUE(state.input.MouseClick);
    // Sampling consumes the latch, so the same turn cannot be reported twice.
    EXPECT_FALSE(state.input.WheelUpLatch);

    // Flags stay set until ClearTickFlags; after that, the latches already consumed give nothing
    // on the next sample.
    ClearTickFlags(state.input);
    CheckKey(state, input);
    EXPECT_FALSE(state.input.KeyPrev);
    EXPECT_FALSE(state.input.MouseClick);

    // Another button after the left one cancels the click.
    LatchMouseDown(state.input, MouseButton::Left);
    LatchMouseDown(state.input, MouseButton::Right);
    CheckKey(state, input);
    EXPECT_FALSE(state.input.MouseClick);
}

TEST(CheckKeyTest, InTheBackgroundFlagsKeepTheLastSampleAndLatchesAreDropped) {
    EngineState state;
    FakeInput input;
    input.held = {Key::Control};
    CheckKey(state, input);
    ASSERT_TRUE(state.input.KeyCtrl);

    // In the background the keys are released, yet KeyCtrl keeps its last foreground sample, and
    // both latches are discarded rather than kept for later.
    input.foreground = false;
    input.held.clear();
    LatchMouseDown(state.input, MouseButton::Left);
    // A downward turn (false), which in the foreground would show as KeyNext.
    LatchWheel(state.input, false);
    CheckKey(state, input);
    EXPECT_TRUE(state.input.KeyCtrl);
    EXPECT_FALSE(state.input.MouseClick);
    EXPECT_FALSE(state.input.KeyNext);

    // Back in the foreground the keys are sampled again, so KeyCtrl drops.
    input.foreground = true;
    CheckKey(state, input);
    EXPECT_FALSE(state.input.KeyCtrl);
    EXPECT_FALSE(state.input.MouseClick);  // the dropped click does not come back
}

// Each case gives the task code, the held keys, whether a left click is latched and skip mode
// before, then the expected SkipNow and SkipMode; ReadSkipMode must end up equal to SkipMode.
TEST(CheckKeyTest, SkipControl) {
    struct Case {
        int32_t task;
        std::set<Key> held;
        bool click;
        bool skip_mode_before;
        bool skip_now, skip_mode;
    };
    const Case cases[] = {
        {0, {Key::Control}, false, false, true, false},        // Control skips in the script
        {0x6002, {Key::Control}, false, false, false, false},  // not outside the script task
        {0, {}, false, false, false, false},
        {0, {}, false, true, true, true},                    // skip mode keeps skipping
        {0x6002, {Key::Return}, false, true, false, false},  // a key ends skip mode
        {0x6002, {}, true, true, false, false},              // so does a click
        {0x6002, {Key::Shift}, false, true, true, true},     // Shift does not
    };
    // Both skip-mode fields start from the same value, so every case also checks that they end
    // equal.
    for (const Case& c : cases) {
        EngineState state;
        state.TaskCode = c.task;
        state.msg.SkipMode = c.skip_mode_before;
        state.msg.ReadSkipMode = c.skip_mode_before;
        FakeInput input;
        input.held = c.held;
        if (c.click) LatchMouseDown(state.input, MouseButton::Left);
        CheckKey(state, input);
        EXPECT_EQ(state.msg.SkipNow, c.skip_now) << "task " << c.task;
        EXPECT_EQ(state.msg.SkipMode, c.skip_mode) << "task " << c.task;
        EXPECT_EQ(state.msg.ReadSkipMode, c.skip_mode) << "task " << c.task;
    }
}

}  // namespace
}  // namespace kelvane
