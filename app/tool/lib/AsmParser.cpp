// Parsing of script source into the assembler's intermediate form, one line at a time.

#include <map>

#include "AsmProgram.h"
#include "ErrorList.h"
#include "ScriptSyntax.h"
#include "SourceLexer.h"
#include "ToolError.h"

namespace kelvane::tool {
namespace {

// Words that introduce syntax in operands or statements; `var` refuses them as names so that a
// declared name cannot shadow them.
constexpr const char* kReservedNames[] = {"sc",   "sys", "in", "voice", "key",
                                          "flag", "var", "if", "else"};

// The key of a structured block: given in the source, or allocated after parsing.
struct KeyRef {
    // With implicitId -1 the key is explicit; otherwise key stays 0 as a placeholder until
    // BuildImageModel allocates keys in implicitId order.
    int implicitId = -1;
    int16_t key = 0;
};

struct OpenBlock {
    int line;
    // The closing "}" emits one endif for each key here, so an else-if chain is closed as a set of
    // nested blocks.
    std::vector<KeyRef> keys;  // an else-if chain closes several blocks at once
    bool inElse = false;
};

class Parser {
public:
    Parser(const std::string& file, ErrorList& errors) : file_(file), errors_(errors) {}

    // Parses every line; a line with an error is reported and skipped, so that the lines
    // after it are still checked.
    AsmProgram Run(std::string_view source) {
        if (source.substr(0, 3) == "\xEF\xBB\xBF") source.remove_prefix(3);
        // The line_ == 0 test makes an empty source still pass through once. Parsing stops early
        // once the error list is full.
        while ((!source.empty() || line_ == 0) && !errors_.Full()) {
            size_t end = source.find('\n');
            std::string_view text = source.substr(0, end);
            // A last line with no newline takes the rest of the source.
            source.remove_prefix(end == std::string_view::npos ? source.size() : end + 1);
            if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
            ++line_;
            // Recorded so that KeepBlockOpen can tell whether the failing line had already pushed
            // its block.
            size_t openBefore = open_.size();
            try {
                ParseLine(text);
            } catch (const ToolError& e) {
                errors_.Add(e);
                KeepBlockOpen(text, openBefore);
            }
        }
        if (declaring_ >= 0) {
            errors_.Add(program_.blocks[declaring_].line,
                        std::string(".") + kBlockNames[declaring_] + " has no .end");
        }
        for (const OpenBlock& block : open_) errors_.Add(block.line, "'{' is never closed");
        return std::move(program_);
    }

private:
    // An "if … {" line with an error still opens a block, so that its "}" does not make a
    // second error.
    void KeepBlockOpen(std::string_view text, size_t openBefore) {
        if (open_.size() != openBefore || declaring_ >= 0) return;
        // When lexing failed, tokens_ is still empty (it was cleared first), so the raw text is
        // tested instead: it must start with "if" after blanks and contain "{" somewhere.
        bool opens = tokens_.empty() ? text.find_first_not_of(" \t") == text.find("if") &&
                                           text.find('{') != std::string_view::npos
                                     : IsWord(&tokens_[0], "if") && IsPunct(&tokens_.back(), "{");
        // The block gets a placeholder explicit key; the only purpose is that its "}" finds
        // something to close.
        if (opens) open_.push_back({line_, {KeyRef{}}});
    }

    // ---- tokens

    [[noreturn]] void Fail(const std::string& message) const {
        // A column helps only inside a line, not for the statement as a whole.
        int column = at_ > 0 && at_ < tokens_.size() ? tokens_[at_].column : 0;
        throw ToolError(file_, line_,
                        column > 0 ? "column " + std::to_string(column) + ": " + message : message);
    }

    // Returns null past the end. IsPunct and IsWord accept null, so look-ahead needs no bounds
    // checks.
    const Token* Peek(size_t ahead = 0) const {
        return at_ + ahead < tokens_.size() ? &tokens_[at_ + ahead] : nullptr;
    }
    bool AtEnd() const { return at_ >= tokens_.size(); }
    static bool IsPunct(const Token* t, std::string_view p) {
        return t && t->kind == TokenKind::Punct && t->text == p;
    }
    static bool IsWord(const Token* t, std::string_view w) {
        return t && t->kind == TokenKind::Identifier && t->text == w;
    }
    const Token& Take(const char* what) {
        if (AtEnd()) Fail(std::string("expected ") + what + " at the end of the line");
        return tokens_[at_++];
    }
    void ExpectPunct(const char* p) {
        if (!IsPunct(Peek(), p)) Fail(std::string("expected '") + p + "'");
        ++at_;
    }
    void ExpectEnd() {
        if (!AtEnd()) Fail("unexpected extra token");
    }
    // The cursor moves only after the value passes, so a range error's column points at the bad
    // number.
    int64_t TakeNumber(int64_t min, int64_t max, const char* what) {
        if (!Peek() || Peek()->kind != TokenKind::Number) Fail(std::string("expected ") + what);
        int64_t value = Peek()->number;
        if (value < min || value > max) {
            Fail(std::string(what) + " out of range " + std::to_string(min) + ".." +
                 std::to_string(max));
        }
        ++at_;
        return value;
    }
    std::string TakeBytes() {
        if (!Peek() || Peek()->kind != TokenKind::Bytes) Fail("expected a byte literal x\"…\"");
        // Take cannot fail here because Peek was checked above, so its empty description is never
        // shown.
        return Take("").bytes;
    }
    std::string TakeItemBytes() {
        const Token* t = Peek();
        if (!t || (t->kind != TokenKind::Text && t->kind != TokenKind::Bytes)) {
            Fail("expected a string");
        }
        // Items are stored as lines of a block, so a line break or zero byte inside one would
        // split or end it.
        if (t->bytes.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
            Fail("a list item cannot contain CR, LF or a zero byte");
        }
        return Take("").bytes;
    }

    // ---- operands

    int16_t TakeValue(const char* what) {
        // Both signed and unsigned 16-bit spellings are accepted and wrap into int16_t, so 65535
        // is stored as -1.
        return static_cast<int16_t>(TakeNumber(-32768, 65535, what));
    }

    Operand ParseVariable() {
        const Token& kind = Take("a variable");
        ExpectPunct("[");
        // bits is 1 for sc[…] and 2 for sys[…]; the nested form sys[sc[n]] changes it to 3 below.
        Operand operand{0, static_cast<uint8_t>(kind.text == "sc" ? 1 : 2)};
        if (kind.text == "sys" && IsWord(Peek(), "sc") && IsPunct(Peek(1), "[")) {
            // Skips the inner "sc" and "[" that the look-ahead already matched.
            ++at_;
            ++at_;
            operand.bits = 3;
            operand.value = TakeIndexValue();
            ExpectPunct("]");
        } else {
            operand.value = TakeIndexValue();
        }
        ExpectPunct("]");
        return operand;
    }

    // A variable index: a number, or a name declared as a number.
    int16_t TakeIndexValue() {
        const Token* t = Peek();
        if (t && t->kind == TokenKind::Identifier) {
            auto it = vars_.find(t->text);
            // Only names bound to a plain number (bits 0) can index; a name bound to a variable is
            // refused.
            if (it == vars_.end() || it->second.bits != 0) Fail("expected a variable index");
            ++at_;
            return it->second.value;
        }
        return TakeValue("a variable index");
    }

    bool AtVariable() const {
        return (IsWord(Peek(), "sc") || IsWord(Peek(), "sys")) && IsPunct(Peek(1), "[");
    }

    Operand ParseOperand() {
        const Token* t = Peek();
        if (!t) Fail("expected an operand at the end of the line");
        // AtVariable is tested before the name lookup, so sc[ and sys[ are always read as
        // variables.
        if (t->kind == TokenKind::Number) return {TakeValue("operand"), 0};
        if (AtVariable()) return ParseVariable();
        if (t->kind == TokenKind::Identifier) {
            auto it = vars_.find(t->text);
            if (it == vars_.end()) Fail("unknown variable '" + t->text + "'");
            ++at_;
            // The name's stored operand is returned as it is, number or variable alike.
            return it->second;
        }
        if (t->kind == TokenKind::Index) Fail("a list index (#N) is not a number operand");
        Fail("expected an operand");
    }

    // An operand naming a string-list item: a literal (interned later), #N, or a variable.
    // With `names`, a bare identifier is the item's text (label and jump names); otherwise it
    // is a variable. Returns true for a literal.
    bool ParseItemOperand(AsmStep& step, int slot, BlockId block, bool names) {
        const Token* t = Peek();
        if (!t) Fail("expected a string, #N or a variable at the end of the line");
        if (t->kind == TokenKind::Text || t->kind == TokenKind::Bytes) {
            step.literals.push_back({slot, block, TakeItemBytes()});
            return true;
        }
        if (t->kind == TokenKind::Index) {
            ++at_;
            if (t->number < -32768 || t->number > 65535) Fail("list index out of range");
            SetStepOperand(step.step, slot, {static_cast<int16_t>(t->number), 0});
            return false;
        }
        if (t->kind == TokenKind::Number) Fail("write #N for a list index");
        // AtVariable is excluded so `jump sc[1]` reads the variable rather than a label named sc.
        if (names && t->kind == TokenKind::Identifier && !AtVariable()) {
            // EncodeName gives the bytes of the interned item for a bare name.
            step.literals.push_back({slot, block, EncodeName(*t, file_, line_)});
            ++at_;
            return true;
        }
        SetStepOperand(step.step, slot, ParseOperand());
        return false;
    }

    // ---- statements

    AsmStep& NewStep(uint8_t code) {
        AsmStep& step = program_.steps.emplace_back();
        step.line = line_;
        step.step.Code = code;
        return step;
    }

    void ParseLine(std::string_view text) {
        tokens_.clear();
        at_ = 0;
        tokens_ = LexLine(text, file_, line_);
        if (tokens_.empty()) return;
        if (declaring_ >= 0) return ParseDeclaredItem();
        const Token& first = tokens_[0];
        if (first.kind == TokenKind::Directive) return ParseDirective();
        if (IsPunct(&first, "}")) return ParseClose();
        if (first.kind != TokenKind::Identifier) Fail("expected an instruction");
        // Exactly two tokens, a name and ":", define a label; any more tokens fall through to the
        // instruction forms.
        if (tokens_.size() == 2 && IsPunct(&tokens_[1], ":")) {
            AsmStep& step = NewStep(OpLabel);
            step.literals.push_back({0, kLabelBlock, EncodeName(first, file_, line_)});
            step.definesLabel = true;
            return;
        }
        // Tested before instruction words, so a line like `count = 3` is an assignment even when
        // count is also a mnemonic.
        if (IsPunct(Peek(1), "=") || AtVariable()) return ParseAssignment();
        ++at_;
        ParseInstruction(first.text);
        ExpectEnd();
    }

    void ParseInstruction(const std::string& word) {
        if (const PlainMnemonic* m = FindPlainMnemonic(word)) {
            AsmStep& step = NewStep(m->code);
            int count = 0;
            // Operands beyond the maximum are left unread, and ExpectEnd then reports the first of
            // them.
            while (!AtEnd() && count < m->maxOperands) {
                SetStepOperand(step.step, count++, ParseOperand());
            }
            if (count < m->minOperands) {
                Fail("'" + word + "' takes " + std::to_string(m->minOperands) + " operand(s)");
            }
        } else if (word == "var") {
            ParseVar();
        } else if (word == "if") {
            KeyRef key;
            TScriptStep condition = ParseCondition(key);
            ExpectPunct("{");
            EmitKeyed(condition, key);
            // The block is recorded only after "{" is accepted. If the line fails first,
            // KeepBlockOpen opens it instead.
            open_.push_back({line_, {key}});
        } else if (word == "jump" || word == "call") {
            AsmStep& step = NewStep(word == "jump" ? OpJump : OpCall);
            bool literal = ParseItemOperand(step, 0, kJumpBlock, true);
            bool sameScript = true;
            if (IsWord(Peek(), "in")) {
                ++at_;
                Operand script = ParseOperand();
                SetStepOperand(step.step, 1, script);
                // Only a script operand equal to Operand{}, the number 0, means this same script.
                // A variable or any other number skips the label check, since the label lies
                // elsewhere.
                sameScript = script == Operand{};
            }
            step.needsLabel = literal && sameScript;
        } else if (word == "label") {
            AsmStep& step = NewStep(OpLabel);
            step.definesLabel = ParseItemOperand(step, 0, kLabelBlock, true);
        } else if (word == "msg" || word == "select") {
            ParseMessage(word == "select");
        } else if (word == "system") {
            AsmStep& step = NewStep(OpSystem);
            std::optional<int16_t> function;
            if (Peek() && Peek()->kind == TokenKind::Identifier && !AtVariable()) {
                // An identifier that SystemFunction does not recognise is left in place, and
                // ParseOperand then treats it as a declared variable.
                function = SystemFunction(Peek()->text);
            }
            if (function) ++at_;
            SetStepOperand(step.step, 0, function ? Operand{*function, 0} : ParseOperand());
            if (!AtEnd()) SetStepOperand(step.step, 1, ParseOperand());
        } else if (word == "step") {
            ParseRawStep();
        } else if (word == "end") {
            NewStep(OpEnd);
        } else {
            // Resetting at_ leaves the message without a column, because the whole word is
            // unknown.
            at_ = 0;
            Fail("unknown instruction '" + word + "'");
        }
    }

    void ParseAssignment() {
        Operand dest = ParseOperand();
        // The left side is parsed in full first; bits 0 means it was a number or a name bound to a
        // number.
        if (dest.bits == 0) {
            at_ = 0;
            Fail("the left side of '=' must be a variable");
        }
        ExpectPunct("=");
        Operand a = ParseOperand();
        // `x = a` becomes a two-operand let. `x = a + b` becomes an arithmetic step with operands
        // dest, a and b.
        if (AtEnd()) {
            AsmStep& step = NewStep(OpLet);
            SetStepOperand(step.step, 0, dest);
            SetStepOperand(step.step, 1, a);
            return;
        }
        std::optional<uint8_t> code;
        if (Peek()->kind == TokenKind::Punct) code = ArithmeticCode(Peek()->text);
        if (!code) Fail("expected +, -, *, / or %");
        ++at_;
        Operand b = ParseOperand();
        ExpectEnd();
        AsmStep& step = NewStep(*code);
        SetStepOperand(step.step, 0, dest);
        SetStepOperand(step.step, 1, a);
        SetStepOperand(step.step, 2, b);
    }

    void ParseVar() {
        const Token* name = Peek();
        if (!name || name->kind != TokenKind::Identifier) Fail("expected a variable name");
        for (const char* reserved : kReservedNames) {
            if (name->text == reserved) Fail("'" + name->text + "' is a reserved word");
        }
        if (vars_.count(name->text)) Fail("variable '" + name->text + "' is already declared");
        std::string key = name->text;
        ++at_;
        ExpectPunct("=");
        vars_[key] = ParseOperand();
    }

    TScriptStep ParseCondition(KeyRef& key) {
        TScriptStep step;
        SetStepOperand(step, 1, ParseOperand());
        std::optional<uint8_t> code;
        if (Peek() && Peek()->kind == TokenKind::Punct) code = ComparisonCode(Peek()->text);
        if (!code) Fail("expected ==, !=, < or >");
        ++at_;
        step.Code = *code;
        SetStepOperand(step, 2, ParseOperand());
        if (IsWord(Peek(), "key")) {
            ++at_;
            // An explicit key is taken from the source. Without one, the implicit ids count up
            // from 0 in source order.
            key.key = static_cast<int16_t>(TakeNumber(-32768, 32767, "block key"));
        } else {
            key.implicitId = program_.implicitBlocks++;
        }
        return step;
    }

    void EmitKeyed(const TScriptStep& step, const KeyRef& key) {
        AsmStep& emitted = NewStep(step.Code);
        emitted.step = step;
        SetStepOperand(emitted.step, 0, {key.key, 0});
        emitted.implicitBlock = key.implicitId;
    }

    void ParseClose() {
        ++at_;
        if (open_.empty()) Fail("'}' without an open block");
        OpenBlock& block = open_.back();
        if (AtEnd()) {
            // Newest first: `if A {} else if B {}` closes with endif B and then endif A.
            for (auto key = block.keys.rbegin(); key != block.keys.rend(); ++key) {
                EmitKeyed(TScriptStep{OpEndIf}, *key);
            }
            open_.pop_back();
            return;
        }
        if (!IsWord(Peek(), "else")) Fail("expected 'else' or the end of the line after '}'");
        ++at_;
        if (block.inElse) Fail("this block already has an else");
        // The else belongs to the newest key of the chain, which is the if it follows.
        KeyRef current = block.keys.back();
        if (IsWord(Peek(), "if")) {
            ++at_;
            KeyRef key;
            TScriptStep condition = ParseCondition(key);
            ExpectPunct("{");
            ExpectEnd();
            // The else of the current if comes first, then the new condition, so the new if sits
            // inside that else until the final "}".
            EmitKeyed(TScriptStep{OpElse}, current);
            EmitKeyed(condition, key);
            block.keys.push_back(key);
            return;
        }
        ExpectPunct("{");
        ExpectEnd();
        EmitKeyed(TScriptStep{OpElse}, current);
        // inElse makes a second "} else" on the same block an error.
        block.inElse = true;
    }

    void ParseMessage(bool choice) {
        AsmStep& step = NewStep(choice ? OpSelect : OpMsg);
        // Extra strings are joined only when the first option is a literal: `select "Yes" "No"`
        // interns "Yes/No".
        if (ParseItemOperand(step, 0, kTextBlock, false) && choice) {
            // Options given one by one are joined with the "/" that separates them.
            while (Peek() &&
                   (Peek()->kind == TokenKind::Text || Peek()->kind == TokenKind::Bytes)) {
                step.literals.back().bytes += "/" + TakeItemBytes();
            }
        }
        // Without `voice` the voice slot holds -1.
        SetStepOperand(step.step, 1, {-1, 0});
        if (IsWord(Peek(), "voice")) {
            ++at_;
            ParseItemOperand(step, 1, kVoiceBlock, false);
        }
    }

    void ParseRawStep() {
        AsmStep& step = NewStep(static_cast<uint8_t>(TakeNumber(0, 255, "an opcode")));
        // With flag=, the numbers are written raw into Arg1 to Arg3 beside the given flag byte.
        // Without it, operands are set through SetStepOperand like any other step.
        if (IsWord(Peek(), "flag")) {
            ++at_;
            ExpectPunct("=");
            step.step.Flag = static_cast<uint8_t>(TakeNumber(0, 255, "a flag byte"));
            int16_t* args[3] = {&step.step.Arg1, &step.step.Arg2, &step.step.Arg3};
            for (int slot = 0; slot < 3 && !AtEnd(); ++slot) *args[slot] = TakeValue("operand");
            return;
        }
        for (int slot = 0; slot < 3 && !AtEnd(); ++slot) {
            SetStepOperand(step.step, slot, ParseOperand());
        }
    }

    // ---- directives

    template <typename T>
    void Set(Directive<T>& directive, T value) {
        // A directive's line is 0 until it is set, so a second use reports where the first one
        // was.
        if (directive.line) {
            at_ = 0;
            Fail("duplicate ." + tokens_[0].text + " (first at line " +
                 std::to_string(directive.line) + ")");
        }
        directive = {line_, std::move(value)};
    }

    void ParseDirective() {
        const std::string& name = tokens_[0].text;
        ++at_;
        if (name == "header") {
            std::string bytes = TakeBytes();
            if (bytes.size() != kScriptHeaderSize) Fail(".header takes exactly 12 bytes");
            Set(program_.header, bytes);
        } else if (name == "code_size") {
            Set(program_.codeSize,
                static_cast<int32_t>(TakeNumber(INT32_MIN, INT32_MAX, "a size")));
        } else if (name == "code_tail") {
            std::string bytes = TakeBytes();
            // The tail must be shorter than one step, which is kStepSize bytes.
            if (bytes.empty() || bytes.size() >= kStepSize) Fail(".code_tail takes 1 to 7 bytes");
            Set(program_.codeTail, bytes);
        } else if (name == "trailing") {
            Set(program_.trailing, TakeBytes());
        } else if (name == "truncate") {
            // The byte count is limited to 2^40.
            Set(program_.truncate, TakeNumber(0, int64_t{1} << 40, "a byte count"));
        } else {
            int block = 0;
            while (block < kBlockCount && name != kBlockNames[block]) ++block;
            if (block == kBlockCount) {
                at_ = 0;
                Fail(name == "end" ? ".end without a block declaration"
                                   : "unknown directive '." + name + "'");
            }
            ParseBlockDeclaration(block);
        }
        ExpectEnd();
    }

    void ParseBlockDeclaration(int block) {
        BlockDeclaration& decl = program_.blocks[block];
        // The items that follow belong to the declaration even when its line is wrong.
        declaring_ = block;
        if (decl.line) {
            at_ = 0;
            Fail("duplicate ." + tokens_[0].text + " (first at line " + std::to_string(decl.line) +
                 ")");
        }
        decl.line = line_;
        while (!AtEnd()) {
            const Token& attribute = Take("an attribute");
            ExpectPunct("=");
            if (attribute.text == "eol" || attribute.text == "last_eol") {
                std::optional<Eol> eol = Peek() ? EolFromName(Peek()->text) : std::nullopt;
                if (!eol || (attribute.text == "eol" && *eol == Eol::None)) {
                    Fail("expected crlf, lf or cr" +
                         std::string(attribute.text == "eol" ? "" : " or none"));
                }
                ++at_;
                (attribute.text == "eol" ? decl.eol : decl.lastEol.emplace()) = *eol;
            } else if (attribute.text == "length") {
                decl.length = static_cast<int32_t>(TakeNumber(INT32_MIN, INT32_MAX, "a length"));
            } else if (attribute.text == "tail") {
                decl.afterZero = TakeBytes();
            } else {
                // Steps back over "=" and the attribute, so the error's column points at the
                // attribute name.
                --at_;
                --at_;
                Fail("unknown attribute; use eol, last_eol, length or tail");
            }
        }
    }

    void ParseDeclaredItem() {
        // .end is the only thing besides items that is allowed inside a declaration.
        if (tokens_[0].kind == TokenKind::Directive && tokens_[0].text == "end") {
            ++at_;
            ExpectEnd();
            declaring_ = -1;
            return;
        }
        // An item without eol= takes its ending from the block when Finish runs.
        DeclaredItem item{TakeItemBytes(), std::nullopt, line_};
        if (IsWord(Peek(), "eol")) {
            ++at_;
            ExpectPunct("=");
            item.eol = Peek() ? EolFromName(Peek()->text) : std::nullopt;
            if (!item.eol) Fail("expected crlf, lf, cr or none");
            ++at_;
        }
        ExpectEnd();
        program_.blocks[declaring_].items.push_back(std::move(item));
    }

    const std::string& file_;
    ErrorList& errors_;
    int line_ = 0;
    std::vector<Token> tokens_;
    size_t at_ = 0;
    AsmProgram program_;
    std::map<std::string, Operand> vars_;
    std::vector<OpenBlock> open_;
    int declaring_ = -1;
};

}  // namespace

AsmProgram ParseScriptSource(std::string_view source, const std::string& file, ErrorList& errors) {
    return Parser(file, errors).Run(source);
}

}  // namespace kelvane::tool
