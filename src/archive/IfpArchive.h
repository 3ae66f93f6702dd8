#pragma once

// Reading side of an IFP archive. The directory is read once; every item read opens the
// file anew, so an archive replaced while the game runs is read through the old directory.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <vector>

#include "archive/IfpFormat.h"

namespace kelvane {

struct ArchiveError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class IfpArchive {
public:
    struct Part {
        int16_t kind = 0;
        std::vector<uint8_t> bytes;
    };
    struct PictureParts {
        std::optional<Part> main;
        std::optional<Part> mask;
    };

    IfpArchive() = default;

    // Reads the directory of the archive at `path`; throws ArchiveError when the file cannot
    // be opened or is shorter than header and directory.
    static IfpArchive Open(const std::filesystem::path& path);

    const std::filesystem::path& Path() const { return path_; }
    const IfpDirectory& Directory() const { return dir_; }

    // The picture parts of entry `index`: the main part when its kind is not 0, the mask part
    // (at Offset + Size) when its mask kind is not 0. A number outside 0..2047 or a part
    // that lies outside the file yields nothing for that part, with a warning. Throws
    // ArchiveError when the file cannot be opened.
    PictureParts ReadPicture(int index) const;

    // The bytes of entry `index` when its kind is 21 (a compiled script); otherwise nothing.
    // Bad numbers and parts outside the file yield nothing, with a warning.
    std::optional<std::vector<uint8_t>> ReadScript(int index) const;

private:
    const TIfpEntry* Entry(int index) const;

    std::filesystem::path path_;
    IfpDirectory dir_{};
};

}  // namespace kelvane
