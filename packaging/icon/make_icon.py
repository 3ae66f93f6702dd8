#!/usr/bin/env python3
"""Draws kelvane's application icon in the sizes of the hicolor theme.

The demo title's night sky in a rounded tile: a crescent moon, stars, a hill with a lone
tree and a message window across the bottom. Drawn with the demo pictures' scan converter
(demo/art/make_pictures.py), so the edges are anti-aliased the same way; the tile's corners
are transparent.

    python3 packaging/icon/make_icon.py        # writes packaging/icon/kelvane-<N>.png
"""

import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "demo", "art"))
import make_pictures as art  # noqa: E402

SIZES = (16, 32, 48, 64, 128, 256)
MODEL = 256  # shapes are given on a 256 × 256 tile


def draw(size):
    c = art.Canvas(size, size, (0, 0, 0), track_alpha=True)
    c.xf = (size / MODEL, 0.0, 0.0)
    tile = art.rrect(8, 8, 248, 248, 44)
    inside = c.coverage(tile)
    c.fill(tile, art.VGrad([(8, (8, 12, 40)), (120, (24, 32, 86)), (200, (84, 60, 126)),
                            (248, (170, 108, 132))]))
    art.halo(c, 84, 80, 30, 70, (170, 180, 255), steps=8, strength=0.05)
    shadow = c.coverage(art.circle(84 + 28 * 0.38, 80 - 28 * 0.18, 28 * 0.92))
    moon = art.circle(84, 80, 28)
    c.fill(moon, (255, 244, 210), clip=art.cut(c.coverage(moon), shadow))
    rng = random.Random(3)
    for _ in range(14):
        x, y = rng.uniform(130, 232), rng.uniform(28, 120)
        r = rng.uniform(1.6, 3.4)
        c.fill(art.circle(x, y, r), (255, 250, 230), opacity=rng.uniform(0.55, 1.0), clip=inside)
    hill = art.ridge([(-10, 172), (70, 160), (150, 150), (200, 138), (266, 132)], bottom=256)
    c.fill(hill, art.VGrad([(130, (30, 26, 66)), (250, (12, 12, 34))]), clip=inside)
    c.fill(art.rect(186, 118, 192, 150), (14, 14, 38), clip=inside)
    c.fill(art.circle(189, 112, 18), (14, 14, 38), clip=inside)
    # the message window with two lines of text
    panel = art.rrect(26, 170, 230, 230, 12)
    c.fill(panel, (10, 14, 44), opacity=0.82)
    c.stroke(panel, 4, (232, 200, 120), closed=True)
    for y, length in ((190, 150), (210, 110)):
        c.fill(art.rrect(44, y - 4, 44 + length, y + 4, 4), (240, 240, 250))
    return c


def rgba(c):
    out = bytearray()
    for i, a in enumerate(c.alpha):
        out += c.px[i * 3:i * 3 + 3] + bytes((a,))
    return bytes(out)


def write_rgba_png(path, size, data):
    body = [b"\x89PNG\r\n\x1a\n",
            art._chunk(b"IHDR", art.struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)),
            art._chunk(b"IDAT", art._compress_rows(data, size, size, 4)),
            art._chunk(b"IEND", b"")]
    with open(path, "wb") as f:
        f.write(b"".join(body))


def main():
    for size in SIZES:
        path = os.path.join(HERE, "kelvane-%d.png" % size)
        write_rgba_png(path, size, rgba(draw(size)))
        print(path, os.path.getsize(path), "bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
