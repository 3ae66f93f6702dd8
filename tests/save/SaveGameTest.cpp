// Saving into a slot through the comment dialog.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/StateDump.h"
#include "support/TestGame.h"

namespace kelvane {
namespace {

using test::ReadFileBytes;
using test::ScriptGame;

// Every test here plays this script, which sets ScVar 7 to 1234 so that the saved slot file can be
// checked for a known value.
const char kPages[] = "system popup 1\nlet sc[7] 1234\nmsg \"m1\"\nmsg \"m2\"\nwait 0\nend\n";

// What one save leaves behind: the slot file's bytes, a copy of the engine state after the run,
// and the state dump, so each test can compare the file against the state that wrote it.
struct Saved {
    std::vector<uint8_t> file;
    EngineState state;
    std::string dump;
};

// Plays to the first page, then runs `input` (its lines at 30 ms and later) up to 100 ms.
Saved SaveAndRead(const std::string& input,
                  const std::function<void(const std::filesystem::path&)>& before = {}) {
    // Each call builds a fresh game folder, so no case or test sees another one's save files.
    ScriptGame game({{1, kPages}});
    // `before` runs before the game starts, so files it writes are already there when the game
    // reads its folder.
    if (before) before(game.Dir());
    HeadlessSession& session = game.Start(input);
    game.State().sys.SetTextSpeed(3);
    // The save and load items are disabled outside play mode, so without this the ItemSave4 line
    // would save nothing.
    game.State().PlayMode = true;
    session.RunUntil(100);
    // Every test here saves through ItemSave4, so only Save04.dat is read back.
    return {ReadFileBytes(game.Dir() / "Save04.dat"), game.State(),
            DumpState(session.GetEngine(), 0, 0)};
}

TEST(SaveGameTest, TheSlotFileIsTheScBlockWithTheInUseMarkerAndTheComment) {
    Saved s = SaveAndRead("30 comment 雨の日\n30 menu ItemSave4");
    ASSERT_EQ(s.file.size(), 1208u);
    // The state's ScBlock after the save holds exactly the bytes written, including the in-use
    // marker.
    EXPECT_EQ(s.file, std::vector<uint8_t>(s.state.sc.Bytes().begin(), s.state.sc.Bytes().end()));
    EXPECT_EQ(s.file[0], 1);
    EXPECT_EQ(s.state.sc.ScVar(7), 1234);
    // Only the low byte is compared: 1234 & 0xFF is 210, so the value is stored low byte first.
    EXPECT_EQ(s.file[14], 1234 & 0xFF);                                    // ScVar[7]
    const uint8_t comment[] = {0xE8, 0x96, 0x6E, 0x30, 0xE5, 0x65, 0, 0};  // 雨の日, then 0
    EXPECT_TRUE(std::equal(std::begin(comment), std::end(comment), s.file.begin() + 1158));
    EXPECT_TRUE(s.state.DialogOk);
    EXPECT_NE(s.dump.find("\"DialogOk\":true,"), std::string::npos);
    EXPECT_NE(s.dump.find("\"CommentShown\":\"\""), std::string::npos);
}

// With 24 units kept, the first case's 30 letters are cut to 24, and the third case's 13 emoji
// take two UTF-16 units each (26 units), so only 12 fit. In the second case the second dialog
// opens with "first" and stores the empty answer.
TEST(SaveGameTest, CommentsKeepTwentyFourUnitsAndTheOldCommentIsOffered) {
    struct Case {
        const char* input;
        std::u16string stored;
        std::u16string shown;  // what the second dialog opened with
    } cases[] = {
        {"30 comment abcdefghijklmnopqrstuvwxyz0123\n30 menu ItemSave4",
         u"abcdefghijklmnopqrstuvwx", u""},
        {"30 comment first\n30 menu ItemSave4\n40 comment \n40 menu ItemSave4", u"", u"first"},
        // Code units, not characters: twelve of thirteen emoji fit.
        {"30 comment 😀😀😀😀😀😀😀😀😀😀😀😀😀\n30 menu ItemSave4", u"😀😀😀😀😀😀😀😀😀😀😀😀", u""},
    };
    for (const Case& c : cases) {
        Saved s = SaveAndRead(c.input);
        // The file is copied into a fresh block so that the comment is read back through the same
        // accessor the game uses.
        ScBlock slot;
        std::copy(s.file.begin(), s.file.end(), slot.Bytes().begin());
        EXPECT_EQ(slot.Comment(), c.stored) << c.input;
        EXPECT_EQ(s.state.CommentShown, c.shown) << c.input;
    }
}

TEST(SaveGameTest, CancellingWritesNothingAndWithoutAnAnswerTheDialogIsCancelled) {
    // One input answers the dialog by cancelling it; the other gives no answer at all, and both
    // must behave the same.
    for (const char* input : {"30 comment cancel\n30 menu ItemSave4", "30 menu ItemSave4"}) {
        std::vector<uint8_t> before;
        // A slot already in use with comment "old" makes it possible to check both that the dialog
        // offers it and that the file stays byte for byte unchanged.
        Saved s = SaveAndRead(input, [&](const std::filesystem::path& dir) {
            ScBlock old;
            old.SetInUse();
            old.SetComment(u"old");
            before.assign(old.Bytes().begin(), old.Bytes().end());
            test::WriteFileBytes(dir / "Save04.dat", before);
        });
        EXPECT_EQ(s.file, before) << input;
        EXPECT_FALSE(s.state.DialogOk);
        EXPECT_EQ(s.state.CommentShown, u"old");
        // A cancelled save also leaves the in-memory block without the in-use marker.
        EXPECT_FALSE(s.state.sc.InUse());
    }
}

// A slot save must also leave Save00.dat equal to the current SysBlock.
TEST(SaveGameTest, ASaveAlsoWritesTheSystemFile) {
    ScriptGame game({{1, kPages}});
    HeadlessSession& session = game.Start("30 comment x\n30 menu ItemSave4");
    game.State().sys.SetTextSpeed(3);
    game.State().PlayMode = true;
    session.RunUntil(100);
    EXPECT_EQ(
        ReadFileBytes(game.Dir() / "Save00.dat"),
        std::vector<uint8_t>(game.State().sys.Bytes().begin(), game.State().sys.Bytes().end()));
    EXPECT_EQ(ReadFileBytes(game.Dir() / "Save00.dat")[263368], 3);  // TextSpeed as set
}

// The old contents are read before the run, while the write has not yet been tried.
TEST(SaveGameTest, AFailedWriteIsReportedAndLeavesTheOldFile) {
    std::vector<uint8_t> before;
    ScriptGame game({{1, kPages}});
    HeadlessSession& session = game.Start("30 comment x\n30 menu ItemSave4");
    game.State().sys.SetTextSpeed(3);
    game.State().PlayMode = true;
    before = ReadFileBytes(game.Dir() / "Save04.dat");
    // A folder in the place of the temporary file makes the write fail.
    std::filesystem::create_directory(game.Dir() / "Save04.dat.tmp");
    // Standard error is captured around the run so that the test can check the failure report
    // names the slot file.
    testing::internal::CaptureStderr();
    session.RunUntil(100);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Save04.dat"), std::string::npos) << err;
    EXPECT_EQ(ReadFileBytes(game.Dir() / "Save04.dat"), before);
}

}  // namespace
}  // namespace kelvane
