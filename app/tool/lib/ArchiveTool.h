#pragma once

// Building and inspecting IFP archives: pack (from a manifest), list, extract.

#include <cstdint>
#include <string>
#include <string_view>

#include "archive/IfpFormat.h"

namespace kelvane::tool {

// The header our packer writes ("IFP" and zeros); the engine does not read it.
constexpr char kDefaultIfpHeader[kIfpHeaderSize] = {'I', 'F', 'P'};

// The kind code of an item, from its content (PNG, JPEG or BMP signature) or, for scripts,
// its name (.ksc source, .scr compiled image); kKindNone when neither fits.
int16_t DetectKind(const std::string& path, std::string_view bytes);

// Reads the manifest and every file it lists (assembling script sources on the way) and
// returns the archive bytes. Errors name the manifest line, or the script source and line.
std::string PackArchive(const std::string& manifest_path);

// The directory and the file size of an archive; throws ToolError when it is too short to
// hold a directory.
struct ArchiveInfo {
    IfpDirectory directory;
    int64_t fileSize = 0;
};
ArchiveInfo ReadArchiveInfo(const std::string& path);

// A part of an entry located in the file: main part at Offset, mask part at Offset + Size.
struct PartRange {
    int64_t offset = 0;
    int64_t size = 0;
    bool inside = false;  // non-negative size and wholly inside the file
};
PartRange MainPart(const TIfpEntry& entry, int64_t file_size);
PartRange MaskPart(const TIfpEntry& entry, int64_t file_size);

// One line per entry with a non-zero kind or mask kind; out-of-range parts are flagged.
std::string ListArchive(const ArchiveInfo& info);

// The bytes of an entry's main or mask part; throws ToolError when the entry has no such part
// or it lies outside the file.
std::string ExtractPart(const std::string& archive_path, int index, bool mask);

}  // namespace kelvane::tool
