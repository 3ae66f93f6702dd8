#pragma once

// The screen images and picture layers: background, two characters, the rule map and the
// fixed interface pictures, loaded from the graphics archive and composed into the scene.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

#include "archive/IfpArchive.h"
#include "graphics/PictureReadAhead.h"
#include "graphics/TABitmap.h"

namespace kelvane {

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
    // layers empty. The white ones are taken from the read-ahead when it made them.
    void CreateImages();
    // How many white screen-sized images CreateImages makes.
    static constexpr int kWhiteScreens = 4;

    // Empties layer 0 (background), 1 or 2 (records it empty and fills it black); other
    // values do nothing.
    void ClearBitmap(int32_t layer);
    // ClearBitmap(layer) followed by ReadGraphic(layer, picture, position), for a picture
    // other than 0. The read replaces the whole layer, so the black fill is made only when
    // the read fails (and its error goes on).
    void ReplaceLayer(int32_t layer, int32_t picture, int32_t position);
    // Loads archive entry `picture` into `target` (0 background, 1 and 2 characters, 6 rule
    // map, 7 message wipe pattern, 8 message frame, 9 parts sheet; others nothing), the
    // picture shifted by the character position (1 left, 3 right). Marks pictures 200..299
    // as seen. Throws ArchiveError when the archive cannot be opened.
    void ReadGraphic(int32_t target, int32_t picture, int32_t position);
    struct GraphicRead {
        int32_t target = 0;
        int32_t picture = 0;
        int32_t position = 0;
    };
    // ReadGraphic for each, in order, with the pictures decoded side by side: the images, the
    // warnings and their order, and the work counted are those of reading them one by one.
    void ReadGraphics(std::span<const GraphicRead> reads);
    void ReadGraphics(std::initializer_list<GraphicRead> reads) {
        ReadGraphics(std::span(reads.begin(), reads.size()));
    }
    // The read-ahead request whose parts a reading of `read` takes.
    static PictureReadAhead::Request AheadRequest(const GraphicRead& read);
    // Reads take their parts from `ahead` when it drew them; the first read that finds
    // nothing there ends it (the pictures read ahead are not coming).
    void ReadAhead(std::shared_ptr<PictureReadAhead> ahead) { ahead_ = std::move(ahead); }
    // Composes the background and the characters (1 in front of 2) into SceneBmp.
    void CreateMakeBMP();
    // The show instruction's first half: ScreenBmp := SceneBmp, then CreateMakeBMP.
    void ShowScene();
    // After a game is loaded: every layer from its recorded picture, the parts sheet, and
    // the composed scene.
    void RebuildFromScBlock();

    // Work done since start-up, which the script task's budget measures: the pixels of the
    // pictures decoded, and the pixels filled, copied and blended into the screen images.
    // Work whose result is already there (a layer cleared twice, a scene composed again from
    // unchanged layers, a missing picture loaded again) is left out and costs nothing.
    int64_t DecodedPixels() const { return decoded_pixels_; }
    int64_t DrawnPixels() const { return drawn_pixels_; }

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
    // The layer image of 0, 1 or 2; null for other values.
    TABitmap* Layer(int32_t layer);
    // Counts a pass over `image`.
    void Drew(const TABitmap& image);
    // into := from, counted when it changes anything.
    void Copy(const TABitmap& from, TABitmap& into);
    // A picture read from the archive and waiting to be decoded and put in its place.
    struct PendingRead {
        GraphicRead read;
        IfpArchive::PictureParts parts;
    };
    void DecodeAndApply(std::vector<PendingRead>& pending);
    // Puts a decoded picture (null without one: White() stands in) and its mask into the
    // read's target; the decoded image is the read's own and may be taken over.
    void Apply(const GraphicRead& read, TABitmap* decoded, const TABitmap& weights);
    // into := the decoded image (taken over) or, without one, White() (copied); counted as
    // a copy.
    void Place(TABitmap* decoded, TABitmap& into);
    // A white image of the screen's size that stays the same, made when first needed: what
    // a missing picture part reads as.
    const TABitmap& White();

    // What CreateMakeBMP composed from, and what it made.
    struct Composition {
        uint64_t bg = 0, char1 = 0, char2 = 0, scene = 0;
        bool shows1 = false, shows2 = false;
        friend bool operator==(const Composition&, const Composition&) = default;
    };

    const IfpArchive& grp_;
    ScBlock& sc_;
    SysBlock& sys_;
    TABitmap white_;  // see White()
    std::shared_ptr<PictureReadAhead> ahead_;
    uint64_t cleared_[3] = {};  // each layer's stamp when it was last filled black
    Composition composed_;
    // The picture last read into PartsBmp, and PartsBmp's stamp right after: the interface
    // picture is read at start-up and again by the first tick.
    int32_t parts_picture_ = 0;
    uint64_t parts_stamp_ = 0;
    int64_t decoded_pixels_ = 0;
    int64_t drawn_pixels_ = 0;
};

}  // namespace kelvane
