#pragma once

// The page layout both albums share: six cells of 200 × 150 in two columns and three rows,
// and the back, previous and next buttons along the bottom; the lock cover and the hover
// frame come from the parts sheet.

#include <cstdint>

#include "platform/Platform.h"
#include "ui/ExtrasScreen.h"

namespace kelvane {

class Engine;

struct AlbumHit {
    enum class Kind { None, Entry, Back, Previous, Next };
    Kind kind = Kind::None;
    int entry = 0;  // 1..6 for Kind::Entry
};

// What lies under client point `p`: a button, or the cell of an entry (whether that entry
// can be opened is the album's to say).
AlbumHit HitAlbumPage(Point p);

// The top-left corner of entry `entry`'s cell.
Point AlbumCell(int entry);

// Draws the hover frame over a hit entry's cell, or a hit button's highlight, onto the
// screen image.
void HighlightAlbumHit(Engine& engine, const AlbumHit& hit);

// Covers a locked entry's cell on the background layer.
void CoverAlbumCell(Engine& engine, int entry);

}  // namespace kelvane
