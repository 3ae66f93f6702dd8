/*
 * Builds the fixed-size options dialog and copies its widgets to and from OptionsControls. Radio
 * buttons sit in group boxes, so each group's buttons exclude one another. Edit loads the controls
 * with the volume sliders' signals blocked and keeps the slider sink only while exec runs.
 * Afterwards it stores every widget back into the controls, however the dialog closed, and reports
 * whether "戻る" closed it.
 */
#include "platform/qt/ConfigDialog.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>

#include "platform/qt/JapaneseFont.h"

namespace kelvane::qt {

namespace {

// A title bar with its system menu and close button only; no minimise or maximise hint is set, and
// the size is fixed.
constexpr Qt::WindowFlags kFlags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint |
                                   Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

QGroupBox* MakeGroup(QWidget* parent, const QString& title, QRect geometry) {
    auto* group = new QGroupBox(title, parent);
    group->setGeometry(geometry);
    return group;
}

QRadioButton* MakeRadio(QWidget* group, const QString& name, const QString& text, int y) {
    auto* radio = new QRadioButton(text, group);
    radio->setObjectName(name);
    // Coordinates are relative to the group box, so a width of 145 stays inside the 169-wide
    // groups.
    radio->setGeometry(16, y, 145, 17);
    return radio;
}

QLabel* MakeLabel(QWidget* parent, const QString& text, QRect geometry,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setAlignment(align);
    return label;
}

QSlider* MakeSlider(QWidget* parent, const QString& name, int min, int max, QRect geometry) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(name);
    slider->setRange(min, max);
    slider->setSingleStep(1);
    // Single and page step of 1 make each arrow key or click on the track move one unit.
    slider->setPageStep(1);
    slider->setGeometry(geometry);
    return slider;
}

}  // namespace

ConfigDialog::ConfigDialog(QWidget* parent) : QDialog(parent, kFlags) {
    setObjectName(QStringLiteral("ConfigForm"));
    setWindowTitle(QStringLiteral("環境設定"));
    setFixedSize(361, 331);
    setFont(JapaneseFont(JapaneseFace::PGothic, 12));

    QGroupBox* effects = MakeGroup(this, QStringLiteral("画面効果"), {8, 8, 169, 65});
    eff_on_ = MakeRadio(effects, QStringLiteral("EffOn"), QStringLiteral("あり"), 20);
    eff_off_ = MakeRadio(effects, QStringLiteral("EffOff"), QStringLiteral("なし"), 40);
    // Defaults for a dialog that has not been loaded yet; Load overwrites every group on each
    // Edit.
    eff_on_->setChecked(true);

    QGroupBox* screen = MakeGroup(this, QStringLiteral("画面モード"), {184, 8, 169, 65});
    scr_win_ = MakeRadio(screen, QStringLiteral("ScrWin"), QStringLiteral("標準ウィンドウ"), 20);
    scr_full_ = MakeRadio(screen, QStringLiteral("ScrFull"), QStringLiteral("フルスクリーン"), 40);
    scr_win_->setChecked(true);

    QGroupBox* speed = MakeGroup(this, QStringLiteral("メッセージ表示"), {8, 80, 169, 73});
    msg_l_ = MakeRadio(speed, QStringLiteral("MsgL"), QStringLiteral("おそい"), 18);
    msg_m_ = MakeRadio(speed, QStringLiteral("MsgM"), QStringLiteral("標準"), 35);
    msg_h_ = MakeRadio(speed, QStringLiteral("MsgH"), QStringLiteral("はやい"), 52);
    msg_m_->setChecked(true);

    QGroupBox* autoplay = MakeGroup(this, QStringLiteral("メッセージ自動進行"), {184, 80, 169, 73});
    // The range 1 to 10 matches the "1秒" and "10秒" labels below, with one tick per unit.
    msg_auto_ = MakeSlider(autoplay, QStringLiteral("MsgAuto"), 1, 10, {8, 18, 153, 28});
    msg_auto_->setTickPosition(QSlider::TicksBelow);
    msg_auto_->setTickInterval(1);
    MakeLabel(autoplay, QStringLiteral("1秒"), {8, 48, 40, 17});
    MakeLabel(autoplay, QStringLiteral("10秒"), {121, 48, 40, 17}, Qt::AlignRight | Qt::AlignVCenter);

    QGroupBox* volume = MakeGroup(this, QStringLiteral("ボリューム"), {8, 160, 345, 121});
    bgm_vol_ = MakeVolume(volume, QStringLiteral("BgmVol"), QStringLiteral("ＢＧＭ"), 20,
                          OptionsSlider::BgmVol);
    voice_vol_ = MakeVolume(volume, QStringLiteral("VoiceVol"), QStringLiteral("ボイス"), 48,
                            OptionsSlider::VoiceVol);
    se_vol_ = MakeVolume(volume, QStringLiteral("SeVol"), QStringLiteral("効果音"), 76,
                         OptionsSlider::SeVol);
    // These fire valueChanged, but sliders_ is still null here, so the sink hears nothing.
    bgm_vol_->setValue(70);
    voice_vol_->setValue(100);
    se_vol_->setValue(100);
    MakeLabel(volume, QStringLiteral("小"), {64, 98, 20, 17});
    MakeLabel(volume, QStringLiteral("大"), {313, 98, 20, 17}, Qt::AlignRight | Qt::AlignVCenter);

    auto* back = new QPushButton(QStringLiteral("戻る"), this);
    back->setObjectName(QStringLiteral("Button1"));
    back->setGeometry(272, 296, 75, 25);
    back->setDefault(false);
    // applied_ is set only here; Escape or the title-bar button rejects the dialog and leaves it
    // false.
    connect(back, &QPushButton::clicked, this, [this] {
        applied_ = true;
        accept();
    });
}

QSlider* ConfigDialog::MakeVolume(QWidget* group, const QString& name, const QString& label, int y,
                                  OptionsSlider which) {
    MakeLabel(group, label, {12, y, 48, 22});
    QSlider* slider = MakeSlider(group, name, 0, 100, {64, y, 269, 22});
    slider->setTickPosition(QSlider::NoTicks);
    // Each slider's lambda carries its own OptionsSlider value, so one sink method serves all
    // three, and the null check drops moves made outside Edit.
    connect(slider, &QSlider::valueChanged, this, [this, which](int position) {
        if (sliders_) sliders_->SliderChanged(which, position);
    });
    return slider;
}

bool ConfigDialog::Edit(OptionsControls& controls, OptionsSliderSink& sliders) {
    Load(controls);
    // Reset on every call because the same dialog is shown again and again.
    applied_ = false;
    sliders_ = &sliders;
    move(12, 123);
    exec();
    // Cleared before Store, so the sink is never called once Edit has returned.
    sliders_ = nullptr;
    // Runs for every close, so the controls follow the player even when Edit returns false: BGM
    // moved to 40 and then the title-bar button gives BgmVol 40.
    Store(controls);
    return applied_;
}

void ConfigDialog::Load(const OptionsControls& c) {
    // The engine already heard these positions: loading them is not a player's move.
    const QSignalBlocker blocks[] = {QSignalBlocker(bgm_vol_), QSignalBlocker(voice_vol_),
                                     QSignalBlocker(se_vol_)};
    (c.EffOn ? eff_on_ : eff_off_)->setChecked(true);
    (c.ScrFull ? scr_full_ : scr_win_)->setChecked(true);
    (c.Speed == 1 ? msg_l_ : c.Speed == 3 ? msg_h_ : msg_m_)->setChecked(true);
    // QSlider bounds out-of-range values, so MsgAuto 0 shows as 1 and is stored back as 1.
    msg_auto_->setValue(c.MsgAuto);
    bgm_vol_->setValue(c.BgmVol);
    voice_vol_->setValue(c.VoiceVol);
    se_vol_->setValue(c.SeVol);
}

void ConfigDialog::Store(OptionsControls& c) const {
    c.EffOn = eff_on_->isChecked();
    c.ScrFull = scr_full_->isChecked();
    // Speed 3 comes from はやい, 2 from 標準, 1 otherwise; a loaded Speed of 7 shows 標準 and is stored
    // as 2.
    c.Speed = msg_h_->isChecked() ? 3 : msg_m_->isChecked() ? 2 : 1;
    c.MsgAuto = msg_auto_->value();
    c.BgmVol = bgm_vol_->value();
    c.VoiceVol = voice_vol_->value();
    c.SeVol = se_vol_->value();
}

}  // namespace kelvane::qt
