// The floating message window (shape, presses, ItemMsgFloat) and the screen modes.

#include <gtest/gtest.h>

#include <cstring>

#include "graphics/PictureScale.h"
#include "graphics/TABitmap.h"
#include "message/FormRgn.h"
#include "support/TestGame.h"

namespace kelvane {
namespace {

using test::MakePng;
using test::ScriptGame;

// Field order b, g, r matches the byte order Picture writes into each pixel, at offsets 0, 1 and
// 2.
struct Pixel {
    uint8_t b, g, r;
};

// A picture drawn from rows of letters: '.' is lime, 'K' black, 'x' white.
TABitmap Picture(const std::vector<std::string>& rows) {
    // Width comes from row 0 and height from the row count, so rows must be non-empty and every
    // row as long as row 0.
    TABitmap image(static_cast<int32_t>(rows[0].size()), static_cast<int32_t>(rows.size()));
    for (size_t y = 0; y < rows.size(); ++y) {
        for (size_t x = 0; x < rows[y].size(); ++x) {
            const char c = rows[y][x];
            const Pixel p = c == '.' ? Pixel{0, 255, 0} : c == 'K' ? Pixel{0, 0, 0} : Pixel{255, 255, 255};
            uint8_t* at = image.Row(static_cast<int32_t>(y)) + x * 4;
            at[0] = p.b;
            at[1] = p.g;
            at[2] = p.r;
        }
    }
    return image;
}

std::vector<Rect> RegionOf(const TABitmap& image) {
    FormRgn rgn;
    // The key colour is whatever pixel (0, 0) holds. In the third table case that is the white
    // 'x', so there the lime and black pixels form the region.
    const uint8_t* key = image.Row(0);
    rgn.SetTransparentColor(key[0], key[1], key[2]);
    rgn.BuildRegion(image.View());
    // Dereferences the optional region, so the all-key case expects an empty vector rather than an
    // absent region.
    return *rgn.Region();
}

// Rectangles are compared in order, so each expected list is written top band first and left to
// right within a band, as the cases are.
bool Same(const std::vector<Rect>& a, const std::vector<Rect>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].width != b[i].width ||
            a[i].height != b[i].height) {
            return false;
        }
    }
    return true;
}

TEST(FormRgnTest, RegionIsTheRunsOfNonKeyPixelsBelowRowZeroAndRightOfColumnZero) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        std::vector<Rect> region;
    };
    // Tracing the second case: pixel (0, 0) is 'K', so black is the key. Rows 1 and 2 both leave
    // only column 2, which makes the one band {2, 1, 1, 2}. Row 3 keeps columns 1 to 3 and row 4
    // keeps columns 1 to 4, and these differing runs make separate bands.
    const Case cases[] = {
        {"only (0, 0) has the key: one rectangle from (1, 1)",
         {".xxxx", "xxxxx", "xxxxx"},
         {{1, 1, 4, 2}}},
        {"key pixels cut runs; rows with the same runs make one band",
         {"K....", "KK.KK", "KK.KK", "K...K", "....."},
         {{2, 1, 1, 2}, {1, 3, 3, 1}, {1, 4, 4, 1}}},
        {"a run reaching the right edge ends there; a lone pixel is a run",
         {"xK...", "x.x..", "x...x"},
         {{1, 1, 1, 1}, {3, 1, 2, 1}, {1, 2, 3, 1}}},
        {"everything of the key colour: no region", {"..", ".."}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Same(RegionOf(Picture(c.rows)), c.region)) << c.what;
    }
}

TEST(FormRgnTest, AFullWidthStripWithOnlyItsCornerKeyedIsOneRectangle) {
    TABitmap strip(800, 176);
    strip.Fill(40, 40, 40);
    strip.Row(0)[0] = 7;  // pixel (0, 0) has a colour of its own
    const std::vector<Rect> region = RegionOf(strip);
    ASSERT_EQ(region.size(), 1u);
    // Dropping row 0 and column 0 leaves 800 - 1 = 799 by 176 - 1 = 175, starting at (1, 1).
    EXPECT_TRUE(Same(region, {{1, 1, 799, 175}}));
}

TEST(PictureScaleTest, FitsTheLargestPictureAndMapsPointsBothWays) {
    struct Case {
        int32_t w, h;
        Rect fit;
    };
    for (const Case& c : {Case{1920, 1080, {240, 0, 1440, 1080}},
                          Case{1280, 1024, {0, 32, 1280, 960}},
                          Case{800, 600, {0, 0, 800, 600}},
                          Case{1366, 768, {171, 0, 1024, 768}}}) {
        // The expected rectangles scale 800 by 600 by the smaller of w / 800 and h / 600 and
        // centre the result. For 1366 by 768 the factor is 768 / 600 = 1.28, giving a width of
        // 1024 and a left bar of (1366 - 1024) / 2 = 171.
        const Rect fit = FitPicture(c.w, c.h);
        EXPECT_TRUE(Same({fit}, {c.fit})) << c.w << "x" << c.h;
        // Every third column and seventh row of the picture is mapped to the screen and back, and
        // it must return exactly the same point, so rounding never shifts a point.
        for (int32_t y = 0; y < 600; y += 7) {
            for (int32_t x = 0; x < 800; x += 3) {
                ASSERT_EQ(ScreenToPicture(fit, PictureToScreen(fit, {x, y})), (Point{x, y}))
                    << c.w << "x" << c.h << " at " << x << "," << y;
            }
        }
    }
    // The screen centre maps back through the 1.8 factor: (960 - 240) / 1.8 = 400 and 540 / 1.8 =
    // 300.
    EXPECT_EQ(ScreenToPicture(FitPicture(1920, 1080), {960, 540}), (Point{400, 300}));
    // Points on the bars lie outside the picture.
    EXPECT_LT(ScreenToPicture(FitPicture(1920, 1080), {100, 540}).x, 0);
}

// Picture 10: its message strip (rows 424..599) is grey with a lime frame two pixels wide.
std::map<int, test::PictureEntry> ShapedInterface() {
    return {{10, {MakePng(800, 600, [](int32_t x, int32_t y) -> std::array<uint8_t, 3> {
                      if (y < 424) return {200, 200, 200};
                      const int32_t row = y - 424;
                      // Frame pixels are strip rows 0, 1, 174 and 175 or columns 0, 1, 798 and
                      // 799. Strip pixel (0, 0) is therefore lime, lime becomes the key, and only
                      // the grey inside remains.
                      const bool frame = row < 2 || row >= 174 || x < 2 || x >= 798;
                      return frame ? std::array<uint8_t, 3>{0, 255, 0}
                                   : std::array<uint8_t, 3>{60, 60, 60};
                  }),
                  {}}}};
}

const char kPageThenChoice[] =
    "system popup 1\nmsg \"一頁目\"\nselect \"右\" \"左\"\nwait 0\nend\n";

TEST(FloatWindowTest, TheShapeComesFromTheInterfacePictureAtStartUp) {
    ScriptGame game({{1, kPageThenChoice}}, ShapedInterface());
    game.Start();
    const auto& region = game.Session().GetEngine().GetMsgForm().FormRgn1().Region();
    ASSERT_TRUE(region.has_value());
    // This is the grey inside of the strip, 800 - 4 = 796 wide and 176 - 4 = 172 tall from (2, 2),
    // read right after Start.
    EXPECT_TRUE(Same(*region, {{2, 2, 796, 172}}));
}

TEST(FloatWindowTest, FloatingMovesThePageAndAChoiceIsPosedAgainWithoutALogEntry) {
    ScriptGame game({{1, kPageThenChoice}}, ShapedInterface());
    HeadlessSession& session = game.Start(
        "30 menu ItemMsgFloat\n"
        "60 fclick 400 100\n"       // the text area: the page advances
        "120 menu ItemMsgFloat\n"   // during the choice, back to the main window
        "150 menu ItemMsgFloat\n");
    EngineState& s = game.State();
    s.sys.SetTextSpeed(3);
    Engine& engine = session.GetEngine();
    Windows& windows = engine.GetPlatform().GetWindows();

    session.RunUntil(33);
    EXPECT_TRUE(s.ItemMsgFloat);
    EXPECT_TRUE(windows.FloatShown());
    // The floating window's client origin lands on main-window point (0, 424), the top row of the
    // strip.
    EXPECT_EQ(windows.ClientToScreen(WindowId::Float, {0, 0}),
              windows.ClientToScreen(WindowId::Main, {0, 424}));
    ASSERT_TRUE(engine.GetPopupMenus().LastOpened().has_value());
    // The page stays the same page and the strip left the main window.
    EXPECT_EQ(s.msg.CurTextIdx, 0);
    const TABitmap& main = session.Platform().Surface(WindowId::Main);
    const TABitmap& scene = engine.GetLayers().SceneBmp;
    // Row 500 lies inside the strip, so main matching the scene there means the strip is no longer
    // drawn on the main window.
    EXPECT_EQ(std::memcmp(main.Row(500), scene.Row(500), 800 * 4), 0);
    // The page stands on the strip of the interface picture.
    const TABitmap& floating = session.Platform().Surface(WindowId::Float);
    // Byte 0 of pixel (700, 170) is the grey 60 of the inside, since row 170 is above frame row
    // 174. Byte 1 of pixel (700, 0) is the green 255 of the frame.
    EXPECT_EQ(floating.Row(170)[700 * 4], 60);
    EXPECT_EQ(floating.Row(0)[700 * 4 + 1], 255);

    session.RunUntil(100);
    EXPECT_TRUE(s.msg.CurIsChoice) << "a press in the text area advances the page";
    const auto log_before = engine.GetMessageWindow().Log().LogText;
    const auto choices_before = engine.GetChoices().ChoiceText;

    session.RunUntil(123);
    EXPECT_FALSE(s.ItemMsgFloat);
    EXPECT_FALSE(windows.FloatShown());
    // Going back to the main window at 120 ms leaves the task waiting on the same option texts and
    // adds nothing to the log.
    EXPECT_EQ(s.TaskCode, kTaskWaitSelect);
    EXPECT_EQ(engine.GetChoices().ChoiceText, choices_before);
    EXPECT_EQ(engine.GetMessageWindow().Log().LogText, log_before);

    session.RunUntil(153);
    EXPECT_TRUE(windows.FloatShown());
    EXPECT_EQ(s.TaskCode, kTaskWaitSelect);
    EXPECT_EQ(engine.GetMessageWindow().Log().LogText, log_before);
}

TEST(FloatWindowTest, APressOnTheFrameDoesNotAdvance) {
    ScriptGame game({{1, kPageThenChoice}}, ShapedInterface());
    HeadlessSession& session =
        game.Start("30 menu ItemMsgFloat\n60 fclick 5 5\n90 fclick 790 100\n120 fclick 13 29");
    game.State().sys.SetTextSpeed(3);
    // Neither the press at (5, 5) at 60 ms nor the one at (790, 100) at 90 ms advanced the page.
    session.RunUntil(110);
    EXPECT_FALSE(game.State().msg.CurIsChoice);
    session.RunUntil(130);
    EXPECT_TRUE(game.State().msg.CurIsChoice) << "(13, 29) is the text area's corner";
}

TEST(ScreenModeTest, OptionsAndTheSettingSwitchFullScreenAndClosingLeavesIt) {
    ScriptGame game({{1, kPageThenChoice}});
    HeadlessSession& session =
        game.Start("30 options ScrFull=1\n30 menu ItemOption\n60 options ScrFull=0\n60 menu ItemOption");
    Engine& engine = session.GetEngine();
    Windows& windows = engine.GetPlatform().GetWindows();
    game.State().sys.SetTextSpeed(3);
    const Rect window = windows.MainClientRect();
    // 240 and 212 equal (1280 - 800) / 2 and (1024 - 600) / 2. A 1280 by 1024 screen is also the
    // size whose FitPicture result the full-screen rect checked below matches.
    EXPECT_EQ(window.x, 240);
    EXPECT_EQ(window.y, 212);

    session.RunUntil(33);
    EXPECT_TRUE(engine.GetScreenMode().Full());
    EXPECT_TRUE(game.State().sys.FullScreen());
    const Rect full = windows.MainClientRect();
    EXPECT_TRUE(Same({full}, {{0, 32, 1280, 960}}));
    // Client points stay picture points.
    EXPECT_EQ(windows.ScreenToClient(WindowId::Main, {640, 512}), (Point{400, 300}));

    session.RunUntil(63);
    EXPECT_FALSE(engine.GetScreenMode().Full());
    EXPECT_EQ(windows.MainClientRect().x, 240);

    // Started with the setting on, the game opens in full screen and closes back to a window.
    game.State().sys.SetFullScreen(true);
    // The setting is turned on before Shutdown so that the session made from the same directory
    // starts with it.
    engine.Shutdown();
    auto again = test::MakeSession(game.Dir());
    ASSERT_TRUE(again->Start());
    EXPECT_TRUE(again->GetEngine().GetScreenMode().Full());
    again->GetEngine().Shutdown();
    EXPECT_FALSE(again->GetEngine().GetScreenMode().Full());
}

TEST(ScreenModeTest, TheFullScreenKeySwitchesAndKeepsTheSetting) {
    ScriptGame game({{1, kPageThenChoice}});
    HeadlessSession& session = game.Start();
    Engine& engine = session.GetEngine();
    // Each press flips the mode and stores it in the setting, so two presses return both to off.
    engine.FullScreenKey();
    EXPECT_TRUE(engine.GetScreenMode().Full());
    EXPECT_TRUE(game.State().sys.FullScreen());
    engine.FullScreenKey();
    EXPECT_FALSE(engine.GetScreenMode().Full());
    EXPECT_FALSE(game.State().sys.FullScreen());
}

}  // namespace
}  // namespace kelvane
