#pragma once

// What every extras screen does: build the screen from its background and parts pictures
// and fade it in; then, every tick, show the scene with the highlight under the pointer.

#include <cstdint>
#include <functional>

#include "platform/Platform.h"

namespace kelvane {

class Engine;

// A box of the screen, highlighted by copying the same box of the parts sheet.
struct ScreenBox {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// The display task's steps: background `background` and parts sheet `parts`, both
// characters cleared, `draw` on the background layer, the scene composed, and the menu fade
// that ends in task `wait_task`.
void BuildExtrasScreen(Engine& engine, int32_t background, int32_t parts,
                       const std::function<void()>& draw, int32_t wait_task);

// The start of a wait task: the scene onto the screen image.
void BeginExtrasFrame(Engine& engine);
// Copies `box` of the parts sheet onto the screen image at the same place.
void HighlightBox(Engine& engine, ScreenBox box);
}  // namespace kelvane
