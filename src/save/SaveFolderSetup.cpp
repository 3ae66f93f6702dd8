#include "save/SaveFolderSetup.h"

#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "engine/Log.h"
#include "save/AtomicFile.h"

namespace kelvane {
namespace {

// Copies `from` to `to` unless `to` exists; an unreadable original is left with a warning,
// since it stays where it is.
void CopyIfMissing(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(from, ec) || std::filesystem::exists(to, ec)) return;
    std::ifstream in(from, std::ios::binary);
    if (!in.is_open()) {
        Warn("cannot read " + from.string() + "; not copied to " + to.string());
        return;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    WriteFileAtomically(to, bytes.data(), bytes.size());
}

}  // namespace

bool PrepareSaveFolder(const SaveFiles& saves, const SaveFiles& game_saves) {
    std::filesystem::create_directories(saves.Dir());
    if (saves.CheckSystemFile()) return false;
    for (int n = 1; n <= SaveFiles::kSlotCount; ++n) {
        CopyIfMissing(game_saves.SlotPath(n), saves.SlotPath(n));
    }
    CopyIfMissing(game_saves.SystemPath(), saves.SystemPath());
    return true;
}

}  // namespace kelvane
