#pragma once

#include <cstdint>
#include <filesystem>

namespace kelvane {

// Writes `ms` milliseconds of silence as a 44,100 Hz 16-bit stereo WAV file: what the
// output stream holds while no sound source exists.
void WriteSilentWav(const std::filesystem::path& path, uint32_t ms);

}  // namespace kelvane
