// The extras: the album menu, the music room, the picture album with its picture view and
// the scene album with its ordered replay.

#include <gtest/gtest.h>

#include "support/TestGame.h"
#include "ui/AlbumGrid.h"
#include "ui/AlbumMenu.h"
#include "ui/MusicRoom.h"

namespace kelvane {
namespace {

using test::MakePng;
using test::PictureEntry;
using test::ScriptGame;
using test::SolidPng;

// The colours the album checks compare against: kPage fills each album page, kCover is the lock
// cover, kFrame the hover frame's border, kKey the transparent colour inside that frame and
// kButton the lit buttons.
constexpr std::array<uint8_t, 3> kPage{40, 40, 60};
constexpr std::array<uint8_t, 3> kCover{90, 90, 90};
constexpr std::array<uint8_t, 3> kFrame{255, 200, 0};
constexpr std::array<uint8_t, 3> kKey{255, 0, 255};
constexpr std::array<uint8_t, 3> kButton{0, 160, 0};

// An album parts sheet: the lock cover at (16, 16), the hover frame at (16, 176) (a 4-pixel
// border around the transparent colour) and the buttons lit along the bottom.
std::vector<uint8_t> AlbumParts() {
    // Cover spans x 16 to 215 and y 16 to 165 (200 by 150); the frame box spans y 176 to 325, and
    // only its outer 4 pixels are kFrame, so x 16 to 19 is border and x 20 to 211 is kKey.
    // Everything from y 560 down is button colour.
    return MakePng(800, 600, [](int32_t x, int32_t y) -> std::array<uint8_t, 3> {
        if (x >= 16 && x < 216 && y >= 16 && y < 166) return kCover;
        if (x >= 16 && x < 216 && y >= 176 && y < 326) {
            bool inside = x >= 20 && x < 212 && y >= 180 && y < 322;
            return inside ? kKey : kFrame;
        }
        if (y >= 560) return kButton;
        return {0, 0, 0};
    });
}

std::map<int, PictureEntry> AlbumPictures() {
    std::map<int, PictureEntry> pictures;
    // Pages 21 to 25 and 31 to 35 are plain kPage backgrounds, while 26 and 36 hold the parts
    // sheet.
    for (int page = 21; page <= 25; ++page) pictures[page] = {SolidPng(800, 600, kPage), {}};
    for (int page = 31; page <= 35; ++page) pictures[page] = {SolidPng(800, 600, kPage), {}};
    pictures[26] = {AlbumParts(), {}};
    pictures[36] = {AlbumParts(), {}};
    // Each picture 264 to 266 is stored under 200 plus its value and filled with red equal to that
    // value, so one screen pixel tells which was shown: 265 is red 65.
    for (uint8_t cg : {64, 65, 66}) pictures[200 + cg] = {SolidPng(800, 600, {cg, 0, 0}), {}};
    return pictures;
}

// Rows hold 4 bytes per pixel; the first three are returned reversed so the result compares
// directly with the RGB constants above.
std::array<uint8_t, 3> PixelAt(const TABitmap& image, int32_t x, int32_t y) {
    const uint8_t* p = image.Row(y) + 4 * x;
    return {p[2], p[1], p[0]};
}

// A scene script that appends its number to sc[9] as a decimal digit, so sc[9] shows the
// order in which the scenes were played.
std::string SceneScript(int n) {
    // Multiplying by 10 before adding keeps earlier digits: scenes 5, 1 and 3 take sc[9] from 0 to
    // 5, 51 and then 513.
    return "sc[9] = sc[9] * 10\nsc[9] = sc[9] + " + std::to_string(n) + "\nend\n";
}

// Clicks on the title's extras item at 600 ms and then, every 600 ms (past each menu fade),
// at the points given; "move" lines may be added through `extra`.
std::string Clicks(const std::vector<Point>& points, const std::string& extra = "") {
    std::string input = "600 click 100 460\n";
    // The first listed point is clicked at 1200 ms; with five points the clicks land at 1200,
    // 1800, 2400, 3000 and 3600 ms.
    uint32_t ms = 1200;
    for (Point p : points) {
        input += std::to_string(ms) + " click " + std::to_string(p.x) + " " + std::to_string(p.y) +
                 "\n";
        ms += 600;
    }
    return input + extra;
}

// Each table pairs the last point inside a region with the first point outside it, so an
// off-by-one in any bound fails here.
TEST(ExtrasTest, HitTestsKeepTheirExactBounds) {
    const struct {
        Point p;
        int item;
    } album[] = {
        {{32, 320}, AlbumMenu::kMusicRoom}, {{391, 359}, AlbumMenu::kMusicRoom},
        {{392, 330}, AlbumMenu::kNone},     {{200, 439}, AlbumMenu::kCgAlbum},
        {{100, 440}, AlbumMenu::kNone},     {{159, 448}, AlbumMenu::kBack},
        {{160, 460}, AlbumMenu::kNone},     {{0, 487}, AlbumMenu::kBack},
        {{31, 330}, AlbumMenu::kNone},      {{100, 370}, AlbumMenu::kSceneAlbum},
    };
    for (const auto& c : album) {
        EXPECT_EQ(AlbumMenu::HitTest(c.p), c.item) << c.p.x << "," << c.p.y;
    }
    const struct {
        Point p;
        int piece;
    } music[] = {
        {{280, 140}, 1},  {{519, 189}, 1},  {{300, 190}, 2},           {{300, 440}, 7},
        {{300, 480}, 7},  {{300, 481}, 0},  {{520, 300}, 0},           {{300, 139}, 0},
        {{10, 550}, MusicRoom::kBack},      {{79, 589}, MusicRoom::kBack},
        {{80, 560}, 0},   {{50, 300}, 0},   {{50, 590}, 0},
    };
    for (const auto& c : music) {
        EXPECT_EQ(MusicRoom::HitTest(c.p), c.piece) << c.p.x << "," << c.p.y;
    }
    using K = AlbumHit::Kind;
    const struct {
        Point p;
        K kind;
        int entry;
    } page[] = {
        {{54, 47}, K::Entry, 1},    {{253, 196}, K::Entry, 1}, {{254, 100}, K::None, 0},
        {{312, 227}, K::Entry, 4},  {{511, 556}, K::Entry, 6}, {{100, 197}, K::None, 0},
        {{20, 560}, K::Back, 0},    {{99, 599}, K::Back, 0},   {{100, 580}, K::None, 0},
        {{270, 560}, K::Previous, 0}, {{319, 599}, K::Previous, 0}, {{330, 599}, K::Next, 0},
        {{379, 560}, K::Next, 0},   {{380, 560}, K::None, 0},  {{60, 559}, K::None, 0},
    };
    for (const auto& c : page) {
        AlbumHit hit = HitAlbumPage(c.p);
        EXPECT_EQ(hit.kind, c.kind) << c.p.x << "," << c.p.y;
        EXPECT_EQ(hit.entry, c.entry) << c.p.x << "," << c.p.y;
    }
}

TEST(ExtrasTest, TheMusicRoomPlaysAPieceAndBackPlaysTheTitleMusicAgain) {
    ScriptGame game({{1, "system title\nend\n"}});
    HeadlessSession& session =
        game.Start(Clicks({{100, 340}, {300, 481}, {300, 480}, {40, 560}, {80, 460}}));
    const EngineState& s = game.State();
    // Each check runs to just before the next click, after the previous click's fade has finished.
    session.RunUntil(1790);
    EXPECT_EQ(s.TaskCode, kTaskWaitBgmMenu);
    EXPECT_EQ(s.sc.BgmNo(), 0) << "entering stops the music";
    session.RunUntil(1850);
    EXPECT_EQ(s.sc.BgmNo(), 0) << "y 481 is below the last piece";
    session.RunUntil(2450);
    EXPECT_EQ(s.sc.BgmNo(), 7);
    EXPECT_EQ(s.sc.BgmLoop(), 1);
    session.RunUntil(3050);
    EXPECT_EQ(s.sc.BgmNo(), 1);
    session.RunUntil(3590);
    EXPECT_EQ(s.TaskCode, kTaskWaitAlbumMenu);
    session.RunUntil(4190);
    EXPECT_EQ(s.TaskCode, kTaskWaitTitleMenu) << "the album menu's back item";
}

TEST(ExtrasTest, PictureAlbumCoversLockedEntriesAndStepsThroughSeenVariants) {
    ScriptGame game({{1, "system title\nend\n"}}, AlbumPictures());
    // Page 1, entry 4 (cell at 312, 227): only its second picture was seen. Page 5, entry 2
    // (cell at 312, 47): 264 and 266 seen, 265 not.
    HeadlessSession& session = game.Start(
        Clicks({{100, 420}, {412, 302}, {290, 580}, {412, 122}, {400, 300}, {400, 300}},
               "2950 move 412 122\n"));
    SysBlock& sys = game.State().sys;
    // Marked seen after Start but before the first RunUntil, so the flags are in place before the
    // album is drawn.
    for (int picture : {204, 264, 266}) sys.SetCgSeen(picture, true);
    const EngineState& s = game.State();
    const TABitmap& screen = session.GetEngine().ScreenBmp();

    session.RunUntil(1790);
    ASSERT_EQ(s.TaskCode, kTaskWaitCgAlbumMenu);
    // The cover is checked at the cell's centre, 100 and 75 pixels into the 200 by 150 cell.
    EXPECT_EQ(PixelAt(screen, 312 + 100, 227 + 75), kCover);
    EXPECT_EQ(PixelAt(screen, 54 + 100, 47 + 75), kCover) << "201 was never seen";
    // The click at 1800 ms on the covered entry 4 must leave the menu in place.
    session.RunUntil(1850);
    EXPECT_EQ(s.TaskCode, kTaskWaitCgAlbumMenu) << "a covered entry does not open";
    session.RunUntil(2450);
    EXPECT_EQ(s.AlbumPage, 5) << "previous from page 1";
    // The move at 2950 ms puts the pointer over entry 2 so its hover frame is drawn by 2990 ms.
    session.RunUntil(2990);
    ASSERT_EQ(s.TaskCode, kTaskWaitCgAlbumMenu);
    // The hover frame: its border drawn, its inside transparent.
    EXPECT_EQ(PixelAt(screen, 312 + 1, 47 + 1), kFrame);
    EXPECT_EQ(PixelAt(screen, 312 + 100, 47 + 75), kPage);
    EXPECT_EQ(PixelAt(screen, 54 + 100, 47 + 75), kCover) << "244 was never seen";
    session.RunUntil(3590);
    EXPECT_EQ(s.TaskCode, kTaskWaitCgAlbum);
    EXPECT_EQ(PixelAt(screen, 400, 300), (std::array<uint8_t, 3>{64, 0, 0})) << "264";
    // The click at 3600 ms skips the unseen 265 and shows 266, which counts as variant 3.
    session.RunUntil(4190);
    EXPECT_EQ(PixelAt(screen, 400, 300), (std::array<uint8_t, 3>{66, 0, 0})) << "265 was never seen";
    EXPECT_EQ(s.CgVariant, 3);
    session.RunUntil(4790);
    EXPECT_EQ(s.TaskCode, kTaskWaitCgAlbumMenu) << "after the last variant, the page";
    EXPECT_EQ(s.AlbumPage, 5);
}

TEST(ExtrasTest, TheSceneAlbumReplaysTheChosenScenesInOrderAndComesBack) {
    ScriptGame game({{1, "system title\nend\n"}, {101, SceneScript(1)}, {103, SceneScript(3)},
                     {105, SceneScript(5)}},
                    AlbumPictures());
    // Entries 5, 2 (locked), 1 and 3, then 1 again.
    std::string input = "600 click 100 460\n1200 click 100 380\n1800 click 154 482\n"
                        "1830 click 412 122\n1860 click 154 122\n1890 click 154 302\n"
                        "1950 click 154 122\n";
    HeadlessSession& session = game.Start(input);
    SysBlock& sys = game.State().sys;
    for (int scene_number : {101, 103, 105}) sys.SetSysVar(scene_number, 1);
    const EngineState& s = game.State();

    session.RunUntil(1920);
    ASSERT_EQ(s.TaskCode, kTaskWaitScAlbumMenu);
    // Entries 5, 1 and 3 map to scenes 105, 101 and 103, kept in click order in slots 1 to 3.
    EXPECT_EQ(s.SceneTbl[1], 105);
    EXPECT_EQ(s.SceneTbl[2], 101);
    EXPECT_EQ(s.SceneTbl[3], 103);
    EXPECT_EQ(s.SceneTbl[4], 0) << "a locked scene is not chosen";
    // The list numbers show on their cells, cyan over black.
    int cyan = 0;
    const TABitmap& screen = session.GetEngine().ScreenBmp();
    // The scanned area lies at the top-left of entry 5's cell (54, 407), where its list number 1
    // is drawn.
    for (int32_t y = 411; y < 441; ++y) {
        for (int32_t x = 58; x < 78; ++x) {
            auto [r, g, b] = PixelAt(screen, x, y);
            cyan += r < 40 && g > 215 && b > 215 ? 1 : 0;
        }
    }
    EXPECT_GT(cyan, 10);

    session.RunUntil(2100);
    // After the replay the album returns to page 1 with the list emptied and play mode off.
    EXPECT_EQ(s.sc.ScVar(9), 513) << "105, then 101, then 103";
    EXPECT_EQ(s.sc.BgmNo(), 9);
    EXPECT_EQ(s.sc.CurScript(), 1);
    EXPECT_EQ(s.AlbumPage, 1);
    EXPECT_EQ(s.SceneTbl[1], 0);
    EXPECT_FALSE(s.PlayMode);
    session.RunUntil(2700);
    EXPECT_EQ(s.TaskCode, kTaskWaitScAlbumMenu);
}

TEST(ExtrasTest, AChosenSceneWithoutAScriptIsPassedOver) {
    // Scene 103 is open but its script is missing; the list is 103, 101, 105 and then 103's
    // second click starts the replay.
    ScriptGame game({{1, "system title\nend\n"}, {101, SceneScript(1)}, {105, SceneScript(5)}},
                    AlbumPictures());
    HeadlessSession& session =
        game.Start("600 click 100 460\n1200 click 100 380\n1800 click 154 302\n"
                   "1830 click 154 122\n1860 click 154 482\n1890 click 154 302\n");
    for (int scene_number : {101, 103, 105}) game.State().sys.SetSysVar(scene_number, 1);
    session.RunUntil(2000);
    const EngineState& s = game.State();
    // Only 101 and 105 run, so sc[9] goes 0, 1, 15; the missing 103 adds no digit.
    EXPECT_EQ(s.sc.ScVar(9), 15);
    EXPECT_EQ(s.sc.BgmNo(), 9);
    EXPECT_EQ(s.sc.CurScript(), 1);
    // With the replay over, the next task returns to the scene album menu.
    EXPECT_EQ(s.NextTaskCode, kTaskWaitScAlbumMenu);
}

}  // namespace
}  // namespace kelvane
