#pragma once

// One Ogg Vorbis stream held in memory and decoded by libvorbisfile into 44,100 Hz 16-bit
// stereo: 44,100 Hz stereo as it comes, 44,100 Hz mono doubled, anything else converted.
// Not thread-safe; its owner serialises access.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace kelvane {

class StereoConverter;

class VorbisDecoder {
public:
    // The stream in `file` from byte `start` on; null when it is not an Ogg Vorbis stream the
    // decoder can play.
    static std::unique_ptr<VorbisDecoder> Open(std::vector<uint8_t> file, size_t start);
    ~VorbisDecoder();
    VorbisDecoder(const VorbisDecoder&) = delete;
    VorbisDecoder& operator=(const VorbisDecoder&) = delete;

    int Channels() const { return channels_; }
    int Rate() const { return rate_; }
    double TotalTime() const { return total_time_; }
    // The position of the next sample handed out, in seconds of the stream.
    double TellTime() const;
    bool Seekable() const;
    // False when the time lies outside the stream; the position is then unchanged.
    bool SeekTime(double seconds);

    // One decoder call's worth of stereo frames into `destination` (at most `bytes`, a whole
    // number of frames): the bytes written, 0 at the end of the stream, negative on an error.
    int32_t DecodeChunk(char* destination, size_t bytes);

private:
    struct State;
    VorbisDecoder();
    int32_t DecodeConverted(char* destination, size_t bytes);

    std::unique_ptr<State> state_;
    std::unique_ptr<StereoConverter> converter_;
    int channels_ = 0;
    int rate_ = 0;
    double total_time_ = 0;
    bool flushed_ = false;  // the converter has been told the stream ended
};

}  // namespace kelvane
