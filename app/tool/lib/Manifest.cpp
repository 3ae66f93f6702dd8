/*
 * Parses manifest text into entries, counting lines from 1 so each error names its line; blank and
 * comment-only lines are skipped but still counted. Fields splits each line, ParseManifest checks
 * the field count and the index, and a map from index to first line rejects duplicates.
 */
#include "Manifest.h"

#include <map>

#include "ToolError.h"
#include "archive/IfpFormat.h"

namespace kelvane::tool {
namespace {

// Splits a line into fields: bare words or "quoted text"; stops at a '#' outside quotes.
std::vector<std::string> Fields(std::string_view line, const std::string& name, int number) {
    std::vector<std::string> fields;
    size_t pos = 0;
    while (true) {
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
        if (pos >= line.size() || line[pos] == '#') return fields;
        if (line[pos] == '"') {
            // There is no escape: the next quote ends the field, and a '#' inside quotes is kept.
            // Example: 3 "my file.bmp" # note gives 3 and my file.bmp.
            size_t close = line.find('"', pos + 1);
            if (close == std::string_view::npos)
                throw ToolError(name, number, "unterminated quote");
            fields.emplace_back(line.substr(pos + 1, close - pos - 1));
            pos = close + 1;
        } else {
            // A bare word ends only at a space or tab, so a '#' or quote inside it stays part of
            // the word.
            size_t end = line.find_first_of(" \t", pos);
            if (end == std::string_view::npos) end = line.size();
            fields.emplace_back(line.substr(pos, end - pos));
            pos = end;
        }
    }
}

}  // namespace

std::vector<ManifestEntry> ParseManifest(std::string_view text, const std::string& manifest_name) {
    std::vector<ManifestEntry> entries;
    std::map<int, int> lineOfIndex;
    int number = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Accepts CRLF line endings.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++number;
        std::vector<std::string> fields = Fields(line, manifest_name, number);
        if (fields.empty()) continue;
        if (fields.size() < 2 || fields.size() > 3) {
            throw ToolError(manifest_name, number, "expected INDEX FILE [MASKFILE]");
        }
        const std::string& index = fields[0];
        // Five digits at most keeps std::stoi from overflowing before the range check; leading
        // zeros are accepted, so 007 is index 7.
        if (index.empty() || index.size() > 5 ||
            index.find_first_not_of("0123456789") != std::string::npos) {
            throw ToolError(manifest_name, number, "'" + index + "' is not an entry index");
        }
        ManifestEntry entry{number, std::stoi(index), fields[1], std::nullopt};
        if (entry.index >= kIfpEntryCount) {
            throw ToolError(
                manifest_name, number,
                "index " + index + " is outside 0.." + std::to_string(kIfpEntryCount - 1));
        }
        // On a duplicate, emplace leaves the first line in place, and the message names that line.
        auto [it, fresh] = lineOfIndex.emplace(entry.index, number);
        if (!fresh) {
            throw ToolError(
                manifest_name, number,
                "index " + index + " is already used at line " + std::to_string(it->second));
        }
        if (fields.size() == 3) entry.mask = fields[2];
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace kelvane::tool
