// Loading a slot and RestoreGame: the saved step runs again after the fade-in.

#include <gtest/gtest.h>

#include <filesystem>

#include "support/TestGame.h"

namespace kelvane {
namespace {

using test::ScriptGame;

// Step 4 is the first page, step 5 the second, step 6 the choice.
const char kStory[] =
    "system popup 1\n"
    "bgm 3 1\n"
    "bg 0\n"
    "let sc[9] 5\n"
    "msg \"m1\" voice \"v001\"\n"
    "msg \"m2\"\n"
    "select \"A\" \"B\"\n"
    "let sc[9] 6\n"
    "bgm 4 1\n"
    "msg \"after\"\n"
    "wait 0\n"
    "end\n";

// Saves at the first page (30 ms), goes on with Return presses, and loads at `load_ms`.
struct Played {
    // kStory is script 1 of the game.
    ScriptGame game{{{1, kStory}}};
    HeadlessSession* session = nullptr;
    EngineState& State() { return game.State(); }

    // The input is given to Start, and text speed 3 and PlayMode are set before RunUntil plays any
    // tick.
    explicit Played(const std::string& input) {
        session = &game.Start(input);
        State().sys.SetTextSpeed(3);
        State().PlayMode = true;
    }
};

// Return pressed at `ms` for 10 ms.
std::string Press(int ms) {
    // For example, Press(100) gives "100 key Return down" and "110 key Return up".
    return std::to_string(ms) + " key Return down\n" + std::to_string(ms + 10) + " key Return up\n";
}

TEST(LoadGameTest, AGameSavedAtAMessageTypesItAgainWithItsVoiceAfterTheFade) {
    // The game is saved on page m1 at 30 ms, Return at 100 ms moves it to m2, and slot 1 is loaded
    // at 200 ms.
    Played p("30 comment m1\n30 menu ItemSave1\n" + Press(100) + "200 menu ItemLoad1");
    p.session->RunUntil(190);
    ASSERT_EQ(p.State().msg.CurTextIdx, 1);  // the second page waits
    p.session->RunUntil(204);
    // By 204 ms the load has begun: a 500 ms fade runs, then the script task follows. The script
    // block already holds the slot's values, music 3 and sc[9] = 5.
    EXPECT_EQ(p.State().TaskCode, kTaskEffect91);
    EXPECT_EQ(p.State().transition.Duration, 500);
    EXPECT_EQ(p.State().NextTaskCode, kTaskScript);
    EXPECT_TRUE(p.State().sc.InUse());  // the slot's block, marker included
    EXPECT_EQ(p.State().sc.BgmNo(), 3);
    EXPECT_EQ(p.State().sc.ScVar(9), 5);
    p.session->RunUntil(700);
    // The fade started near 200 ms lasts 500 ms, so it is still running at 700 ms and over by 720
    // ms.
    EXPECT_EQ(p.State().TaskCode, kTaskEffect91);  // still fading
    p.session->RunUntil(720);
    EXPECT_EQ(p.State().msg.CurTextIdx, 0);
    EXPECT_EQ(p.State().msg.CurVoiceIdx, 0);  // "v001", the first voice
    EXPECT_EQ(p.State().TaskCode, kTaskWaitMessage);
    // Step 4, the saved "m1" page, runs again with its voice.
    EXPECT_EQ(p.State().sc.CurStep(), 4);
}

TEST(LoadGameTest, AGameSavedAtAChoicePosesItAgain) {
    // Presses are spaced beyond the key guard each page, move and choice sets.
    Played p(Press(30) + Press(300) + "600 comment choice\n600 menu ItemSave2\n" +
             "650 key Down down\n660 key Down up\n" + Press(850) + "1000 menu ItemLoad2");
    p.session->RunUntil(980);
    // Before the load, the choice has been made: sc[9] = 6 and music 4.
    ASSERT_EQ(p.State().sc.ScVar(9), 6);  // chosen and gone on
    ASSERT_EQ(p.State().sc.BgmNo(), 4);
    p.session->RunUntil(1600);
    // After the load, the choice at step 6 is posed again, with the saved sc[9] and music
    // restored.
    EXPECT_EQ(p.State().TaskCode, kTaskWaitSelect);
    EXPECT_EQ(p.State().sc.CurStep(), 6);
    EXPECT_EQ(p.State().sc.ScVar(9), 5);
    EXPECT_EQ(p.State().sc.BgmNo(), 3);
}

TEST(LoadGameTest, ASlotThatCannotBeReadChangesNothing) {
    Played p("30 comment m1\n30 menu ItemSave1\n" + Press(100));
    p.session->RunUntil(190);
    // Slot 2 is written one byte short of 1208 and slot 3 is deleted, so neither can be read.
    test::WriteFileBytes(p.game.Dir() / "Save02.dat", std::vector<uint8_t>(1207, 1));
    std::filesystem::remove(p.game.Dir() / "Save03.dat");
    // Each failed load must name its file on stderr and leave the script block and the task code
    // exactly as they were.
    const ScBlock before = p.State().sc;
    const int32_t task = p.State().TaskCode;
    for (int slot : {2, 3}) {
        testing::internal::CaptureStderr();
        p.session->GetEngine().GetSaveLoad().ItemLoad1Click(slot);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("Save0" + std::to_string(slot) + ".dat"), std::string::npos) << err;
        EXPECT_EQ(p.State().sc.Bytes(), before.Bytes());
        EXPECT_EQ(p.State().TaskCode, task);
    }
    p.session->RunUntil(300);
    // The page still waiting later shows that the failed loads started nothing.
    EXPECT_EQ(p.State().msg.CurTextIdx, 1);  // the page still waits
}

TEST(LoadGameTest, MusicAndALoopingEffectStartAgain) {
    ScriptGame game({{1,
                      "system popup 1\nbgm 2 1\nse 1 1 1\nmsg \"m1\"\nse 1 0\nbgm 3 1\n"
                      "msg \"m2\"\nwait 0\nend\n"}});
    // The demo's Sound folder is copied so the bgm and se commands find their files.
    std::filesystem::copy(std::filesystem::path(KELVANE_DEMO_GAME) / "Sound", game.Dir() / "Sound",
                          std::filesystem::copy_options::recursive);
    HeadlessSession& session =
        game.Start("30 comment m1\n30 menu ItemSave1\n" + Press(100) + "200 menu ItemLoad1");
    game.State().sys.SetTextSpeed(3);
    game.State().PlayMode = true;
    const SoundCommands& sound = session.GetEngine().Sound();
    // The status of sound slots 0 to 9, to be compared as a whole.
    auto statuses = [&] {
        std::vector<int> all;
        for (int slot = 0; slot < 10; ++slot) all.push_back(sound.SlotStatus(slot));
        return all;
    };
    session.RunUntil(40);
    // Taken after the save at 30 ms, while music 2 plays and effect 1 loops.
    const std::vector<int> saved = statuses();
    session.RunUntil(190);
    ASSERT_EQ(game.State().sc.SeNo(1), 0);
    // By 190 ms effect 1 has stopped and music 3 has started, so the statuses have changed.
    ASSERT_NE(statuses(), saved);
    session.RunUntil(720);
    EXPECT_EQ(game.State().sc.BgmNo(), 2);
    EXPECT_EQ(game.State().sc.SeNo(1), 1);
    EXPECT_EQ(game.State().sc.SeLoop(1), 1);
    // After the load, music 2 and the looping effect 1 are back, with the same slot statuses as
    // when the game was saved.
    EXPECT_EQ(statuses(), saved);
}

}  // namespace
}  // namespace kelvane
