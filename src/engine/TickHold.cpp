// How long the tick may rest: while the running task only waits for input or for a known
// moment, a tick before that moment or before the next input changes nothing.

#include "engine/Engine.h"

namespace kelvane {
namespace {

// Even a task that waits for input alone is looked at once a second.
constexpr uint32_t kLongestHoldMs = 1000;
// The wait marker's frames.
constexpr uint32_t kMarkerFrameMs = 55;

bool AnyKeyHeld(InputDevice& input) {
    for (Key key : {Key::Return, Key::Control, Key::Shift, Key::Space, Key::Up, Key::Down,
                    Key::PageUp, Key::PageDown, Key::F1, Key::F2}) {
        if (input.IsKeyHeld(key)) return true;
    }
    return false;
}

}  // namespace

std::optional<uint32_t> Engine::QuietUntil() {
    const MessageState& msg = state_.msg;
    // A held key acts when its guard runs out, and skip and auto mode move on their own.
    if (AnyKeyHeld(platform_.Input()) || msg.SkipNow || msg.SkipMode || msg.AutoMode) {
        return std::nullopt;
    }
    const uint32_t now = platform_.GetClock().TickCount();
    const uint32_t longest = now + kLongestHoldMs;
    switch (state_.TaskCode) {
        case kTaskWaitMessage:
            if (msg.LogView || !msg.MsgShown) return longest;
            // The wait marker turns to its next frame.
            return (now / kMarkerFrameMs + 1) * kMarkerFrameMs;
        case kTaskWait: {
            const auto left = static_cast<int32_t>(static_cast<uint32_t>(state_.WaitUntil) - now);
            return left <= 0 ? std::nullopt : std::optional<uint32_t>(
                                                  now + std::min<uint32_t>(left, kLongestHoldMs));
        }
        case kTaskWaitKey:
        case kTaskWaitTitleMenu:
        case kTaskWaitAlbumMenu:
        case kTaskWaitBgmMenu:
        case kTaskWaitCgAlbumMenu:
        case kTaskWaitCgAlbum:
        case kTaskWaitScAlbumMenu:
            return longest;
        default:
            return std::nullopt;
    }
}

}  // namespace kelvane
