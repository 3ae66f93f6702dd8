#pragma once

// Whole-file writes that never leave a half-written file: the bytes go to a temporary file
// beside the target, which is flushed to disk and then renamed over the target.

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace kelvane {

// Full: the temporary file is flushed to disk before the rename, so the new content survives
// a power cut. Unflushed: it is renamed at once; a crash of the machine (not of the program)
// may leave the old file or an empty one, for files whose loss loses nothing.
enum class FileSync { Full, Unflushed };

// Throws std::runtime_error with the path and reason when the file cannot be written.
void WriteFileAtomically(const std::filesystem::path& path, const uint8_t* bytes, size_t size,
                         FileSync sync = FileSync::Full);

}  // namespace kelvane
