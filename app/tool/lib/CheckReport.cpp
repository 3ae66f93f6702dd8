/*
 * Turns the problems collected by CheckReport into text: each is printed as its location, severity
 * word and message in the order it was added, and a summary line follows that counts errors and
 * warnings only, so notes are printed but never counted.
 */
#include "CheckReport.h"

#include <algorithm>

namespace kelvane::tool {
namespace {

// Note breaks out of the switch to the shared return after it, so it prints as "note".
const char* SeverityName(Severity severity) {
    switch (severity) {
        case Severity::Error:
            return "error";
        case Severity::Warning:
            return "warning";
        case Severity::Note:
            break;
    }
    return "note";
}

// Adds "s" unless the count is exactly 1, so 0 gives "0 errors" and 1 gives "1 warning".
std::string Counted(int count, const std::string& noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

}  // namespace

int CheckReport::Count(Severity severity) const {
    return static_cast<int>(
        std::count_if(problems_.begin(), problems_.end(),
                      [&](const Problem& p) { return p.severity == severity; }));
}

std::string CheckReport::Summary() const {
    return Counted(Count(Severity::Error), "error") + ", " +
           Counted(Count(Severity::Warning), "warning");
}

void CheckReport::Print(std::ostream& out) const {
    for (const Problem& p : problems_) {
        out << p.where << ": " << SeverityName(p.severity) << ": " << p.message << "\n";
    }
    out << Summary() << "\n";
}

}  // namespace kelvane::tool
