#pragma once

// The single-instance guard: a lock file that one process of the user holds for its life.

#include <QLockFile>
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

    // A lock left by a process that no longer runs is taken over.
    Result Acquire();

    // Where the lock called `name` lives for the current user: the runtime folder, or the
    // temporary folder with the user id in the file name.
    static QString PathFor(const QString& name);

private:
    QLockFile lock_;
};

}  // namespace kelvane::qt
