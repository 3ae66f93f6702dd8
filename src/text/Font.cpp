/*
 * Finds fonts through fontconfig, opens them with FreeType and turns UTF-16 text into grey glyph
 * coverage. One process-wide Registry remembers the location found for each name and the face
 * opened for each file and index; a SizedFont points at both. The size last set on a shared face
 * is stored on it, so Select resets the size only when a different height is used. Layout renders
 * each glyph once into a TextRun, and Render places that run into a Coverage of the caller's size.
 */
#include "text/Font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace kelvane {

class FontFace {
public:
    FT_Face face = nullptr;
    // The pixel height last set on the face, or -1 while none has been set.
    int32_t selectedHeight = -1;
};

namespace {

constexpr const char* kStandIn = "IPAGothic";
// Loaded outlines only (no embedded bitmaps), hinted for grey antialiasing, so that every
// size gives the same kind of coverage.
constexpr FT_Int32 kLoadFlags = FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL;

class Registry {
public:
    Registry() {
        // When fontconfig fails, the library is released here, because the destructor does not run
        // for a constructor that throws.
        if (FT_Init_FreeType(&library_) != 0) throw FontError("FreeType cannot start");
        config_ = FcInitLoadConfigAndFonts();
        if (config_ == nullptr) {
            FT_Done_FreeType(library_);
            throw FontError("fontconfig cannot load its configuration");
        }
    }
    ~Registry() {
        for (auto& [key, face] : faces_) FT_Done_Face(face->face);
        FT_Done_FreeType(library_);
        FcConfigDestroy(config_);
    }
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    const FontLocation& Find(std::string_view name) {
        const std::lock_guard lock(mutex_);
        auto found = byName_.find(name);
        if (found != byName_.end()) return found->second;
        // A failing Lookup throws before anything is stored, so the name is searched again next
        // time; std::less<> lets a string_view be looked up without building a string.
        return byName_.emplace(std::string(name), Lookup(name)).first->second;
    }

    // FreeType needs faces opened one at a time; glyphs of open faces are drawn unlocked.
    FontFace& Open(const FontLocation& location) {
        const std::lock_guard lock(mutex_);
        auto key = std::make_pair(location.file, location.index);
        auto found = faces_.find(key);
        if (found != faces_.end()) return *found->second;
        // Held through unique_ptr so each FontFace keeps its address as the map grows, since
        // SizedFont keeps a pointer to it. A failed open stores nothing.
        auto face = std::make_unique<FontFace>();
        if (FT_New_Face(library_, location.file.c_str(), location.index, &face->face) != 0) {
            throw FontError("cannot open font " + location.file);
        }
        return *faces_.emplace(key, std::move(face)).first->second;
    }

private:
    FontLocation Lookup(std::string_view name) const {
        // fontconfig answers with a closest match even for a family it lacks, so a candidate is
        // taken only when one of all its family names equals the requested one.
        auto hasFamily = [](const std::string& family) {
            return [family](FcPattern* match) {
                FcChar8* value = nullptr;
                for (int n = 0; FcPatternGetString(match, FC_FAMILY, n, &value) == FcResultMatch;
                     ++n) {
                    if (family == reinterpret_cast<const char*>(value)) return true;
                }
                return false;
            };
        };
        if (auto named = Match(FC_FAMILY, std::string(name), hasFamily(std::string(name)))) {
            return *named;
        }
        if (auto standIn = Match(FC_FAMILY, kStandIn, hasFamily(kStandIn))) return *standIn;
        auto coversJapanese = [](FcPattern* match) {
            FcLangSet* langs = nullptr;
            // Any answer except FcLangDifferentLang counts, so a font listing Japanese for any
            // territory is accepted.
            return FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch &&
                   FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) !=
                       FcLangDifferentLang;
        };
        if (auto japanese = Match(FC_LANG, "ja", coversJapanese)) return *japanese;
        throw FontError("no font for \"" + std::string(name) + "\": neither it, " + kStandIn +
                        " nor any font covering Japanese is installed");
    }

    // The best match for one property, kept only when `accept` agrees.
    std::optional<FontLocation> Match(const char* property, const std::string& value,
                                      const std::function<bool(FcPattern*)>& accept) const {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, property, reinterpret_cast<const FcChar8*>(value.c_str()));
        FcConfigSubstitute(config_, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config_, pattern, &result);
        FcPatternDestroy(pattern);
        if (match == nullptr) return std::nullopt;
        std::optional<FontLocation> location;
        FcChar8* file = nullptr;
        FcChar8* family = nullptr;
        int index = 0;
        if (accept(match) && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            // The strings point into `match`, so they are copied before it is destroyed; a missing
            // index stays 0 and a missing family stays empty.
            location = FontLocation{reinterpret_cast<const char*>(file), index, ""};
            if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch) {
                location->family = reinterpret_cast<const char*>(family);
            }
        }
        FcPatternDestroy(match);
        return location;
    }

    FT_Library library_ = nullptr;
    FcConfig* config_ = nullptr;
    std::mutex mutex_;  // over the two maps and opening faces
    std::map<std::string, FontLocation, std::less<>> byName_;
    std::map<std::pair<std::string, int32_t>, std::unique_ptr<FontFace>> faces_;
};

Registry& Fonts() {
    // A function-local static, built on the first call; if its constructor throws, the next call
    // tries again.
    static Registry registry;
    return registry;
}

// Calls visit for each character of UTF-16 text.
template <typename Visit>
void ForEachChar(std::u16string_view text, Visit visit) {
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // A valid pair becomes one code point, e.g. D83D DE00 gives 0x1F600; an unpaired
            // surrogate of either half draws as U+FFFD.
            visit(0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            visit(U'\uFFFD');
        } else {
            visit(unit);
        }
    }
}

int32_t Pixels(FT_Pos value) {
    // FreeType 26.6 values carry 64 units per pixel. The shift rounds down, so callers add 32
    // first to round to the nearest pixel.
    return static_cast<int32_t>(value >> 6);
}

}  // namespace

const FontLocation& FindFont(std::string_view name) {
    return Fonts().Find(name);
}

void PrepareFont(std::string_view name) {
    try {
        Registry& fonts = Fonts();
        fonts.Open(fonts.Find(name));
    } catch (const FontError&) {
        // Drawing with the name raises it again, where it can be shown.
    }
}

// location_ is initialised before face_ because it is declared first, and face_ is opened from it.
SizedFont::SizedFont(std::string_view name, int32_t pixelHeight)
    : location_(&FindFont(name)), face_(&Fonts().Open(*location_)), pixelHeight_(pixelHeight) {}

void SizedFont::Select() const {
    if (face_->selectedHeight == pixelHeight_) return;
    FT_Face face = face_->face;
    const int64_t height = std::max(pixelHeight_, 1);
    const int64_t cell_units = int64_t{face->ascender} - face->descender;
    FT_Error error;
    if (FT_IS_SCALABLE(face) && cell_units > 0) {
        // The height is the cell: ascent + descent. The em is scaled so that the font's own
        // ascent and descent add up to it (for IPAGothic they add up to the em exactly).
        const int64_t em_26_6 = height * 64 * face->units_per_EM / cell_units;
        // For an em of 1000 units with ascender 1000 and descender -250, a height of 24 gives
        // 24*64*1000/1250 = 1228, about 19.2 pixels per em, whose ascent and descent add up to 24.
        // At 72 dpi a point is one pixel.
        error = FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(em_26_6), 72, 72);
    } else {
        // Fonts without outlines, or whose ascent and descent give no cell, take the height
        // directly as pixels.
        error = FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(height));
    }
    if (error != 0) {
        throw FontError("font " + location_->file + " has no size " + std::to_string(pixelHeight_));
    }
    // Recorded only after success, so a size that failed is tried again on the next call.
    face_->selectedHeight = pixelHeight_;
}

int32_t SizedFont::CellHeight() const {
    Select();
    FT_Face face = face_->face;
    if (FT_IS_SCALABLE(face) && face->ascender - face->descender > 0)
        return std::max(pixelHeight_, 1);
    return Pixels(face->size->metrics.ascender - face->size->metrics.descender);
}

int32_t SizedFont::Ascender() const {
    Select();
    FT_Face face = face_->face;
    if (FT_IS_SCALABLE(face) && face->ascender - face->descender > 0) {
        // The font's own ascent, rounded to the nearest pixel, so that the descent fits the
        // rest of the cell (FreeType's grid-fitted metrics round both outward).
        return Pixels(FT_MulFix(face->ascender, face->size->metrics.y_scale) + 32);
    }
    return Pixels(face->size->metrics.ascender);
}

TextExtent SizedFont::Measure(std::u16string_view text) const {
    Select();
    FT_Face face = face_->face;
    TextExtent extent;
    extent.cy = CellHeight();
    ForEachChar(text, [&](char32_t c) {
        if (FT_Load_Glyph(face, FT_Get_Char_Index(face, c), kLoadFlags) == 0) {
            // Each advance is rounded to a whole pixel separately, exactly as in Layout, so both
            // give the same width; a glyph that fails to load adds nothing.
            extent.cx += Pixels(face->glyph->advance.x + 32);
        }
    });
    return extent;
}

TextRun SizedFont::Layout(std::u16string_view text) const {
    Select();
    FT_Face face = face_->face;
    TextRun run;
    run.extent_.cy = CellHeight();
    const int32_t ascender = Ascender();
    ForEachChar(text, [&](char32_t c) {
        if (FT_Load_Glyph(face, FT_Get_Char_Index(face, c), kLoadFlags | FT_LOAD_RENDER) != 0) {
            return;
        }
        const FT_GlyphSlot glyph = face->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        // bitmap_left is the offset from the pen and bitmap_top the rise above the baseline, so
        // the glyph's top row lies ascender - bitmap_top rows below the text's top. offset is
        // taken before appending, so it points at this glyph's first byte in ink_.
        TextRun::Glyph placed{run.extent_.cx + glyph->bitmap_left, ascender - glyph->bitmap_top,
                              static_cast<int32_t>(bitmap.width), static_cast<int32_t>(bitmap.rows),
                              run.ink_.size()};
        run.extent_.cx += Pixels(glyph->advance.x + 32);
        for (int32_t row = 0; row < placed.rows; ++row) {
            // Rows in FreeType's bitmap are pitch bytes apart, which may be more than the width,
            // so only width bytes of each row are kept, packed together.
            const uint8_t* from = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
            run.ink_.insert(run.ink_.end(), from, from + placed.width);
        }
        run.glyphs_.push_back(placed);
    });
    return run;
}

void TextRun::Render(Coverage& out) const {
    std::fill(out.pixels.begin(), out.pixels.end(), uint8_t{0});
    for (const Glyph& glyph : glyphs_) {
        // x0..x1 and y0..y1 are the glyph's columns and rows that fall inside `out`. A glyph at
        // left -1 loses its first column, and a glyph wholly outside draws nothing.
        const int32_t x0 = std::max(0, -glyph.left);
        const int32_t x1 = std::min(glyph.width, out.width - glyph.left);
        const int32_t y0 = std::max(0, -glyph.top);
        const int32_t y1 = std::min(glyph.rows, out.height - glyph.top);
        for (int32_t row = y0; row < y1; ++row) {
            const uint8_t* from =
                ink_.data() + glyph.offset + static_cast<size_t>(row) * glyph.width;
            uint8_t* to =
                out.pixels.data() + static_cast<size_t>(glyph.top + row) * out.width + glyph.left;
            for (int32_t col = x0; col < x1; ++col) to[col] = std::max(to[col], from[col]);
        }
    }
}

}  // namespace kelvane
