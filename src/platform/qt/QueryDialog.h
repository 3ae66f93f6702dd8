#pragma once

// TQueryForm, the yes/no dialog: one question, "OK" and "キャンセル".

#include <QDialog>

class QLabel;

namespace kelvane::qt {

class QueryDialog final : public QDialog {
public:
    explicit QueryDialog(QWidget* parent);

    // Centres the dialog on the screen and shows `question` modally. True for "OK", false
    // for "キャンセル" or the title-bar button.
    bool Ask(const QString& question);

private:
    QLabel* label_;
    bool answer_ = false;  // DialogOk
};

}  // namespace kelvane::qt
