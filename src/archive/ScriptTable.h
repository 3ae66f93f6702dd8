#pragma once

// The loaded script: the step table and the four string lists of one compiled script image.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/ScriptFormat.h"

namespace kelvane {

class IfpArchive;
class ScBlock;

// The parts of a script image, ready to load.
struct ParsedScript {
    std::vector<uint8_t> code;                          // the N code bytes
    std::array<std::vector<std::u16string>, 4> blocks;  // labels, jumps, voices, texts
};

// Parses a script image. Refuses (nothing, with a warning naming `what`) an image whose
// length fields run past its end, whose code exceeds 65,536 steps or whose voice names
// exceed the 10,000 entries of the voice table.
std::optional<ParsedScript> ParseScriptImage(const std::vector<uint8_t>& image,
                                             std::string_view what);

// Splits a CP932 string block into lines (CR, LF or CR LF; a zero byte ends the text) and
// decodes each; a final line ending adds no empty item.
std::vector<std::u16string> SplitStringBlock(std::string_view bytes);

class ScriptTable {
public:
    static constexpr char16_t kVoiceSentinel[] = u"--END--";

    ScriptTable();

    // ReadScript(n): loads script `n` of `archive`. The lists are emptied first; when the
    // entry is a script, CurScript := n, its code overwrites the table from step 0 (later
    // steps keep what an earlier script left) and its blocks fill the lists. The voice list
    // always gets the sentinel, and VoiceTbl takes the names before the first sentinel.
    // A non-script entry or a refused image leaves the table, VoiceTbl and CurScript alone.
    void ReadScript(int n, const IfpArchive& archive, ScBlock& sc);

    // Step `index`; an index outside the table reads as an all-zero step.
    TScriptStep Step(int32_t index) const;

    const std::vector<std::u16string>& LabelList() const { return lists_[0]; }
    const std::vector<std::u16string>& JumpList() const { return lists_[1]; }
    const std::vector<std::u16string>& VoiceList() const { return lists_[2]; }
    const std::vector<std::u16string>& TextList() const { return lists_[3]; }
    // VoiceTbl[index]; empty outside 0..9999.
    const std::u16string& VoiceTbl(int index) const;

private:
    std::vector<uint8_t> steps_;  // 65,536 steps of 8 bytes, as in the image
    std::array<std::vector<std::u16string>, 4> lists_;
    std::vector<std::u16string> voice_tbl_;
};

// Item `index` of a list, or an empty text when out of range.
const std::u16string& ListItem(const std::vector<std::u16string>& list, int index);

}  // namespace kelvane
