#pragma once

// Where a game's system file and save slots live. A game folder that can be written keeps
// them; a read-only one (installed for every user, on a read-only medium) has a folder of
// the player's own, $XDG_DATA_HOME/kelvane/<folder name>-<8 hex digits>, named after the
// game folder's absolute path so that each copy of a game keeps its own saves.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kelvane {

struct SaveFolder {
    enum class Why {
        Chosen,         // --save-dir
        GameFolder,     // the game folder, which can be written
        ReadOnlyGame,   // the game folder cannot be written
        InstalledGame,  // a game installed for every user: never written, even by root
    };

    std::filesystem::path dir;
    Why why = Why::GameFolder;
};

// 32-bit FNV-1a: small, defined and the same on every run and machine.
uint32_t Fnv1a32(std::string_view bytes);

// "<name>-<hash>" for a game folder: its last component and the FNV-1a of its absolute,
// normalised path as 8 lowercase hex digits.
std::string PlayerSaveFolderName(const std::filesystem::path& game_dir);

// The base of the players' save folders: $XDG_DATA_HOME/kelvane when that is an absolute
// path, else <home>/.local/share/kelvane; nothing without either.
std::optional<std::filesystem::path> PlayerDataDir(std::string_view xdg_data_home,
                                                   std::string_view home);

// True when a new file can be created in `dir`: tries it, since permission bits say nothing
// for root or on a read-only mount.
bool CanCreateFiles(const std::filesystem::path& dir);

// Throws std::runtime_error when a player's folder is needed but no data folder is known.
SaveFolder ChooseSaveFolder(const std::filesystem::path& game_dir,
                            const std::optional<std::filesystem::path>& chosen,
                            bool installed_game);

}  // namespace kelvane
