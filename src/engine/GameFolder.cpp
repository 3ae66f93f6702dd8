#include "engine/GameFolder.h"

#include <string>
#include <system_error>

namespace kelvane {
namespace {

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The entry of `dir` named `name` in any letter case; an exact match wins.
std::string MatchEntry(const std::filesystem::path& dir, const std::string& name) {
    std::error_code ec;
    if (std::filesystem::exists(dir / name, ec)) return name;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        std::string candidate = entry.path().filename().string();
        if (EqualsIgnoringAsciiCase(candidate, name)) return candidate;
    }
    return name;
}

}  // namespace

std::optional<std::filesystem::path> GameFolder::Resolve(std::string_view relative) const {
    std::filesystem::path result = root_;
    bool any = false;
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find_first_of("\\/", start);
        if (end == std::string_view::npos) end = relative.size();
        std::string part(relative.substr(start, end - start));
        start = end + 1;
        if (part.empty()) {
            if (end == 0) return std::nullopt;  // absolute path
            continue;
        }
        if (part == ".") continue;
        if (part == ".." || part.find(':') != std::string::npos) return std::nullopt;
        result /= MatchEntry(result, part);
        any = true;
    }
    if (!any) return std::nullopt;
    return result;
}

}  // namespace kelvane
