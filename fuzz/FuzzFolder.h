#pragma once

// A game folder of the fuzzing process's own, under the temporary directory, with the
// example game's archives copied in once.

#include <cstdint>
#include <filesystem>
#include <span>

namespace kelvane::fuzz {

// The folder, created on first use (one per process, so that parallel fuzzers do not meet).
const std::filesystem::path& Folder();
// Writes `bytes` as `name` in the folder and returns its path.
std::filesystem::path WriteFile(const char* name, std::span<const uint8_t> bytes);
// Copies the example game's archives into the folder.
void CopyExampleGame();
// Removes the save files an engine run left, so that every input starts alike.
void RemoveSaves();

}  // namespace kelvane::fuzz
