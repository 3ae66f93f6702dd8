// The assembler's entry points: parse, build, write, and warn about texts that do not show
// whole.

#include "ScriptAssembler.h"

#include <stdexcept>

#include "AsmProgram.h"
#include "ErrorList.h"
#include "TextFit.h"

namespace kelvane::tool {

Assembly AssembleSource(std::string_view source, const std::string& file) {
    Assembly result;
    ErrorList errors(file);
    AsmProgram program = ParseScriptSource(source, file, errors);
    if (!errors.Full()) result.model = BuildImageModel(program, errors);
    if (errors.Empty()) {
        try {
            result.image = WriteImage(result.model);
        } catch (const std::invalid_argument& e) {
            errors.Add(0, e.what());
        }
    }
    result.errors = errors.Errors();
    if (!result.errors.empty()) return result;
    for (const AsmStep& step : program.steps) result.stepLines.push_back(step.line);
    for (size_t i = 0; i < result.model.steps.size(); ++i) {
        for (const FitProblem& problem : StepTextFit(result.model, result.model.steps[i])) {
            result.warnings.emplace_back(file, result.stepLines[i], problem.message);
        }
    }
    return result;
}

ImageModel AssembleScript(std::string_view source, const std::string& file) {
    Assembly assembly = AssembleSource(source, file);
    // Only the first error is thrown; the other errors and all warnings are dropped.
    if (!assembly.errors.empty()) throw assembly.errors.front();
    return std::move(assembly.model);
}

std::string AssembleScriptImage(std::string_view source, const std::string& file) {
    Assembly assembly = AssembleSource(source, file);
    if (!assembly.errors.empty()) throw assembly.errors.front();
    return std::move(assembly.image);
}

}  // namespace kelvane::tool
