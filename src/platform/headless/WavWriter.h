#pragma once

// A 44,100 Hz 16-bit stereo WAV file written as the sound plays. The frames go to a
// temporary file beside the target; Finish fills in the header's sizes and renames it over
// the target, so an interrupted run leaves no half-written file.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace kelvane {

class WavWriter {
public:
    // Throws std::runtime_error when the file cannot be created.
    explicit WavWriter(std::filesystem::path path);
    // Without Finish the temporary file is removed.
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Appends `bytes` bytes of frames. Throws std::runtime_error when writing fails.
    void Append(const uint8_t* frames, size_t bytes);
    // Completes the file. Throws std::runtime_error when writing fails.
    void Finish();

    uint64_t DataBytes() const { return data_bytes_; }

private:
    void Fail();

    std::filesystem::path path_;
    std::filesystem::path temp_;
    std::FILE* file_ = nullptr;
    uint64_t data_bytes_ = 0;
};

}  // namespace kelvane
