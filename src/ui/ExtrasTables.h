#pragma once

// The fixed tables of the extras: the pictures of the picture album and the scenes of the
// scene album, by page and entry.

#include <cstdint>

namespace kelvane {

constexpr int kAlbumPages = 5;
constexpr int kAlbumEntries = 6;
constexpr int kCgVariants = 5;

// The picture of `variant` (1..5) of `entry` (1..6) on `page` (1..5); -1 for an empty slot
// and for anything outside the table.
int16_t CgPicture(int page, int entry, int variant);

// The scene of `entry` (1..6) on `page` (1..5): 100 + 6 (page − 1) + entry; 0 outside.
int16_t SceneOf(int page, int entry);

}  // namespace kelvane
