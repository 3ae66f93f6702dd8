/*
 * Works out where a game keeps its saves: a folder given outright, the game folder when it is not
 * installed and a file can be created in it, or else a folder under the player's data directory
 * named after the game folder's absolute path. That directory comes from $XDG_DATA_HOME, then
 * $HOME, then the current user's password database entry.
 */
#include "save/SaveFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace kelvane {
namespace {

std::filesystem::path AbsoluteFolder(const std::filesystem::path& dir) {
    // lexically_normal keeps the trailing separator of "/games/x/", which leaves an empty filename
    // for the next step to remove; the root "/" has no relative path and stays as it is.
    std::filesystem::path path = std::filesystem::absolute(dir).lexically_normal();
    // "/games/x/" and "/games/x" are one folder.
    if (!path.has_filename() && path.has_relative_path()) path = path.parent_path();
    return path;
}

std::string_view Env(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable and an empty one both give "".
    return value ? value : "";
}

std::string HomeDir() {
    if (auto home = Env("HOME"); !home.empty()) return std::string(home);
    const passwd* entry = getpwuid(getuid());
    // Empty when neither is known, which PlayerDataDir treats as having no home.
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

}  // namespace

uint32_t Fnv1a32(std::string_view bytes) {
    // The standard 32-bit FNV-1a offset basis and prime; each byte is XORed in before the
    // multiply, which wraps modulo 2^32.
    uint32_t hash = 2166136261u;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

std::string PlayerSaveFolderName(const std::filesystem::path& game_dir) {
    std::filesystem::path path = AbsoluteFolder(game_dir);
    std::string name = path.filename().string();
    // The root folder has no last component and is named "game".
    if (name.empty()) name = "game";
    char hash[16];
    std::snprintf(hash, sizeof hash, "%08x", Fnv1a32(path.native()));
    return name + "-" + hash;
}

std::optional<std::filesystem::path> PlayerDataDir(std::string_view xdg_data_home,
                                                   std::string_view home) {
    // A relative $XDG_DATA_HOME is invalid and ignored.
    if (!xdg_data_home.empty() && xdg_data_home.front() == '/') {
        return std::filesystem::path(xdg_data_home) / "kelvane";
    }
    if (home.empty()) return std::nullopt;
    // An empty or relative $XDG_DATA_HOME with home "/h" gives "/h/.local/share/kelvane".
    return std::filesystem::path(home) / ".local" / "share" / "kelvane";
}

bool CanCreateFiles(const std::filesystem::path& dir) {
    std::string probe = (dir / ".kelvane-write-test-XXXXXX").string();
    // mkstemp replaces the X's with a unique suffix and creates the file, so no existing file is
    // touched; the probe is removed at once. A missing folder also gives false.
    int fd = ::mkstemp(probe.data());
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

SaveFolder ChooseSaveFolder(const std::filesystem::path& game_dir,
                            const std::optional<std::filesystem::path>& chosen,
                            bool installed_game) {
    if (chosen) return {*chosen, SaveFolder::Why::Chosen};
    // An installed game is never probed, so its folder stays unwritten even when the process could
    // write it.
    if (!installed_game && CanCreateFiles(game_dir)) {
        return {game_dir, SaveFolder::Why::GameFolder};
    }
    auto base = PlayerDataDir(Env("XDG_DATA_HOME"), HomeDir());
    if (!base) {
        throw std::runtime_error("no folder for the saves of " + game_dir.string() +
                                 ": set HOME or XDG_DATA_HOME, or use --save-dir");
    }
    return {*base / PlayerSaveFolderName(game_dir),
            installed_game ? SaveFolder::Why::InstalledGame : SaveFolder::Why::ReadOnlyGame};
}

}  // namespace kelvane
