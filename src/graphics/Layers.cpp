#include "graphics/Layers.h"

#include <string>

#include "archive/IfpArchive.h"
#include "engine/ScBlock.h"
#include "engine/SysBlock.h"
#include "graphics/PictureDecoder.h"
#include "graphics/PictureHeader.h"

namespace kelvane {
namespace {

TABitmap Filled(int32_t width, int32_t height, uint8_t grey) {
    TABitmap image(width, height);
    image.Fill(grey, grey, grey);
    return image;
}

int32_t PositionOffset(int32_t position) {
    return position == 1 ? -200 : position == 3 ? 200 : 0;
}

}  // namespace

void Layers::CreateImages() {
    for (TABitmap* image : {&ScreenBmp, &SceneBmp, &BgBmp, &PartsBmp}) {
        *image = Filled(kWidth, kHeight, 255);
    }
    MsgMaskPic = Filled(kWidth, kMsgHeight, 0);
    MsgFrameBmp = Filled(kWidth, kMsgHeight, 0);
    // The transition images are made by the transition that needs them.
    PrevScreenBmp = TABitmap();
    RuleBmp = TABitmap();
    CharBmp1 = TABitmap();
    CharBmp2 = TABitmap();
}

const TABitmap& Layers::White() {
    if (!white_.HasImage()) white_ = Filled(kWidth, kHeight, 255);
    return white_;
}

TABitmap* Layers::Layer(int32_t layer) {
    return layer == 0 ? &BgBmp : layer == 1 ? &CharBmp1 : layer == 2 ? &CharBmp2 : nullptr;
}

void Layers::Drew(const TABitmap& image) {
    drawn_pixels_ += int64_t{image.Width()} * image.Height();
}

void Layers::Copy(const TABitmap& from, TABitmap& into) {
    if (into.Stamp() == from.Stamp()) return;
    into.Assign(from);
    Drew(into);
}

void Layers::ClearBitmap(int32_t layer) {
    TABitmap* image = Layer(layer);
    if (!image) return;
    sc_.SetLayerPic(layer, 0);
    if (image->Stamp() == cleared_[layer]) return;  // black already
    image->Fill(0, 0, 0);
    cleared_[layer] = image->Stamp();
    Drew(*image);
}

void Layers::ReplaceLayer(int32_t layer, int32_t picture, int32_t position) {
    TABitmap* image = Layer(layer);
    if (!image) return;
    try {
        ReadGraphic(layer, picture, position);
    } catch (...) {
        image->Fill(0, 0, 0);
        throw;
    }
}

void Layers::ReadGraphic(int32_t target, int32_t picture, int32_t position) {
    // Only the targets that merge a mask need one; a missing mask part leaves it white.
    bool masked = target == 1 || target == 2 || target == 8;
    if (target == 9 && position == 0 && picture != 0 && picture == parts_picture_ &&
        PartsBmp.Stamp() == parts_stamp_) {
        sys_.SetCgSeen(picture, true);
        return;  // PartsBmp holds this picture already
    }
    IfpArchive::PictureParts parts = grp_.ReadPicture(picture, {masked, PicturePartProblem});
    sys_.SetCgSeen(picture, true);
    int32_t x = PositionOffset(position);
    std::string what = "picture " + std::to_string(picture);
    // A part is drawn on a white working image of its own; without one the plain white image
    // stands in.
    TABitmap colour, mask;
    auto decode = [&](const std::optional<IfpArchive::Part>& part, TABitmap& into,
                      const std::string& name) -> const TABitmap& {
        if (!part || part->kind == kPictureNone) return White();
        into = Filled(kWidth, kHeight, 255);
        Drew(into);
        int64_t pixels = 0;
        DrawPicture(part->kind, part->bytes, into, x, 0, name, &pixels);
        decoded_pixels_ += pixels;
        return into;
    };
    const TABitmap& drawn = decode(parts.main, colour, what);
    const TABitmap& weights = decode(parts.mask, mask, what + " mask");
    switch (target) {
        case 0:
            Copy(drawn, BgBmp);
            break;
        case 1:
            drawn.MergeMask(weights, CharBmp1);
            Drew(CharBmp1);
            break;
        case 2:
            drawn.MergeMask(weights, CharBmp2);
            Drew(CharBmp2);
            break;
        case 6:
            drawn.ExtractRuleMap(RuleBmp);
            Drew(RuleBmp);
            break;
        case 7:
            drawn.CopyRect(0, 0, kWidth, kMsgHeight, 0, 0, MsgMaskPic);
            Drew(MsgMaskPic);
            break;
        case 8:
            drawn.MergeMask(weights, MsgFrameBmp);
            Drew(MsgFrameBmp);
            break;
        case 9:
            Copy(drawn, PartsBmp);
            parts_picture_ = position == 0 ? picture : 0;
            parts_stamp_ = PartsBmp.Stamp();
            break;
        default:
            break;
    }
}

void Layers::CreateMakeBMP() {
    Composition inputs{BgBmp.Stamp(),         CharBmp1.Stamp(),        CharBmp2.Stamp(),
                       SceneBmp.Stamp(),      sc_.LayerPic(1) != 0,    sc_.LayerPic(2) != 0};
    if (inputs == composed_) return;  // the same scene from the same layers
    BgBmp.CopyRect(0, 0, kWidth, kHeight, 0, 0, SceneBmp);
    Drew(SceneBmp);
    for (int32_t layer : {2, 1}) {
        if (sc_.LayerPic(layer) == 0) continue;
        (layer == 1 ? CharBmp1 : CharBmp2).DrawAlpha(0, 0, kWidth, kHeight, 0, 0, SceneBmp, 255);
        Drew(SceneBmp);
    }
    inputs.scene = SceneBmp.Stamp();
    composed_ = inputs;
}

void Layers::ShowScene() {
    Copy(SceneBmp, ScreenBmp);
    CreateMakeBMP();
}

void Layers::RebuildFromScBlock() {
    for (int32_t layer = 0; layer <= 2; ++layer) {
        int32_t picture = sc_.LayerPic(layer);
        if (picture != 0) {
            ReadGraphic(layer, picture, layer == 0 ? 0 : sc_.LayerPos(layer));
        } else {
            ClearBitmap(layer);
        }
    }
    ReadGraphic(9, 10, 0);
    CreateMakeBMP();
}

}  // namespace kelvane
