// RunQtGame as a whole, in child processes: exit statuses, the display check and the
// single-instance lock between two real processes.

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

#include <signal.h>

#include "QtTestSupport.h"
#include "platform/qt/QtRunner.h"

namespace kelvane::qt {

namespace {

class Silence final : public AudioStream {
public:
    void Pull(uint8_t* out, size_t bytes) override { std::memset(out, 0, bytes); }
};

}  // namespace

// The child's game. "close": closes through RequestClose on its first tick. "error": the
// same after an error box during start-up. "hold": plays silence and runs until a signal
// ends it ("shut down" printed) or it is killed. Prints "started" when its start function
// runs.
int RunChildGame(const char* mode, int argc, char** argv) {
    RecordingSink sink;
    Silence silence;
    const auto shut_down = [] { std::puts("shut down"); };
    return RunQtGame(argc, argv, [&](Platform& platform) -> EventSink* {
        std::puts("started");
        std::fflush(stdout);
        if (std::strcmp(mode, "error") == 0) {
            WhenModalOpens([](QWidget* box) { box->close(); });
            platform.GetDialogs().ShowError("ファイルを開けません");
        }
        if (std::strcmp(mode, "hold") != 0) {
            sink.on_tick = [&platform] { platform.RequestClose(); };
        } else {
            platform.Audio().SetStream(&silence);
        }
        platform.SetTickEnabled(true);
        return &sink;
    }, shut_down);
}

namespace {

struct ChildResult {
    int exit_code = -1;
    QString out;
    QString err;
};

class RunQtGameTest : public testing::Test {
protected:
    // A private runtime folder, so the lock is this test's alone.
    QProcessEnvironment Environment(const QString& mode) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KELVANE_QT_CHILD"), mode);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }

    static void Start(QProcess& child, const QProcessEnvironment& env) {
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        ASSERT_TRUE(child.waitForStarted(10000));
    }

    static ChildResult Run(const QProcessEnvironment& env) {
        QProcess child;
        Start(child, env);
        EXPECT_TRUE(child.waitForFinished(30000)) << "child game did not end";
        return {child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1,
                QString::fromUtf8(child.readAllStandardOutput()),
                QString::fromUtf8(child.readAllStandardError())};
    }

    QTemporaryDir runtime_;
};

TEST_F(RunQtGameTest, ExitStatusTellsNormalCloseFromStartUpError) {
    const ChildResult closed = Run(Environment(QStringLiteral("close")));
    EXPECT_EQ(closed.exit_code, 0);
    EXPECT_EQ(closed.out, QStringLiteral("started\n"));

    const ChildResult failed = Run(Environment(QStringLiteral("error")));
    EXPECT_EQ(failed.exit_code, 1);
    EXPECT_EQ(failed.out, QStringLiteral("started\n"));
}

TEST_F(RunQtGameTest, WithoutDisplayExitsWithHintBeforeStarting) {
    QProcessEnvironment env = Environment(QStringLiteral("close"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":4242"));  // no such server
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));

    const ChildResult result = Run(env);
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(result.out, QString());
    EXPECT_EQ(result.err.count(QLatin1Char('\n')), 1) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("--headless"))) << result.err.toStdString();
}

TEST_F(RunQtGameTest, SecondInstanceEndsSilentlyAndDeadHolderIsTakenOver) {
    QProcess first;
    Start(first, Environment(QStringLiteral("hold")));
    ASSERT_TRUE(first.waitForReadyRead(30000));
    ASSERT_EQ(first.readAllStandardOutput(), QByteArray("started\n"));

    const ChildResult second = Run(Environment(QStringLiteral("close")));
    EXPECT_EQ(second.exit_code, 0);
    EXPECT_EQ(second.out, QString()) << "the second instance started a game";
    EXPECT_EQ(second.err, QString());

    // Killed, the first leaves its lock file behind; the next start takes it over.
    first.kill();
    ASSERT_TRUE(first.waitForFinished(10000));
    const ChildResult third = Run(Environment(QStringLiteral("close")));
    EXPECT_EQ(third.exit_code, 0);
    EXPECT_EQ(third.out, QStringLiteral("started\n"));
}

TEST_F(RunQtGameTest, TerminateAndInterruptEndTheGameThroughItsCloseSteps) {
    for (const int signal : {SIGTERM, SIGINT}) {
        QProcess child;
        Start(child, Environment(QStringLiteral("hold")));
        ASSERT_TRUE(child.waitForReadyRead(30000));
        ::kill(static_cast<pid_t>(child.processId()), signal);
        ASSERT_TRUE(child.waitForFinished(10000)) << "signal " << signal << " was ignored";
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0);
        EXPECT_EQ(child.readAllStandardOutput(), QByteArray("started\nshut down\n"));
    }
}

}  // namespace
}  // namespace kelvane::qt
