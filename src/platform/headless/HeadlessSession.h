#pragma once

// One engine on the headless platform, stepped tick by tick on the virtual clock.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "platform/headless/HeadlessPlatform.h"

namespace kelvane {

class HeadlessSession {
public:
    struct Settings {
        Engine::Options engine;
        uint32_t tick_ms = 3;
        uint32_t clock_start = 0;
        std::vector<InputEvent> input;
        Point screen{1280, 1024};
    };

    explicit HeadlessSession(Settings settings);

    // FormCreate; false when start-up failed.
    bool Start() { return engine_.FormCreate(); }

    // Runs the next tick at its virtual time (or, while the tick is off, only delivers the
    // events due then). Returns false once the engine has closed.
    bool Step();
    // Steps until the virtual time reaches `ms` since start (ticks starting before it run),
    // or the engine closes.
    void RunUntil(uint32_t ms);

    // Virtual ms since start of the tick that ran last, and its number.
    uint32_t Time() const { return last_time_; }
    uint64_t TickNumber() const { return last_tick_; }
    // Virtual ms since start of the next tick.
    uint32_t NextTime() const { return static_cast<uint32_t>(next_tick_ * tick_ms_); }

    Engine& GetEngine() { return engine_; }
    HeadlessPlatform& Platform() { return platform_; }

private:
    uint32_t tick_ms_;
    HeadlessPlatform platform_;
    Engine engine_;
    uint64_t next_tick_ = 0;
    uint64_t last_tick_ = 0;
    uint32_t last_time_ = 0;
};

}  // namespace kelvane
