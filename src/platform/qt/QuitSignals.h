#pragma once

// SIGTERM, SIGINT and SIGHUP (a session ending, a terminal's Ctrl+C or hang-up) end the
// event loop the way closing the window would, instead of killing the process with the
// settings unsaved.

#include <QObject>
#include <memory>

class QSocketNotifier;

namespace kelvane::qt {

class QuitSignals final : public QObject {
public:
    // Installs the handlers; a signal then quits the application's event loops.
    QuitSignals();
    ~QuitSignals() override;

    bool Received() const { return received_; }

private:
    std::unique_ptr<QSocketNotifier> notifier_;
    bool received_ = false;
};

}  // namespace kelvane::qt
