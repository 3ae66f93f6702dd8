// The options dialog: controls loaded from the settings, "戻る" writing them back, the title-bar
// close keeping only what the sliders stored, and the volumes heard while the sliders move.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/StateDump.h"
#include "support/RunPlayer.h"
#include "support/TestGame.h"
#include "support/WavLoudness.h"

namespace kelvane {
namespace {

using test::ReadFileBytes;
using test::Loudness;
using test::RunPlayer;
using test::ScriptGame;

const char kPage[] = "system popup 1\nmsg \"m1\"\nwait 0\nend\n";

// Defaulted equality compares all seven values, so a single differing setting fails EXPECT_EQ.
struct Settings {
    int32_t TextSpeed, AutoWaitSec, BgmVolume, VoiceVolume, SeVolume;
    bool EffectsOn, FullScreen;
    friend bool operator==(const Settings&, const Settings&) = default;
};

// Reads the values in the field order of Settings; Write sets the same seven back.
Settings Read(const SysBlock& sys) {
    return {sys.TextSpeed(), sys.AutoWaitSec(), sys.BgmVolume(),  sys.VoiceVolume(),
            sys.SeVolume(),  sys.EffectsOn(),   sys.FullScreen()};
}

void Write(SysBlock& sys, const Settings& s) {
    sys.SetTextSpeed(s.TextSpeed);
    sys.SetAutoWaitSec(s.AutoWaitSec);
    sys.SetBgmVolume(s.BgmVolume);
    sys.SetVoiceVolume(s.VoiceVolume);
    sys.SetSeVolume(s.SeVolume);
    sys.SetEffectsOn(s.EffectsOn);
    sys.SetFullScreen(s.FullScreen);
}

struct Opened {
    Settings after;
    // Empty when the dialog never showed its controls.
    std::optional<OptionsControls> shown;
    bool file_matches;  // the system file holds the settings after the dialog
};

// Types the first page at once, then sets `before` as the settings and opens the options
// dialog at 40 ms with `line` waiting for it ("" for none).
Opened Open(const Settings& before, const std::string& line) {
    ScriptGame game({{1, kPage}});
    HeadlessSession& session = game.Start(line + "\n40 menu ItemOption\n");
    game.State().sys.SetTextSpeed(3);
    session.RunUntil(35);
    // Written at 35 ms, after the page is typed and before the dialog opens at 40 ms, so the
    // dialog loads exactly these values.
    Write(game.State().sys, before);
    session.RunUntil(50);
    const EngineState& s = game.State();
    std::vector<uint8_t> file = ReadFileBytes(game.Dir() / "Save00.dat");
    // Compares every byte of Save00.dat with the system block's bytes.
    return {Read(s.sys), s.OptionsShown,
            std::equal(file.begin(), file.end(), s.sys.Bytes().begin(), s.sys.Bytes().end())};
}

// In OptionsControls order this shows as effects off, full screen on, speed 1, auto wait 4 and
// volumes 10, 20 and 30.
const Settings kStored{1, 4, 10, 20, 30, false, true};

TEST(OptionsDialogTest, BackWritesTheControlsAndTheTitleBarCloseOnlyTheMovedSliders) {
    const struct {
        const char* line;
        Settings after;
    } cases[] = {
        {"", kStored},                  // no line: closed by the title-bar button
        {"40 options", kStored},        // "戻る" untouched
        {"40 options close", kStored},  //
        {"40 options EffOn=1 ScrFull=0 Speed=3 MsgAuto=10 BgmVol=5 VoiceVol=6 SeVol=7",
         {3, 10, 5, 6, 7, true, false}},
        {"40 options Speed=2 MsgAuto=9 EffOn=1 BgmVol=55 SeVol=0 close",
         {1, 4, 55, 20, 0, false, true}},
    };
    // In the last case the title-bar close keeps only BgmVol 55 and SeVol 0, while Speed, MsgAuto
    // and EffOn stay at 1, 4 and false. The case without close writes every control.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Opened o = Open(kStored, c.line);
        EXPECT_EQ(o.after, c.after);
        ASSERT_TRUE(o.shown.has_value());
        EXPECT_EQ(*o.shown, (OptionsControls{false, true, 1, 4, 10, 20, 30}));
        EXPECT_TRUE(o.file_matches) << "the system file is written when the dialog closes";
    }
}

TEST(OptionsDialogTest, StoredValuesOutOfRangeShowClampedAndAreWrittenBackClamped) {
    // Values are shown and written back clamped: auto wait 0 becomes 1, BGM 150 becomes 100 and
    // voice -5 becomes 0, while SE 100 is already in range.
    Opened o = Open({2, 0, 150, -5, 100, true, false}, "40 options");
    ASSERT_TRUE(o.shown.has_value());
    EXPECT_EQ(*o.shown, (OptionsControls{true, false, 2, 1, 100, 0, 100}));
    EXPECT_EQ(o.after, (Settings{2, 1, 100, 0, 100, true, false}));

    // A slider clamped to where it already was fires nothing: the value stays until "戻る".
    o = Open({2, 11, 70, 100, 300, true, false}, "40 options close");
    // Nothing reaches the settings on this close, so even SE 300 stays as stored.
    EXPECT_EQ(o.after, (Settings{2, 11, 70, 100, 300, true, false}));
}

TEST(OptionsDialogTest, ATextSpeedOutOfRangeLeavesTheRadioButtonsAsTheyWere) {
    ScriptGame game({{1, kPage}});
    HeadlessSession& session =
        game.Start("40 options Speed=3\n40 menu ItemOption\n70 options\n70 menu ItemOption\n");
    game.State().sys.SetTextSpeed(3);
    session.RunUntil(50);
    ASSERT_EQ(game.State().sys.TextSpeed(), 3);
    // 7 is set after the first dialog's "戻る" at 40 ms. The radio buttons therefore still hold 3
    // when the dialog opens again at 70 ms, and "戻る" writes 3 back.
    game.State().sys.SetTextSpeed(7);
    session.RunUntil(80);
    ASSERT_TRUE(game.State().OptionsShown.has_value());
    EXPECT_EQ(game.State().OptionsShown->Speed, 3);
    EXPECT_EQ(game.State().sys.TextSpeed(), 3);
    std::string dump = DumpState(session.GetEngine(), 0, 0);
    // The state dump carries the shown controls under the keys EffOn, ScrFull, Speed, MsgAuto,
    // BgmVol, VoiceVol and SeVol.
    EXPECT_NE(dump.find("\"OptionsShown\":{\"EffOn\":true,\"ScrFull\":false,\"Speed\":3,"
                        "\"MsgAuto\":7,\"BgmVol\":70,\"VoiceVol\":100,\"SeVol\":100}"),
              std::string::npos)
        << dump;
}

TEST(OptionsDialogTest, TheMenuItemSitsBetweenLoadAndReturnToTitle) {
    ScriptGame game({{1, kPage}});
    HeadlessSession& session = game.Start("40 options\n40 menu ItemOption\n");
    game.State().sys.SetTextSpeed(3);
    session.RunUntil(50);
    const auto& menu = session.GetEngine().GetPopupMenus().LastOpened();
    ASSERT_TRUE(menu.has_value());
    std::vector<std::string> names;
    for (const MenuItem& item : *menu) names.push_back(item.name);
    const std::vector<std::string> tail = {"ItemLoad", "", "ItemOption", "", "ItemTitle"};
    // The menu must hold load, a separator, options, a separator and return to title in a row. The
    // caption is read two entries past the load item.
    auto at = std::search(names.begin(), names.end(), tail.begin(), tail.end());
    ASSERT_NE(at, names.end());
    EXPECT_EQ((*menu)[at - names.begin() + 2].caption, "ｵﾌﾟｼｮﾝ");
}


TEST(OptionsDialogTest, TheMusicFollowsTheSliderWhileTheDialogIsOpen) {
    ScriptGame game({{1, "system popup 1\nbgm 2 1\nmsg \"m1\"\nwait 0\nend\n"}});
    std::filesystem::copy(std::filesystem::path(KELVANE_DEMO_GAME) / "Sound", game.Dir() / "Sound",
                          std::filesystem::copy_options::recursive);
    // Run 0 leaves the volume alone; run 1 halves it at 2 s, then moves it to 0 at 4 s and
    // closes by the title-bar button.
    const char* inputs[] = {"", "2000 options BgmVol=35\n2000 menu ItemOption\n"
                                "4000 options BgmVol=0 close\n4000 menu ItemOption\n"};
    std::vector<uint8_t> frames[2];
    std::string dump;
    // Each run overwrites input.txt, out.wav and state.json, so the dump kept is the second run's,
    // taken at 5,900 ms.
    for (int run = 0; run < 2; ++run) {
        std::filesystem::path input = game.Dir() / "input.txt";
        std::filesystem::path wav = game.Dir() / "out.wav";
        std::filesystem::path state = game.Dir() / "state.json";
        std::ofstream(input) << inputs[run];
        auto result = RunPlayer({"--headless", "--input", input.string(), "--run-ms", "6000",
                                 "--audio-out", wav.string(), "--state", "5900:" + state.string(),
                                 game.Dir().string()});
        ASSERT_EQ(result.status, 0) << result.err;
        frames[run] = ReadFileBytes(wav);
        std::vector<uint8_t> bytes = ReadFileBytes(state);
        dump.assign(bytes.begin(), bytes.end());
    }
    // A change is heard from the next mixed half, within 0.93 s.
    ASSERT_GT(Loudness(frames[0], 1000, 2000), 300);
    // Before 2 s both runs sound the same. Between 3 and 4 s the second run is half as loud, and
    // after its close at 4 s its music is silent.
    EXPECT_EQ(Loudness(frames[1], 1000, 2000), Loudness(frames[0], 1000, 2000));
    EXPECT_NEAR(Loudness(frames[1], 3000, 4000) / Loudness(frames[0], 3000, 4000), 89.0 / 178.0,
                0.01);
    EXPECT_EQ(Loudness(frames[1], 5000, 6000), 0);
    EXPECT_NE(dump.find("\"BgmVolume\":0"), std::string::npos);
    EXPECT_NE(dump.find("\"SlotStatus\":[0,3,"), std::string::npos) << "the music still plays";
}

}  // namespace
}  // namespace kelvane
