#include "platform/qt/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <string>

namespace kelvane::qt {

SingleInstance::SingleInstance(const QString& path) : path_(path) {}

SingleInstance::~SingleInstance() {
    // The file stays: removing it could part a process that opened it meanwhile from the
    // next one. Closing lets go of the lock.
    if (fd_ >= 0) close(fd_);
}

SingleInstance::Result SingleInstance::Acquire() {
    if (fd_ >= 0) return Result::Acquired;
    // Not inherited by programs the game starts, which would hold the lock after it ends.
    const int fd = open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return Result::Unavailable;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        close(fd);
        return held ? Result::HeldElsewhere : Result::Unavailable;
    }
    fd_ = fd;
    // The holder's process id, for a person who wonders who holds it; nothing reads it.
    const std::string id = std::to_string(getpid()) + '\n';
    if (ftruncate(fd_, 0) == 0) {
        [[maybe_unused]] const ssize_t written = write(fd_, id.data(), id.size());
    }
    return Result::Acquired;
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
