#include "platform/headless/HeadlessSession.h"

namespace kelvane {

HeadlessSession::HeadlessSession(Settings settings)
    : tick_ms_(settings.tick_ms),
      platform_(settings.clock_start, std::move(settings.input), settings.screen),
      engine_(platform_, std::move(settings.engine)) {}

bool HeadlessSession::Step() {
    if (engine_.Closed()) return false;
    last_tick_ = next_tick_;
    last_time_ = NextTime();
    ++next_tick_;
    platform_.SetTime(last_time_);
    // The sound plays up to the tick's clock before anything of the tick happens.
    platform_.Audio().CatchUp(last_time_);
    if (platform_.TickEnabled()) {
        engine_.DXTimer1Timer();
    } else {
        platform_.ProcessMessages(engine_);
    }
    return !engine_.Closed();
}

void HeadlessSession::RunUntil(uint32_t ms) {
    while (NextTime() < ms && Step()) {
    }
}

}  // namespace kelvane
