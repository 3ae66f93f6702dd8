#include "message/FormRgn.h"

namespace kelvane {

void FormRgn::SetTransparentColor(uint8_t blue, uint8_t green, uint8_t red) {
    blue_ = blue;
    green_ = green;
    red_ = red;
}

bool FormRgn::Transparent(const uint8_t* pixel) const {
    return pixel[0] == blue_ && pixel[1] == green_ && pixel[2] == red_;
}

void FormRgn::BuildRegion(const PixelView& picture) {
    std::vector<Rect> rects;
    // The runs of the band being built: rows whose runs are the same extend it downwards.
    size_t band_start = 0;
    std::vector<Rect> row_runs;
    for (int32_t y = 1; y < picture.height; ++y) {
        const uint8_t* row = picture.pixels + static_cast<size_t>(y) * picture.stride;
        row_runs.clear();
        // Pixel `width` lies outside the picture and is never transparent; column 0 is
        // never inside, so a run can start at 1 at the earliest.
        int32_t start = -1;
        for (int32_t c = 1; c <= picture.width; ++c) {
            const bool left_clear = Transparent(row + (c - 1) * 4);
            const bool here_clear = c < picture.width && Transparent(row + c * 4);
            if ((left_clear || c == 1) && !here_clear && c < picture.width) {
                start = c;
            } else if (!left_clear && (here_clear || c == picture.width) && c != 1 &&
                       start >= 0) {
                row_runs.push_back({start, y, c - start, 1});
                start = -1;
            }
        }
        bool same = rects.size() - band_start == row_runs.size() && !row_runs.empty() &&
                    rects.back().y + rects.back().height == y;
        for (size_t i = 0; same && i < row_runs.size(); ++i) {
            same = rects[band_start + i].x == row_runs[i].x &&
                   rects[band_start + i].width == row_runs[i].width;
        }
        if (same) {
            for (size_t i = band_start; i < rects.size(); ++i) ++rects[i].height;
        } else {
            band_start = rects.size();
            rects.insert(rects.end(), row_runs.begin(), row_runs.end());
        }
    }
    region_ = std::move(rects);
}

}  // namespace kelvane
