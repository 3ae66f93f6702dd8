#pragma once

// The music room: seven pieces in a column, each played looping on a click, and back to the
// album menu with the title music.

#include "platform/Platform.h"

namespace kelvane {

class Engine;

class MusicRoom {
public:
    static constexpr int kBack = -1;

    explicit MusicRoom(Engine& engine) : engine_(engine) {}

    // The piece 1..7 under client point `p`, kBack, or 0. The last piece reacts to 41 rows.
    static int HitTest(Point p);

    void DispBgmMenu();
    void WaitBgmMenu();

private:
    Engine& engine_;
};

}  // namespace kelvane
