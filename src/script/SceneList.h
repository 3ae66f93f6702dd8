#pragma once

// The scene replay list that the scene album fills and the end of a script walks.

#include <cstdint>

#include "engine/EngineState.h"

namespace kelvane {

// The first 80 positions are searched.
constexpr int kSceneListPositions = 80;

// Adds `key` at the first free position: its position 1..80, −1 when the key is already
// listed (a key of 0 matches the first free position, so it gives −1), 0 when full.
int32_t AddSceneTbl(EngineState& state, int32_t key);
// The position 1..80 of `key`, or −1.
int32_t GetSceneTbl(const EngineState& state, int32_t key);

}  // namespace kelvane
