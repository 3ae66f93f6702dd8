// Writes the seed corpora of the fuzzing harnesses, one folder per harness, from the example
// game's archives, the demo's script sources and small pictures and sounds made here:
//   make_seeds OUT_DIR EXAMPLE_GAME_DIR SCRIPT_SOURCE_DIR...

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PictureFiles.h"
#include "TestSounds.h"
#include "archive/IfpArchive.h"
#include "archive/IfpFormat.h"
#include "engine/ScBlock.h"
#include "engine/SysBlock.h"

namespace fs = std::filesystem;
using namespace kelvane;

namespace {

// Root folder for all seeds; main sets it before any Seed call.
fs::path out_dir;

void Seed(const std::string& harness, const std::string& name, const std::vector<uint8_t>& bytes) {
    // The harness folder is created on every call, and an existing seed with the same name is
    // overwritten.
    fs::create_directories(out_dir / harness);
    std::ofstream out(out_dir / harness / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

void SeedText(const std::string& harness, const std::string& name, const std::string& text) {
    // The text is written as its raw bytes, so UTF-8 text in the source stays UTF-8 in the seed.
    Seed(harness, name, std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // An unreadable path gives an empty vector, because the stream reads nothing.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A small archive: a picture with a mask, a JPEG, a BMP and a script.
std::vector<uint8_t> SmallArchive(const std::vector<uint8_t>& png, const std::vector<uint8_t>& jpeg,
                                  const std::vector<uint8_t>& bmp,
                                  const std::vector<uint8_t>& script) {
    // Starting with kIfpDataStart zero bytes leaves the header zeroed and reserves the directory,
    // so the first item lands at 32,784.
    std::vector<uint8_t> bytes(kIfpDataStart, 0);
    IfpDirectory dir{};
    auto add = [&](int index, int16_t kind, const std::vector<uint8_t>& main, int16_t mask_kind,
                   const std::vector<uint8_t>& mask) {
        // Each item's offset is the buffer length at the moment it is added, and its mask is
        // appended right after it, which is the Offset + Size layout that readers expect.
        dir[index] = {kind, mask_kind, static_cast<int32_t>(bytes.size()),
                      static_cast<int32_t>(main.size()), static_cast<int32_t>(mask.size())};
        bytes.insert(bytes.end(), main.begin(), main.end());
        bytes.insert(bytes.end(), mask.begin(), mask.end());
    };
    // The same PNG serves as both main part and mask of entry 10; entry 12 does the same with the
    // BMP.
    add(10, kKindPng, png, kKindPng, png);
    add(11, kKindJpeg, jpeg, kKindNone, {});
    add(12, kKindBmp, bmp, kKindBmp, bmp);
    // If the example game had no script, first_script is empty and entry 1 becomes a script of
    // size 0.
    add(1, kKindScript, script, kKindNone, {});
    // The directory is written last, once every offset is known, and bytes.data() is taken after
    // all inserts so it points into the final buffer.
    WriteIfpDirectory(dir, bytes.data() + kIfpHeaderSize);
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    // Script source folders are optional, so two arguments are enough.
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_seeds OUT_DIR EXAMPLE_GAME_DIR SCRIPT_SOURCE_DIR...\n");
        return 2;
    }
    out_dir = argv[1];
    fs::path example = argv[2];

    // Scripts: the example game's compiled items, for the loader, the round trip and the
    // engine; their sources, and the demo's, for the assembler.
    IfpArchive scr = IfpArchive::Open(example / "SCR.IFP");
    // Kept for the small archive built further down.
    std::vector<uint8_t> first_script;
    for (int i = 0; i < kIfpEntryCount; ++i) {
        auto image = scr.ReadScript(i);
        // ReadScript gives nothing for entries that are not scripts, so only script items become
        // seeds.
        if (!image) continue;
        if (first_script.empty()) first_script = *image;
        for (const char* harness : {"script_image", "engine"}) {
            Seed(harness, "script" + std::to_string(i), *image);
        }
    }
    // Every argument from the third on is a source folder, and only its .ksc files are used.
    for (int a = 3; a < argc; ++a) {
        for (const auto& entry : fs::directory_iterator(argv[a])) {
            if (entry.path().extension() == ".ksc") {
                Seed("asm", entry.path().filename().string(), ReadAll(entry.path()));
            }
        }
    }

    // Pictures of each kind and layout, small so that the fuzzers run fast.
    std::vector<uint8_t> png = test::MakePng(24, 16, {2, 8}, 1).bytes;
    // Each decoder's harness gets several layouts of its format; the PNG, JPEG and BMP marked as
    // kept are reused in the small archive.
    Seed("png", "rgb8", png);
    Seed("png", "rgba16-interlaced", test::MakePng(9, 7, {6, 16, true}, 2).bytes);
    Seed("png", "palette", test::MakePng(17, 5, {3, 4}, 3).bytes);
    Seed("png", "grey1", test::MakePng(30, 3, {0, 1}, 4).bytes);
    std::vector<uint8_t> jpeg = test::MakeJpeg(24, 16, test::JpegColour::Rgb, false, 80, 5).bytes;
    Seed("jpeg", "baseline", jpeg);
    Seed("jpeg", "progressive-grey",
         test::MakeJpeg(16, 9, test::JpegColour::Grey, true, 60, 6).bytes);
    Seed("jpeg", "cmyk", test::MakeJpeg(8, 8, test::JpegColour::Cmyk, false, 90, 7).bytes);
    std::vector<uint8_t> bmp = test::MakeBmp(24, 16, test::BmpFormat::Rgb24, 8).bytes;
    Seed("bmp", "rgb24", bmp);
    Seed("bmp", "rle8", test::MakeBmp(13, 6, test::BmpFormat::Rle8, 9).bytes);
    Seed("bmp", "pal4", test::MakeBmp(11, 5, test::BmpFormat::Pal4, 10).bytes);
    Seed("bmp", "os2", test::MakeBmp(7, 7, test::BmpFormat::Os2Rgb24, 11).bytes);

    // One archive is made here and one is copied from the example game's real script archive.
    Seed("archive", "small", SmallArchive(png, jpeg, bmp, first_script));
    Seed("archive", "example-scripts", ReadAll(example / "SCR.IFP"));

    // Sounds: short tones, plain and behind a loop header.
    std::vector<int16_t> mono = test::Sine(4410, 1, 44100, 440, 8000);
    std::vector<int16_t> stereo = test::Sine(2205, 2, 22050, 660, 8000);
    std::vector<uint8_t> tone = test::EncodeOgg(mono, 1, 44100);
    Seed("ogg", "mono", tone);
    Seed("ogg", "stereo-22k", test::EncodeOgg(stereo, 2, 22050));
    // Two of the sixteen points are set. Point 0 jumps back to 0.02 s whenever 0.08 s is reached,
    // because -1 means every time; point 1 jumps to 0 s at 0.05 s twice per pass. The remaining
    // zero entries never fire.
    TLoopTable table{};
    table[0] = {0.02f, 0.08f, -1};
    table[1] = {0.0f, 0.05f, 2};
    Seed("ogg", "looping", test::WithLoopHeader(tone, table));

    // Saves: a slot in use, then system variables and settings as the harness lays them out.
    ScBlock sc;
    // The slot is marked in use with a current script and a picture on layer 0, so loading it has
    // something to restore.
    sc.SetInUse();
    sc.SetCurScript(1);
    sc.SetLayerPic(0, 11);
    SysBlock sys;
    sys.SetDefaults();
    std::vector<uint8_t> saves(sc.Bytes().begin(), sc.Bytes().end());
    // The first 1,024 system bytes and the bytes from 263,368 to the end match kSysVarBytes and
    // kSettingsAt in the saves harness, which reads the slot, the variables and the settings in
    // that order.
    saves.insert(saves.end(), sys.Bytes().begin(), sys.Bytes().begin() + 1024);
    saves.insert(saves.end(), sys.Bytes().begin() + 263368, sys.Bytes().end());
    Seed("saves", "defaults", saves);
    // An empty input makes the harness zero-fill the slot and keep the default system block.
    Seed("saves", "empty", {});

    // Input scripts: every verb.
    SeedText("input_script", "verbs",
             "# every verb\n0 key Return down\n5 key Return up\n10 click 400 300\n"
             "20 fmove 10 10\n30 fclick 5 5\n40 wheel up\n50 focus float\n60 focus main\n"
             "70 menu ItemMsgSkip\n80 answer yes\n90 comment セーブ\n100 options EffOn=0 "
             "Speed=3 MsgAuto=2 BgmVol=50\n110 debug VARS\n120 debug close\n130 close\n");
    // Saving and loading slot 3 at the same times keeps the events in step with each other.
    SeedText("input_script", "save-load",
             "100 click 400 300\n300 menu ItemSave3\n300 comment one\n600 menu ItemLoad3\n"
             "900 key Control down\n1200 key Control up\n");
    return 0;
}
