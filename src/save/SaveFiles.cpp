#include "save/SaveFiles.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <system_error>
#include <vector>

#include "engine/ScBlock.h"
#include "engine/SysBlock.h"
#include "save/AtomicFile.h"

namespace kelvane {
namespace {

// Reads exactly `size` bytes from the start of `path` into `out`.
void ReadExactly(const std::filesystem::path& path, uint8_t* out, size_t size) {
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "rb"));
    if (!file) throw SaveFileError("cannot read " + path.string());
    std::vector<uint8_t> buffer(size);
    size_t got = std::fread(buffer.data(), 1, size, file.get());
    if (got != size) {
        throw SaveFileError(path.string() + " is damaged: " + std::to_string(got) + " of " +
                            std::to_string(size) + " bytes");
    }
    std::copy(buffer.begin(), buffer.end(), out);
}

bool Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

std::filesystem::path SaveFiles::Resolve(const std::string& name) const {
    return folder_.Resolve(name).value_or(folder_.Root() / name);
}

std::filesystem::path SaveFiles::SystemPath() const {
    return Resolve("Save00.dat");
}

std::filesystem::path SaveFiles::SlotPath(int n) const {
    char name[32];
    std::snprintf(name, sizeof name, "Save%02d.dat", n);
    return Resolve(name);
}

bool SaveFiles::CheckSystemFile() const {
    return Exists(SystemPath());
}

void SaveFiles::CreateSystemFile(const SysBlock& sys) const {
    WriteFileAtomically(SystemPath(), sys.Bytes().data(), sys.Bytes().size());
}

void SaveFiles::ReadSystemFile(SysBlock& sys) const {
    ReadExactly(SystemPath(), sys.Bytes().data(), sys.Bytes().size());
}

std::filesystem::path SaveFiles::KeepDamagedSystemFile() const {
    std::filesystem::path original = SystemPath();
    std::filesystem::path backup = original;
    backup += ".damaged";
    for (int k = 2; Exists(backup); ++k) {
        backup = original;
        backup += ".damaged-" + std::to_string(k);
    }
    std::error_code ec;
    std::filesystem::rename(original, backup, ec);
    if (ec) throw SaveFileError("cannot keep " + original.string() + ": " + ec.message());
    return backup;
}

bool SaveFiles::CheckSaveFile(int n) const {
    return Exists(SlotPath(n));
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
