#pragma once

// The system file "Save00.dat" and the slot files Save01.dat … Save30.dat of a save folder:
// raw images of SysBlock and ScBlock. Every write goes through a temporary file.

#include <filesystem>
#include <stdexcept>

#include "engine/GameFolder.h"

namespace kelvane {

class ScBlock;
class SysBlock;

// A file that cannot be read (missing, a folder, no permission…) or, when `damaged`, that was
// read but is too short to hold its block.
struct SaveFileError : std::runtime_error {
    SaveFileError(const std::string& what, bool damaged)
        : std::runtime_error(what), damaged(damaged) {}
    bool damaged;
};

class SaveFiles {
public:
    static constexpr int kSlotCount = 30;

    explicit SaveFiles(GameFolder folder) : folder_(std::move(folder)) {}

    const std::filesystem::path& Dir() const { return folder_.Root(); }
    std::filesystem::path SystemPath() const;
    // Slot n (1..30): "Save0n.dat" below 10, "Saven.dat" from 10.
    std::filesystem::path SlotPath(int n) const;

    // Whether the file is there, of whatever type: a folder in its place is not written over.
    bool CheckSystemFile() const;
    // Writes the system file, unless LeaveSystemFileAlone was called.
    void CreateSystemFile(const SysBlock& sys) const;
    // For a system file that is there but cannot be read: the game runs on defaults and must
    // not write them over the player's settings.
    void LeaveSystemFileAlone() { system_file_left_alone_ = true; }
    // Throws SaveFileError when the file cannot be read or is shorter than the block;
    // `sys` is then unchanged.
    void ReadSystemFile(SysBlock& sys) const;
    // Renames a damaged system file to a new "Save00.dat.damaged…" name beside it and
    // returns that name.
    std::filesystem::path KeepDamagedSystemFile() const;

    bool CheckSaveFile(int n) const;
    // Removes the temporary files that an interrupted write left beside the system file and
    // the slots.
    void RemoveStaleTemporaries() const;
    void CreateSaveFile(int n, const ScBlock& sc) const;
    // The file of a slot that had none (at the first start, or found missing): written
    // without a flush of its own, since losing it loses no save.
    void CreateMissingSaveFile(int n, const ScBlock& sc) const;
    void ReadSaveFile(int n, ScBlock& sc) const;

private:
    std::filesystem::path Resolve(const std::string& name) const;

    GameFolder folder_;
    bool system_file_left_alone_ = false;
};

}  // namespace kelvane
