/*
 * Walks the engine's menu model recursively into a QMenu and stores each item's name in its
 * action's data, so ItemName can map a triggered action back to the engine's item.
 */
#include "platform/qt/MenuBuilder.h"

#include <QMenu>

namespace kelvane::qt {

void FillMenu(QMenu& menu, const MenuModel& model) {
    for (const MenuItem& item : model) {
        // An item with an empty name becomes a separator, and its other fields are ignored.
        if (item.name.empty()) {
            menu.addSeparator();
            continue;
        }
        QAction* action = nullptr;
        if (!item.children.empty()) {
            QMenu* submenu = menu.addMenu(QString::fromStdString(item.caption));
            FillMenu(*submenu, item.children);
            action = submenu->menuAction();
        } else {
            action = menu.addAction(QString::fromStdString(item.caption));
        }
        action->setData(QString::fromStdString(item.name));
        action->setEnabled(item.enabled);
        action->setCheckable(item.checked);
        action->setChecked(item.checked);
    }
}

std::string ItemName(const QAction& action) {
    return action.data().toString().toStdString();
}

}  // namespace kelvane::qt
