#pragma once

// Window and full-screen modes. Full screen scales the picture on the monitor as it is
// instead of switching the display to 800 x 600, so no other program's window moves and there
// is no list of windows to save and put back.

#include "platform/Platform.h"

namespace kelvane {

class ScreenMode {
public:
    explicit ScreenMode(Windows& windows) : windows_(windows) {}

    void FullModeWin();
    void ReturnFullModeWin();
    bool Full() const { return full_; }

private:
    Windows& windows_;
    bool full_ = false;
};

}  // namespace kelvane
