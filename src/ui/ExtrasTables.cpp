/*
 * Holds the picture album's fixed table and computes scene numbers. Both lookups check their
 * 1-based arguments and turn them into 0-based indices.
 */
#include "ui/ExtrasTables.h"

namespace kelvane {
namespace {

// Each entry lists its variants from 1 upward, padded with -1. The viewer stops at the first -1,
// so an entry's pictures must sit together from variant 1.
constexpr int16_t kCgTable[kAlbumPages][kAlbumEntries][kCgVariants] = {
    {{201, -1, -1, -1, -1},
     {209, 210, -1, -1, -1},
     {206, 207, -1, -1, -1},
     {203, 204, -1, -1, -1},
     {241, 242, -1, -1, -1},
     {212, 213, -1, -1, -1}},
    {{270, 271, -1, -1, -1},
     {273, 274, -1, -1, -1},
     {217, 218, -1, -1, -1},
     {282, 283, -1, -1, -1},
     {246, -1, -1, -1, -1},
     {220, 221, -1, -1, -1}},
    {{223, 224, -1, -1, -1},
     {226, 227, -1, -1, -1},
     {229, 230, -1, -1, -1},
     {248, -1, -1, -1, -1},
     {261, 262, -1, -1, -1},
     {232, 233, -1, -1, -1}},
    {{235, 236, -1, -1, -1},
     {238, 239, -1, -1, -1},
     {250, -1, -1, -1, -1},
     {252, 253, -1, -1, -1},
     {258, 259, -1, -1, -1},
     {255, 256, -1, -1, -1}},
    {{244, -1, -1, -1, -1},
     {264, 265, 266, -1, -1},
     {268, -1, -1, -1, -1},
     {276, 277, -1, -1, -1},
     {279, 280, -1, -1, -1},
     {215, -1, -1, -1, -1}},
};

bool InTable(int page, int entry) {
    return page >= 1 && page <= kAlbumPages && entry >= 1 && entry <= kAlbumEntries;
}

}  // namespace

int16_t CgPicture(int page, int entry, int variant) {
    // A bad page, entry or variant gives -1, the same as an empty slot, so callers handle both
    // alike.
    if (!InTable(page, entry) || variant < 1 || variant > kCgVariants) return -1;
    return kCgTable[page - 1][entry - 1][variant - 1];
}

int16_t SceneOf(int page, int entry) {
    if (!InTable(page, entry)) return 0;
    // For example, page 2, entry 3 gives 100 + 6 + 3 = 109. Pages 1..5 give scenes 101..130.
    return static_cast<int16_t>(100 + kAlbumEntries * (page - 1) + entry);
}

}  // namespace kelvane
