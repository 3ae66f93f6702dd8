#pragma once

// The single-instance guard: a lock on a file that one process of the user holds for its life.

#include <QString>

namespace kelvane::qt {

class SingleInstance {
public:
    enum class Result {
        Acquired,       // this process holds the lock
        HeldElsewhere,  // another live process holds it
        Unavailable,    // the lock file cannot be made (folder missing, no permission)
    };

    explicit SingleInstance(const QString& path);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // The lock is the kernel's and ends with its holder, however that ends: a file left by a
    // process that no longer runs is simply locked again.
    Result Acquire();

    // Where the lock called `name` lives for the current user: the runtime folder, or the
    // temporary folder with the user id in the file name.
    static QString PathFor(const QString& name);

private:
    QString path_;
    int fd_ = -1;
};

}  // namespace kelvane::qt
