#pragma once

// The title menu: four items in a column, highlighted under the pointer, acting on a click.

#include <cstdint>

#include "graphics/Layers.h"
#include "platform/Platform.h"

namespace kelvane {

class Engine;

class TitleMenu {
public:
    // The background and the parts sheet (the lit items) of the title menu.
    static constexpr int32_t kBackPicture = 11;
    static constexpr int32_t kMenuPicture = 12;
    // What showing the menu reads: the background, and the parts sheet.
    static constexpr Layers::GraphicRead kReads[] = {{0, kBackPicture, 0}, {9, kMenuPicture, 0}};
    // Items: 1 new game, 2 load, 3 end, 4 extras; boxes of 160 × 40 from (32, 320) down.
    static constexpr int32_t kLeft = 32;
    static constexpr int32_t kRight = 191;
    static constexpr int32_t kTop = 320;
    static constexpr int32_t kItemHeight = 40;
    static constexpr int32_t kItemWidth = 160;

    explicit TitleMenu(Engine& engine) : engine_(engine) {}

    // The item under client point `p`, or 0.
    static int HitTest(Point p);

    void DispTitleMenu();
    void WaitTitleMenu();

private:
    void StartNewGame();
    // PopupMenu2: the list of slots to load, opened at client point (320, 120).
    void OpenLoadList();

    Engine& engine_;
};

}  // namespace kelvane
