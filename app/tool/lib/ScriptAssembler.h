#pragma once

// The script assembler: source text (UTF-8) → compiled script image. The language is
// described in docs/script-language.md.

#include <string>
#include <string_view>
#include <vector>

#include "ImageLayout.h"
#include "ToolError.h"

namespace kelvane::tool {

// One run of the assembler over a source.
struct Assembly {
    std::vector<ToolError> errors;    // every error, up to a limit (ErrorList)
    std::vector<ToolError> warnings;  // message and choice texts that do not show whole
    // Meaningful only without errors:
    ImageModel model;
    std::vector<int> stepLines;  // the source line that made each step
    std::string image;           // the image bytes
};

Assembly AssembleSource(std::string_view source, const std::string& file);

// Throws the first error of AssembleSource as a ToolError naming `file` (and the line).
ImageModel AssembleScript(std::string_view source, const std::string& file);

// AssembleScript, then the image bytes.
std::string AssembleScriptImage(std::string_view source, const std::string& file);

}  // namespace kelvane::tool
