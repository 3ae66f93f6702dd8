#pragma once

// The picture album: five pages of six entries, an entry opened once its first picture has
// been seen, and the picture view that steps through the entry's seen variants.

#include "ui/AlbumGrid.h"

namespace kelvane {

class Engine;

class CgAlbum {
public:
    explicit CgAlbum(Engine& engine) : engine_(engine) {}

    void DispCgAlbumMenu();
    void WaitCgAlbumMenu();
    void DispCgAlbum();
    void WaitCgAlbum();

private:
    // Whether `entry` of the shown page can be opened: its first picture exists and was seen.
    bool Unlocked(int entry) const;

    Engine& engine_;
};

}  // namespace kelvane
