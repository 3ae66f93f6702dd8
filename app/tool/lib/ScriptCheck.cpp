/*
 * Checks one compiled script for steps the engine would mishandle, and records each finding in a
 * CheckReport as an error or a warning. CheckScriptShape looks at the script as a whole. CheckStep
 * looks at one step: it first filters out unknown opcodes, then checks the immediate operands per
 * opcode, handing jumps, texts and if/else markers to the helpers in the anonymous namespace. All
 * checks read the script only through CheckedScript (Steps, LiveSteps, Where, the list lookups)
 * and skip any operand that Immediate does not return, so operands taken from variables are never
 * judged.
 */
#include "ScriptCheck.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "TextFit.h"
#include "archive/IfpFormat.h"

namespace kelvane::tool {
namespace {

// The opcodes CheckStep accepts; any other code gets a warning and no further checks.
constexpr uint8_t kKnownOpcodes[] = {OpBg,    OpChara,  OpDisp,   OpBgm,    OpSe,   OpJump, OpCall,
                                     OpLabel, OpReturn, OpLet,    OpAdd,    OpSub,  OpMul,  OpDiv,
                                     OpMod,   OpMsg,    OpSelect, OpIfEq,   OpIfNe, OpIfLt, OpIfGt,
                                     OpElse,  OpEndIf,  OpWait,   OpSystem, OpEnd};
// The system functions CheckStep accepts; any other immediate function number gets a warning.
constexpr int16_t kKnownSystemFunctions[] = {kSysTitleMenu, kSysCursor,      kSysFlag121,
                                             kSysPopup,     kSysFloatWindow, kSysRandom};

// Does a linear search of a fixed array, such as the known opcodes or the known system functions.
template <typename T, size_t N>
bool OneOf(const T (&known)[N], T value) {
    return std::find(std::begin(known), std::end(known), value) != std::end(known);
}

// Formats a byte as two upper-case hex digits with a 0x prefix, for example 0x1F; the longest
// result is 5 characters, which fits the 8-byte buffer.
std::string Hex(uint8_t code) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", code);
    return text;
}

// An if or else goes past the next else or end-if marker of its key; the search ends at
// the first end instruction, and without a marker the script restarts at step 0.
void CheckMarker(const CheckedScript& script, size_t at, CheckReport& report) {
    // Only live steps are scanned, so a marker placed after the first end instruction does not
    // count.
    const TScriptStep& step = script.Steps()[at];
    std::optional<int16_t> key = Immediate(step, 0);
    if (!key) return;
    for (size_t i = at + 1; i < script.LiveSteps(); ++i) {
        const TScriptStep& s = script.Steps()[i];
        // The marker's key is compared through its raw Arg1. For example, an ifeq with key 3 at
        // step 5 passes if an else or end-if with Arg1 3 comes anywhere after it.
        if ((s.Code == OpElse || s.Code == OpEndIf) && s.Arg1 == *key) return;
    }
    bool isElse = step.Code == OpElse;
    report.Error(script.Where(at),
                 std::string(isElse ? "else" : "if") + " (block key " + std::to_string(*key) +
                     ") has no later else or end-if marker of its key before the end "
                     "instruction: " +
                     (isElse ? "reaching it" : "when its condition fails, it") +
                     " restarts the script at step 0");
}

// Checks a jump or call whose jump-list item is immediate. A missing item is always an error. An
// undefined label is an error only when the target operand is the immediate 0, that is, a jump
// inside this script; a variable target reads as nullopt and is skipped.
void CheckJumpHere(const CheckedScript& script, size_t at, CheckReport& report) {
    const TScriptStep& step = script.Steps()[at];
    std::optional<int16_t> item = Immediate(step, 0);
    std::optional<int16_t> target = Immediate(step, 1);
    if (!item) return;
    std::optional<std::string> name = script.JumpItem(*item);
    const char* what = step.Code == OpJump ? "jump" : "call";
    if (!name) {
        report.Error(script.Where(at), std::string(what) + " names jump-list item #" +
                                           std::to_string(*item) +
                                           ", which does not exist: no label is found and "
                                           "the script restarts at step 0");
        return;
    }
    // A target in another script cannot be checked here, because DefinesLabel looks only at this
    // script's labels.
    if (target == 0 && !script.DefinesLabel(*name)) {
        report.Error(script.Where(at), std::string(what) + " to undefined label " +
                                           ShownItem(*name) + ": the script restarts at step 0");
    }
}

// Checks a msg or select step: the text-list item must exist, the text must fit as StepTextFit
// lays it out, and a msg's voice item must exist.
void CheckText(const CheckedScript& script, size_t at, CheckReport& report) {
    const TScriptStep& step = script.Steps()[at];
    std::optional<int16_t> index = Immediate(step, 0);
    if (!index) return;
    bool choice = step.Code == OpSelect;
    // The fit and voice checks are skipped when the text item is missing, because there would be
    // no text to lay out.
    if (!script.TextItem(*index)) {
        report.Error(script.Where(at), std::string(choice ? "choice" : "message") +
                                           " names text-list item #" + std::to_string(*index) +
                                           ", which does not exist: it shows nothing");
        return;
    }
    for (const FitProblem& problem : StepTextFit(script.Model(), step)) {
        // A fit problem that loses text is an error; one that only shows text differently is a
        // warning.
        if (problem.losesText) {
            report.Error(script.Where(at), problem.message);
        } else {
            report.Warning(script.Where(at), problem.message);
        }
    }
    std::optional<int16_t> voice = Immediate(step, 1);
    // A voice of -1 means no voice. A select step's second operand is not checked as a voice.
    if (!choice && voice && *voice != -1 && !script.VoiceItem(*voice)) {
        report.Error(script.Where(at), "voice-list item #" + std::to_string(*voice) +
                                           " does not exist: the voice table holds another "
                                           "script's name there, or none");
    }
}

}  // namespace

// Returns early when there is no end instruction, because the count of live steps used below
// depends on where the end is.
void CheckScriptShape(const CheckedScript& script, CheckReport& report) {
    if (!script.HasEnd()) {
        report.Error(script.Where(),
                     "no end instruction: after the last step the engine runs whatever steps an "
                     "earlier script left behind");
        return;
    }
    // The steps from LiveSteps() on are never run. For example, 10 steps of which 8 are live give
    // a warning placed at step 8: "2 steps follow the end instruction…".
    size_t dead = script.Steps().size() - script.LiveSteps();
    if (dead > 0) {
        report.Warning(
            script.Where(script.LiveSteps()),
            (dead == 1 ? std::string("1 step follows the end instruction and never runs")
                       : std::to_string(dead) + " steps follow the end instruction and never run") +
                ": jumps and blocks cannot reach past the first end");
    }
}

void CheckStep(const CheckedScript& script, size_t at, CheckReport& report) {
    const TScriptStep& step = script.Steps()[at];
    std::string where = script.Where(at);
    // An unknown opcode ends the checks for that step, so none of the operand checks below runs on
    // it.
    if (!OneOf(kKnownOpcodes, step.Code)) {
        report.Warning(where, "unknown opcode " + Hex(step.Code) + ": the engine skips this step");
        return;
    }
    switch (step.Code) {
        case OpBg:
            // Pictures must be in 0..kIfpEntryCount-1; only an immediate picture number is
            // checked.
            if (auto picture = Immediate(step, 0);
                picture && (*picture < 0 || *picture >= kIfpEntryCount)) {
                report.Error(where, "picture number " + std::to_string(*picture) +
                                        " is outside 0..2047: nothing is loaded");
            }
            break;
        case OpChara: {
            std::optional<int16_t> layer = Immediate(step, 0);
            std::optional<int16_t> picture = Immediate(step, 1);
            // A layer outside 0..2 gets only the layer warning; its picture is then not checked.
            if (layer && (*layer < 0 || *layer > 2)) {
                report.Warning(where, "character layer " + std::to_string(*layer) +
                                          " does nothing (the layers are 0, 1 and 2)");
            } else if (layer != 0 && picture && (*picture < 0 || *picture >= kIfpEntryCount)) {
                report.Error(where, "picture number " + std::to_string(*picture) +
                                        " is outside 0..2047: nothing is loaded");
            }
            break;
        }
        case OpDisp:
            if (auto effect = Immediate(step, 0);
                effect && *effect != 0 && *effect != 1 && (*effect < 41 || *effect > 46)) {
                report.Warning(where, "effect " + std::to_string(*effect) +
                                          " starts no transition: the new scene is composed "
                                          "but not shown (effects are 1 and 41..46)");
            }
            break;
        case OpSe:
            if (auto channel = Immediate(step, 0); channel && *channel != 1 && *channel != 2) {
                report.Warning(where, "effect channel " + std::to_string(*channel) +
                                          " does nothing (the channels are 1 and 2)");
            }
            break;
        case OpJump:
        case OpCall:
            CheckJumpHere(script, at, report);
            break;
        case OpMsg:
        case OpSelect:
            CheckText(script, at, report);
            break;
        case OpIfEq:
        case OpIfNe:
        case OpIfLt:
        case OpIfGt:
        case OpElse:
            CheckMarker(script, at, report);
            break;
        case OpSystem: {
            std::optional<int16_t> function = Immediate(step, 0);
            if (function && !OneOf(kKnownSystemFunctions, *function)) {
                report.Warning(where,
                               "system function " + std::to_string(*function) + " does nothing");
            } else if (function == kSysTitleMenu && script.Number() > 1) {
                report.Warning(where,
                               "the title menu is entered from script " +
                                   std::to_string(script.Number()) +
                                   ": after a scene replay the engine resumes script 1 at this "
                                   "step number");
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace kelvane::tool
