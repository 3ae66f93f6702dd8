/*
 * Builds a fixed-size modal yes/no dialog: one centred label and two buttons at fixed pixel
 * positions. Each button's click handler records answer_ and closes the dialog. Ask resets the
 * answer, sets the question text, centres the dialog and blocks in exec, then returns whatever the
 * buttons recorded.
 */
#include "platform/qt/QueryDialog.h"

#include <QLabel>
#include <QPushButton>

#include "platform/qt/JapaneseFont.h"
#include "platform/qt/ScreenCentre.h"

namespace kelvane::qt {

namespace {

// With CustomizeWindowHint, the title bar carries only the hints listed here; together with the
// fixed size, this leaves a title, system menu and close button.
constexpr Qt::WindowFlags kFlags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint |
                                   Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& text, int x) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Both buttons share one row, y 56 and height 25, within the 91-pixel height; only x differs
    // (56 and 160).
    button->setGeometry(x, 56, 75, 25);
    // Neither is the default button: Return presses the focused one, as on a dialog whose
    // buttons carry no default or cancel mark.
    button->setDefault(false);
    return button;
}

}  // namespace

// The label is parented to the dialog, which deletes it.
QueryDialog::QueryDialog(QWidget* parent) : QDialog(parent, kFlags), label_(new QLabel(this)) {
    setObjectName(QStringLiteral("QueryForm"));
    setWindowTitle(QStringLiteral("確認"));
    setFixedSize(288, 91);

    label_->setObjectName(QStringLiteral("Label1"));
    label_->setGeometry(8, 16, 265, 17);
    label_->setAlignment(Qt::AlignCenter);
    label_->setFont(JapaneseFont(JapaneseFace::PGothic, 16));

    QPushButton* ok = MakeButton(this, QStringLiteral("OkButton"), QStringLiteral("OK"), 56);
    QPushButton* cancel =
        MakeButton(this, QStringLiteral("CancelButton"), QStringLiteral("キャンセル"), 160);
    connect(ok, &QPushButton::clicked, this, [this] {
        answer_ = true;
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        answer_ = false;
        reject();
    });
}

bool QueryDialog::Ask(const QString& question) {
    // This reset is needed because closing by the title-bar button rejects without touching
    // answer_. Without it, a previous "OK" would be returned again.
    answer_ = false;
    label_->setText(question);
    CentreOnScreen(*this);
    // The exec result is ignored; answer_, set by the button handlers, is the answer.
    exec();
    return answer_;
}

}  // namespace kelvane::qt
