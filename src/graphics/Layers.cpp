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
    for (TABitmap* image : {&ScreenBmp, &SceneBmp, &PrevScreenBmp, &RuleBmp, &BgBmp, &PartsBmp}) {
        *image = Filled(kWidth, kHeight, 255);
    }
    MsgMaskPic = Filled(kWidth, kMsgHeight, 0);
    MsgFrameBmp = Filled(kWidth, kMsgHeight, 0);
    CharBmp1 = TABitmap();
    CharBmp2 = TABitmap();
}

void Layers::ClearBitmap(int32_t layer) {
    TABitmap* image = layer == 0   ? &BgBmp
                      : layer == 1 ? &CharBmp1
                      : layer == 2 ? &CharBmp2
                                   : nullptr;
    if (!image) return;
    sc_.SetLayerPic(layer, 0);
    image->Fill(0, 0, 0);
    ++screen_passes_;
}

void Layers::ReadGraphic(int32_t target, int32_t picture, int32_t position) {
    // Only the targets that merge a mask need one; a missing mask part leaves it white.
    bool masked = target == 1 || target == 2 || target == 8;
    IfpArchive::PictureParts parts = grp_.ReadPicture(picture, {masked, PicturePartProblem});
    TABitmap colour = Filled(kWidth, kHeight, 255);
    TABitmap mask = masked ? Filled(kWidth, kHeight, 255) : TABitmap();
    screen_passes_ += masked ? 3 : 2;  // the working images filled, then placed
    int32_t x = PositionOffset(position);
    sys_.SetCgSeen(picture, true);
    std::string what = "picture " + std::to_string(picture);
    auto decode = [&](const IfpArchive::Part& part, TABitmap& into, const std::string& name) {
        if (part.kind == kPictureBmp || part.kind == kPicturePng || part.kind == kPictureJpeg) {
            ++decoded_parts_;
        }
        DrawPicture(part.kind, part.bytes, into, x, 0, name);
    };
    if (parts.main) decode(*parts.main, colour, what);
    if (parts.mask) decode(*parts.mask, mask, what + " mask");
    switch (target) {
        case 0:
            colour.CopyRect(0, 0, kWidth, kHeight, 0, 0, BgBmp);
            break;
        case 1:
            colour.MergeMask(mask, CharBmp1);
            break;
        case 2:
            colour.MergeMask(mask, CharBmp2);
            break;
        case 6:
            colour.ExtractRuleMap(RuleBmp);
            break;
        case 7:
            colour.CopyRect(0, 0, kWidth, kMsgHeight, 0, 0, MsgMaskPic);
            break;
        case 8:
            colour.MergeMask(mask, MsgFrameBmp);
            break;
        case 9:
            colour.CopyRect(0, 0, kWidth, kHeight, 0, 0, PartsBmp);
            break;
        default:
            break;
    }
}

void Layers::CreateMakeBMP() {
    BgBmp.CopyRect(0, 0, kWidth, kHeight, 0, 0, SceneBmp);
    ++screen_passes_;
    for (int32_t layer : {2, 1}) {
        if (sc_.LayerPic(layer) == 0) continue;
        (layer == 1 ? CharBmp1 : CharBmp2).DrawAlpha(0, 0, kWidth, kHeight, 0, 0, SceneBmp, 255);
        ++screen_passes_;
    }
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
