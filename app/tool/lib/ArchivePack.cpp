/*
 * Builds an IFP archive from a manifest. Each listed file, and its optional mask, is read relative
 * to the manifest and classified by DetectKind; script sources are assembled into images on the
 * way. The parts are appended to one data buffer while the directory slot named by the manifest
 * index records each part's kind, offset and size. The result is the default header and the
 * written directory, kIfpDataStart bytes in all, followed by the data. Errors name the manifest
 * line of the entry that caused them.
 */
#include <filesystem>
#include <vector>

#include "ArchiveTool.h"
#include "FileIo.h"
#include "Manifest.h"
#include "ScriptAssembler.h"
#include "ToolError.h"
#include "engine/LittleEndian.h"

namespace kelvane::tool {
namespace {

// Only ASCII capitals in the path are lowered, so the suffix must be passed in lower case: "A.KSC"
// matches ".ksc".
bool EndsWithNoCase(const std::string& path, std::string_view suffix) {
    if (path.size() < suffix.size()) return false;
    for (size_t i = 0; i < suffix.size(); ++i) {
        char c = path[path.size() - suffix.size() + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != suffix[i]) return false;
    }
    return true;
}

bool IsPicture(int16_t kind) {
    return kind == kKindBmp || kind == kKindPng || kind == kKindJpeg;
}

struct Part {
    int16_t kind = kKindNone;
    std::string bytes;
};

// Reads one listed file; a script source is assembled into its image.
Part LoadPart(const std::string& manifest, const ManifestEntry& entry, const std::string& name,
              bool mask) {
    std::filesystem::path path(name);
    // Relative names are resolved against the manifest's own folder, not the working folder, so a
    // manifest works from any current directory.
    if (path.is_relative()) path = std::filesystem::path(manifest).parent_path() / path;
    std::string shown = path.string();
    Part part;
    try {
        part.bytes = ReadWholeFile(shown);
    } catch (const ToolError& e) {
        throw ToolError(manifest, entry.line, "cannot read '" + shown + "': " + e.Message());
    }
    part.kind = DetectKind(shown, part.bytes);
    if (part.kind == kKindNone) {
        throw ToolError(manifest, entry.line,
                        "'" + shown +
                            "' is not a PNG, JPEG or BMP picture, a script source (.ksc) or a "
                            "compiled script (.scr)");
    }
    // A mask must be a picture; a script given as a mask is rejected even though it has a valid
    // kind.
    if (mask && !IsPicture(part.kind)) {
        throw ToolError(manifest, entry.line, "mask '" + shown + "' is not a picture");
    }
    // Only .ksc sources are assembled. A .scr file is already a compiled image and is stored as
    // read.
    if (EndsWithNoCase(shown, ".ksc")) part.bytes = AssembleScriptImage(part.bytes, shown);
    return part;
}

}  // namespace

int16_t DetectKind(const std::string& path, std::string_view bytes) {
    // The name is checked before the content, so a file named x.scr counts as a script even if it
    // begins with a PNG signature.
    if (EndsWithNoCase(path, ".ksc") || EndsWithNoCase(path, ".scr")) return kKindScript;
    // substr on shorter input returns fewer bytes, so the comparison simply fails; an empty file
    // ends as kKindNone.
    if (bytes.substr(0, 8) == "\x89PNG\r\n\x1a\n") return kKindPng;
    if (bytes.substr(0, 3) == "\xFF\xD8\xFF") return kKindJpeg;
    if (bytes.substr(0, 2) == "BM") return kKindBmp;
    return kKindNone;
}

std::string PackArchive(const std::string& manifest_path) {
    std::vector<ManifestEntry> entries = ParseManifest(ReadWholeFile(manifest_path), manifest_path);
    IfpDirectory directory{};
    std::string data;
    for (const ManifestEntry& entry : entries) {
        Part main = LoadPart(manifest_path, entry, entry.file, false);
        Part mask = entry.mask ? LoadPart(manifest_path, entry, *entry.mask, true) : Part{};
        // Parts are laid out in manifest order. For example, the first entry starts at
        // kIfpDataStart, and the second starts after the first entry's main and mask bytes.
        int64_t offset = kIfpDataStart + static_cast<int64_t>(data.size());
        // The limit is checked before the narrowing casts below, so no Offset or Size field can
        // wrap.
        if (offset + static_cast<int64_t>(main.bytes.size() + mask.bytes.size()) > INT32_MAX) {
            throw ToolError(manifest_path, entry.line, "the archive would exceed 2 GiB");
        }
        // The slot comes from the manifest index, not from the position in the manifest, so slots
        // that are never named stay zero (no kind).
        TIfpEntry& e = directory[static_cast<size_t>(entry.index)];
        e.Kind = main.kind;
        e.MaskKind = mask.kind;
        e.Offset = static_cast<int32_t>(offset);
        e.Size = static_cast<int32_t>(main.bytes.size());
        e.MaskSize = static_cast<int32_t>(mask.bytes.size());
        // The mask part follows the main part immediately: the engine finds it at Offset + Size.
        data += main.bytes;
        data += mask.bytes;
    }
    // The string starts all zeros, so the header bytes after "IFP" and any unused directory space
    // stay zero.
    std::string archive(kIfpDataStart, '\0');
    std::copy(std::begin(kDefaultIfpHeader), std::end(kDefaultIfpHeader), archive.begin());
    WriteIfpDirectory(directory, reinterpret_cast<uint8_t*>(archive.data()) + kIfpHeaderSize);
    return archive + data;
}

}  // namespace kelvane::tool
