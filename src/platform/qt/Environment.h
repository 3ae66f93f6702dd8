#pragma once

// Reading the process environment for the desktop's start-up checks.

#include <cstdlib>
#include <string>

namespace kelvane::qt {

// The variable's value; empty when it is unset.
inline std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

}  // namespace kelvane::qt
