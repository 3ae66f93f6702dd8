#include "platform/qt/SingleInstance.h"

#include <unistd.h>

#include <QDir>
#include <QFileInfo>

namespace kelvane::qt {

SingleInstance::SingleInstance(const QString& path) : lock_(path) {
    // A running game may hold the lock for hours: only a dead holder makes it stale.
    lock_.setStaleLockTime(0);
}

SingleInstance::Result SingleInstance::Acquire() {
    if (lock_.tryLock(0)) return Result::Acquired;
    return lock_.error() == QLockFile::LockFailedError ? Result::HeldElsewhere
                                                       : Result::Unavailable;
}

QString SingleInstance::PathFor(const QString& name) {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) {
        return runtime + QLatin1Char('/') + name + QStringLiteral(".lock");
    }
    return QDir::tempPath() + QLatin1Char('/') + name + QLatin1Char('-') +
           QString::number(getuid()) + QStringLiteral(".lock");
}

}  // namespace kelvane::qt
