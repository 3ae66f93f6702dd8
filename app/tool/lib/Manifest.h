#pragma once

// The archive manifest: one entry per line, "INDEX FILE [MASKFILE]"; '#' starts a comment;
// a path containing spaces is written in double quotes. Paths are relative to the folder of
// the manifest.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane::tool {

struct ManifestEntry {
    int line = 0;
    int index = 0;
    std::string file;
    std::optional<std::string> mask;
};

// Throws ToolError(manifest_name, line, …) on a malformed line, an index outside 0..2047 or
// an index used twice.
std::vector<ManifestEntry> ParseManifest(std::string_view text, const std::string& manifest_name);

}  // namespace kelvane::tool
