#include "platform/qt/QtRunner.h"

#include <QApplication>
#include <cstdio>
#include <memory>

#include "platform/qt/DisplayCheck.h"
#include "platform/qt/MainWindow.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QuitSignals.h"
#include "platform/qt/SessionBus.h"
#include "platform/qt/SingleInstance.h"

namespace kelvane {

int RunQtGame(int argc, char** argv, const std::function<EventSink*(Platform&)>& start,
              const std::function<void()>& shut_down) {
    qt::SkipDoomedSessionBusLaunch();
    const qt::DisplayChoice display = qt::ChooseDisplay(qt::DisplayEnvironment::FromProcess());
    if (!display.Available) {
        std::fputs("kelvane: cannot open a display; use --headless to play without a window\n",
                   stderr);
        return 2;
    }
    if (!display.ForcePlatform.empty()) {
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(display.ForcePlatform));
    }

    // Held until exit; the file goes with the process, or is taken over once it is dead.
    static std::unique_ptr<qt::SingleInstance> instance;
    instance = std::make_unique<qt::SingleInstance>(
        qt::SingleInstance::PathFor(QStringLiteral("ORBE300EXE")));
    // A lock that cannot be made at all does not keep the game from starting.
    if (instance->Acquire() == qt::SingleInstance::Result::HeldElsewhere) return 0;

    QApplication app(argc, argv);
    // Only the name: a display name would be appended to every window caption.
    QApplication::setApplicationName(QStringLiteral("Kelvane"));

    // From here on a signal waits for the event loop, which it then ends.
    const qt::QuitSignals signals_;
    qt::QtPlatform platform;
    // The sound device opens while the game reads its files and pictures.
    platform.Audio().OpenAhead();
    EventSink* const sink = start(platform);
    if (sink == nullptr) return 1;
    const bool start_failed = platform.ErrorShown();
    platform.AttachSink(sink);
    // Queued, so that a close agreed to before the loop runs still ends it.
    QObject::connect(&platform.Main(), &qt::MainWindow::Closed, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    platform.Main().show();
    QApplication::exec();
    if (signals_.Received() && shut_down) shut_down();
    return start_failed ? 1 : 0;
}

}  // namespace kelvane
