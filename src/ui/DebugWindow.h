#pragma once

// The debug window's engine side: its five labels (the live read-out, updated at the end of
// every tick while the window shows), its memo, and its buttons that unlock or lock every
// picture and scene at once and list the variables or the message log.

#include <array>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace kelvane {

class Engine;

class DebugWindow {
public:
    static constexpr int kLabelCount = 5;
    // The marker file that shows the window, looked for in the game folder.
    static constexpr char kMarkerFile[] = "ふしぎなまどをひらく.txt";

    explicit DebugWindow(Engine& engine);

    // Shows or hides the window (the initial task, by the marker file).
    void SetVisible(bool visible);
    bool Visible() const;
    // The mouse, key, task and log labels from this tick's state; only while visible.
    void UpdateLabels();
    // "PV:" and the voice path, whether the window shows or not.
    void ShowVoicePath(const std::u16string& path);
    void Click(DebugButton button);

    const std::array<std::u16string, kLabelCount>& Labels() const { return labels_; }
    const std::vector<std::u16string>& Memo() const { return memo_; }
    // The labels' names, which are also their first captions.
    static const std::array<const char*, kLabelCount>& LabelNames();

private:
    void SetLabel(DebugLabel label, std::u16string text);
    void SetMemo(std::vector<std::u16string> lines);
    // CG seen flags of pictures 201..299, then SysVar[101..299], each from `value()`.
    template <typename Value>
    void SetUnlocks(Value value);
    void ListVariables();
    void ListMessageLog();

    Engine& engine_;
    std::array<std::u16string, kLabelCount> labels_;
    std::vector<std::u16string> memo_;
};

}  // namespace kelvane
