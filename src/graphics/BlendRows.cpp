/*
 * Finds the blend kernel sets this processor can run, once on the first call: AVX2 when the CPU
 * reports it, then SSE2 unconditionally.
 */
#include "graphics/BlendRows.h"

#include <vector>

#include "graphics/BlendSets.h"

namespace kelvane {

std::span<const BlendRowSet> BlendRowSets() {
    static const std::vector<BlendRowSet> sets = [] {
        std::vector<BlendRowSet> found;
        if (__builtin_cpu_supports("avx2")) found.push_back(blend::kAvx2Rows);
        // Always pushed last, so the list is never empty and BestBlendRows' front() is valid.
        found.push_back(blend::kSse2Rows);
        return found;
    }();
    return sets;
}

}  // namespace kelvane
