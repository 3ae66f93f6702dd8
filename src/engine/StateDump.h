#pragma once

// The JSON state dump of the headless runner.

#include <cstdint>
#include <string>

namespace kelvane {

class Engine;

// `time` is virtual ms since start, `tick` the tick number.
std::string DumpState(const Engine& engine, uint32_t time, uint64_t tick);

}  // namespace kelvane
