/*
 * Builds the in-game context menu and runs its commands by item name. Popup acts only while
 * PopupMenu1 is attached: it turns auto mode off, clears the auto check, builds the model and
 * keeps it in last_opened_. Command handles the window and dialog items first, then the numbered
 * save and load slots through SlotOf. It handles the skip and auto items last, and ignores them
 * while the log is browsed.
 */
#include "ui/PopupMenus.h"

#include "engine/Engine.h"

namespace kelvane {

namespace {

// The slot of "ItemSave12" for prefix "ItemSave"; 0 when `item` is no such item.
int SlotOf(const std::string& item, const std::string& prefix) {
    // A bare prefix such as "ItemSave" has no slot.
    if (!item.starts_with(prefix) || item.size() == prefix.size()) return 0;
    int n = 0;
    for (size_t i = prefix.size(); i < item.size(); ++i) {
        // Stops as soon as the number exceeds the slot count, so a long run of digits returns 0
        // instead of growing further. A leading zero is accepted: "ItemSave012" reads as 12, and
        // "ItemSave0" gives 0, no slot.
        if (item[i] < '0' || item[i] > '9' || n > SaveFiles::kSlotCount) return 0;
        n = n * 10 + (item[i] - '0');
    }
    return n <= SaveFiles::kSlotCount ? n : 0;
}

}  // namespace

MenuItem PopupMenus::SlotSubmenu(const char* name, const char* caption, SlotMenus::Kind kind) {
    MenuItem item{name, caption};
    // Outside play mode the submenu is disabled and has no children.
    item.enabled = engine_.State().PlayMode;
    if (item.enabled) item.children = engine_.GetSlotMenus().Fill(kind);
    return item;
}

MenuModel PopupMenus::Model() {
    const EngineState& state = engine_.State();
    return {
        {"ItemMsgSkip", "ﾒｯｾｰｼﾞｽｷｯﾌﾟ"},
        {"ItemMsgKidoku", "既読ﾒｯｾｰｼﾞのｽｷｯﾌﾟ"},
        {"ItemMsgAuto", "ﾒｯｾｰｼﾞの自動進行", true, auto_checked_},
        {"", "-"},
        {"ItemMsgClear", state.msg.MsgShown ? "ﾒｯｾｰｼﾞｳｨﾝﾄﾞｳの一時消去" : "ﾒｯｾｰｼﾞｳｨﾝﾄﾞｳの表示"},
        {"ItemMsgFloat", "ﾒｯｾｰｼﾞｳｨﾝﾄﾞｳのﾌﾛｰﾄ化", true, state.ItemMsgFloat},
        {"", "-"},
        SlotSubmenu("ItemSave", "セーブ", SlotMenus::Kind::Save),
        SlotSubmenu("ItemLoad", "ロード", SlotMenus::Kind::Load),
        {"", "-"},
        {"ItemOption", "ｵﾌﾟｼｮﾝ"},
        {"", "-"},
        {"ItemTitle", "タイトルに戻る"},
        {"ItemClose", "ゲーム終了"},
    };
}

std::optional<MenuModel> PopupMenus::Popup() {
    EngineState& state = engine_.State();
    // When another menu is attached, nothing is returned and no state changes.
    if (state.PopupAttached != PopupMenu::PopupMenu1) return std::nullopt;
    // Each opening clears both auto mode and its check, so the auto item always opens unchecked.
    state.msg.AutoMode = false;
    auto_checked_ = false;
    last_opened_ = Model();
    return last_opened_;
}

void PopupMenus::Command(const std::string& item) {
    EngineState& state = engine_.State();
    MessageState& msg = state.msg;
    if (item == "ItemClose") {
        engine_.GetPlatform().RequestClose();
        return;
    }
    if (item == "ItemMsgClear") {
        ItemMsgClearClick();
        return;
    }
    if (item == "ItemMsgFloat") {
        engine_.GetMsgForm().ItemMsgFloatClick();
        return;
    }
    if (item == "ItemOption") {
        config_form_.ItemOptionClick();
        return;
    }
    if (item == "ItemTitle") {
        return_to_title_.ItemTitleClick();
        return;
    }
    // The slot commands come before the LogView test, so they still run while the log is browsed.
    if (int n = SlotOf(item, "ItemSave"); n != 0) {
        engine_.GetSaveLoad().ItemSave1Click(n);
        return;
    }
    if (int n = SlotOf(item, "ItemLoad"); n != 0) {
        engine_.GetSaveLoad().ItemLoad1Click(n);
        return;
    }
    // The skip and auto commands do nothing while the log is browsed.
    if (msg.LogView) return;
    if (item == "ItemMsgSkip") {
        msg.SkipMode = true;
    } else if (item == "ItemMsgKidoku") {
        // Read-skip sets SkipNow as well as ReadSkipMode.
        msg.SkipNow = true;
        msg.ReadSkipMode = true;
    } else if (item == "ItemMsgAuto") {
        // The check flips, while AutoMode is set on in both cases.
        auto_checked_ = !auto_checked_;
        msg.AutoMode = true;
    }
}

void PopupMenus::ItemMsgClearClick() {
    engine_.GetMessageWindow().SetWindowShown(!engine_.State().msg.MsgShown);
}

}  // namespace kelvane
