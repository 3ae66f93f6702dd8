/*
 * Checks script steps and start-up needs against the game folder through GameFiles and reports
 * into CheckReport. CheckStep dispatches on the opcode and looks only at immediate operands.
 * Picture uses go through UsePicture, which runs CheckPictureRole and tracks number and role pairs
 * in checkedUses_; file uses go through NeedFile. Jumps, scene unlocks and the title menu have
 * their own helpers, and checkedScenes_ and titleChecked_ make the last two report at most once
 * per scene and once in all.
 */
#include "ResourceCheck.h"

#include <vector>

#include "SoundPaths.h"

namespace kelvane::tool {
namespace {

constexpr int kFirstScene = 101;
constexpr int kLastScene = 130;
constexpr int kTitleMusic = 1;
constexpr int kMusicRoomPieces = 7;
// Backgrounds and parts sheets of the album menu, the music room, the picture album pages
// and the scene album pages.
constexpr int kExtrasPictures[] = {13, 14, 15, 16, 21, 22, 23, 24, 25, 26, 31, 32, 33, 34, 35, 36};

// Excludes 0 and negative numbers; the upper bound is exclusive.
bool InPictureRange(int number) {
    return number > 0 && number < kIfpEntryCount;
}

// Also joins file paths; an empty list gives an empty string.
std::string JoinNumbers(const std::vector<std::string>& items) {
    std::string joined;
    for (const std::string& item : items) joined += (joined.empty() ? "" : ", ") + item;
    return joined;
}

}  // namespace

void ResourceCheck::CheckStartFiles() {
    if (game_.HasPictures()) {
        UsePicture(7, PictureRole::WipePattern, "GRP.IFP");
        UsePicture(8, PictureRole::WindowFrame, "GRP.IFP");
        UsePicture(10, PictureRole::PartsSheet, "GRP.IFP");
    }
    if (game_.HasScripts() && !game_.HoldsScript(1)) {
        report_.Error("SCR.IFP", "script 1, which the engine runs first, is missing");
    }
}

void ResourceCheck::CheckStep(const CheckedScript& script, size_t at) {
    const TScriptStep& step = script.Steps()[at];
    std::string where = script.Where(at);
    switch (step.Code) {
        case OpBg:
            if (auto picture = Immediate(step, 0); picture && InPictureRange(*picture)) {
                UsePicture(*picture, PictureRole::Background, where);
            }
            break;
        case OpChara: {
            std::optional<int16_t> layer = Immediate(step, 0);
            std::optional<int16_t> picture = Immediate(step, 1);
            // A layer that is not immediate is treated as possibly 1 or 2; any other immediate
            // layer is skipped.
            if ((!layer || *layer == 1 || *layer == 2) && picture && InPictureRange(*picture)) {
                UsePicture(*picture, PictureRole::Character, where);
            }
            break;
        }
        case OpDisp:
            // Effects 41..46 use the picture with the effect's own number as their rule.
            if (auto effect = Immediate(step, 0); effect && *effect >= 41 && *effect <= 46) {
                UsePicture(*effect, PictureRole::Rule, where);
            }
            break;
        case OpBgm:
            if (auto number = Immediate(step, 0); number && *number != 0) {
                NeedFile(MusicPath(*number), "music", where);
            }
            break;
        case OpSe: {
            std::optional<int16_t> channel = Immediate(step, 0);
            std::optional<int16_t> number = Immediate(step, 1);
            if ((!channel || *channel == 1 || *channel == 2) && number && *number != 0) {
                NeedFile(EffectPath(*number), "sound effect", where);
            }
            break;
        }
        case OpMsg:
            // A voice index of -1 is skipped. An index with no voice item is not reported here.
            if (auto voice = Immediate(step, 1); voice && *voice != -1) {
                if (auto name = script.VoiceItem(*voice))
                    NeedFile(VoicePath(*name), "voice", where);
            }
            break;
        case OpJump:
        case OpCall:
            CheckJumpAway(script, at);
            break;
        case OpLet:
        case OpAdd:
        case OpSub:
        case OpMul:
        case OpDiv:
        case OpMod:
            CheckSceneUnlock(step, where);
            break;
        case OpSystem:
            // Immediate returns an optional, so a non-immediate operand never equals
            // kSysTitleMenu.
            if (Immediate(step, 0) == kSysTitleMenu) CheckTitleMenu(where);
            break;
        default:
            break;
    }
}

void ResourceCheck::UsePicture(int number, PictureRole role, const std::string& where) {
    if (!game_.HasPictures()) return;
    const PictureInfo& info = game_.Picture(number);
    // insert reports whether this number and role pair is new. Repeats of a present picture stop
    // here, but a missing main part runs the check again. Example: picture 20 used twice as a
    // background reports its size once, but "is not in GRP.IFP" at both uses.
    bool first = checkedUses_.insert({number, role}).second;
    if (!first && info.main.present) return;
    for (const PictureFinding& finding : CheckPictureRole(info, number, role)) {
        if (finding.error) {
            report_.Error(where, finding.message);
        } else {
            report_.Warning(where, finding.message);
        }
    }
}

void ResourceCheck::NeedFile(const std::string& path, const char* what, const std::string& where) {
    if (!game_.FileExists(path))
        report_.Error(where, std::string(what) + " file " + path + " is missing");
}

// A jump or call with a script number loads that script and searches its labels there.
void ResourceCheck::CheckJumpAway(const CheckedScript& script, size_t at) {
    const TScriptStep& step = script.Steps()[at];
    std::optional<int16_t> item = Immediate(step, 0);
    std::optional<int16_t> target = Immediate(step, 1);
    // Skips steps whose script or label operand is not immediate, a target of 0, or a folder
    // without scripts.
    if (!item || !target || *target == 0 || !game_.HasScripts()) return;
    std::optional<std::string> name = script.JumpItem(*item);
    if (!name) return;  // reported with the script's own checks
    std::string what = std::string(step.Code == OpJump ? "jump" : "call") + " to script " +
                       std::to_string(*target);
    if (!game_.HoldsScript(*target)) {
        report_.Error(script.Where(at), what + ", which is not in SCR.IFP");
        return;
    }
    const CheckedScript* other = game_.Script(*target);
    // A null result from Script skips the label check; only a loaded script is searched.
    if (other && !other->DefinesLabel(*name)) {
        report_.Error(script.Where(at), what + ": it defines no label " + ShownItem(*name) +
                                            " before its end instruction, so it restarts at "
                                            "step 0");
    }
}

// Setting sys[101..130] unlocks that scene in the scene album, which replays the script of
// the same number.
void ResourceCheck::CheckSceneUnlock(const TScriptStep& step, const std::string& where) {
    int scene = step.Arg1;
    // Only a sys variable in 101..130 qualifies; any arithmetic on it counts as an unlock.
    if (!(step.Flag & kArg1SysVar) || scene < kFirstScene || scene > kLastScene) return;
    // Setting it to an immediate 0 unlocks nothing.
    if (step.Code == OpLet && Immediate(step, 1) == 0) return;
    // The insert comes after the scripts check, so each scene is reported at most once, and only
    // when scripts exist.
    if (!game_.HasScripts() || !checkedScenes_.insert(scene).second) return;
    if (!game_.HoldsScript(scene)) {
        report_.Error(where, "sys[" + std::to_string(scene) + "] unlocks scene " +
                                 std::to_string(scene) +
                                 " of the scene album, but SCR.IFP has no script " +
                                 std::to_string(scene) + " to replay");
    }
}

void ResourceCheck::CheckTitleMenu(const std::string& where) {
    if (titleChecked_) return;
    // Only the first title menu step is checked.
    titleChecked_ = true;
    UsePicture(11, PictureRole::Background, where);
    UsePicture(12, PictureRole::PartsSheet, where);
    if (!game_.FileExists(MusicPath(kTitleMusic))) {
        report_.Warning(where, "the title menu plays " + MusicPath(kTitleMusic) +
                                   ", which is missing: the title is silent");
    }
    std::vector<std::string> pieces;
    for (int piece = 1; piece <= kMusicRoomPieces; ++piece) {
        if (!game_.FileExists(MusicPath(piece))) pieces.push_back(MusicPath(piece));
    }
    if (!pieces.empty()) {
        report_.Warning(where, "the music room's pieces are missing, it plays nothing for them: " +
                                   JoinNumbers(pieces));
    }
    if (!game_.HasPictures()) return;
    std::vector<std::string> pictures;
    // Only presence is checked here, not decoding or size.
    for (int picture : kExtrasPictures) {
        if (!game_.Picture(picture).main.present) pictures.push_back(std::to_string(picture));
    }
    if (!pictures.empty()) {
        report_.Warning(where, "the extras screens show white where these pictures are missing: " +
                                   JoinNumbers(pictures));
    }
}

}  // namespace kelvane::tool
