#pragma once

// The session bus the desktop's libraries look for (Qt for accessibility, SDL as its sound
// starts). With none named in the environment and none at $XDG_RUNTIME_DIR/bus, libdbus
// "autolaunches" one: it forks the whole player and runs dbus-launch. Where dbus-launch is
// not installed, that fork can only fail, and each library that asks pays for it again: the
// fork, and every page of the player's memory copied on its next write. Naming an address
// that cannot connect ends the same way (no bus) at once.

#include <functional>
#include <string>

namespace kelvane::qt {

struct SessionBusEnvironment {
    std::string Address{};     // DBUS_SESSION_BUS_ADDRESS; empty when unset
    std::string RuntimeDir{};  // XDG_RUNTIME_DIR
    std::string Path{};        // PATH
    // Whether a file exists at the path (and, for programs, may be run).
    std::function<bool(const std::string& path)> exists;
    std::function<bool(const std::string& path)> runnable;

    static SessionBusEnvironment FromProcess();
};

// True when libdbus would find no session bus and could only try to autolaunch one with a
// dbus-launch that is not there.
bool SessionBusLaunchIsDoomed(const SessionBusEnvironment& env);

// Names an address that cannot connect when SessionBusLaunchIsDoomed; else changes nothing.
// Call before any library asks for the bus.
void SkipDoomedSessionBusLaunch();

}  // namespace kelvane::qt
