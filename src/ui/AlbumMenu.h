#pragma once

// The extras' top screen: music room, scene album and picture album in a column, and back
// to the title.

#include "platform/Platform.h"

namespace kelvane {

class Engine;

class AlbumMenu {
public:
    enum Item { kNone = 0, kMusicRoom = 1, kSceneAlbum = 2, kCgAlbum = 3, kBack = 4 };

    explicit AlbumMenu(Engine& engine) : engine_(engine) {}

    // The item under client point `p`. The three items react wider than their highlight.
    static Item HitTest(Point p);

    void DispAlbumMenu();
    void WaitAlbumMenu();

private:
    Engine& engine_;
};

}  // namespace kelvane
