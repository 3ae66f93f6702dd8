// kelvane-tool check: a small game that passes, then one fault at a time and the line that
// reports it; sources checked with and without a game; the program's output and statuses.

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "CheckReport.h"
#include "GameCheck.h"
#include "ScriptAssembler.h"
#include "ToolTestUtil.h"
#include "support/TestGame.h"

namespace kelvane::tool::test {
namespace {

using kelvane::test::ArchiveBuilder;
using kelvane::test::SolidPng;
using kelvane::test::TempDir;
namespace fs = std::filesystem;

using Png = std::vector<uint8_t>;

// Each picture is encoded once and kept in a static. Screen is 800 x 600, the screen size named in
// the check messages.
const Png& Screen() {
    static const Png png = SolidPng(800, 600, {40, 80, 120});
    return png;
}
const Png& WindowStrip() {
    static const Png png = SolidPng(800, 176, {128, 128, 128});
    return png;
}
const Png& Tiny() {
    static const Png png = SolidPng(1, 1, {0, 0, 0});
    return png;
}

// An empty mask makes Write store the entry with kKindNone as its mask part.
struct Picture {
    Png main;
    Png mask;
};

// A game folder: scripts from sources, PNG pictures, and sound files, which are empty since
// only their existence is checked.
struct GameSpec {
    // Script number to assembler source; each is assembled by Write.
    std::map<int, std::string> scripts;
    std::map<int, Picture> pictures;
    // Paths relative to the game folder, created as empty files.
    std::set<std::string> files;
    std::string grpName = "GRP.IFP";
    std::string scrName = "SCR.IFP";

    // Assembles every script, so a source error throws. It then packs scripts and pictures into
    // the two archives under grpName and scrName and creates each listed file, parent folders
    // included.
    void Write(const fs::path& dir) const {
        ArchiveBuilder scr, grp;
        for (const auto& [number, source] : scripts) {
            std::string image = AssembleScriptImage(source, "script");
            scr.Add(number, kKindScript, {image.begin(), image.end()});
        }
        for (const auto& [number, picture] : pictures) {
            grp.Add(number, kKindPng, picture.main, picture.mask.empty() ? kKindNone : kKindPng,
                    picture.mask);
        }
        scr.Write(dir / scrName);
        grp.Write(dir / grpName);
        for (const std::string& file : files) {
            fs::create_directories((dir / file).parent_path());
            WriteText(dir / file, "");
        }
    }
};

// Script 1 steps: 0 title, 1 bg, 2 chara, 3 disp, 4 bgm, 5 se, 6 msg, 7 select, 8 if,
// 9 call, 10 end-if, 11 scene unlock, 12 end.
GameSpec CleanGame() {
    // Script 2 defines the label that script 1 calls, and 101 is the script for the scene that
    // sys[101] unlocks. bgm 2 needs Sound/M02.ogg, and the seven M0N pieces also satisfy the title
    // and music room checks. Picture 150, with its mask, is the character; 11 is a picture the
    // title checks need; the tiny ones are among those the extras checks look for.
    GameSpec game;
    game.scripts[1] =
        "    system title\n"
        "    bg 100\n"
        "    chara 1 150 1\n"
        "    disp 41 500\n"
        "    bgm 2 1\n"
        "    se 1 3\n"
        "    msg \"アキラ「おはよう」\" voice \"v1\"\n"
        "    select \"はい\" \"いいえ\"\n"
        "    if sc[1] == 1 {\n"
        "        call greet in 2\n"
        "    }\n"
        "    sys[101] = 1\n"
        "    end\n";
    game.scripts[2] = "greet:\n    msg \"やあ\"\n    return\n    end\n";
    game.scripts[101] = "    msg \"回想\"\n    end\n";
    game.pictures[7] = {WindowStrip(), {}};
    game.pictures[8] = {WindowStrip(), WindowStrip()};
    for (int number : {10, 11, 12, 41, 100}) game.pictures[number] = {Screen(), {}};
    game.pictures[150] = {Screen(), Screen()};
    for (int number : {13, 14, 15, 16, 21, 22, 23, 24, 25, 26, 31, 32, 33, 34, 35, 36}) {
        game.pictures[number] = {Tiny(), {}};
    }
    for (int piece = 1; piece <= 7; ++piece)
        game.files.insert("Sound/M0" + std::to_string(piece) + ".ogg");
    game.files.insert("Sound/S03.ogg");
    game.files.insert("VOICE/v1.ogg");
    return game;
}

// Replaces only the first match. The ASSERT returns from this void function and fails the test, so
// a stale pattern cannot pass silently.
void Replace(std::string& text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// Print ends with a summary line, which is dropped so that only problem lines are compared.
std::vector<std::string> ProblemLines(const CheckReport& report) {
    std::ostringstream out;
    report.Print(out);
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    lines.pop_back();  // the summary
    return lines;
}

// Each call writes the game into a fresh temporary folder, so cases cannot see each other's files.
std::vector<std::string> CheckSpec(const GameSpec& game) {
    TempDir dir;
    game.Write(dir.Path());
    CheckReport report;
    CheckGame(dir.Path(), report);
    return ProblemLines(report);
}

// Each expected entry is the start of one line, in order.
void ExpectLines(const std::vector<std::string>& got, const std::vector<std::string>& want,
                 const std::string& name) {
    // The count is checked first, with every line printed on failure. Each got line then only has
    // to start with its want entry, so an expected line may be cut short, as in "cannot be decoded
    // (".
    std::string all;
    for (const std::string& line : got) all += "\n  " + line;
    ASSERT_EQ(got.size(), want.size()) << name << ":" << all;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].substr(0, want[i].size()), want[i]) << name << ":" << all;
    }
}

std::string Repeat(const std::string& unit, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += unit;
    return text;
}

// No problem lines at all: no errors, warnings or notes for the complete game.
TEST(Check, ACompleteGamePasses) {
    ExpectLines(CheckSpec(CleanGame()), {}, "clean game");
}

// Each case starts from a new CleanGame, makes one change and expects exactly the listed lines.
// The step numbers follow the list above CleanGame.
TEST(Check, ReportsEachFaultAtItsScriptAndStep) {
    struct Case {
        const char* name;
        std::function<void(GameSpec&)> fault;
        std::vector<std::string> lines;
    };
    // The PNG signature followed by three bytes, so it looks like a PNG but cannot be decoded.
    const Png garbage = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 1, 2, 3};
    const Case cases[] = {
        {"missing background",
         [](GameSpec& g) { Replace(g.scripts[1], "bg 100", "bg 120"); },
         {"script 1 step 1: error: background picture 120 is not in GRP.IFP"}},
        {"small background",
         [](GameSpec& g) { g.pictures[100].main = SolidPng(640, 480, {}); },
         {"script 1 step 1: error: background picture 100 is 640 x 480: white shows around it "
          "(the screen is 800 x 600)"}},
        {"large background with a mask",
         [](GameSpec& g) {
             // A larger background with a mask gives two warnings and no error: the extra area and
             // the mask are only reported.
             g.pictures[100] = {SolidPng(1024, 768, {}), Screen()};
         },
         {"script 1 step 1: warning: background picture 100 is 1024 x 768: only its top-left "
          "800 x 600 is shown",
          "script 1 step 1: warning: background picture 100 has a mask part, which is not used"}},
        {"undecodable background",
         [&](GameSpec& g) { g.pictures[100].main = garbage; },
         {"script 1 step 1: error: background picture 100 cannot be decoded ("}},
        {"character without mask",
         [](GameSpec& g) { g.pictures[150].mask.clear(); },
         {"script 1 step 2: error: character picture 150 has no mask part: it is drawn fully "
          "transparent"}},
        {"character mask of another size",
         [](GameSpec& g) { g.pictures[150].mask = SolidPng(400, 600, {}); },
         {"script 1 step 2: warning: character picture 150 mask is 400 x 600 but the picture is "
          "800 x 600"}},
        {"missing rule",
         [](GameSpec& g) { Replace(g.scripts[1], "disp 41", "disp 42"); },
         {"script 1 step 3: error: rule picture 42 is not in GRP.IFP"}},
        {"effect without transition",
         [](GameSpec& g) { Replace(g.scripts[1], "disp 41", "disp 7"); },
         {"script 1 step 3: warning: effect 7 starts no transition"}},
        {"missing music",
         [](GameSpec& g) { Replace(g.scripts[1], "bgm 2", "bgm 12"); },
         {"script 1 step 4: error: music file Sound/M12.ogg is missing"}},
        {"missing effect",
         [](GameSpec& g) { g.files.erase("Sound/S03.ogg"); },
         {"script 1 step 5: error: sound effect file Sound/S03.ogg is missing"}},
        {"missing voice",
         [](GameSpec& g) { g.files.erase("VOICE/v1.ogg"); },
         {"script 1 step 6: error: voice file VOICE/v1.ogg is missing"}},
        {"five options",
         [](GameSpec& g) { Replace(g.scripts[1], "\"いいえ\"", "\"二\" \"三\" \"四\" \"五\""); },
         {"script 1 step 7: error: only four options are shown: '五' is left out"}},
        {"undefined label in another script",
         [](GameSpec& g) { Replace(g.scripts[1], "call greet", "call hello"); },
         {"script 1 step 9: error: call to script 2: it defines no label 'hello' before its end "
          "instruction"}},
        {"missing script",
         [](GameSpec& g) { Replace(g.scripts[1], "in 2", "in 9"); },
         {"script 1 step 9: error: call to script 9, which is not in SCR.IFP"}},
        {"unlocked scene without script",
         [](GameSpec& g) { Replace(g.scripts[1], "sys[101]", "sys[102]"); },
         {"script 1 step 11: error: sys[102] unlocks scene 102 of the scene album, but SCR.IFP "
          "has no script 102"}},
        {"variable operands are not checked",
         [](GameSpec& g) {
             // Variable operands for picture, music, target script and unlocked scene are all
             // skipped. The only lines left come from the sound files removed below, and both are
             // reported at the title step.
             Replace(g.scripts[1], "bg 100", "bg sc[3]");
             Replace(g.scripts[1], "bgm 2", "bgm sys[2]");
             Replace(g.scripts[1], "in 2", "in sc[4]");
             Replace(g.scripts[1], "sys[101] = 1", "sys[sc[5]] = 1");
             g.files.clear();
             g.files.insert("Sound/S03.ogg");
             g.files.insert("VOICE/v1.ogg");
         },
         {"script 1 step 0: warning: the title menu plays Sound/M01.ogg, which is missing",
          "script 1 step 0: warning: the music room's pieces are missing"}},
        {"missing title picture",
         [](GameSpec& g) { g.pictures.erase(11); },
         {"script 1 step 0: error: background picture 11 is not in GRP.IFP"}},
        {"missing extras pictures",
         [](GameSpec& g) {
             g.pictures.erase(14);
             g.pictures.erase(36);
         },
         {"script 1 step 0: warning: the extras screens show white where these pictures are "
          "missing: 14, 36"}},
        {"missing window frame",
         [](GameSpec& g) { g.pictures.erase(8); },
         {"GRP.IFP: error: message frame picture 8 is not in GRP.IFP"}},
        {"missing script 1",
         [](GameSpec& g) {
             // Moving script 1 to number 3 gives one error for the missing start script and one
             // warning where the title menu is now entered.
             g.scripts[3] = g.scripts[1];
             g.scripts.erase(1);
         },
         {"SCR.IFP: error: script 1, which the engine runs first, is missing",
          "script 3 step 0: warning: the title menu is entered from script 3"}},
        {"script without end",
         [](GameSpec& g) { g.scripts[2] = "greet:\n    msg \"やあ\"\n    return\n"; },
         {"script 2: error: no end instruction"}},
        {"end inside an if block",
         [](GameSpec& g) { g.scripts[101] = "if sc[1] == 1 {\n    end\n}\nmsg \"a\"\nend\n"; },
         {"script 101 step 0: error: if (block key 1) has no later else or end-if marker of its "
          "key before the end instruction: when its condition fails, it restarts the script",
          "script 101 step 2: warning: 3 steps follow the end instruction and never run"}},
        {"long message and unknown opcode",
         [](GameSpec& g) {
             // Two characters over the limit show in the message as 'ああ'. The added step 0x99
             // becomes step 2, right after the message.
             Replace(g.scripts[2], "\"やあ\"", "\"" + Repeat("あ", 92) + "\"\n    step 0x99");
         },
         {"script 2 step 1: error: the message does not fit three lines: 'ああ' is never shown",
          "script 2 step 2: warning: unknown opcode 0x99: the engine skips this step"}},
        {"archive and folder names in any case",
         [](GameSpec& g) {
             // With archive names and every file path in another case, no lines are expected, so
             // lookups here do not depend on letter case.
             g.grpName = "grp.ifp";
             g.scrName = "Scr.Ifp";
             std::set<std::string> lower;
             for (std::string file : g.files) {
                 for (char& c : file) c = static_cast<char>(std::tolower(c));
                 lower.insert(file);
             }
             g.files = lower;
         },
         {}},
    };
    for (const Case& c : cases) {
        GameSpec game = CleanGame();
        c.fault(game);
        ExpectLines(CheckSpec(game), c.lines, c.name);
    }
}

// Lines: 2 bg, 3 msg, 4 if, 5 end, 6 end-if, 7 end.
const std::string kSource =
    "; a scene\n"
    "bg 120\n"
    "msg \"" +
    Repeat("あ", 91) +
    "\"\n"
    "if sc[1] == 1 {\n"
    "    end\n"
    "}\n"
    "end\n";

// With a game folder, pictures are checked too: picture 120 is missing. The 91-character message
// that asm only warns about is an error for check. Without a game, a note replaces the picture
// check. With assembly errors, only those are listed.
TEST(Check, SourcesNameTheirLines) {
    TempDir dir;
    CleanGame().Write(dir.Path());
    CheckReport withGame;
    // Problems are reported at source lines, not script steps: "a.ksc:6" is the "}" line, where
    // the first unreachable step comes from.
    CheckSource("a.ksc", kSource, dir.Path(), withGame);
    ExpectLines(ProblemLines(withGame),
                {"a.ksc:2: error: background picture 120 is not in GRP.IFP",
                 "a.ksc:3: error: the message does not fit three lines: 'あ' is never shown",
                 "a.ksc:4: error: if (block key 1) has no later else or end-if marker",
                 "a.ksc:6: warning: 2 steps follow the end instruction and never run"},
                "with a game");

    CheckReport alone;
    CheckSource("a.ksc", kSource, std::nullopt, alone);
    ExpectLines(ProblemLines(alone),
                {"a.ksc: note: no game folder given (--game): pictures, sounds and jumps into "
                 "other scripts are not checked",
                 "a.ksc:3: error: the message does not fit", "a.ksc:4: error: if (block key 1)",
                 "a.ksc:6: warning: 2 steps follow"},
                "alone");

    CheckReport broken;
    CheckSource("b.ksc", "bg 1\nfrobnicate\njump nowhere\nend\n", std::nullopt, broken);
    ExpectLines(ProblemLines(broken),
                {"b.ksc:2: error: unknown instruction 'frobnicate'",
                 "b.ksc:3: error: undefined label 'nowhere'"},
                "assembly errors");
}

// Exit statuses: 0 when there are no errors, warnings included; 1 with errors; 2 for bad
// arguments, with nothing on stdout. The summary uses "warning" for one.
TEST(Check, ProgramPrintsASummaryAndExitsByWhatItFound) {
    TempDir dir;
    fs::create_directory(dir / "game");
    GameSpec game = CleanGame();
    game.Write(dir / "game");
    WriteText(dir / "a.ksc", kSource);

    ToolRun clean = RunTool(dir.Path(), {"check", "game"});
    EXPECT_EQ(clean.status, 0) << clean.out << clean.err;
    EXPECT_EQ(clean.out, "0 errors, 0 warnings\n");

    ToolRun source = RunTool(dir.Path(), {"check", "a.ksc", "--game", "game"});
    EXPECT_EQ(source.status, 1);
    EXPECT_NE(source.out.find("a.ksc:2: error: background picture 120"), std::string::npos);
    // Searching back from size() - 2 skips the final newline, so substr yields just the summary
    // line.
    EXPECT_EQ(source.out.substr(source.out.rfind('\n', source.out.size() - 2) + 1),
              "3 errors, 1 warning\n");

    // The changed spec goes into a new folder, so the "game" folder the source check used stays
    // complete.
    game.files.erase("Sound/M03.ogg");
    fs::create_directory(dir / "quiet");
    game.Write(dir / "quiet");
    ToolRun warned = RunTool(dir.Path(), {"check", "quiet"});
    EXPECT_EQ(warned.status, 0);
    EXPECT_EQ(warned.out,
              "script 1 step 0: warning: the music room's pieces are missing, it plays nothing "
              "for them: Sound/M03.ogg\n0 errors, 1 warning\n");

    // A missing path, a folder checked with --game, a missing --game folder and a repeated source
    // are each rejected as usage errors.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"check"},
                                               {"check", "nowhere"},
                                               {"check", "game", "--game", "game"},
                                               {"check", "a.ksc", "--game", "nowhere"},
                                               {"check", "a.ksc", "a.ksc"}}) {
        ToolRun run = RunTool(dir.Path(), args);
        EXPECT_EQ(run.status, 2) << args.size() << " " << run.err;
        EXPECT_TRUE(run.out.empty());
    }
}

}  // namespace
}  // namespace kelvane::tool::test
