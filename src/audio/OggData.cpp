/*
 * Holds one Ogg Vorbis source and renders it half a buffer at a time into a two-half sample
 * buffer. Loading goes through Open, which reads the optional loop header and swaps in a new
 * decoder under render_mutex_. Rendering takes the same mutex, so the decoder never changes in the
 * middle of a block. RenderBlock decodes each block and makes any loop-point jump that falls
 * inside it. DecodeBytes handles the stream's end and whole-file looping, and ApplyVolume scales
 * the result in place.
 */
#include "audio/OggData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "audio/VorbisDecoder.h"

namespace kelvane {

namespace {

constexpr double kBytesPerSecond = 176400.0;  // 44,100 Hz, 16-bit stereo
constexpr double kRewindTime = 0.001;

}  // namespace

// Samples per half: the bytes are halved, cut to whole 4-byte stereo frames, and counted at two
// samples each; 163,840 bytes give 81,920 bytes, then 20,480 frames, then 40,960 samples.
TOggData::TOggData(size_t buffer_size) : half_samples_(buffer_size / 2 / 4 * 2) {}

TOggData::~TOggData() {
    Clear();
}

bool TOggData::LoadFromFile(const std::filesystem::path& path) {
    std::error_code error;
    // With the error_code overload, a failed existence check counts as a missing file: false is
    // returned and the source is left as it was.
    if (!std::filesystem::exists(path, error)) return false;
    // Anything unreadable (a folder, a file cut short) fails to open below, like a damaged file.
    std::vector<uint8_t> bytes;
    uintmax_t size =
        std::filesystem::is_regular_file(path, error) ? std::filesystem::file_size(path, error) : 0;
    if (!error && size > 0) {
        bytes.resize(size);
        std::ifstream in(path, std::ios::binary);
        if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
            bytes.clear();
        }
    }
    Open(std::move(bytes), path.string());
    return true;
}

void TOggData::LoadFromStream(std::vector<uint8_t> bytes) {
    Open(std::move(bytes), {});
}

void TOggData::Open(std::vector<uint8_t> bytes, const std::string& name) {
    // Clearing first means a decoder that fails to open leaves the source not opened and stopped.
    Clear();
    bool has_header = false;
    TLoopTable table = ReadLoopHeader(bytes, has_header);
    std::unique_ptr<VorbisDecoder> decoder =
        VorbisDecoder::Open(std::move(bytes), has_header ? kLoopHeaderSize : 0);
    if (!decoder) {
        std::string message = "ファイルの読み込みに失敗";
        throw SoundFileError(name.empty() ? message : message + "\n" + name);
    }
    std::lock_guard lock(render_mutex_);
    // Made with the first file: a channel the game never uses holds no sound buffer.
    if (buffer_.empty()) buffer_.assign(half_samples_ * 2, 0);
    decoder_ = std::move(decoder);
    loop_table_ = table;
    repeat_counters_ = {};
    opened_ = true;
}

void TOggData::Clear() {
    opened_ = false;
    // This is declared before the lock guard, so the old decoder is destroyed only after the lock
    // has been released.
    std::unique_ptr<VorbisDecoder> closing;
    std::lock_guard lock(render_mutex_);
    playing_ = false;
    loop_ = false;
    closing = std::move(decoder_);
}

void TOggData::Start(bool loop) {
    loop_ = loop;
    playing_ = true;
}

void TOggData::StopRewind() {
    playing_ = false;
    loop_ = false;
    std::lock_guard lock(render_mutex_);
    if (decoder_) SeekLocked(0);
    repeat_counters_ = {};
    std::fill(buffer_.begin(), buffer_.end(), int16_t{0});
}

void TOggData::SeekTime(double seconds) {
    if (!opened_) return;
    std::lock_guard lock(render_mutex_);
    if (decoder_) SeekLocked(seconds);
}

void TOggData::SeekLocked(double seconds) {
    // Example: a request of 0 becomes 0.001, one past the end becomes TotalTime, and at TellTime
    // 0.0005 a target of 0.001 differs by less than 0.001 s, so no seek is made.
    double target = seconds >= kRewindTime ? seconds : kRewindTime;  // NaN too
    target = std::min(target, decoder_->TotalTime());
    if (decoder_->Seekable() && std::abs(target - decoder_->TellTime()) >= kRewindTime) {
        decoder_->SeekTime(target);
    }
}

void TOggData::SetVolume(float fraction) {
    double scaled = static_cast<double>(fraction) * 255.0;
    // The negated test also catches NaN; a fraction of 0.5 gives 127.5, stored as 128, and 2.0
    // gives 510, kept at 255.
    if (!(scaled >= 0)) scaled = 0;
    volume_ = static_cast<int>(std::nearbyint(std::min(scaled, 255.0)));
}

int TOggData::Status() const {
    if (!opened_) return 0;
    if (!playing_) return 1;
    return loop_ ? 3 : 2;
}

int32_t TOggData::RenderHalf() {
    std::lock_guard lock(render_mutex_);
    return RenderHalfLocked();
}

int32_t TOggData::RenderHalfInto(std::span<int32_t> sum) {
    std::lock_guard lock(render_mutex_);
    int32_t result = RenderHalfLocked();
    // Samples are added only when the block decoded bytes, so a stopped or failed source adds
    // nothing; no more than half_samples_ are added, however long sum is.
    if (result > 0) {
        const int16_t* half = buffer_.data() + output_half_;
        size_t count = std::min(sum.size(), half_samples_);
        for (size_t i = 0; i < count; ++i) sum[i] += half[i];
    }
    return result;
}

std::span<const int16_t> TOggData::LastHalf() const {
    if (buffer_.empty()) return {};
    return {buffer_.data() + output_half_, half_samples_};
}

int32_t TOggData::RenderHalfLocked() {
    // The half is flipped before anything is written, so the first call writes the half at offset
    // half_samples_.
    output_half_ = output_half_ == 0 ? half_samples_ : 0;
    if (buffer_.empty()) return 0;  // never opened: nothing to play
    return RenderBlock(buffer_.data() + output_half_, half_samples_ * 2);
}

int32_t TOggData::RenderBlock(int16_t* destination, size_t bytes) {
    if (!opened_ || !playing_ || !decoder_) return 0;
    char* out = reinterpret_cast<char*>(destination);
    float t = static_cast<float>(decoder_->TellTime());
    // Block end in seconds: 81,920 bytes at 176,400 bytes a second reach about 0.464 s past t.
    double block_end = static_cast<double>(t) + static_cast<double>(bytes) / kBytesPerSecond;
    bool fired = false;
    int32_t result = 0;
    for (size_t i = 0; i < kLoopPointCount; ++i) {
        const TLoopPoint& point = loop_table_[i];
        int32_t& counter = repeat_counters_[i];
        // One jump per block: a second one would have to fit into what the first left.
        if (!fired && point.TriggerTime >= t && block_end >= point.TriggerTime &&
            (point.RepeatCount > counter || point.RepeatCount == -1)) {
            fired = true;
            if (point.RepeatCount != -1) ++counter;
            // Split at the trigger, moved down to a whole stereo frame.
            double gap = (static_cast<double>(point.TriggerTime) - t) * kBytesPerSecond;
            // Example: a trigger 0.1 s past t gives a gap of 17,640 bytes, already a multiple of
            // 4; 17,642 would drop to 17,640, and a gap beyond the block is capped at its size.
            size_t split = std::min(static_cast<size_t>(std::nearbyint(gap)) & ~size_t{3}, bytes);
            result = DecodeBytes(out, split);
            // DecodeBytes clears playing_ when a one-shot stream ends, so the jump is made only
            // while still playing; a negative result is passed on unchanged.
            if (result >= 0 && playing_) {
                decoder_->SeekTime(point.JumpTime);
                int32_t rest = DecodeBytes(out + split, bytes - split);
                result = rest < 0 ? rest : result + rest;
            } else if (result >= 0) {
                // The stream ended before the trigger: nothing follows the end.
                std::memset(out + split, 0, bytes - split);
            }
        }
        // A point already behind the block's start gets its counter reset, so its repeat count
        // applies again the next time playback reaches it from before.
        if (point.TriggerTime < t) counter = 0;
    }
    if (!fired) result = DecodeBytes(out, bytes);
    ApplyVolume(destination, bytes / 4 * 2);
    return result;
}

int32_t TOggData::DecodeBytes(char* destination, size_t bytes) {
    size_t done = 0;
    bool rewound = false;  // nothing decoded since the last loop back to the start
    while (done < bytes) {
        int32_t got = decoder_->DecodeChunk(destination + done, bytes - done);
        if (got < 0) return got;
        if (got > 0) {
            done += static_cast<size_t>(got);
            rewound = false;
            continue;
        }
        // rewound allows one empty read after a loop back to the start, so a looping stream that
        // yields nothing stops instead of spinning.
        if (loop_ && !rewound) {
            decoder_->SeekTime(kRewindTime);
            rewound = true;
            continue;
        }
        // The end of a single play, or a looping stream that yields nothing at all.
        playing_ = false;
        loop_ = false;
        decoder_->SeekTime(kRewindTime);
        std::memset(destination + done, 0, bytes - done);
        break;
    }
    return static_cast<int32_t>(done);
}

void TOggData::ApplyVolume(int16_t* samples, size_t count) const {
    // At full volumes v is 255*255/256 = 254, so a sample of 1000 becomes 1000*254/256 = 992;
    // integer division truncates toward zero.
    int32_t v = master_volume_ * volume_ / 256;
    for (size_t i = 0; i < count; ++i) samples[i] = static_cast<int16_t>(samples[i] * v / 256);
}

}  // namespace kelvane
