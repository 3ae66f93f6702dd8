/*
 * Builds test sounds entirely in memory and reads them back. Sine makes interleaved 16-bit PCM,
 * and EncodeOgg passes that PCM through libvorbisenc, collecting every Ogg page into one byte
 * vector. WithLoopHeader puts a tag and a little-endian loop table in front of those bytes.
 * DecodeStereo plays bytes back with libvorbisfile through the Reader callbacks over a span, and
 * FirstDifference finds where two sample sequences part, so a test can compare engine output
 * against this plain decode.
 */
#include "TestSounds.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <stdexcept>

namespace kelvane::test {

// Each value is truncated toward zero by the cast, not rounded, and is repeated on every channel
// of its frame, so 2 stereo frames give 4 samples; amplitude must stay within int16 range for the
// conversion to be defined.
std::vector<int16_t> Sine(int frames, int channels, int rate, double hz, double amplitude) {
    std::vector<int16_t> pcm;
    for (int i = 0; i < frames; ++i) {
        double value = amplitude * std::sin(2 * std::numbers::pi * hz * i / rate);
        for (int c = 0; c < channels; ++c) pcm.push_back(static_cast<int16_t>(value));
    }
    return pcm;
}

namespace {

// An Ogg page is its header bytes followed by its body bytes, so appending both in that order
// reproduces the page as it would sit in a file.
void Append(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Gives libvorbisfile stdio-like read, seek and tell over a byte span; the span is not owned and
// must outlive the decoder opened on it.
struct Reader {
    std::span<const uint8_t> bytes;
    size_t position = 0;

    // Copies at most the bytes left, so a read at the end returns 0, which vorbisfile takes as end
    // of stream; the result counts whole items, e.g. size 4, count 3 with 10 bytes left copies 10
    // bytes and returns 2, and size 0 returns 0 instead of dividing by zero.
    static size_t Read(void* destination, size_t size, size_t count, void* source) {
        auto* self = static_cast<Reader*>(source);
        size_t n = std::min(size * count, self->bytes.size() - self->position);
        std::memcpy(destination, self->bytes.data() + self->position, n);
        self->position += n;
        return size ? n / size : 0;
    }
    // Any origin other than SEEK_CUR or SEEK_END counts as SEEK_SET; a target before the start or
    // past the end returns -1 and leaves the position unchanged, while seeking exactly to the end
    // succeeds.
    static int Seek(void* source, ogg_int64_t offset, int origin) {
        auto* self = static_cast<Reader*>(source);
        ogg_int64_t base = origin == SEEK_CUR   ? static_cast<ogg_int64_t>(self->position)
                           : origin == SEEK_END ? static_cast<ogg_int64_t>(self->bytes.size())
                                                : 0;
        if (base + offset < 0 || base + offset > static_cast<ogg_int64_t>(self->bytes.size()))
            return -1;
        self->position = static_cast<size_t>(base + offset);
        return 0;
    }
    static long Tell(void* source) {
        return static_cast<long>(static_cast<Reader*>(source)->position);
    }
};

}  // namespace

std::vector<uint8_t> EncodeOgg(std::span<const int16_t> pcm, int channels, int rate) {
    vorbis_info info;
    vorbis_info_init(&info);
    // Throws on a channel count or rate the encoder rejects, before any other libvorbis state
    // exists.
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.4f) != 0) {
        throw std::runtime_error("vorbis_encode_init_vbr failed");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    std::vector<uint8_t> out;
    ogg_packet header, header_comment, header_code;
    // The three Vorbis header packets come first, and flushing right after them closes their pages
    // so the audio data begins on a fresh page.
    vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &header_comment);
    ogg_stream_packetin(&stream, &header_code);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);

    // Counts whole frames only; trailing samples that do not fill a frame are never encoded.
    size_t frames = pcm.size() / channels;
    // Feeds at most 1024 frames per pass into one float buffer per channel, scaling by 1/32768
    // into [-1, 1); e.g. 2500 frames go as 1024, 1024 and 452, then a last pass with n = 0.
    for (size_t done = 0;;) {
        size_t n = std::min<size_t>(1024, frames - done);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i) {
                for (int c = 0; c < channels; ++c) {
                    buffer[c][i] = pcm[(done + i) * channels + c] / 32768.0f;
                }
            }
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));  // 0 marks the end
        done += n;
        // Drains every block the analysis can give now and every packet the bitrate manager
        // releases, emitting only pages that are already full.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) Append(out, page);
            }
        }
        // The loop exits only after the n == 0 pass, so the end-of-stream blocks are always
        // flushed, also for empty input, which still yields the header pages.
        if (n == 0) break;
    }
    while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);

    // Clears the libvorbis and libogg state in reverse order of initialisation.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// Each loop point takes 12 bytes after the 8-byte tag: the raw bits of JumpTime, then of
// TriggerTime, then RepeatCount, each as a little-endian 32-bit word, so with N points the Ogg
// data starts at offset 8 + 12N.
std::vector<uint8_t> WithLoopHeader(std::span<const uint8_t> ogg, const TLoopTable& table) {
    std::vector<uint8_t> out{'A', 'L', 'P', 'H', 'A', 'O', 'G', 'G'};
    auto put32 = [&out](uint32_t value) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    for (const TLoopPoint& point : table) {
        put32(std::bit_cast<uint32_t>(point.JumpTime));
        put32(std::bit_cast<uint32_t>(point.TriggerTime));
        put32(static_cast<uint32_t>(point.RepeatCount));
    }
    out.insert(out.end(), ogg.begin(), ogg.end());
    return out;
}

std::vector<int16_t> DecodeStereo(std::span<const uint8_t> ogg, double from) {
    Reader reader{ogg};
    OggVorbis_File file;
    // The close callback is null because the Reader lives on this stack frame and owns nothing to
    // release.
    ov_callbacks callbacks{Reader::Read, Reader::Seek, nullptr, Reader::Tell};
    if (ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) < 0) {
        throw std::runtime_error("test sound does not open");
    }
    // A seek is tried only for from > 0, so 0 or a negative value decodes from the very start.
    if (from > 0 && ov_time_seek(&file, from) != 0) throw std::runtime_error("seek failed");
    int channels = ov_info(&file, -1)->channels;
    std::vector<int16_t> out;
    char buffer[4096];
    int section = 0;
    // The ov_read arguments ask for little-endian (0), 16-bit (2), signed (1) samples; it returns
    // a byte count, hence n / 2 samples, and the loop ends at 0 for end of stream or at a negative
    // error code, keeping what was decoded so far.
    for (long n; (n = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section)) > 0;) {
        for (long i = 0; i < n / 2; ++i) {
            int16_t sample;
            std::memcpy(&sample, buffer + i * 2, 2);
            out.push_back(sample);
            // Mono samples are doubled onto both sides; any other channel count is copied through
            // as it is interleaved.
            if (channels == 1) out.push_back(sample);
        }
    }
    ov_clear(&file);
    return out;
}

// When one sequence is a prefix of the other, the first index past the shorter one counts as the
// difference, e.g. {1,2} against {1,2,3} gives 2; only equal length and contents give -1.
long FirstDifference(std::span<const int16_t> a, std::span<const int16_t> b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) return static_cast<long>(i);
    }
    return a.size() == b.size() ? -1 : static_cast<long>(n);
}

}  // namespace kelvane::test
