/*
 * Maps the system file and the 30 slots to paths in the game folder, reads their fixed-size block
 * images and writes them through WriteFileAtomically. Reads go through ReadExactly, which fills
 * the caller's block only after the whole size has arrived. The one piece of state,
 * system_file_left_alone_, is set by LeaveSystemFileAlone and turns every later CreateSystemFile
 * call into a no-op.
 */
#include "save/SaveFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <system_error>
#include <vector>

#include "engine/RegularFile.h"
#include "engine/ScBlock.h"
#include "engine/SysBlock.h"
#include "save/AtomicFile.h"

namespace kelvane {
namespace {

// Reads exactly `size` bytes from the start of `path` into `out`.
void ReadExactly(const std::filesystem::path& path, uint8_t* out, size_t size) {
    std::string why;
    FilePtr file = OpenRegularFile(path, why);
    if (!file) throw SaveFileError("cannot read " + path.string() + ": " + why, false);
    // The bytes land in this buffer and reach `out` only once all `size` have been read; a file
    // longer than the block is accepted, and its extra bytes are ignored.
    std::vector<uint8_t> buffer(size);
    size_t got = std::fread(buffer.data(), 1, size, file.get());
    if (std::ferror(file.get())) {
        throw SaveFileError("cannot read " + path.string() + ": " + std::strerror(errno), false);
    }
    // A short file is the only case marked damaged: 100 bytes for a 256-byte block gives "is
    // damaged: 100 of 256 bytes".
    if (got != size) {
        throw SaveFileError(path.string() + " is damaged: " + std::to_string(got) + " of " +
                            std::to_string(size) + " bytes",
                            true);
    }
    std::copy(buffer.begin(), buffer.end(), out);
}

// Anything under that name counts: a folder or a special file is not replaced by a new file.
bool Exists(const std::filesystem::path& path) {
    // An error while checking, such as a folder that cannot be searched, makes exists return
    // false.
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

}  // namespace

std::filesystem::path SaveFiles::Resolve(const std::string& name) const {
    // When folder_.Resolve gives nothing, the plain name under the root is used, so a path is
    // always returned.
    return folder_.Resolve(name).value_or(folder_.Root() / name);
}

std::filesystem::path SaveFiles::SystemPath() const {
    return Resolve("Save00.dat");
}

std::filesystem::path SaveFiles::SlotPath(int n) const {
    char name[32];
    // Slot 3 becomes "Save03.dat" and slot 12 "Save12.dat".
    std::snprintf(name, sizeof name, "Save%02d.dat", n);
    return Resolve(name);
}

bool SaveFiles::CheckSystemFile() const {
    return Exists(SystemPath());
}

void SaveFiles::CreateSystemFile(const SysBlock& sys) const {
    if (system_file_left_alone_) return;
    WriteFileAtomically(SystemPath(), sys.Bytes().data(), sys.Bytes().size());
}

void SaveFiles::ReadSystemFile(SysBlock& sys) const {
    ReadExactly(SystemPath(), sys.Bytes().data(), sys.Bytes().size());
}

std::filesystem::path SaveFiles::KeepDamagedSystemFile() const {
    std::filesystem::path original = SystemPath();
    std::filesystem::path backup = original;
    backup += ".damaged";
    // The first free name wins: with ".damaged" and ".damaged-2" taken, the file goes to
    // ".damaged-3".
    for (int k = 2; Exists(backup); ++k) {
        backup = original;
        backup += ".damaged-" + std::to_string(k);
    }
    std::error_code ec;
    std::filesystem::rename(original, backup, ec);
    if (ec) throw SaveFileError("cannot keep " + original.string() + ": " + ec.message(), false);
    return backup;
}

bool SaveFiles::CheckSaveFile(int n) const {
    return Exists(SlotPath(n));
}

void SaveFiles::RemoveStaleTemporaries() const {
    std::vector<std::filesystem::path> files{SystemPath()};
    for (int n = 1; n <= kSlotCount; ++n) files.push_back(SlotPath(n));
    for (std::filesystem::path temp : files) {
        temp += ".tmp";
        std::error_code ec;
        // Only regular files are removed and errors are ignored, so a folder of that name is kept
        // and one failure does not stop the rest.
        if (std::filesystem::is_regular_file(temp, ec)) std::filesystem::remove(temp, ec);
    }
}

void SaveFiles::CreateSaveFile(int n, const ScBlock& sc) const {
    WriteFileAtomically(SlotPath(n), sc.Bytes().data(), sc.Bytes().size());
}

void SaveFiles::CreateMissingSaveFile(int n, const ScBlock& sc) const {
    WriteFileAtomically(SlotPath(n), sc.Bytes().data(), sc.Bytes().size(), FileSync::Unflushed);
}

void SaveFiles::ReadSaveFile(int n, ScBlock& sc) const {
    ReadExactly(SlotPath(n), sc.Bytes().data(), sc.Bytes().size());
}

}  // namespace kelvane
