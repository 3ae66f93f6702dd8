/*
 * Gives each fuzzing process its own game folder under the temporary directory, named by process
 * id and made on first call, with helpers that write inputs there, copy in the example game's two
 * archives and delete entries whose names start with "Save".
 */
#include "FuzzFolder.h"

#include <unistd.h>

#include <fstream>
#include <string>

namespace kelvane::fuzz {

const std::filesystem::path& Folder() {
    // Built once per process by the static initialiser; later calls reuse the path without
    // touching the disk.
    static const std::filesystem::path folder = [] {
        auto path =
            std::filesystem::temp_directory_path() / ("kelvane-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

std::filesystem::path WriteFile(const char* name, std::span<const uint8_t> bytes) {
    std::filesystem::path path = Folder() / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return path;
}

void CopyExampleGame() {
    for (const char* name : {"GRP.IFP", "SCR.IFP"}) {
        std::filesystem::copy_file(std::filesystem::path(KELVANE_FUZZ_GAME) / name, Folder() / name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

void RemoveSaves() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(Folder(), ec)) {
        // rfind from position 0 matches only at the start, so this is a prefix test: "Save00.dat"
        // matches, "MySave" does not.
        if (entry.path().filename().string().rfind("Save", 0) == 0) {
            std::filesystem::remove_all(entry.path(), ec);
        }
    }
}

}  // namespace kelvane::fuzz
