// Start-up files, the quit question and the close path.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "engine/Engine.h"
#include "support/TestGame.h"

namespace kelvane {
namespace {

using test::Input;
using test::MakeSession;
using test::ReadFileBytes;
using test::ScriptImage;
using test::TempDir;
using test::WriteFileBytes;

// Each test gets a fresh temporary folder holding a minimal game whose script is a single OpEnd.
class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { test::WriteMinimalGame(dir_.Path(), {{{OpEnd}}, {}}); }

    // The bytes a fresh start is expected to write as the system file, built from SysBlock
    // defaults.
    std::vector<uint8_t> DefaultSystemFile() {
        SysBlock sys;
        sys.SetDefaults();
        return sys.Bytes();
    }

    TempDir dir_;
};

// The system file is Save00.dat, and slots 01 to 30 are created zero-filled at 1208 bytes each,
// named with two digits; no slot 31 is made.
TEST_F(LifecycleTest, FirstStartCreatesTheSystemFileAndThirtyEmptySlots) {
    auto session = MakeSession(dir_.Path());
    ASSERT_TRUE(session->Start());
    EXPECT_EQ(ReadFileBytes(dir_ / "Save00.dat"), DefaultSystemFile());
    for (int n = 1; n <= 30; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "Save%02d.dat", n);
        EXPECT_EQ(ReadFileBytes(dir_ / name), std::vector<uint8_t>(1208, 0)) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(dir_ / "Save31.dat"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "Save00.dat.tmp"));
}

// Stored settings load into the state, and a slot file that already exists is kept rather than
// replaced with an empty one.
TEST_F(LifecycleTest, ExistingFilesAreReadAndKept) {
    SysBlock sys;
    sys.SetDefaults();
    sys.SetTextSpeed(3);
    sys.SetSysVar(101, 1);
    WriteFileBytes(dir_ / "Save00.dat", sys.Bytes());
    std::vector<uint8_t> slot(1208, 0);
    slot[0] = 1;
    WriteFileBytes(dir_ / "Save07.dat", slot);

    auto session = MakeSession(dir_.Path());
    ASSERT_TRUE(session->Start());
    EXPECT_EQ(session->GetEngine().State().sys.TextSpeed(), 3);
    EXPECT_EQ(session->GetEngine().State().sys.SysVar(101), 1);
    EXPECT_EQ(ReadFileBytes(dir_ / "Save07.dat"), slot);
}

// Archives and the system file are matched in any letter case, and the existing SAVE00.DAT is read
// instead of a new Save00.dat being created beside it.
TEST_F(LifecycleTest, FilesAreFoundInAnyLetterCase) {
    std::filesystem::rename(dir_ / "SCR.IFP", dir_ / "scr.ifp");
    std::filesystem::rename(dir_ / "GRP.IFP", dir_ / "Grp.Ifp");
    SysBlock sys;
    sys.SetDefaults();
    sys.SetAutoWaitSec(3);
    WriteFileBytes(dir_ / "SAVE00.DAT", sys.Bytes());

    auto session = MakeSession(dir_.Path());
    ASSERT_TRUE(session->Start());
    EXPECT_EQ(session->GetEngine().State().sys.AutoWaitSec(), 3);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "Save00.dat"));
}

// A 100-byte archive fails start-up, reports an error and never enables the tick. A close answered
// yes afterwards still writes neither the system file nor any slot.
TEST_F(LifecycleTest, AMissingOrShortArchiveStopsStartUpAndLeavesTheSystemFileAlone) {
    for (const char* broken : {"GRP.IFP", "SCR.IFP"}) {
        TempDir dir;
        test::WriteMinimalGame(dir.Path(), {{{OpEnd}}, {}});
        std::vector<uint8_t> old_system(SysBlock::kSize, 0x5A);
        WriteFileBytes(dir / "Save00.dat", old_system);
        WriteFileBytes(dir / broken, std::vector<uint8_t>(100, 0));  // shorter than a directory

        auto session = MakeSession(dir.Path(), Input("0 answer yes\n0 close"));
        EXPECT_FALSE(session->Start());
        EXPECT_TRUE(session->Platform().ErrorReported());
        EXPECT_FALSE(session->Platform().TickEnabled());
        session->Step();  // closing after a failed start writes nothing
        EXPECT_TRUE(session->GetEngine().Closed());
        EXPECT_EQ(ReadFileBytes(dir / "Save00.dat"), old_system) << broken;
        EXPECT_FALSE(std::filesystem::exists(dir / "Save01.dat"));
    }
    // Removing an archive outright also fails the start.
    std::filesystem::remove(dir_ / "GRP.IFP");
    EXPECT_FALSE(MakeSession(dir_.Path())->Start());
}

// A 1000-byte system file is too short to load. It is moved to the first free backup name, which
// is .damaged-2 here because .damaged is taken, and play goes on with defaults and no error
// report.
TEST_F(LifecycleTest, AShortSystemFileIsKeptAsBackupAndPlayGoesOnWithDefaults) {
    std::vector<uint8_t> damaged(1000, 7);
    WriteFileBytes(dir_ / "Save00.dat", damaged);
    WriteFileBytes(dir_ / "Save00.dat.damaged", {1, 2, 3});  // an older backup stays too

    auto session = MakeSession(dir_.Path(), Input("0 answer yes\n10 close"));
    ASSERT_TRUE(session->Start());
    EXPECT_FALSE(session->Platform().ErrorReported());
    EXPECT_EQ(session->GetEngine().State().sys.Bytes(), DefaultSystemFile());
    EXPECT_EQ(ReadFileBytes(dir_ / "Save00.dat.damaged-2"), damaged);
    EXPECT_EQ(ReadFileBytes(dir_ / "Save00.dat.damaged"), (std::vector<uint8_t>{1, 2, 3}));

    // The close, answered yes, writes the default system file where the damaged one was.
    session->RunUntil(100);
    EXPECT_TRUE(session->GetEngine().Closed());
    EXPECT_EQ(ReadFileBytes(dir_ / "Save00.dat"), DefaultSystemFile());
}

// A FIFO would block the start for ever and a folder reads as nothing: both are refused at
// once, saying which.
TEST_F(LifecycleTest, AnArchiveThatIsNoRegularFileIsRefusedSayingWhat) {
    // The archive to replace, whether it becomes a named pipe or a folder, and the reason expected
    // on stderr.
    struct Case {
        const char* archive;
        bool fifo;
        const char* message;
    };
    for (const Case& c : {Case{"GRP.IFP", true, "is not a regular file"},
                          Case{"SCR.IFP", false, "is a folder"}}) {
        TempDir dir;
        test::WriteMinimalGame(dir.Path(), {{{OpEnd}}, {}});
        std::filesystem::remove(dir / c.archive);
        if (c.fifo) {
            // mkfifo makes a named pipe, which opening for reading would block on until a writer
            // appears.
            ASSERT_EQ(mkfifo((dir / c.archive).c_str(), 0644), 0);
        } else {
            std::filesystem::create_directory(dir / c.archive);
        }
        // The reason is read from stderr as the archive name, a colon and a space, then what the
        // path is.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(MakeSession(dir.Path())->Start()) << c.archive;
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(std::string(c.archive) + ": " + c.message), std::string::npos) << err;
        // The refusal comes before any save file is made.
        EXPECT_FALSE(std::filesystem::exists(dir / "Save00.dat")) << c.archive;
    }
}

// A system file that is there but cannot be read is not damaged: it is neither renamed nor
// written over, and play goes on with the defaults. A slot that is a folder is left alone too.
TEST_F(LifecycleTest, UnreadableSaveFilesAreLeftAloneAndStartUpGoesOn) {
    // Folders sit where the system file and slot 5 would go, so neither can be read.
    std::filesystem::create_directory(dir_ / "Save00.dat");
    std::filesystem::create_directory(dir_ / "Save05.dat");
    testing::internal::CaptureStderr();
    auto session = MakeSession(dir_.Path(), Input("0 answer yes\n10 close"));
    ASSERT_TRUE(session->Start());
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot read " + (dir_ / "Save00.dat").string() + ": is a folder"),
              std::string::npos)
        << err;
    // An unreadable system file is not reported as damaged, so no backup is made.
    EXPECT_EQ(err.find("damaged"), std::string::npos) << err;
    EXPECT_EQ(session->GetEngine().State().sys.Bytes(), DefaultSystemFile());
    session->RunUntil(100);
    EXPECT_TRUE(session->GetEngine().Closed());
    EXPECT_FALSE(session->Platform().ErrorReported());
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "Save00.dat"));
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "Save05.dat"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "Save00.dat.damaged"));
    // Slots other than the folder are still created at full size, e.g. slot 6.
    EXPECT_EQ(std::filesystem::file_size(dir_ / "Save06.dat"), uintmax_t{ScBlock::kSize});
}

// A write killed before its rename leaves its temporary file; the next start removes it.
TEST_F(LifecycleTest, TemporariesOfInterruptedWritesAreRemovedAtStart) {
    // Temporaries of the system file and of the first and last slot.
    for (const char* name : {"Save00.dat.tmp", "Save07.dat.tmp", "Save30.dat.tmp"}) {
        WriteFileBytes(dir_ / name, {1, 2, 3});
    }
    ASSERT_TRUE(MakeSession(dir_.Path())->Start());
    for (const char* name : {"Save00.dat.tmp", "Save07.dat.tmp", "Save30.dat.tmp"}) {
        EXPECT_FALSE(std::filesystem::exists(dir_ / name)) << name;
    }
}

// After the first step the task, step and a system variable are changed in memory. A no answer
// must keep the task and step as they are, leave the tick enabled and write nothing.
TEST_F(LifecycleTest, AnsweringNoToTheQuitQuestionResumesExactlyWhereTheEngineWas) {
    auto session = MakeSession(dir_.Path(), Input("30 close\n30 answer no"));
    ASSERT_TRUE(session->Start());
    session->Step();
    EngineState& state = session->GetEngine().State();
    state.TaskCode = kTaskWaitKey;
    state.sc.SetCurStep(7);
    state.sys.SetSysVar(3, 9);
    session->RunUntil(60);
    EXPECT_FALSE(session->GetEngine().Closed());
    EXPECT_TRUE(session->Platform().TickEnabled());
    EXPECT_EQ(state.TaskCode, kTaskWaitKey);
    EXPECT_EQ(state.sc.CurStep(), 7);
    // Nothing was written.
    EXPECT_EQ(ReadFileBytes(dir_ / "Save00.dat"), DefaultSystemFile());
}

// With no answer given, the question resolves as no and the engine stays open.
TEST_F(LifecycleTest, AnUnansweredQuitQuestionCountsAsNo) {
    auto session = MakeSession(dir_.Path(), Input("30 close"));
    ASSERT_TRUE(session->Start());
    session->RunUntil(60);
    EXPECT_FALSE(session->GetEngine().Closed());
}

// On yes only the system file is written. Save01.dat keeps its bytes and its modification time
// although a scenario variable changed.
TEST_F(LifecycleTest, AnsweringYesWritesTheSystemFileAndNoSlot) {
    auto session = MakeSession(dir_.Path(), Input("30 answer yes\n30 close"));
    ASSERT_TRUE(session->Start());
    session->Step();
    EngineState& state = session->GetEngine().State();
    state.sys.SetSysVar(3, 9);
    state.sc.SetScVar(5, 4);
    auto slot_time = std::filesystem::last_write_time(dir_ / "Save01.dat");
    session->RunUntil(60);
    ASSERT_TRUE(session->GetEngine().Closed());
    EXPECT_EQ(SysBlock::kSize, ReadFileBytes(dir_ / "Save00.dat").size());
    // System variable 3, set to 9 above, lands at byte 4 of the written file.
    EXPECT_EQ(ReadFileBytes(dir_ / "Save00.dat")[4], 9);
    EXPECT_EQ(ReadFileBytes(dir_ / "Save01.dat"), std::vector<uint8_t>(1208, 0));
    EXPECT_EQ(std::filesystem::last_write_time(dir_ / "Save01.dat"), slot_time);
}

// The marker file is checked once, when the first task runs. Without it the debug window stays
// hidden, with it the window shows, and removing the file afterwards does not hide the window
// again.
TEST_F(LifecycleTest, TheDebugMarkerIsLookedForWhenTheFirstTaskRuns) {
    {
        auto session = MakeSession(dir_.Path());
        ASSERT_TRUE(session->Start());
        session->Step();
        EXPECT_FALSE(session->GetEngine().State().DebugWindowVisible);
    }
    std::ofstream(dir_ / "ふしぎなまどをひらく.txt") << "";
    auto session = MakeSession(dir_.Path());
    ASSERT_TRUE(session->Start());
    session->Step();
    EXPECT_TRUE(session->GetEngine().State().DebugWindowVisible);
    std::filesystem::remove(dir_ / "ふしぎなまどをひらく.txt");
    session->RunUntil(30);
    EXPECT_TRUE(session->GetEngine().State().DebugWindowVisible);
}

}  // namespace
}  // namespace kelvane
