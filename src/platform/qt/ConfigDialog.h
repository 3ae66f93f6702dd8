#pragma once

// TConfigForm, the options dialog "環境設定": screen effects, screen mode, text speed, the
// auto-advance pause and three volume sliders heard while they move, closed with "戻る".

#include <QDialog>

#include "platform/Platform.h"

class QRadioButton;
class QSlider;

namespace kelvane::qt {

class ConfigDialog final : public QDialog {
public:
    explicit ConfigDialog(QWidget* parent);

    // Shows the dialog modally at screen point (12, 123) with `controls`, which follow the
    // player's changes; every move of a volume slider reaches `sliders`. True for "戻る".
    bool Edit(OptionsControls& controls, OptionsSliderSink& sliders);

private:
    QSlider* MakeVolume(QWidget* group, const QString& name, const QString& label, int y,
                        OptionsSlider which);
    void Load(const OptionsControls& controls);
    void Store(OptionsControls& controls) const;

    QRadioButton* eff_on_;
    QRadioButton* eff_off_;
    QRadioButton* scr_win_;
    QRadioButton* scr_full_;
    QRadioButton* msg_l_;
    QRadioButton* msg_m_;
    QRadioButton* msg_h_;
    QSlider* msg_auto_;
    QSlider* bgm_vol_;
    QSlider* voice_vol_;
    QSlider* se_vol_;
    OptionsSliderSink* sliders_ = nullptr;  // while shown
    bool applied_ = false;
};

}  // namespace kelvane::qt
