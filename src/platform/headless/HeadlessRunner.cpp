/*
 * Runs one headless session from the run options. It loads the input script and builds the
 * session, then optionally records the sound to a WAV file. Ticks are stepped until the run time
 * is reached, the engine closes, or a stopped engine has nothing left to deliver. After each step,
 * Captures writes every screenshot and state dump whose time has passed. The exit status is 2 for
 * an unreadable or invalid script, 1 for a failed start, an exception or a reported error, and 0
 * otherwise.
 */
#include "platform/headless/HeadlessRunner.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/StateDump.h"
#include "platform/headless/HeadlessSession.h"
#include "platform/headless/PngWriter.h"
#include "platform/headless/WavWriter.h"

namespace kelvane {
namespace {

// Writes each capture whose moment has come, once.
class Captures {
public:
    // Keeps one done flag per capture, in the order of the option lists. options_ is a reference,
    // so the options must outlive this object.
    explicit Captures(const RunOptions& options) : options_(options) {
        shots_done_.resize(options.shots.size());
        float_done_.resize(options.float_shots.size());
        states_done_.resize(options.states.size());
    }

    void Take(HeadlessSession& session) {
        uint32_t t = session.Time();
        // A capture falls due at the first step whose time is at or past its ms. A moment between
        // ticks therefore gets the next tick's picture, and each capture is written only once.
        auto due = [t](const RunOptions::Capture& c, std::vector<bool>& done, size_t i) {
            if (done[i] || c.ms > t) return false;
            done[i] = true;
            return true;
        };
        for (size_t i = 0; i < options_.shots.size(); ++i) {
            if (due(options_.shots[i], shots_done_, i)) {
                WritePng(options_.shots[i].file, session.Platform().Surface(WindowId::Main).View());
            }
        }
        for (size_t i = 0; i < options_.float_shots.size(); ++i) {
            if (due(options_.float_shots[i], float_done_, i)) {
                WritePng(options_.float_shots[i].file,
                         session.Platform().Surface(WindowId::Float).View());
            }
        }
        for (size_t i = 0; i < options_.states.size(); ++i) {
            if (due(options_.states[i], states_done_, i)) {
                std::ofstream out(options_.states[i].file, std::ios::binary);
                out << DumpState(session.GetEngine(), t, session.TickNumber());
                // Checked after writing, so both a failed open and a failed write throw.
                // RunHeadless turns that into status 1.
                if (!out) {
                    throw std::runtime_error("cannot write " + options_.states[i].file.string());
                }
            }
        }
    }

private:
    const RunOptions& options_;
    std::vector<bool> shots_done_, float_done_, states_done_;
};

std::optional<std::vector<InputEvent>> LoadInput(const RunOptions& options) {
    // Without an input file the run has no events; that is not a failure. nullopt means the
    // failure was already reported.
    if (!options.input) return std::vector<InputEvent>{};
    std::ifstream in(*options.input, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "kelvane: cannot read %s\n", options.input->c_str());
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        return ParseInputScript(text.str(), options.input->string());
    } catch (const InputScriptError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return std::nullopt;
    }
}

}  // namespace

int RunHeadless(const RunOptions& options) {
    auto input = LoadInput(options);
    if (!input) return 2;
    HeadlessSession::Settings settings;
    settings.engine.game_dir = options.game_dir;
    settings.engine.seed = options.seed;
    settings.engine.save_dir = options.save_dir;
    settings.engine.installed_game = options.installed_game;
    settings.tick_ms = options.tick_ms;
    settings.clock_start = options.clock_start;
    settings.input = std::move(*input);
    settings.screen = {static_cast<int32_t>(options.screen_width),
                       static_cast<int32_t>(options.screen_height)};
    std::unique_ptr<WavWriter> wav;  // outlives the session that records into it
    HeadlessSession session(std::move(settings));

    // The recording starts with the sound, before start-up.
    if (options.audio_out) {
        try {
            wav = std::make_unique<WavWriter>(*options.audio_out);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "kelvane: %s\n", e.what());
            return 1;
        }
        session.Platform().Audio().RecordTo(wav.get());
    }
    // A start failure returns before the loop, so no capture is taken.
    if (!session.Start()) return 1;

    try {
        Captures captures(options);
        for (;;) {
            // Checked before stepping, so no tick at or past run_ms ever runs.
            if (options.run_ms && session.NextTime() >= *options.run_ms) {
                // The clock has advanced run_ms when the close path runs.
                session.Platform().Audio().CatchUp(*options.run_ms);
                session.GetEngine().Shutdown();
                break;
            }
            bool open = session.Step();
            // Captures are still taken after the step on which the engine closed.
            captures.Take(session);
            if (!open) break;
            // A stopped engine with nothing left to deliver can never close by itself.
            if (!options.run_ms && !session.Platform().TickEnabled() &&
                !session.Platform().HasPendingInput()) {
                break;
            }
        }
        // The platform's recording is set to null before Finish, so the file is completed only
        // after the recording has been detached.
        session.Platform().Audio().RecordTo(nullptr);
        if (wav) wav->Finish();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kelvane: %s\n", e.what());
        return 1;
    }
    return session.Platform().ErrorReported() ? 1 : 0;
}

}  // namespace kelvane
