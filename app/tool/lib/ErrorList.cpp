#include "ErrorList.h"

namespace kelvane::tool {

void ErrorList::Add(ToolError error) {
    if (full_) return;
    if (errors_.size() < limit_) {
        errors_.push_back(std::move(error));
        return;
    }
    full_ = true;
    errors_.emplace_back(file_, 0, "too many errors, stopping after " + std::to_string(limit_));
}

}  // namespace kelvane::tool
