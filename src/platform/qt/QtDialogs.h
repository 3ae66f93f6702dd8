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
    // Error boxes sit over `main` once it is shown.
    QtDialogs(QueryDialog& query, QWidget& main);

    bool AskYesNo(const std::u16string& question) override;
    void ShowError(const std::string& message) override;
    void ShowWarning(const std::string& message) override;
    // TCommentForm at the main window's client point (166, 204).
    std::optional<std::u16string> InputComment(const std::u16string& comment) override;
    // TConfigForm at screen point (12, 123).
    bool EditOptions(OptionsControls& controls, OptionsSliderSink& sliders) override;

    // Whether ShowError has been called (warnings do not count).
    bool ErrorShown() const { return error_shown_; }

private:
    QWidget* BoxParent() const;

    QueryDialog& query_;
    QWidget& main_;
    CommentDialog* comment_;  // owned by main_
    ConfigDialog* config_;    // owned by main_
    bool error_shown_ = false;
};

}  // namespace kelvane::qt
