// JPEG parts through libjpeg(-turbo). Rows are drawn as they are decoded. libjpeg fills the
// missing end of a cut-off picture itself and warns; a warning still counts as damage.

#include <csetjmp>
#include <cstddef>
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
    s.info.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&s.info);
    s.row.resize(static_cast<size_t>(s.info.output_width) * 3);
    while (s.info.output_scanline < s.info.output_height) {
        JSAMPROW row = s.row.data();
        if (jpeg_read_scanlines(&s.info, &row, 1) != 1) break;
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
