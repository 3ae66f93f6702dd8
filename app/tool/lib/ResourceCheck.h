#pragma once

// The checks that need the game folder: pictures (present, decodable, fit for their use),
// music, effect and voice files, jumps and calls into other scripts, the scripts of the
// scenes the game unlocks, and what the engine itself loads (pictures 7, 8 and 10, script 1,
// and with the title menu pictures 11 and 12, its music and the extras screens). Only
// immediate operands are checked; a variable can name anything at run time.

#include <set>
#include <string>
#include <utility>

#include "CheckReport.h"
#include "CheckedScript.h"
#include "GameFiles.h"
#include "PictureRoles.h"

namespace kelvane::tool {

class ResourceCheck {
public:
    ResourceCheck(GameFiles& game, CheckReport& report) : game_(game), report_(report) {}

    // Pictures 7, 8 and 10, which the engine loads at start-up, and script 1, which it runs
    // first.
    void CheckStartFiles();
    // Problems of live step `step`.
    void CheckStep(const CheckedScript& script, size_t step);

private:
    // Property problems of a picture are reported at its first use in each role; a missing
    // picture at every use.
    void UsePicture(int number, PictureRole role, const std::string& where);
    void NeedFile(const std::string& path, const char* what, const std::string& where);
    void CheckJumpAway(const CheckedScript& script, size_t step);
    void CheckSceneUnlock(const TScriptStep& step, const std::string& where);
    void CheckTitleMenu(const std::string& where);

    GameFiles& game_;
    CheckReport& report_;
    std::set<std::pair<int, PictureRole>> checkedUses_;
    std::set<int> checkedScenes_;
    bool titleChecked_ = false;
};

}  // namespace kelvane::tool
