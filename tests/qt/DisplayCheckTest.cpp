// Whether a display can be opened, for environments set up by hand.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QTemporaryDir>

#include "platform/qt/DisplayCheck.h"

namespace kelvane::qt {
namespace {

// A listening Unix socket standing in for a Wayland compositor.
class FakeCompositor {
public:
    // The socket is made in the initializer list. The zero-initialised address keeps its last byte
    // as the terminator, because the path copy stops one byte short of sun_path. Listening is true
    // only if both bind and listen succeed.
    explicit FakeCompositor(const std::string& path) : fd_(socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        listening_ = bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     listen(fd_, 1) == 0;
    }
    // The socket is closed but its path is not unlinked. The compositor is declared after the
    // QTemporaryDir, so it is destroyed first, and the directory's removal then takes the socket
    // file with it.
    ~FakeCompositor() { close(fd_); }
    bool Listening() const { return listening_; }

private:
    int fd_;
    bool listening_ = false;
};

TEST(QtDisplayCheck, ChoosesOnlyADisplayThatAnswers) {
    // The temporary folder gives the socket a unique home; cases point RuntimeDir at it.
    QTemporaryDir runtime;
    const std::string dir = runtime.path().toStdString();
    FakeCompositor compositor(dir + "/wayland-7");
    ASSERT_TRUE(compositor.Listening());
    const std::string no_x = ":4242";  // no X server listens there

    struct Case {
        const char* name;
        DisplayEnvironment env;
        bool available;
        std::string forced;
    };
    // forced is "wayland" only when a compositor is found through WaylandDisplay while QpaPlatform
    // is unset. When QpaPlatform already names wayland, nothing is forced. A semicolon list is
    // tried in order: xcb fails with no X server, and offscreen then succeeds.
    const Case cases[] = {
        {"nothing set", {}, false, ""},
        {"offscreen", {.QpaPlatform = "offscreen"}, true, ""},
        {"minimal with options", {.QpaPlatform = "minimal:enable_fonts"}, true, ""},
        {"plugin Qt must judge", {.QpaPlatform = "vnc"}, true, ""},
        {"X server not answering", {.Display = no_x}, false, ""},
        {"xcb without DISPLAY", {.QpaPlatform = "xcb"}, false, ""},
        {"list falls back", {.QpaPlatform = "xcb;offscreen", .Display = no_x}, true, ""},
        {"compositor answers",
         {.WaylandDisplay = "wayland-7", .RuntimeDir = dir, .WaylandPlugin = true},
         true,
         "wayland"},
        {"compositor by absolute path",
         {.QpaPlatform = "wayland", .WaylandDisplay = dir + "/wayland-7", .WaylandPlugin = true},
         true,
         ""},
        {"compositor without Qt's plugin",
         {.WaylandDisplay = "wayland-7", .RuntimeDir = dir, .WaylandPlugin = false},
         false,
         ""},
        {"no compositor at that name",
         {.WaylandDisplay = "wayland-8", .RuntimeDir = dir, .WaylandPlugin = true},
         false,
         ""},
        {"compositor name without runtime folder",
         {.WaylandDisplay = "wayland-7", .WaylandPlugin = true},
         false,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // ChooseDisplay reads a DisplayEnvironment passed in as a value, so the cases never touch
        // the process environment.
        const DisplayChoice choice = ChooseDisplay(c.env);
        EXPECT_EQ(choice.Available, c.available);
        EXPECT_EQ(choice.ForcePlatform, c.forced);
    }
}

}  // namespace
}  // namespace kelvane::qt
