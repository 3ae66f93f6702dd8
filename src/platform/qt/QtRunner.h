#pragma once

// The desktop player's entry point: display check, single-instance guard, Qt application,
// windows, engine start-up and event loop.

#include <functional>

#include "platform/Platform.h"

namespace kelvane {

// Runs the game on the Qt desktop and returns the process exit status:
//  2  no display can be opened (one line on stderr suggests --headless); nothing else ran.
//  0  another instance holds the lock "ORBE300EXE": returns at once, showing nothing.
//  0  the main window was closed normally, or
//  1  an error message box was shown while `start` ran, or `start` returned null.
// `start` runs once the windows exist (main window still hidden) and returns the engine that
// receives events; it may call ShowError. The platform lives until this function returns:
// the engine must stay valid until then and must not use the platform afterwards. The
// instance lock is kept until the process ends. When SIGTERM, SIGINT or SIGHUP ends the
// event loop instead of the window closing, `shut_down` runs while the platform still lives
// (the engine's close steps without the question) and the status is 0.
int RunQtGame(int argc, char** argv, const std::function<EventSink*(Platform&)>& start,
              const std::function<void()>& shut_down = {});

}  // namespace kelvane
