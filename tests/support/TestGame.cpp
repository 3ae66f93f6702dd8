/*
 * Builds throwaway games on disk for the tests: temporary directories, script images, IFP
 * archives, PNG pictures and headless sessions. ScriptGame assembles each script source into
 * SCR.IFP and places the pictures and masks in GRP.IFP inside its own TempDir. Start then opens a
 * HeadlessSession on that directory with parsed input events, runs one step and hands the session
 * back. MakeSession fixes the engine seed at 1, so random draws repeat between runs.
 */
#include "support/TestGame.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "ScriptAssembler.h"
#include "engine/LittleEndian.h"
#include "platform/headless/PngWriter.h"

namespace kelvane::test {

// create_directory returns false when the path already exists. The loop keeps drawing random names
// until it makes a new directory.
TempDir::TempDir() {
    std::random_device rd;
    for (;;) {
        path_ = std::filesystem::temp_directory_path() /
                ("kelvane-test-" + std::to_string(rd()) + std::to_string(rd()));
        if (std::filesystem::create_directory(path_)) return;
    }
}

// The error_code overload keeps the destructor from throwing when removal fails.
TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

namespace {

void AppendI32(std::vector<uint8_t>& out, int32_t v) {
    uint8_t b[4];
    StoreLe32(b, static_cast<uint32_t>(v));
    out.insert(out.end(), b, b + 4);
}

}  // namespace

// Layout: a zeroed header, then the step table's byte length as a little-endian 32-bit value. Each
// step follows as 8 bytes: code, flag and three little-endian 16-bit arguments. Each text block
// follows with its own 32-bit length prefix.
std::vector<uint8_t> ScriptImage::Bytes() const {
    std::vector<uint8_t> out(kScriptHeaderSize, 0);
    AppendI32(out, static_cast<int32_t>(steps.size() * kStepSize));
    for (const TScriptStep& s : steps) {
        uint8_t b[8] = {s.Code, s.Flag};
        StoreLe16(b + 2, static_cast<uint16_t>(s.Arg1));
        StoreLe16(b + 4, static_cast<uint16_t>(s.Arg2));
        StoreLe16(b + 6, static_cast<uint16_t>(s.Arg3));
        out.insert(out.end(), b, b + 8);
    }
    for (const std::string& block : blocks) {
        AppendI32(out, static_cast<int32_t>(block.size()));
        out.insert(out.end(), block.begin(), block.end());
    }
    return out;
}

ArchiveBuilder& ArchiveBuilder::Add(int index, int16_t kind, std::vector<uint8_t> main,
                                    int16_t mask_kind, std::vector<uint8_t> mask) {
    items_[index] = {kind, mask_kind, std::move(main), std::move(mask)};
    return *this;
}

ArchiveBuilder& ArchiveBuilder::SetRawEntry(int index, TIfpEntry entry) {
    raw_[index] = entry;
    return *this;
}

// Item data starts at kIfpDataStart, each main picture followed directly by its mask. If the first
// item has 100 main bytes and a 20-byte mask, the next item's offset is kIfpDataStart + 120. Raw
// entries are applied last, so they replace any entry built for the same index.
std::vector<uint8_t> ArchiveBuilder::Bytes() const {
    IfpDirectory dir{};
    std::vector<uint8_t> data;
    for (const auto& [index, item] : items_) {
        TIfpEntry& e = dir[static_cast<size_t>(index)];
        e.Kind = item.kind;
        e.MaskKind = item.mask_kind;
        e.Offset = static_cast<int32_t>(kIfpDataStart + data.size());
        e.Size = static_cast<int32_t>(item.main.size());
        e.MaskSize = static_cast<int32_t>(item.mask.size());
        data.insert(data.end(), item.main.begin(), item.main.end());
        data.insert(data.end(), item.mask.begin(), item.mask.end());
    }
    for (const auto& [index, entry] : raw_) dir[static_cast<size_t>(index)] = entry;
    std::vector<uint8_t> out(kIfpDataStart, 0);
    WriteIfpDirectory(dir, out.data() + kIfpHeaderSize);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

void WriteMinimalGame(const std::filesystem::path& dir, const ScriptImage& title) {
    ArchiveBuilder().AddScript(1, title).Write(dir / "SCR.IFP");
    ArchiveBuilder().Write(dir / "GRP.IFP");
}

std::unique_ptr<HeadlessSession> MakeSession(const std::filesystem::path& dir,
                                             std::vector<InputEvent> input, uint32_t clock_start) {
    HeadlessSession::Settings settings;
    settings.engine.game_dir = dir;
    settings.engine.seed = 1;
    settings.clock_start = clock_start;
    settings.input = std::move(input);
    return std::make_unique<HeadlessSession>(std::move(settings));
}

std::vector<InputEvent> Input(const std::string& text) {
    return ParseInputScript(text, "input");
}

}  // namespace kelvane::test

namespace kelvane::test {

// Rows hold 4 bytes per pixel stored as blue, green, red, and the fourth byte is not written. The
// picture is saved to a temporary file and read back as the archive's PNG bytes.
std::vector<uint8_t> MakePng(
    int32_t width, int32_t height,
    const std::function<std::array<uint8_t, 3>(int32_t, int32_t)>& colour) {
    TABitmap image(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            auto [r, g, b] = colour(x, y);
            uint8_t* p = image.Row(y) + 4 * x;
            p[0] = b, p[1] = g, p[2] = r;
        }
    }
    TempDir dir;
    WritePng(dir / "picture.png", image.View());
    return ReadFileBytes(dir / "picture.png");
}

std::vector<uint8_t> SolidPng(int32_t width, int32_t height, std::array<uint8_t, 3> rgb) {
    return MakePng(width, height, [rgb](int32_t, int32_t) { return rgb; });
}

ScriptGame::ScriptGame(const std::vector<std::pair<int, std::string>>& scripts,
                       const std::map<int, PictureEntry>& pictures) {
    ArchiveBuilder archive;
    for (const auto& [number, source] : scripts) {
        std::string image =
            tool::AssembleScriptImage(source, "script" + std::to_string(number) + ".ksc");
        archive.Add(number, kKindScript, std::vector<uint8_t>(image.begin(), image.end()));
    }
    archive.Write(dir_ / "SCR.IFP");
    ArchiveBuilder graphics;
    for (const auto& [number, entry] : pictures) {
        // An empty mask is entered with kind kKindNone and no bytes.
        graphics.Add(number, kKindPng, entry.main, entry.mask.empty() ? kKindNone : kKindPng,
                     entry.mask);
    }
    graphics.Write(dir_ / "GRP.IFP");
}

HeadlessSession& ScriptGame::Start(const std::string& input) {
    session_ = MakeSession(dir_.Path(), Input(input));
    if (!session_->Start()) throw std::runtime_error("start-up failed");
    // Start already runs one step, so a test's first Tick is the session's second step.
    session_->Step();
    return *session_;
}

// The task is checked before each step. Up to max_ticks steps run, and a final check covers the
// state left by the last one.
bool ScriptGame::RunUntilTask(int32_t code, int max_ticks) {
    for (int i = 0; i < max_ticks; ++i) {
        if (State().TaskCode == code) return true;
        session_->Step();
    }
    return State().TaskCode == code;
}

}  // namespace kelvane::test
