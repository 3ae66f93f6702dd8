#pragma once

// What each use of a picture needs, and what the player sees when a picture does not
// provide it. An error means the game visibly breaks (a missing or undecodable picture, white
// around a background, an invisible character or window frame); a warning means the engine
// copes in a way the author may not expect (cropping, an ignored mask, a smaller rule map).

#include <string>
#include <vector>

#include "PictureInspect.h"

namespace kelvane::tool {

enum class PictureRole {
    Background,   // bg, the title screen (11): 800 × 600, no mask
    Character,    // chara: at most 800 × 600, with a mask
    Rule,         // disp 41..46: 800 × 600 grey levels
    WipePattern,  // picture 7: at least 800 × 176
    WindowFrame,  // picture 8: at least 800 × 176, with a mask
    PartsSheet,   // pictures 10 and 12: 800 × 600
};

const char* RoleName(PictureRole role);

struct PictureFinding {
    bool error = false;
    std::string message;  // starts with the role and the picture number
};

// The problems of `info` used as picture `number` in `role`; empty when it fits.
std::vector<PictureFinding> CheckPictureRole(const PictureInfo& info, int number, PictureRole role);

}  // namespace kelvane::tool
