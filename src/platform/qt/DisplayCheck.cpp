#include "platform/qt/DisplayCheck.h"

#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QLibraryInfo>
#include <QStringList>

#include "platform/qt/Environment.h"

namespace kelvane::qt {

namespace {

// Opens and closes an X connection. libxcb is loaded the way Qt's xcb plugin gets it, as a
// run-time library, so the player needs neither its headers nor a link to it.
bool XServerAnswers(const std::string& display) {
    if (display.empty()) return false;
    void* library = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return false;
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    auto connect = reinterpret_cast<Connect>(dlsym(library, "xcb_connect"));
    auto has_error = reinterpret_cast<HasError>(dlsym(library, "xcb_connection_has_error"));
    auto disconnect = reinterpret_cast<Disconnect>(dlsym(library, "xcb_disconnect"));
    bool answers = false;
    if (connect != nullptr && has_error != nullptr && disconnect != nullptr) {
        void* connection = connect(display.c_str(), nullptr);
        answers = connection != nullptr && has_error(connection) == 0;
        // Also right for a failed connection, which xcb returns as a static error object.
        disconnect(connection);
    }
    // Left loaded: Qt's xcb plugin needs it next.
    return answers;
}

// Connects to the compositor's socket: WAYLAND_DISPLAY is a name in the runtime folder or an
// absolute path.
bool CompositorAnswers(const DisplayEnvironment& env) {
    if (env.WaylandDisplay.empty() || !env.WaylandPlugin) return false;
    std::string path = env.WaylandDisplay;
    if (path.front() != '/') {
        if (env.RuntimeDir.empty()) return false;
        path = env.RuntimeDir + '/' + path;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    path.copy(address.sun_path, path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool answers =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return answers;
}

}  // namespace

DisplayEnvironment DisplayEnvironment::FromProcess() {
    DisplayEnvironment env;
    env.QpaPlatform = Variable("QT_QPA_PLATFORM");
    env.Display = Variable("DISPLAY");
    env.WaylandDisplay = Variable("WAYLAND_DISPLAY");
    env.RuntimeDir = Variable("XDG_RUNTIME_DIR");
    // The plugin matters only where a compositor is named; looking it up slows every start.
    if (env.WaylandDisplay.empty()) return env;
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                         QStringLiteral("/platforms"));
    env.WaylandPlugin =
        !platforms.entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty();
    return env;
}

DisplayChoice ChooseDisplay(const DisplayEnvironment& env) {
    if (env.QpaPlatform.empty()) {
        if (XServerAnswers(env.Display)) return {true, {}};
        if (CompositorAnswers(env)) return {true, "wayland"};
        return {};
    }
    // Qt tries the listed plugins in order; "name:options" passes options to a plugin.
    const QStringList entries =
        QString::fromStdString(env.QpaPlatform).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& entry : entries) {
        const QString name = entry.section(QLatin1Char(':'), 0, 0);
        if (name == QLatin1String("xcb")) {
            if (XServerAnswers(env.Display)) return {true, {}};
        } else if (name.startsWith(QLatin1String("wayland"))) {
            if (CompositorAnswers(env)) return {true, {}};
        } else {
            // offscreen and minimal need no display; others (eglfs, linuxfb, vnc) cannot be
            // tried from here and are left to Qt.
            return {true, {}};
        }
    }
    return {};
}

}  // namespace kelvane::qt
