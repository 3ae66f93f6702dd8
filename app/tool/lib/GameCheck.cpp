/*
 * Drives the checker. Both entry points run the per-step checks over each script's live steps
 * only, then the whole-script shape check. CheckGame does this for every script entry of SCR.IFP,
 * with resource checks. CheckSource first assembles the source in memory and stops after reporting
 * assembly errors. It checks resources only when a game folder is given.
 */
#include "GameCheck.h"

#include "CheckedScript.h"
#include "GameFiles.h"
#include "ResourceCheck.h"
#include "ScriptAssembler.h"
#include "ScriptCheck.h"

namespace kelvane::tool {
namespace {

// Step by step, so that each script's problems come in step order.
void CheckScript(const CheckedScript& script, ResourceCheck* resources, CheckReport& report) {
    // Steps past the first end are not checked.
    for (size_t i = 0; i < script.LiveSteps(); ++i) {
        CheckStep(script, i, report);
        // resources is null for a source checked without a game folder, so only the step checks
        // run.
        if (resources) resources->CheckStep(script, i);
    }
    CheckScriptShape(script, report);
}

}  // namespace

void CheckGame(const std::filesystem::path& dir, CheckReport& report) {
    GameFiles game(dir, report);
    ResourceCheck resources(game, report);
    resources.CheckStartFiles();
    for (int number : game.ScriptNumbers()) {
        // Script returns null for entries it could not load, whose refusal was already reported;
        // those are skipped.
        if (const CheckedScript* script = game.Script(number)) {
            CheckScript(*script, &resources, report);
        }
    }
}

void CheckSource(const std::string& file, std::string_view source,
                 const std::optional<std::filesystem::path>& game, CheckReport& report) {
    Assembly assembly = AssembleSource(source, file);
    for (const ToolError& error : assembly.errors) {
        report.Error(Located(error.File(), error.Line()), error.Message());
    }
    // After any assembly error the model is not meaningful, so no script checks follow.
    if (!assembly.errors.empty()) return;
    CheckedScript script(file, std::move(assembly.model), std::move(assembly.stepLines));
    if (!game) {
        report.Note(file,
                    "no game folder given (--game): pictures, sounds and jumps into other "
                    "scripts are not checked");
        CheckScript(script, nullptr, report);
        return;
    }
    // With a game folder, the archives and the engine's start files are checked too, so their
    // problems appear in the source's report.
    GameFiles files(*game, report);
    ResourceCheck resources(files, report);
    resources.CheckStartFiles();
    CheckScript(script, &resources, report);
}

}  // namespace kelvane::tool
