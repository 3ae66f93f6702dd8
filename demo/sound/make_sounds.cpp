// make_sounds GAME_DIR: synthesises the demo game's music, effects and voices and writes them
// as Ogg Vorbis files under GAME_DIR/Sound and GAME_DIR/VOICE. Run at build time.
#include <cstdio>
#include <exception>

#include "sound.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sounds GAME_DIR\n");
        return 2;
    }
    try {
        const std::filesystem::path game = argv[1];
        std::vector<demo_sound::Sound> sounds = demo_sound::MakeMusic();
        for (auto* more : {demo_sound::MakeEffects, demo_sound::MakeVoices})
            for (demo_sound::Sound& s : more()) sounds.push_back(std::move(s));
        int serial = 1;
        for (const demo_sound::Sound& s : sounds) demo_sound::WriteOgg(s, game / s.path, serial++);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_sounds: %s\n", e.what());
        return 1;
    }
    return 0;
}
