#pragma once

#include <QWidget>

namespace kelvane::qt {

// Places a top-level window, frame included, at the centre of the primary screen:
// left = (screen width - window width) div 2, the same for the top.
void CentreOnScreen(QWidget& window);

}  // namespace kelvane::qt
