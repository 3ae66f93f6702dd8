// Where the saves of a game live: the players' folder, its name, and the first use of it.

#include <gtest/gtest.h>

#include <cstdio>

#include "save/SaveFiles.h"
#include "save/SaveFolder.h"
#include "save/SaveFolderSetup.h"
#include "support/TestGame.h"

namespace kelvane {
namespace {

using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

TEST(SaveFolderTest, ThePlayersFolderIsNamedAfterTheGameFoldersAbsolutePath) {
    // Published FNV-1a test vectors.
    EXPECT_EQ(Fnv1a32(""), 0x811c9dc5u);
    EXPECT_EQ(Fnv1a32("a"), 0xe40c292cu);
    EXPECT_EQ(Fnv1a32("foobar"), 0xbf9cf968u);

    const std::string expected = "demo-" + Hex(Fnv1a32("/usr/share/kelvane/demo"));
    for (const char* spelling : {"/usr/share/kelvane/demo", "/usr/share/kelvane/demo/",
                                 "/usr/share/kelvane/./x/../demo"}) {
        EXPECT_EQ(PlayerSaveFolderName(spelling), expected) << spelling;
    }
    auto absolute = std::filesystem::current_path() / "some game";
    EXPECT_EQ(PlayerSaveFolderName("some game"), "some game-" + Hex(Fnv1a32(absolute.string())));
    EXPECT_NE(PlayerSaveFolderName("/a/demo"), PlayerSaveFolderName("/b/demo"));
}

TEST(SaveFolderTest, DataFolderFollowsXdgDataHomeOrTheHomeFolder) {
    struct Case {
        const char* xdg;
        const char* home;
        std::optional<std::filesystem::path> expected;
    } cases[] = {
        {"/data", "/home/p", "/data/kelvane"},
        {"", "/home/p", "/home/p/.local/share/kelvane"},
        {"relative/data", "/home/p", "/home/p/.local/share/kelvane"},  // invalid: ignored
        {"", "", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlayerDataDir(c.xdg, c.home), c.expected) << c.xdg << " " << c.home;
    }
}

TEST(SaveFolderTest, WritabilityIsTriedAndTheTrialLeavesNothing) {
    TempDir dir;
    EXPECT_TRUE(CanCreateFiles(dir.Path()));
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
    EXPECT_FALSE(CanCreateFiles(dir / "missing"));

    EXPECT_EQ(ChooseSaveFolder(dir.Path(), std::nullopt, false).why, SaveFolder::Why::GameFolder);
    EXPECT_EQ(ChooseSaveFolder(dir.Path(), dir / "mine", false).dir, dir / "mine");
    // An installed game is never written, even where it could be.
    EXPECT_EQ(ChooseSaveFolder(dir.Path(), std::nullopt, true).why, SaveFolder::Why::InstalledGame);
}

// The first use copies what the game folder holds, never over a file already there; later
// uses copy nothing.
TEST(SaveFolderTest, FirstUseCopiesTheGameFoldersFilesOnce) {
    TempDir game, data;
    const std::vector<uint8_t> system = {1, 2, 3}, slot3 = {4, 5}, slot7 = {6}, mine = {9, 9};
    WriteFileBytes(game / "SAVE00.DAT", system);  // a game made on Windows: any letter case
    WriteFileBytes(game / "Save03.dat", slot3);
    WriteFileBytes(game / "Save07.dat", slot7);
    SaveFiles saves(GameFolder(data / "kelvane" / "game-01234567"));
    std::filesystem::create_directories(saves.Dir());
    WriteFileBytes(saves.SlotPath(7), mine);

    EXPECT_TRUE(PrepareSaveFolder(saves, SaveFiles(GameFolder(game.Path()))));
    EXPECT_EQ(ReadFileBytes(saves.SystemPath()), system);
    EXPECT_EQ(ReadFileBytes(saves.SlotPath(3)), slot3);
    EXPECT_EQ(ReadFileBytes(saves.SlotPath(7)), mine);
    EXPECT_FALSE(saves.CheckSaveFile(1));
    EXPECT_EQ(ReadFileBytes(game / "Save03.dat"), slot3);  // the originals stay

    WriteFileBytes(game / "Save03.dat", {8});
    WriteFileBytes(game / "Save04.dat", {8});
    EXPECT_FALSE(PrepareSaveFolder(saves, SaveFiles(GameFolder(game.Path()))));
    EXPECT_EQ(ReadFileBytes(saves.SlotPath(3)), slot3);
    EXPECT_FALSE(saves.CheckSaveFile(4));

    // A folder that cannot be made is an error, not a silent loss of the saves.
    WriteFileBytes(data / "file", {0});
    SaveFiles blocked(GameFolder(data / "file" / "x"));
    EXPECT_THROW(PrepareSaveFolder(blocked, SaveFiles(GameFolder(game.Path()))),
                 std::runtime_error);
}

}  // namespace
}  // namespace kelvane
