/*
 * Provides the steps every extras screen shares. BuildExtrasScreen makes up the display task.
 * BeginExtrasFrame, then HighlightBox, run in each tick of the wait task. A highlight is copied
 * from the parts sheet at the very position it appears on screen, so the parts sheet must hold the
 * lit look of each button at that button's own place.
 */
#include "ui/ExtrasScreen.h"

#include "engine/Engine.h"

namespace kelvane {

void BuildExtrasScreen(Engine& engine, int32_t background, int32_t parts,
                       const std::function<void()>& draw, int32_t wait_task) {
    Layers& layers = engine.GetLayers();
    // The background goes into layer 0 and the parts sheet into layer 9, both read in one call.
    layers.ReadGraphics({{0, background, 0}, {9, parts, 0}});
    layers.ClearBitmap(1);
    layers.ClearBitmap(2);
    // draw runs after clearing and before composition, so what it draws becomes part of the scene.
    // An empty function is skipped.
    if (draw) draw();
    layers.CreateMakeBMP();
    engine.GetTransitions().StartMenuFade(wait_task);
}

void BeginExtrasFrame(Engine& engine) {
    Layers& layers = engine.GetLayers();
    // Restarting from the composed scene erases the previous tick's highlight.
    layers.ScreenBmp.Assign(layers.SceneBmp);
}

void HighlightBox(Engine& engine, ScreenBox box) {
    Layers& layers = engine.GetLayers();
    layers.PartsBmp.CopyRect(box.x, box.y, box.width, box.height, box.x, box.y, layers.ScreenBmp);
}


}  // namespace kelvane
