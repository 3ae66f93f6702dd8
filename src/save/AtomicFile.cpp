/*
 * Writes the whole content to the path plus ".tmp", optionally fsyncs it, closes it, then renames
 * it over the target. Readers of the path therefore see either the old file or the complete new
 * one. Every failure removes the temporary file and throws runtime_error naming the path, the step
 * and the errno text.
 */
#include "save/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace kelvane {
namespace {

[[noreturn]] void Fail(const std::filesystem::path& path, const char* what, int err) {
    throw std::runtime_error("cannot write " + path.string() + ": " + what + ": " +
                             std::strerror(err));
}

}  // namespace

void WriteFileAtomically(const std::filesystem::path& path, const uint8_t* bytes, size_t size,
                         FileSync sync) {
    std::filesystem::path temp = path;
    temp += ".tmp";
    // O_TRUNC discards any temporary file left by an earlier failed write; the 0644 mode is
    // further limited by the umask.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) Fail(path, "open", errno);
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(fd, bytes + done, size - done);
        // An interrupted write is retried without advancing done.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A zero return sets no errno, so EIO is reported for it.
            int err = n < 0 ? errno : EIO;
            ::close(fd);
            ::unlink(temp.c_str());
            Fail(path, "write", err);
        }
        done += static_cast<size_t>(n);
    }
    // Only FileSync::Full pays for an fsync. errno is captured right away, because close may
    // change it.
    int synced = sync == FileSync::Full ? ::fsync(fd) : 0;
    int sync_err = errno;
    // close is checked as well, since delayed write errors can surface there; a sync failure's
    // error takes precedence in the message.
    if (::close(fd) != 0 || synced != 0) {
        int err = synced != 0 ? sync_err : errno;
        ::unlink(temp.c_str());
        Fail(path, "flush", err);
    }
    // On POSIX, rename replaces an existing target in one step, so no moment exists without a file
    // at the path.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        Fail(path, "rename", err);
    }
}

}  // namespace kelvane
