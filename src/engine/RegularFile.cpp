/*
 * Opens without blocking and checks with fstat that the target is a regular file. It then clears
 * O_NONBLOCK so later reads block normally, and wraps the descriptor in a FILE.
 */
#include "engine/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kelvane {

FilePtr OpenRegularFile(const std::filesystem::path& path, std::string& why) {
    // Non-blocking, so that opening a FIFO without a writer returns at once.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return nullptr;
    }
    struct stat info {};
    // When fstat fails, info stays zeroed and the reason reads "is not a regular file".
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        why = S_ISDIR(info.st_mode) ? "is a folder" : "is not a regular file";
        ::close(fd);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FilePtr file(::fdopen(fd, "rb"));
    // On fdopen failure the descriptor is closed here; on success the FILE owns it.
    if (!file) {
        why = std::strerror(errno);
        ::close(fd);
    }
    return file;
}

}  // namespace kelvane
