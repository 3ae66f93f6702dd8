/*
 * Builds the 44-byte WAV header and manages the temporary file: the constructor writes a header
 * with zero sizes, Append adds frames, Finish rewrites the header with the real sizes and renames
 * the file over the target. Once Finish or Fail has run, `file_` is null and nothing more may be
 * written; the destructor deletes the temporary file only while it is still open.
 */
#include "platform/headless/WavWriter.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "engine/LittleEndian.h"

namespace kelvane {
namespace {

constexpr uint32_t kRate = 44100, kChannels = 2, kBytesPerSample = 2;
constexpr size_t kHeaderBytes = 44;

// The header for `data_bytes` bytes of frames. Sizes past 4 GiB cannot be told; they are
// written as the largest value.
void MakeHeader(uint8_t* h, uint64_t data_bytes) {
    constexpr uint64_t kMax = std::numeric_limits<uint32_t>::max();
    std::memcpy(h, "RIFF\0\0\0\0WAVEfmt ", 16);
    // The RIFF size counts the 36 header bytes after this field plus the data: 17640 data bytes
    // give 17676.
    StoreLe32(h + 4, static_cast<uint32_t>(std::min(kMax, 36 + data_bytes)));
    StoreLe32(h + 16, 16);
    StoreLe16(h + 20, 1);  // PCM
    StoreLe16(h + 22, kChannels);
    StoreLe32(h + 24, kRate);
    // 176400 bytes per second; the block size below is 4 bytes per stereo frame.
    StoreLe32(h + 28, kRate * kChannels * kBytesPerSample);
    StoreLe16(h + 32, kChannels * kBytesPerSample);
    StoreLe16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    StoreLe32(h + 40, static_cast<uint32_t>(std::min(kMax, data_bytes)));
}

}  // namespace

WavWriter::WavWriter(std::filesystem::path path)
    : path_(std::move(path)), temp_(path_.string() + ".part") {
    file_ = std::fopen(temp_.c_str(), "wb");
    if (file_ == nullptr) throw std::runtime_error("cannot write " + path_.string());
    uint8_t header[kHeaderBytes];
    // A placeholder header with zero sizes; Finish writes it again once the size is known.
    MakeHeader(header, 0);
    if (std::fwrite(header, 1, sizeof header, file_) != sizeof header) Fail();
}

WavWriter::~WavWriter() {
    if (file_ != nullptr) {
        std::fclose(file_);
        std::error_code ignored;
        std::filesystem::remove(temp_, ignored);
    }
}

void WavWriter::Append(const uint8_t* frames, size_t bytes) {
    // Append after Finish, or after a failed write, is a programming error rather than an I/O
    // error.
    if (file_ == nullptr) throw std::logic_error("WAV file already finished");
    if (std::fwrite(frames, 1, bytes, file_) != bytes) Fail();
    data_bytes_ += bytes;
}

void WavWriter::Finish() {
    if (file_ == nullptr) return;
    uint8_t header[kHeaderBytes];
    MakeHeader(header, data_bytes_);
    if (std::fseek(file_, 0, SEEK_SET) != 0 ||
        std::fwrite(header, 1, sizeof header, file_) != sizeof header || std::fflush(file_) != 0) {
        Fail();
    }
    // `file_` is cleared before fclose, so the destructor never closes the file a second time,
    // even when this close fails.
    std::FILE* file = file_;
    file_ = nullptr;
    if (std::fclose(file) != 0) {
        std::error_code ignored;
        std::filesystem::remove(temp_, ignored);
        throw std::runtime_error("cannot write " + path_.string());
    }
    std::error_code error;
    std::filesystem::rename(temp_, path_, error);
    if (error) {
        // The rename error is reused only as a sink; removal problems are ignored.
        std::filesystem::remove(temp_, error);
        throw std::runtime_error("cannot write " + path_.string());
    }
}

void WavWriter::Fail() {
    std::fclose(file_);
    file_ = nullptr;
    std::error_code ignored;
    std::filesystem::remove(temp_, ignored);
    throw std::runtime_error("cannot write " + path_.string());
}

}  // namespace kelvane
