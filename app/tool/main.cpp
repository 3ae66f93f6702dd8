// kelvane-tool: the authoring tool chain (archives and scripts).

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "ArchiveTool.h"
#include "FileIo.h"
#include "ScriptAssembler.h"
#include "ScriptDisassembler.h"
#include "ToolError.h"

namespace {

using namespace kelvane::tool;

constexpr const char* kUsage =
    "usage:\n"
    "  kelvane-tool pack MANIFEST -o ARCHIVE        build an IFP archive from a manifest\n"
    "  kelvane-tool list ARCHIVE                    list the entries of an archive\n"
    "  kelvane-tool extract ARCHIVE INDEX [--mask] -o FILE\n"
    "                                               write an entry's main (or mask) part\n"
    "  kelvane-tool asm SOURCE -o IMAGE             assemble a script source; every error\n"
    "                                               is reported, texts that do not show\n"
    "                                               whole are warned about\n"
    "  kelvane-tool dis IMAGE                       disassemble a compiled script to stdout\n"
    "  kelvane-tool --help                          show this text\n"
    "The script language and the manifest format: docs/script-language.md\n";

struct UsageError {
    std::string message;
};

struct Arguments {
    std::vector<std::string> positional;
    std::optional<std::string> output;
    bool mask = false;
};

Arguments ParseArguments(const std::vector<std::string>& args, const std::string& command) {
    Arguments parsed;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "-o") {
            if (i + 1 >= args.size()) throw UsageError{"-o needs a file name"};
            if (parsed.output) throw UsageError{"-o given twice"};
            parsed.output = args[++i];
        } else if (args[i] == "--mask" && command == "extract") {
            parsed.mask = true;
        } else if (args[i].size() > 1 && args[i][0] == '-') {
            throw UsageError{"unknown option '" + args[i] + "'"};
        } else {
            parsed.positional.push_back(args[i]);
        }
    }
    return parsed;
}

void Expect(const Arguments& a, size_t positional, bool output, const std::string& command) {
    if (a.positional.size() != positional) {
        throw UsageError{command + " takes " + std::to_string(positional) + " argument(s)"};
    }
    if (output != a.output.has_value()) {
        throw UsageError{command + (output ? " needs -o FILE" : " does not take -o")};
    }
}

int Run(const std::vector<std::string>& args) {
    const std::string& command = args[0];
    Arguments a = ParseArguments(args, command);
    if (command == "pack") {
        Expect(a, 1, true, command);
        WriteFileAtomically(*a.output, PackArchive(a.positional[0]));
    } else if (command == "list") {
        Expect(a, 1, false, command);
        std::cout << ListArchive(ReadArchiveInfo(a.positional[0]));
    } else if (command == "extract") {
        Expect(a, 2, true, command);
        const std::string& index = a.positional[1];
        if (index.empty() || index.size() > 4 ||
            index.find_first_not_of("0123456789") != std::string::npos ||
            std::stoi(index) >= kelvane::kIfpEntryCount) {
            throw UsageError{"INDEX must be a number in 0..2047"};
        }
        WriteFileAtomically(*a.output, ExtractPart(a.positional[0], std::stoi(index), a.mask));
    } else if (command == "asm") {
        Expect(a, 1, true, command);
        const std::string& source = a.positional[0];
        Assembly assembly = AssembleSource(ReadWholeFile(source), source);
        for (const ToolError& error : assembly.errors) std::cerr << error.what() << "\n";
        if (!assembly.errors.empty()) return 1;
        WriteFileAtomically(*a.output, assembly.image);
        for (const ToolError& warning : assembly.warnings) {
            std::cerr << Located(warning.File(), warning.Line())
                      << ": warning: " << warning.Message() << "\n";
        }
    } else if (command == "dis") {
        Expect(a, 1, false, command);
        std::cout << DisassembleScript(ReadWholeFile(a.positional[0]));
    } else {
        throw UsageError{"unknown command '" + command + "'"};
    }
    std::cout.flush();
    return std::cout ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
    }
    if (args.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    try {
        return Run(args);
    } catch (const UsageError& e) {
        std::cerr << "kelvane-tool: " << e.message << "\n" << kUsage;
        return 2;
    } catch (const ToolError& e) {
        std::cerr << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "kelvane-tool: " << e.what() << "\n";
        return 1;
    }
}
