#pragma once

// The debug window "DebugWindow": five read-out labels, a memo and five tool buttons, always
// on top at the screen's top-left corner. It can be minimised but never closed.

#include <QWidget>
#include <array>
#include <string>
#include <vector>

#include "platform/Platform.h"

class QLabel;
class QPlainTextEdit;

namespace kelvane::qt {

class DebugForm final : public QWidget {
public:
    // A tool window of its own, hidden until the engine shows it.
    DebugForm();

    void SetSink(EventSink* sink) { sink_ = sink; }
    void SetLabel(DebugLabel label, const std::u16string& text);
    void SetMemo(const std::vector<std::u16string>& lines);

protected:
    // Closing is refused: the window can only be minimised.
    void closeEvent(QCloseEvent* event) override;

private:
    std::array<QLabel*, 5> labels_{};
    QPlainTextEdit* memo_;
    EventSink* sink_ = nullptr;
};

}  // namespace kelvane::qt
