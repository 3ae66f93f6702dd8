#pragma once

// Writing engine pixels onto a window's surface image.

#include <QImage>
#include <QRect>

#include "platform/Platform.h"

namespace kelvane::qt {

// Copies the rectangle `from` of `source` onto `surface` (Format_RGB32) with its top-left
// corner at `to`. Parts outside the source or the surface are dropped, the rest keeps its
// place. The fourth byte is written as 0xFF so the surface stays opaque whatever the engine
// left there. Returns the rectangle around the surface pixels that changed (empty when
// none did).
QRect Blit(QImage& surface, const PixelView& source, const Rect& from, const Point& to);

}  // namespace kelvane::qt
