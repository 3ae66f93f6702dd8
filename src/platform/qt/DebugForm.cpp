/*
 * Builds the debug tool window: five labels stacked down its left side, a read-only memo and five
 * buttons. Each button passes its own DebugButton to the sink, and clicks are dropped until
 * SetSink gives one. SetLabel and SetMemo replace the shown text with UTF-16 strings.
 */
#include "platform/qt/DebugForm.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/qt/JapaneseFont.h"

namespace kelvane::qt {
// No parent, so it is a top-level window of its own.
DebugForm::DebugForm()
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      memo_(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("DebugWindow"));
    setWindowTitle(QStringLiteral("DebugWindow"));
    setFixedSize(624, 199);
    setFont(JapaneseFont(JapaneseFace::PGothic, 12));
    move(0, 0);

    const char* names[] = {"BGM_LABEL", "MOUSE_LABEL", "KEY_LABEL", "TASK_LABEL",
                           "MSGLOG_LABEL"};
    for (int i = 0; i < 5; ++i) {
        QString name = QString::fromLatin1(names[i]);
        labels_[i] = new QLabel(name, this);
        labels_[i]->setObjectName(name);
        // Label i sits at y = 8 + 16i, so the fifth (i = 4) ends at 88, where the memo begins.
        labels_[i]->setGeometry(8, 8 + 16 * i, 344, 16);
    }

    memo_->setObjectName(QStringLiteral("Memo1"));
    memo_->setGeometry(8, 88, 609, 73);
    memo_->setFont(JapaneseFont(JapaneseFace::Gothic, 12));
    memo_->setReadOnly(true);
    // Lines never wrap; long ones scroll sideways, and the vertical bar is shown even when empty.
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    const struct {
        const char* name;
        QString text;
        QRect geometry;
        DebugButton button;
    } buttons[] = {
        {"Button1", QStringLiteral("CG/SC SET"), {360, 8, 75, 25}, DebugButton::Set},
        {"Button2", QStringLiteral("CG/SC CLR"), {440, 8, 75, 25}, DebugButton::Clear},
        {"Button3", QStringLiteral("CG/SC RND"), {520, 8, 75, 25}, DebugButton::Random},
        {"Button4", QStringLiteral("変数表示"), {16, 168, 73, 25}, DebugButton::Variables},
        {"Button5", QStringLiteral("ﾒｯｾｰｼﾞﾛｸﾞ"), {96, 168, 73, 25}, DebugButton::MessageLog},
    };
    for (const auto& b : buttons) {
        auto* button = new QPushButton(b.text, this);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setGeometry(b.geometry);
        // Copied so the lambda does not refer to the local table after the constructor returns.
        DebugButton which = b.button;
        connect(button, &QPushButton::clicked, this, [this, which] {
            if (sink_ != nullptr) sink_->DebugButtonClick(which);
        });
    }
}

void DebugForm::SetLabel(DebugLabel label, const std::u16string& text) {
    // The enum value indexes labels_ directly, in the order of names above.
    QLabel* shown = labels_[static_cast<size_t>(label)];
    shown->setText(QString::fromStdU16String(text));
    // Painted at once rather than on the next pass of the event loop.
    shown->repaint();
}

void DebugForm::SetMemo(const std::vector<std::u16string>& lines) {
    QStringList text;
    for (const std::u16string& line : lines) text << QString::fromStdU16String(line);
    // One memo line per string; an empty vector empties the memo.
    memo_->setPlainText(text.join(QLatin1Char('\n')));
}

void DebugForm::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window open.
    event->ignore();
}

}  // namespace kelvane::qt
