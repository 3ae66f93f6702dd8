#pragma once

#include <filesystem>

#include "platform/Platform.h"

namespace kelvane {

// Writes the pixels (blue, green, red, ignored fourth byte) as an 8-bit RGB PNG.
// Throws std::runtime_error when the file cannot be written.
void WritePng(const std::filesystem::path& path, PixelView image);

}  // namespace kelvane
