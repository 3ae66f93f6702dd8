#pragma once

// The options dialog's engine side (TConfigForm): its controls, loaded from the settings when
// it opens, the volume sliders heard while they move, and "戻る" writing the settings back.

#include "platform/Platform.h"

namespace kelvane {

class Engine;

class ConfigForm final : public OptionsSliderSink {
public:
    explicit ConfigForm(Engine& engine) : engine_(engine) {}

    // ItemOptionClick: loads the controls, shows the dialog, and writes the system file
    // afterwards so that no change waits for a normal close.
    void ItemOptionClick();

    // BgmVolChange, VoiceVolChange, SeVolChange: store the position and apply it at once.
    void SliderChanged(OptionsSlider slider, int position) override;

private:
    // Steps 1 and 2 of opening: radio buttons and track bars from the settings.
    void LoadControls();
    // Sets a track bar, clamped to its range; a change of position fires its handler.
    void SetSlider(OptionsSlider slider, int& position, int value);
    // "戻る" (Button1Click) after the dialog closed with it.
    void Button1Click();

    Engine& engine_;
    // The dialog is created once and only hidden: its controls keep their state between
    // openings (a text speed out of range leaves the radio buttons as they were).
    OptionsControls controls_;
};

}  // namespace kelvane
