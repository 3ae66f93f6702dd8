/*
 * Prefixed lines on standard error; %.*s prints just the view's characters, as a string_view needs
 * no ending 0.
 */
#include "engine/Log.h"

#include <cstdio>

namespace kelvane {

void Warn(std::string_view message) {
    std::fprintf(stderr, "kelvane: warning: %.*s\n", static_cast<int>(message.size()),
                 message.data());
}

void Note(std::string_view message) {
    std::fprintf(stderr, "kelvane: %.*s\n", static_cast<int>(message.size()), message.data());
}

}  // namespace kelvane
