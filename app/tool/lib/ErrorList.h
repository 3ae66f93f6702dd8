#pragma once

// The errors of one source file, collected so that a run reports them all: up to a limit,
// then one "too many errors" entry, after which the caller stops.

#include <cstddef>
#include <string>
#include <vector>

#include "ToolError.h"

namespace kelvane::tool {

class ErrorList {
public:
    static constexpr size_t kDefaultLimit = 50;

    explicit ErrorList(std::string file, size_t limit = kDefaultLimit)
        : file_(std::move(file)), limit_(limit) {}

    // Records an error; past the limit records "too many errors" instead, once.
    void Add(ToolError error);
    void Add(int line, std::string message) { Add(ToolError(file_, line, std::move(message))); }
    // True once the limit was passed: later errors are not recorded.
    bool Full() const { return full_; }
    bool Empty() const { return errors_.empty(); }
    const std::vector<ToolError>& Errors() const { return errors_; }

private:
    std::string file_;
    size_t limit_;
    bool full_ = false;
    std::vector<ToolError> errors_;
};

}  // namespace kelvane::tool
