/*
 * Implements the engine's window interface over one main window and one floating window. Calls
 * that name a window go through Get, which maps the window id to either window. For the main
 * window, client points are picture points: they are mapped through the rectangle where the
 * picture is shown (Shown()) on top of Qt's widget-to-screen mapping. The debug form is built
 * lazily by Debug(). Until then, label texts, memo lines and the event sink are kept in members
 * and replayed into the form when it is made.
 */
#include "platform/qt/QtWindows.h"

#include <QMenu>

#include "graphics/PictureScale.h"
#include "platform/qt/DebugForm.h"
#include "platform/qt/FloatWindow.h"
#include "platform/qt/MainWindow.h"
#include "platform/qt/MenuBuilder.h"

namespace kelvane::qt {

namespace {

// Copies a Qt rectangle field by field into the engine's Rect, which the picture-scaling helpers
// take.
Rect ToRect(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

}  // namespace

QtWindows::QtWindows(MainWindow& main, FloatWindow& floating) : main_(main), float_(floating) {}

QtWindows::~QtWindows() = default;

Point QtWindows::ClientToScreen(WindowId window, Point client) {
    // Scaling comes first: the picture point becomes a widget point inside the shown rectangle,
    // and only then does Qt map it to the screen.
    if (window == WindowId::Main) client = PictureToScreen(ToRect(main_.Shown()), client);
    const QPoint screen = Get(window).mapToGlobal(QPoint(client.x, client.y));
    return {screen.x(), screen.y()};
}

Point QtWindows::ScreenToClient(WindowId window, Point screen) {
    const QPoint local = Get(window).mapFromGlobal(QPoint(screen.x, screen.y));
    // This runs in the reverse order of ClientToScreen: Qt first gives the widget point, then
    // ScreenToPicture undoes the scaling.
    if (window == WindowId::Main) return ScreenToPicture(ToRect(main_.Shown()), {local.x(), local.y()});
    return {local.x(), local.y()};
}

void QtWindows::Present(WindowId window, PixelView source, Rect from, Point to) {
    Get(window).Present(source, from, to);
}

bool QtWindows::PresentDue(WindowId window) {
    return Get(window).PresentDue();
}

void QtWindows::ShowFloat(bool visible) {
    float_.setVisible(visible);
}

bool QtWindows::FloatShown() {
    return float_.isVisible();
}

void QtWindows::PlaceFloat(Point screen) {
    float_.move(screen.x, screen.y);
}

// Reports success whatever the rectangles are; the shape is handed to the floating window
// unchecked.
bool QtWindows::SetFloatRegion(const std::vector<Rect>& rects) {
    float_.SetShape(rects);
    return true;
}

void QtWindows::StartFloatDrag() {
    float_.StartDrag();
}

void QtWindows::SetFullScreen(bool full) {
    main_.SetFullScreen(full);
}

Rect QtWindows::MainClientRect() {
    const QRect shown = main_.Shown();
    // Shown() is in widget coordinates, so only its corner is mapped to the screen; width and
    // height carry over unchanged.
    const QPoint corner = main_.mapToGlobal(shown.topLeft());
    return {corner.x(), corner.y(), shown.width(), shown.height()};
}

std::optional<std::string> QtWindows::PopupMenuAt(const MenuModel& model, Point screen) {
    QMenu menu(&main_);
    FillMenu(menu, model);
    // exec runs a nested event loop until an item is chosen or the menu is dismissed; a dismissal
    // returns nullptr.
    QAction* chosen = menu.exec(QPoint(screen.x, screen.y));
    if (chosen == nullptr) return std::nullopt;
    return ItemName(*chosen);
}

void QtWindows::ShowDebugWindow(bool visible) {
    // Hiding a form that was never made returns here, so a hide request never builds it.
    if (!visible && !debug_) return;  // never made, so not shown
    Debug().setVisible(visible);
}

void QtWindows::SetDebugLabel(DebugLabel label, const std::u16string& text) {
    if (debug_) {
        debug_->SetLabel(label, text);
    } else {
        // Before the form exists, only the latest text per label is kept, in the slot indexed by
        // the label's value.
        debug_labels_[static_cast<size_t>(label)] = text;
    }
}

void QtWindows::SetDebugMemo(const std::vector<std::u16string>& lines) {
    if (debug_) {
        debug_->SetMemo(lines);
    } else {
        debug_memo_ = lines;
    }
}

// When the form is made, the sink, labels and memo are replayed into it and the buffers cleared;
// from then on debug_ is set, so writes go straight to the form.
DebugForm& QtWindows::Debug() {
    if (debug_) return *debug_;
    debug_ = std::make_unique<DebugForm>();
    debug_->SetSink(debug_sink_);
    for (size_t i = 0; i < debug_labels_.size(); ++i) {
        if (debug_labels_[i]) debug_->SetLabel(static_cast<DebugLabel>(i), *debug_labels_[i]);
    }
    if (debug_memo_) debug_->SetMemo(*debug_memo_);
    debug_labels_ = {};
    debug_memo_.reset();
    return *debug_;
}

void QtWindows::SetDebugSink(EventSink* sink) {
    debug_sink_ = sink;
    // The sink is stored even without a form so that Debug() can hand it over later.
    if (debug_) debug_->SetSink(sink);
}

GameWindow& QtWindows::Get(WindowId window) {
    // Every id other than Float selects the main window.
    if (window == WindowId::Float) return float_;
    return main_;
}

}  // namespace kelvane::qt
