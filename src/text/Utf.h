#pragma once

// UTF-8 ⇄ UTF-16 for file names, dumps and tool sources.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kelvane {

// Invalid UTF-16 (a lone surrogate) becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// Returns nothing for malformed UTF-8; `bad_offset` then receives the byte offset.
std::optional<std::u16string> Utf8ToUtf16(std::string_view text, size_t* bad_offset = nullptr);

}  // namespace kelvane
