/*
 * Serves one in-memory Ogg Vorbis stream to libvorbisfile through the read, seek, tell and close
 * callbacks in State, and hands out 16-bit stereo at 44,100 Hz. Open must succeed before any other
 * call. DecodeChunk writes stereo input straight through, doubles mono samples into both sides,
 * and routes every other rate or channel count through a StereoConverter fed from the scratch
 * buffer. SeekTime and TellTime keep the converter's buffered frames consistent with the decoder's
 * own position.
 */
#include "audio/VorbisDecoder.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdio>
#include <cstring>

#include "audio/StereoConverter.h"

namespace kelvane {

namespace {

// Passed to ov_read as its byte-order flag so that samples come out in host order.
constexpr int kBigEndian = std::endian::native == std::endian::big ? 1 : 0;
constexpr size_t kScratchBytes = 4096;

}  // namespace

// The decoder reads the stream through these callbacks; positions count from the start of
// the Ogg data, after any loop header.
struct VorbisDecoder::State {
    OggVorbis_File file{};
    bool open = false;
    std::vector<uint8_t> bytes;
    size_t start = 0;
    size_t position = 0;  // from `start`
    char scratch[kScratchBytes];

    size_t Length() const { return bytes.size() - start; }

    static size_t Read(void* destination, size_t size, size_t count, void* source) {
        auto* self = static_cast<State*>(source);
        if (size == 0 || count == 0) return 0;
        // Guards the multiplication: when size * count overflows, the request is taken as SIZE_MAX
        // and the remaining length caps it below.
        size_t wanted = size * count / count == size ? size * count : SIZE_MAX;
        size_t n = std::min(wanted, self->Length() - self->position);
        if (n == 0) return 0;
        std::memcpy(destination, self->bytes.data() + self->start + self->position, n);
        self->position += n;
        // Reports whole elements. For example, size 1, count 4096 and 100 bytes left gives 100.
        return n / size;
    }

    static int Seek(void* source, ogg_int64_t offset, int origin) {
        auto* self = static_cast<State*>(source);
        // An unknown origin gives base -1, which the check below rejects.
        ogg_int64_t base = origin == SEEK_SET   ? 0
                           : origin == SEEK_CUR ? static_cast<ogg_int64_t>(self->position)
                           : origin == SEEK_END ? static_cast<ogg_int64_t>(self->Length())
                                                : -1;
        // The target must land in [0, Length()]. For example, SEEK_END with offset -10 on 1,000
        // bytes moves to 990, and offset +1 is refused.
        if (base < 0 || offset < -base || offset > static_cast<ogg_int64_t>(self->Length()) - base)
            return -1;
        self->position = static_cast<size_t>(base + offset);
        return 0;
    }

    static long Tell(void* source) {
        return static_cast<long>(static_cast<State*>(source)->position);
    }

    // The bytes belong to the state, which outlives the decoder.
    static int Close(void*) { return 0; }
};

VorbisDecoder::VorbisDecoder() : state_(std::make_unique<State>()) {}

VorbisDecoder::~VorbisDecoder() {
    // open is set only once ov_open_callbacks has succeeded, so a failed Open never clears a file
    // that was not opened.
    if (state_->open) ov_clear(&state_->file);
}

std::unique_ptr<VorbisDecoder> VorbisDecoder::Open(std::vector<uint8_t> file, size_t start) {
    std::unique_ptr<VorbisDecoder> decoder(new VorbisDecoder());
    State& state = *decoder->state_;
    state.bytes = std::move(file);
    // Clamping keeps Length() from underflowing when start lies past the end.
    state.start = std::min(start, state.bytes.size());
    // The order follows the ov_callbacks fields: read, seek, close, tell.
    ov_callbacks callbacks{State::Read, State::Seek, State::Close, State::Tell};
    if (ov_open_callbacks(&state, &state.file, nullptr, 0, callbacks) < 0) return nullptr;
    state.open = true;

    const vorbis_info* info = ov_info(&state.file, -1);
    if (!info) return nullptr;
    decoder->channels_ = info->channels;
    decoder->rate_ = static_cast<int>(info->rate);
    decoder->total_time_ = std::max(0.0, ov_time_total(&state.file, -1));
    // Only 44,100 Hz mono or stereo is decoded without conversion. Any other rate or channel count
    // gets a converter, and Open fails if that converter cannot be set up.
    bool direct = decoder->rate_ == 44100 && (decoder->channels_ == 1 || decoder->channels_ == 2);
    if (!direct) {
        decoder->converter_ = std::make_unique<StereoConverter>(decoder->channels_, decoder->rate_);
        if (!decoder->converter_->Ok()) return nullptr;
    }
    return decoder;
}

double VorbisDecoder::TellTime() const {
    double time = ov_time_tell(&state_->file);
    // Converted frames waiting to be handed out lie before the decoder's position.
    if (converter_) time -= static_cast<double>(converter_->Available()) / 176400.0;
    return std::max(0.0, time);
}

bool VorbisDecoder::Seekable() const {
    return ov_seekable(&state_->file) != 0;
}

bool VorbisDecoder::SeekTime(double seconds) {
    if (ov_time_seek(&state_->file, seconds) != 0) return false;
    // Drops converted frames from before the seek. Clearing flushed_ lets decoding resume after
    // the end of the stream had been reached.
    if (converter_) converter_->Reset();
    flushed_ = false;
    return true;
}

int32_t VorbisDecoder::DecodeChunk(char* destination, size_t bytes) {
    // Caps the request at ov_read's int length and rounds it down to whole 4-byte frames. For
    // example, 4,099 becomes 4,096.
    bytes = std::min(bytes, size_t{INT_MAX}) & ~size_t{3};
    if (converter_) return DecodeConverted(destination, bytes);
    int section = 0;
    if (channels_ == 2) {
        return static_cast<int32_t>(ov_read(&state_->file, destination, static_cast<int>(bytes),
                                            kBigEndian, 2, 1, &section));
    }
    // Mono: each sample goes to both sides.
    long read =
        ov_read(&state_->file, state_->scratch,
                static_cast<int>(std::min(bytes / 2, kScratchBytes)), kBigEndian, 2, 1, &section);
    // Zero (end of stream) and negative libvorbisfile errors pass straight through.
    if (read <= 0) return static_cast<int32_t>(read);
    for (long i = 0; i < read / 2; ++i) {
        std::memcpy(destination + i * 4, state_->scratch + i * 2, 2);
        std::memcpy(destination + i * 4 + 2, state_->scratch + i * 2, 2);
    }
    // Each 2-byte mono sample fills 4 output bytes. For example, 1,000 bytes read give 2,000 bytes
    // out.
    return static_cast<int32_t>(read * 2);
}

int32_t VorbisDecoder::DecodeConverted(char* destination, size_t bytes) {
    for (;;) {
        // Hands out frames already converted before decoding more.
        size_t got = converter_->Get(destination, bytes);
        if (got > 0) return static_cast<int32_t>(got);
        if (flushed_) return 0;
        int section = 0;
        long read =
            ov_read(&state_->file, state_->scratch, kScratchBytes, kBigEndian, 2, 1, &section);
        // Decoder errors pass through unchanged.
        if (read < 0) return static_cast<int32_t>(read);
        if (read == 0) {
            // At the end of the stream the converter is flushed once. The next loop turn drains
            // its tail, and after that the function returns 0.
            converter_->Flush();
            flushed_ = true;
        } else if (!converter_->Put(state_->scratch, static_cast<size_t>(read))) {
            return -1;
        }
    }
}

}  // namespace kelvane
