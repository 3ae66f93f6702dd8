/*
 * Switches the window in and out of full screen and remembers which mode is current.
 */
#include "graphics/ScreenMode.h"

namespace kelvane {

void ScreenMode::FullModeWin() {
    windows_.SetFullScreen(true);
    full_ = true;
}

void ScreenMode::ReturnFullModeWin() {
    windows_.SetFullScreen(false);
    full_ = false;
}

}  // namespace kelvane
