#pragma once

// One sound source: a whole Ogg Vorbis file in memory, its optional loop table, a volume, and
// an output buffer of two halves that the mixer has filled, one half per request, with
// 44,100 Hz 16-bit stereo (native-endian samples).
//
// Threads: loading, Clear, Start, StopRewind, SeekTime and SetVolume run on the main thread;
// rendering runs on the sound refill thread. A source is never cleared, seeked or destroyed
// while it renders (one mutex); Start, SetVolume and the stop flag are atomic stores the
// renderer picks up at its next block. A source must leave the mixer before it is destroyed.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "audio/LoopHeader.h"

namespace kelvane {

class VorbisDecoder;

// A sound file that exists but cannot be decoded.
class SoundFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TOggData {
public:
    explicit TOggData(size_t buffer_size);
    ~TOggData();
    TOggData(const TOggData&) = delete;
    TOggData& operator=(const TOggData&) = delete;

    // False for a missing file, and nothing changes. Otherwise as LoadFromStream, with the
    // path in the error.
    bool LoadFromFile(const std::filesystem::path& path);
    // Replaces what the source held with the file in `bytes`, stopped at its start. The loop
    // table is the file's own (none without a header) and its repeat counters start at 0.
    // Throws SoundFileError and leaves the source not opened when the bytes are not a
    // playable Ogg Vorbis stream.
    void LoadFromStream(std::vector<uint8_t> bytes);
    // Closes the file: not opened, not playing.
    void Clear();

    // Plays from the current position, once or looping.
    void Start(bool loop);
    // Stops, goes back to 0.001 s, resets the repeat counters and silences both halves.
    void StopRewind();
    // Moves to `seconds`, kept within 0.001 s and the stream's length; a move of less than
    // 0.001 s is not made.
    void SeekTime(double seconds);
    // The source volume: fraction x 255, rounded half to even, kept within 0..255.
    void SetVolume(float fraction);
    // 0 not opened, 1 stopped, 2 playing once, 3 looping.
    int Status() const;

    // Renders the next half: the bytes decoded (0 when stopped, and then nothing is written;
    // negative on a decoder error). The first call writes the second half.
    int32_t RenderHalf();
    // As RenderHalf, and when it decoded anything adds the half's samples to `sum`.
    int32_t RenderHalfInto(std::span<int32_t> sum);
    // The samples of the half written last (none before a file was first opened); read them
    // on the rendering thread.
    std::span<const int16_t> LastHalf() const;

private:
    void Open(std::vector<uint8_t> bytes, const std::string& name);
    void SeekLocked(double seconds);
    int32_t RenderHalfLocked();
    int32_t RenderBlock(int16_t* destination, size_t bytes);
    int32_t DecodeBytes(char* destination, size_t bytes);
    void ApplyVolume(int16_t* samples, size_t count) const;

    std::mutex render_mutex_;  // held while rendering and while the decoder changes
    std::unique_ptr<VorbisDecoder> decoder_;
    std::atomic<bool> opened_{false};
    std::atomic<bool> playing_{false};
    std::atomic<bool> loop_{false};
    std::atomic<int> volume_{255};
    int master_volume_ = 255;  // never changed by the engine
    TLoopTable loop_table_{};
    std::array<int32_t, kLoopPointCount> repeat_counters_{};
    std::vector<int16_t> buffer_;  // two halves, from the first Open on
    size_t half_samples_;
    size_t output_half_ = 0;  // sample offset of the half written last
};

}  // namespace kelvane
