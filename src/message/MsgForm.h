#pragma once

// The floating message window (TMsgForm) as the engine sees it: its shape, taken from the
// interface picture, its mouse presses, its placement over the message strip and the
// ItemMsgFloat command that switches messages between it and the main window.

#include "message/FormRgn.h"
#include "platform/Platform.h"

namespace kelvane {

class Engine;

class MsgForm {
public:
    explicit MsgForm(Engine& engine) : engine_(engine) {}

    // Once PartsBmp holds the interface picture: its rows 424..599 are drawn onto the window
    // and give it its shape; the colour of their pixel (0, 0) is the see-through one. A shape
    // the window system refuses is reported and the old one kept.
    void ShapeFromParts();

    // A press over the window: inside the text area it is a press on the main window (the
    // left button only), anywhere else it starts dragging the window.
    void MouseDown(MouseButton button, Point client);

    // ItemMsgFloatClick: toggles the float mode and poses the current page or choice again
    // in the other window.
    void ItemMsgFloatClick();

    const FormRgn& FormRgn1() const { return form_rgn_; }

private:
    // Over the main window's message strip: its client point (0, 424).
    void Place();

    Engine& engine_;
    FormRgn form_rgn_;
};

}  // namespace kelvane
