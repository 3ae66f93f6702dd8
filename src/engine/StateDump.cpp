/*
 * Builds the state dump as one JSON object through a single JsonWriter, in a fixed key order. It
 * covers engine state, the scenario and system blocks, the message window and log, menus, dialogs,
 * the debug window and window geometry. UTF-16 text is converted to UTF-8 before writing, and
 * absent optional values are written as null. The variable tables list only non-zero entries,
 * keyed by index.
 */
#include "engine/StateDump.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/JsonWriter.h"
#include "text/Utf.h"

namespace kelvane {
namespace {

// {"index": value} of the non-zero entries of a variable table.
template <typename Get>
void NonZeroTable(JsonWriter& json, const char* key, int first, int last, Get get) {
    // Keys are decimal index strings and zeros are skipped. ScVar[5] = 3 alone gives {"5": 3}, and
    // an all-zero table gives {}.
    json.Key(key).BeginObject();
    for (int i = first; i <= last; ++i) {
        if (int v = get(i); v != 0) json.Key(std::to_string(i)).Int(v);
    }
    json.EndObject();
}

// Menu items in order, separators left out; a submenu lists its items under "items".
void MenuItems(JsonWriter& json, const MenuModel& menu) {
    json.BeginArray();
    for (const MenuItem& item : menu) {
        // An item with an empty name is dropped together with its children. Submenus recurse, so
        // the JSON nesting follows the menu's depth.
        if (item.name.empty()) continue;
        json.BeginObject();
        json.Key("name").String(item.name);
        json.Key("caption").String(item.caption);
        json.Key("enabled").Bool(item.enabled);
        json.Key("checked").Bool(item.checked);
        if (!item.children.empty()) {
            json.Key("items");
            MenuItems(json, item.children);
        }
        json.EndObject();
    }
    json.EndArray();
}

// The slot lists as {"caption", "enabled", "checked"} objects.
void SlotMenuList(JsonWriter& json, const MenuModel& menu) {
    json.BeginArray();
    // Unlike MenuItems, no item is skipped here, whatever its name.
    for (const MenuItem& item : menu) {
        json.BeginObject();
        json.Key("caption").String(item.caption);
        json.Key("enabled").Bool(item.enabled);
        json.Key("checked").Bool(item.checked);
        json.EndObject();
    }
    json.EndArray();
}

}  // namespace

namespace {

// Where the windows are, the floating window's shape and the screen mode.
void WriteWindows(JsonWriter& json, const Engine& engine) {
    // MainClient is [x, y, width, height]; FloatPos is the float window's client origin in screen
    // coordinates.
    Windows& windows = engine.GetPlatform().GetWindows();
    const Rect client = windows.MainClientRect();
    json.Key("MainClient").BeginArray().Int(client.x).Int(client.y).Int(client.width).Int(
        client.height).EndArray();
    const Point float_pos = windows.ClientToScreen(WindowId::Float, {0, 0});
    json.Key("FloatPos").BeginArray().Int(float_pos.x).Int(float_pos.y).EndArray();
    json.Key("FloatRegion");
    const std::optional<std::vector<Rect>>& region = engine.GetMsgForm().FormRgn1().Region();
    if (!region) {
        json.Null();
    } else {
        // The region is summarised, not listed. area sums width × height in 64 bits, so
        // overlapping rectangles count twice, and the first rectangle seeds bounds [x0, y0, x1,
        // y1], with x1 and y1 one past the edge. Rectangles (0,0,10,5) and (20,0,5,5) give area 75
        // and bounds [0,0,25,5]; an empty list gives 0 and [0,0,0,0].
        int64_t area = 0;
        int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        for (size_t i = 0; i < region->size(); ++i) {
            const Rect& r = (*region)[i];
            area += static_cast<int64_t>(r.width) * r.height;
            x0 = i == 0 ? r.x : std::min(x0, r.x);
            y0 = i == 0 ? r.y : std::min(y0, r.y);
            x1 = i == 0 ? r.x + r.width : std::max(x1, r.x + r.width);
            y1 = i == 0 ? r.y + r.height : std::max(y1, r.y + r.height);
        }
        json.BeginObject();
        json.Key("rects").Int(static_cast<int64_t>(region->size()));
        json.Key("area").Int(area);
        json.Key("bounds").BeginArray().Int(x0).Int(y0).Int(x1).Int(y1).EndArray();
        json.EndObject();
    }
    json.Key("Mode").String(engine.GetScreenMode().Full() ? "full" : "window");
}

}  // namespace

// time and tick open the object, and WriteWindows adds its keys to the same top-level object just
// before it closes.
std::string DumpState(const Engine& engine, uint32_t time, uint64_t tick) {
    const EngineState& s = engine.State();
    const ScBlock& sc = s.sc;
    const SysBlock& sys = s.sys;
    JsonWriter json;
    json.BeginObject();
    json.Key("time").Int(time);
    json.Key("tick").Int(static_cast<int64_t>(tick));
    json.Key("TaskCode").Int(s.TaskCode);
    json.Key("NextTaskCode").Int(s.NextTaskCode);
    json.Key("CurScript").Int(sc.CurScript());
    json.Key("CurStep").Int(sc.CurStep());
    json.Key("ReturnDepth").Int(sc.ReturnDepth());
    json.Key("ReturnTbl").BeginArray();
    // All 16 return entries are written as [script, step], whatever ReturnDepth is.
    for (int d = 1; d <= ScBlock::kReturnTblSize; ++d) {
        json.BeginArray().Int(sc.ReturnTbl(d).script).Int(sc.ReturnTbl(d).step).EndArray();
    }
    json.EndArray();
    // ScVar runs 0..512 and SysVar 1..kSysVarCount, matching each block's own indexing.
    NonZeroTable(json, "ScVar", 0, ScBlock::kScVarCount - 1, [&](int i) { return sc.ScVar(i); });
    NonZeroTable(json, "SysVar", 1, SysBlock::kSysVarCount, [&](int i) { return sys.SysVar(i); });

    json.Key("LayerPic").BeginArray();
    for (int l = 0; l <= 2; ++l) json.Int(sc.LayerPic(l));
    json.EndArray();
    json.Key("LayerPos").BeginArray().Int(sc.LayerPos(1)).Int(sc.LayerPos(2)).EndArray();
    json.Key("BgmNo").Int(sc.BgmNo());
    json.Key("BgmLoop").Int(sc.BgmLoop());
    json.Key("SeNo").BeginArray().Int(sc.SeNo(1)).Int(sc.SeNo(2)).EndArray();
    json.Key("SeLoop").BeginArray().Int(sc.SeLoop(1)).Int(sc.SeLoop(2)).EndArray();
    json.Key("CursorShown").Bool(sc.CursorShown());
    json.Key("PopupEnabled").Bool(sc.PopupEnabled());
    json.Key("ScFlag121").Bool(sc.ScFlag121());
    json.Key("PlayMode").Bool(s.PlayMode);

    json.Key("KeyGuard").Int(s.input.KeyGuard);
    json.Key("AutoClock").Int(s.msg.AutoClock);
    json.Key("WaitUntil").Int(s.WaitUntil);
    json.Key("SkipNow").Bool(s.msg.SkipNow);
    json.Key("SkipMode").Bool(s.msg.SkipMode);
    json.Key("ReadSkipMode").Bool(s.msg.ReadSkipMode);
    json.Key("AutoMode").Bool(s.msg.AutoMode);
    json.Key("MsgShown").Bool(s.msg.MsgShown);
    json.Key("CurTextIdx").Int(s.msg.CurTextIdx);
    json.Key("CurVoiceIdx").Int(s.msg.CurVoiceIdx);
    json.Key("CurIsChoice").Bool(s.msg.CurIsChoice);
    json.Key("MsgProgress").Int(s.msg.MsgProgress);
    json.Key("MsgLinesUsed").Int(s.msg.MsgLinesUsed);
    const MessageLayout& page = engine.GetMessageWindow().Layout();
    json.Key("MsgName");
    // MsgName is null when the page has no name line, which is distinct from an empty name string.
    if (page.has_name) {
        json.String(Utf16ToUtf8(page.name));
    } else {
        json.Null();
    }
    json.Key("MsgLines").BeginArray();
    for (const auto& line : page.lines) json.String(Utf16ToUtf8(line));
    json.EndArray();
    json.Key("SlotStatus").BeginArray();
    // One status integer per sound slot, in slot order from 0.
    for (int slot = 0; slot < SoundCommands::kSlotCount; ++slot) {
        json.Int(engine.Sound().SlotStatus(slot));
    }
    json.EndArray();
    json.Key("ItemMsgFloat").Bool(s.ItemMsgFloat);
    json.Key("FloatVisible").Bool(engine.GetPlatform().GetWindows().FloatShown());
    json.Key("PopupAttached");
    // None becomes null; any other value is named by whether it equals PopupMenu1.
    if (s.PopupAttached == PopupMenu::None) {
        json.Null();
    } else {
        json.String(s.PopupAttached == PopupMenu::PopupMenu1 ? "PopupMenu1" : "PopupMenu2");
    }
    const MessageLog& log = engine.GetMessageWindow().Log();
    json.Key("LogPos").Int(log.LogPos);
    json.Key("LogText").BeginArray();
    for (const auto& text : log.LogText) json.String(Utf16ToUtf8(text));
    json.EndArray();
    json.Key("LogVoicePath").BeginArray();
    for (const auto& path : log.LogVoicePath) json.String(Utf16ToUtf8(path));
    json.EndArray();
    const Choices& choices = engine.GetChoices();
    json.Key("ChoiceText").BeginArray();
    for (const auto& text : choices.ChoiceText) json.String(Utf16ToUtf8(text));
    json.EndArray();
    json.Key("ChoiceCount").Int(choices.ChoiceCount);
    json.Key("LogView").Bool(s.msg.LogView);

    json.Key("Settings").BeginObject();
    json.Key("TextSpeed").Int(sys.TextSpeed());
    json.Key("EffectsOn").Bool(sys.EffectsOn());
    json.Key("VoiceVolume").Int(sys.VoiceVolume());
    json.Key("BgmVolume").Int(sys.BgmVolume());
    json.Key("SeVolume").Int(sys.SeVolume());
    json.Key("AutoWaitSec").Int(sys.AutoWaitSec());
    json.Key("FullScreen").Bool(sys.FullScreen());
    json.EndObject();

    json.Key("SceneTbl").BeginArray();
    // SceneTbl is read from index 1 and zero entries are left out, so array positions do not match
    // table indexes.
    for (int i = 1; i <= EngineState::kSceneTblSize; ++i) {
        if (s.SceneTbl[i] != 0) json.Int(s.SceneTbl[i]);
    }
    json.EndArray();
    json.Key("SceneTblPos").Int(s.SceneTblPos);
    json.Key("ReplayReturnStep").Int(s.ReplayReturnStep);

    json.Key("SlotMenus").BeginObject();
    // One key per prefix that Filled returns, each holding a SlotMenuList array.
    for (const auto& [prefix, menu] : engine.GetSlotMenus().Filled()) {
        json.Key(prefix);
        SlotMenuList(json, menu);
    }
    json.EndObject();
    json.Key("ContextMenu");
    // Null when LastOpened yields no menu.
    if (const auto& menu = engine.GetPopupMenus().LastOpened()) {
        MenuItems(json, *menu);
    } else {
        json.Null();
    }
    json.Key("LastQuestion");
    if (s.LastQuestion) {
        json.String(Utf16ToUtf8(*s.LastQuestion));
    } else {
        json.Null();
    }
    json.Key("DialogOk").Bool(s.DialogOk);
    json.Key("OptionsShown");
    if (const auto& o = s.OptionsShown) {
        json.BeginObject();
        json.Key("EffOn").Bool(o->EffOn);
        json.Key("ScrFull").Bool(o->ScrFull);
        json.Key("Speed").Int(o->Speed);
        json.Key("MsgAuto").Int(o->MsgAuto);
        json.Key("BgmVol").Int(o->BgmVol);
        json.Key("VoiceVol").Int(o->VoiceVol);
        json.Key("SeVol").Int(o->SeVol);
        json.EndObject();
    } else {
        json.Null();
    }
    json.Key("CommentShown");
    if (s.CommentShown) {
        json.String(Utf16ToUtf8(*s.CommentShown));
    } else {
        json.Null();
    }
    const DebugWindow& debug = engine.GetDebugWindow();
    json.Key("Debug").BeginObject();
    json.Key("visible").Bool(debug.Visible());
    json.Key("labels").BeginObject();
    // Label keys come from LabelNames, paired by position with Labels.
    for (int i = 0; i < DebugWindow::kLabelCount; ++i) {
        json.Key(DebugWindow::LabelNames()[i]).String(Utf16ToUtf8(debug.Labels()[i]));
    }
    json.EndObject();
    json.Key("memo").BeginArray();
    for (const std::u16string& line : debug.Memo()) json.String(Utf16ToUtf8(line));
    json.EndArray();
    json.EndObject();
    WriteWindows(json, engine);
    json.EndObject();
    return json.Text() + "\n";
}

}  // namespace kelvane
