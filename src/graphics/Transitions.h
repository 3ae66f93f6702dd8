#pragma once

// Screen transitions: the fade (task 0x2001), the rule transition (0x2011) and the menu fade
// (0x2091), one step per tick, the level computed from the elapsed time.

#include <cstdint>

namespace kelvane {

class Engine;

class Transitions {
public:
    static constexpr int32_t kMenuFadeMs = 500;

    explicit Transitions(Engine& engine) : engine_(engine) {}

    // Sets up the 500 ms menu fade; `next_task` follows it.
    void StartMenuFade(int32_t next_task);

    void DispEffect_01();
    void DispEffect_11();
    void DispEffect_91();

private:
    // The fade and the menu fade: `skippable` tells whether the skip test applies, and
    // `done_task` is the task that follows.
    void Fade(bool skippable, int32_t done_task);
    // Ends the transition at once when the player skips or effects are off, while the
    // pointer is shown.
    void SkipTest();
    bool Finished();
    uint32_t Now();
    void Present();
    // Whether a frame drawn now would reach the screen; the last frame is always drawn.
    bool FrameDue();

    Engine& engine_;
};

}  // namespace kelvane
