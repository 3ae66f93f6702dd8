/*
 * Builds the relative paths of sound files: music and effects share one zero-padded numbered form
 * under Sound/ with a letter prefix, and voices convert their name under VOICE/.
 */
#include "SoundPaths.h"

#include "text/Utf.h"

namespace kelvane::tool {
namespace {

std::string Numbered(const char* prefix, int number) {
    return std::string("Sound/") + prefix + (number < 10 ? "0" : "") + std::to_string(number) +
           ".ogg";
}

}  // namespace

std::string MusicPath(int number) {
    return Numbered("M", number);
}

std::string EffectPath(int number) {
    return Numbered("S", number);
}

std::string VoicePath(std::u16string_view name) {
    return "VOICE/" + Utf16ToUtf8(name) + ".ogg";
}

}  // namespace kelvane::tool
