// JPEG parts through libjpeg(-turbo). Rows are drawn as they are decoded. libjpeg fills the
// missing end of a cut-off picture itself and warns; a warning still counts as damage.

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include "graphics/PictureTarget.h"

namespace kelvane {
namespace {

struct JpegSession {
    JpegSession() {
        info.err = jpeg_std_error(&errors);
        info.client_data = this;  // kept by jpeg_create_decompress
        errors.error_exit = OnError;
        errors.emit_message = OnMessage;
        errors.output_message = [](j_common_ptr) {};
    }
    ~JpegSession() {
        if (created) jpeg_destroy_decompress(&info);
    }
    JpegSession(const JpegSession&) = delete;
    JpegSession& operator=(const JpegSession&) = delete;

    static JpegSession& Of(j_common_ptr common) {
        return *static_cast<JpegSession*>(common->client_data);
    }
    static void OnError(j_common_ptr common) {
        JpegSession& self = Of(common);
        common->err->format_message(common, self.message);
        self.failed = true;
        std::longjmp(self.jump, 1);
    }
    // Level −1 is a warning about the data; higher levels are traces.
    static void OnMessage(j_common_ptr common, int level) {
        JpegSession& self = Of(common);
        if (level >= 0 || self.warned) return;
        common->err->format_message(common, self.message);
        self.warned = true;
    }

    jpeg_error_mgr errors;
    jpeg_decompress_struct info;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {};
    bool created = false;
    bool failed = false;
    bool warned = false;
    std::vector<uint8_t> row;
};

// Turns a row of CMYK samples into blue, green, red in place. Files with an Adobe marker (as
// Photoshop writes them) store the inks inverted: 255 is no ink.
void CmykRowToBgr(uint8_t* row, size_t width, bool inverted) {
    for (size_t i = 0; i < width; ++i) {
        const uint8_t* in = row + 4 * i;
        int k = inverted ? in[3] : 255 - in[3];
        int light[3];
        for (int c = 0; c < 3; ++c) {
            int clear = inverted ? in[c] : 255 - in[c];
            light[c] = (clear * k + 127) / 255;
        }
        uint8_t* out = row + 3 * i;
        out[0] = static_cast<uint8_t>(light[2]);
        out[1] = static_cast<uint8_t>(light[1]);
        out[2] = static_cast<uint8_t>(light[0]);
    }
}

// Everything that can fail inside libjpeg, which leaves by longjmp to here. The session lives
// in the caller's frame, so no object of this frame is touched after the jump.
void Run(JpegSession& s, std::span<const uint8_t> bytes, PictureTarget& target,
         std::string& problem) {
    if (setjmp(s.jump)) return;
    jpeg_create_decompress(&s.info);
    s.created = true;
    jpeg_mem_src(&s.info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&s.info, TRUE);
    if (!target.Start(s.info.image_width, s.info.image_height, problem)) return;
    // libjpeg converts CMYK and YCCK only to CMYK; the ink is turned into light here.
    const bool cmyk = s.info.jpeg_color_space == JCS_CMYK || s.info.jpeg_color_space == JCS_YCCK;
    s.info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    jpeg_start_decompress(&s.info);
    const size_t width = s.info.output_width;
    s.row.resize(width * (cmyk ? 4 : 3));
    while (s.info.output_scanline < s.info.output_height) {
        JSAMPROW row = s.row.data();
        if (jpeg_read_scanlines(&s.info, &row, 1) != 1) break;
        if (cmyk) CmykRowToBgr(s.row.data(), width, s.info.saw_Adobe_marker);
        target.PutRow(s.info.output_scanline - 1, s.row.data(), 3);
    }
}

}  // namespace

bool DecodeJpeg(std::span<const uint8_t> bytes, PictureTarget& target, std::string& problem) {
    JpegSession session;
    Run(session, bytes, target, problem);
    if (!problem.empty()) return false;
    if (session.failed || session.warned) {
        problem = std::string("bad JPEG data: ") + session.message;
        return false;
    }
    return true;
}

}  // namespace kelvane
