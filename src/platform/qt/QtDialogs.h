#pragma once

// The engine's modal dialogs and error message boxes.

#include "platform/Platform.h"

class QWidget;

namespace kelvane::qt {

class CommentDialog;
class ConfigDialog;
class QueryDialog;

class QtDialogs final : public Dialogs {
public:
    // The dialogs belong to `main` and are made when first needed (making them all would
    // slow the start); error boxes sit over `main` once it is shown.
    explicit QtDialogs(QWidget& main);

    bool AskYesNo(const std::u16string& question) override;
    void ShowError(const std::string& message) override;
    void ShowWarning(const std::string& message) override;
    // TCommentForm at the main window's client point (166, 204).
    std::optional<std::u16string> InputComment(const std::u16string& comment) override;
    // TConfigForm at screen point (12, 123).
    bool EditOptions(OptionsControls& controls, OptionsSliderSink& sliders) override;

    // Whether ShowError has been called (warnings do not count).
    bool ErrorShown() const { return error_shown_; }

    QueryDialog& Query();

private:
    QWidget* BoxParent() const;

    QWidget& main_;
    QueryDialog* query_ = nullptr;      // owned by main_
    CommentDialog* comment_ = nullptr;  // owned by main_
    ConfigDialog* config_ = nullptr;    // owned by main_
    bool error_shown_ = false;
};

}  // namespace kelvane::qt
