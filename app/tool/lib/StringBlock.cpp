/*
 * Converts a string block between raw bytes and items that carry their line endings. SplitBlock
 * scans byte by byte, closes an item at each CR, LF or CR LF and stops at the first zero byte,
 * whose tail it keeps verbatim. JoinBlock writes each item and its ending back, then the zero byte
 * and tail when present.
 */
#include "StringBlock.h"

namespace kelvane::tool {

BlockContent SplitBlock(std::string_view bytes) {
    BlockContent content;
    size_t pos = 0;
    std::string line;
    while (pos < bytes.size()) {
        char c = bytes[pos];
        if (c == '\0') {
            // An unterminated line before the zero byte is kept only when it is non-empty:
            // "ab\n\0x" gives the item "ab" and afterZero "x".
            if (!line.empty()) content.items.push_back({std::move(line), Eol::None});
            // Set even when nothing follows the zero, so a trailing zero byte alone still comes
            // back out of JoinBlock.
            content.afterZero = std::string(bytes.substr(pos + 1));
            return content;
        }
        if (c == '\r' || c == '\n') {
            Eol eol = Eol::Lf;
            if (c == '\r') {
                // A CR followed by an LF forms one CR LF ending, while a lone CR or LF each ends
                // an item, so "a\r\rb" gives "a", an empty item, then "b".
                bool crlf = pos + 1 < bytes.size() && bytes[pos + 1] == '\n';
                eol = crlf ? Eol::CrLf : Eol::Cr;
                if (crlf) ++pos;
            }
            content.items.push_back({std::move(line), eol});
            line.clear();
        } else {
            line.push_back(c);
        }
        ++pos;
    }
    if (!line.empty()) content.items.push_back({std::move(line), Eol::None});
    return content;
}

std::string JoinBlock(const BlockContent& content) {
    std::string out;
    for (const BlockItem& item : content.items) {
        out += item.bytes;
        switch (item.eol) {
            case Eol::CrLf:
                out += "\r\n";
                break;
            case Eol::Lf:
                out += '\n';
                break;
            case Eol::Cr:
                out += '\r';
                break;
            case Eol::None:
                break;
        }
    }
    if (content.afterZero) {
        out.push_back('\0');
        out += *content.afterZero;
    }
    return out;
}

const char* EolName(Eol eol) {
    switch (eol) {
        case Eol::CrLf:
            return "crlf";
        case Eol::Lf:
            return "lf";
        case Eol::Cr:
            return "cr";
        case Eol::None:
            return "none";
    }
    return "";
}

std::optional<Eol> EolFromName(std::string_view name) {
    for (Eol eol : {Eol::CrLf, Eol::Lf, Eol::Cr, Eol::None}) {
        if (name == EolName(eol)) return eol;
    }
    return std::nullopt;
}

}  // namespace kelvane::tool
