#pragma once

// The headless runner's timed input script: one event per line, "MS VERB ARGS…", '#' starts
// a comment.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"

namespace kelvane {

struct InputScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct InputEvent {
    enum class Type {
        KeyDown,
        KeyUp,
        Move,   // pointer to a client point of the main window
        Click,  // pointer there, then a left-button press
        FloatMove,
        FloatClick,
        Wheel,    // `up` tells the direction
        Focus,    // `focus`: which window is in the foreground
        Menu,     // `text`: the item's name
        Answer,   // `yes`
        Comment,  // `text`; `cancel` when the dialog is cancelled
        Options,  // `settings` to set, then "戻る", or the title-bar button when `cancel`
        Close,
        Debug,  // `debug_button`, or none for the window's close and minimise buttons
    };
    enum class FocusTarget { Main, Float, None };
    // A control of the options dialog and the value it is set to.
    struct OptionSetting {
        std::string key;
        int value = 0;
    };

    uint32_t ms = 0;
    int line = 0;
    Type type = Type::Close;
    Key key = Key::Return;
    Point point;
    bool up = false;
    bool yes = false;
    bool cancel = false;
    FocusTarget focus = FocusTarget::Main;
    std::string text;
    std::vector<OptionSetting> settings;
    std::optional<DebugButton> debug_button;
};

// Parses the script; events come back in file order. Throws InputScriptError
// ("name:line: message") on a malformed line.
std::vector<InputEvent> ParseInputScript(std::string_view text, std::string_view name);

}  // namespace kelvane
