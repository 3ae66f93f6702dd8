#include <cstdio>
#include <filesystem>
#include <fstream>

#include "ArchiveTool.h"
#include "engine/RegularFile.h"
#include "ToolError.h"

namespace kelvane::tool {
namespace {

// Codes outside the known kinds print as "?" instead of failing, so a listing still shows entries
// the tool cannot name.
const char* KindName(int16_t kind) {
    switch (kind) {
        case kKindNone:
            return "-";
        case kKindBmp:
            return "bmp";
        case kKindPng:
            return "png";
        case kKindJpeg:
            return "jpeg";
        case kKindScript:
            return "script";
        default:
            return "?";
    }
}

// A part may end exactly at the end of the file: offset 100 and size 50 are inside a 150-byte
// file, but not inside a 149-byte one.
PartRange Locate(int64_t offset, int64_t size, int64_t file_size) {
    return {offset, size, offset >= 0 && size >= 0 && offset + size <= file_size};
}

}  // namespace

PartRange MainPart(const TIfpEntry& entry, int64_t file_size) {
    return Locate(entry.Offset, entry.Size, file_size);
}

PartRange MaskPart(const TIfpEntry& entry, int64_t file_size) {
    // The mask part has no offset of its own. Offset is widened before the sum, so Offset + Size
    // is computed in 64 bits.
    return Locate(int64_t{entry.Offset} + entry.Size, entry.MaskSize, file_size);
}

ArchiveInfo ReadArchiveInfo(const std::string& path) {
    std::string why;
    FilePtr in = OpenRegularFile(path, why);
    if (!in) throw ToolError(path, 0, why);
    // Only the header and the directory are read. A shorter file is rejected here, so
    // ParseIfpDirectory always gets a full buffer.
    std::string head(kIfpDataStart, '\0');
    size_t got = std::fread(head.data(), 1, head.size(), in.get());
    if (got < head.size()) {
        throw ToolError(path, 0,
                        "too short for an IFP archive (" + std::to_string(got) +
                            " bytes; the directory ends at byte " + std::to_string(kIfpDataStart) +
                            ")");
    }
    ArchiveInfo info;
    // The directory begins after the fixed header, so the first kIfpHeaderSize bytes are skipped.
    info.directory =
        ParseIfpDirectory(reinterpret_cast<const uint8_t*>(head.data()) + kIfpHeaderSize);
    info.fileSize = static_cast<int64_t>(std::filesystem::file_size(path));
    return info;
}

std::string ListArchive(const ArchiveInfo& info) {
    std::string out = "index kind          offset        size  mask         size\n";
    char line[200];
    for (int i = 0; i < kIfpEntryCount; ++i) {
        const TIfpEntry& e = info.directory[static_cast<size_t>(i)];
        // Entries with neither part are left out, so an archive with an empty directory lists only
        // the heading line.
        if (e.Kind == kKindNone && e.MaskKind == kKindNone) continue;
        std::snprintf(line, sizeof line, "%5d %4d %-6s %11d %11d %5d %-6s %11d", i, e.Kind,
                      KindName(e.Kind), e.Offset, e.Size, e.MaskKind, KindName(e.MaskKind),
                      e.MaskSize);
        out += line;
        // Only parts whose kind is set are range-checked. The offset and size of an absent part
        // are shown but never flagged.
        if (e.Kind != kKindNone && !MainPart(e, info.fileSize).inside) {
            out += "  ! main part out of range";
        }
        if (e.MaskKind != kKindNone && !MaskPart(e, info.fileSize).inside) {
            out += "  ! mask part out of range";
        }
        out += "\n";
    }
    return out;
}

std::string ExtractPart(const std::string& archive_path, int index, bool mask) {
    ArchiveInfo info = ReadArchiveInfo(archive_path);
    const TIfpEntry& e = info.directory[static_cast<size_t>(index)];
    const char* part = mask ? "mask part" : "main part";
    std::string entry = "entry " + std::to_string(index);
    // A missing part is reported before its range, so an entry without a mask never gives a range
    // error for its mask.
    if ((mask ? e.MaskKind : e.Kind) == kKindNone) {
        throw ToolError(archive_path, 0, entry + " has no " + part);
    }
    PartRange range = mask ? MaskPart(e, info.fileSize) : MainPart(e, info.fileSize);
    if (!range.inside) {
        throw ToolError(archive_path, 0,
                        entry + ": " + part + " (offset " + std::to_string(range.offset) +
                            ", size " + std::to_string(range.size) + ") lies outside the file (" +
                            std::to_string(info.fileSize) + " bytes)");
    }
    std::ifstream in(archive_path, std::ios::binary);
    in.seekg(range.offset);
    std::string bytes(static_cast<size_t>(range.size), '\0');
    in.read(bytes.data(), range.size);
    // The range was checked against the size read earlier. A short read here, for example if the
    // file shrank in between, is reported as a read error.
    if (in.gcount() != range.size) throw ToolError(archive_path, 0, "read error");
    return bytes;
}

}  // namespace kelvane::tool
