#pragma once

// Runs the built kelvane program and collects its exit status and standard error.

#include <string>
#include <vector>

namespace kelvane::test {

struct PlayerResult {
    int status = -1;
    std::string err;
};

PlayerResult RunPlayer(const std::vector<std::string>& args);

}  // namespace kelvane::test
