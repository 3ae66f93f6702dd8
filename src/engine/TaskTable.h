#pragma once

// Maps task codes to their handlers. A code without a handler runs nothing.

#include <cstdint>
#include <functional>
#include <unordered_map>

namespace kelvane {

class TaskTable {
public:
    using Handler = std::function<void()>;

    void Register(int32_t code, Handler handler) { handlers_[code] = std::move(handler); }

    // Runs the handler of `code`; false when the code has none.
    bool Run(int32_t code) const {
        auto it = handlers_.find(code);
        if (it == handlers_.end()) return false;
        it->second();
        return true;
    }

private:
    std::unordered_map<int32_t, Handler> handlers_;
};

}  // namespace kelvane
