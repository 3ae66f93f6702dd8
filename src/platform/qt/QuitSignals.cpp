/*
 * Turns termination signals into an orderly exit through a pipe. The handler only writes a byte to
 * the pipe. A notifier on the read end wakes the event loop, which drains the pipe, marks receipt
 * and exits. The pipe is a file-scope global because a signal handler can reach no object.
 */
#include "platform/qt/QuitSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <array>
#include <cerrno>

namespace kelvane::qt {
namespace {

constexpr std::array<int, 3> kSignals = {SIGTERM, SIGINT, SIGHUP};

// The handler may only write to the pipe; the event loop reads it.
int g_pipe[2] = {-1, -1};

void OnSignal(int) {
    // errno is restored so the interrupted code sees its own value. A failed write on a full pipe
    // can be ignored, since a wake-up is already pending.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(g_pipe[1], &byte, 1);
    errno = saved;
}

}  // namespace

QuitSignals::QuitSignals() {
    // If the pipe cannot be made, no handlers are installed and the signals keep their default
    // action; the destructor then sees -1 and does nothing.
    if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
        char bytes[16];
        // The read end is non-blocking, so draining stops at empty; several signals collapse into
        // one exit.
        while (read(g_pipe[0], bytes, sizeof bytes) > 0) {
        }
        received_ = true;
        QCoreApplication::exit(0);
    });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART resumes system calls that the signal interrupted instead of failing them with
    // EINTR.
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals) sigaction(signal, &action, nullptr);
}

QuitSignals::~QuitSignals() {
    if (g_pipe[0] < 0) return;
    // Default actions are restored before the pipe closes, so a late signal never writes to a
    // closed descriptor.
    for (int signal : kSignals) ::signal(signal, SIG_DFL);
    notifier_.reset();
    close(g_pipe[0]);
    close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

}  // namespace kelvane::qt
