/*
 * Converts between UTF-16 and UTF-8. Encoding never fails, because a surrogate without its partner
 * becomes U+FFFD. Decoding is strict: it stops at the first bad sequence and reports the offset of
 * that sequence's lead byte.
 */
#include "text/Utf.h"

#include <cstdint>

namespace kelvane {
namespace {

// Expects a code point no greater than 0x10FFFF, which its only caller guarantees.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsHighSurrogate(char16_t u) {
    return u >= 0xD800 && u < 0xDC00;
}
bool IsLowSurrogate(char16_t u) {
    return u >= 0xDC00 && u < 0xE000;
}

}  // namespace

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    // A single unit needs at most three UTF-8 bytes, and a pair needs four bytes for its two
    // units.
    out.reserve(text.size() * 3);
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t u = text[i];
        if (IsHighSurrogate(u) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            AppendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (IsHighSurrogate(u) || IsLowSurrogate(u)) {
            AppendUtf8(out, 0xFFFD);
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

std::optional<std::u16string> Utf8ToUtf16(std::string_view text, size_t* bad_offset) {
    std::u16string out;
    // A UTF-16 result never has more units than the input has bytes.
    out.reserve(text.size());
    size_t i = 0;
    auto fail = [&](size_t at) -> std::optional<std::u16string> {
        if (bad_offset) *bad_offset = at;
        return std::nullopt;
    };
    while (i < text.size()) {
        uint8_t b = static_cast<uint8_t>(text[i]);
        char32_t c;
        size_t extra;
        char32_t min;
        if (b < 0x80) {
            c = b, extra = 0, min = 0;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F, extra = 1, min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F, extra = 2, min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07, extra = 3, min = 0x10000;
        } else {
            return fail(i);
        }
        // A sequence cut short by the end fails: with text of size 2, i at 0 and extra 2, i +
        // extra reaches the size.
        if (i + extra >= text.size() && extra > 0) return fail(i);
        for (size_t k = 1; k <= extra; ++k) {
            uint8_t cont = static_cast<uint8_t>(text[i + k]);
            if ((cont & 0xC0) != 0x80) return fail(i);
            c = (c << 6) | (cont & 0x3F);
        }
        // Overlong forms fail the min check (C0 80 decodes to 0, below 0x80). Values above
        // 0x10FFFF fail too, and so do encoded surrogates.
        if (c < min || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return fail(i);
        if (c >= 0x10000) {
            c -= 0x10000;
            // Above 0xFFFF a pair is formed: 0x1F600 less 0x10000 is 0xF600, which gives D83D and
            // DE00.
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
        i += extra + 1;
    }
    return out;
}

}  // namespace kelvane
