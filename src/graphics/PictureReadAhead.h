#pragma once

// Pictures decoded ahead of their reading. At start-up the player knows which pictures come
// first (the interface pictures, then the title's); a thread of its own decodes them while
// the window system starts, and the reading then finds its parts already drawn. The blank
// images start-up makes are made there first.
//
// What a reading is handed is exactly what decoding then would give: a part is matched by
// its kind, its bytes, its position and its name, and drawn by the same DecodePart. Parts
// are read quietly (no warnings, nothing read that a check would look at first); the
// reading reads and checks them again as always.

#include <condition_variable>
#include <cstdint>
#include <list>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "archive/IfpArchive.h"
#include "graphics/TABitmap.h"

namespace kelvane {

// A picture part drawn on a white screen-sized working image: the image, the pixels the
// decoder delivered, and its warning line held back for the reader (empty when none).
struct DecodedPart {
    TABitmap image;
    int64_t pixels = 0;
    std::string warning;
};

// Draws the part at (x, 0) on a white 800 × 600 image; `what` names it in the warning.
DecodedPart DecodePart(int16_t kind, std::span<const uint8_t> bytes, int32_t x,
                       std::string_view what);

// The name a reading gives a picture's part in its warnings.
std::string PartName(int32_t picture, bool mask);

// `count` images of width × height in one grey (TABitmap::Grey).
struct BlankImages {
    int32_t width = 0;
    int32_t height = 0;
    uint8_t grey = 0;
    int count = 0;
};

class PictureReadAhead {
public:
    struct Request {
        int32_t picture = 0;
        int32_t x = 0;      // where the picture is drawn
        bool mask = false;  // its mask part too
    };

    // Starts making the blanks, then reading and decoding the requests in order, on a thread
    // of its own.
    PictureReadAhead(IfpArchive grp, std::vector<Request> requests, BlankImages blanks = {});
    // Waits for the part being decoded, if any, and ends the thread.
    ~PictureReadAhead();
    PictureReadAhead(const PictureReadAhead&) = delete;
    PictureReadAhead& operator=(const PictureReadAhead&) = delete;

    // The part drawn ahead, when one matches: waits while the thread draws it, or draws it
    // here when the thread has not begun it. Each part is handed out once.
    std::optional<DecodedPart> Take(int16_t kind, std::span<const uint8_t> bytes, int32_t x,
                                    std::string_view what);
    // One of the blanks, when they match: waits while the thread makes them. Nothing when
    // they do not match or are all taken.
    std::optional<TABitmap> TakeBlank(int32_t width, int32_t height, uint8_t grey);
    // Drops what was not taken and decodes nothing more.
    void Forget();

private:
    struct Job {
        enum class State { Waiting, Drawing, Drawn };
        int16_t kind = 0;
        std::vector<uint8_t> bytes;
        int32_t x = 0;
        std::string what;
        State state = State::Waiting;
        bool claimed = false;  // a Take has it
        DecodedPart drawn;
    };

    void Work(IfpArchive grp, std::vector<Request> requests);

    std::mutex mutex_;
    std::condition_variable changed_;
    const BlankImages blank_kind_;  // what the thread makes first
    std::vector<TABitmap> blanks_;
    bool blanks_made_ = false;
    bool parts_read_ = false;  // every job is listed
    bool forgotten_ = false;
    std::list<Job> jobs_;  // stable: a job is drawn outside the lock
    std::thread thread_;
};

}  // namespace kelvane
