/*
 * Reads whole files into memory. Writes go to a unique temporary file beside the target, which is
 * filled, synced to disk and renamed over the target. Each failure throws ToolError naming the
 * target path, and failed writes remove the temporary first.
 */
#include "FileIo.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ToolError.h"

namespace kelvane::tool {

std::string ReadWholeFile(const std::string& path) {
    std::error_code ec;
    // The error code is ignored, so a path that cannot be examined falls through to the open and
    // fails there.
    if (std::filesystem::is_directory(path, ec)) throw ToolError(path, 0, "is a folder");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ToolError(path, 0, std::string("cannot open: ") + std::strerror(errno));
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) throw ToolError(path, 0, "read error");
    return std::move(bytes).str();
}

void WriteFileAtomically(const std::string& path, const std::string& bytes) {
    std::string temp = path + ".tmp-XXXXXX";
    // mkstemp fills in the XXXXXX in place and opens the new file exclusively; afterwards temp
    // holds the real name used for cleanup and the rename.
    int fd = mkstemp(temp.data());
    if (fd < 0) throw ToolError(path, 0, std::string("cannot create: ") + std::strerror(errno));
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        // An interrupted write is retried; a failed or zero-byte write removes the temporary and
        // throws.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            int err = errno;
            close(fd);
            std::remove(temp.c_str());
            throw ToolError(path, 0, std::string("write error: ") + std::strerror(err));
        }
        done += static_cast<size_t>(n);
    }
    // mkstemp creates the file private; give it the permissions a plain create would.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    // Syncing before the rename puts the contents on disk before the new name can appear.
    if (fsync(fd) != 0 || close(fd) != 0) {
        int err = errno;
        std::remove(temp.c_str());
        throw ToolError(path, 0, std::string("write error: ") + std::strerror(err));
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::remove(temp.c_str());
        throw ToolError(path, 0, "cannot replace: " + ec.message());
    }
}

}  // namespace kelvane::tool
