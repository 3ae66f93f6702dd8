#pragma once

// The main window's in-game context menu (PopupMenu1): its items, its opening handler and
// the commands of the items built so far.

#include <optional>
#include <string>

#include "platform/Platform.h"
#include "save/SlotMenus.h"
#include "ui/ConfigForm.h"
#include "ui/ReturnToTitle.h"

namespace kelvane {

class Engine;

class PopupMenus {
public:
    explicit PopupMenus(Engine& engine) : engine_(engine) {}

    // PopupMenu1Popup when PopupMenu1 is attached: auto mode off, captions by state.
    std::optional<MenuModel> Popup();
    // Runs the handler of `item`; an unknown or disabled item does nothing.
    void Command(const std::string& item);

    bool ItemMsgAutoChecked() const { return auto_checked_; }
    // The items as the menu last opened; nothing before.
    const std::optional<MenuModel>& LastOpened() const { return last_opened_; }

private:
    MenuModel Model();
    // A slot submenu ("セーブ" or "ロード"), filled when it can be used.
    MenuItem SlotSubmenu(const char* name, const char* caption, SlotMenus::Kind kind);
    void ItemMsgClearClick();

    Engine& engine_;
    bool auto_checked_ = false;
    std::optional<MenuModel> last_opened_;
    ReturnToTitle return_to_title_{engine_};
    ConfigForm config_form_{engine_};
};

}  // namespace kelvane
