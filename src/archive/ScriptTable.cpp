/*
 * Parses compiled script images and holds the one that is loaded. ImageReader walks the header,
 * the code length and the code, then the four length-prefixed string blocks, refusing any field
 * that runs past the end. SplitStringBlock turns each block into UTF-16 lines.
 * ScriptTable::ReadScript fetches the image through IfpArchive, parses it, copies the code into
 * the fixed step table, moves the blocks into the lists and then fills the voice table up to the
 * sentinel. Step, VoiceTbl and ListItem give a zero step or the shared empty string for an index
 * out of range.
 */
#include "archive/ScriptTable.h"

#include <cstring>
#include <string>

#include "archive/IfpArchive.h"
#include "engine/LittleEndian.h"
#include "engine/Log.h"
#include "engine/ScBlock.h"
#include "text/Cp932.h"

namespace kelvane {
namespace {

// Out-of-range lookups return a reference to this string, so it lives at namespace scope and
// outlives every caller.
const std::u16string kEmpty;

// Reads the image's fields in order, refusing any field that runs past the end.
class ImageReader {
public:
    explicit ImageReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}

    bool Skip(size_t n) {
        // pos_ never passes the end, so bytes_.size() - pos_ cannot underflow; comparing against
        // it avoids computing pos_ + n.
        if (n > bytes_.size() - pos_) return false;
        pos_ += n;
        return true;
    }
    std::optional<int32_t> Int() {
        if (4 > bytes_.size() - pos_) return std::nullopt;
        int32_t v = LoadLeI32(&bytes_[pos_]);
        pos_ += 4;
        return v;
    }
    // The next `length` bytes; none for a length of 0 or below.
    std::optional<std::string_view> Bytes(int32_t length) {
        // A negative block or code length reads as empty and does not move the position.
        if (length <= 0) return std::string_view();
        if (static_cast<size_t>(length) > bytes_.size() - pos_) return std::nullopt;
        std::string_view view(reinterpret_cast<const char*>(&bytes_[pos_]),
                              static_cast<size_t>(length));
        pos_ += static_cast<size_t>(length);
        return view;
    }

private:
    const std::vector<uint8_t>& bytes_;
    size_t pos_ = 0;
};

// Counts the names before the first sentinel; for example, {a, b, --END--, c} gives 2.
size_t VoiceCopyCount(const std::vector<std::u16string>& voices) {
    size_t n = 0;
    while (n < voices.size() && voices[n] != ScriptTable::kVoiceSentinel) ++n;
    return n;
}

}  // namespace

std::vector<std::u16string> SplitStringBlock(std::string_view bytes) {
    // One conversion for the whole block: CR and LF are single bytes in CP932 and never part
    // of a two-byte character, so splitting the wide text gives the same lines.
    std::u16string text = Cp932ToUtf16(bytes.substr(0, bytes.find('\0')));
    std::vector<std::u16string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of(u"\r\n", start);
        if (end == std::u16string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        // CR LF is treated as one line ending, and a lone CR or LF each end a line. Example
        // "a\r\nb\n": the CR is found at 1, end moves to 2, the next line starts at 3 and gives
        // "b", then start reaches 5, the size, so the final LF adds no empty item.
        if (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n') ++end;
        start = end + 1;
    }
    return lines;
}

std::optional<ParsedScript> ParseScriptImage(const std::vector<uint8_t>& image,
                                             std::string_view what) {
    auto refuse = [&](const std::string& why) -> std::optional<ParsedScript> {
        Warn(std::string(what) + " refused: " + why);
        return std::nullopt;
    };
    ImageReader reader(image);
    if (!reader.Skip(kScriptHeaderSize)) return refuse("shorter than its header");
    auto n = reader.Int();
    if (!n) return refuse("no code length");
    // The limit is 524,288 bytes. A negative length passes this test and reads as empty code.
    if (*n > kScriptTblSteps * kStepSize) {
        return refuse("code of " + std::to_string(*n) + " bytes exceeds 65,536 steps");
    }
    // The code length does not have to be a multiple of 8; Step reads whole 8-byte records from
    // the zero-filled table.
    auto code = reader.Bytes(*n);
    if (!code) return refuse("code runs past the end of the image");
    ParsedScript parsed;
    parsed.code.assign(code->begin(), code->end());
    for (int b = 0; b < 4; ++b) {
        auto length = reader.Int();
        if (!length) return refuse("string block " + std::to_string(b + 1) + " is missing");
        auto bytes = reader.Bytes(*length);
        if (!bytes) return refuse("string block " + std::to_string(b + 1) + " runs past the end");
        parsed.blocks[b] = SplitStringBlock(*bytes);
    }
    // Only names before a sentinel taken from the image count, because only those are copied into
    // the 10,000 entries of voice_tbl_.
    if (VoiceCopyCount(parsed.blocks[2]) > kVoiceTblSize) {
        return refuse("more than 10,000 voice names");
    }
    return parsed;
}

ScriptTable::ScriptTable()
    : steps_(static_cast<size_t>(kScriptTblSteps) * kStepSize, 0), voice_tbl_(kVoiceTblSize) {}

void ScriptTable::ReadScript(int n, const IfpArchive& archive, ScBlock& sc) {
    // The lists are emptied before the load is tried, so a failed load leaves them empty.
    for (auto& list : lists_) list.clear();
    auto image = archive.ReadScript(n);
    std::optional<ParsedScript> parsed;
    if (image) parsed = ParseScriptImage(*image, "script " + std::to_string(n));
    if (parsed) {
        sc.SetCurScript(static_cast<int16_t>(n));
        // An image without code (length 0 or below) has no bytes to copy, and no pointer.
        if (!parsed->code.empty()) {
            // ParseScriptImage caps the code at the size of steps_. Bytes past the new code keep
            // what an earlier script wrote.
            std::memcpy(steps_.data(), parsed->code.data(), parsed->code.size());
        }
        lists_ = std::move(parsed->blocks);
    }
    auto& voices = lists_[2];
    // After a failed load the voice list holds only this sentinel, so no names are copied.
    voices.emplace_back(kVoiceSentinel);
    size_t copied = VoiceCopyCount(voices);
    // Entries of voice_tbl_ past the copied count keep the names of earlier scripts.
    for (size_t i = 0; i < copied; ++i) voice_tbl_[i] = voices[i];
}

TScriptStep ScriptTable::Step(int32_t index) const {
    if (index < 0 || index >= kScriptTblSteps) return {};
    const uint8_t* p = &steps_[static_cast<size_t>(index) * kStepSize];
    // Each 8-byte step holds the opcode byte, the flag byte, and three little-endian 16-bit
    // operands at offsets 2, 4 and 6.
    return {p[0], p[1], LoadLeI16(p + 2), LoadLeI16(p + 4), LoadLeI16(p + 6)};
}

const std::u16string& ScriptTable::VoiceTbl(int index) const {
    if (index < 0 || index >= kVoiceTblSize) return kEmpty;
    return voice_tbl_[static_cast<size_t>(index)];
}

const std::u16string& ListItem(const std::vector<std::u16string>& list, int index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return kEmpty;
    return list[static_cast<size_t>(index)];
}

}  // namespace kelvane
