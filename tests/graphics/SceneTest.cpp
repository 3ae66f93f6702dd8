// Layers, composition, transitions and the title menu on the headless screen.

#include <gtest/gtest.h>

#include <cstring>

#include "engine/Engine.h"
#include "graphics/Layers.h"
#include "support/TestGame.h"

namespace kelvane {
namespace {

using test::MakePng;
using test::PictureEntry;
using test::ScriptGame;
using test::SolidPng;

using Rgb = std::array<uint8_t, 3>;

Rgb PixelAt(const TABitmap& image, int32_t x, int32_t y) {
    const uint8_t* p = image.Row(y) + 4 * x;
    return {p[2], p[1], p[0]};
}

Rgb Screen(ScriptGame& game, int32_t x, int32_t y) {
    return PixelAt(game.Session().Platform().Surface(WindowId::Main), x, y);
}

uint8_t Fade(uint8_t src, uint8_t dst, int a) {
    return static_cast<uint8_t>((src * a + dst * (256 - a)) >> 8);
}

const Rgb kRed{200, 0, 0};
const Rgb kBlue{0, 0, 255};
const Rgb kWhite{255, 255, 255};

TEST(SceneTest, AFadeAtAKnownTimeFollowsTheFormula) {
    ScriptGame game({{1, "bg 100\ndisp 1 1000\nwait 0\nend\n"}},
                    {{100, {SolidPng(800, 600, kRed), {}}}});
    HeadlessSession& session = game.Start();
    game.Tick();  // at 3 ms: the fade starts from the white screen
    ASSERT_EQ(game.State().TaskCode, kTaskEffect01);
    session.RunUntil(505);  // the last tick at 504 ms: elapsed 501
    int level = static_cast<int>(session.Time() - 3) * 255 / 1000;
    ASSERT_EQ(level, 127);
    Rgb got = Screen(game, 400, 300);
    EXPECT_EQ(got, (Rgb{Fade(200, 255, level), Fade(0, 255, level), Fade(0, 255, level)}));
    session.RunUntil(1010);  // finished at 1003 ms: the scene itself
    EXPECT_EQ(Screen(game, 400, 300), kRed);
    EXPECT_EQ(game.State().TaskCode, kTaskWaitKey);
}

TEST(SceneTest, FadesAreCutShortOnlyWhileThePointerIsShown) {
    struct Case {
        const char* source;
        const char* input;
        bool effects_on;
        bool short_fade;
    };
    const Case cases[] = {
        {"", "", true, false},
        {"", "0 key Control down", true, false},  // pointer hidden
        {"system cursor 1\n", "0 key Control down", true, true},
        {"system cursor 1\n", "", false, true},  // effects off
        {"system cursor 1\n", "", true, false},
    };
    for (const Case& c : cases) {
        ScriptGame game({{1, std::string(c.source) + "bg 100\ndisp 1 300\nwait 0\nend\n"}},
                        {{100, {SolidPng(800, 600, kRed), {}}}});
        game.Start(c.input);
        game.State().sys.SetEffectsOn(c.effects_on);
        game.Tick();
        game.Tick();
        EXPECT_EQ(game.State().TaskCode == kTaskWaitKey || Screen(game, 1, 1) == kRed, c.short_fade)
            << c.source << c.input;
    }
}

TEST(SceneTest, ARuleWipeFollowsTheRuleMapAndEndsOnTheScene) {
    // Rule 41: value x / 4 across the screen (0..199).
    auto rule = MakePng(800, 600, [](int32_t x, int32_t) {
        uint8_t v = static_cast<uint8_t>(x / 4);
        return Rgb{v, v, v};
    });
    ScriptGame game({{1, "bg 100\ndisp 41 1000 4\nwait 0\nend\n"}},
                    {{100, {SolidPng(800, 600, kBlue), {}}}, {41, {rule, {}}}});
    HeadlessSession& session = game.Start();
    game.Tick();  // at 3 ms
    ASSERT_EQ(game.State().transition.Softness, 4);
    session.RunUntil(505);  // the last tick at 504 ms: elapsed 501, level 140
    int level = static_cast<int>(session.Time() - 3) * 280 / 1000;
    int L = level * (16 + 256) >> 8;
    for (int32_t x : {0, 100, 500, 548, 560, 580, 600, 799}) {
        int r = x / 4;
        uint8_t blue;
        if (L < r) {
            blue = 255;
        } else if (L - r > 16) {
            blue = 255;  // the source's blue is 255 too
        } else {
            blue = static_cast<uint8_t>((255 * (L - r) + 255 * (16 - (L - r))) >> 4);
        }
        uint8_t red = L < r        ? 255
                      : L - r > 16 ? 0
                                   : static_cast<uint8_t>((255 * (16 - (L - r))) >> 4);
        EXPECT_EQ(Screen(game, x, 10), (Rgb{red, red, blue})) << "x " << x;
    }
    session.RunUntil(1010);
    EXPECT_EQ(game.State().TaskCode, kTaskWaitKey);
    EXPECT_EQ(Screen(game, 799, 10), kBlue);
}

// A message after a skipped wipe presents only its strip: the rest must already show the
// new scene.
TEST(SceneTest, ASkippedRuleWipeThenAMessageShowsTheNewSceneAbove) {
    // The loop holds the page: skipping passes every wait, and the end of a script outside
    // play would go on to the scene album.
    ScriptGame game({{1, "system cursor 1\nbg 100\ndisp 41 1000 4\nmsg \"a\"\n"
                         "hold:\nwait 0\njump hold\n"}},
                    {{100, {SolidPng(800, 600, kBlue), {}}}});
    HeadlessSession& session = game.Start("0 key Control down");
    session.RunUntil(60);
    EXPECT_NE(game.State().TaskCode, kTaskEffect11);
    for (int32_t y : {0, 200, 423}) EXPECT_EQ(Screen(game, 400, y), kBlue) << "y " << y;
}

TEST(SceneTest, CharactersStandAtTheirPositionsWithMasksAndOneInFrontOfTwo) {
    // A 200 × 600 figure: green on the left half, and a mask opaque on its left 100 columns.
    auto figure = [](Rgb rgb) {
        return MakePng(200, 600, [rgb](int32_t, int32_t) { return rgb; });
    };
    auto mask = MakePng(200, 600, [](int32_t x, int32_t) {
        return x < 100 ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
    });
    ScriptGame game({{1, R"(
        bg 100
        chara 2 151 1
        chara 1 150 3
        disp 0
        disp 0
        wait 0
        chara 2 151 2
        chara 1 150 2
        disp 0
        disp 0
        wait 0
        end
    )"}},
                    {{100, {SolidPng(800, 600, kBlue), {}}},
                     {150, {figure(kRed), mask}},
                     {151, {figure(Rgb{0, 200, 0}), mask}}});
    game.Start();
    game.Tick();
    const TABitmap& scene = game.Session().GetEngine().GetLayers().SceneBmp;
    // Opacity 255 over the mask's black: (src × 255 + dst) >> 8.
    auto over = [](Rgb src, Rgb dst) {
        return Rgb{static_cast<uint8_t>((src[0] * 255 + dst[0]) >> 8),
                   static_cast<uint8_t>((src[1] * 255 + dst[1]) >> 8),
                   static_cast<uint8_t>((src[2] * 255 + dst[2]) >> 8)};
    };
    // Character 2 at position 1 stands at x −200..−1, off the screen; character 1 at
    // position 3 at x 200..399, opaque on its left half.
    for (int32_t x : {0, 150, 350, 450}) EXPECT_EQ(PixelAt(scene, x, 300), kBlue) << x;
    EXPECT_EQ(PixelAt(scene, 250, 300), over(kRed, kBlue));
    // Both at the centre: character 1 in front of character 2, whatever the order.
    game.State().TaskCode = kTaskScript;
    game.Tick();
    EXPECT_EQ(PixelAt(scene, 50, 300), over(kRed, over(Rgb{0, 200, 0}, kBlue)));
    EXPECT_EQ(PixelAt(scene, 150, 300), kBlue);
}

TEST(SceneTest, PicturesOfTheAlbumAreMarkedSeenWhateverTheTarget) {
    ScriptGame game({{1, "bg 250\nchara 1 199\nchara 2 300\nwait 0\nend\n"}});
    game.Start();
    game.Tick();
    EXPECT_TRUE(game.State().sys.CgSeen(250));
    EXPECT_FALSE(game.State().sys.CgSeen(199));
    EXPECT_EQ(game.State().sys.Bytes()[523 + 300], 0);
}

TEST(TitleMenuTest, HitTestEdges) {
    struct Case {
        Point p;
        int item;
    };
    const Case cases[] = {{{191, 359}, 1}, {{192, 359}, 0}, {{32, 480}, 0},  {{32, 479}, 4},
                          {{31, 330}, 0},  {{32, 320}, 1},  {{100, 360}, 2}, {{100, 439}, 3}};
    for (const Case& c : cases) EXPECT_EQ(TitleMenu::HitTest(c.p), c.item) << c.p.x << "," << c.p.y;
}

TEST(TitleMenuTest, FadesInHighlightsUnderThePointerAndStartsANewGame) {
    const Rgb kTitle{10, 20, 30}, kHighlight{250, 240, 230};
    ScriptGame game({{1, "system title\nsc[5] = 1\nwait 0\nend\n"}},
                    {{11, {SolidPng(800, 600, kTitle), {}}},
                     {12, {SolidPng(800, 600, kHighlight), {}}},
                     {10, {SolidPng(800, 600, Rgb{1, 2, 3}), {}}}});
    HeadlessSession& session = game.Start("600 move 100 330\n700 move 300 330\n800 click 100 340");
    EngineState& s = game.State();
    s.msg.AutoMode = s.msg.SkipNow = s.msg.ReadSkipMode = s.msg.SkipMode = true;
    game.Tick();
    EXPECT_EQ(s.TaskCode, kTaskDispTitleMenu);
    game.Tick();
    EXPECT_EQ(s.TaskCode, kTaskEffect91);
    EXPECT_EQ(s.NextTaskCode, kTaskWaitTitleMenu);
    EXPECT_TRUE(s.sc.CursorShown());
    session.RunUntil(300);
    EXPECT_NE(Screen(game, 100, 330), kTitle);  // still fading
    session.RunUntil(650);
    EXPECT_EQ(s.TaskCode, kTaskWaitTitleMenu);
    EXPECT_EQ(Screen(game, 100, 330), kHighlight);
    EXPECT_EQ(Screen(game, 100, 370), kTitle);
    session.RunUntil(750);
    EXPECT_EQ(Screen(game, 100, 330), kTitle);
    session.RunUntil(802);  // the click's tick at 801 ms
    EXPECT_EQ(s.TaskCode, kTaskScript);
    EXPECT_TRUE(s.PlayMode);
    EXPECT_TRUE(s.sc.PopupEnabled());
    EXPECT_FALSE(s.msg.AutoMode || s.msg.SkipNow || s.msg.ReadSkipMode);
    EXPECT_EQ(s.sc.ReturnDepth(), 1);
    game.Tick();
    EXPECT_EQ(s.sc.ScVar(5), 1);  // the script goes on after the title instruction
    EXPECT_EQ(PixelAt(game.Session().GetEngine().GetLayers().PartsBmp, 0, 0), (Rgb{1, 2, 3}));
    // The floating window got the empty frame through MsgWipeBmp, and stays hidden: the
    // title unchecked the floating mode.
    EXPECT_EQ(PixelAt(game.Session().Platform().Surface(WindowId::Float), 400, 100), (Rgb{1, 2, 3}));
    EXPECT_EQ(PixelAt(game.Session().GetEngine().GetMessageWindow().MsgWipeBmp, 0, 0),
              (Rgb{1, 2, 3}));
    EXPECT_FALSE(game.Session().GetEngine().GetPlatform().GetWindows().FloatShown());
}

TEST(TitleMenuTest, ItemThreeClosesThroughTheQuitQuestionAndItemFourOpensTheExtras) {
    for (int item : {3, 4}) {
        ScriptGame game({{1, "system title\nend\n"}});
        std::string y = std::to_string(320 + 40 * (item - 1) + 5);
        HeadlessSession& session = game.Start("600 answer yes\n600 click 100 " + y);
        session.RunUntil(650);
        if (item == 3) {
            EXPECT_TRUE(session.GetEngine().Closed());
        } else {
            EXPECT_EQ(game.State().NextTaskCode, kTaskWaitAlbumMenu);
        }
    }
}

TEST(LayersTest, RebuildingAfterALoadRestoresEveryLayerFromTheBlock) {
    ScriptGame game({{1, "wait 0\nend\n"}},
                    {{100, {SolidPng(800, 600, kBlue), {}}},
                     {150, {SolidPng(800, 600, kRed), SolidPng(800, 600, Rgb{0, 0, 0})}}});
    game.Start();
    EngineState& s = game.State();
    Layers& layers = game.Session().GetEngine().GetLayers();
    s.sc.SetLayerPic(0, 100);
    s.sc.SetLayerPic(1, 150);
    s.sc.SetLayerPos(1, 3);
    s.sc.SetLayerPic(2, 0);
    layers.RebuildFromScBlock();
    EXPECT_EQ(PixelAt(layers.SceneBmp, 100, 100), kBlue);             // shifted right by 200
    EXPECT_EQ(PixelAt(layers.SceneBmp, 300, 100), (Rgb{199, 0, 0}));  // red at opacity 255
}

// Reading several pictures at once decodes them side by side, and a reading may find its
// parts already drawn by a read-ahead; nothing else may differ from reading them one by one:
// the images, the work counted, and the warnings in their order.
TEST(LayersTest, PicturesReadTogetherOrAheadLandAsIfReadOneByOne) {
    auto pattern = [](int32_t x, int32_t y) {
        return Rgb{static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 3),
                   static_cast<uint8_t>((x ^ y) & 0xFF)};
    };
    std::vector<uint8_t> cut = MakePng(800, 600, pattern);
    cut.resize(cut.size() * 6 / 10);
    const std::map<int, PictureEntry> pictures = {
        {100, {SolidPng(800, 600, kBlue), {}}},
        {150, {cut, SolidPng(800, 600, Rgb{0, 0, 0})}},
        {151, {MakePng(800, 600, pattern), cut}},
        {152, {SolidPng(800, 600, kRed), {}}},
    };
    struct Result {
        std::vector<std::vector<uint8_t>> rows;
        int64_t decoded, drawn;
        std::string warnings;
    };
    enum class Way { OneByOne, Together, Ahead };
    auto run = [&](Way way) {
        ScriptGame game({{1, "wait 0\nend\n"}}, pictures);
        game.Start();
        Engine& engine = game.Session().GetEngine();
        Layers& layers = engine.GetLayers();
        if (way == Way::Ahead) {
            // One request at the wrong place (not taken), and 152 asked for once though read
            // twice (the second read finds the parts sheet holding it).
            layers.ReadAhead(std::make_shared<PictureReadAhead>(
                IfpArchive::Open(*engine.Folder().Resolve("GRP.IFP")),
                std::vector<PictureReadAhead::Request>{{100, 200, false},
                                                       {151, 200, true},
                                                       {150, -200, true},
                                                       {100, 0, false},
                                                       {152, 0, false}}));
        }
        const int64_t decoded = layers.DecodedPixels(), drawn = layers.DrawnPixels();
        testing::internal::CaptureStderr();
        if (way == Way::OneByOne) {
            layers.ReadGraphic(0, 100, 0);
            layers.ReadGraphic(1, 150, 1);
            layers.ReadGraphic(2, 151, 3);
            layers.ReadGraphic(9, 152, 0);
            layers.ReadGraphic(9, 152, 0);
        } else {
            layers.ReadGraphics({{0, 100, 0}, {1, 150, 1}, {2, 151, 3}, {9, 152, 0}, {9, 152, 0}});
        }
        Result r{{}, layers.DecodedPixels() - decoded, layers.DrawnPixels() - drawn,
                 testing::internal::GetCapturedStderr()};
        for (const TABitmap* image :
             {&layers.BgBmp, &layers.CharBmp1, &layers.CharBmp2, &layers.PartsBmp}) {
            for (int32_t y = 0; y < image->Height(); ++y) {
                r.rows.emplace_back(image->Row(y), image->Row(y) + image->Stride());
            }
        }
        return r;
    };
    const Result one_by_one = run(Way::OneByOne);
    for (Way way : {Way::Together, Way::Ahead}) {
        const Result other = run(way);
        EXPECT_TRUE(other.rows == one_by_one.rows);
        EXPECT_EQ(other.decoded, one_by_one.decoded);
        EXPECT_EQ(other.drawn, one_by_one.drawn);
        EXPECT_EQ(other.warnings, one_by_one.warnings);
    }
    const size_t main = one_by_one.warnings.find("picture 150: ");
    const size_t mask = one_by_one.warnings.find("picture 151 mask: ");
    ASSERT_NE(main, std::string::npos) << one_by_one.warnings;
    ASSERT_NE(mask, std::string::npos) << one_by_one.warnings;
    EXPECT_LT(main, mask);
}

// What was read ahead is kept only until a reading finds nothing of it: then the pictures
// read ahead are not coming, and their memory goes.
TEST(LayersTest, AReadingThatFindsNothingReadAheadEndsTheReadAhead) {
    ScriptGame game({{1, "wait 0\nend\n"}}, {{100, {SolidPng(800, 600, kBlue), {}}},
                                             {101, {SolidPng(800, 600, kRed), {}}},
                                             {102, {SolidPng(800, 600, kRed), {}}}});
    game.Start();
    Engine& engine = game.Session().GetEngine();
    Layers& layers = engine.GetLayers();
    auto ahead = std::make_shared<PictureReadAhead>(
        IfpArchive::Open(*engine.Folder().Resolve("GRP.IFP")),
        std::vector<PictureReadAhead::Request>{{100, 0, false}, {101, 0, false}});
    std::weak_ptr<PictureReadAhead> watch = ahead;
    layers.ReadAhead(std::move(ahead));
    layers.ReadGraphic(0, 100, 0);
    EXPECT_FALSE(watch.expired()) << "a reading that took its part keeps the rest";
    EXPECT_EQ(PixelAt(layers.BgBmp, 10, 10), kBlue);
    layers.ReadGraphic(0, 102, 0);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(PixelAt(layers.BgBmp, 10, 10), kRed);
}

// The white screens start-up makes may come from the read-ahead: the same pixels. One asked
// for beyond those made, or of another kind, is made by the asker.
TEST(LayersTest, WhiteScreensMadeAheadAreThoseCreateImagesMakes) {
    ScriptGame game({{1, "wait 0\nend\n"}}, {{100, {SolidPng(800, 600, kBlue), {}}}});
    game.Start();
    Engine& engine = game.Session().GetEngine();
    Layers& layers = engine.GetLayers();
    auto ahead =
        std::make_shared<PictureReadAhead>(IfpArchive::Open(*engine.Folder().Resolve("GRP.IFP")),
                                           std::vector<PictureReadAhead::Request>{},
                                           BlankImages{800, 600, 255, Layers::kWhiteScreens - 1});
    EXPECT_FALSE(ahead->TakeBlank(800, 176, 255));
    EXPECT_FALSE(ahead->TakeBlank(800, 600, 0));
    layers.ReadAhead(ahead);
    layers.CreateImages();
    EXPECT_FALSE(ahead->TakeBlank(800, 600, 255)) << "each is handed out once";
    const TABitmap white = TABitmap::Grey(800, 600, 255);
    for (const TABitmap* image :
         {&layers.ScreenBmp, &layers.SceneBmp, &layers.BgBmp, &layers.PartsBmp}) {
        ASSERT_EQ(image->Width(), 800);
        ASSERT_EQ(image->Height(), 600);
        EXPECT_EQ(0, std::memcmp(image->Row(0), white.Row(0), 800 * 600 * 4));
    }
}

}  // namespace
}  // namespace kelvane
