// Mixing one half (81,920 bytes, 0.464 s) from four looping sources, as the game plays them:
// stereo music, two stereo effects and a mono voice, all 44,100 Hz. The reference decodes the
// same four files for the same amount of audio with plain ov_read (mono doubled), so the
// ratio shows what the mixer, the loop checks and the volume add to the decoding itself.
// Goals: mixing within 1.1x the decoding; a half mixed at least 100x faster than it plays.
//
// The audio_s counter is seconds of sound made per second of work: how many times faster than
// real time. Run with --benchmark_repetitions=15 for medians on a loaded machine.

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

#include "BenchReport.h"
#include "TestSounds.h"
#include "audio/OggData.h"
#include "audio/OggPlayer.h"

namespace kelvane::bench {
namespace {

constexpr size_t kBufferSize = 0x28000;  // two halves, as the engine makes them
constexpr size_t kHalfBytes = kBufferSize / 2;
constexpr double kHalfSeconds = kHalfBytes / 176400.0;

// A chord of three partials with a little noise: about as costly to decode as real sound,
// unlike a pure sine.
std::vector<int16_t> Chord(int seconds, int channels, double root, uint32_t seed) {
    std::vector<int16_t> pcm;
    int frames = seconds * 44100;
    pcm.reserve(static_cast<size_t>(frames * channels));
    for (int i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / 44100;
        for (int c = 0; c < channels; ++c) {
            seed = seed * 1664525u + 1013904223u;
            double noise = (static_cast<double>(seed >> 16) / 65536.0 - 0.5) * 1500;
            double value = 0;
            for (double ratio : {1.0, 1.25, 1.5}) {
                value += 5000 * std::sin(2 * std::numbers::pi * root * ratio * (1 + 0.002 * c) * t);
            }
            pcm.push_back(static_cast<int16_t>(value + noise));
        }
    }
    return pcm;
}

struct Sound {
    const char* name;
    std::vector<uint8_t> ogg;
    int channels;
};

const std::array<Sound, 4>& Sounds() {
    static const std::array<Sound, 4> sounds = {{
        {"music", test::EncodeOgg(Chord(6, 2, 220, 1), 2, 44100), 2},
        {"effect", test::EncodeOgg(Chord(1, 2, 660, 2), 2, 44100), 2},
        {"effect", test::EncodeOgg(Chord(2, 2, 880, 3), 2, 44100), 2},
        {"voice", test::EncodeOgg(Chord(3, 1, 180, 4), 1, 44100), 1},
    }};
    return sounds;
}

void Mix(benchmark::State& state) {
    TOggPlayer player(kBufferSize, 10);
    std::vector<std::unique_ptr<TOggData>> sources;
    for (const Sound& sound : Sounds()) {
        auto source = std::make_unique<TOggData>(kBufferSize);
        source->LoadFromStream(sound.ogg);
        int slot = static_cast<int>(sources.size());
        player.SetSlot(slot, source.get());
        player.SetSlotVolume(slot, 0.7f);
        player.StartSlot(slot, true);
        sources.push_back(std::move(source));
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(player.RenderNext());
        benchmark::ClobberMemory();
    }
    state.counters["audio_s"] =
        benchmark::Counter(kHalfSeconds, benchmark::Counter::kIsIterationInvariantRate);
}

// Plain libvorbisfile over a file in memory.
struct MemoryFile {
    const std::vector<uint8_t>* bytes;
    size_t position = 0;

    static size_t Read(void* destination, size_t size, size_t count, void* source) {
        auto* self = static_cast<MemoryFile*>(source);
        size_t n = std::min(size * count, self->bytes->size() - self->position);
        std::memcpy(destination, self->bytes->data() + self->position, n);
        self->position += n;
        return size ? n / size : 0;
    }
    static int Seek(void* source, ogg_int64_t offset, int origin) {
        auto* self = static_cast<MemoryFile*>(source);
        auto size = static_cast<ogg_int64_t>(self->bytes->size());
        ogg_int64_t base = origin == SEEK_CUR   ? static_cast<ogg_int64_t>(self->position)
                           : origin == SEEK_END ? size
                                                : 0;
        if (base + offset < 0 || base + offset > size) return -1;
        self->position = static_cast<size_t>(base + offset);
        return 0;
    }
    static long Tell(void* source) {
        return static_cast<long>(static_cast<MemoryFile*>(source)->position);
    }
};

void Decode(benchmark::State& state) {
    struct Open {
        MemoryFile memory;
        OggVorbis_File file;
        int channels;
    };
    std::vector<std::unique_ptr<Open>> files;
    for (const Sound& sound : Sounds()) {
        auto open = std::make_unique<Open>();
        open->memory.bytes = &sound.ogg;
        open->channels = sound.channels;
        ov_callbacks callbacks{MemoryFile::Read, MemoryFile::Seek, nullptr, MemoryFile::Tell};
        if (ov_open_callbacks(&open->memory, &open->file, nullptr, 0, callbacks) < 0) {
            state.SkipWithError("sound does not open");
            return;
        }
        files.push_back(std::move(open));
    }
    std::vector<char> half(kHalfBytes);
    char mono[4096];
    int section = 0;
    for (auto _ : state) {
        for (auto& open : files) {
            size_t done = 0;
            while (done < kHalfBytes) {
                long got;
                if (open->channels == 2) {
                    got = ov_read(&open->file, half.data() + done,
                                  static_cast<int>(kHalfBytes - done), 0, 2, 1, &section);
                } else {
                    long read =
                        ov_read(&open->file, mono,
                                static_cast<int>(std::min((kHalfBytes - done) / 2, sizeof mono)), 0,
                                2, 1, &section);
                    for (long i = 0; i < read / 2; ++i) {
                        std::memcpy(half.data() + done + i * 4, mono + i * 2, 2);
                        std::memcpy(half.data() + done + i * 4 + 2, mono + i * 2, 2);
                    }
                    got = read * 2;
                }
                if (got < 0) {
                    state.SkipWithError("decoder error");
                    break;
                }
                if (got == 0) ov_time_seek(&open->file, 0.001);  // loop, as the sources do
                done += static_cast<size_t>(got);
            }
            benchmark::DoNotOptimize(half.data());
        }
        benchmark::ClobberMemory();
    }
    for (auto& open : files) ov_clear(&open->file);
    state.counters["audio_s"] =
        benchmark::Counter(kHalfSeconds, benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace
}  // namespace kelvane::bench

int main(int argc, char** argv) {
    using namespace kelvane::bench;
    Sounds();  // encode before timing
    benchmark::RegisterBenchmark("decode_four", Decode)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("mix_four", Mix)->Unit(benchmark::kMillisecond);
    return RunWithRatios(argc, argv, "decode_four");
}
