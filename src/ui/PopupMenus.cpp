#include "ui/PopupMenus.h"

#include "engine/Engine.h"

namespace kelvane {

MenuModel PopupMenus::Model() const {
    const EngineState& state = engine_.State();
    return {
        {"ItemMsgSkip", "ﾒｯｾｰｼﾞｽｷｯﾌﾟ"},
        {"ItemMsgKidoku", "既読ﾒｯｾｰｼﾞのｽｷｯﾌﾟ"},
        {"ItemMsgAuto", "ﾒｯｾｰｼﾞの自動進行", true, auto_checked_},
        {"", "-"},
        {"ItemMsgClear", state.msg.MsgShown ? "ﾒｯｾｰｼﾞｳｨﾝﾄﾞｳの一時消去" : "ﾒｯｾｰｼﾞｳｨﾝﾄﾞｳの表示"},
        {"", "-"},
        {"ItemClose", "ゲーム終了"},
    };
}

std::optional<MenuModel> PopupMenus::Popup() {
    EngineState& state = engine_.State();
    if (state.PopupAttached != PopupMenu::PopupMenu1) return std::nullopt;
    state.msg.AutoMode = false;
    auto_checked_ = false;
    return Model();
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
    // The skip and auto commands do nothing while the log is browsed.
    if (msg.LogView) return;
    if (item == "ItemMsgSkip") {
        msg.SkipMode = true;
    } else if (item == "ItemMsgKidoku") {
        msg.SkipNow = true;
        msg.ReadSkipMode = true;
    } else if (item == "ItemMsgAuto") {
        auto_checked_ = !auto_checked_;
        msg.AutoMode = true;
    }
}

void PopupMenus::ItemMsgClearClick() {
    engine_.GetMessageWindow().SetWindowShown(!engine_.State().msg.MsgShown);
}

}  // namespace kelvane
