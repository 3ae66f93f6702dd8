// The system file and a save slot: the input's first 1,208 bytes are slot 1, the next ones
// the system variables and then the settings at the end of the system block. The engine
// starts on the example game with them, loads the slot and plays on for a while.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzFolder.h"
#include "engine/ScBlock.h"
#include "engine/SysBlock.h"
#include "platform/headless/HeadlessSession.h"
#include "platform/headless/InputScript.h"

using namespace kelvane;

namespace {

constexpr size_t kSysVarBytes = 1024;
constexpr size_t kSettingsAt = 263368;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::CopyExampleGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::RemoveSaves();
    std::vector<uint8_t> slot(data, data + std::min<size_t>(size, ScBlock::kSize));
    slot.resize(ScBlock::kSize, 0);
    SysBlock sys;
    sys.SetDefaults();
    std::vector<uint8_t> system(sys.Bytes().begin(), sys.Bytes().end());
    size_t at = std::min<size_t>(size, ScBlock::kSize);
    size_t vars = std::min(size - at, kSysVarBytes);
    std::copy_n(data + at, vars, system.begin());
    at += vars;
    size_t settings = std::min(size - at, system.size() - kSettingsAt);
    std::copy_n(data + at, settings, system.begin() + kSettingsAt);
    fuzz::WriteFile("Save00.dat", system);
    fuzz::WriteFile("Save01.dat", slot);

    HeadlessSession::Settings run;
    run.engine.game_dir = fuzz::Folder();
    run.engine.seed = 1;
    run.input = ParseInputScript(
        "30 menu ItemLoad1\n600 click 400 500\n900 key Control down\n1500 key Control up\n"
        "1600 menu ItemMsgAuto\n",
        "fuzz");
    HeadlessSession session(std::move(run));
    if (session.Start()) session.RunUntil(2400);
    return 0;
}
