// A game folder that cannot be written plays and saves into the player's data folder, and the
// next run finds everything there.
//
// "Cannot be written" is decided by trying to create a file, so the test needs a folder where
// that really fails. Permission bits stop everyone but root; tests may run as root (CI does),
// so the runs on the read-only folder happen in a child process that, when root, first drops
// to the unprivileged user 65534. Where even that can write, the test is skipped.

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>

#include "engine/StateDump.h"
#include "save/SaveFolder.h"
#include "support/TestGame.h"

namespace kelvane {
namespace {

using test::ReadFileBytes;
using test::ScriptGame;
using test::TempDir;

const char kPages[] = "system popup 1\nlet sc[7] 1234\nmsg \"m1\"\nmsg \"m2\"\nwait 0\nend\n";
constexpr int kSkip = 77;

// Plays to the first page, runs `input` up to 300 ms, closes (writing the system file) and
// writes the state dump to `dump`. Returns false when start-up failed.
bool Play(const std::filesystem::path& game, const std::string& input,
          const std::filesystem::path& dump) {
    auto session = test::MakeSession(game, test::Input(input));
    if (!session->Start()) return false;
    session->Step();
    session->GetEngine().State().PlayMode = true;
    session->GetEngine().State().sys.SetTextSpeed(3);
    session->RunUntil(300);
    std::string state = DumpState(session->GetEngine(), 0, 0);
    session->GetEngine().Shutdown();
    std::ofstream(dump) << state;
    return true;
}

// Runs `runs` in a child process that cannot write `game`; its exit status.
int InReadOnlyChild(const std::filesystem::path& game, const std::filesystem::path& data_home,
                    const std::function<bool()>& runs) {
    pid_t pid = fork();
    if (pid == 0) {
        if (geteuid() == 0) {
            const gid_t nogroup = 65534;
            if (setgroups(1, &nogroup) != 0 || setresgid(65534, 65534, 65534) != 0 ||
                setresuid(65534, 65534, 65534) != 0) {
                _exit(kSkip);
            }
        }
        if (CanCreateFiles(game)) _exit(kSkip);
        setenv("XDG_DATA_HOME", data_home.c_str(), 1);
        _exit(runs() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Text(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ReadOnlyGameTest, SavesGoToTheDataFolderAndTheNextRunFindsThem) {
    ScriptGame game({{1, kPages}});
    TempDir data;
    // The child may be another user: it reads the game and writes the data folder.
    namespace fs = std::filesystem;
    fs::permissions(data.Path(), fs::perms::all);

    // While the folder can be written, the system file stays in it.
    ASSERT_TRUE(Play(game.Dir(), "30 options VoiceVol=55\n30 menu ItemOption", data / "0.json"));
    const auto system_before = ReadFileBytes(game.Dir() / "Save00.dat");
    const auto files_before = std::distance(fs::directory_iterator(game.Dir()), {});

    fs::permissions(game.Dir(),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    int status = InReadOnlyChild(game.Dir(), data.Path(), [&] {
        return Play(game.Dir(),
                    "30 options BgmVol=40\n30 menu ItemOption\n"
                    "60 comment read-only\n60 menu ItemSave3",
                    data / "1.json") &&
               Play(game.Dir(), "30 menu ItemLoad3", data / "2.json");
    });
    fs::permissions(game.Dir(), fs::perms::owner_write, fs::perm_options::add);
    if (status == kSkip) GTEST_SKIP() << "the game folder stays writable here";
    ASSERT_EQ(status, 0);

    const fs::path saves = data / "kelvane" / PlayerSaveFolderName(game.Dir());
    EXPECT_EQ(fs::file_size(saves / "Save00.dat"), 263396u);
    EXPECT_EQ(ReadFileBytes(saves / "Save03.dat").at(0), 1);  // in use
    EXPECT_EQ(std::distance(fs::directory_iterator(saves), {}), 31);
    EXPECT_EQ(ReadFileBytes(game.Dir() / "Save00.dat"), system_before);
    EXPECT_EQ(std::distance(fs::directory_iterator(game.Dir()), {}), files_before);

    // The second run kept the settings of both earlier runs (the first one's copied from the
    // game folder) and found the slot saved by the first read-only run.
    std::string second = Text(data / "2.json");
    EXPECT_NE(second.find("\"VoiceVolume\":55"), std::string::npos) << second;
    EXPECT_NE(second.find("\"BgmVolume\":40"), std::string::npos);
    EXPECT_NE(second.find("read-only\",\"enabled\":true"), std::string::npos);
}

}  // namespace
}  // namespace kelvane
