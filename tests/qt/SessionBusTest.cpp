// When libdbus could only fork a dbus-launch that is not there, the player names a bus
// address that fails at once instead; wherever a bus may be found it leaves things alone.

#include <gtest/gtest.h>

#include <set>

#include "platform/qt/SessionBus.h"

namespace kelvane::qt {
namespace {

TEST(SessionBusTest, OnlyAnAutolaunchWithoutItsLauncherIsSkipped) {
    struct Case {
        const char* what;
        std::string address, runtime_dir, path;
        std::set<std::string> files;  // all of them runnable
        bool doomed;
    };
    const Case cases[] = {
        {"nothing anywhere", "", "/run/user/1", "/usr/local/bin:/usr/bin", {}, true},
        {"no PATH at all", "", "", "", {}, true},
        {"a bus named", "unix:path=/run/user/1/bus", "", "", {}, false},
        {"the user bus of the session manager", "", "/run/user/1", "", {"/run/user/1/bus"},
         false},
        {"the launcher where libdbus is installed", "", "", "/opt/bin",
         {"/usr/bin/dbus-launch"}, false},
        {"the launcher on the PATH", "", "", "/usr/local/bin:/opt/x/bin",
         {"/opt/x/bin/dbus-launch"}, false},
        {"an empty PATH entry is the working folder", "", "", "/usr/local/bin::/opt",
         {"./dbus-launch"}, false},
    };
    for (const Case& c : cases) {
        SessionBusEnvironment env;
        env.Address = c.address;
        env.RuntimeDir = c.runtime_dir;
        env.Path = c.path;
        env.exists = [&](const std::string& path) { return c.files.count(path) > 0; };
        env.runnable = env.exists;
        EXPECT_EQ(SessionBusLaunchIsDoomed(env), c.doomed) << c.what;
    }
}

}  // namespace
}  // namespace kelvane::qt
