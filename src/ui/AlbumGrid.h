#pragma once

// The page layout both albums share: six cells of 200 × 150 in two columns and three rows,
// and the back, previous and next buttons along the bottom; the lock cover and the hover
// frame come from the parts sheet.

#include <cstdint>
#include <functional>

#include "platform/Platform.h"
#include "ui/ExtrasScreen.h"

namespace kelvane {

class Engine;
struct EngineState;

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

// A wait task's frame of an album page: the scene, the highlight of what lies under the
// pointer (an entry only when `unlocked` says it opens) and the window. Returns that hit.
AlbumHit ShowAlbumPage(Engine& engine, const std::function<bool(int entry)>& unlocked);

// A click on previous or next turns the page (wrapping from 1 to 5 and back) and shows it
// again through `page_task`; back goes to the album menu; anything else does nothing.
void ClickAlbumButton(EngineState& state, const AlbumHit& hit, int32_t page_task);

// Covers a locked entry's cell on the background layer.
void CoverAlbumCell(Engine& engine, int entry);

}  // namespace kelvane
