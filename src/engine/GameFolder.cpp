#include "engine/GameFolder.h"

#include <dirent.h>

#include <memory>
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

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

// The entry of `dir` named `name` in any letter case; an exact match wins. Read with
// readdir, comparing names in place: a first start resolves each of its 31 missing save
// files this way, several times over.
std::string MatchEntry(const std::filesystem::path& dir, const std::string& name) {
    std::error_code ec;
    if (std::filesystem::exists(dir / name, ec)) return name;
    const std::unique_ptr<DIR, DirCloser> listing(opendir(dir.c_str()));
    if (!listing) return name;
    while (const dirent* entry = readdir(listing.get())) {
        if (EqualsIgnoringAsciiCase(entry->d_name, name)) return entry->d_name;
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
