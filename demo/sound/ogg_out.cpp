// Ogg Vorbis encoding with libvorbisenc, and the loop header in front of the stream.
#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "sound.h"

namespace demo_sound {
namespace {

// Appends v as four bytes, least significant first, so the header's layout does not depend on the
// host's byte order.
void PutLe32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Builds a fixed-size header: the 8-byte tag, then exactly 16 entries of three 32-bit
// little-endian fields each. Unused entries are default LoopPoints, so they are all zero. More
// than 16 points throws before anything is encoded.
std::string LoopHeader(const std::vector<LoopPoint>& points) {
    if (points.size() > 16) throw std::runtime_error("more than 16 loop points");
    std::string out = "ALPHAOGG";
    for (size_t i = 0; i < 16; ++i) {
        LoopPoint p = i < points.size() ? points[i] : LoopPoint{};
        uint32_t bits;
        // The float is copied bit for bit, not converted, so the stored word is the float's own
        // bit pattern.
        std::memcpy(&bits, &p.jump_time, 4);
        PutLe32(out, bits);
        std::memcpy(&bits, &p.trigger_time, 4);
        PutLe32(out, bits);
        // The cast keeps the two's-complement bits, so a repeat count of -1 is stored as
        // 0xFFFFFFFF.
        PutLe32(out, static_cast<uint32_t>(p.repeat_count));
    }
    return out;  // 8 + 16 x 12 = 200 bytes
}

// On disk an Ogg page is its header bytes followed directly by its body bytes.
void AppendPage(std::string& out, const ogg_page& page) {
    out.append(reinterpret_cast<const char*>(page.header), page.header_len);
    out.append(reinterpret_cast<const char*>(page.body), page.body_len);
}

}  // namespace

void WriteOgg(const Sound& sound, const std::filesystem::path& file, int serial) {
    const int channels = sound.right.empty() ? 1 : 2;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, kRate, sound.quality) != 0)
        throw std::runtime_error("vorbis_encode_init_vbr failed for " + sound.path);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", sound.path.c_str());
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    // The loop header, when there is one, comes before the first Ogg page.
    std::string out = sound.loop.empty() ? std::string() : LoopHeader(sound.loop);
    ogg_packet id, comm, code;
    // The three Vorbis header packets go in first and are flushed onto their own pages before any
    // audio packet is queued.
    vorbis_analysis_headerout(&dsp, &comment, &id, &comm, &code);
    ogg_stream_packetin(&stream, &id);
    ogg_stream_packetin(&stream, &comm);
    ogg_stream_packetin(&stream, &code);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) AppendPage(out, page);  // audio on a new page

    // Feed the samples in chunks, then an empty write to mark the end.
    const size_t total = sound.left.size();
    const size_t chunk = 4096;
    for (size_t at = 0;; at += chunk) {
        // Once at reaches total, n becomes 0 and that zero-length write marks the end of the
        // stream. For example, 10000 samples are fed as 4096, 4096 and 1808, then 0. An empty
        // sound goes straight to the end mark.
        const size_t n = at < total ? std::min(chunk, total - at) : 0;
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i) {
                buffer[0][i] = sound.left[at + i];
                // Channel 1 is written only for stereo, so a mono sound never reads right.
                if (channels == 2) buffer[1][i] = sound.right[at + i];
            }
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        // Drains every block the encoder has ready, and every full page those packets produce,
        // before the next chunk is fed.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) AppendPage(out, page);
            }
        }
        if (n == 0) break;
    }
    while (ogg_stream_flush(&stream, &page) != 0) AppendPage(out, page);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);

    // Written whole beside the target and renamed over it.
    std::filesystem::create_directories(file.parent_path());
    // The whole file is written beside the target first, so a failed write throws before the
    // target is touched.
    std::filesystem::path temp = file;
    temp += ".tmp";
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        f.write(out.data(), static_cast<std::streamsize>(out.size()));
        if (!f) throw std::runtime_error("cannot write " + temp.string());
    }
    std::filesystem::rename(temp, file);
}

}  // namespace demo_sound
