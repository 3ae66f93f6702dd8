#pragma once

// The slot lists: the "セーブ" and "ロード" submenus of the in-game context menu and the
// title screen's load list. Each opening fills its 30 items from the slot files: the time
// of the save and its comment, or the mark of a free slot; the newest save carries the check.

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "engine/ScBlock.h"
#include "platform/Platform.h"

namespace kelvane {

class SaveFiles;

class SlotMenus {
public:
    enum class Kind { Save, Load, LoadTitle };

    static constexpr const char* kFreeCaption = "- セーブされていません -";
    // A slot file that is short or cannot be read: listed, never loaded.
    static constexpr const char* kDamagedCaption = "- セーブデータが壊れています -";

    SlotMenus(const SaveFiles& files, const ScBlock& sc) : files_(files), sc_(sc) {}

    // ItemSaveClick, ItemLoadClick and PopupMenu2Popup: a missing slot file is created from
    // the game in progress, then each item gets its caption, state and check.
    MenuModel Fill(Kind kind);

    // The slot image of slot n in ScBlockW (SaveFileError when it cannot be read).
    const ScBlock& ReadSaveFileW(int n);

    // The lists as last filled, by item prefix: "ItemSave", "ItemLoad", "ItemLoadT".
    const std::map<std::string, MenuModel>& Filled() const { return filled_; }

    // Item prefix of a list.
    static const char* Prefix(Kind kind);

private:
    // "yyyy/mm/dd hh:nn" of slot n's file; remembers its time in SlotTime when ScBlockW is in
    // use. 16 spaces when the time cannot be read.
    std::string GetSaveFileTime(int n);

    const SaveFiles& files_;
    const ScBlock& sc_;
    ScBlock ScBlockW;
    // Last seen modification time of each used slot file ([1..30]), to find the newest save.
    std::array<int64_t, 31> SlotTime{};
    std::map<std::string, MenuModel> filled_;
};

}  // namespace kelvane
