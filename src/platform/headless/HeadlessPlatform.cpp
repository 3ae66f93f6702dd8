#include "platform/headless/HeadlessPlatform.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "text/Utf.h"

namespace kelvane {

HeadlessPlatform::HeadlessPlatform(uint32_t clock_start, std::vector<InputEvent> events)
    : clock_start_(clock_start),
      events_(std::move(events)),
      consumed_(events_.size(), false),
      main_surface_(800, 600),
      float_surface_(800, 176) {
    main_surface_.Fill(255, 255, 255);
    // Events fall due in time order, then file order.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.ms < b.ms; });
}

void HeadlessPlatform::ProcessMessages(EventSink& sink) {
    for (;;) {
        if (closed_) return;
        if (close_requested_) {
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
            consumed_[next_event_] = true;
            Deliver(events_[next_event_], sink);
        }
    }
}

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
            sink.FormMouseDown(MouseButton::Left);
            break;
        case T::Wheel:
            sink.FormMouseWheel(e.up);
            break;
        case T::Focus:
            focus_ = e.focus;
            break;
        case T::Menu:
            ChooseMenuItem(e, sink);
            break;
        case T::Answer:
            answers_.push_back(e.yes);
            break;
        case T::Comment:
        case T::Options:
            std::fprintf(stderr, "kelvane: line %d: no dialog takes this yet\n", e.line);
            break;
        case T::Close:
            closed_ = sink.FormCloseRequest();
            break;
    }
}

void HeadlessPlatform::ChooseMenuItem(const InputEvent& e, EventSink& sink) {
    std::optional<MenuModel> menu = sink.ContextMenuPopup();
    if (!menu) {
        std::fprintf(stderr, "kelvane: line %d: menu %s ignored: no menu is attached\n", e.line,
                     e.text.c_str());
        return;
    }
    for (const MenuItem& item : *menu) {
        if (item.name != e.text) continue;
        if (item.enabled) {
            sink.ContextMenuCommand(item.name);
        } else {
            std::fprintf(stderr, "kelvane: line %d: menu %s ignored: the item is disabled\n",
                         e.line, e.text.c_str());
        }
        return;
    }
    std::fprintf(stderr, "kelvane: line %d: menu %s ignored: no such item\n", e.line,
                 e.text.c_str());
}

void HeadlessPlatform::CollectDueAnswers() {
    for (size_t i = next_event_; i < events_.size() && events_[i].ms <= now_ms_; ++i) {
        if (!consumed_[i] && events_[i].type == InputEvent::Type::Answer) {
            consumed_[i] = true;
            answers_.push_back(events_[i].yes);
        }
    }
}

bool HeadlessPlatform::AskYesNo(const std::u16string&) {
    if (answers_.empty()) CollectDueAnswers();
    if (answers_.empty()) return false;
    bool yes = answers_.front();
    answers_.pop_front();
    return yes;
}

void HeadlessPlatform::ShowError(const std::string& message) {
    error_reported_ = true;
    std::fprintf(stderr, "kelvane: error: %s\n", message.c_str());
}

void HeadlessPlatform::ShowWarning(const std::string& message) {
    std::fprintf(stderr, "kelvane: warning: %s\n", message.c_str());
}

Point HeadlessPlatform::ClientToScreen(WindowId window, Point client) {
    Point origin = window == WindowId::Main ? kMainOrigin : kFloatOrigin;
    return {origin.x + client.x, origin.y + client.y};
}

Point HeadlessPlatform::ScreenToClient(WindowId window, Point screen) {
    Point origin = window == WindowId::Main ? kMainOrigin : kFloatOrigin;
    return {screen.x - origin.x, screen.y - origin.y};
}

void HeadlessPlatform::Present(WindowId window, PixelView source, Rect from, Point to) {
    TABitmap& target = window == WindowId::Main ? main_surface_ : float_surface_;
    // Clip the rectangle to the source and the target.
    int32_t x0 = std::max({from.x, 0, from.x - to.x});
    int32_t y0 = std::max({from.y, 0, from.y - to.y});
    int32_t x1 = std::min({from.x + from.width, source.width, from.x + target.Width() - to.x});
    int32_t y1 = std::min({from.y + from.height, source.height, from.y + target.Height() - to.y});
    if (x1 <= x0 || y1 <= y0) return;
    for (int32_t y = y0; y < y1; ++y) {
        const uint8_t* src = source.pixels + static_cast<size_t>(y) * source.stride + x0 * 4;
        uint8_t* dst = target.Row(y - from.y + to.y) + (x0 - from.x + to.x) * 4;
        std::memcpy(dst, src, static_cast<size_t>(x1 - x0) * 4);
    }
}

}  // namespace kelvane
