/*
 * Implements the engine's dialogs with Qt. Yes/no questions, comment input and options go to
 * dialogs created on first use with the main window as parent. Errors and warnings go to modal
 * message boxes, and errors also set the flag that ErrorShown reports.
 */
#include "platform/qt/QtDialogs.h"

#include <QMessageBox>

#include "platform/qt/CommentDialog.h"
#include "platform/qt/ConfigDialog.h"
#include "platform/qt/QueryDialog.h"

namespace kelvane::qt {

namespace {

void ShowBox(QMessageBox::Icon icon, const std::string& message, QWidget* parent) {
    QMessageBox box(icon, QStringLiteral("Kelvane"), QString::fromStdString(message),
                    QMessageBox::Ok, parent);
    // exec blocks in a nested event loop until the box is dismissed.
    box.exec();
}

}  // namespace

QtDialogs::QtDialogs(QWidget& main) : main_(main) {}

QueryDialog& QtDialogs::Query() {
    // Made once and reused after that; main_ is its parent, so main_ deletes it.
    if (query_ == nullptr) query_ = new QueryDialog(&main_);
    return *query_;
}

bool QtDialogs::AskYesNo(const std::u16string& question) {
    return Query().Ask(QString::fromStdU16String(question));
}

std::optional<std::u16string> QtDialogs::InputComment(const std::u16string& comment) {
    if (comment_ == nullptr) comment_ = new CommentDialog(&main_);
    std::optional<QString> text =
        comment_->Ask(QString::fromStdU16String(comment), main_.mapToGlobal(QPoint(166, 204)));
    if (!text) return std::nullopt;
    return text->toStdU16String();
}

bool QtDialogs::EditOptions(OptionsControls& controls, OptionsSliderSink& sliders) {
    if (config_ == nullptr) config_ = new ConfigDialog(&main_);
    return config_->Edit(controls, sliders);
}

void QtDialogs::ShowError(const std::string& message) {
    // Set before the box opens, so ErrorShown is already true while the box is up.
    error_shown_ = true;
    ShowBox(QMessageBox::Critical, message, BoxParent());
}

void QtDialogs::ShowWarning(const std::string& message) {
    ShowBox(QMessageBox::Warning, message, BoxParent());
}

// Over the main window once it is shown; during start-up a box of its own.
QWidget* QtDialogs::BoxParent() const {
    return main_.isVisible() ? &main_ : nullptr;
}

}  // namespace kelvane::qt
