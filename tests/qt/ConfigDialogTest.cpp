// The options dialog (TConfigForm): its layout, its controls loaded and read back, and the
// volume sliders heard while they move.

#include <gtest/gtest.h>

#include <QDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include "QtTestSupport.h"
#include "platform/qt/ConfigDialog.h"
#include "platform/qt/MainWindow.h"
#include "platform/qt/QtPlatform.h"

namespace kelvane::qt {
namespace {

// The dialog is made directly so that its fixed 361x331 size, font and control layout can be read
// without opening it modally.
TEST(QtConfigDialog, Layout) {
    QtPlatform platform;
    ConfigDialog made(&platform.Main());
    QDialog* dialog = &made;
    EXPECT_EQ(dialog->objectName(), QStringLiteral("ConfigForm"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("環境設定"));
    EXPECT_EQ(dialog->minimumSize(), QSize(361, 331));
    EXPECT_EQ(dialog->maximumSize(), QSize(361, 331));
    // Child widgets inherit the dialog's 12-pixel font unless they set their own, so this one font
    // governs the whole form.
    EXPECT_EQ(dialog->font().pixelSize(), 12);
    const QStringList proportional{QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                                   QStringLiteral("IPAPGothic")};
    EXPECT_TRUE(proportional.contains(QFontInfo(dialog->font()).family()))
        << QFontInfo(dialog->font()).family().toStdString();

    // Two of the groups list no radios, so for them only title and geometry are checked.
    const struct {
        QString title;
        QRect geometry;
        QStringList radios;  // top to bottom, the first checked by design unless noted
    } groups[] = {
        {QStringLiteral("画面効果"), {8, 8, 169, 65}, {"EffOn", "EffOff"}},
        {QStringLiteral("画面モード"), {184, 8, 169, 65}, {"ScrWin", "ScrFull"}},
        {QStringLiteral("メッセージ表示"), {8, 80, 169, 73}, {"MsgL", "MsgM", "MsgH"}},
        {QStringLiteral("メッセージ自動進行"), {184, 80, 169, 73}, {}},
        {QStringLiteral("ボリューム"), {8, 160, 345, 121}, {}},
    };
    for (const auto& g : groups) {
        SCOPED_TRACE(g.title.toStdString());
        // Groups are found by title, not by object name. If two groups shared a title, the last
        // one found would be checked.
        QGroupBox* box = nullptr;
        for (QGroupBox* candidate : dialog->findChildren<QGroupBox*>()) {
            if (candidate->title() == g.title) box = candidate;
        }
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->geometry(), g.geometry);
        // Starting at -1 lets the first radio sit at any y of zero or more. Each later radio must
        // be strictly lower than the one before, which checks top-to-bottom order without fixing
        // exact positions.
        int y = -1;
        for (const QString& name : g.radios) {
            // The search starts at the group box, so each radio must sit inside its own group, not
            // merely somewhere in the dialog.
            auto* radio = box->findChild<QRadioButton*>(name);
            ASSERT_NE(radio, nullptr) << name.toStdString();
            EXPECT_GT(radio->y(), y) << name.toStdString();
            y = radio->y();
        }
    }
    // MsgM is the noted exception: it starts checked although it is not the first radio in its
    // group.
    const struct {
        const char* name;
        const char* text;
        bool checked;
    } radios[] = {
        {"EffOn", "あり", true},           {"EffOff", "なし", false},
        {"ScrWin", "標準ウィンドウ", true}, {"ScrFull", "フルスクリーン", false},
        {"MsgL", "おそい", false},         {"MsgM", "標準", true},
        {"MsgH", "はやい", false},
    };
    for (const auto& r : radios) {
        auto* radio = dialog->findChild<QRadioButton*>(QString::fromLatin1(r.name));
        ASSERT_NE(radio, nullptr) << r.name;
        EXPECT_EQ(radio->text(), QString::fromUtf8(r.text)) << r.name;
        EXPECT_EQ(radio->isChecked(), r.checked) << r.name;
    }
    // The auto-advance slider runs from 1 to 10 with ticks and starts at 1. The three volume
    // sliders run from 0 to 100, with BGM at 70 and the others at 100.
    const struct {
        const char* name;
        int min, max, position;
        bool ticks;
    } sliders[] = {
        {"MsgAuto", 1, 10, 1, true},
        {"BgmVol", 0, 100, 70, false},
        {"VoiceVol", 0, 100, 100, false},
        {"SeVol", 0, 100, 100, false},
    };
    for (const auto& s : sliders) {
        auto* slider = dialog->findChild<QSlider*>(QString::fromLatin1(s.name));
        ASSERT_NE(slider, nullptr) << s.name;
        EXPECT_EQ(slider->orientation(), Qt::Horizontal) << s.name;
        EXPECT_EQ(slider->minimum(), s.min) << s.name;
        EXPECT_EQ(slider->maximum(), s.max) << s.name;
        EXPECT_EQ(slider->value(), s.position) << s.name;
        EXPECT_EQ(slider->singleStep(), 1) << s.name;
        // Only whether ticks are drawn is compared, not on which side.
        EXPECT_EQ(slider->tickPosition() != QSlider::NoTicks, s.ticks) << s.name;
    }
    // Label texts are gathered from the whole dialog, so these checks prove each caption is
    // present but not where it is or which group holds it.
    QStringList labels;
    for (QLabel* label : dialog->findChildren<QLabel*>()) labels << label->text();
    for (const char* text : {"1秒", "10秒", "ＢＧＭ", "ボイス", "効果音", "小", "大"}) {
        EXPECT_TRUE(labels.contains(QString::fromUtf8(text))) << text;
    }
    auto* back = dialog->findChild<QPushButton*>(QStringLiteral("Button1"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->text(), QStringLiteral("戻る"));
    EXPECT_EQ(back->geometry(), QRect(272, 296, 75, 25));
    EXPECT_FALSE(back->isDefault());
}

// SliderLog keeps each SliderChanged call in order, so the test can see which slider moves the
// dialog reported while it was still open.
struct SliderLog : OptionsSliderSink {
    std::vector<std::pair<OptionsSlider, int>> changes;
    void SliderChanged(OptionsSlider slider, int position) override {
        changes.emplace_back(slider, position);
    }
};

TEST(QtConfigDialog, ShowsTheControlsAndHandsBackWhatThePlayerSet) {
    const struct {
        const char* name;
        bool back;  // "戻る", else the title-bar close
    } cases[] = {{"戻る", true}, {"title-bar close", false}};
    QtPlatform platform;
    platform.Main().show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every value differs from the dialog's own defaults (EffOn, ScrWin, MsgM, 1, 70, 100,
        // 100), so reading them back at open proves EditOptions loads the controls before showing
        // them. The fields are EffOn, ScrFull, Speed, MsgAuto, BgmVol, VoiceVol, SeVol.
        OptionsControls controls{false, true, 3, 4, 10, 20, 30};
        SliderLog log;
        OptionsControls seen;
        QPoint where;
        WhenModalOpens([&](QWidget* dialog) {
            where = dialog->pos();
            auto find = [dialog](const char* name) {
                return dialog->findChild<QSlider*>(QString::fromLatin1(name));
            };
            seen.EffOn = dialog->findChild<QRadioButton*>(QStringLiteral("EffOn"))->isChecked();
            seen.ScrFull = dialog->findChild<QRadioButton*>(QStringLiteral("ScrFull"))->isChecked();
            // Speed is read as 3 when MsgH is checked and 0 otherwise, which is enough to confirm
            // that a loaded speed of 3 selects MsgH.
            seen.Speed = dialog->findChild<QRadioButton*>(QStringLiteral("MsgH"))->isChecked() ? 3 : 0;
            seen.MsgAuto = find("MsgAuto")->value();
            seen.BgmVol = find("BgmVol")->value();
            seen.VoiceVol = find("VoiceVol")->value();
            seen.SeVol = find("SeVol")->value();
            // Three edits follow: clicking MsgL, one Left key on the focused SeVol slider, and
            // setting BgmVol from code.
            dialog->findChild<QRadioButton*>(QStringLiteral("MsgL"))->click();
            find("SeVol")->setFocus();
            // The Left key moves a horizontal slider down by its single step of 1, so SeVol goes
            // from 30 to 29.
            QTest::keyClick(find("SeVol"), Qt::Key_Left);
            // The value is set from code, not by the user, yet the log still expects an entry of
            // 55 for it.
            find("BgmVol")->setValue(55);
            if (c.back) {
                QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("Button1")),
                                  Qt::LeftButton);
            } else {
                dialog->close();
            }
        });
        // EditOptions returns true only when "戻る" is pressed; a title-bar close returns false.
        EXPECT_EQ(platform.GetDialogs().EditOptions(controls, log), c.back);
        EXPECT_EQ(seen, (OptionsControls{false, true, 3, 4, 10, 20, 30}));
        // The dialog is expected at (12, 123) in both cases.
        EXPECT_EQ(where, QPoint(12, 123));
        // The controls keep what was set either way; only "戻る" makes the engine use them all.
        EXPECT_EQ(controls, (OptionsControls{false, true, 1, 4, 55, 20, 29}));
        // The expected entries come in the order the sliders moved, SeVol then BgmVol. The radio
        // click and the untouched sliders add nothing. Clicking MsgL turned Speed from 3 into 1.
        const std::vector<std::pair<OptionsSlider, int>> expected = {{OptionsSlider::SeVol, 29},
                                                                      {OptionsSlider::BgmVol, 55}};
        // The whole vector is compared, so one Left key must produce exactly one entry.
        EXPECT_EQ(log.changes, expected);
    }
}

}  // namespace
}  // namespace kelvane::qt
