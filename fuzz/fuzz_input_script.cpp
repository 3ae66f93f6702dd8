// The runner's input script: parsed, and when it parses, played on the example game for a
// short virtual time.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzFolder.h"
#include "platform/headless/HeadlessSession.h"
#include "platform/headless/InputScript.h"

using namespace kelvane;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::CopyExampleGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HeadlessSession::Settings run;
    try {
        run.input =
            ParseInputScript(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    } catch (const InputScriptError&) {
        return 0;
    }
    fuzz::RemoveSaves();
    run.engine.game_dir = fuzz::Folder();
    run.engine.seed = 1;
    HeadlessSession session(std::move(run));
    if (session.Start()) session.RunUntil(1500);
    return 0;
}
