/*
 * Replays a timed input script against the engine on a virtual clock. ProcessMessages hands out
 * the 10 ms timer and every event whose time has come. Dialog answers, comments, options and
 * load-list choices are queued instead, and wait there until the engine opens the matching dialog
 * or menu. Presented pictures are copied into two in-memory surfaces: the main window's 800 x 600
 * and the floating window's 800 x 176. Screen coordinates follow the virtual desktop's size and
 * the full-screen state. consumed_ marks events taken early by CollectDueAnswers, so the event
 * loop skips them.
 */
#include "platform/headless/HeadlessPlatform.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "graphics/PictureScale.h"
#include "text/Utf.h"

namespace kelvane {

HeadlessPlatform::HeadlessPlatform(uint32_t clock_start, std::vector<InputEvent> events,
                                   Point screen)
    : clock_start_(clock_start),
      events_(std::move(events)),
      consumed_(events_.size(), false),
      main_surface_(800, 600),
      float_surface_(800, 176) {
    // SetFullScreen must set main_client_ before the floating origin and the cursor are derived
    // from it through ClientToScreen. On the default 1280 x 1024 desktop the client rect becomes
    // (240, 212, 800, 600).
    main_surface_.Fill(255, 255, 255);
    screen_ = screen;
    SetFullScreen(false);
    float_origin_ = ClientToScreen(WindowId::Main, {0, 424});
    cursor_ = ClientToScreen(WindowId::Main, {0, 0});
    // Events fall due in time order, then file order.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.ms < b.ms; });
}

// Delivers one item per pass until nothing is due. A pending close request goes first; otherwise
// the next 10 ms timer period or the next unconsumed event whose time is at or before now. Every
// missed timer period is delivered. For example, with next_timer_ms_ 10 and now 35, the periods at
// 10, 20 and 30 run, interleaved with events by time. Once a close has been accepted nothing more
// is delivered.
void HeadlessPlatform::ProcessMessages(EventSink& sink) {
    for (;;) {
        if (closed_) return;
        if (close_requested_) {
            // Cleared before the call, so a RequestClose made while FormCloseRequest runs is
            // handled on the next pass.
            close_requested_ = false;
            closed_ = sink.FormCloseRequest();
            continue;
        }
        while (next_event_ < events_.size() && consumed_[next_event_]) ++next_event_;
        bool event_due = next_event_ < events_.size() && events_[next_event_].ms <= now_ms_;
        bool timer_due = next_timer_ms_ <= now_ms_;
        if (!event_due && !timer_due) return;
        // The timer goes first when both fall due at the same time.
        if (timer_due && (!event_due || next_timer_ms_ <= events_[next_event_].ms)) {
            next_timer_ms_ += 10;
            sink.DelayTimerTimer();
        } else {
            // Marked before delivery because the sink may open a dialog during Deliver, and
            // CollectDueAnswers scans from next_event_. Without the mark, this event could be
            // queued a second time.
            consumed_[next_event_] = true;
            Deliver(events_[next_event_], sink);
        }
    }
}

// Key events change the set that IsKeyHeld reads. Moves and clicks turn the point into screen
// coordinates of the named window. Clicks are always the left button.
void HeadlessPlatform::Deliver(const InputEvent& e, EventSink& sink) {
    using T = InputEvent::Type;
    switch (e.type) {
        case T::KeyDown:
            held_.insert(e.key);
            break;
        case T::KeyUp:
            held_.erase(e.key);
            break;
        case T::Move:
            cursor_ = ClientToScreen(WindowId::Main, e.point);
            break;
        case T::FloatMove:
            cursor_ = ClientToScreen(WindowId::Float, e.point);
            break;
        case T::Click:
            cursor_ = ClientToScreen(WindowId::Main, e.point);
            sink.FormMouseDown(MouseButton::Left);
            break;
        case T::FloatClick:
            cursor_ = ClientToScreen(WindowId::Float, e.point);
            sink.MsgFormMouseDown(MouseButton::Left, e.point);
            break;
        case T::Wheel:
            sink.FormMouseWheel(e.up);
            break;
        case T::Focus:
            focus_ = e.focus;
            break;
        case T::Menu:
            // Load-list choices are not chosen from the context menu. They wait in load_choices_
            // for the title's PopupMenuAt.
            if (e.text.starts_with("ItemLoadT")) {
                Queue(e);
            } else {
                ChooseMenuItem(e, sink);
            }
            break;
        case T::Answer:
        case T::Comment:
        case T::Options:
            Queue(e);
            break;
        case T::Close:
            // Unlike RequestClose, this asks at once, within the same pass.
            closed_ = sink.FormCloseRequest();
            break;
        case T::Debug:
            // The debug window refuses to close, and minimised it still shows.
            if (e.debug_button) sink.DebugButtonClick(*e.debug_button);
            break;
    }
}

namespace {

// The item named `name` in `menu` or its submenus; null when there is none. `enabled`
// becomes false when the item or a submenu holding it is disabled.
const MenuItem* FindItem(const MenuModel& menu, const std::string& name, bool& enabled) {
    // Searches depth first and returns the first item with the name, in menu order. enabled is
    // combined with each enclosing submenu's state on the way back, so an enabled item inside a
    // disabled submenu reports false.
    for (const MenuItem& item : menu) {
        if (item.name == name) {
            enabled = item.enabled;
            return &item;
        }
        if (const MenuItem* found = FindItem(item.children, name, enabled)) {
            enabled = enabled && item.enabled;
            return found;
        }
    }
    return nullptr;
}

// Whether item `e.text` of `menu` can be chosen; logs why not.
bool Choosable(const MenuModel& menu, const InputEvent& e) {
    bool enabled = false;
    const char* why = nullptr;
    // A missing item and a disabled one are both refused, and each is logged with the script line.
    if (FindItem(menu, e.text, enabled) == nullptr) {
        why = "no such item";
    } else if (!enabled) {
        why = "the item is disabled";
    }
    if (why != nullptr) {
        std::fprintf(stderr, "kelvane: line %d: menu %s ignored: %s\n", e.line, e.text.c_str(),
                     why);
    }
    return why == nullptr;
}

}  // namespace

void HeadlessPlatform::ChooseMenuItem(const InputEvent& e, EventSink& sink) {
    // Runs the menu's opening handler every time, so the enabled states checked are the current
    // ones.
    std::optional<MenuModel> menu = sink.ContextMenuPopup();
    if (!menu) {
        std::fprintf(stderr, "kelvane: line %d: menu %s ignored: no menu is attached\n", e.line,
                     e.text.c_str());
        return;
    }
    if (Choosable(*menu, e)) sink.ContextMenuCommand(e.text);
}

// The screen point is ignored. The oldest load choice is taken even when it turns out not to be
// choosable; the menu then closes without a choice.
std::optional<std::string> HeadlessPlatform::PopupMenuAt(const MenuModel& menu, Point) {
    if (load_choices_.empty()) CollectDueAnswers();
    if (load_choices_.empty()) return std::nullopt;
    InputEvent e = load_choices_.front();
    load_choices_.pop_front();
    if (!Choosable(menu, e)) return std::nullopt;
    return e.text;
}

// Any event type other than Answer, Comment or Options goes to the load list. Only Menu events
// naming ItemLoadT reach here that way.
void HeadlessPlatform::Queue(const InputEvent& e) {
    if (e.type == InputEvent::Type::Answer) {
        answers_.push_back(e.yes);
    } else if (e.type == InputEvent::Type::Comment) {
        comments_.push_back(e);
    } else if (e.type == InputEvent::Type::Options) {
        options_.push_back(e);
    } else {
        load_choices_.push_back(e);
    }
}

// Relies on events_ being sorted by time: the scan stops at the first event later than now. Events
// it queues are marked consumed but next_event_ stays, leaving the skipping to ProcessMessages.
void HeadlessPlatform::CollectDueAnswers() {
    for (size_t i = next_event_; i < events_.size() && events_[i].ms <= now_ms_; ++i) {
        const InputEvent& e = events_[i];
        bool queued = e.type == InputEvent::Type::Answer || e.type == InputEvent::Type::Comment ||
                      e.type == InputEvent::Type::Options ||
                      (e.type == InputEvent::Type::Menu && e.text.starts_with("ItemLoadT"));
        if (!consumed_[i] && queued) {
            consumed_[i] = true;
            Queue(e);
        }
    }
}

std::optional<std::u16string> HeadlessPlatform::InputComment(const std::u16string&) {
    if (comments_.empty()) CollectDueAnswers();
    if (comments_.empty()) return std::nullopt;
    InputEvent e = comments_.front();
    comments_.pop_front();
    // A cancelled comment line acts as the Cancel button. Text that is not valid UTF-8 is typed as
    // an empty string.
    if (e.cancel) return std::nullopt;
    return Utf8ToUtf16(e.text).value_or(u"");
}

// Applies the line's settings in written order. Unknown keys are ignored and values are not
// range-checked. With no waiting line the controls stay as they are, and the result is that of the
// title-bar button.
bool HeadlessPlatform::EditOptions(OptionsControls& controls, OptionsSliderSink& sliders) {
    if (options_.empty()) CollectDueAnswers();
    if (options_.empty()) return false;
    InputEvent e = options_.front();
    options_.pop_front();
    for (const InputEvent::OptionSetting& s : e.settings) {
        // A slider tells its sink only when its position really changes.
        auto slide = [&](int& position, OptionsSlider slider) {
            if (position == s.value) return;
            position = s.value;
            sliders.SliderChanged(slider, s.value);
        };
        if (s.key == "EffOn") {
            controls.EffOn = s.value != 0;
        } else if (s.key == "ScrFull") {
            controls.ScrFull = s.value != 0;
        } else if (s.key == "Speed") {
            controls.Speed = s.value;
        } else if (s.key == "MsgAuto") {
            controls.MsgAuto = s.value;
        } else if (s.key == "BgmVol") {
            slide(controls.BgmVol, OptionsSlider::BgmVol);
        } else if (s.key == "VoiceVol") {
            slide(controls.VoiceVol, OptionsSlider::VoiceVol);
        } else if (s.key == "SeVol") {
            slide(controls.SeVol, OptionsSlider::SeVol);
        }
    }
    return !e.cancel;
}

bool HeadlessPlatform::AskYesNo(const std::u16string&) {
    if (answers_.empty()) CollectDueAnswers();
    // No waiting answer counts as Cancel.
    if (answers_.empty()) return false;
    bool yes = answers_.front();
    answers_.pop_front();
    return yes;
}

void HeadlessPlatform::ShowError(const std::string& message) {
    // Makes RunHeadless end with status 1 even when the run otherwise finishes.
    error_reported_ = true;
    std::fprintf(stderr, "kelvane: error: %s\n", message.c_str());
}

void HeadlessPlatform::ShowWarning(const std::string& message) {
    std::fprintf(stderr, "kelvane: warning: %s\n", message.c_str());
}

void HeadlessPlatform::SetFullScreen(bool full) {
    // The window-mode origin uses integer division. On a desktop narrower than 800 it goes
    // negative.
    main_client_ = full ? FitPicture(screen_.x, screen_.y)
                        : Rect{(screen_.x - 800) / 2, (screen_.y - 600) / 2, 800, 600};
}

Point HeadlessPlatform::ClientToScreen(WindowId window, Point client) {
    // The floating window is never scaled, only offset by its origin.
    if (window == WindowId::Float) return {float_origin_.x + client.x, float_origin_.y + client.y};
    return PictureToScreen(main_client_, client);
}

Point HeadlessPlatform::ScreenToClient(WindowId window, Point screen) {
    if (window == WindowId::Float) return {screen.x - float_origin_.x, screen.y - float_origin_.y};
    return ScreenToPicture(main_client_, screen);
}

// Clips so that both source and target coordinates stay in range. For example, from = (0, 424,
// 800, 176) onto the 176-row floating surface at (0, 0) gives y0 = max(424, 0, 424) = 424 and y1 =
// min(600, 600, 424 + 176) = 600. Target rows 0..175 are written.
void HeadlessPlatform::Present(WindowId window, PixelView source, Rect from, Point to) {
    TABitmap& target = window == WindowId::Main ? main_surface_ : float_surface_;
    // Clip the rectangle to the source and the target.
    int32_t x0 = std::max({from.x, 0, from.x - to.x});
    int32_t y0 = std::max({from.y, 0, from.y - to.y});
    int32_t x1 = std::min({from.x + from.width, source.width, from.x + target.Width() - to.x});
    int32_t y1 = std::min({from.y + from.height, source.height, from.y + target.Height() - to.y});
    if (x1 <= x0 || y1 <= y0) return;
    for (int32_t y = y0; y < y1; ++y) {
        // The row offset is computed in size_t, so a large y times stride does not overflow int.
        const uint8_t* src = source.pixels + static_cast<size_t>(y) * source.stride + x0 * 4;
        uint8_t* dst = target.Row(y - from.y + to.y) + (x0 - from.x + to.x) * 4;
        std::memcpy(dst, src, static_cast<size_t>(x1 - x0) * 4);
    }
}

}  // namespace kelvane
