#pragma once

// The game checker behind "kelvane-tool check": finds what would make a game break or
// behave unexpectedly, and reports it in a CheckReport.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "CheckReport.h"

namespace kelvane::tool {

// Every script of the game folder, the pictures, sounds and scripts they use, and the files
// the engine itself needs.
void CheckGame(const std::filesystem::path& dir, CheckReport& report);

// A script source (file name `file`), assembled in memory; problems name its lines. With a
// game folder, also the pictures, sounds and other scripts it uses, and the files the engine
// itself needs; without one, those checks are left out and a note says so.
void CheckSource(const std::string& file, std::string_view source,
                 const std::optional<std::filesystem::path>& game, CheckReport& report);

}  // namespace kelvane::tool
