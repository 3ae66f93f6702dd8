#pragma once

// Whole-file writes that never leave a half-written file: the bytes go to a temporary file
// beside the target, which is flushed to disk and then renamed over the target.

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace kelvane {

// Throws std::runtime_error with the path and reason when the file cannot be written.
void WriteFileAtomically(const std::filesystem::path& path, const uint8_t* bytes, size_t size);

}  // namespace kelvane
