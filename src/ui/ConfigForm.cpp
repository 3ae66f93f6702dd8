/*
 * The engine side of the options dialog. ItemOptionClick loads the controls from SysBlock, records
 * them in state.OptionsShown, and runs the dialog with this object as its slider sink. Each slider
 * move therefore reaches SliderChanged, which stores and applies the volume at once. Closing with
 * apply runs Button1Click, which writes every control back. The system file is written whether the
 * dialog was applied or not.
 */
#include "ui/ConfigForm.h"

#include <algorithm>

#include "engine/Engine.h"

namespace kelvane {

void ConfigForm::ItemOptionClick() {
    EngineState& state = engine_.State();
    LoadControls();
    // The snapshot is taken after loading and before any slider moves.
    state.OptionsShown = controls_;
    bool applied = engine_.GetPlatform().GetDialogs().EditOptions(controls_, *this);
    if (applied) Button1Click();
    // The sliders stored their volumes either way.
    engine_.Saves().CreateSystemFile(state.sys);
}

void ConfigForm::LoadControls() {
    const SysBlock& sys = engine_.State().sys;
    controls_.EffOn = sys.EffectsOn();
    controls_.ScrFull = sys.FullScreen();
    if (sys.TextSpeed() >= 1 && sys.TextSpeed() <= 3) controls_.Speed = sys.TextSpeed();
    // An auto wait outside 1..10 is pulled into range: 0 becomes 1, and 15 becomes 10.
    controls_.MsgAuto = std::clamp(sys.AutoWaitSec(), 1, 10);
    // SetSlider fires SliderChanged only when the bar actually moves. Example: a stored 150 clamps
    // to 100. If the bar sat at 80, it moves to 100, and SliderChanged writes 100 back to sys and
    // sets the slot volume to 1.0.
    SetSlider(OptionsSlider::BgmVol, controls_.BgmVol, sys.BgmVolume());
    SetSlider(OptionsSlider::VoiceVol, controls_.VoiceVol, sys.VoiceVolume());
    SetSlider(OptionsSlider::SeVol, controls_.SeVol, sys.SeVolume());
}

void ConfigForm::SetSlider(OptionsSlider slider, int& position, int value) {
    int clamped = std::clamp(value, 0, 100);
    if (clamped == position) return;
    position = clamped;
    SliderChanged(slider, clamped);
}

void ConfigForm::SliderChanged(OptionsSlider slider, int position) {
    SysBlock& sys = engine_.State().sys;
    SoundCommands& sound = engine_.Sound();
    // Positions 0..100 map to volume fractions 0..1; for example, 75 becomes 0.75.
    float fraction = static_cast<float>(position) / 100.0f;
    switch (slider) {
        case OptionsSlider::BgmVol:
            controls_.BgmVol = position;
            sys.SetBgmVolume(position);
            sound.SetSlotVolume(SoundCommands::kBgmSlot, fraction);
            break;
        case OptionsSlider::VoiceVol:
            controls_.VoiceVol = position;
            sys.SetVoiceVolume(position);
            sound.SetSlotVolume(SoundCommands::kVoiceSlot, fraction);
            break;
        case OptionsSlider::SeVol:
            controls_.SeVol = position;
            sys.SetSeVolume(position);
            sound.SetSlotVolume(SoundCommands::kSe1Slot, fraction);
            // One slider drives both sound-effect slots.
            sound.SetSlotVolume(SoundCommands::kSe2Slot, fraction);
            break;
    }
}

void ConfigForm::Button1Click() {
    SysBlock& sys = engine_.State().sys;
    sys.SetEffectsOn(controls_.EffOn);
    // The mode switches only on a real change, then the setting is stored.
    if (controls_.ScrFull != sys.FullScreen()) {
        ScreenMode& mode = engine_.GetScreenMode();
        if (controls_.ScrFull) {
            mode.FullModeWin();
        } else {
            mode.ReturnFullModeWin();
        }
        sys.SetFullScreen(controls_.ScrFull);
    }
    sys.SetTextSpeed(controls_.Speed);
    sys.SetAutoWaitSec(controls_.MsgAuto);
    // These repeat the volumes the sliders already stored. Only the BGM slot is reapplied below;
    // the voice and effect slots keep what the sliders set.
    sys.SetBgmVolume(controls_.BgmVol);
    sys.SetVoiceVolume(controls_.VoiceVol);
    sys.SetSeVolume(controls_.SeVol);
    engine_.Sound().SetSlotVolume(SoundCommands::kBgmSlot,
                                  static_cast<float>(sys.BgmVolume()) / 100.0f);
}

}  // namespace kelvane
