#pragma once

// Splits one line of script source (UTF-8) into tokens. Text literals are encoded to CP932
// here, so a character without a CP932 form is reported at its own line and column.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane::tool {

enum class TokenKind {
    Identifier,  // name
    Number,      // 12, -3, 0x1F
    Text,        // "text" with \" \\ \t \u{HEX} escapes
    Bytes,       // x"82 a0"
    Index,       // #3, #-1
    Directive,   // .texts
    Punct,       // = == != < > + - * / % [ ] { } :
};

struct Token {
    TokenKind kind;
    std::string text;    // identifier, directive name without the dot, punctuation, or UTF-8 text
    int64_t number = 0;  // Number and Index
    std::string bytes;   // Text: its CP932 encoding; Bytes: the bytes
    int column = 0;      // 1-based, counted in characters
};

// Throws ToolError(file, line, …) on malformed input.
std::vector<Token> LexLine(std::string_view line, const std::string& file, int line_number);

// Encodes a UTF-8 name to CP932; an unencodable character is reported at its column.
std::string EncodeName(const Token& identifier, const std::string& file, int line_number);

}  // namespace kelvane::tool
