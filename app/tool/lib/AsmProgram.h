#pragma once

// The assembler's intermediate form: what the parser read, before string-list items are
// interned, block keys allocated and labels checked (AsmBuilder).

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ImageLayout.h"

namespace kelvane::tool {

struct AsmLiteral {
    int slot;  // operand 0..2 that receives the item index
    BlockId block;
    std::string bytes;
};

struct AsmStep {
    int line = 0;
    TScriptStep step;
    std::vector<AsmLiteral> literals;
    int implicitBlock = -1;     // a structured block without a key: Arg1 gets its key
    bool definesLabel = false;  // a label by name: the name must be new
    bool needsLabel = false;    // a jump or call by name within this script
};

struct DeclaredItem {
    std::string bytes;
    std::optional<Eol> eol;
    int line = 0;
};

struct BlockDeclaration {
    int line = 0;  // 0: not declared
    std::vector<DeclaredItem> items;
    Eol eol = Eol::CrLf;
    std::optional<Eol> lastEol;
    std::optional<int32_t> length;
    std::optional<std::string> afterZero;
};

template <typename T>
struct Directive {
    int line = 0;  // 0: not given
    T value{};
};

struct AsmProgram {
    std::vector<AsmStep> steps;
    std::array<BlockDeclaration, kBlockCount> blocks;
    int implicitBlocks = 0;
    Directive<std::string> header;
    Directive<int32_t> codeSize;
    Directive<std::string> codeTail;
    Directive<std::string> trailing;
    Directive<int64_t> truncate;
};

class ErrorList;

// Both record their errors in `errors` and go on; the result is meaningful only when no
// error was recorded.
AsmProgram ParseScriptSource(std::string_view source, const std::string& file, ErrorList& errors);
ImageModel BuildImageModel(const AsmProgram& program, ErrorList& errors);

}  // namespace kelvane::tool
