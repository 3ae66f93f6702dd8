// The demo game's sounds: what each generator hands to the encoder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace demo_sound {

constexpr int kRate = 44100;

// One entry of the loop table the engine reads from the 200-byte header in front of the Ogg
// data: when playback reaches trigger_time it goes on from jump_time (-1: every time).
struct LoopPoint {
    float jump_time = 0;
    float trigger_time = 0;
    int32_t repeat_count = 0;
};

struct Sound {
    std::string path;             // relative to the game folder, as the engine names it
    std::vector<float> left;      // samples in -1..1
    std::vector<float> right;     // empty for a mono sound
    float quality = 0.1f;         // libvorbisenc VBR quality
    std::vector<LoopPoint> loop;  // empty: a plain Ogg file without the header
};

std::vector<Sound> MakeMusic();
std::vector<Sound> MakeEffects();
std::vector<Sound> MakeVoices();

// Encodes a sound as Ogg Vorbis (with the loop header when it has loop points) into file.
// The stream serial number is fixed by the caller so the output is the same on every run.
void WriteOgg(const Sound& sound, const std::filesystem::path& file, int serial);

}  // namespace demo_sound
