#pragma once

// A string block of a script image as a list of items, each with the line ending that
// followed it, plus what a zero byte cuts off. Splitting and joining are exact inverses, so
// any block bytes survive a split and a join.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane::tool {

enum class Eol { CrLf, Lf, Cr, None };

struct BlockItem {
    std::string bytes;  // never contains CR, LF or a zero byte
    Eol eol = Eol::CrLf;
};

struct BlockContent {
    std::vector<BlockItem> items;
    // A zero byte ends the text; these bytes follow it inside the block. Unset: no zero byte.
    std::optional<std::string> afterZero;
};

// Splits block bytes the way the engine reads them into a list: a line ends at CR, LF or
// CR LF; a final line without ending counts when it is not empty; a zero byte ends the text.
BlockContent SplitBlock(std::string_view bytes);

std::string JoinBlock(const BlockContent& content);

const char* EolName(Eol eol);
std::optional<Eol> EolFromName(std::string_view name);

}  // namespace kelvane::tool
