#pragma once

// Helpers for tests: a temporary game folder, hand-built script images and archives, and a
// headless session on a folder.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "archive/IfpFormat.h"
#include "archive/ScriptFormat.h"
#include "platform/headless/HeadlessSession.h"

namespace kelvane::test {

// A fresh folder under the system's temporary folder, removed with its content.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

// Builds a compiled script image byte by byte.
struct ScriptImage {
    std::vector<TScriptStep> steps;
    // Raw bytes of the four string blocks (labels, jumps, voices, texts), CP932.
    std::string blocks[4];

    std::vector<uint8_t> Bytes() const;
};

// Builds an IFP archive: entries with their main and mask parts.
class ArchiveBuilder {
public:
    ArchiveBuilder& Add(int index, int16_t kind, std::vector<uint8_t> main, int16_t mask_kind = 0,
                        std::vector<uint8_t> mask = {});
    ArchiveBuilder& AddScript(int index, const ScriptImage& image) {
        return Add(index, kKindScript, image.Bytes());
    }
    // Directory entry override, for entries that point anywhere.
    ArchiveBuilder& SetRawEntry(int index, TIfpEntry entry);

    std::vector<uint8_t> Bytes() const;
    void Write(const std::filesystem::path& path) const { WriteFileBytes(path, Bytes()); }

private:
    struct Item {
        int16_t kind, mask_kind;
        std::vector<uint8_t> main, mask;
    };
    std::map<int, Item> items_;
    std::map<int, TIfpEntry> raw_;
};

// A minimal playable folder: SCR.IFP with `title` as script 1 and an empty GRP.IFP.
void WriteMinimalGame(const std::filesystem::path& dir, const ScriptImage& title);

// A headless session on `dir` with the default tick of 3 ms.
std::unique_ptr<HeadlessSession> MakeSession(const std::filesystem::path& dir,
                                             std::vector<InputEvent> input = {},
                                             uint32_t clock_start = 0);

// Parses an input script given inline.
std::vector<InputEvent> Input(const std::string& text);

}  // namespace kelvane::test

namespace kelvane::test {

// An RGB PNG of width × height whose pixel (x, y) is colour(x, y) = {red, green, blue}.
std::vector<uint8_t> MakePng(int32_t width, int32_t height,
                             const std::function<std::array<uint8_t, 3>(int32_t, int32_t)>& colour);
// A one-colour PNG.
std::vector<uint8_t> SolidPng(int32_t width, int32_t height, std::array<uint8_t, 3> rgb);

// A picture entry of GRP.IFP: PNG main part and optional PNG mask.
struct PictureEntry {
    std::vector<uint8_t> main;
    std::vector<uint8_t> mask;
};

// A game folder whose scripts are assembled from inline sources, and a session on it.
class ScriptGame {
public:
    // Assembles each (number, source) pair into SCR.IFP and packs `pictures` into GRP.IFP.
    explicit ScriptGame(const std::vector<std::pair<int, std::string>>& scripts,
                        const std::map<int, PictureEntry>& pictures = {});

    // Starts a session (seed 1, tick 3 ms) and runs its first tick (TaskInit).
    HeadlessSession& Start(const std::string& input = "");
    HeadlessSession& Session() { return *session_; }
    EngineState& State() { return session_->GetEngine().State(); }
    // Runs one tick.
    void Tick() { session_->Step(); }
    // Runs ticks until the task code is `code`, at most `max_ticks`; false when it never was.
    bool RunUntilTask(int32_t code, int max_ticks = 1000);
    const std::filesystem::path& Dir() const { return dir_.Path(); }

private:
    TempDir dir_;
    std::unique_ptr<HeadlessSession> session_;
};

}  // namespace kelvane::test
