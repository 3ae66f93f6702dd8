#pragma once

// Turns the engine's menu description into a Qt menu; each item's action carries its name.

#include "platform/Platform.h"

class QAction;
class QMenu;

namespace kelvane::qt {

void FillMenu(QMenu& menu, const MenuModel& model);
// The engine's name of a chosen action.
std::string ItemName(const QAction& action);

}  // namespace kelvane::qt
