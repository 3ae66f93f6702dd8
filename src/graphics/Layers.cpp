#include "graphics/Layers.h"

#include <algorithm>
#include <future>
#include <string>
#include <utility>
#include <vector>

#include "archive/IfpArchive.h"
#include "engine/Log.h"
#include "engine/ScBlock.h"
#include "engine/SysBlock.h"
#include "graphics/PictureDecoder.h"
#include "graphics/PictureHeader.h"

namespace kelvane {
namespace {

// The targets that merge a mask into their picture.
bool TakesMask(int32_t target) {
    return target == 1 || target == 2 || target == 8;
}

int32_t PositionOffset(int32_t position) {
    return position == 1 ? -200 : position == 3 ? 200 : 0;
}

}  // namespace

void Layers::CreateImages() {
    for (TABitmap* image : {&ScreenBmp, &SceneBmp, &BgBmp, &PartsBmp}) {
        std::optional<TABitmap> made =
            ahead_ ? ahead_->TakeBlank(kWidth, kHeight, 255) : std::nullopt;
        *image = made ? std::move(*made) : TABitmap::Grey(kWidth, kHeight, 255);
    }
    MsgMaskPic = TABitmap::Grey(kWidth, kMsgHeight, 0);
    MsgFrameBmp = TABitmap::Grey(kWidth, kMsgHeight, 0);
    // The transition images are made by the transition that needs them.
    PrevScreenBmp = TABitmap();
    RuleBmp = TABitmap();
    CharBmp1 = TABitmap();
    CharBmp2 = TABitmap();
}

const TABitmap& Layers::White() {
    if (!white_.HasImage()) white_ = TABitmap::Grey(kWidth, kHeight, 255);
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

void Layers::Place(TABitmap* decoded, TABitmap& into) {
    if (decoded == nullptr) {
        Copy(White(), into);
        return;
    }
    into = std::move(*decoded);  // a fresh decode: never the pixels already there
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
    ReadGraphics({{target, picture, position}});
}

PictureReadAhead::Request Layers::AheadRequest(const GraphicRead& read) {
    return {read.picture, PositionOffset(read.position), TakesMask(read.target)};
}

void Layers::ReadGraphics(std::span<const GraphicRead> reads) {
    std::vector<PendingRead> pending;
    try {
        for (const GraphicRead& read : reads) {
            // A target read twice waits for the first read to land (the parts sheet's check).
            for (const PendingRead& earlier : pending) {
                if (earlier.read.target == read.target) {
                    DecodeAndApply(pending);
                    pending.clear();
                    break;
                }
            }
            if (read.target == 9 && read.position == 0 && read.picture != 0 &&
                read.picture == parts_picture_ && PartsBmp.Stamp() == parts_stamp_) {
                sys_.SetCgSeen(read.picture, true);
                continue;  // PartsBmp holds this picture already
            }
            // Only the targets that merge a mask need one; a missing mask part leaves it white.
            pending.push_back({read, grp_.ReadPicture(read.picture, {TakesMask(read.target),
                                                                     PicturePartProblem})});
            sys_.SetCgSeen(read.picture, true);
        }
    } catch (...) {
        // The reads before the failing one land, as they would have one by one.
        DecodeAndApply(pending);
        throw;
    }
    DecodeAndApply(pending);
}

void Layers::DecodeAndApply(std::vector<PendingRead>& pending) {
    // Each part is drawn on a white working image of its own, the parts side by side on the
    // processor's cores; their warnings are held back and written in reading order.
    struct Decode {
        Decode(const IfpArchive::Part* part, int32_t x, std::string what)
            : part(part), x(x), what(std::move(what)) {}
        const IfpArchive::Part* part;
        int32_t x;
        std::string what;
        DecodedPart drawn;
        bool TakeAhead(PictureReadAhead& ahead) {
            std::optional<DecodedPart> taken = ahead.Take(part->kind, part->bytes, x, what);
            if (!taken) return false;
            drawn = std::move(*taken);
            return true;
        }
        void Run() { drawn = DecodePart(part->kind, part->bytes, x, what); }
    };
    std::vector<Decode> decodes;
    decodes.reserve(2 * pending.size());
    for (PendingRead& p : pending) {
        for (bool mask : {false, true}) {
            const std::optional<IfpArchive::Part>& part = mask ? p.parts.mask : p.parts.main;
            if (part && part->kind != kPictureNone) {
                decodes.emplace_back(&*part, PositionOffset(p.read.position),
                                     PartName(p.read.picture, mask));
            }
        }
    }
    // What was read ahead is taken as it is: only the rest needs threads of its own.
    std::vector<Decode*> to_draw;
    for (Decode& decode : decodes) {
        if (!ahead_ || !decode.TakeAhead(*ahead_)) to_draw.push_back(&decode);
    }
    std::vector<std::future<void>> others;
    for (size_t i = 1; i < to_draw.size(); ++i) {
        others.push_back(std::async(std::launch::async, [decode = to_draw[i]] { decode->Run(); }));
    }
    if (!to_draw.empty()) to_draw[0]->Run();
    for (std::future<void>& other : others) other.get();
    if (ahead_ && !decodes.empty() && to_draw.size() == decodes.size()) ahead_.reset();

    size_t next = 0;
    for (PendingRead& p : pending) {
        // A part's decoded image, or null without one.
        auto take = [&](const std::optional<IfpArchive::Part>& part) -> TABitmap* {
            if (!part || part->kind == kPictureNone) return nullptr;
            DecodedPart& drawn = decodes[next++].drawn;
            Drew(drawn.image);
            decoded_pixels_ += drawn.pixels;
            if (!drawn.warning.empty()) Warn(drawn.warning);
            return &drawn.image;
        };
        TABitmap* drawn = take(p.parts.main);
        // The other targets never look at a mask, nor keep a white one for it.
        static const TABitmap kNoMask;
        const TABitmap* weights = &kNoMask;
        if (TakesMask(p.read.target)) {
            TABitmap* mask = take(p.parts.mask);
            weights = mask ? mask : &White();
        }
        Apply(p.read, drawn, *weights);
    }
}

void Layers::Apply(const GraphicRead& read, TABitmap* decoded, const TABitmap& weights) {
    // Without a part the plain white image stands in.
    const TABitmap& drawn = decoded ? *decoded : White();
    switch (read.target) {
        case 0:
            Place(decoded, BgBmp);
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
            // The frame is drawn from its top 176 rows only: the rest is never merged, but
            // the work counted is the whole merge's.
            drawn.MergeMask(weights, MsgFrameBmp, kMsgHeight);
            Drew(drawn);
            break;
        case 9:
            Place(decoded, PartsBmp);
            parts_picture_ = read.position == 0 ? read.picture : 0;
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
