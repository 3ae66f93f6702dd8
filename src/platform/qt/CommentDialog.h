#pragma once

// TCommentForm, the save-comment dialog: one edit line, "セーブ" and "キャンセル".

#include <QDialog>
#include <optional>

class QLineEdit;

namespace kelvane::qt {

class CommentDialog final : public QDialog {
public:
    explicit CommentDialog(QWidget* parent);

    // Shows the dialog modally with `comment` in the edit box, its top-left corner at
    // `screen`. The edited text for "セーブ"; nothing for "キャンセル" or the title-bar button.
    std::optional<QString> Ask(const QString& comment, QPoint screen);

private:
    QLineEdit* edit_;
    bool ok_ = false;  // DialogOk
};

}  // namespace kelvane::qt
