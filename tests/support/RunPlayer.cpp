/*
 * Runs the built player through the shell and reports its exit status and standard-error text.
 * Each argument is single-quoted. Standard input and output go to /dev/null, and standard error
 * goes to a file in a scratch directory, which is read back after the command returns. A status of
 * -1 means the process did not exit normally.
 */
#include "support/RunPlayer.h"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "support/TestGame.h"

namespace kelvane::test {

namespace {

// Single quotes keep the shell from interpreting the argument. Each embedded quote closes the
// quoting, adds an escaped quote and reopens it, so it's becomes 'it'\''s'.
std::string Quote(const std::string& arg) {
    std::string quoted = "'";
    for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

PlayerResult RunPlayer(const std::vector<std::string>& args) {
    TempDir scratch;
    std::string command = Quote(KELVANE_PLAYER);
    for (const auto& arg : args) command += " " + Quote(arg);
    command += " 2>" + Quote((scratch / "stderr").string()) + " >/dev/null </dev/null";
    int raw = std::system(command.c_str());
    PlayerResult result;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream err(scratch / "stderr");
    std::stringstream text;
    text << err.rdbuf();
    result.err = text.str();
    return result;
}

}  // namespace kelvane::test
