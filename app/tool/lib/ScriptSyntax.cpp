/*
 * Holds the parts of the script syntax shared by the assembler, the disassembler and the checker.
 * It maps mnemonics, arithmetic and comparison operators, and system-function names to codes and
 * back, using linear searches over small constant tables. It reads and writes the three operands
 * of a step, whose kind bits are packed two per slot into Flag. It quotes CP932 bytes as source
 * text only when they round-trip exactly, and falls back to hex otherwise. It also allocates free
 * block keys, and LabelResolver tells whether a label name reaches a label step.
 */
#include "ScriptSyntax.h"

#include <array>
#include <cstdio>

#include "text/Cp932.h"
#include "text/Utf.h"

namespace kelvane::tool {
namespace {

// Each entry gives the name, the opcode, and the fewest and most operands the mnemonic prints.
constexpr std::array<PlainMnemonic, 19> kPlainMnemonics = {{
    {"bg", OpBg, 1, 1},     {"chara", OpChara, 1, 3}, {"disp", OpDisp, 1, 3},
    {"bgm", OpBgm, 1, 3},   {"se", OpSe, 2, 3},       {"return", OpReturn, 0, 0},
    {"let", OpLet, 2, 2},   {"add", OpAdd, 3, 3},     {"sub", OpSub, 3, 3},
    {"mul", OpMul, 3, 3},   {"div", OpDiv, 3, 3},     {"mod", OpMod, 3, 3},
    {"ifeq", OpIfEq, 3, 3}, {"ifne", OpIfNe, 3, 3},   {"iflt", OpIfLt, 3, 3},
    {"ifgt", OpIfGt, 3, 3}, {"else", OpElse, 1, 1},   {"endif", OpEndIf, 1, 1},
    {"wait", OpWait, 1, 1},
}};

struct NamedCode {
    const char* name;
    uint8_t code;
};
constexpr NamedCode kArithmetic[] = {
    {"+", OpAdd}, {"-", OpSub}, {"*", OpMul}, {"/", OpDiv}, {"%", OpMod}};
constexpr NamedCode kComparisons[] = {{"==", OpIfEq}, {"!=", OpIfNe}, {"<", OpIfLt}, {">", OpIfGt}};

struct NamedFunction {
    const char* name;
    int16_t function;
};
constexpr NamedFunction kSystemFunctions[] = {{"title", kSysTitleMenu},   {"cursor", kSysCursor},
                                              {"flag121", kSysFlag121},   {"popup", kSysPopup},
                                              {"float", kSysFloatWindow}, {"random", kSysRandom}};

}  // namespace

Operand StepOperand(const TScriptStep& step, int slot) {
    const int16_t args[3] = {step.Arg1, step.Arg2, step.Arg3};
    // The slot's kind bits are bits 2*slot and 2*slot+1 of Flag. For example, Flag 0x06 gives slot
    // 0 the bits 2 (sys[]) and slot 1 the bits 1 (sc[]). Slot must be 0..2.
    return {args[slot], static_cast<uint8_t>(step.Flag >> (2 * slot) & 3)};
}

void SetStepOperand(TScriptStep& step, int slot, Operand operand) {
    int16_t* args[3] = {&step.Arg1, &step.Arg2, &step.Arg3};
    *args[slot] = operand.value;
    // Clears only this slot's two bits before setting them, so the other slots' bits and bits 6..7
    // are kept.
    step.Flag =
        static_cast<uint8_t>((step.Flag & ~(3 << (2 * slot))) | (operand.bits & 3) << (2 * slot));
}

std::string FormatOperand(Operand operand) {
    std::string value = std::to_string(operand.value);
    switch (operand.bits) {
        case 1:
            return "sc[" + value + "]";
        case 2:
            return "sys[" + value + "]";
        case 3:
            return "sys[sc[" + value + "]]";
        default:
            return value;
    }
}

// Both lookups return the first table match, or nullptr; the caller must check the result before
// dereferencing it.
const PlainMnemonic* FindPlainMnemonic(std::string_view name) {
    for (const PlainMnemonic& m : kPlainMnemonics) {
        if (name == m.name) return &m;
    }
    return nullptr;
}

const PlainMnemonic* FindPlainMnemonic(uint8_t code) {
    for (const PlainMnemonic& m : kPlainMnemonics) {
        if (code == m.code) return &m;
    }
    return nullptr;
}

std::optional<uint8_t> ArithmeticCode(std::string_view op) {
    for (const NamedCode& a : kArithmetic) {
        if (op == a.name) return a.code;
    }
    return std::nullopt;
}

const char* ArithmeticOperator(uint8_t code) {
    for (const NamedCode& a : kArithmetic) {
        if (code == a.code) return a.name;
    }
    return nullptr;
}

std::optional<uint8_t> ComparisonCode(std::string_view op) {
    for (const NamedCode& c : kComparisons) {
        if (op == c.name) return c.code;
    }
    return std::nullopt;
}

const char* ComparisonOperator(uint8_t code) {
    for (const NamedCode& c : kComparisons) {
        if (code == c.code) return c.name;
    }
    return nullptr;
}

std::optional<int16_t> SystemFunction(std::string_view name) {
    for (const NamedFunction& f : kSystemFunctions) {
        if (name == f.name) return f.function;
    }
    return std::nullopt;
}

const char* SystemFunctionName(int16_t function) {
    for (const NamedFunction& f : kSystemFunctions) {
        if (function == f.function) return f.name;
    }
    return nullptr;
}

bool IsIfCode(uint8_t code) {
    // Treats the four if opcodes as one numeric range from OpIfEq through OpIfGt.
    return code >= OpIfEq && code <= OpIfGt;
}
bool IsMarkerCode(uint8_t code) {
    return code == OpElse || code == OpEndIf;
}

bool IsIdentifier(std::string_view utf8) {
    if (utf8.empty()) return false;
    // Bytes 0x80 and above count as letters, so any multibyte UTF-8 character may appear in a
    // name. For example, "_a1" passes, while "1a" and "" do not.
    auto letter = [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
    };
    if (!letter(static_cast<unsigned char>(utf8[0]))) return false;
    for (unsigned char c : utf8) {
        if (!letter(c) && !(c >= '0' && c <= '9')) return false;
    }
    return true;
}

std::optional<std::string> ReadableText(std::string_view cp932) {
    // Text is readable only if the CP932 bytes convert to UTF-16 and back to exactly the same
    // bytes; otherwise printing it as text could reassemble to different bytes.
    if (!IsValidCp932(cp932)) return std::nullopt;
    std::u16string wide = Cp932ToUtf16(cp932);
    std::optional<std::string> again = Utf16ToCp932(wide);
    if (!again || *again != cp932) return std::nullopt;
    return Utf16ToUtf8(wide);
}

std::string ShownItem(std::string_view cp932) {
    std::optional<std::string> text = ReadableText(cp932);
    return text ? "'" + *text + "'" : HexLiteral(cp932);
}

std::string HexLiteral(std::string_view bytes) {
    std::string out = "x\"";
    char digits[3];
    for (size_t i = 0; i < bytes.size(); ++i) {
        // A space is inserted every four bytes. For example, bytes 01 02 03 04 05 give x"01020304
        // 05".
        if (i > 0 && i % 4 == 0) out += ' ';
        std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned char>(bytes[i]));
        out += digits;
    }
    return out + "\"";
}

std::string QuoteText(std::string_view utf8) {
    std::string out = "\"";
    char escape[16];
    for (size_t i = 0; i < utf8.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        unsigned code = c;
        bool c1 =
            c == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) < 0xA0;
        if (c1) code = static_cast<unsigned char>(utf8[++i]);
        // U+F8F0..U+F8F3, the private-use characters of single bytes 0xA0 and 0xFD..0xFF,
        // would be invisible in a listing.
        bool single_byte_pua = c == 0xEF && i + 2 < utf8.size() &&
                               static_cast<unsigned char>(utf8[i + 1]) == 0xA3 &&
                               static_cast<unsigned char>(utf8[i + 2]) >= 0xB0 &&
                               static_cast<unsigned char>(utf8[i + 2]) <= 0xB3;
        if (single_byte_pua) {
            std::snprintf(escape, sizeof escape, "\\u{%X}",
                          0xF8F0u + (static_cast<unsigned char>(utf8[i + 2]) - 0xB0u));
            out += escape;
            i += 2;
            continue;
        }
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\t') {
            out += "\\t";
        } else if (code < 0x20 || code == 0x7F || c1) {
            std::snprintf(escape, sizeof escape, "\\u{%X}", code);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string QuoteBytes(std::string_view cp932) {
    std::optional<std::string> text = ReadableText(cp932);
    return text ? QuoteText(*text) : HexLiteral(cp932);
}

// Returns the `count` smallest positive keys not in `taken`, in ascending order. For example,
// taken {1,3} and count 2 give {2,4}, and count 0 gives an empty vector. Returns nullopt if the
// keys would run past INT16_MAX.
std::optional<std::vector<int16_t>> AllocateKeys(size_t count, const std::set<int16_t>& taken) {
    std::vector<int16_t> keys;
    int next = 1;
    while (keys.size() < count) {
        while (next <= INT16_MAX && taken.count(static_cast<int16_t>(next))) ++next;
        if (next > INT16_MAX) return std::nullopt;
        keys.push_back(static_cast<int16_t>(next++));
    }
    return keys;
}

LabelResolver::LabelResolver(const ImageModel& model) {
    for (const BlockItem& item : model.blocks[kLabelBlock].content.items) {
        // Label names are held as UTF-16 so that lookups compare text rather than raw bytes.
        names_.push_back(Cp932ToUtf16(item.bytes));
    }
    for (const TScriptStep& step : model.steps) {
        // Only label steps before the first end instruction count, matching the part of the script
        // that runs.
        if (step.Code == OpEnd) break;
        if (step.Code == OpLabel) numbersWithStep_.insert(step.Arg1);
    }
}

// Finds the first label-list item whose text equals `name`, and reports whether some label step
// before the end uses that item's index.
bool LabelResolver::Resolves(std::string_view name) const {
    std::u16string wide = Cp932ToUtf16(name);
    int number = -1;
    for (size_t i = 0; i < names_.size(); ++i) {
        if (names_[i] == wide) {
            number = static_cast<int>(i);
            break;
        }
    }
    return numbersWithStep_.count(number) > 0;
}

}  // namespace kelvane::tool
