/*
 * The engine side of the debug window. It keeps its own copy of the five label texts and the memo,
 * and forwards each change to the platform window. SetLabel skips unchanged text, so the per-tick
 * UpdateLabels sends only changes. Visibility is stored in EngineState.DebugWindowVisible. The
 * buttons either rewrite the unlock flags through SetUnlocks or fill the memo with the variables
 * or the message log.
 */
#include "ui/DebugWindow.h"

#include <cstdio>

#include "engine/Engine.h"
#include "text/Utf.h"

namespace kelvane {
namespace {

// Malformed UTF-8 becomes an empty string instead of an error. The ASCII built here always
// converts.
std::u16string Text(const std::string& utf8) {
    return Utf8ToUtf16(utf8).value_or(u"");
}

std::string Pair(Point p) {
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

constexpr int kFirstCg = 201;
constexpr int kLastCg = 299;
constexpr int kFirstUnlockVar = 101;
constexpr int kLastUnlockVar = 299;

}  // namespace

const std::array<const char*, DebugWindow::kLabelCount>& DebugWindow::LabelNames() {
    static const std::array<const char*, kLabelCount> names = {
        "BGM_LABEL", "MOUSE_LABEL", "KEY_LABEL", "TASK_LABEL", "MSGLOG_LABEL"};
    return names;
}

DebugWindow::DebugWindow(Engine& engine) : engine_(engine) {
    // The labels start as their names, so the first SetLabel compares against those names.
    for (int i = 0; i < kLabelCount; ++i) labels_[i] = Text(LabelNames()[i]);
}

bool DebugWindow::Visible() const {
    return engine_.State().DebugWindowVisible;
}

void DebugWindow::SetVisible(bool visible) {
    engine_.State().DebugWindowVisible = visible;
    engine_.GetPlatform().GetWindows().ShowDebugWindow(visible);
}

void DebugWindow::SetLabel(DebugLabel label, std::u16string text) {
    std::u16string& shown = labels_[static_cast<int>(label)];
    // An unchanged text skips the platform call, so labels that stay the same each tick cost
    // nothing.
    if (shown == text) return;
    shown = std::move(text);
    engine_.GetPlatform().GetWindows().SetDebugLabel(label, shown);
}

void DebugWindow::SetMemo(std::vector<std::u16string> lines) {
    memo_ = std::move(lines);
    engine_.GetPlatform().GetWindows().SetDebugMemo(memo_);
}

void DebugWindow::UpdateLabels() {
    if (!Visible()) return;
    const EngineState& state = engine_.State();
    const InputState& in = state.input;
    // Three "x,y" pairs, for the screen, main and message cursors. For example, (10,20), (5,5) and
    // (0,0) read "10,20 5,5 0,0" after the prefix.
    SetLabel(DebugLabel::Mouse, u"鼠:" + Text(Pair(in.CursorScreen) + " " + Pair(in.CursorMain) +
                                               " " + Pair(in.CursorMsg)));
    std::string keys;
    if (in.KeyReturn) keys += "RTRN ";
    if (in.KeyCtrl) keys += "CTRL ";
    if (in.KeyShift) keys += "SHFT ";
    if (in.KeySpace) keys += "SPCE ";
    if (in.KeyDown) keys += "DOWN ";
    // Padded so that each key takes five characters, like the four-letter names.
    if (in.KeyUp) keys += "UP   ";
    SetLabel(DebugLabel::Key, Text(keys));
    char task[16];
    // The cast prints a negative task code as its 32-bit pattern; for example, −1 shows as
    // FFFFFFFF. The 16-byte buffer holds the 8 digits and the terminator.
    std::snprintf(task, sizeof task, "%08X", static_cast<uint32_t>(state.TaskCode));
    SetLabel(DebugLabel::Task, Text(std::to_string(state.sc.CurScript()) + " " +
                                    std::to_string(state.sc.CurStep()) + " " + task));
    SetLabel(DebugLabel::MsgLog,
             Text(std::to_string(engine_.GetMessageWindow().Log().LogPos)));
}

void DebugWindow::ShowVoicePath(const std::u16string& path) {
    SetLabel(DebugLabel::Bgm, u"PV:" + path);
}

template <typename Value>
void DebugWindow::SetUnlocks(Value value) {
    SysBlock& sys = engine_.State().sys;
    // value() is called once per flag and once per variable: 99 pictures, then 199 variables. This
    // lets Random draw anew for each one.
    for (int picture = kFirstCg; picture <= kLastCg; ++picture) sys.SetCgSeen(picture, value());
    for (int index = kFirstUnlockVar; index <= kLastUnlockVar; ++index) {
        sys.SetSysVar(index, static_cast<int16_t>(value()));
    }
}

void DebugWindow::Click(DebugButton button) {
    switch (button) {
        case DebugButton::Set:
            SetUnlocks([] { return 1; });
            break;
        case DebugButton::Clear:
            SetUnlocks([] { return 0; });
            break;
        case DebugButton::Random:
            SetUnlocks([this] { return static_cast<int>(engine_.Rng().Uniform(2)); });
            break;
        case DebugButton::Variables:
            ListVariables();
            break;
        case DebugButton::MessageLog:
            ListMessageLog();
            break;
    }
}

void DebugWindow::ListVariables() {
    const EngineState& state = engine_.State();
    std::vector<std::u16string> lines;
    // Eight values a line, each "index:value ".
    auto block = [&lines](auto value) {
        for (int line = 1; line <= 64; ++line) {
            std::string text;
            for (int index = 8 * line - 7; index <= 8 * line; ++index) {
                text += std::to_string(index) + ":" + std::to_string(value(index)) + " ";
            }
            lines.push_back(Text(text));
        }
    };
    lines.push_back(u"--シナリオ変数--");
    block([&state](int index) { return state.sc.ScVar(index); });
    lines.push_back(u"");
    lines.push_back(u"--システム変数--");
    block([&state](int index) { return state.sys.SysVar(index); });
    SetMemo(std::move(lines));
}

void DebugWindow::ListMessageLog() {
    const MessageLog& log = engine_.GetMessageWindow().Log();
    std::vector<std::u16string> lines = {u"--メッセージログ--"};
    // Log slots are 0-based, but the lines number them from 1, as "n:text:voice path".
    for (int n = 1; n <= MessageLog::kBrowsable; ++n) {
        lines.push_back(Text(std::to_string(n)) + u":" + log.LogText[n - 1] + u":" +
                        log.LogVoicePath[n - 1]);
    }
    SetMemo(std::move(lines));
}

}  // namespace kelvane
