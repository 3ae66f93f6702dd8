#pragma once

// The files the sound commands play, relative to the game folder: music "Sound/M01.ogg"
// (a "0" before numbers below 10), effects "Sound/S01.ogg", voices "VOICE/<name>.ogg".
// Number 0 stops instead of playing.

#include <string>
#include <string_view>

namespace kelvane::tool {

std::string MusicPath(int number);
std::string EffectPath(int number);
std::string VoicePath(std::u16string_view name);

}  // namespace kelvane::tool
