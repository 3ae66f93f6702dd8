#pragma once

// The script assembler: source text (UTF-8) → compiled script image. The language is
// described in docs/script-language.md.

#include <string>
#include <string_view>

#include "ImageLayout.h"

namespace kelvane::tool {

// Throws ToolError naming `file` (and the line) on the first error.
ImageModel AssembleScript(std::string_view source, const std::string& file);

// AssembleScript, then the image bytes.
std::string AssembleScriptImage(std::string_view source, const std::string& file);

}  // namespace kelvane::tool
