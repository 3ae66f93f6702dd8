#pragma once

// What the assembler and the disassembler must agree on: operand encoding, mnemonic and
// function names, identifiers and literals, key allocation for structured blocks, label
// resolution. Keeping these in one place is what makes dis → asm reproduce an image exactly.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ImageLayout.h"

namespace kelvane::tool {

// An operand: a value and how the engine reads it. bits 1: ScVar[value], bits 2:
// SysVar[value], bits 3: SysVar[ScVar[value]]; 0: the value itself.
struct Operand {
    int16_t value = 0;
    uint8_t bits = 0;
    bool operator==(const Operand&) const = default;
};

Operand StepOperand(const TScriptStep& step, int slot);  // slot 0..2
void SetStepOperand(TScriptStep& step, int slot, Operand operand);
std::string FormatOperand(Operand operand);

// Mnemonics whose operands are plain numbers or variables, one per slot, trailing ones
// optional (default 0).
struct PlainMnemonic {
    const char* name;
    uint8_t code;
    int minOperands;
    int maxOperands;
};
const PlainMnemonic* FindPlainMnemonic(std::string_view name);
const PlainMnemonic* FindPlainMnemonic(uint8_t code);

// Arithmetic opcodes and their operators in "dest = a + b".
std::optional<uint8_t> ArithmeticCode(std::string_view op);
const char* ArithmeticOperator(uint8_t code);  // nullptr when not arithmetic
// The structured comparison of an if-step: "==" "!=" "<" ">".
std::optional<uint8_t> ComparisonCode(std::string_view op);
const char* ComparisonOperator(uint8_t code);

std::optional<int16_t> SystemFunction(std::string_view name);
const char* SystemFunctionName(int16_t function);  // nullptr when it has no name

bool IsIfCode(uint8_t code);
bool IsMarkerCode(uint8_t code);  // else or end-if

// Identifier: a letter, '_' or non-ASCII character, then also digits.
bool IsIdentifier(std::string_view utf8);

// The readable UTF-8 form of CP932 bytes, when encoding it again gives the same bytes.
std::optional<std::string> ReadableText(std::string_view cp932);
// A literal for CP932 bytes: "text" with escapes when readable, else x"hex".
std::string QuoteBytes(std::string_view cp932);
std::string HexLiteral(std::string_view bytes);
// An item for a message: 'text' when readable, else x"hex".
std::string ShownItem(std::string_view cp932);
// Escapes UTF-8 text for a "..." literal.
std::string QuoteText(std::string_view utf8);

// Keys for blocks that name none: counting from 1, skipping every key in `taken`.
// Returns nothing when the 16-bit range runs out.
std::optional<std::vector<int16_t>> AllocateKeys(size_t count, const std::set<int16_t>& taken);

// Answers whether a same-script jump to a jump-list item finds its label step, as the
// engine's label search would: the first label name equal in wide form, then the first label
// step with that number before the first end step.
class LabelResolver {
public:
    explicit LabelResolver(const ImageModel& model);
    bool Resolves(std::string_view name) const;

private:
    std::vector<std::u16string> names_;
    std::set<int> numbersWithStep_;
};

}  // namespace kelvane::tool
