#!/usr/bin/env python3
"""Draws every picture of the example game into docs/example/pictures/.

Python 3 standard library only; the PNG writer, the shape filler and the pixel font come
from the demo's picture script. Run it again after changing a picture:

    python3 docs/example/make_pictures.py

What each picture is for is explained in docs/authoring-guide.md; the numbers in the
comments below are the picture numbers of GRP.manifest.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # no cache files inside demo/art
sys.path.insert(0, os.path.join(HERE, "..", "..", "demo", "art"))

from make_pictures import (UPPER, Canvas, VGrad, circle, ellipse, grey_image,  # noqa: E402
                           rect, rrect, text_cells, text_width, write_png)

W, H = 800, 600
OUT = os.path.join(HERE, "pictures")

# The demo's font has capitals only; the menus need digits and arrows too.
FONT = dict(UPPER)
for key, rows in {
    "0": ".###. #..## #.#.# #.#.# ##..# #...# .###.",
    "1": "..#.. .##.. ..#.. ..#.. ..#.. ..#.. .###.",
    "2": ".###. #...# ....# ...#. ..#.. .#... #####",
    "3": "####. ....# ....# .###. ....# ....# ####.",
    "4": "...#. ..##. .#.#. #..#. ##### ...#. ...#.",
    "5": "##### #.... ####. ....# ....# #...# .###.",
    "/": "....# ...#. ...#. ..#.. .#... .#... #....",
    "<": "...#. ..#.. .#... #.... .#... ..#.. ...#.",
    ">": ".#... ..#.. ...#. ....# ...#. ..#.. .#...",
}.items():
    FONT[key] = rows.split()

INK = (40, 44, 70)
PAPER = (236, 232, 222)
LIT = (255, 214, 128)


def label(c, text, x, y, w, h, colour, scale=2):
    """Text centred in the box (x, y, w, h)."""
    tw = text_width(text, FONT, scale)
    cells, _ = text_cells(text, FONT, scale, x + (w - tw) / 2, y + (h - 7 * scale) / 2)
    c.fill(cells, colour)


def button(c, box, text, lit):
    x, y, w, h = box
    c.fill(rrect(x + 2, y + 3, x + w - 2, y + h - 3, 6), LIT if lit else (120, 124, 160))
    c.fill(rrect(x + 4, y + 5, x + w - 4, y + h - 5, 4), (70, 76, 150) if lit else INK)
    label(c, text, x, y, w, h, (255, 255, 255) if lit else (200, 204, 230))


def menu_pair(title, boxes):
    """A menu background and its highlight sheet: the same boxes, plain and lit."""
    sheets = []
    for lit in (False, True):
        c = Canvas(W, H, (0, 0, 0))
        c.fill(rect(0, 0, W, H), VGrad([(0, (44, 52, 96)), (H, (118, 98, 140))]))
        label(c, title, 0, 60, W, 60, PAPER, scale=5)
        for box, text in boxes:
            button(c, box, text, lit)
        sheets.append(c.px)
    return sheets


def save(name, w, h, channels, data):
    size = write_png(os.path.join(OUT, name), w, h, channels, data)
    print("%-22s %4d x %-4d %7d bytes" % (name, w, h, size))


# 7: the typing wipe. Dark pixels appear first: line 1 (rows up to 88, the name row with
# it), then line 2, then line 3, each from left to right, so that a page of n lines is
# fully typed when the engine's typing level reaches its end for n lines.
def wipe():
    def level(x, y):
        line = 0 if y < 89 else 1 if y < 117 else 2
        across = min(max((x - 34) / 744, 0.0), 1.0)
        return (106 * line + 42 * across) / 255

    save("msgwipe.png", W, 176, 1, grey_image(level, W, 176))


# 8 and its mask: the message frame over the bottom of the scene (y 424..599 on screen).
# Black in the mask is opaque, white transparent; the grey inside lets the scene show.
# No name plate: choices draw their first option where the name goes.
PANEL = (6, 4, 794, 172)


def panel(c, mask, oy):
    x0, y0, x1, y1 = PANEL
    c.fill(rrect(x0, y0 + oy, x1, y1 + oy, 14), (214, 204, 180))
    c.fill(rrect(x0 + 3, y0 + 3 + oy, x1 - 3, y1 - 3 + oy, 11), (28, 34, 64))
    if mask is not None:
        mask.fill(rrect(x0, y0 + oy, x1, y1 + oy, 14), (0,))
        mask.fill(rrect(x0 + 3, y0 + 3 + oy, x1 - 3, y1 - 3 + oy, 11), (80,))


def frame():
    c = Canvas(W, 176, (0, 0, 0))
    mask = Canvas(W, 176, (255,))
    panel(c, mask, 0)
    save("msgframe.png", W, 176, 3, c.px)
    save("msgframe-mask.png", W, 176, 1, mask.px)


# 10: the parts sheet of play. Row 32..63: eight 32 x 32 frames of the page-complete
# marker, each frame's top-left pixel being its transparent colour. Rows 424..599: the
# face of the floating message window, on lime (0, 255, 0), which is see-through there.
def parts():
    c = Canvas(W, H, (90, 90, 90))
    for f in range(8):
        bob = (0, 1, 2, 3, 3, 2, 1, 0)[f]
        cx, cy = 32 * f + 16, 32 + 15 + bob
        c.fill([(cx - 7, cy - 5), (cx + 7, cy - 5), (cx, cy + 5)], LIT)
    c.fill(rect(0, 424, W, H), (0, 255, 0))
    panel(c, None, 424)
    save("parts.png", W, H, 3, c.px)


# 11 and 12: the title screen and its highlight sheet. The engine copies the box of the
# item under the mouse (x 32..191, 40 rows each from y 320) from 12 onto 11.
TITLE_ITEMS = ("NEW GAME", "LOAD", "QUIT", "EXTRAS")


def title():
    for name, lit in (("title.png", False), ("title-lit.png", True)):
        c = Canvas(W, H, (0, 0, 0))
        c.fill(rect(0, 0, W, 380), VGrad([(0, (250, 190, 150)), (380, (250, 226, 200))]))
        c.fill(circle(600, 330, 70), (255, 244, 220))
        c.fill(rect(0, 380, W, H), VGrad([(380, (90, 150, 200)), (H, (40, 80, 140))]))
        label(c, "A PROMISE", 240, 120, 520, 60, INK, scale=6)
        label(c, "BY THE SEA", 240, 190, 520, 40, INK, scale=4)
        for i, text in enumerate(TITLE_ITEMS):
            button(c, (32, 320 + 40 * i, 160, 40), text, lit)
        save(name, W, H, 3, c.px)


# 13/14: the extras menu; 15/16: the music room (pieces 1..7).
def extras():
    items = [((32, 320, 160, 40), "MUSIC"), ((32, 360, 160, 40), "SCENES"),
             ((32, 400, 160, 40), "PICTURES"), ((0, 448, 160, 40), "BACK")]
    for name, px in zip(("extras.png", "extras-lit.png"), menu_pair("EXTRAS", items)):
        save(name, W, H, 3, px)
    pieces = [((280, 140 + 50 * i, 240, 50), "MUSIC %d" % (i + 1)) for i in range(7)]
    pieces.append(((10, 550, 70, 40), "BACK"))
    for name, px in zip(("music.png", "music-lit.png"), menu_pair("MUSIC ROOM", pieces)):
        save(name, W, H, 3, px)


# 21..25 / 31..35: album pages (six cells of 200 x 150 at x 54 and 312, y 47, 227, 407);
# 26 / 36: their parts: the lock cover at (16, 16), the hover frame at (16, 176) whose
# pixel (8, 8) is its transparent colour, and the lit buttons where the buttons are.
CELLS = [(54 + 258 * (e % 2), 47 + 180 * (e // 2)) for e in range(6)]
BUTTONS = [((20, 560, 80, 40), "BACK"), ((270, 560, 50, 40), "<"), ((330, 560, 50, 40), ">")]


def thumbnail(c, x, y, draw):
    """A scene drawn at a quarter of its size into the cell at (x, y)."""
    small = Canvas(W, H, (0, 0, 0))
    draw(small)
    for row in range(150):
        src = (row * 4) * W
        for col in range(200):
            i = (src + col * 4) * 3
            j = ((y + row) * W + x + col) * 3
            c.px[j:j + 3] = small.px[i:i + 3]


def album(kind, thumbs):
    for page in range(1, 6):
        c = Canvas(W, H, (0, 0, 0))
        c.fill(rect(0, 0, W, H), VGrad([(0, (60, 64, 100)), (H, (30, 32, 60))]))
        label(c, kind, 540, 60, 240, 40, PAPER, scale=3)
        label(c, "%d/5" % page, 540, 110, 240, 40, PAPER, scale=3)
        for e, (x, y) in enumerate(CELLS):
            c.fill(rect(x - 3, y - 3, x + 203, y + 153), (150, 150, 180))
            c.fill(rect(x, y, x + 200, y + 150), (20, 22, 40))
            if page == 1 and e in thumbs:
                thumbnail(c, x, y, thumbs[e])
        for box, text in BUTTONS:
            button(c, box, text, False)
        save("%s-page%d.png" % (kind.lower(), page), W, H, 3, c.px)
    c = Canvas(W, H, (0, 0, 0))
    c.fill(rect(16, 16, 216, 166), (70, 70, 90))
    label(c, "LOCKED", 16, 16, 200, 150, (150, 150, 170), scale=3)
    c.fill(rect(16, 176, 216, 326), LIT)
    c.fill(rect(21, 181, 211, 321), (255, 0, 255))  # the see-through colour
    for box, text in BUTTONS:
        button(c, box, text, True)
    save("%s-parts.png" % kind.lower(), W, H, 3, c.px)


# 41: a rule: black turns over first, so this one wipes from left to right.
def rule():
    save("rule-left.png", W, H, 1, grey_image(lambda x, y: x / W))


# 100, 101, 201: two backgrounds and one event picture (an album CG).
def draw_square(c):
    c.fill(rect(0, 0, W, H), VGrad([(0, (150, 200, 240)), (360, (220, 236, 248))]))
    for x in (90, 330, 570):
        c.fill(rect(x, 200, x + 140, 420), (200, 186, 170))
        c.fill(rect(x + 20, 230, x + 120, 300), (120, 150, 180))
    c.fill(rect(0, 420, W, H), (150, 140, 130))
    c.fill(ellipse(400, 520, 180, 40), (120, 170, 110))


def draw_beach(c):
    c.fill(rect(0, 0, W, H), VGrad([(0, (250, 150, 110)), (330, (250, 210, 170))]))
    c.fill(circle(400, 330, 60), (255, 236, 200))
    c.fill(rect(0, 330, W, 470), VGrad([(330, (200, 120, 120)), (470, (80, 90, 140))]))
    c.fill(rect(0, 470, W, H), (230, 200, 160))


def draw_promise(c):
    draw_beach(c)
    for cx, colour in ((330, (200, 80, 90)), (470, (60, 90, 150))):
        c.fill(circle(cx, 380, 34), (40, 30, 40))
        c.fill(rrect(cx - 40, 410, cx + 40, 600, 20), colour)
    c.fill(circle(400, 470, 14), (255, 230, 210))  # two hands together


def backgrounds():
    for name, draw in (("square.png", draw_square), ("beach.png", draw_beach),
                       ("cg-promise.png", draw_promise)):
        c = Canvas(W, H, (0, 0, 0))
        draw(c)
        save(name, W, H, 3, c.px)


# 150 and its mask: a character on a full 800 x 600 picture, centred, so that positions
# 1, 2 and 3 (x offset -200, 0, +200) put her left, in the middle and right.
def hana():
    c = Canvas(W, H, (255, 255, 255), track_alpha=True)
    c.fill(rrect(300, 300, 500, 640, 60), (200, 80, 90))    # dress
    c.fill(circle(400, 210, 80), (60, 40, 40))               # hair
    c.fill(ellipse(400, 230, 62, 70), (255, 230, 210))       # face
    c.fill(rrect(334, 140, 466, 200, 30), (60, 40, 40))      # fringe
    for x in (375, 425):
        c.fill(ellipse(x, 238, 7, 10), (50, 40, 60))         # eyes
    c.fill(ellipse(400, 275, 12, 5), (220, 110, 110))        # smile
    save("hana.png", W, H, 3, c.px)
    save("hana-mask.png", W, H, 1, c.mask_bytes())


def main():
    os.makedirs(OUT, exist_ok=True)
    wipe()
    frame()
    parts()
    title()
    extras()
    album("PICTURES", {0: draw_promise})
    album("SCENES", {0: draw_promise})
    rule()
    backgrounds()
    hana()


if __name__ == "__main__":
    main()
