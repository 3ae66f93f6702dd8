#pragma once

// The screen images and picture layers: background, two characters, the rule map and the
// fixed interface pictures, loaded from the graphics archive and composed into the scene.

#include <cstdint>

#include "graphics/TABitmap.h"

namespace kelvane {

class IfpArchive;
class ScBlock;
class SysBlock;

class Layers {
public:
    static constexpr int32_t kWidth = 800;
    static constexpr int32_t kHeight = 600;
    static constexpr int32_t kMsgTop = 424;
    static constexpr int32_t kMsgHeight = 176;

    Layers(const IfpArchive& grp, ScBlock& sc, SysBlock& sys) : grp_(grp), sc_(sc), sys_(sys) {}

    // Creates the images: 800 × 176 ones black, the layers and screens white, the character
    // layers empty.
    void CreateImages();

    // Empties layer 0 (background), 1 or 2 (records it empty and fills it black); other
    // values do nothing.
    void ClearBitmap(int32_t layer);
    // Loads archive entry `picture` into `target` (0 background, 1 and 2 characters, 6 rule
    // map, 7 message wipe pattern, 8 message frame, 9 parts sheet; others nothing), the
    // picture shifted by the character position (1 left, 3 right). Marks pictures 200..299
    // as seen. Throws ArchiveError when the archive cannot be opened.
    void ReadGraphic(int32_t target, int32_t picture, int32_t position);
    // Composes the background and the characters (1 in front of 2) into SceneBmp.
    void CreateMakeBMP();
    // After a game is loaded: every layer from its recorded picture, the parts sheet, and
    // the composed scene.
    void RebuildFromScBlock();

    // Work done since start-up, which the script task's budget measures: picture parts
    // decoded, and whole-screen passes (a layer filled, a scene composed: one copy and one
    // blend per character).
    int64_t DecodedParts() const { return decoded_parts_; }
    int64_t ScreenPasses() const { return screen_passes_; }

    TABitmap ScreenBmp;
    TABitmap SceneBmp;
    TABitmap PrevScreenBmp;
    TABitmap RuleBmp;
    TABitmap BgBmp;
    TABitmap CharBmp1;
    TABitmap CharBmp2;
    TABitmap PartsBmp;
    TABitmap MsgMaskPic;
    TABitmap MsgFrameBmp;

private:
    const IfpArchive& grp_;
    ScBlock& sc_;
    SysBlock& sys_;
    int64_t decoded_parts_ = 0;
    int64_t screen_passes_ = 0;
};

}  // namespace kelvane
