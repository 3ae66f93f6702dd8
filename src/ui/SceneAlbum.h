#pragma once

// The scene album: five pages of six scenes, unlocked by the system variable of the scene's
// number. Clicking scenes lists them in order, each numbered on its cell; clicking a listed
// scene again replays the list from its first scene.

#include <cstdint>

#include "ui/AlbumGrid.h"

namespace kelvane {

class Engine;
class TABitmap;

class SceneAlbum {
public:
    explicit SceneAlbum(Engine& engine) : engine_(engine) {}

    void DispScAlbumMenu();
    void WaitScAlbumMenu();

private:
    bool Unlocked(int entry) const;
    // The list position `n` drawn on `entry`'s cell: cyan digits outlined in black.
    void DrawListNumber(TABitmap& target, int entry, int32_t n);
    // Leaves the album for the scripts of the list, from its first scene.
    void StartReplay();

    Engine& engine_;
};

}  // namespace kelvane
