#pragma once

// The exact layout of a script image as the assembler builds it and the disassembler reads
// it back. Besides steps and string blocks it carries everything an odd image can hold: any
// header, a code length field that disagrees with the code (negative, or past the end of a
// cut-off image), partial step bytes, explicit block length fields, bytes after a block's zero
// byte, bytes after the last block, and a cut-off point. WriteImage(ModelFromImage(b)) == b
// for any bytes b.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "StringBlock.h"
#include "archive/ScriptFormat.h"

namespace kelvane::tool {

enum BlockId { kLabelBlock = 0, kJumpBlock = 1, kVoiceBlock = 2, kTextBlock = 3 };
constexpr int kBlockCount = 4;
// Also the names of the block directives (.labels …).
constexpr const char* kBlockNames[kBlockCount] = {"labels", "jumps", "voices", "texts"};

// The header our assembler writes ("SCR" and zeros); the engine does not read it.
constexpr std::array<uint8_t, kScriptHeaderSize> kDefaultScriptHeader = {'S', 'C', 'R'};

struct ImageBlock {
    BlockContent content;
    std::optional<int32_t> length;  // the length field when it differs from the content's size
};

struct ImageModel {
    std::array<uint8_t, kScriptHeaderSize> header = kDefaultScriptHeader;
    std::optional<int32_t> codeSize;  // the N field when it differs from the code's size
    std::vector<TScriptStep> steps;
    std::string codeTail;  // 1..7 bytes after the last whole step
    std::array<ImageBlock, kBlockCount> blocks;
    std::string trailing;             // bytes after the last block
    std::optional<int64_t> truncate;  // the image ends after this many bytes
};

// Builds the image bytes. A length field larger than its content is filled with zero bytes,
// which only makes sense when `truncate` cuts the image inside that fill; everything else
// inconsistent throws std::invalid_argument with a message for the user.
std::string WriteImage(const ImageModel& model);

// Reads any bytes as a script image without reading out of bounds.
ImageModel ModelFromImage(std::string_view image);

void StoreStep(uint8_t* out, const TScriptStep& step);
TScriptStep LoadStep(const uint8_t* in);

}  // namespace kelvane::tool
