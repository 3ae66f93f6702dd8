#pragma once

#include <string_view>

namespace kelvane {

// One warning line on standard error: bad game data the engine survived.
void Warn(std::string_view message);

}  // namespace kelvane
