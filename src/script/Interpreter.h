#pragma once

// The script task: fetches steps, resolves their operands and runs them until an
// instruction yields the tick.

#include <cstdint>
#include <string>

namespace kelvane {

class Engine;

class Interpreter {
public:
    // Work of one tick, measured as it is done: steps executed plus steps scanned by label
    // and marker searches, and pixels (each pixel of a picture decoded counts as
    // kDecodedPixelWork pixels drawn). A well-formed script does at most one pass over the
    // table, one label search and one scene change (a background, two characters with masks,
    // a show) between two yielding instructions; the bounds end a tick in which a loop
    // without a yielding instruction (or a missing if/else marker) would otherwise run for
    // ever, while a few hundred instructions that load nothing still run in one tick. Once a
    // tick has run out, the ticks that go on with the same run get an eighth of the pixel
    // bound, so that a loop of picture loads costs about one picture per tick.
    static constexpr int64_t kTickStepBudget = 4 * 65536;
    static constexpr int64_t kDecodedPixelWork = 16;
    static constexpr int64_t kScreenPixels = 800 * 600;
    static constexpr int64_t kTickPixelBudget = 128 * kScreenPixels;
    static constexpr int64_t kRunawayPixelBudget = kTickPixelBudget / 8;

    explicit Interpreter(Engine& engine) : engine_(engine) {}

    // TaskScript (task 0).
    void TaskScript();

    // The step of the first label step named `name`, or -1 (searching stops at the end step).
    int32_t GetLabelStep(const std::u16string& name) const;
    // The first else or end-if marker of `key` after CurStep, or -1.
    int32_t GetElseStep(int16_t key) const;

    // The replay's next scene (SceneTblPos + 1) from its first step; a scene whose script
    // cannot be loaded is passed over. After the last, back to the scene album.
    void PlayNextScene();

    // True when the last TaskScript ended on its work budget instead of a yield.
    bool RanOutOfBudget() const { return ran_out_; }

    // The decoded step registers.
    int32_t CurCode() const { return cur_code_; }
    int32_t CurFlag() const { return cur_flag_; }
    int16_t Arg1() const { return arg1_; }
    int16_t Arg2() const { return arg2_; }
    int16_t Arg3() const { return arg3_; }

private:
    // Fetches and decodes the step after CurStep.
    void Fetch();
    // Runs the decoded step; true when it yields the tick.
    bool Execute();

    bool Jump(bool call);
    bool Return();
    void IfStep();
    void Store(int16_t value);
    void Arithmetic();
    bool Display();
    bool Message();
    bool Select();
    bool WaitStep();
    bool SystemStep();
    bool EndOfScript();
    // The layers' pixel work since start-up.
    int64_t PixelWork() const;
    // Says once what kept the script from yielding.
    void WarnRunaway(int64_t steps, int64_t pixels);

    Engine& engine_;
    int32_t cur_code_ = 0;
    int32_t cur_flag_ = 0;
    int16_t raw_arg1_ = 0;
    int16_t arg1_ = 0;
    int16_t arg2_ = 0;
    int16_t arg3_ = 0;
    bool warned_runaway_ = false;
    bool ran_out_ = false;
    mutable int64_t scanned_ = 0;     // steps scanned by searches this tick
    int64_t pixel_work_at_start_ = 0;  // the layers' work when the tick began
};

}  // namespace kelvane
