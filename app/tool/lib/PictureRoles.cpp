/*
 * Turns a PictureInfo into the findings a picture earns in one role. CheckPictureRole first
 * rejects an absent or undecodable main part. For a decoded part, CheckSize compares it with the
 * 800 x 600 screen or the 800 x 176 message window as the role requires, and CheckMask always
 * checks the mask against whether the role uses one. Findings prefixes every message with the role
 * name and picture number and keeps them in order.
 */
#include "PictureRoles.h"

namespace kelvane::tool {
namespace {

constexpr int64_t kScreenWidth = 800;
constexpr int64_t kScreenHeight = 600;
constexpr int64_t kWindowHeight = 176;

std::string Size(int64_t width, int64_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

// Only these two roles need a mask; any other role only warns about a mask it has.
bool UsesMask(PictureRole role) {
    return role == PictureRole::Character || role == PictureRole::WindowFrame;
}

class Findings {
public:
    Findings(int number, PictureRole role)
        : subject_(std::string(RoleName(role)) + " picture " + std::to_string(number)) {}

    void Error(const std::string& text) { list_.push_back({true, subject_ + " " + text}); }
    void Warning(const std::string& text) { list_.push_back({false, subject_ + " " + text}); }
    std::vector<PictureFinding> Take() { return std::move(list_); }

private:
    std::string subject_;
    std::vector<PictureFinding> list_;
};

void CheckSize(const PicturePart& main, PictureRole role, Findings& out) {
    int64_t w = main.width, h = main.height;
    std::string size = "is " + Size(w, h);
    // Either dimension decides, so a picture can be both smaller and larger. Example: a 1024 x 500
    // background is smaller, so it gets only the error; the else-if skips the crop warning.
    bool smallerThanScreen = w < kScreenWidth || h < kScreenHeight;
    bool largerThanScreen = w > kScreenWidth || h > kScreenHeight;
    // Only the height is compared with the window. Example: 800 x 200 fits the window but is still
    // smaller than the screen.
    bool smallerThanWindow = w < kScreenWidth || h < kWindowHeight;
    const std::string cropped = ": only its top-left 800 x 600 is shown";
    switch (role) {
        case PictureRole::Background:
            if (smallerThanScreen) {
                out.Error(size + ": white shows around it (the screen is 800 x 600)");
            } else if (largerThanScreen) {
                out.Warning(size + cropped);
            }
            break;
        case PictureRole::Character:
            // A character has no lower size bound.
            if (largerThanScreen) out.Warning(size + ": its layer is 800 x 600, the rest is cut");
            break;
        case PictureRole::Rule:
            if (smallerThanScreen) {
                out.Warning(size + ": the screen outside it changes last, all at once");
            } else if (largerThanScreen) {
                out.Warning(size + cropped);
            }
            break;
        case PictureRole::WipePattern:
            if (smallerThanWindow) {
                out.Warning(size + ": the message window outside it types in last");
            }
            break;
        case PictureRole::WindowFrame:
            if (smallerThanWindow) {
                out.Warning(size + ": the frame does not cover the 800 x 176 message window");
            }
            break;
        case PictureRole::PartsSheet:
            if (smallerThanScreen) out.Warning(size + ": the parts cut outside it are white");
            break;
    }
}

void CheckMask(const PictureInfo& info, PictureRole role, Findings& out) {
    const PicturePart& mask = info.mask;
    if (!UsesMask(role)) {
        if (mask.present) out.Warning("has a mask part, which is not used for this role");
        return;
    }
    if (!mask.present) {
        out.Error("has no mask part: it is drawn fully transparent, so it never shows");
    } else if (!mask.decoded) {
        out.Error("mask cannot be decoded (" + mask.problem + ")");
    } else if (info.main.decoded &&
               (mask.width != info.main.width || mask.height != info.main.height)) {
        out.Warning("mask is " + Size(mask.width, mask.height) + " but the picture is " +
                    Size(info.main.width, info.main.height) +
                    ": where the mask does not reach, the picture is transparent");
    }
}

}  // namespace

const char* RoleName(PictureRole role) {
    switch (role) {
        case PictureRole::Background:
            return "background";
        case PictureRole::Character:
            return "character";
        case PictureRole::Rule:
            return "rule";
        case PictureRole::WipePattern:
            return "message wipe";
        case PictureRole::WindowFrame:
            return "message frame";
        case PictureRole::PartsSheet:
            // PartsSheet shares the final return, so any value outside the listed cases is also
            // named "parts sheet".
            break;
    }
    return "parts sheet";
}

std::vector<PictureFinding> CheckPictureRole(const PictureInfo& info, int number,
                                             PictureRole role) {
    Findings out(number, role);
    // Without a main part no size or mask checks run; the mask only changes the message.
    if (!info.main.present) {
        out.Error(info.mask.present ? "has only a mask part: white is drawn instead"
                                    : "is not in GRP.IFP");
        return out.Take();
    }
    // The size is checked only after a decode, since width and height are meaningful only then.
    if (!info.main.decoded) {
        out.Error("cannot be decoded (" + info.main.problem + ")");
    } else {
        CheckSize(info.main, role, out);
    }
    CheckMask(info, role, out);
    return out.Take();
}

}  // namespace kelvane::tool
