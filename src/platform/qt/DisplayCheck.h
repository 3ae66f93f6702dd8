#pragma once

// Whether Qt will be able to open a display. Qt aborts the process when its platform plugin
// cannot connect, so the player checks first and can fail with a hint instead.

#include <string>

namespace kelvane::qt {

// The facts Qt's choice of platform plugin depends on. Empty strings stand for unset
// variables.
struct DisplayEnvironment {
    std::string QpaPlatform{};     // QT_QPA_PLATFORM: plugin names separated by ';'
    std::string Display{};         // DISPLAY
    std::string WaylandDisplay{};  // WAYLAND_DISPLAY
    std::string RuntimeDir{};      // XDG_RUNTIME_DIR
    bool WaylandPlugin = false;    // Qt's Wayland platform plugin is installed

    static DisplayEnvironment FromProcess();
};

struct DisplayChoice {
    bool Available = false;
    // A platform plugin to select before the QApplication exists, when Qt's own default
    // (X11 first) would fail where Wayland works; empty otherwise.
    std::string ForcePlatform;
};

// Tries the X server and the Wayland compositor that the environment names.
DisplayChoice ChooseDisplay(const DisplayEnvironment& env);

}  // namespace kelvane::qt
