#pragma once

// Code page 932 (the Japanese Windows Shift-JIS) ⇄ UTF-16, through iconv's "CP932".

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kelvane {

// Decodes CP932 bytes as Windows does, the single bytes 0x80, 0xA0 and 0xFD..0xFF included
// (U+0080, U+F8F0..U+F8F3). A byte that starts no valid character becomes U+FFFD and
// decoding goes on after it.
std::u16string Cp932ToUtf16(std::string_view bytes);

// True when every byte of `bytes` belongs to a valid CP932 character.
bool IsValidCp932(std::string_view bytes);

// Encodes UTF-16 text. When a character has no CP932 form, returns nothing and, when
// `bad_index` is given, stores the index of its first code unit there.
std::optional<std::string> Utf16ToCp932(std::u16string_view text, size_t* bad_index = nullptr);

}  // namespace kelvane
