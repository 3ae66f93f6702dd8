/*
 * Maps the layout shared by both albums onto hits, highlights and covers. HitAlbumPage turns a
 * client point into an AlbumHit. ShowAlbumPage runs that hit each wait-task tick, drops an entry
 * the album's callback calls locked, and has HighlightAlbumHit draw the rest onto the screen
 * image. ClickAlbumButton turns a clicked button into a new page and task code in EngineState.
 * CoverAlbumCell draws onto the background layer instead, so it runs in the display task before
 * the scene is composed; highlights go onto the screen image, which BeginExtrasFrame resets every
 * tick.
 */
#include "ui/AlbumGrid.h"

#include "engine/Engine.h"
#include "ui/ExtrasTables.h"

namespace kelvane {
namespace {

constexpr int32_t kCellWidth = 200;
constexpr int32_t kCellHeight = 150;
// Origins of the 2 × 3 grid. Each cell spans kCellWidth × kCellHeight from its origin, which
// leaves a 58-pixel gap between the columns (254 to 311) and 30-pixel gaps between the rows, where
// no entry is hit.
constexpr int32_t kColumnLeft[] = {54, 312};
constexpr int32_t kRowTop[] = {47, 227, 407};
// Source corners in the parts sheet: the lock cover drawn over locked cells, and the hover frame
// drawn over the cell under the pointer.
constexpr Point kLockCover{16, 16};
constexpr Point kHoverFrame{16, 176};
// The hover frame's transparent colour is its own pixel here.
constexpr Point kHoverKey{kHoverFrame.x + 8, kHoverFrame.y + 8};

constexpr ScreenBox kBack{20, 560, 80, 40};
constexpr ScreenBox kPrevious{270, 560, 50, 40};
constexpr ScreenBox kNext{330, 560, 50, 40};

// Buttons are hit on their box, edges included.
bool InButton(Point p, ScreenBox box) {
    return p.x >= box.x && p.x < box.x + box.width && p.y >= box.y && p.y < box.y + box.height;
}

// Steps of one wrap exactly: from page 1, −1 gives kAlbumPages (5), and from page 5, +1 gives 1.
int32_t TurnAlbumPage(int32_t page, int delta) {
    int32_t turned = page + delta;
    if (turned < 1) return kAlbumPages;
    if (turned > kAlbumPages) return 1;
    return turned;
}

}  // namespace

AlbumHit HitAlbumPage(Point p) {
    AlbumHit hit;
    int column = 0;
    int row = 0;
    // A coordinate outside every column or row leaves its index 0, so no entry is hit.
    for (int c = 0; c < 2; ++c) {
        if (p.x >= kColumnLeft[c] && p.x < kColumnLeft[c] + kCellWidth) column = c + 1;
    }
    for (int r = 0; r < 3; ++r) {
        if (p.y >= kRowTop[r] && p.y < kRowTop[r] + kCellHeight) row = r + 1;
    }
    // Example: (320, 250) lies in column 2 (312..511) and row 2 (227..376), so the entry is
    // 2·(2−1)+2 = 4.
    if (column != 0 && row != 0) hit = {AlbumHit::Kind::Entry, 2 * (row - 1) + column};
    // Each later test overwrites the hit, so a button would win over a cell. The buttons start at
    // y 560 and the last row ends at 556, so the two never overlap here.
    if (InButton(p, kBack)) hit = {AlbumHit::Kind::Back, 0};
    if (InButton(p, kPrevious)) hit = {AlbumHit::Kind::Previous, 0};
    if (InButton(p, kNext)) hit = {AlbumHit::Kind::Next, 0};
    return hit;
}

Point AlbumCell(int entry) {
    // Expects entry 1..6. For example, entry 5 gives column (4 % 2) = 0 and row 4 / 2 = 2, so its
    // corner is (54, 407).
    return {kColumnLeft[(entry - 1) % 2], kRowTop[(entry - 1) / 2]};
}

void HighlightAlbumHit(Engine& engine, const AlbumHit& hit) {
    Layers& layers = engine.GetLayers();
    switch (hit.kind) {
        case AlbumHit::Kind::Entry: {
            const TABitmap& parts = layers.PartsBmp;
            // A parts sheet too small to hold the frame has nothing to draw.
            if (!parts.Is32() || parts.Width() <= kHoverKey.x || parts.Height() <= kHoverKey.y) {
                return;
            }
            // The pixel is read as four bytes in blue, green, red order, which is why the Rgb
            // below takes key[2], key[1], key[0]. The Is32 check above guarantees the four bytes.
            const uint8_t* key = parts.Row(kHoverKey.y) + 4 * kHoverKey.x;
            Point cell = AlbumCell(hit.entry);
            // Copies the frame onto the cell, skipping pixels of the key colour so the cell's
            // picture shows through the frame.
            layers.PartsBmp.CopyRectKeyed(cell.x, cell.y, kCellWidth, kCellHeight, kHoverFrame.x,
                                          kHoverFrame.y, layers.ScreenBmp,
                                          Rgb{key[2], key[1], key[0]});
            break;
        }
        case AlbumHit::Kind::Back:
            HighlightBox(engine, kBack);
            break;
        case AlbumHit::Kind::Previous:
            HighlightBox(engine, kPrevious);
            break;
        case AlbumHit::Kind::Next:
            HighlightBox(engine, kNext);
            break;
        case AlbumHit::Kind::None:
            break;
    }
}

AlbumHit ShowAlbumPage(Engine& engine, const std::function<bool(int entry)>& unlocked) {
    BeginExtrasFrame(engine);
    AlbumHit hit = HitAlbumPage(engine.State().input.CursorMain);
    // A locked entry becomes a None hit, so it gets no highlight and its click does nothing.
    if (hit.kind == AlbumHit::Kind::Entry && !unlocked(hit.entry)) hit = {};
    HighlightAlbumHit(engine, hit);
    engine.FormPaint();
    return hit;
}

void ClickAlbumButton(EngineState& state, const AlbumHit& hit, int32_t page_task) {
    switch (hit.kind) {
        case AlbumHit::Kind::Previous:
            // Setting page_task reruns the display task, so the turned page's background and
            // covers are rebuilt.
            state.AlbumPage = TurnAlbumPage(state.AlbumPage, -1);
            state.TaskCode = page_task;
            break;
        case AlbumHit::Kind::Next:
            state.AlbumPage = TurnAlbumPage(state.AlbumPage, 1);
            state.TaskCode = page_task;
            break;
        case AlbumHit::Kind::Back:
            state.TaskCode = kTaskDispAlbumMenu;
            break;
        case AlbumHit::Kind::Entry:
        case AlbumHit::Kind::None:
            break;
    }
}

void CoverAlbumCell(Engine& engine, int entry) {
    Layers& layers = engine.GetLayers();
    Point cell = AlbumCell(entry);
    // Drawn on BgBmp, so the cover becomes part of the composed scene. Each tick's screen image
    // then starts from that scene.
    layers.PartsBmp.CopyRect(cell.x, cell.y, kCellWidth, kCellHeight, kLockCover.x, kLockCover.y,
                             layers.BgBmp);
}

}  // namespace kelvane
