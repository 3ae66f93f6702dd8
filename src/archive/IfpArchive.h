#pragma once

// Reading side of an IFP archive. The directory is read once; every item read opens the
// file anew, so an archive replaced while the game runs is read through the old directory.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "archive/IfpFormat.h"

namespace kelvane {

struct ArchiveError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Why a part of `size` bytes beginning with `head` (its first IfpArchive::kHeadBytes at
// most) is refused, or empty when it is read whole.
using PartCheck =
    std::function<std::string(int16_t kind, std::span<const uint8_t> head, int64_t size)>;

// How the parts of a picture are read.
struct PictureRead {
    bool mask = true;  // the mask part too
    PartCheck check;   // none: every part inside the file is read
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

    static constexpr int64_t kHeadBytes = int64_t{1} << 20;

    IfpArchive() = default;

    // Reads the directory of the archive at `path`; throws ArchiveError when the file cannot
    // be opened or is shorter than header and directory.
    static IfpArchive Open(const std::filesystem::path& path);

    const std::filesystem::path& Path() const { return path_; }
    const IfpDirectory& Directory() const { return dir_; }

    // The picture parts of entry `index`: the main part when its kind is not 0, the mask part
    // (at Offset + Size) when its mask kind is not 0. A number outside 0..2047 or a part
    // that lies outside the file yields nothing for that part, with a warning. Throws
    // ArchiveError when the file cannot be opened. A part longer than kHeadBytes is read
    // only when `read.check` accepts its head; a refused part yields nothing, and a warning
    // says so once per part.
    PictureParts ReadPicture(int index, const PictureRead& read = {}) const;
    // ReadPicture for reading ahead, on any thread: never warns and never throws. A part
    // that ReadPicture would warn about or check first (outside the file, longer than
    // kHeadBytes) is left out, as is everything when the file cannot be opened.
    PictureParts ReadPictureQuietly(int index, bool mask) const;

    // The bytes of entry `index` when its kind is 21 (a compiled script); otherwise nothing.
    // Bad numbers and parts outside the file yield nothing, with a warning.
    std::optional<std::vector<uint8_t>> ReadScript(int index) const;

private:
    const TIfpEntry* Entry(int index) const;

    std::filesystem::path path_;
    IfpDirectory dir_{};
    mutable std::set<std::pair<int, bool>> refusals_told_;  // (item, mask part)
};

}  // namespace kelvane
