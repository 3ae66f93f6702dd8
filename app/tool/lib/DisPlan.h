#pragma once

// Decisions the disassembler takes before printing, each made so that the assembler's own
// rules reproduce the image: which string-list operands can be written as literals and how
// much of each block must be declared up front; which if/else/end-if steps can be printed as
// nested { } blocks and which of those must name their key.

#include <cstddef>
#include <vector>

#include "ImageLayout.h"

namespace kelvane::tool {

// One string-list operand of a printed instruction: an immediate item index.
struct ItemUse {
    size_t step;
    int slot;
    int index;
    bool eligible;         // may be written as a literal at all
    bool literal = false;  // decided by PlanBlock
};

struct BlockPlan {
    Eol eol = Eol::CrLf;      // ending of items that name none
    Eol lastEol = Eol::CrLf;  // ending of the last item
    size_t declared = 0;      // leading items declared in a block directive
};

// Uses are in step order, as the assembler interns them: the declared items come first and a
// literal not among the items so far is appended. Chooses the shortest declared prefix that
// lets the remaining items be appended by literal uses.
BlockPlan PlanBlock(const BlockContent& content, std::vector<ItemUse*>& uses);

enum class StepRole { Instruction, If, Else, EndIf };

struct StructurePlan {
    std::vector<StepRole> roles;
    std::vector<bool> explicitKey;  // for If steps: print "key K"
};

// A nested block needs an if-step whose first marker of its key is a plain end-if, or a
// plain else followed by a plain end-if of that key, and must nest inside the enclosing
// block's then- or else-part.
StructurePlan PlanStructure(const std::vector<TScriptStep>& steps);

}  // namespace kelvane::tool
