// The single-instance lock within one process (between processes: RunnerTest).

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "platform/qt/SingleInstance.h"

namespace kelvane::qt {
namespace {

TEST(QtSingleInstance, OneHolderAtATime) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ORBE300EXE.lock"));
    {
        SingleInstance first(path);
        ASSERT_EQ(first.Acquire(), SingleInstance::Result::Acquired);
        SingleInstance second(path);
        EXPECT_EQ(second.Acquire(), SingleInstance::Result::HeldElsewhere);
    }
    {
        SingleInstance after_exit(path);
        EXPECT_EQ(after_exit.Acquire(), SingleInstance::Result::Acquired);
    }

    // A file left behind names a process that runs (here this one, as after the id was used
    // again): only a held lock counts.
    {
        QFile left(path);
        ASSERT_TRUE(left.open(QIODevice::WriteOnly | QIODevice::Truncate));
        left.write(QByteArray::number(QCoreApplication::applicationPid()) + "\nkelvane\n");
    }
    SingleInstance over_a_stale_file(path);
    EXPECT_EQ(over_a_stale_file.Acquire(), SingleInstance::Result::Acquired);

    SingleInstance nowhere(dir.filePath(QStringLiteral("missing/ORBE300EXE.lock")));
    EXPECT_EQ(nowhere.Acquire(), SingleInstance::Result::Unavailable);
}

}  // namespace
}  // namespace kelvane::qt
