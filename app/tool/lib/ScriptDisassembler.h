#pragma once

// The script disassembler: image → source that the assembler turns back into the same bytes.
// Ordinary parts print readably (labels by name, texts as literals, if/else as blocks); odd
// parts fall back to raw forms (step, #N, x"…", layout directives) exactly where needed.

#include <string>
#include <string_view>

#include "ImageLayout.h"

namespace kelvane::tool {

std::string DisassembleScript(std::string_view image);
std::string Disassemble(const ImageModel& model);

}  // namespace kelvane::tool
