#pragma once

// The 800 x 600 picture scaled onto a screen in full screen, and the mapping between picture
// and screen points that keeps every hit test where the player sees it.

#include "platform/Platform.h"

namespace kelvane {

// The largest rectangle of the picture's shape that fits a `width` x `height` screen, centred.
Rect FitPicture(int32_t width, int32_t height);

// The first screen pixel showing picture point `p` of the picture shown at `shown`, and the
// picture point a screen pixel shows; ScreenToPicture(PictureToScreen(p)) == p whenever the
// picture is shown at least at its own size. Points outside the picture map linearly.
Point PictureToScreen(const Rect& shown, Point p);
Point ScreenToPicture(const Rect& shown, Point screen);

}  // namespace kelvane
