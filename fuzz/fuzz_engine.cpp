// The whole engine: the input is the compiled script 1 of a game whose pictures are the
// example game's; it runs headless for at most 300 ticks with clicks, Control and a menu
// command coming in, or until it runs round without yielding. Screen effects are off and
// text is instant, so that the ticks go to the script rather than to fades.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzFolder.h"
#include "archive/IfpFormat.h"
#include "engine/SysBlock.h"
#include "platform/headless/HeadlessSession.h"
#include "platform/headless/InputScript.h"

using namespace kelvane;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::CopyExampleGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    IfpDirectory dir{};
    dir[1] = {kKindScript, 0, kIfpDataStart, static_cast<int32_t>(size), 0};
    std::vector<uint8_t> archive(kIfpDataStart, 0);
    WriteIfpDirectory(dir, archive.data() + kIfpHeaderSize);
    archive.insert(archive.end(), data, data + size);
    fuzz::WriteFile("SCR.IFP", archive);
    // Written anew each time: the close at the end of a run writes the system file.
    SysBlock sys;
    sys.SetDefaults();
    sys.SetEffectsOn(false);
    sys.SetTextSpeed(3);
    fuzz::WriteFile("Save00.dat", sys.Bytes());

    HeadlessSession::Settings run;
    run.engine.game_dir = fuzz::Folder();
    run.engine.seed = 1;
    run.input = ParseInputScript(
        "100 click 400 300\n200 key Return down\n210 key Return up\n400 key Control down\n"
        "700 key Control up\n800 menu ItemMsgAuto\n900 wheel up\n950 click 400 500\n",
        "fuzz");
    HeadlessSession session(std::move(run));
    if (!session.Start()) return 0;
    // A script caught in a loop repeats the same work every tick: three such ticks (the first
    // on the full bound, the others on the reduced one) show all it does.
    int runaway = 0;
    for (int tick = 0; tick < 300 && runaway < 3 && session.Step(); ++tick) {
        if (session.GetEngine().GetInterpreter().RanOutOfBudget()) ++runaway;
    }
    return 0;
}
