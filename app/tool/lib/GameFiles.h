#pragma once

// The files of a game folder as the checker reads them: the two archives (found in any
// letter case, as the engine finds them), the scripts and pictures inside, and the sound
// files beside them.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "CheckReport.h"
#include "CheckedScript.h"
#include "PictureInspect.h"
#include "archive/IfpArchive.h"
#include "engine/GameFolder.h"

namespace kelvane::tool {

class GameFiles {
public:
    // Opens GRP.IFP and SCR.IFP; one that cannot be opened is reported as an error, and the
    // checks that need it are left out.
    GameFiles(const std::filesystem::path& dir, CheckReport& report);

    bool HasScripts() const { return scr_.has_value(); }
    bool HasPictures() const { return grp_.has_value(); }

    // The numbers of the script entries of SCR.IFP, in order.
    std::vector<int> ScriptNumbers() const;
    // Whether entry `number` of SCR.IFP is a script.
    bool HoldsScript(int number) const;
    // Script `number`; nothing when the entry is not a script or the engine refuses its image
    // (reported once, as an error of that script).
    const CheckedScript* Script(int number);
    // Picture `number` (0..2047) of GRP.IFP, inspected once. Needs HasPictures().
    const PictureInfo& Picture(int number);
    // Whether the file at `relative` ("/" or "\" separated) exists in the folder.
    bool FileExists(std::string_view relative) const;

private:
    GameFolder folder_;
    CheckReport& report_;
    std::optional<IfpArchive> grp_;
    std::optional<IfpArchive> scr_;
    std::map<int, std::unique_ptr<CheckedScript>> scripts_;
    std::map<int, PictureInfo> pictures_;
};

}  // namespace kelvane::tool
