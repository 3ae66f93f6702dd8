#pragma once

#include <string_view>

namespace kelvane {

// One warning line on standard error: bad game data the engine survived.
void Warn(std::string_view message);
// One line of information on standard error, for the player.
void Note(std::string_view message);

}  // namespace kelvane
