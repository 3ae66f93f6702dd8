/*
 * Keeps scene keys in SceneTbl positions 1..80, filling them from the front; position 0 is never
 * used.
 */
#include "script/SceneList.h"

namespace kelvane {

int32_t AddSceneTbl(EngineState& state, int32_t key) {
    for (int i = 1; i <= kSceneListPositions; ++i) {
        // A key found before any free position gives -1.
        if (state.SceneTbl[i] == key) return -1;
        if (state.SceneTbl[i] == 0) {
            state.SceneTbl[i] = key;
            return i;
        }
    }
    return 0;
}

int32_t GetSceneTbl(const EngineState& state, int32_t key) {
    for (int i = 1; i <= kSceneListPositions; ++i) {
        if (state.SceneTbl[i] == key) return i;
    }
    return -1;
}

}  // namespace kelvane
