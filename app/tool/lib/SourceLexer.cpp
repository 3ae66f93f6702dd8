/*
 * Turns one UTF-8 source line into tokens with a per-line lexer that moves a byte cursor, skips
 * blanks and stops at a ';' comment. The whole line is checked as UTF-8 first, so the character
 * decoder can rely on every sequence being complete. Text literals are gathered as UTF-16 along
 * with the source column of each unit, so a failed CP932 encoding is reported at the character
 * that caused it; EncodeName does the same for identifiers. Every problem throws ToolError with a
 * 1-based column counted in characters.
 */
#include "SourceLexer.h"

#include <cstdio>
#include <optional>

#include "ToolError.h"
#include "text/Cp932.h"
#include "text/Utf.h"

namespace kelvane::tool {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
// Any byte at or above 0x80 counts, so multibyte UTF-8 characters may appear in names, and LexName
// takes their byte sequences whole.
bool IsNameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}
bool IsNameChar(char c) {
    return IsNameStart(c) || IsDigit(c);
}
// Only meaningful for characters that pass IsHexDigit: OR-ing 0x20 folds 'A'..'F' onto 'a'..'f',
// so 'C' gives 12.
int HexValue(char c) {
    if (IsDigit(c)) return c - '0';
    return (c | 0x20) - 'a' + 10;
}

// Appends a code point as UTF-16.
void PushCodePoint(std::u16string& out, char32_t cp) {
    // Code points above the BMP become a surrogate pair: U+1F600 minus 0x10000 is 0xF600, which
    // gives high 0xD83D and low 0xDE00.
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}

// Decodes one UTF-8 sequence at `pos` (already validated for the whole line).
char32_t DecodeUtf8(std::string_view s, size_t& pos) {
    unsigned char c = static_cast<unsigned char>(s[pos++]);
    // The lead byte gives the count of continuation bytes, and the mask 0x3F >> extra keeps its
    // payload bits: 0x1F for a two-byte lead, 0x0F for three, 0x07 for four.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) cp = cp << 6 | (static_cast<unsigned char>(s[pos++]) & 0x3F);
    return cp;
}

// "U+XXXX" for the character starting at `index`, surrogate pairs joined.
std::string CodePointName(std::u16string_view wide, size_t index) {
    char32_t cp = wide[index];
    // Only a valid high-low pair is joined into one code point; a lone surrogate, or a high one at
    // the end, is named as it stands.
    if (cp >= 0xD800 && cp < 0xDC00 && index + 1 < wide.size() && wide[index + 1] >= 0xDC00 &&
        wide[index + 1] < 0xE000) {
        cp = 0x10000 + ((cp - 0xD800) << 10) + (wide[index + 1] - 0xDC00);
    }
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(cp));
    return name;
}

class LineLexer {
public:
    LineLexer(std::string_view line, const std::string& file, int line_number)
        : line_(line), file_(file), lineNumber_(line_number) {}

    std::vector<Token> Run() {
        size_t bad = 0;
        // Validating up front means DecodeUtf8 never meets a broken sequence later; the offset of
        // the bad byte is turned into a character column.
        if (!Utf8ToUtf16(line_, &bad)) Fail(ColumnAt(bad), "invalid UTF-8");
        while (true) {
            while (pos_ < line_.size() && (line_[pos_] == ' ' || line_[pos_] == '\t')) ++pos_;
            // A ';' reached here lies outside any literal, because literals consume their own
            // bytes inside Next, so the rest of the line is a comment.
            if (pos_ >= line_.size() || line_[pos_] == ';') break;
            tokens_.push_back(Next());
        }
        return std::move(tokens_);
    }

private:
    [[noreturn]] void Fail(int column, const std::string& message) {
        throw ToolError(file_, lineNumber_, "column " + std::to_string(column) + ": " + message);
    }

    // Counts the bytes before `byte` that are not UTF-8 continuation bytes, so columns count
    // characters: in "aé=" the '=' at byte 3 is column 3.
    int ColumnAt(size_t byte) const {
        int column = 1;
        for (size_t i = 0; i < byte && i < line_.size(); ++i) {
            if ((static_cast<unsigned char>(line_[i]) & 0xC0) != 0x80) ++column;
        }
        return column;
    }

    // A '-' starts a negative number when a digit follows and it does not follow an operand.
    bool MinusStartsNumber() const {
        // A '-' directly after an operand character such as a digit, a name or ']' stays an
        // operator, so "x-1" gives three tokens while "= -1" gives one negative number.
        if (pos_ + 1 >= line_.size() || !IsDigit(line_[pos_ + 1])) return false;
        if (pos_ == 0) return true;
        char before = line_[pos_ - 1];
        return before == ' ' || before == '\t' || before == '[' || before == '=' || before == '#';
    }

    Token Next() {
        // The column is taken before any byte is consumed, so each token reports where it starts.
        Token token{TokenKind::Punct, "", 0, "", ColumnAt(pos_)};
        char c = line_[pos_];
        // Checked before names, so only 'x' followed at once by a quote opens a byte literal; "x"
        // or "x1" alone is still an identifier.
        if (c == 'x' && pos_ + 1 < line_.size() && line_[pos_ + 1] == '"') {
            token.kind = TokenKind::Bytes;
            pos_ += 2;
            token.bytes = LexHex(token.column);
        } else if (c == '"') {
            token.kind = TokenKind::Text;
            ++pos_;
            LexText(token);
        } else if (IsDigit(c) || (c == '-' && MinusStartsNumber())) {
            token.kind = TokenKind::Number;
            token.number = LexNumber();
        } else if (c == '#') {
            token.kind = TokenKind::Index;
            ++pos_;
            // Only a digit or '-' may follow '#'; LexNumber then rejects a '-' that has no digit
            // after it as malformed.
            if (pos_ >= line_.size() || !(IsDigit(line_[pos_]) || line_[pos_] == '-')) {
                Fail(token.column, "'#' must be followed by a list index");
            }
            token.number = LexNumber();
        } else if (c == '.' && pos_ + 1 < line_.size() && IsNameStart(line_[pos_ + 1])) {
            token.kind = TokenKind::Directive;
            ++pos_;
            token.text = LexName();
        } else if (IsNameStart(c)) {
            token.kind = TokenKind::Identifier;
            token.text = LexName();
        } else {
            std::string_view rest = line_.substr(pos_);
            // Two-character operators are tried before their one-character prefixes, so "==" is
            // never read as two "=" tokens.
            for (std::string_view op :
                 {"==", "!=", "=", "<", ">", "+", "-", "*", "/", "%", "[", "]", "{", "}", ":"}) {
                if (rest.substr(0, op.size()) == op) {
                    token.text = std::string(op);
                    pos_ += op.size();
                    return token;
                }
            }
            // The offending character is decoded whole, so the message names one code point rather
            // than a single byte of it.
            size_t at = pos_;
            std::u16string wide;
            PushCodePoint(wide, DecodeUtf8(line_, at));
            Fail(token.column, "unexpected character " + CodePointName(wide, 0));
        }
        return token;
    }

    std::string LexName() {
        size_t start = pos_;
        while (pos_ < line_.size() && IsNameChar(line_[pos_])) ++pos_;
        return std::string(line_.substr(start, pos_ - start));
    }

    int64_t LexNumber() {
        // The column is kept from before the sign, so errors point at the start of the number.
        int column = ColumnAt(pos_);
        bool negative = line_[pos_] == '-';
        if (negative) ++pos_;
        int base = 10;
        if (line_.substr(pos_, 2) == "0x" || line_.substr(pos_, 2) == "0X") {
            base = 16;
            pos_ += 2;
        }
        size_t start = pos_;
        int64_t value = 0;
        while (pos_ < line_.size() &&
               (base == 16 ? IsHexDigit(line_[pos_]) : IsDigit(line_[pos_]))) {
            value = value * base + HexValue(line_[pos_]);
            // Checked after every digit, so the accumulator stays far inside int64_t; a value of
            // exactly 2^40 is still accepted.
            if (value > (int64_t{1} << 40)) Fail(column, "number too large");
            ++pos_;
        }
        // A number needs at least one digit and must not run into a name character, so "12ab",
        // "0x" and "0x1g" fail instead of splitting into two tokens.
        if (pos_ == start || (pos_ < line_.size() && IsNameChar(line_[pos_]))) {
            Fail(column, "malformed number");
        }
        return negative ? -value : value;
    }

    // Spaces may sit between pairs, but each byte needs two adjacent hex digits: x"82 a0" gives
    // two bytes and x"8 2" fails. The cursor ends just past the closing quote, and x"" gives no
    // bytes.
    std::string LexHex(int column) {
        std::string bytes;
        while (true) {
            if (pos_ >= line_.size()) Fail(column, "unterminated byte literal");
            char c = line_[pos_];
            if (c == '"') break;
            if (c == ' ') {
                ++pos_;
                continue;
            }
            if (!IsHexDigit(c) || pos_ + 1 >= line_.size() || !IsHexDigit(line_[pos_ + 1])) {
                Fail(ColumnAt(pos_), "a byte literal holds pairs of hex digits");
            }
            bytes.push_back(static_cast<char>(HexValue(c) * 16 + HexValue(line_[pos_ + 1])));
            pos_ += 2;
        }
        ++pos_;
        return bytes;
    }

    // token.text is the UTF-8 of the decoded text with escapes already resolved, and token.bytes
    // is its CP932 encoding.
    void LexText(Token& token) {
        std::u16string wide;
        std::vector<int> columns;  // source column of each UTF-16 unit
        while (true) {
            if (pos_ >= line_.size()) Fail(token.column, "unterminated string");
            int column = ColumnAt(pos_);
            char c = line_[pos_];
            if (c == '"') break;
            char32_t cp;
            if (c == '\\') {
                cp = LexEscape(column);
            } else {
                cp = DecodeUtf8(line_, pos_);
            }
            PushCodePoint(wide, cp);
            // resize fills only the units just added, so a surrogate pair gets its character's
            // column twice and columns stays the same length as wide.
            columns.resize(wide.size(), column);
        }
        ++pos_;
        token.text = Utf16ToUtf8(wide);
        size_t bad = 0;
        std::optional<std::string> encoded = Utf16ToCp932(wide, &bad);
        if (!encoded)
            Fail(columns[bad], "character " + CodePointName(wide, bad) + " has no CP932 form");
        token.bytes = std::move(*encoded);
    }

    // Called at the backslash; `column` is the backslash's column and is used for every error in
    // this escape.
    char32_t LexEscape(int column) {
        ++pos_;
        if (pos_ >= line_.size()) Fail(column, "unterminated string");
        char e = line_[pos_++];
        if (e == '\\' || e == '"') return static_cast<char32_t>(e);
        if (e == 't') return U'\t';
        if (e == 'u' && pos_ < line_.size() && line_[pos_] == '{') {
            ++pos_;
            char32_t cp = 0;
            size_t start = pos_;
            // At most six hex digits are read, so a seventh digit fails the '}' check below.
            while (pos_ < line_.size() && IsHexDigit(line_[pos_]) && pos_ - start < 6) {
                cp = cp * 16 + static_cast<char32_t>(HexValue(line_[pos_++]));
            }
            // Surrogates and values past U+10FFFF are rejected, so an escape never yields a lone
            // surrogate or an out-of-range code point.
            if (pos_ == start || pos_ >= line_.size() || line_[pos_] != '}' || cp > 0x10FFFF ||
                (cp >= 0xD800 && cp < 0xE000)) {
                Fail(column, "malformed \\u{…} escape");
            }
            ++pos_;
            return cp;
        }
        // Fail is [[noreturn]], so the function needs no return after this call.
        Fail(column, "unknown escape; use \\\\, \\\", \\t or \\u{HEX}");
    }

    std::string_view line_;
    // Holds a reference to the caller's string, so the lexer must not outlive the file name passed
    // to LexLine.
    const std::string& file_;
    int lineNumber_;
    size_t pos_ = 0;
    std::vector<Token> tokens_;
};

}  // namespace

// Each line gets a fresh lexer, so no position or token state carries over from one line to the
// next.
std::vector<Token> LexLine(std::string_view line, const std::string& file, int line_number) {
    return LineLexer(line, file, line_number).Run();
}

std::string EncodeName(const Token& identifier, const std::string& file, int line_number) {
    // The conversion is dereferenced unchecked because identifier text comes from a line that the
    // lexer has already validated as UTF-8.
    std::u16string wide = *Utf8ToUtf16(identifier.text);
    size_t bad = 0;
    std::optional<std::string> encoded = Utf16ToCp932(wide, &bad);
    if (!encoded) {
        // Count characters (not UTF-16 units) up to the bad one.
        int column = identifier.column;
        // Low surrogates are skipped so a pair counts as one column, which matches ColumnAt's
        // character count from the identifier's own start.
        for (size_t i = 0; i < bad; ++i) {
            if (wide[i] < 0xDC00 || wide[i] > 0xDFFF) ++column;
        }
        throw ToolError(file, line_number,
                        "column " + std::to_string(column) + ": character " +
                            CodePointName(wide, bad) + " has no CP932 form");
    }
    return *encoded;
}

}  // namespace kelvane::tool
