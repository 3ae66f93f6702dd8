/*
 * Turns a script image model back into assembler source. A Printer classifies each step into a
 * Form, records every immediate string-list operand as a use, and lets PlanBlock decide for each
 * list which items are declared and which uses can print as literals. PlanStructure decides which
 * steps print as if/else/end-if braces. Run then prints, in this order: layout directives, list
 * declarations, trailing bytes and truncation, and finally the code. Wherever a step or operand
 * cannot print in a readable form, it falls back to a raw "step" line, a #N item number, or a hex
 * literal.
 */
#include "ScriptDisassembler.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <set>

#include "DisPlan.h"
#include "ScriptSyntax.h"

namespace kelvane::tool {
namespace {

// A voice operand of immediate -1 means the message has no voice; the printer leaves it out.
constexpr Operand kNoVoice{-1, 0};

// How a step is printed: Raw is the fallback for anything that another form cannot express
// exactly.
enum class Form { Raw, Plain, Let, Arithmetic, Jump, Label, Message, System, End };

// True when operands from `slot` on are all the immediate 0.
bool ZeroFrom(const TScriptStep& step, int slot) {
    // Operand{} is the immediate 0. Because it counts up to slot 3, ZeroFrom(step, 3) is trivially
    // true and ZeroFrom(step, 0) means the whole step is zero.
    for (int s = slot; s < 3; ++s) {
        if (!(StepOperand(step, s) == Operand{})) return false;
    }
    return true;
}

// A form is chosen only when every operand the form cannot print is the immediate 0. For example,
// a label with a nonzero second operand becomes Raw, so reassembly still yields the same bytes.
Form Classify(const TScriptStep& step) {
    // Flag bits 6 and 7 belong to no operand slot (each slot uses two bits from bit 0 up), so no
    // form except Raw can reproduce them.
    if (step.Flag & 0xC0) return Form::Raw;
    switch (step.Code) {
        case OpLabel:
            return ZeroFrom(step, 1) ? Form::Label : Form::Raw;
        case OpJump:
        case OpCall:
            return ZeroFrom(step, 2) ? Form::Jump : Form::Raw;
        case OpMsg:
        case OpSelect:
            return ZeroFrom(step, 2) ? Form::Message : Form::Raw;
        case OpLet:
            return ZeroFrom(step, 2) ? Form::Let : Form::Raw;
        case OpAdd:
        case OpSub:
        case OpMul:
        case OpDiv:
        case OpMod:
            // Arithmetic uses all three slots, so there are no spare operands to check.
            return Form::Arithmetic;
        case OpSystem:
            return ZeroFrom(step, 2) ? Form::System : Form::Raw;
        case OpEnd:
            return ZeroFrom(step, 0) ? Form::End : Form::Raw;
        default:
            break;
    }
    const PlainMnemonic* m = FindPlainMnemonic(step.Code);
    // Any other opcode prints by its plain mnemonic only if the operands past the mnemonic's
    // maximum are zero.
    return m && ZeroFrom(step, m->maxOperands) ? Form::Plain : Form::Raw;
}

std::string Hex(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", value);
    return text;
}

class Printer {
public:
    // The member initialisation order matters: forms_ is filled before CollectUses, which reads
    // it, and useAt_ is sized to one entry per step before CollectUses indexes into it.
    explicit Printer(const ImageModel& model) : model_(model), useAt_(model.steps.size()) {
        for (const TScriptStep& step : model.steps) forms_.push_back(Classify(step));
        CollectUses();
        structure_ = PlanStructure(model.steps);
    }

    // Meant to be called once, because it moves out_ out of the printer.
    std::string Run() {
        PrintLayout();
        for (int b = 0; b < kBlockCount; ++b) PrintDeclaration(b);
        if (!model_.trailing.empty()) out_ += ".trailing " + HexLiteral(model_.trailing) + "\n";
        if (model_.truncate) out_ += ".truncate " + std::to_string(*model_.truncate) + "\n";
        // A blank line separates the directives from the code, but only when both are present.
        if (!out_.empty() && !model_.steps.empty()) out_ += "\n";
        PrintCode();
        return std::move(out_);
    }

private:
    const std::vector<BlockItem>& Items(BlockId block) const {
        return model_.blocks[block].content.items;
    }

    // Records that slot `slot` of step `step` names an item in `block`. The eligible flag tells
    // PlanBlock whether this use may be printed as a literal.
    void AddUse(size_t step, int slot, BlockId block, bool eligible) {
        useAt_[step][slot] = static_cast<int>(uses_.size());
        uses_.push_back({step, slot, StepOperand(model_.steps[step], slot).value, eligible});
        useBlocks_.push_back(block);
    }

    void CollectUses() {
        LabelResolver resolver(model_);
        std::set<int16_t> labelsByName;
        // -1 marks a slot that has no recorded use; ItemText then prints that slot as #N.
        for (auto& slots : useAt_) slots = {-1, -1, -1};
        for (size_t i = 0; i < model_.steps.size(); ++i) {
            const TScriptStep& step = model_.steps[i];
            // Only an immediate first operand names a list item; one read from a variable cannot
            // be planned.
            bool immediate1 = (step.Flag & 0x03) == 0;
            switch (forms_[i]) {
                case Form::Label:
                    // A second label by the same name would be refused by the assembler.
                    if (immediate1) {
                        // Only the first label with a given number is eligible, because insert
                        // reports false for any repeat.
                        AddUse(i, 0, kLabelBlock, labelsByName.insert(step.Arg1).second);
                    }
                    break;
                case Form::Jump:
                    if (immediate1) {
                        bool inScript = StepOperand(step, 1) == Operand{};
                        // An out-of-range item is never eligible. A jump inside this script
                        // (second operand the immediate 0) is eligible only if its name resolves
                        // to a label step, so that printing it by name reassembles to the same
                        // item.
                        bool valid = step.Arg1 >= 0 &&
                                     static_cast<size_t>(step.Arg1) < Items(kJumpBlock).size();
                        AddUse(i, 0, kJumpBlock,
                               valid && (!inScript ||
                                         resolver.Resolves(Items(kJumpBlock)[step.Arg1].bytes)));
                    }
                    break;
                case Form::Message:
                    if (immediate1) AddUse(i, 0, kTextBlock, true);
                    // A voice use is recorded when the voice is not immediate -1 and slot 1's bits
                    // (0x0C) mark it as immediate.
                    if (!(StepOperand(step, 1) == kNoVoice) && (step.Flag & 0x0C) == 0) {
                        AddUse(i, 1, kVoiceBlock, true);
                    }
                    break;
                default:
                    break;
            }
        }
        // Pointers into uses_ are taken only after every use has been added, so further push_backs
        // cannot move them.
        std::array<std::vector<ItemUse*>, kBlockCount> perBlock;
        for (size_t u = 0; u < uses_.size(); ++u) perBlock[useBlocks_[u]].push_back(&uses_[u]);
        for (int b = 0; b < kBlockCount; ++b) {
            plans_[b] = PlanBlock(model_.blocks[b].content, perBlock[b]);
        }
    }

    void PrintLayout() {
        if (model_.header != kDefaultScriptHeader) {
            out_ += ".header " +
                    HexLiteral(std::string_view(reinterpret_cast<const char*>(model_.header.data()),
                                                model_.header.size())) +
                    "\n";
        }
        if (model_.codeSize) out_ += ".code_size " + std::to_string(*model_.codeSize) + "\n";
        if (!model_.codeTail.empty()) out_ += ".code_tail " + HexLiteral(model_.codeTail) + "\n";
    }

    void PrintDeclaration(int b) {
        const ImageBlock& block = model_.blocks[b];
        const BlockPlan& plan = plans_[b];
        const std::vector<BlockItem>& items = block.content.items;
        std::string attributes;
        // Attributes are written only when they differ from the default: CRLF line endings, a last
        // line ending equal to the others, no length and no tail.
        if (plan.eol != Eol::CrLf) attributes += std::string(" eol=") + EolName(plan.eol);
        if (!items.empty() && plan.lastEol != plan.eol) {
            attributes += std::string(" last_eol=") + EolName(plan.lastEol);
        }
        if (block.length) attributes += " length=" + std::to_string(*block.length);
        if (block.content.afterZero) attributes += " tail=" + HexLiteral(*block.content.afterZero);
        // A list with no declared items and only default attributes prints nothing at all.
        if (plan.declared == 0 && attributes.empty()) return;
        out_ += std::string(".") + kBlockNames[b] + attributes + "\n";
        // Only the first plan.declared items are written. Each item gets an eol= only when its
        // ending differs from the one expected at its place, where the last item is expected to
        // use lastEol.
        for (size_t i = 0; i < plan.declared; ++i) {
            out_ += "    " + QuoteBytes(items[i].bytes);
            Eol natural = i + 1 == items.size() ? plan.lastEol : plan.eol;
            if (items[i].eol != natural) out_ += std::string(" eol=") + EolName(items[i].eol);
            out_ += "\n";
        }
        out_ += ".end\n";
    }

    // A string-list operand: a literal when planned so, else #N or the variable.
    std::string ItemText(size_t i, int slot, BlockId block, bool names) const {
        Operand operand = StepOperand(model_.steps[i], slot);
        // A variable operand is printed as the variable, such as sc[4].
        if (operand.bits) return FormatOperand(operand);
        int use = useAt_[i][slot];
        if (use < 0 || !uses_[use].literal) return "#" + std::to_string(operand.value);
        const std::string& bytes = Items(block)[operand.value].bytes;
        if (names) {
            // With `names` set, a readable identifier prints bare, for example a label as `start`;
            // otherwise the text is quoted, or hex if it does not round-trip.
            std::optional<std::string> text = ReadableText(bytes);
            if (text && IsIdentifier(*text)) return *text;
        }
        return QuoteBytes(bytes);
    }

    std::string Operands(const TScriptStep& step, int count) const {
        std::string text;
        for (int s = 0; s < count; ++s) text += " " + FormatOperand(StepOperand(step, s));
        return text;
    }

    std::string Instruction(size_t i) const {
        const TScriptStep& step = model_.steps[i];
        Operand dest = StepOperand(step, 0);
        switch (forms_[i]) {
            case Form::Plain: {
                const PlainMnemonic* m = FindPlainMnemonic(step.Code);
                int count = m->maxOperands;
                while (count > m->minOperands && ZeroFrom(step, count - 1)) --count;
                return m->name + Operands(step, count);
            }
            case Form::Let:
                // The assignment syntax is used only when the destination is a variable; an
                // immediate destination keeps the mnemonic form.
                if (dest.bits)
                    return FormatOperand(dest) + " = " + FormatOperand(StepOperand(step, 1));
                return "let" + Operands(step, 2);
            case Form::Arithmetic:
                if (dest.bits) {
                    return FormatOperand(dest) + " = " + FormatOperand(StepOperand(step, 1)) + " " +
                           ArithmeticOperator(step.Code) + " " +
                           FormatOperand(StepOperand(step, 2));
                }
                return FindPlainMnemonic(step.Code)->name + Operands(step, 3);
            case Form::Jump: {
                std::string text = std::string(step.Code == OpJump ? "jump " : "call ") +
                                   ItemText(i, 0, kJumpBlock, true);
                Operand script = StepOperand(step, 1);
                return script == Operand{} ? text : text + " in " + FormatOperand(script);
            }
            case Form::Label:
                return "label " + ItemText(i, 0, kLabelBlock, true);
            case Form::Message: {
                std::string text = std::string(step.Code == OpMsg ? "msg " : "select ") +
                                   ItemText(i, 0, kTextBlock, false);
                if (StepOperand(step, 1) == kNoVoice) return text;
                return text + " voice " + ItemText(i, 1, kVoiceBlock, false);
            }
            case Form::System: {
                // A function prints by name only when it is immediate and listed in the table;
                // otherwise it prints as a number or variable.
                const char* name = dest.bits ? nullptr : SystemFunctionName(dest.value);
                std::string text = "system " + (name ? std::string(name) : FormatOperand(dest));
                Operand value = StepOperand(step, 1);
                return value == Operand{} ? text : text + " " + FormatOperand(value);
            }
            case Form::End:
                return "end";
            case Form::Raw:
                break;
        }
        std::string text = "step " + Hex(step.Code);
        int count = 3;
        // With bits 6 or 7 set, the flag is printed whole and the operands as plain numbers,
        // because the flag already carries the slot bits.
        if (step.Flag & 0xC0) {
            const int16_t args[3] = {step.Arg1, step.Arg2, step.Arg3};
            while (count > 0 && args[count - 1] == 0) --count;
            text += " flag=" + Hex(step.Flag);
            for (int s = 0; s < count; ++s) text += " " + std::to_string(args[s]);
            return text;
        }
        while (count > 0 && ZeroFrom(step, count - 1)) --count;
        return text + Operands(step, count);
    }

    // A label step printed as "name:" on a line of its own.
    std::optional<std::string> LabelLine(size_t i) const {
        // Returns nullopt unless the label's name prints as a bare identifier from an immediate
        // operand. Instruction then prints it as "label …" instead.
        if (forms_[i] != Form::Label) return std::nullopt;
        std::string name = ItemText(i, 0, kLabelBlock, true);
        if (!IsIdentifier(name) || (model_.steps[i].Flag & 0x03)) return std::nullopt;
        return name + ":";
    }

    void PrintCode() {
        int depth = 0;
        // Deeper nesting than anyone reads is written at the deepest indentation shown, so
        // that thousands of nested ifs cannot blow the source up; the braces still say it.
        constexpr int kMaxIndent = 16;
        auto line = [&](int indent, const std::string& text) {
            // Indentation is 4 spaces per level, capped at 64 spaces.
            out_.append(static_cast<size_t>(4 * std::min(indent, kMaxIndent)), ' ');
            out_ += text + "\n";
        };
        // Nesting: an If prints at depth+1 and then deepens; an Else prints at the if's own level;
        // an EndIf first pops a level and then prints there. Instructions print at depth+1 and
        // labels at depth, so at the top level instructions are indented 4 spaces and labels 0.
        for (size_t i = 0; i < model_.steps.size(); ++i) {
            const TScriptStep& step = model_.steps[i];
            switch (structure_.roles[i]) {
                case StepRole::If: {
                    std::string key = structure_.explicitKey[i]
                                          ? " key " + std::to_string(step.Arg1)
                                          : std::string();
                    line(depth + 1, "if " + FormatOperand(StepOperand(step, 1)) + " " +
                                        ComparisonOperator(step.Code) + " " +
                                        FormatOperand(StepOperand(step, 2)) + key + " {");
                    ++depth;
                    break;
                }
                case StepRole::Else:
                    line(depth, "} else {");
                    break;
                case StepRole::EndIf:
                    --depth;
                    line(depth + 1, "}");
                    break;
                case StepRole::Instruction:
                    if (std::optional<std::string> label = LabelLine(i)) {
                        if (i > 0) out_ += "\n";  // a label starts a paragraph
                        line(depth, *label);
                    } else {
                        line(depth + 1, Instruction(i));
                    }
                    break;
            }
        }
    }

    const ImageModel& model_;
    std::vector<Form> forms_;
    std::vector<ItemUse> uses_;
    std::vector<BlockId> useBlocks_;         // the list each use names
    std::vector<std::array<int, 3>> useAt_;  // index into uses_ per step and slot, or -1
    std::array<BlockPlan, kBlockCount> plans_;
    StructurePlan structure_;
    std::string out_;
};

}  // namespace

// Builds a fresh Printer for each call, since Run can only be used once.
std::string Disassemble(const ImageModel& model) {
    return Printer(model).Run();
}

std::string DisassembleScript(std::string_view image) {
    return Disassemble(ModelFromImage(image));
}

}  // namespace kelvane::tool
