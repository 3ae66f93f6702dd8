// kelvane-tool: the authoring tool chain (archives and scripts).

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "ArchiveTool.h"
#include "CheckReport.h"
#include "FileIo.h"
#include "GameCheck.h"
#include "ScriptAssembler.h"
#include "ScriptDisassembler.h"
#include "ToolError.h"

namespace {

using namespace kelvane::tool;

// Printed to stdout for --help and to stderr after a usage error.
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
    "  kelvane-tool check GAME_DIR                  check a game folder: scripts, pictures,\n"
    "                                               sounds\n"
    "  kelvane-tool check SOURCE.ksc [--game GAME_DIR]\n"
    "                                               check a script source, and with a game\n"
    "                                               folder what it uses there\n"
    "                                               check prints one line per problem and a\n"
    "                                               summary; status 1 when it found an error\n"
    "  kelvane-tool --help                          show this text\n"
    "The script language and the manifest format: docs/script-language.md\n";

// Thrown for a bad command line; main prints it with the usage text and returns status 2, while a
// ToolError returns 1.
struct UsageError {
    std::string message;
};

// positional leaves out the command name, which ParseArguments skips as args[0].
struct Arguments {
    std::vector<std::string> positional;
    std::optional<std::string> output;
    std::optional<std::string> game;
    bool mask = false;
};

// "-o" is accepted for every command, "--game" only for check and "--mask" only for extract;
// anywhere else they hit the unknown-option error. A lone "-" and anything not starting with '-'
// are kept as positionals.
Arguments ParseArguments(const std::vector<std::string>& args, const std::string& command) {
    Arguments parsed;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "-o" || (args[i] == "--game" && command == "check")) {
            std::optional<std::string>& value = args[i] == "-o" ? parsed.output : parsed.game;
            if (i + 1 >= args.size()) throw UsageError{args[i] + " needs a value"};
            // A repeated option is refused rather than letting the later value win.
            if (value) throw UsageError{args[i] + " given twice"};
            value = args[++i];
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

// Requires the exact positional count, and -o present exactly when the command writes a file.
void Expect(const Arguments& a, size_t positional, bool output, const std::string& command) {
    if (a.positional.size() != positional) {
        throw UsageError{command + " takes " + std::to_string(positional) + " argument(s)"};
    }
    if (output != a.output.has_value()) {
        throw UsageError{command + (output ? " needs -o FILE" : " does not take -o")};
    }
}

bool IsSource(const std::string& path) {
    // Compares the last four characters case-insensitively, so "A.KSC" counts, and a path shorter
    // than four characters never does.
    std::string end = path.size() >= 4 ? path.substr(path.size() - 4) : "";
    for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return end == ".ksc";
}

int Check(const Arguments& a) {
    Expect(a, 1, false, "check");
    const std::string& target = a.positional[0];
    CheckReport report;
    // A .ksc path is taken as a source even when it names a folder, and --game must then be an
    // existing folder.
    if (IsSource(target)) {
        std::optional<std::filesystem::path> game;
        if (a.game) {
            if (!std::filesystem::is_directory(*a.game)) {
                throw UsageError{"--game: '" + *a.game + "' is not a folder"};
            }
            game = *a.game;
        }
        CheckSource(target, ReadWholeFile(target), game, report);
    } else if (std::filesystem::is_directory(target)) {
        if (a.game) throw UsageError{"--game goes with a script source, not a game folder"};
        CheckGame(target, report);
    } else {
        throw UsageError{"check takes a game folder or a .ksc source; '" + target + "' is neither"};
    }
    report.Print(std::cout);
    std::cout.flush();
    // Status 1 when an error was found or the write to stdout failed; warnings alone give 0.
    return report.Count(Severity::Error) > 0 || !std::cout ? 1 : 0;
}

int Run(const std::vector<std::string>& args) {
    const std::string& command = args[0];
    Arguments a = ParseArguments(args, command);
    // check returns its own status, which already includes the flush and the stream test.
    if (command == "check") return Check(a);
    if (command == "pack") {
        Expect(a, 1, true, command);
        WriteFileAtomically(*a.output, PackArchive(a.positional[0]));
    } else if (command == "list") {
        Expect(a, 1, false, command);
        std::cout << ListArchive(ReadArchiveInfo(a.positional[0]));
    } else if (command == "extract") {
        Expect(a, 2, true, command);
        const std::string& index = a.positional[1];
        // The four-digit cap keeps std::stoi from overflowing before the range test, and the
        // short-circuit order runs stoi only on a non-empty, all-digit string.
        if (index.empty() || index.size() > 4 ||
            index.find_first_not_of("0123456789") != std::string::npos ||
            std::stoi(index) >= kelvane::kIfpEntryCount) {
            throw UsageError{"INDEX must be a number in 0..2047"};
        }
        WriteFileAtomically(*a.output, ExtractPart(a.positional[0], std::stoi(index), a.mask));
    } else if (command == "asm") {
        Expect(a, 1, true, command);
        const std::string& source = a.positional[0];
        // Every error is printed before the command gives up, and no image is written while any
        // remain; warnings are printed only after the image is written.
        Assembly assembly = AssembleSource(ReadWholeFile(source), source);
        for (const ToolError& error : assembly.errors) std::cerr << error.what() << "\n";
        if (!assembly.errors.empty()) return 1;
        WriteFileAtomically(*a.output, assembly.image);
        for (const ToolError& warning : assembly.warnings) {
            // Warnings are built from Located and Message rather than what(), so the "warning:"
            // tag sits between the location and the text.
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
    // A failed write to stdout, such as a closed pipe, turns into status 1 after the flush.
    return std::cout ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // The program name is dropped, so args[0] is the command.
    std::vector<std::string> args(argv + 1, argv + argc);
    // --help or -h anywhere wins over every other argument, even an unknown command.
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
    }
    // Running with no arguments is a usage error: the usage text goes to stderr with status 2.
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
        // ToolError's what() already carries the file and line, so no program prefix is added.
        std::cerr << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        // Any other standard exception, such as one from std::filesystem, gets the program name as
        // a prefix.
        std::cerr << "kelvane-tool: " << e.what() << "\n";
        return 1;
    }
}
