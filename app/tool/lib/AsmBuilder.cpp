// From the parsed program to the image: string-list items are interned (declared items
// first, then each new literal appended in order of use), block keys allocated, labels
// checked.

#include <map>
#include <set>
#include <stdexcept>
#include <unordered_map>

#include "AsmProgram.h"
#include "ErrorList.h"
#include "ScriptSyntax.h"

namespace kelvane::tool {
namespace {

// Collects the items of one string-list block. Declared items come first, in source order, and
// interned literals follow. Finish then resolves each item's line ending and checks it.
class BlockBuilder {
public:
    explicit BlockBuilder(const BlockDeclaration& decl) : decl_(decl) {
        // Declared items go through Add, not Intern, so a repeated declared item keeps its own
        // index. Because emplace does not overwrite, literals still match the first copy.
        for (const DeclaredItem& item : decl.items) Add(item.bytes, item.eol, item.line);
    }

    // The index of the first item with these bytes, appending one when there is none.
    int Intern(const std::string& bytes, int line) {
        auto it = first_.find(bytes);
        return it != first_.end() ? it->second : Add(bytes, std::nullopt, line);
    }

    ImageBlock Finish(ErrorList& errors, const char* name) const {
        ImageBlock block;
        block.length = decl_.length;
        block.content.afterZero = decl_.afterZero;
        for (size_t i = 0; i < items_.size(); ++i) {
            const Entry& entry = items_[i];
            bool last = i + 1 == items_.size();
            // An item's own ending wins. Otherwise the last item takes lastEol, falling back to
            // eol, and every other item takes eol. For example, three plain items with eol=lf and
            // last_eol=none resolve to lf, lf, none.
            Eol eol = entry.eol.value_or(last ? decl_.lastEol.value_or(decl_.eol) : decl_.eol);
            if (eol == Eol::None && !last) {
                errors.Add(entry.line, std::string("only the last item of the ") + name +
                                           " may have no line ending");
            }
            if (eol == Eol::None && entry.bytes.empty()) {
                errors.Add(entry.line, std::string("the empty last item of the ") + name +
                                           " needs a line ending");
            }
            block.content.items.push_back({entry.bytes, eol});
        }
        return block;
    }

private:
    struct Entry {
        std::string bytes;
        std::optional<Eol> eol;
        int line;
    };

    int Add(const std::string& bytes, std::optional<Eol> eol, int line) {
        int index = static_cast<int>(items_.size());
        // Indices are written into 16-bit operands, so the largest index is 32767, which allows
        // 32,768 items.
        if (index > INT16_MAX) throw std::length_error("more than 32,768 items in one block");
        items_.push_back({bytes, eol, line});
        first_.emplace(bytes, index);
        return index;
    }

    const BlockDeclaration& decl_;
    std::vector<Entry> items_;
    std::unordered_map<std::string, int> first_;
};

}  // namespace

ImageModel BuildImageModel(const AsmProgram& program, ErrorList& errors) {
    ImageModel model;
    std::vector<BlockBuilder> blocks;
    for (const BlockDeclaration& decl : program.blocks) blocks.emplace_back(decl);

    std::map<int, int> labelLines;  // label number → line of its definition by name
    for (const AsmStep& asmStep : program.steps) {
        TScriptStep step = asmStep.step;
        for (const AsmLiteral& literal : asmStep.literals) {
            try {
                // The item index becomes a plain-number operand (bits 0) in the literal's slot.
                int index = blocks[literal.block].Intern(literal.bytes, asmStep.line);
                SetStepOperand(step, literal.slot, {static_cast<int16_t>(index), 0});
            } catch (const std::length_error& e) {
                // Overflow is reported against the step's line, and the step is still kept, so
                // later checks go on.
                errors.Add(asmStep.line, e.what());
            }
        }
        if (asmStep.definesLabel && !asmStep.literals.empty()) {
            // Arg1 holds the interned label-block index at this point. Because Intern gives equal
            // names the same index, a second definition of a name collides here.
            auto [it, fresh] = labelLines.emplace(step.Arg1, asmStep.line);
            if (!fresh) {
                errors.Add(asmStep.line, "label " + ShownItem(asmStep.literals[0].bytes) +
                                             " is already defined at line " +
                                             std::to_string(it->second));
            }
        }
        model.steps.push_back(step);
    }
    for (int b = 0; b < kBlockCount; ++b)
        model.blocks[b] = blocks[b].Finish(errors, kBlockNames[b]);

    // Keys of blocks without one avoid every key an if or marker step names explicitly.
    std::set<int16_t> taken;
    for (size_t i = 0; i < model.steps.size(); ++i) {
        const TScriptStep& step = model.steps[i];
        bool keyed = IsIfCode(step.Code) || IsMarkerCode(step.Code);
        // Only explicit keys are collected. Steps with an implicit block still carry the
        // placeholder key 0, which must not block key 0 from being allocated.
        if (keyed && program.steps[i].implicitBlock < 0) taken.insert(step.Arg1);
    }
    auto keys = AllocateKeys(static_cast<size_t>(program.implicitBlocks), taken);
    if (!keys) {
        errors.Add(0, "too many if blocks: no free block key left");
    } else {
        for (size_t i = 0; i < model.steps.size(); ++i) {
            int id = program.steps[i].implicitBlock;
            // Every step emitted for one if (the condition, its else and its endif) shares one
            // implicit id, so all of them get the same allocated key.
            if (id >= 0) model.steps[i].Arg1 = (*keys)[static_cast<size_t>(id)];
        }
    }

    LabelResolver labels(model);
    // For steps that need a label, Arg1 is an index into the jump block, so the item's bytes are
    // the name to resolve.
    const auto& jumpItems = model.blocks[kJumpBlock].content.items;
    for (size_t i = 0; i < model.steps.size(); ++i) {
        if (!program.steps[i].needsLabel) continue;
        size_t item = static_cast<size_t>(model.steps[i].Arg1);
        if (item >= jumpItems.size()) continue;  // its literal already failed
        const std::string& name = jumpItems[item].bytes;
        if (!labels.Resolves(name)) {
            errors.Add(program.steps[i].line, "undefined label " + ShownItem(name));
        }
    }

    // The header, code size and truncate count replace the model's values only when their
    // directive appeared (line non-zero). codeTail and trailing are copied whether given or not.
    if (program.header.line) {
        std::copy(program.header.value.begin(), program.header.value.end(), model.header.begin());
    }
    if (program.codeSize.line) model.codeSize = program.codeSize.value;
    model.codeTail = program.codeTail.value;
    model.trailing = program.trailing.value;
    if (program.truncate.line) model.truncate = program.truncate.value;
    return model;
}

}  // namespace kelvane::tool
