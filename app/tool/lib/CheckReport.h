#pragma once

// What the game checker found: one line per problem, "WHERE: error: MESSAGE" or
// "WHERE: warning: MESSAGE" (notes, which count as neither, say what was not checked), then
// a summary line with the counts. WHERE is "FILE.ksc:LINE" for a step of a source,
// "script N step S" for a step of a compiled script, or a script, file or archive as a whole.

#include <ostream>
#include <string>
#include <vector>

namespace kelvane::tool {

enum class Severity { Error, Warning, Note };

struct Problem {
    Severity severity;
    std::string where;
    std::string message;
};

class CheckReport {
public:
    void Error(std::string where, std::string message) {
        Add(Severity::Error, std::move(where), std::move(message));
    }
    void Warning(std::string where, std::string message) {
        Add(Severity::Warning, std::move(where), std::move(message));
    }
    void Note(std::string where, std::string message) {
        Add(Severity::Note, std::move(where), std::move(message));
    }

    const std::vector<Problem>& Problems() const { return problems_; }
    int Count(Severity severity) const;
    // "2 errors, 1 warning".
    std::string Summary() const;
    // Every problem line in the order found, then the summary.
    void Print(std::ostream& out) const;

private:
    void Add(Severity severity, std::string where, std::string message) {
        problems_.push_back({severity, std::move(where), std::move(message)});
    }

    std::vector<Problem> problems_;
};

}  // namespace kelvane::tool
