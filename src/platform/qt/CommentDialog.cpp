/*
 * A fixed-size, always-on-top dialog for editing a save comment. The constructor lays out a label,
 * a line edit and two buttons, whose click handlers set `ok_` and end the dialog. Ask fills in the
 * text, shows the dialog modally at a screen point and returns the edited text only when the save
 * button ended it.
 */
#include "platform/qt/CommentDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/qt/JapaneseFont.h"

namespace kelvane::qt {

namespace {

constexpr Qt::WindowFlags kFlags =
    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
    Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint;

// All buttons sit on the same row, 40 pixels from the top, 75 by 25; `x` sets the column.
QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& text, int x) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(x, 40, 75, 25);
    button->setDefault(false);
    return button;
}

}  // namespace

CommentDialog::CommentDialog(QWidget* parent)
    : QDialog(parent, kFlags), edit_(new QLineEdit(this)) {
    setObjectName(QStringLiteral("CommentForm"));
    setWindowTitle(QStringLiteral("セーブコメント"));
    setFixedSize(347, 73);

    auto* label = new QLabel(QStringLiteral("コメント"), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->move(12, 13);

    edit_->setObjectName(QStringLiteral("Edit1"));
    edit_->setGeometry(56, 8, 281, 23);
    edit_->setFont(JapaneseFont(JapaneseFace::Gothic, 15));

    QPushButton* save =
        MakeButton(this, QStringLiteral("SaveButton"), QStringLiteral("セーブ"), 176);
    QPushButton* cancel =
        MakeButton(this, QStringLiteral("CancelButton"), QStringLiteral("キャンセル"), 264);
    // `ok_` records which button ended the dialog; Ask reads it once exec returns.
    connect(save, &QPushButton::clicked, this, [this] {
        ok_ = true;
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        ok_ = false;
        reject();
    });
}

std::optional<QString> CommentDialog::Ask(const QString& comment, QPoint screen) {
    // Reset before each run, so closing the dialog by the title-bar button, which reaches neither
    // handler, counts as cancel.
    ok_ = false;
    edit_->setText(comment);
    edit_->setFocus();
    move(screen);
    // Blocks until a button or the title-bar close ends the dialog.
    exec();
    if (!ok_) return std::nullopt;
    return edit_->text();
}

}  // namespace kelvane::qt
