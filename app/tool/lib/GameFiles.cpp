/*
 * Opens the game's two archives once and serves scripts and pictures from them on demand. Each is
 * cached by number, so it is read, and any problem reported, only once. An archive that is missing
 * or fails to open is reported in the shared report and left empty. HoldsScript is then false for
 * every number, so ScriptNumbers is empty and Script returns nothing. Loose files are found
 * through GameFolder::Resolve.
 */
#include "GameFiles.h"

#include "archive/ScriptTable.h"

namespace kelvane::tool {
namespace {

std::optional<IfpArchive> OpenArchive(const GameFolder& folder, const char* name,
                                      CheckReport& report) {
    std::optional<std::filesystem::path> path = folder.Resolve(name);
    std::error_code ec;
    // A name that does not resolve and a path that is not a regular file, such as a folder, are
    // reported alike.
    if (!path || !std::filesystem::is_regular_file(*path, ec)) {
        report.Error(name, "not found in the game folder");
        return std::nullopt;
    }
    try {
        return IfpArchive::Open(*path);
    } catch (const ArchiveError& e) {
        report.Error(name, e.what());
        return std::nullopt;
    }
}

}  // namespace

GameFiles::GameFiles(const std::filesystem::path& dir, CheckReport& report)
    : folder_(dir), report_(report) {
    grp_ = OpenArchive(folder_, "GRP.IFP", report);
    scr_ = OpenArchive(folder_, "SCR.IFP", report);
}

std::vector<int> GameFiles::ScriptNumbers() const {
    std::vector<int> numbers;
    for (int i = 0; i < kIfpEntryCount; ++i) {
        if (HoldsScript(i)) numbers.push_back(i);
    }
    return numbers;
}

bool GameFiles::HoldsScript(int number) const {
    return scr_ && number >= 0 && number < kIfpEntryCount &&
           scr_->Directory()[static_cast<size_t>(number)].Kind == kKindScript;
}

const CheckedScript* GameFiles::Script(int number) {
    if (!HoldsScript(number)) return nullptr;
    auto found = scripts_.find(number);
    if (found != scripts_.end()) return found->second.get();
    // operator[] inserts an empty pointer before reading. A script that fails to read or is
    // refused stays cached as null, so later calls return null from the lookup above without
    // reading or reporting again.
    std::unique_ptr<CheckedScript>& script = scripts_[number];
    std::optional<std::vector<uint8_t>> bytes = scr_->ReadScript(number);
    if (!bytes) return nullptr;
    std::string where = "script " + std::to_string(number);
    // A script image that ParseScriptImage rejects is reported under "script N".
    if (!ParseScriptImage(*bytes, "SCR.IFP " + where)) {
        report_.Error(where, "the engine refuses this script image and keeps the one before");
        return nullptr;
    }
    script = std::make_unique<CheckedScript>(
        number, ModelFromImage(
                    std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size())));
    return script.get();
}

const PictureInfo& GameFiles::Picture(int number) {
    auto found = pictures_.find(number);
    if (found != pictures_.end()) return found->second;
    // grp_ is dereferenced without a check, so callers must confirm HasPictures first.
    return pictures_.emplace(number, InspectPicture(*grp_, number)).first->second;
}

bool GameFiles::FileExists(std::string_view relative) const {
    // Nothing resolved and a folder both count as missing.
    std::optional<std::filesystem::path> path = folder_.Resolve(relative);
    std::error_code ec;
    return path && std::filesystem::is_regular_file(*path, ec);
}

}  // namespace kelvane::tool
