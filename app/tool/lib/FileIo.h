#pragma once

// Whole-file reads and crash-safe writes for the tools.

#include <string>

namespace kelvane::tool {

// Reads a file as bytes; throws ToolError naming the path when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// Writes `bytes` to a temporary file beside `path`, then renames it over `path`, so a failed
// run never leaves a half-written output. Throws ToolError on failure.
void WriteFileAtomically(const std::string& path, const std::string& bytes);

}  // namespace kelvane::tool
