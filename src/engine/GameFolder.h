#pragma once

// The game folder: every data path of a game made on Windows ("\" separators, any letter
// case) resolves inside it, case-insensitively.

#include <filesystem>
#include <optional>
#include <string_view>

namespace kelvane {

class GameFolder {
public:
    explicit GameFolder(std::filesystem::path root) : root_(std::move(root)) {}

    const std::filesystem::path& Root() const { return root_; }

    // The path of `relative` ("\" or "/" separated) inside the folder. Each component that
    // exists under another letter case takes that spelling; missing ones keep the given
    // spelling. Nothing when the path would leave the folder ("..", absolute, empty).
    std::optional<std::filesystem::path> Resolve(std::string_view relative) const;

private:
    std::filesystem::path root_;
};

}  // namespace kelvane
