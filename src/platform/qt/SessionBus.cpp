/*
 * Gathers the bus-related environment variables and two file checks into a SessionBusEnvironment.
 * The decision function tests them in order: an address, the runtime folder's bus socket, the
 * installed launcher, then each PATH folder. Only when all fail does SkipDoomedSessionBusLaunch
 * name an unreachable address. The checks are function objects, so the decision can run with other
 * answers than the real file system.
 */
#include "platform/qt/SessionBus.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "platform/qt/Environment.h"

namespace kelvane::qt {

namespace {

// Where libdbus looks for dbus-launch: its own installation folder, then the PATH.
constexpr char kInstalledLauncher[] = "/usr/bin/dbus-launch";

}  // namespace

SessionBusEnvironment SessionBusEnvironment::FromProcess() {
    SessionBusEnvironment env;
    env.Address = Variable("DBUS_SESSION_BUS_ADDRESS");
    env.RuntimeDir = Variable("XDG_RUNTIME_DIR");
    env.Path = Variable("PATH");
    env.exists = [](const std::string& path) {
        struct stat info {};
        return stat(path.c_str(), &info) == 0;
    };
    env.runnable = [](const std::string& path) {
        struct stat info {};
        // A path counts as runnable only if it is a regular file with execute permission, so a
        // folder named dbus-launch does not count.
        return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
               access(path.c_str(), X_OK) == 0;
    };
    return env;
}

bool SessionBusLaunchIsDoomed(const SessionBusEnvironment& env) {
    // Any address that is set counts, reachable or not, because libdbus then uses it and does not
    // autolaunch.
    if (!env.Address.empty()) return false;
    if (!env.RuntimeDir.empty() && env.exists(env.RuntimeDir + "/bus")) return false;
    if (env.runnable(kInstalledLauncher)) return false;
    std::istringstream folders(env.Path);
    std::string folder;
    // For example, PATH "/usr/local/bin::/bin" yields "/usr/local/bin", "" and "/bin", and the
    // empty entry is checked as "./dbus-launch".
    while (std::getline(folders, folder, ':')) {
        if (folder.empty()) folder = ".";  // an empty entry is the working folder
        if (env.runnable(folder + "/dbus-launch")) return false;
    }
    return true;
}

void SkipDoomedSessionBusLaunch() {
    if (!SessionBusLaunchIsDoomed(SessionBusEnvironment::FromProcess())) return;
    // This is reached only when the address was unset or empty, so overwriting replaces nothing
    // the user named.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/no-session-bus", 1);
}

}  // namespace kelvane::qt
