#!/usr/bin/env python3
"""Draws every picture of the demo game and writes them as PNG files.

Python 3 standard library only. The output is deterministic: the few scattered things
(stars, rain, lit windows) come from random.Random with fixed seeds.

    python3 demo/art/make_pictures.py            # writes demo/game-src/pictures/*.png
    python3 demo/art/make_pictures.py --out DIR  # somewhere else
    python3 demo/art/make_pictures.py title park # only the named pictures

Conventions of the engine, as used here: pictures are opaque; a mask is a greyscale
picture of the same size, black = opaque, white = transparent. Rule and wipe pictures are
greyscale and reveal dark pixels first.
"""

import math
import os
import random
import struct
import sys
import zlib

W, H = 800, 600
HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.normpath(os.path.join(HERE, "..", "game-src", "pictures"))

# ---------------------------------------------------------------------------------------
# PNG writing
# ---------------------------------------------------------------------------------------


def _paeth_row(row, prev, bpp):
    out = bytearray(len(row))
    for i in range(len(row)):
        a = row[i - bpp] if i >= bpp else 0
        b = prev[i]
        c = prev[i - bpp] if i >= bpp else 0
        p = a + b - c
        pa = p - a if p > a else a - p
        pb = p - b if p > b else b - p
        pc = p - c if p > c else c - p
        if pa <= pb and pa <= pc:
            pred = a
        elif pb <= pc:
            pred = b
        else:
            pred = c
        out[i] = (row[i] - pred) & 255
    return out


def _candidates(row, prev, bpp):
    """The five PNG filters of one row, each with its filter byte in front."""
    n = len(row)
    if row == prev:
        return [b"\x02" + bytes(n)]
    sub = bytes(row[:bpp]) + bytes((row[i] - row[i - bpp]) & 255 for i in range(bpp, n))
    up = bytes((a - b) & 255 for a, b in zip(row, prev))
    avg = bytes(((row[i] - ((row[i - bpp] if i >= bpp else 0) + prev[i]) // 2) & 255)
                for i in range(n))
    return [b"\x00" + bytes(row), b"\x01" + sub, b"\x02" + up, b"\x03" + avg,
            b"\x04" + bytes(_paeth_row(row, prev, bpp))]


def _compress_rows(data, width, height, bpp):
    """Chooses each row's filter by what it actually costs the compressor so far."""
    stride = width * bpp
    comp = zlib.compressobj(9, zlib.DEFLATED, 15, 9)
    chunks = []
    prev = bytes(stride)
    for y in range(height):
        row = bytes(data[y * stride:(y + 1) * stride])
        cands = _candidates(row, prev, bpp)
        if len(cands) == 1:
            best = cands[0]
        else:
            best, best_size = None, None
            for cand in cands:
                trial = comp.copy()
                size = len(trial.compress(cand)) + len(trial.flush(zlib.Z_SYNC_FLUSH))
                if best_size is None or size < best_size:
                    best, best_size = cand, size
        chunks.append(comp.compress(best))
        prev = row
    chunks.append(comp.flush())
    return b"".join(chunks)


def _chunk(kind, body):
    return (struct.pack(">I", len(body)) + kind + body
            + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))


def write_png(path, width, height, channels, data):
    """Writes 1-channel data as greyscale, 3-channel data as greyscale, palette or RGB,
    whichever the content allows."""
    if channels == 3 and data[0::3] == data[1::3] == data[2::3]:
        data, channels = data[0::3], 1
    palette = None
    if channels == 3:
        counts = {}
        for i in range(0, len(data), 3):
            key = bytes(data[i:i + 3])
            counts[key] = counts.get(key, 0) + 1
            if len(counts) > 256:
                break
        if len(counts) <= 256:
            order = sorted(counts, key=lambda k: (-counts[k], k))
            lookup = {k: i for i, k in enumerate(order)}
            data = bytes(lookup[bytes(data[i:i + 3])] for i in range(0, len(data), 3))
            palette = b"".join(order)
    if palette is not None:
        colour_type, bpp = 3, 1
    elif channels == 1:
        colour_type, bpp = 0, 1
    else:
        colour_type, bpp = 2, 3
    body = [b"\x89PNG\r\n\x1a\n",
            _chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0))]
    if palette is not None:
        body.append(_chunk(b"PLTE", palette))
    body.append(_chunk(b"IDAT", _compress_rows(data, width, height, bpp)))
    body.append(_chunk(b"IEND", b""))
    blob = b"".join(body)
    with open(path, "wb") as f:
        f.write(blob)
    return len(blob)


# ---------------------------------------------------------------------------------------
# Rasterising: polygons with analytic horizontal coverage and SUB sub-scanlines
# ---------------------------------------------------------------------------------------

SUB = 5


def _area(poly):
    s = 0.0
    for i in range(len(poly)):
        x0, y0 = poly[i - 1]
        x1, y1 = poly[i]
        s += x0 * y1 - x1 * y0
    return s / 2


class Solid:
    def __init__(self, colour):
        self.colour = tuple(colour)

    def row(self, y):
        return self.colour


class VGrad:
    """A colour that depends on y only: stops are (y, colour) pairs."""

    def __init__(self, stops):
        self.stops = sorted(stops)
        self.cache = {}

    def row(self, y):
        c = self.cache.get(y)
        if c is None:
            c = self.cache[y] = gradient(self.stops, y + 0.5)
        return c


class PerPixel:
    def __init__(self, fn):
        self.fn = fn

    def row(self, y):
        return None

    def at(self, x, y):
        return self.fn(x + 0.5, y + 0.5)


def gradient(stops, t):
    """Interpolates a colour (tuple) along sorted (position, colour) stops."""
    if t <= stops[0][0]:
        return tuple(stops[0][1])
    for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
        if t <= t1:
            f = (t - t0) / (t1 - t0) if t1 > t0 else 1.0
            f = f * f * (3 - 2 * f)
            return tuple(int(round(a + (b - a) * f)) for a, b in zip(c0, c1))
    return tuple(stops[-1][1])


def mix(c0, c1, f):
    return tuple(int(round(a + (b - a) * f)) for a, b in zip(c0, c1))


class Canvas:
    """An image of 1 or 3 channels; with track_alpha it also keeps the coverage of what
    was drawn (for figures whose mask is made from it)."""

    def __init__(self, w, h, colour, track_alpha=False):
        self.w, self.h = w, h
        colour = tuple(colour)
        self.ch = len(colour)
        self.px = bytearray(bytes(colour) * (w * h))
        self.alpha = bytearray(w * h) if track_alpha else None
        # (scale, dx, dy): shapes and gradients are given in model space and drawn at
        # (x scale + dx, y scale + dy); None draws them as given
        self.xf = None

    def copy(self):
        c = Canvas.__new__(Canvas)
        c.w, c.h, c.ch = self.w, self.h, self.ch
        c.px = bytearray(self.px)
        c.alpha = bytearray(self.alpha) if self.alpha is not None else None
        c.xf = self.xf
        return c

    def _to_device(self, shape, paint):
        s, dx, dy = self.xf
        shape = [[(p[0] * s + dx, p[1] * s + dy) for p in poly] for poly in shape]
        if isinstance(paint, VGrad):
            paint = VGrad([(y * s + dy, colour) for y, colour in paint.stops])
        elif isinstance(paint, PerPixel):
            fn = paint.fn
            paint = PerPixel(lambda x, y: fn((x - dx) / s, (y - dy) / s))
        return shape, paint

    # -- the scan converter --

    def _rows(self, polys, evenodd):
        """Yields (pixel row, list of (x0, x1, coverage) runs)."""
        w, h = self.w, self.h
        buckets = {}
        for poly in polys:
            if len(poly) < 3:
                continue
            if not evenodd and _area(poly) < 0:
                poly = poly[::-1]
            n = len(poly)
            for i in range(n):
                x0, y0 = poly[i - 1]
                x1, y1 = poly[i]
                if y0 == y1:
                    continue
                d = 1
                if y0 > y1:
                    x0, y0, x1, y1, d = x1, y1, x0, y0, -1
                edge = (y0, y1, x0, (x1 - x0) / (y1 - y0), d)
                r0 = max(0, int(math.floor(y0)))
                r1 = min(h - 1, int(math.ceil(y1)) - 1)
                for r in range(r0, r1 + 1):
                    buckets.setdefault(r, []).append(edge)
        inv = 1.0 / SUB
        for py in sorted(buckets):
            bucket = buckets[py]
            subspans = []
            for s in range(SUB):
                sy = py + (s + 0.5) * inv
                xs = [(x0 + (sy - y0) * k, d) for (y0, y1, x0, k, d) in bucket
                      if y0 <= sy < y1]
                if not xs:
                    continue
                xs.sort()
                spans = []
                wind = 0
                start = 0.0
                for x, d in xs:
                    was = (wind & 1) if evenodd else (wind != 0)
                    wind += d
                    now = (wind & 1) if evenodd else (wind != 0)
                    if now and not was:
                        start = x
                    elif was and not now:
                        a = start if start > 0 else 0.0
                        b = x if x < w else float(w)
                        if b > a:
                            spans.append((a, b))
                if spans:
                    subspans.append(spans)
            if subspans:
                yield py, _runs(subspans, w, inv)

    def fill(self, shape, paint, opacity=1.0, clip=None, evenodd=False):
        """Fills a polygon or a list of polygons (their union, or even-odd)."""
        if not shape:
            return
        if isinstance(shape[0][0], (int, float)):
            shape = [shape]
        if isinstance(paint, tuple):
            paint = Solid(paint)
        if self.xf is not None:
            shape, paint = self._to_device(shape, paint)
        w, ch = self.w, self.ch
        px, alpha = self.px, self.alpha
        for py, runs in self._rows(shape, evenodd):
            base = py * w
            colour = paint.row(py)
            solid = bytes(colour) if colour is not None else None
            for x0, x1, cov in runs:
                a = cov * opacity
                n = x1 - x0
                if (a >= 0.999 and solid is not None
                        and (clip is None or clip[base + x0:base + x1] == _FULL[:n])):
                    px[(base + x0) * ch:(base + x1) * ch] = solid * n
                    if alpha is not None:
                        alpha[base + x0:base + x1] = _FULL[:n]
                    continue
                for x in range(x0, x1):
                    j = base + x
                    k = a if clip is None else a * clip[j] * (1 / 255)
                    if k <= 0.002:
                        continue
                    col = colour if colour is not None else paint.at(x, py)
                    i = j * ch
                    if alpha is None or alpha[j] == 255:
                        for c in range(ch):
                            v = px[i + c]
                            px[i + c] = int(v + (col[c] - v) * k + 0.5)
                    else:
                        da = alpha[j] * (1 / 255)
                        oa = k + da * (1 - k)
                        for c in range(ch):
                            px[i + c] = int((col[c] * k + px[i + c] * da * (1 - k)) / oa + 0.5)
                        alpha[j] = int(oa * 255 + 0.5)

    def stroke(self, points, width, paint, opacity=1.0, closed=False, clip=None):
        self.fill(stroke_shape(points, width, closed), paint, opacity, clip)

    def coverage(self, shape, evenodd=False):
        """The coverage (0..255 per pixel) of a shape, for use as a clip."""
        c = Canvas(self.w, self.h, (0,))
        c.xf = self.xf
        c.fill(shape, (255,), evenodd=evenodd)
        return c.px

    def alpha_clip(self):
        return bytes(self.alpha)

    def mask_bytes(self):
        """The engine's mask of what was drawn: 0 opaque .. 255 transparent."""
        return bytes(255 - a for a in self.alpha)


_FULL = b"\xff" * 4096


def _runs(subspans, w, inv):
    pts = set()
    for spans in subspans:
        for a, b in spans:
            pts.add(int(a))
            ib = int(b)
            if ib < w:
                pts.add(ib)
    edges = sorted(pts)
    runs = []

    def add(x0, x1, c):
        if c <= 0:
            return
        if c > 0.999:
            c = 1.0
        if runs and runs[-1][1] == x0 and abs(runs[-1][2] - c) < 1e-6:
            runs[-1] = (runs[-1][0], x1, c)
        else:
            runs.append((x0, x1, c))

    for idx, x in enumerate(edges):
        c = 0.0
        for spans in subspans:
            for a, b in spans:
                lo = a if a > x else x
                hi = b if b < x + 1 else x + 1
                if hi > lo:
                    c += hi - lo
        add(x, x + 1, c * inv)
        nxt = edges[idx + 1] if idx + 1 < len(edges) else w
        if nxt > x + 1:
            xm = x + 1.5
            c = 0
            for spans in subspans:
                for a, b in spans:
                    if a <= xm < b:
                        c += 1
                        break
            add(x + 1, nxt, c * inv)
    return runs


# ---------------------------------------------------------------------------------------
# Shapes
# ---------------------------------------------------------------------------------------


def rect(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def ellipse(cx, cy, rx, ry, rot=0.0, n=None):
    if n is None:
        n = max(20, int(2 * math.pi * max(rx, ry) / 2.5))
    cr, sr = math.cos(rot), math.sin(rot)
    pts = []
    for i in range(n):
        t = 2 * math.pi * i / n
        x, y = rx * math.cos(t), ry * math.sin(t)
        pts.append((cx + x * cr - y * sr, cy + x * sr + y * cr))
    return pts


def circle(cx, cy, r):
    return ellipse(cx, cy, r, r)


def arc_points(cx, cy, rx, ry, a0, a1, n=None):
    if n is None:
        n = max(4, int(abs(a1 - a0) * max(rx, ry) / 2.5))
    return [(cx + rx * math.cos(a0 + (a1 - a0) * i / n), cy + ry * math.sin(a0 + (a1 - a0) * i / n))
            for i in range(n + 1)]


def rrect(x0, y0, x1, y1, r):
    r = min(r, (x1 - x0) / 2, (y1 - y0) / 2)
    pts = []
    for cx, cy, a in ((x1 - r, y0 + r, -math.pi / 2), (x1 - r, y1 - r, 0),
                      (x0 + r, y1 - r, math.pi / 2), (x0 + r, y0 + r, math.pi)):
        pts += arc_points(cx, cy, r, r, a, a + math.pi / 2, max(4, int(r)))
    return pts


def capsule(p, q, r):
    (x0, y0), (x1, y1) = p, q
    ang = math.atan2(y1 - y0, x1 - x0)
    n = max(3, min(12, int(r * 2)))
    pts = []
    for i in range(n + 1):
        t = ang - math.pi / 2 + math.pi * i / n
        pts.append((x1 + r * math.cos(t), y1 + r * math.sin(t)))
    for i in range(n + 1):
        t = ang + math.pi / 2 + math.pi * i / n
        pts.append((x0 + r * math.cos(t), y0 + r * math.sin(t)))
    return pts


def stroke_shape(points, width, closed=False):
    r = width / 2
    pts = list(points) + ([points[0]] if closed else [])
    out = []
    for p, q in zip(pts, pts[1:]):
        if p != q:
            out.append(capsule(p, q, r))
    return out


def spline(points, closed=True, steps=10):
    """A Catmull-Rom curve through the points; a point given as (x, y, 1) is a corner."""
    pts = [(p[0], p[1]) for p in points]
    corner = [len(p) > 2 and p[2] for p in points]
    n = len(pts)
    out = []
    last = n if closed else n - 1
    for i in range(last):
        p1, p2 = pts[i], pts[(i + 1) % n]
        if closed or i > 0:
            p0 = pts[(i - 1) % n]
        else:
            p0 = p1
        if closed or i + 2 < n:
            p3 = pts[(i + 2) % n]
        else:
            p3 = p2
        if corner[i]:
            p0 = p1
        if corner[(i + 1) % n]:
            p3 = p2
        for s in range(steps):
            t = s / steps
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * ((2 * b) + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2
                                    + (-a + 3 * b - 3 * c + d) * t3)
                             for a, b, c, d in zip(p0, p1, p2, p3)))
    if not closed:
        out.append(pts[-1])
    return out


def mirror(points, axis=400):
    return [(2 * axis - p[0], p[1]) + tuple(p[2:]) for p in points][::-1]


def move(points, dx, dy, s=1.0, ox=0.0, oy=0.0):
    return [(ox + (p[0] - ox) * s + dx, oy + (p[1] - oy) * s + dy) + tuple(p[2:]) for p in points]


# ---------------------------------------------------------------------------------------
# Pixel fonts (our own)
# ---------------------------------------------------------------------------------------

_UPPER = """
A .###. #...# #...# ##### #...# #...# #...#
B ####. #...# #...# ####. #...# #...# ####.
C .###. #...# #.... #.... #.... #...# .###.
D ####. #...# #...# #...# #...# #...# ####.
E ##### #.... #.... ####. #.... #.... #####
F ##### #.... #.... ####. #.... #.... #....
G .###. #...# #.... #.### #...# #...# .####
H #...# #...# #...# ##### #...# #...# #...#
I .###. ..#.. ..#.. ..#.. ..#.. ..#.. .###.
J ..### ...#. ...#. ...#. #..#. #..#. .##..
K #...# #..#. #.#.. ##... #.#.. #..#. #...#
L #.... #.... #.... #.... #.... #.... #####
M #...# ##.## #.#.# #.#.# #...# #...# #...#
N #...# ##..# #.#.# #..## #...# #...# #...#
O .###. #...# #...# #...# #...# #...# .###.
P ####. #...# #...# ####. #.... #.... #....
Q .###. #...# #...# #...# #.#.# #..#. .##.#
R ####. #...# #...# ####. #.#.. #..#. #...#
S .#### #.... #.... .###. ....# ....# ####.
T ##### ..#.. ..#.. ..#.. ..#.. ..#.. ..#..
U #...# #...# #...# #...# #...# #...# .###.
V #...# #...# #...# #...# #...# .#.#. ..#..
W #...# #...# #...# #.#.# #.#.# #.#.# .#.#.
X #...# #...# .#.#. ..#.. .#.#. #...# #...#
Y #...# #...# .#.#. ..#.. ..#.. ..#.. ..#..
Z ##### ....# ...#. ..#.. .#... #.... #####
- ..... ..... ..... ##### ..... ..... .....
. ..... ..... ..... ..... ..... ..... ..#..
~ ..... ..... .#... #.#.# ...#. ..... .....
0 .###. #...# #..## #.#.# ##..# #...# .###.
1 ..#.. .##.. ..#.. ..#.. ..#.. ..#.. .###.
2 .###. #...# ....# ...#. ..#.. .#... #####
3 ####. ....# ....# .###. ....# ....# ####.
4 ...#. ..##. .#.#. #..#. ##### ...#. ...#.
5 ##### #.... ####. ....# ....# #...# .###.
6 ..##. .#... #.... ####. #...# #...# .###.
7 ##### ....# ...#. ..#.. .#... .#... .#...
8 .###. #...# #...# .###. #...# #...# .###.
9 .###. #...# #...# .#### ....# ...#. .##..
/ ....# ....# ...#. ..#.. .#... #.... #....
"""

# The title's lower-case letters: 5 wide, 8 high (three rows above the x-height), g and y
# with two more below the line.
_LOWER = """
k #.... #.... #.... #..#. #.#.. ##... #.#.. #..#.
e ..... ..... ..... .###. #...# ##### #.... .####
l .##.. ..#.. ..#.. ..#.. ..#.. ..#.. ..#.. .###.
v ..... ..... ..... #...# #...# #...# .#.#. ..#..
a ..... ..... ..... .###. ....# .#### #...# .####
n ..... ..... ..... ####. #...# #...# #...# #...#
x ..... ..... ..... #...# .#.#. ..#.. .#.#. #...#
t ..... .#... .#... ####. .#... .#... .#..# ..##.
r ..... ..... ..... #.##. ##..# #.... #.... #....
m ..... ..... ..... ##.#. #.#.# #.#.# #.#.# #.#.#
u ..... ..... ..... #...# #...# #...# #..## .##.#
s ..... ..... ..... .#### #.... .###. ....# ####.
i ..#.. ..... ..... .##.. ..#.. ..#.. ..#.. .###.
c ..... ..... ..... .###. #.... #.... #...# .###.
g ..... ..... ..... .#### #...# #...# #...# .#### ....# .###.
y ..... ..... ..... #...# #...# #...# #...# .#### ....# .###.
"""


def _parse_font(text):
    font = {}
    for line in text.strip().splitlines():
        key, *rows = line.split()
        font[key] = rows
    return font


UPPER = _parse_font(_UPPER)
LOWER = _parse_font(_LOWER)


def text_cells(text, font, scale, x, y, spacing=1):
    """The squares of a text in a pixel font, as polygons; also the text's width."""
    cells = []
    cx = x
    for ch in text:
        rows = font.get(ch)
        if rows is None:
            cx += (5 + spacing) * scale
            continue
        for ry, row in enumerate(rows):
            for rx, bit in enumerate(row):
                if bit == "#":
                    x0, y0 = cx + rx * scale, y + ry * scale
                    cells.append(rect(x0, y0, x0 + scale, y0 + scale))
        cx += (len(rows[0]) + spacing) * scale
    return cells, cx - x - spacing * scale


def text_width(text, font, scale, spacing=1):
    return text_cells(text, font, scale, 0, 0, spacing)[1]


# ---------------------------------------------------------------------------------------
# Japanese labels: our own stroke glyphs for the few words the extras screens show
# ---------------------------------------------------------------------------------------

# Each character on a 16 x 16 grid (x right, y down), one stroke per indented line: its
# points "x,y", a leading "c" for a smooth curve through them. Strokes are drawn with
# round ends, which gives a soft gothic look. _JP_HALF holds the half-width digits.
_JP_FULL = """
星
  4,1 4,7
  4,1 12,1 12,7
  4,4 12,4
  4,7 12,7
  5.5,8 2.5,11.5
  3.5,10.5 13,10.5
  4,13 12,13
  8,8 8,15.3
  1.5,15.3 14.5,15.3
空
  8,0.3 8,2
  2,4.5 2,2.5 14,2.5 14,4.5
  6.5,4.2 3.8,7.5
  9.5,4.2 9.5,6.2 12.8,7.2
  4,9.2 12,9.2
  8,9.2 8,14.8
  1.5,14.8 14.5,14.8
下
  1.5,2.5 14.5,2.5
  8,2.5 8,15.3
  9.2,6.5 12.2,9.3
朝
  1,3 7.5,3
  4.2,0.6 4.2,5.2
  2.2,5.2 2.2,10.4
  2.2,5.2 6.3,5.2 6.3,10.4
  2.2,7.8 6.3,7.8
  2.2,10.4 6.3,10.4
  0.8,12.6 7.6,12.6
  4.2,10.4 4.2,15.5
  c 9.6,1.5 9.6,10 8.6,15.2
  9.6,1.5 14.6,1.5 14.6,14.6 13.2,15.2
  9.6,5.6 14.6,5.6
  9.6,9.6 14.6,9.6
教
  1.5,3 6.5,3
  4,0.8 4,5.8
  0.6,5.8 7.4,5.8
  7,1.6 1.2,9.6
  3,8.6 6.6,8.6 4.6,10.6
  4.6,10.6 4.6,15.2 3.4,14.4
  0.8,12.4 7.6,11.4
  10.6,0.6 9,5
  10,3.4 15.2,3.4
  c 13.6,3.4 12.4,9.4 8.6,15.3
  c 10,7 12.5,12 15.3,15
室
  8,0.3 8,2
  2,4.4 2,2.4 14,2.4 14,4.4
  3.5,5.4 12.5,5.4
  8.4,5.4 5,8.8 11.8,8.4
  10.2,7 12.2,9
  4,11.6 12,11.6
  8,9.4 8,15
  1.8,15.2 14.2,15.2
夕
  6.2,0.6 1.8,6.6
  c 5.6,3.4 12.6,3.4 11.4,8 3.6,15.4
  5.8,6.6 9.2,9.4
焼
  1.4,4.8 2.3,8
  6.4,4.4 5.2,7.4
  c 4,0.6 4,9.2 1,15.3
  4.4,10 6.8,13.8
  9.4,2.6 14.2,2.6
  11.8,0.6 11.8,5.6
  9,5.6 14.8,5.6
  13.6,4 10,7.6
  8,9.2 15.6,9.2
  c 10.6,9.4 10.4,12.6 8,15.4
  c 13,9.4 13,14.8 15.6,14.9
け
  c 2.4,2.4 2,8 2.2,11 3.2,13.4
  6.4,5.6 14.6,5.6
  c 11,1.2 11.2,9 10,12.6 7.6,15.2
帰
  2,2.2 2,9
  c 4.6,1 4.6,10 2.6,15.2
  7,1.4 14,1.4 14,6
  7.8,3.7 14,3.7
  7,6 14,6
  6.4,9.2 6.4,7.9 15.2,7.9 15.2,9.2
  10.8,6.4 10.8,15.6
  8,10.2 8,14
  8,10.2 13.8,10.2 13.8,13.4 12.8,14.1
り
  c 4,2 3.8,8.5 4.4,10.6 5.2,11.6
  c 11,1.4 11.6,8 10.2,12.4 6,15.6
道
  8.2,0.4 9,1.9
  13.2,0.4 12.2,1.9
  6,2.8 15.2,2.8
  10.6,2.8 9.8,4.4
  7.6,4.6 7.6,12.4
  7.6,4.6 13.6,4.6 13.6,12.4
  7.6,7.2 13.6,7.2
  7.6,9.8 13.6,9.8
  7.6,12.4 13.6,12.4
  1.8,1.4 3.4,3
  0.8,5.8 3.6,5.8 3.6,12.4
  c 3.6,12.4 5.2,14.2 8,14.6 15.6,14.8
夜
  8,0.3 8,2.4
  1,3 15,3
  5,3.6 1.8,8.6
  3.6,6.6 3.6,15.6
  9.8,3.6 7.2,7.2
  c 8.4,5.6 14,5.6 12.2,9.8 6.6,15.2
  9.6,8.4 11.6,10
  c 10.2,10.6 12.4,13.4 15.4,15.4
窓
  8,0.2 8,1.5
  2,3.6 2,1.8 14,1.8 14,3.6
  6.6,3.2 4.4,5.4
  9.4,3.2 9.4,4.6 12.2,5.4
  8.6,6 5.4,8.8 11.2,8.5
  10,7.2 11.6,8.8
  2.2,11.2 1.2,14
  c 5,9.8 5,14.6 11.6,14.8 12.4,12.8
  8,10 9.2,11.8
  13,10.4 14.8,12.8
辺
  6.8,2.6 14.2,2.6 14.2,10.8 12.6,11.8
  c 10.4,2.6 10,7.6 6.6,11.4
  1.8,1.4 3.4,3
  0.8,5.8 3.6,5.8 3.6,12.4
  c 3.6,12.4 5.2,14.2 8,14.6 15.6,14.8
に
  c 2.6,2.4 2.2,9 2.6,11.6 3.6,13.6
  7.6,4.2 12.8,4.2
  c 7.4,10.2 8.4,12.6 11,12.8 14,12.6
て
  c 1.6,3.2 8,3 14.4,2.2 9.4,5 7.2,9.2 8.2,12.8 11.4,14.6
ふ
  c 6.6,1.4 8.2,2.2 9.4,3.4
  c 7.2,4 9.4,6.2 9.6,9.4 8.2,12.2 5.8,13.2 4.8,12.2
  1.8,10.2 1,13.2
  12.6,8.6 14.6,12
た
  2,5 8,4.4
  c 5.6,1.4 4.6,8 2,15
  8.6,8 13.8,7.4
  c 8.4,11 8.8,13.6 11,14.2 14.6,14.2
の
  c 8.6,3.4 7.4,9 5.4,12.6 3.2,13.4 1.8,10.6 3.6,6 8.4,3.6 12.6,4.6 14.6,8.6 13,12.6 9.2,15
で
  c 1.4,3.2 8,3 14.4,2.2 9.4,5 7.2,9.2 8.2,12.8 11.4,14.6
  12.4,7.8 13.4,9.8
  14.4,7 15.4,9
ホ
  1.5,4.6 14.5,4.6
  8,0.8 8,15 6.6,14
  4.6,8.4 1.4,12.8
  11.4,8.4 14.6,12.6
タ
  6,0.6 1.8,6.4
  c 5.4,3.4 13,3.4 11.6,7.8 4.2,15.4
  5.4,6.8 11,10.2
ル
  c 5,3 5,9 4,12.4 1.6,15.2
  c 9,2 9,14.4 10.2,14.2 14.6,10.2
ト
  5.8,1 5.8,15.4
  6.2,6.2 12.4,9.4
イ
  10.4,0.8 1.4,8.4
  8,5.4 8,15.6
約
  4.6,0.6 1.8,4.6 5.2,4.4
  5.6,2.6 1.4,9.6 6.6,8.8
  5.8,6.4 7,8.8
  4,9.6 4,15.6
  2,11.6 1,14.2
  6,11.6 7.2,13.8
  10.6,0.8 9,5
  9.8,3.6 15,3.6 15,14 13.4,15.2
  10.6,7.6 12.2,9.8
束
  1.5,3.6 14.5,3.6
  8,0.6 8,15.6
  4,6 4,10.6
  4,6 12,6 12,10.6
  4,10.6 12,10.6
  7.6,10.8 2,15
  8.4,10.8 14.6,15
夏
  1.5,1.4 14.5,1.4
  8.2,1.4 7.2,2.8
  5,2.8 5,8.6
  5,2.8 11,2.8 11,8.6
  5,4.7 11,4.7
  5,6.6 11,6.6
  5,8.6 11,8.6
  6,9.4 2.8,12.6
  c 5.4,11 11.6,11 9.4,13.2 2.6,15.8
  c 6.6,12 10,14.2 15.4,15.6
花
  1,3 15,3
  5,0.8 5,5.2
  11,0.8 11,5.2
  5.6,5.8 1.8,10.4
  4,8.4 4,15.6
  14,7 8.6,11
  c 9,5.8 9,14 9.8,15 15,15 15,12.8
火
  2.6,5 4.2,8.4
  13.2,4.4 11,7.6
  c 8,0.8 8,8 5.8,12.4 1.8,15.6
  c 8.4,9.4 10.6,12.8 15.2,15.6
"""

_JP_HALF = """
1
  2.2,3.6 4.8,1.4 4.8,15
2
  c 1.4,4.6 3,1.8 5.6,1.6 7.6,3.8 7,7.2 1.4,15
  1.4,15 8,15
3
  c 1.2,3.2 3.6,1.5 6.2,1.8 7.4,4.2 6.6,6.8 3.8,8
  c 3.8,8 7,9 7.8,11.4 6.8,14.4 4,15.3 1.2,13.8
4
  5.8,15.4 5.8,1.4 1,11 8.4,11
5
  7.6,1.6 2.2,1.6 1.6,7.6
  c 1.6,7.6 4.8,6.4 7.4,8.2 7.6,12.6 5,15.2 1.4,14
6
  c 7,2 4.6,1.4 2.4,3.6 1.4,8 1.8,12.8 4.4,15.3 7.2,13.4 7.4,9.6 4.6,7.6 1.6,9.6
7
  1.4,1.6 8,1.6
  c 8,1.6 5.4,6 3.8,15.4
.
  2.4,14 2.4,14.4
"""


def _parse_strokes(text):
    glyphs = {}
    current = None
    for line in text.splitlines():
        if not line.strip():
            continue
        if not line.startswith(" "):
            current = glyphs.setdefault(line.strip(), [])
            continue
        parts = line.split()
        smooth = parts[0] == "c"
        if smooth:
            parts = parts[1:]
        pts = [tuple(float(v) for v in p.split(",")) for p in parts]
        current.append((smooth, pts))
    return glyphs


JP_FONT = _parse_strokes(_JP_FULL)
JP_HALF = _parse_strokes(_JP_HALF)
JP_FONT.update(JP_HALF)


def jp_shapes(text, size, x, y, weight=0.11, grow=0.0):
    """The strokes of a text set size pixels high from (x, y), and its width."""
    s = size / 16
    shapes = []
    cx = x
    for ch in text:
        if ch in " \u3000":
            cx += (6 if ch == " " else 16) * s
            continue
        for smooth, pts in JP_FONT[ch]:
            if smooth:
                pts = spline(pts, closed=False, steps=8)
            shapes += stroke_shape([(cx + px * s, y + py * s) for px, py in pts],
                                   size * weight + grow)
        cx += (9.5 if ch in JP_HALF else 17) * s
    return shapes, cx - x - s


def jp_width(text, size):
    return jp_shapes(text, size, 0, 0)[1]


def jp_text(c, text, size, x, y, colour, outline=None, weight=0.11):
    """Draws a text; outline (colour, width, opacity) puts a soft edge behind it."""
    if outline is not None:
        col, grow, op = outline
        c.fill(jp_shapes(text, size, x, y, weight, 2 * grow)[0], col, opacity=op)
    shapes, width = jp_shapes(text, size, x, y, weight)
    c.fill(shapes, colour)
    return width


def grey_image(fn, w=W, h=H):
    """A greyscale picture from fn(x, y) -> 0..1 (sampled at pixel centres)."""
    out = bytearray(w * h)
    i = 0
    for y in range(h):
        for x in range(w):
            v = fn(x + 0.5, y + 0.5)
            out[i] = 0 if v <= 0 else 255 if v >= 1 else int(v * 255 + 0.5)
            i += 1
    return out


# ---------------------------------------------------------------------------------------
# 7, 8, 10: the message window and the interface parts
# ---------------------------------------------------------------------------------------

PANEL_W, PANEL_H = 800, 176
PANEL_BOX = (4, 10, 796, 172)
PANEL_R = 14
BORDER = (206, 218, 250)
GOLD = (255, 206, 122)  # the ornaments echo the speaker name's colour (255, 192, 96)

# Where the engine draws the page: the name at (34, 35), lines at y 63, 91, 119, 24 pixels
# high with a 2-pixel outline, at most 31 characters of 24 pixels from x 34. So the name
# row ends at y 61, line 1 at 89, line 2 at 117; a 30-character line ends at x 756.
TEXT_X0, TEXT_X1 = 32, 756
LINE_TOPS = (89, 117)


def make_msgwipe():
    # The engine types a page of n lines up to level 85 n and draws each level l as the
    # threshold 1.25 l, a pixel fading in over the next 64 thresholds. So line k (and the
    # name with line 1) gets the thresholds 85 (k - 1) .. 85 k, rising evenly from its left
    # end to the end of a full line: the lines are typed one after another at one steady
    # pace, and a page is complete when the typing of its last line ends.
    def f(x, y):
        row = 0 if y < LINE_TOPS[0] else 1 if y < LINE_TOPS[1] else 2
        t = min(1.0, max(0.0, (x - TEXT_X0) / (TEXT_X1 - TEXT_X0)))
        return (row + t) / 3

    return [("msgwipe.png", PANEL_W, PANEL_H, 1, grey_image(f, PANEL_W, PANEL_H))]


def _ornaments(y0):
    """The jewel at the middle of the top border with its two tapering gold wings, and a
    small gold diamond at each end of the top border: shapes to fill, and the jewel's
    highlight."""
    cx = PANEL_W / 2
    cy = y0 + 1.25
    wings = []
    for side in (-1, 1):
        # a lens along the border, thickest next to the jewel
        pts = []
        for i in range(13):
            u = i / 12
            pts.append((cx + side * (9 + 92 * u), cy - 2.2 * (1 - u) ** 1.5))
        for i in range(12, -1, -1):
            u = i / 12
            pts.append((cx + side * (9 + 92 * u), cy + 2.2 * (1 - u) ** 1.5))
        wings.append(pts)
    jewel = [(cx, cy - 7), (cx + 8, cy), (cx, cy + 7), (cx - 8, cy)]
    facet = [(cx - 1.5, cy - 4.6), (cx + 3.2, cy - 1), (cx - 1.5, cy + 1), (cx - 4.6, cy - 1)]
    ends = []
    for ex in (PANEL_BOX[0] + 40, PANEL_BOX[2] - 40):
        ends.append([(ex, cy - 4), (ex + 4, cy), (ex, cy + 4), (ex - 4, cy)])
    return wings, jewel, facet, ends


def _panel(oy=0):
    """The panel's picture (on the border colour), its mask and its outline (the shapes
    whose union is the window), shifted down by oy.

    There is no name plate: the engine draws the speaker's name in its own colour straight
    onto the panel, and a plate would sit empty on narration pages and under the first
    choice. Everything inside the border stays plain so the text rows read alike."""
    x0, y0, x1, y1 = PANEL_BOX
    y0 += oy
    y1 += oy
    pic = Canvas(W, PANEL_H + oy, BORDER)
    mask = Canvas(W, PANEL_H + oy, (255,))
    outer = rrect(x0, y0, x1, y1, PANEL_R)
    inner = rrect(x0 + 2.5, y0 + 2.5, x1 - 2.5, y1 - 2.5, PANEL_R - 2.5)
    pic.fill(inner, VGrad([(y0, (34, 50, 110)), (y0 + 56, (20, 30, 74)), (y1, (12, 18, 50))]))
    mask.fill(outer, (0,))
    mask.fill(inner, VGrad([(y0, (78,)), (y1, (100,))]))
    # a soft sheen under the top border
    sheen = rrect(x0 + 2.5, y0 + 2.5, x1 - 2.5, y0 + 16, PANEL_R - 2.5)
    pic.fill(sheen, VGrad([(y0, (70, 90, 160)), (y0 + 16, (34, 50, 110))]), opacity=0.5)
    # a faint second line just inside the border
    line = [rrect(x0 + 6, y0 + 6, x1 - 6, y1 - 6, PANEL_R - 6),
            rrect(x0 + 7.2, y0 + 7.2, x1 - 7.2, y1 - 7.2, PANEL_R - 7.2)]
    pic.fill(line, (96, 118, 184), evenodd=True)
    mask.fill(line, (50,), evenodd=True)
    # the gold jewel and wings on the top border
    wings, jewel, facet, ends = _ornaments(y0)
    dark = (60, 40, 30)
    pic.fill(wings + ends, GOLD)
    pic.fill(move(jewel, 0, 0, 1.2, PANEL_W / 2, y0 + 1.25), dark)
    pic.fill(jewel, VGrad([(y0 - 8, (255, 236, 180)), (y0 + 9, (230, 150, 60))]))
    pic.fill(facet, (255, 250, 230), opacity=0.7)
    for shape in wings + ends + [move(jewel, 0, 0, 1.2, PANEL_W / 2, y0 + 1.25)]:
        mask.fill(shape, (0,))
    outline = [outer, move(jewel, 0, 0, 1.2, PANEL_W / 2, y0 + 1.25)] + wings + ends
    return pic, mask, outline


def make_msgframe():
    pic, mask, _ = _panel()
    return [("msgframe.png", W, PANEL_H, 3, pic.px),
            ("msgframe-mask.png", W, PANEL_H, 1, mask.px)]


def _wait_marker(c, ox, oy, i):
    """One frame of the page-complete marker: a small triangle that breathes and bobs."""
    phase = math.sin(2 * math.pi * i / 8)
    glow = 0.5 + 0.5 * phase
    bob = 1.5 * (1 - math.cos(2 * math.pi * i / 8)) / 2
    cx, cy = ox + 16, oy + 15 + bob
    for r, a in ((10, 0.10), (8, 0.14), (6, 0.18)):
        c.fill(circle(cx, cy, r), (120, 150, 230), opacity=a * (0.4 + 0.6 * glow))
    tri = [(cx - 6, cy - 4), (cx + 6, cy - 4), (cx, cy + 5)]
    c.fill(tri, mix((150, 176, 240), (255, 255, 255), glow))
    c.fill([(cx - 3.5, cy - 3), (cx + 1, cy - 3), (cx - 1.2, cy + 0.5)], (255, 255, 255),
           opacity=0.5)


def make_parts():
    c = Canvas(W, H, (56, 56, 56))
    # The page-complete marker: 8 frames of 32 x 32 at (32 i, 32); each frame's top-left
    # pixel keeps the sheet's grey, the marker's transparent colour.
    for i in range(8):
        _wait_marker(c, 32 * i, 32, i)
    pic, _, outline = _panel(424)
    cov = c.coverage(outline)
    lime = b"\x00\xff\x00"
    start = 424 * W
    for j in range(start, W * H):
        if cov[j] >= 128:
            c.px[3 * j:3 * j + 3] = pic.px[3 * j:3 * j + 3]
        else:
            c.px[3 * j:3 * j + 3] = lime
    return [("parts.png", W, H, 3, c.px)]


# ---------------------------------------------------------------------------------------
# 41..46: rule pictures
# ---------------------------------------------------------------------------------------


def make_rules():
    out = []
    out.append(("rule-left.png", W, H, 1, grey_image(lambda x, y: (x - 0.5) / (W - 1))))
    out.append(("rule-top.png", W, H, 1, grey_image(lambda x, y: (y - 0.5) / (H - 1))))
    rmax = math.hypot(W / 2, H / 2)
    out.append(("rule-radial.png", W, H, 1,
                grey_image(lambda x, y: math.hypot(x - W / 2, y - H / 2) / rmax)))
    out.append(("rule-diagonal.png", W, H, 1,
                grey_image(lambda x, y: ((x - 0.5) + (y - 0.5)) / (W + H - 2))))
    band = W / 16
    out.append(("rule-blinds.png", W, H, 1,
                grey_image(lambda x, y: ((x % band) - 0.5) / (band - 1))))
    # tiles that open as small diamonds, in a shuffled order with a sweep from the left
    tile = 50
    cols, rows = W // tile, H // tile
    rng = random.Random(46)
    order = list(range(cols * rows))
    rng.shuffle(order)
    start = {}
    for rank, cell in enumerate(order):
        column = cell % cols
        start[cell] = 0.55 * (0.6 * rank / (cols * rows) + 0.4 * column / (cols - 1))

    def dissolve(x, y):
        cx, cy = int(x // tile), int(y // tile)
        lx, ly = x - (cx + 0.5) * tile, y - (cy + 0.5) * tile
        d = (abs(lx) + abs(ly)) / tile  # 0 at the centre, 1 at the corners
        return start[cy * cols + cx] + 0.45 * d

    out.append(("rule-tiles.png", W, H, 1, grey_image(dissolve)))
    return out


# ---------------------------------------------------------------------------------------
# Pieces shared by the scenes
# ---------------------------------------------------------------------------------------


def stars(c, seed, count, y_max, avoid=(), bright=1.0):
    """Scattered stars, denser near the top, a few with a soft four-point sparkle."""
    rng = random.Random(seed)
    for _ in range(count):
        x = rng.uniform(0, c.w)
        y = y_max * (rng.random() ** 1.6)
        if any(math.hypot(x - ax, y - ay) < ar for ax, ay, ar in avoid):
            continue
        b = rng.random()
        tint = rng.choice(((255, 255, 255), (255, 240, 214), (214, 228, 255)))
        fade = 1 - 0.55 * (y / y_max)
        if b > 0.93:
            r = 1.5
            for k, op in ((4.5, 0.10), (3, 0.18)):
                c.fill(circle(x, y, k), tint, opacity=op * fade * bright)
            for dx, dy in ((7, 0), (0, 7)):
                c.fill(stroke_shape([(x - dx, y - dy), (x + dx, y + dy)], 1.0), tint,
                       opacity=0.45 * fade * bright)
        else:
            r = 0.6 + 0.7 * b
        c.fill(circle(x, y, r), tint, opacity=min(1.0, (0.45 + 0.55 * b) * fade * bright))


def halo(c, cx, cy, r0, r1, colour, steps=8, strength=0.08):
    """A soft glow as a few concentric translucent discs (few colours, small files)."""
    for i in range(steps):
        r = r1 - (r1 - r0) * i / (steps - 1) if steps > 1 else r0
        c.fill(circle(cx, cy, r), colour, opacity=strength)


def cut(a, b):
    """Clip a without clip b."""
    return bytes(x * (255 - y) // 255 for x, y in zip(a, b))


def crescent(c, cx, cy, r, colour, off=(0.38, -0.18)):
    shadow = c.coverage(circle(cx + r * off[0], cy + r * off[1], r * 0.92))
    disc = circle(cx, cy, r)
    c.fill(disc, colour, clip=cut(c.coverage(disc), shadow))


def ridge(points, bottom=H):
    """A closed shape under a smooth skyline through points (left to right)."""
    line = spline(points, closed=False, steps=12)
    return line + [(points[-1][0], bottom), (points[0][0], bottom)]


def tree_round(c, x, y, h, colour, rim=None, seed=0):
    """A silhouetted broadleaf tree: trunk and a cloud of round clumps."""
    rng = random.Random(seed)
    c.fill([(x - h * 0.04, y), (x + h * 0.04, y), (x + h * 0.025, y - h * 0.55),
            (x - h * 0.025, y - h * 0.55)], colour)
    clumps = []
    for _ in range(9):
        a = rng.uniform(0, 2 * math.pi)
        d = rng.uniform(0, h * 0.22)
        clumps.append(circle(x + math.cos(a) * d * 1.2, y - h * 0.66 + math.sin(a) * d * 0.8,
                             h * rng.uniform(0.14, 0.22)))
    if rim is not None:
        c.fill([move(p, -1.5, -1.5) for p in clumps], rim)
    c.fill(clumps, colour)


def pixel_text(c, text, font, scale, x, y, paint, opacity=1.0, spacing=1, shadow=None):
    cells, width = text_cells(text, font, scale, x, y, spacing)
    if shadow is not None:
        colour, dx, dy, op = shadow
        c.fill([move(p, dx, dy) for p in cells], colour, opacity=op)
    c.fill(cells, paint, opacity=opacity)
    return width


# ---------------------------------------------------------------------------------------
# 11, 12: the title screen and its highlighted menu
# ---------------------------------------------------------------------------------------

MENU = ("NEW GAME", "LOAD", "EXIT", "EXTRA")
MENU_X, MENU_Y, MENU_W, MENU_H = 32, 320, 160, 40


def _title_scene(title="kelvane", tag="A STORY UNDER THE STARS"):
    """The night sky over the hills; with a title, its logo and tag line at the top right."""
    sky = VGrad([(0, (5, 8, 30)), (180, (14, 22, 64)), (330, (40, 40, 100)),
                 (420, (104, 70, 132)), (480, (196, 120, 136))])
    c = Canvas(W, H, (0, 0, 0))
    c.fill(rect(0, 0, W, H), sky)
    # a faint band of the milky way
    for i in range(15):
        t = i / 14
        c.fill(ellipse(180 + 480 * t, 330 - 250 * t, 130 + 40 * math.sin(t * 9), 34, -0.42),
               (150, 140, 220), opacity=0.02)
    halo(c, 140, 128, 44, 130, (170, 180, 255), steps=12, strength=0.03)
    crescent(c, 140, 128, 40, (255, 244, 210))
    stars(c, 11, 260, 430, avoid=((140, 128, 70),))
    # a shooting star
    for i in range(24):
        t0, t1 = i / 24, (i + 1) / 24
        p = (330 + 120 * t0, 60 + 44 * t0)
        q = (330 + 120 * t1, 60 + 44 * t1)
        c.fill(stroke_shape([p, q], 0.8 + 1.4 * t1), (255, 250, 235), opacity=0.1 + 0.8 * t1 ** 2)
    # far hills with a village's lights
    far = ridge([(-10, 446), (90, 420), (210, 436), (330, 404), (470, 426), (610, 398),
                 (720, 414), (810, 402)])
    c.fill(far, VGrad([(400, (54, 48, 104)), (520, (34, 30, 74))]))
    rng = random.Random(5)
    for _ in range(36):
        x = rng.uniform(260, 640)
        y = rng.uniform(438, 470)
        c.fill(circle(x, y, 3.2), (255, 200, 120), opacity=0.12)
        c.fill(circle(x, y, 1.1), (255, 226, 160), opacity=0.9)
    # the near hill with a lone tree
    near = ridge([(-10, 540), (120, 520), (300, 500), (480, 484), (620, 456), (720, 446),
                  (810, 452)])
    c.fill(near, VGrad([(440, (26, 24, 58)), (600, (12, 12, 34))]))
    tree_round(c, 690, 452, 150, (14, 14, 38), rim=(70, 62, 128), seed=3)
    # grass along the bottom
    blades = []
    rng = random.Random(8)
    x = -4.0
    while x < W + 4:
        h = rng.uniform(8, 22)
        blades.append([(x, 601), (x + 3 + rng.uniform(-2, 4), 600 - h), (x + 7, 601)])
        x += rng.uniform(4, 9)
    c.fill(blades + [rect(-1, 592, W + 1, H)], (8, 8, 24))
    if title is not None:
        logo(c, title, W - 44, 52, tag)
    return c


def logo(c, title, right, ty, tag=None, scale=8):
    """A title in the logo's lettering (right-aligned at right) with its tag line below."""
    s = scale / 8
    tw = text_width(title, LOWER, scale)
    tx = right - tw
    for k in range(6):
        c.fill(ellipse(tx + tw / 2, ty + 40 * s, tw * (0.66 - 0.04 * k), (74 - 6 * k) * s),
               (130, 120, 230), opacity=0.03)
    cells, _ = text_cells(title, LOWER, scale, tx, ty)
    c.fill([move(p, 3 * s, 6 * s) for p in cells], (8, 6, 30), opacity=0.55)
    c.fill([move(p, 0, 4 * s) for p in cells], (96, 70, 160))
    c.fill(cells, VGrad([(ty, (255, 255, 255)), (ty + 40 * s, (236, 230, 255)),
                         (ty + 64 * s, (190, 176, 246))]))
    if tag:
        sw = text_width(tag, UPPER, 2, spacing=2)
        pixel_text(c, tag, UPPER, 2, tx + tw - sw, ty + 84 * s, (214, 210, 246), opacity=0.9,
                   spacing=2, shadow=((6, 6, 24), 1, 2, 0.5))


def button(c, x0, y0, w, h, label, lit):
    """A menu box in the title's style, plain or lit; the label "<" or ">" is an arrow."""
    box = rrect(x0 + 1, y0 + 3, x0 + w - 1, y0 + h - 3, 7)
    inner = rrect(x0 + 2.6, y0 + 4.6, x0 + w - 2.6, y0 + h - 4.6, 5.4)
    cy = y0 + h / 2
    if label in ("<", ">"):
        d = -1 if label == "<" else 1
        cx = x0 + w / 2
        cells = [[(cx + d * 7, cy), (cx - d * 5, cy - 8), (cx - d * 5, cy + 8)]]
    else:
        tw = text_width(label, UPPER, 2, spacing=1)
        cells, _ = text_cells(label, UPPER, 2, x0 + (w - tw) / 2, y0 + (h - 14) / 2)
    if lit:
        c.fill(box, (255, 214, 128))
        c.fill(inner, VGrad([(y0, (112, 118, 214)), (y0 + h, (58, 62, 150))]))
        c.fill(rect(x0 + 8, y0 + 6.5, x0 + w - 8, y0 + 8), (190, 196, 255), opacity=0.6)
        if w >= 120:
            for sx in (x0 + 12, x0 + w - 12):
                c.fill([(sx, cy - 6), (sx + 5, cy), (sx, cy + 6), (sx - 5, cy)],
                       (255, 214, 128))
        c.fill([move(p, 1, 1) for p in cells], (30, 20, 80), opacity=0.8)
        c.fill(cells, (255, 255, 255))
    else:
        c.fill(box, (150, 156, 214), opacity=0.55)
        c.fill(inner, VGrad([(y0, (22, 24, 64)), (y0 + h, (10, 12, 38))]), opacity=0.82)
        c.fill([move(p, 1, 1) for p in cells], (0, 0, 10), opacity=0.6)
        c.fill(cells, (214, 218, 246))


def _menu_box(c, i, lit):
    button(c, MENU_X, MENU_Y + i * MENU_H, MENU_W, MENU_H, MENU[i], lit)


def make_title():
    base = _title_scene()
    plain, lit = base.copy(), base.copy()
    for i in range(len(MENU)):
        _menu_box(plain, i, False)
        _menu_box(lit, i, True)
    return [("title.png", W, H, 3, plain.px), ("title-lit.png", W, H, 3, lit.px)]


# ---------------------------------------------------------------------------------------
# 100: a classroom by day
# ---------------------------------------------------------------------------------------


def _cloud(c, x, y, s, colour, shade):
    puffs = [circle(x + dx * s, y + dy * s, r * s) for dx, dy, r in
             ((-30, 4, 16), (-12, -8, 20), (10, -12, 24), (32, -2, 18), (46, 6, 12))]
    c.fill([ellipse(x + 6 * s, y + 8 * s, 58 * s, 12 * s)] + puffs, colour)
    c.fill(ellipse(x + 8 * s, y + 14 * s, 50 * s, 6 * s), shade, opacity=0.5)


def _desk(c, x, y, s):
    top = [(x - 64 * s, y - 80 * s), (x + 64 * s, y - 80 * s), (x + 70 * s, y - 68 * s),
           (x - 70 * s, y - 68 * s)]
    metal, dark = (150, 158, 160), (104, 112, 116)
    for lx in (x - 60 * s, x + 54 * s):
        c.fill(rect(lx, y - 62 * s, lx + 6 * s, y), metal)
        c.fill(rect(lx + 4 * s, y - 62 * s, lx + 6 * s, y), dark)
    c.fill(rect(x - 58 * s, y - 14 * s, x + 58 * s, y - 10 * s), dark)
    c.fill(rect(x - 58 * s, y - 63 * s, x + 58 * s, y - 44 * s), (126, 136, 134))
    c.fill(rect(x - 58 * s, y - 47 * s, x + 58 * s, y - 44 * s), (98, 106, 106))
    c.fill(top, (226, 190, 138))
    c.fill(rect(x - 70 * s, y - 68 * s, x + 70 * s, y - 62 * s), (176, 128, 84))
    c.fill(rect(x - 62 * s, y - 78 * s, x + 62 * s, y - 76 * s), (240, 210, 164))


def _chair(c, x, y, s):
    metal, dark = (150, 158, 160), (104, 112, 116)
    for lx in (x - 34 * s, x + 29 * s):
        c.fill(rect(lx, y - 78 * s, lx + 5 * s, y), metal)
        c.fill(rect(lx + 3.5 * s, y - 78 * s, lx + 5 * s, y), dark)
    c.fill(rect(x - 36 * s, y - 40 * s, x + 36 * s, y - 34 * s), (176, 128, 84))
    c.fill(rrect(x - 40 * s, y - 96 * s, x + 40 * s, y - 72 * s, 5 * s), (214, 172, 120))
    c.fill(rect(x - 36 * s, y - 76 * s, x + 36 * s, y - 73 * s), (180, 136, 92))


def make_classroom():
    c = Canvas(W, H, (0, 0, 0))
    c.fill(rect(0, 0, W, 430), VGrad([(40, (246, 238, 218)), (430, (228, 216, 190))]))
    # ceiling strip with two lamps
    c.fill(rect(0, 0, W, 36), VGrad([(0, (236, 234, 226)), (36, (250, 248, 242))]))
    c.fill(rect(0, 36, W, 40), (214, 204, 180))
    for lx in (150, 520):
        c.fill(rrect(lx, 10, lx + 150, 24, 4), (200, 202, 204))
        c.fill(rrect(lx + 4, 13, lx + 146, 21, 3), (255, 255, 246))
    # the window: sky, a hill, a cherry tree, clouds
    wx0, wy0, wx1, wy1 = 26, 70, 328, 330
    c.fill(rect(wx0 - 10, wy0 - 10, wx1 + 10, wy1 + 14), (214, 218, 212))
    c.fill(rect(wx0, wy0, wx1, wy1), VGrad([(wy0, (120, 182, 238)), (wy1, (206, 232, 250))]))
    win = c.coverage(rect(wx0, wy0, wx1, wy1))
    for x, y, s in ((90, 120, 1.0), (250, 160, 0.7), (190, 92, 0.5)):
        _cloud(c, x, y, s, (255, 255, 255), (200, 220, 240))
    c.fill(ridge([(wx0, 292), (120, 270), (220, 286), (wx1, 262)], wy1), (140, 188, 150),
           clip=win)
    c.fill(ridge([(wx0, 312), (160, 300), (wx1, 306)], wy1), (112, 166, 124), clip=win)
    rng = random.Random(100)
    branch = [(wx1 + 6, 120), (280, 142), (250, 150), (220, 170)]
    c.stroke(branch, 7, (110, 76, 70), clip=win)
    c.stroke([(280, 142), (262, 118), (240, 108)], 4, (110, 76, 70), clip=win)
    for _ in range(60):
        bx, by = rng.uniform(200, wx1), rng.uniform(90, 200)
        if math.hypot(bx - 276, (by - 142) * 1.4) > 75:
            continue
        c.fill(circle(bx, by, rng.uniform(5, 10)),
               rng.choice(((250, 196, 214), (246, 180, 202), (255, 218, 228))), clip=win)
    for _ in range(14):
        bx, by = rng.uniform(wx0, wx1), rng.uniform(wy0, wy1)
        c.fill(ellipse(bx, by, 3, 2, rng.uniform(0, 3)), (255, 214, 226), clip=win)
    # window frame and sashes
    frame = (236, 238, 232)
    for x in (wx0, (wx0 + wx1) / 2 - 3, wx1 - 6):
        c.fill(rect(x, wy0, x + 6, wy1), frame)
    c.fill(rect(wx0, (wy0 + wy1) / 2 - 3, wx1, (wy0 + wy1) / 2 + 3), frame)
    c.fill(rect(wx0, wy0, wx1, wy0 + 6), frame)
    c.fill(rect(wx0, wy1 - 6, wx1, wy1), frame)
    c.fill(rect(wx0 - 14, wy1 + 8, wx1 + 14, wy1 + 18), (204, 200, 190))
    for x in (wx0 + 40, wx0 + 190):
        c.fill([(x, wy0 + 8), (x + 26, wy0 + 8), (x - 20, wy1 - 8), (x - 46, wy1 - 8)],
               (255, 255, 255), opacity=0.22, clip=win)
    # curtains
    for x0, x1 in ((2, 40), (314, 352)):
        c.fill(rect(x0, 50, x1, 360), (232, 222, 178))
        for k in range(3):
            fx = x0 + 6 + k * 12
            c.fill(rect(fx, 50, fx + 5, 360), (210, 196, 148))
        c.fill(rect(x0 - 2, 44, x1 + 2, 52), (180, 160, 120))
    # blackboard with chalk
    bx0, by0, bx1, by1 = 402, 106, 774, 300
    c.fill(rect(bx0 - 10, by0 - 10, bx1 + 10, by1 + 10), (150, 106, 68))
    c.fill(rect(bx0, by0, bx1, by1), VGrad([(by0, (52, 94, 76)), (by1, (40, 78, 62))]))
    c.fill(rect(bx0 - 14, by1 + 6, bx1 + 14, by1 + 14), (128, 88, 56))
    chalk = (236, 240, 230)
    rng = random.Random(7)
    for row in range(5):
        y = by0 + 30 + row * 30
        x = bx0 + 26 + (14 if row else 0)
        end = bx0 + 250 - rng.uniform(0, 90)
        while x < end:
            n = rng.randint(4, 12)
            ph = rng.uniform(0, 6)
            pts = [(x + k * 2.2 + 1.5 * math.sin(k * 1.9 + ph),
                    y + 4 * math.sin(k * 1.3 + ph) * (0.6 + 0.4 * math.sin(k * 0.7)))
                   for k in range(n)]
            c.stroke(pts, 1.4, chalk, opacity=0.8)
            x += n * 2.2 + 9
    c.stroke(circle(bx0 + 310, by0 + 70, 34), 1.8, chalk, opacity=0.8, closed=True)
    c.stroke([(bx0 + 276, by0 + 70), (bx0 + 344, by0 + 70)], 1.6, chalk, opacity=0.7)
    c.stroke([(bx0 + 310, by0 + 36), (bx0 + 334, by0 + 94)], 1.6, chalk, opacity=0.7)
    for k in range(4):
        c.fill(ellipse(bx0 + 300 + 6 * k, by1 - 40, 44 - 8 * k, 14 - 2 * k), (255, 255, 255),
               opacity=0.04)
    for k in range(3):
        c.fill(rect(bx1 - 30 + k * 8, by1 + 2, bx1 - 24 + k * 8, by1 + 6),
               ((255, 255, 255), (250, 220, 120), (240, 150, 160))[k])
    # clock
    c.fill(circle(588, 62, 24), (70, 70, 76))
    c.fill(circle(588, 62, 20), (252, 252, 248))
    for k in range(12):
        a = k * math.pi / 6
        c.fill(circle(588 + 16 * math.cos(a), 62 + 16 * math.sin(a), 1.1), (60, 60, 66))
    c.stroke([(588, 62), (588 + 10 * math.cos(-2.3), 62 + 10 * math.sin(-2.3))], 2.4, (40, 40, 46))
    c.stroke([(588, 62), (588 + 15 * math.cos(0.5), 62 + 15 * math.sin(0.5))], 1.6, (40, 40, 46))
    # wainscot and floor
    c.fill(rect(0, 350, W, 430), (190, 146, 100))
    for x in range(0, W, 40):
        c.fill(rect(x, 356, x + 2, 430), (170, 126, 84))
    c.fill(rect(0, 344, W, 356), (160, 114, 74))
    c.fill(rect(0, 426, W, 432), (120, 84, 56))
    c.fill(rect(0, 432, W, H), VGrad([(432, (206, 164, 114)), (H, (176, 130, 86))]))
    vx, vy = 400, 250
    for k in range(-12, 13):
        bx = 400 + k * 95
        t = (432 - vy) / (H - vy)
        c.stroke([(vx + (bx - vx) * t, 432), (bx, H)], 1.2, (160, 116, 76), opacity=0.6)
    # sunlight through the window falling on the floor
    for (a, b) in ((40, 150), (180, 300)):
        c.fill([(a + 30, 432), (b + 30, 432), (b + 260, H), (a + 200, H)], (255, 246, 214),
               opacity=0.16)
    # desks: a far row, then a near row with chairs
    for x in (70, 250, 560, 740):
        _desk(c, x, 482, 0.78)
    for x in (90, 250, 560, 720):
        _chair(c, x, 512, 0.8)
    for x in (-10, 330, 670):
        _desk(c, x + 60, 600, 1.25)
    return [("classroom.png", W, H, 3, c.px)]


# ---------------------------------------------------------------------------------------
# 101: a street at sunset (a simple perspective projection of boxes, poles and wires)
# ---------------------------------------------------------------------------------------

HORIZON, FOCAL, EYE = 318, 520, 1.5


def _proj(x, y, z):
    return (400 + FOCAL * x / z, HORIZON + FOCAL * (EYE - y) / z)


def _quad(*pts3):
    return [_proj(*p) for p in pts3]


def _wire(c, a, b, sag, width, colour):
    pts = []
    for i in range(17):
        t = i / 16
        x = a[0] + (b[0] - a[0]) * t
        y = a[1] + (b[1] - a[1]) * t - sag * 4 * t * (1 - t)
        z = a[2] + (b[2] - a[2]) * t
        pts.append(_proj(x, y, z))
    c.stroke(pts, width, colour)


def street_scene():
    c = Canvas(W, H, (0, 0, 0))
    sky = VGrad([(0, (58, 46, 112)), (110, (120, 70, 132)), (210, (220, 116, 120)),
                 (280, (250, 164, 112)), (320, (255, 214, 150))])
    c.fill(rect(0, 0, W, HORIZON + 40), sky)
    sun = (400, 262)
    halo(c, sun[0], sun[1], 40, 200, (255, 210, 140), steps=12, strength=0.05)
    c.fill(circle(*sun, 34), (255, 240, 200))
    for x, y, rx, ry in ((120, 90, 150, 12), (260, 120, 120, 8), (620, 70, 170, 14),
                         (700, 150, 120, 9), (470, 180, 90, 6), (80, 200, 110, 7)):
        c.fill(ellipse(x, y, rx, ry), (238, 140, 150), opacity=0.55)
        c.fill(ellipse(x + rx * 0.1, y + ry * 0.45, rx * 0.8, ry * 0.5), (255, 200, 170),
               opacity=0.6)
    # the far end of the street: a low hazy skyline
    rng = random.Random(101)
    far = []
    x = 250.0
    while x < 560:
        wdt = rng.uniform(14, 34)
        top = HORIZON - rng.uniform(6, 40)
        if abs(x + wdt / 2 - 400) < 30:
            top = HORIZON - rng.uniform(2, 10)
        far.append(rect(x, top, x + wdt, HORIZON + 1))
        x += wdt - 2
    c.fill(far, (186, 110, 128))
    # ground, road, pavements
    zn, zf = 1.2, 900
    c.fill(rect(0, HORIZON, W, H), (96, 70, 96))
    c.fill(_quad((-3.6, 0, zn), (3.6, 0, zn), (3.6, 0, zf), (-3.6, 0, zf)),
           VGrad([(HORIZON, (170, 120, 130)), (400, (104, 76, 104)), (H, (72, 56, 84))]))
    for side in (-1, 1):
        c.fill(_quad((side * 3.6, 0, zn), (side * 6.0, 0, zn), (side * 6.0, 0, zf),
                     (side * 3.6, 0, zf)),
               VGrad([(HORIZON, (186, 136, 140)), (H, (122, 94, 112))]))
        c.fill(_quad((side * 3.6, 0, zn), (side * 3.8, 0.15, zn), (side * 3.8, 0.15, zf),
                     (side * 3.6, 0, zf)), (226, 180, 170))
    z = 2.0
    while z < 300:
        c.fill(_quad((-0.08, 0, z), (0.08, 0, z), (0.08, 0, z + 3), (-0.08, 0, z + 3)),
               (240, 214, 190))
        z += 6.5
    for side in (-1, 1):
        c.fill(_quad((side * 3.25, 0, zn), (side * 3.4, 0, zn), (side * 3.4, 0, zf),
                     (side * 3.25, 0, zf)), (236, 200, 184), opacity=0.8)
    # the sun's reflection along the road
    c.fill([(392, HORIZON), (408, HORIZON), (460, H), (340, H)], (255, 220, 170), opacity=0.12)
    # buildings on both sides, far to near
    rng = random.Random(17)
    blocks = []
    for side in (-1, 1):
        z = 3.0
        while z < 140:
            depth = rng.uniform(7, 14)
            height = rng.uniform(6, 15)
            blocks.append((side, z, z + depth, height, rng.random()))
            z += depth + rng.choice((0, 0, 1.5))
    blocks.sort(key=lambda b: -b[1])
    for side, z0, z1, hgt, tone in blocks:
        xi, xo = side * 6.2, side * 16.0
        shade = (108 + 30 * tone, 70 + 18 * tone, 104 + 10 * tone)
        dark = (62 + 16 * tone, 42 + 8 * tone, 72 + 8 * tone)
        shade = tuple(int(v) for v in shade)
        dark = tuple(int(v) for v in dark)
        c.fill(_quad((xi, 0, z0), (xo, 0, z0), (xo, hgt, z0), (xi, hgt, z0)), dark)
        c.fill(_quad((xi, 0, z0), (xi, 0, z1), (xi, hgt, z1), (xi, hgt, z0)), shade)
        c.fill(_quad((xi, hgt, z0), (xi, hgt, z1), (xi, hgt + 0.25, z1), (xi, hgt + 0.25, z0)),
               (250, 170, 130))
        # windows along the street side
        floors = int((hgt - 1.5) / 3)
        cols = int((z1 - z0 - 1) / 2.4)
        for f in range(floors):
            for k in range(cols):
                wz = z0 + 1 + k * 2.4
                wy = 2.2 + f * 3
                lit = rng.random() < 0.35
                colour = (255, 206, 130) if lit else (74, 54, 88)
                c.fill(_quad((xi, wy, wz), (xi, wy, wz + 1.4), (xi, wy + 1.5, wz + 1.4),
                             (xi, wy + 1.5, wz)), colour)
        # a shop front with a lit awning at street level, on some blocks
        if tone > 0.45:
            c.fill(_quad((xi, 0, z0 + 0.5), (xi, 0, z1 - 0.5), (xi, 2.2, z1 - 0.5),
                         (xi, 2.2, z0 + 0.5)), (255, 224, 170))
            c.fill(_quad((xi, 2.2, z0 + 0.3), (xi, 2.2, z1 - 0.3),
                         (xi - side * 0.8, 2.6, z1 - 0.3), (xi - side * 0.8, 2.6, z0 + 0.3)),
                   ((200, 70, 80), (60, 130, 140), (220, 150, 60))[int(tone * 10) % 3])
        # a vertical sign board
        if tone < 0.3 and z0 < 60:
            sx = xi - side * 0.4
            c.fill(_quad((sx, 3.5, z0 + 1), (sx - side * 0.9, 3.5, z0 + 1),
                         (sx - side * 0.9, 7.5, z0 + 1), (sx, 7.5, z0 + 1)),
                   ((250, 240, 220), (255, 120, 110))[int(tone * 10) % 2])
            for k in range(3):
                y0 = 6.8 - k * 1.15
                c.fill(_quad((sx - side * 0.25, y0, z0 + 1), (sx - side * 0.65, y0, z0 + 1),
                             (sx - side * 0.65, y0 - 0.7, z0 + 1),
                             (sx - side * 0.25, y0 - 0.7, z0 + 1)), (70, 40, 60), opacity=0.8)
    # a vending machine glowing on the left pavement
    vm = _quad((-5.9, 0, 11.0), (-5.1, 0, 11.0), (-5.1, 1.85, 11.0), (-5.9, 1.85, 11.0))
    cx, cy = sum(p[0] for p in vm) / 4, sum(p[1] for p in vm) / 4
    halo(c, cx, cy, 30, 70, (220, 240, 255), steps=6, strength=0.05)
    c.fill(_quad((-5.9, 0, 11.0), (-5.9, 0, 11.7), (-5.9, 1.85, 11.7), (-5.9, 1.85, 11.0)),
           (150, 150, 170))
    c.fill(vm, (232, 240, 252))
    c.fill(_quad((-5.8, 1.0, 11.0), (-5.2, 1.0, 11.0), (-5.2, 1.7, 11.0), (-5.8, 1.7, 11.0)),
           (120, 170, 220))
    for k in range(4):
        x0 = -5.78 + k * 0.15
        c.fill(_quad((x0, 1.15, 11.0), (x0 + 0.1, 1.15, 11.0), (x0 + 0.1, 1.45, 11.0),
                     (x0, 1.45, 11.0)), ((230, 80, 80), (250, 200, 80), (80, 180, 120),
                                        (250, 250, 250))[k])
    # utility poles and their wires
    pole_col, wire_col = (44, 30, 52), (40, 28, 50)
    poles = {-1: [], 1: []}
    for side in (-1, 1):
        z = 4.5 if side < 0 else 9.0
        while z < 200:
            poles[side].append(z)
            z += 16
    for side in (-1, 1):
        for a, b in zip(poles[side], poles[side][1:]):
            for hgt, dx in ((8.6, -0.7), (8.6, 0.7), (7.6, 0.0)):
                _wire(c, (side * 4.3 + dx, hgt, a), (side * 4.3 + dx, hgt, b), 0.5,
                      max(0.8, 5 / a), wire_col)
    _wire(c, (-4.3, 8.6, poles[-1][1]), (4.3, 8.6, poles[1][0]), 0.4, 1.0, wire_col)
    for side in (-1, 1):
        for z in poles[side]:
            x = side * 4.3
            end = max(0.8, z - 12)
            c.fill(_quad((x - 0.14, 0, z), (x + 0.14, 0, z), (x + 0.3, 0, end),
                         (x - 0.3, 0, end)), (40, 26, 56), opacity=0.3)
    for side in (-1, 1):
        for z in reversed(poles[side]):
            x = side * 4.3
            c.fill(_quad((x - 0.14, 0, z), (x + 0.14, 0, z), (x + 0.11, 9.4, z),
                         (x - 0.11, 9.4, z)), pole_col)
            c.fill(_quad((x - 0.9, 8.55, z), (x + 0.9, 8.55, z), (x + 0.9, 8.7, z),
                         (x - 0.9, 8.7, z)), pole_col)
            c.fill(_quad((x - 0.35, 6.6, z), (x + 0.05, 6.6, z), (x + 0.05, 7.3, z),
                         (x - 0.35, 7.3, z)), pole_col)
            if z < 40:
                c.fill(_quad((x + side * -0.14, 0, z), (x + side * -0.15, 0, z),
                             (x + side * -0.12, 9.4, z), (x + side * -0.11, 9.4, z)),
                       (250, 170, 120), opacity=0.6)
    return c


def make_street():
    return [("street.png", W, H, 3, street_scene().px)]


# ---------------------------------------------------------------------------------------
# 102: a park at night
# ---------------------------------------------------------------------------------------


def _bush(c, x, y, w, h, colour, rim, seed):
    rng = random.Random(seed)
    blobs = [ellipse(x, y - h * 0.3, w * 0.5, h * 0.35)]
    n = max(3, int(w / 26))
    for k in range(n):
        bx = x - w * 0.45 + w * 0.9 * (k + 0.5) / n
        blobs.append(circle(bx, y - h * rng.uniform(0.45, 0.75), h * rng.uniform(0.3, 0.42)))
    blobs.append(rect(x - w * 0.5, y - h * 0.35, x + w * 0.5, y))
    c.fill([move(b, 0, -2) for b in blobs], rim)
    c.fill(blobs, colour)


def make_park():
    c = Canvas(W, H, (0, 0, 0))
    sky = VGrad([(0, (6, 10, 28)), (200, (14, 28, 60)), (330, (34, 60, 92))])
    c.fill(rect(0, 0, W, 360), sky)
    moon = (716, 84)
    halo(c, *moon, 34, 120, (170, 200, 255), steps=10, strength=0.035)
    c.fill(circle(*moon, 30), (246, 246, 230))
    for dx, dy, r in ((-8, -6, 7), (9, 4, 5), (-2, 12, 4), (12, -10, 3)):
        c.fill(circle(moon[0] + dx, moon[1] + dy, r), (220, 222, 212))
    stars(c, 102, 140, 320, avoid=(moon + (60,),), bright=0.8)
    # a far line of trees, then the lawn
    rng = random.Random(12)
    far = []
    x = -20.0
    while x < W + 20:
        r = rng.uniform(22, 44)
        far.append(circle(x, 350 - rng.uniform(0, 30), r))
        x += r * 1.1
    far.append(rect(-1, 340, W + 1, 380))
    c.fill(far, (18, 34, 52))
    c.fill(rect(0, 370, W, H), VGrad([(370, (28, 52, 56)), (H, (12, 26, 30))]))
    # the path, curving away
    left = spline([(180, 601), (300, 500), (420, 430), (470, 390), (500, 372)], closed=False)
    right = spline([(640, 372), (612, 392), (610, 440), (690, 520), (820, 601)], closed=False)
    path = left + right
    c.fill(path, VGrad([(370, (60, 66, 92)), (H, (86, 90, 118))]))
    edge = (44, 48, 70)
    c.stroke(left, 3, edge)
    c.stroke(right, 3, edge)
    pave = c.coverage(path)
    for k in range(1, 12):
        y = 372 + (H - 372) * (k / 12) ** 1.6
        c.stroke([(0, y), (W, y)], 1 + 0.8 * k / 12, (50, 54, 80), opacity=0.5, clip=pave)
    # a big tree framing the left
    c.fill([(40, H), (96, H), (84, 300), (104, 200), (70, 200), (56, 320)], (10, 16, 24))
    c.stroke([(80, 260), (150, 190), (210, 160)], 10, (10, 16, 24))
    canopy = []
    for cx, cy, r in ((60, 80, 120), (180, 60, 90), (40, 200, 80), (150, 150, 70),
                      (260, 40, 60), (-20, 20, 90)):
        canopy.append(circle(cx, cy, r))
    c.fill([move(p, 3, 3) for p in canopy], (30, 60, 70))
    c.fill(canopy, (8, 18, 24))
    # hedges
    _bush(c, 740, 408, 130, 60, (16, 40, 40), (60, 96, 80), 1)
    _bush(c, 340, 400, 120, 44, (16, 38, 42), (46, 80, 76), 2)
    _bush(c, 790, 612, 170, 150, (10, 28, 30), (48, 80, 70), 3)
    # the lamp, its glow and its pool of light
    lx, ly = 668, 218
    for r, op in ((110, 0.03), (84, 0.04), (62, 0.05), (44, 0.07), (30, 0.1), (20, 0.14)):
        c.fill(circle(lx, ly, r), (255, 184, 90), opacity=op)
    for rx, op in ((170, 0.07), (125, 0.08), (85, 0.09), (50, 0.1)):
        c.fill(ellipse(lx - 30, 486, rx, rx * 0.2), (255, 196, 110), opacity=op)
    c.fill(rect(lx - 4, ly + 10, lx + 4, 480), (26, 30, 42))
    c.fill(rect(lx - 9, 470, lx + 9, 484), (26, 30, 42))
    c.fill([(lx - 16, ly - 4), (lx + 16, ly - 4), (lx + 9, ly + 14), (lx - 9, ly + 14)],
           (255, 236, 190))
    c.fill([(lx - 20, ly - 8), (lx + 20, ly - 8), (lx + 12, ly - 18), (lx - 12, ly - 18)],
           (26, 30, 42))
    c.fill(rect(lx - 11, ly + 12, lx + 11, ly + 16), (26, 30, 42))
    # a bench on the lawn, lit from the lamp side
    wood, lit, iron = (72, 52, 48), (150, 112, 86), (24, 26, 34)
    for x in (170, 300):
        c.fill(rect(x, 452, x + 7, 498), iron)
    for k in range(3):
        y = 418 + k * 11
        c.fill(rect(150, y, 330, y + 7), wood)
        c.fill(rect(150, y, 330, y + 2), lit)
    c.fill([(144, 456), (336, 456), (342, 468), (138, 468)], lit)
    c.fill(rect(138, 466, 342, 472), wood)
    for x in (160, 312):
        c.fill(rect(x, 412, x + 6, 470), iron)
    # fireflies
    rng = random.Random(31)
    for _ in range(14):
        x, y = rng.uniform(120, 780), rng.uniform(380, 560)
        if math.hypot(x - 400, y - 470) < 90:
            continue
        for r, op in ((6, 0.12), (3.5, 0.2)):
            c.fill(circle(x, y, r), (200, 255, 140), opacity=op)
        c.fill(circle(x, y, 1.3), (236, 255, 200))
    return [("park.png", W, H, 3, c.px)]


# ---------------------------------------------------------------------------------------
# 150, 151: the two characters (picture and mask made from what was drawn)
# ---------------------------------------------------------------------------------------

SKIN = (255, 230, 212)
SKIN_SHADE = (240, 194, 178)
SKIN_LINE = (150, 88, 80)


def both(points):
    """A closed outline from its right half (top to bottom), mirrored about x = 400."""
    return points + mirror(points)[1:-1] if points[0][0] == 400 else points + mirror(points)


def part(c, outline, colour, line, width=2.2, smooth=True, steps=8):
    pts = spline(outline, steps=steps) if smooth else [(q[0], q[1]) for q in outline]
    c.fill(pts, colour)
    if line is not None:
        c.stroke(pts, width, line, closed=True)
    return pts


def hair_shine(c, cx, cy, rx, ry, a0, a1, colour, clip, n=5, thick=3.0):
    """The shine on the hair: a soft band along an arc of the head with brighter streaks."""
    arc = arc_points(cx, cy, rx, ry, a0, a1, 24)
    c.stroke(arc, thick * 3.2, colour, opacity=0.22, clip=clip)
    for k in range(n):
        t = a0 + (a1 - a0) * (k + 0.5) / n
        x, y = cx + rx * math.cos(t), cy + ry * math.sin(t)
        tangent = math.atan2(ry * math.cos(t), -rx * math.sin(t))
        length = abs(a1 - a0) / n * max(rx, ry) * (0.36 + 0.12 * (k % 2))
        c.fill(ellipse(x, y + 1, length, thick, tangent), colour, opacity=0.65, clip=clip)


def _closed_eye(c, cx, cy, side, line):
    """A happy closed eye: an arch of lashes with a flick at its outer end."""
    arch = spline([(cx - side * 17, cy + 4), (cx - side * 6, cy - 5), (cx + side * 8, cy - 5),
                   (cx + side * 18, cy + 3)], closed=False, steps=8)
    c.stroke(arch, 3.6, line)
    c.stroke([(cx + side * 17, cy + 2), (cx + side * 23, cy - 1)], 2.2, line)
    c.stroke([(cx + side * 14, cy + 1), (cx + side * 19, cy + 5)], 1.6, line, opacity=0.8)


def _eye(c, cx, cy, side, iris_top, iris_bottom, line, big=True, look=(0, 0)):
    """One eye; side +1 for the figure's left (screen right), -1 for the other. look moves
    the iris and its highlights (x to the screen's right, y down)."""
    def m(points):
        return [(cx + side * x, cy + y) + tuple(p) for x, y, *p in points]

    hw, top, bottom = (18, -15, 15) if big else (16, -10, 10)
    white = spline(m([(-hw, -2), (0, top), (hw, top + 6), (hw - 2, 6), (0, bottom),
                      (-hw + 4, 6)]), steps=8)
    c.fill(white, (255, 255, 255))
    clip = c.coverage(white)
    rx, ry = (11.5, 15.5) if big else (9, 11.5)
    ix, iy = cx + side * 1.5 + look[0], cy + look[1]
    c.fill(ellipse(ix, iy + 1, rx, ry), VGrad([(iy - ry, iris_top), (iy + ry, iris_bottom)]),
           clip=clip)
    c.fill(ellipse(ix, iy + 2, rx * 0.5, ry * 0.55), mix(iris_top, (0, 0, 0), 0.4), clip=clip)
    c.fill(ellipse(ix, iy + ry * 0.55, rx * 0.7, ry * 0.3), iris_bottom, opacity=0.6, clip=clip)
    c.fill(ellipse(cx + side * 1.5, cy + top * 0.62, rx * 1.2, 4.2), line, opacity=0.35,
           clip=clip)
    c.fill(circle(ix - 4, iy - 5, 3.6), (255, 255, 255))
    c.fill(circle(ix + 4, iy + 6, 1.8), (255, 255, 255), opacity=0.9)
    lash = spline(m([(-hw - 2, 0), (-6, top - 1), (6, top + 0.5), (hw + 2, top + 7),
                     (hw + 5, top + 9, 1), (hw + 1, top + 10), (6, top + 4.5), (-6, top + 3.5),
                     (-hw, 2, 1)]), steps=6)
    c.fill(lash, line)
    c.stroke(m([(-hw + 6, bottom - 1.5), (0, bottom + 0.5), (hw - 6, bottom - 4)]), 1.4, line,
             opacity=0.7)


def _face(c, p):
    """Face, neck shadow, eyes, brows, nose, mouth and blush, from parameters p."""
    face = spline(both(p.get("face", [(400, 150), (452, 170), (462, 214), (458, 252),
                                      (444, 280), (416, 302), (400, 307, 1)])), steps=8)
    c.fill(face, SKIN)
    c.stroke(face, 2.0, SKIN_LINE, closed=True)
    fclip = c.coverage(face)
    c.fill(move(p["bangs"], 0, 9), SKIN_SHADE, clip=fclip)
    for side in (-1, 1):
        cx = 400 + side * p["eye_dx"]
        if p.get("eyes") == "closed":
            _closed_eye(c, cx, p["eye_y"], side, p["lash"])
        else:
            _eye(c, cx, p["eye_y"], side, p["iris_top"], p["iris_bottom"], p["lash"],
                 p["big_eyes"], p.get("look", (0, 0)))
        by = p["eye_y"] - p["brow_up"]
        c.stroke(spline([(cx - side * 14, by + 4), (cx, by - 2), (cx + side * 16, by + 2)],
                        closed=False, steps=6), p["brow_w"], p["brow"])
        for k in range(3):
            c.fill(ellipse(400 + side * 38, p["eye_y"] + 28, 16 - 3 * k, 7 - 1.3 * k),
                   (255, 150, 160),
                   opacity=p["blush"] / 2)
    ny = p.get("nose_y", 266)
    c.stroke([(401, ny), (399, ny + 5)], 1.6, SKIN_SHADE)
    if p.get("mouth_open"):
        # an open mouth: its outline, the dark inside and the tongue at the bottom
        mouth = spline(p["mouth_open"], steps=6)
        c.fill(mouth, (150, 62, 74))
        ys = [q[1] for q in p["mouth_open"]]
        xs = [q[0] for q in p["mouth_open"]]
        c.fill(ellipse((min(xs) + max(xs)) / 2, max(ys), (max(xs) - min(xs)) * 0.3,
                       (max(ys) - min(ys)) * 0.45), (236, 128, 136), clip=c.coverage(mouth))
        c.stroke(mouth, 1.6, (140, 60, 70), closed=True)
    else:
        c.stroke(spline(p["mouth"], closed=False, steps=6), 2.0, (170, 80, 84))
    if p.get("tear"):
        # a tear gathering at the corner of the screen-right eye
        tx, ty = 400 + p["eye_dx"] + 14, p["eye_y"] + 10
        drop = [(tx, ty - 6), (tx + 3.6, ty + 2), (tx, ty + 5.5), (tx - 3.6, ty + 2)]
        c.fill(spline(drop, steps=6), (200, 226, 255), opacity=0.85)
        c.fill(circle(tx - 1, ty + 1, 1.2), (255, 255, 255))


def _girl_hair_front():
    right = [(400, 122), (446, 134), (470, 170), (474, 230), (470, 280), (462, 322, 1),
             (452, 282), (450, 238), (444, 226, 1), (436, 206), (424, 232, 1), (416, 206),
             (402, 230, 1)]
    left = [(398, 204), (384, 232, 1), (378, 204), (362, 236, 1), (352, 214), (350, 246),
            (348, 282), (338, 322, 1), (330, 280), (326, 230), (330, 170), (354, 134)]
    return right + left


GIRL_LINE = (36, 30, 56)


def draw_girl(c, expression=None):
    """Akira, front view, the model 800 x 600 (figure centred on x 400). expression adds to
    or replaces the face's parameters: look (iris offset), eyes ("closed"), mouth,
    mouth_open (an outline), blush, brow_up, tear."""
    line = GIRL_LINE
    hair, hair_dark, hair_hi = (48, 46, 78), (32, 30, 56), (104, 104, 160)
    navy, navy_dark = (48, 64, 136), (34, 46, 104)
    # hair behind the body
    back = [(400, 116), (452, 124), (490, 160), (502, 216), (504, 290), (510, 370), (520, 440),
            (534, 496, 1), (506, 484), (494, 506, 1), (468, 476), (440, 490, 1), (420, 470)]
    part(c, both(back), hair, line)
    c.fill(spline(both([(400, 300), (470, 300), (486, 380), (500, 470, 1), (470, 430),
                        (440, 460, 1)])), hair_dark)
    # arms in sleeves, hands
    for side in (-1, 1):
        def m(points):
            return [(400 + side * (x - 400), y) + tuple(q) for x, y, *q in points]
        sleeve = m([(470, 336), (500, 352), (512, 420), (516, 500), (520, 536, 1), (486, 540, 1),
                    (482, 470), (478, 410), (470, 376)])
        part(c, sleeve if side > 0 else sleeve[::-1], navy, line)
        c.fill(spline(m([(486, 352), (500, 380), (506, 470), (508, 530), (498, 530),
                         (494, 440)])), navy_dark)
        cuff = m([(486, 530, 1), (520, 526, 1), (521, 540, 1), (486, 545, 1)])
        part(c, cuff, (236, 240, 250), line, smooth=False)
        hand = m([(490, 544), (516, 542), (520, 566), (508, 586), (494, 580), (488, 560)])
        part(c, hand, SKIN, SKIN_LINE, width=1.8)
    # pleated skirt
    skirt = [(400, 458), (452, 456), (478, 500), (512, 602, 1), (400, 604, 1)]
    pts = part(c, both(skirt), navy, line, steps=6)
    sclip = c.coverage(pts)
    for k in range(-4, 5):
        x0, x1 = 400 + k * 12, 400 + k * 28
        c.fill([(x0, 460), (x0 + 4, 460), (x1 + 12, 600), (x1, 600)], navy_dark, clip=sclip)
        c.stroke([(x0 + 4, 462), (x1 + 12, 600)], 1.2, line, opacity=0.5, clip=sclip)
    # neck, blouse, sailor collar, ribbon
    c.fill([(386, 280), (414, 280), (418, 330), (382, 330)], SKIN)
    c.fill([(386, 284), (414, 284), (414, 300), (400, 312), (386, 300)], SKIN_SHADE)
    torso = [(400, 318), (426, 316), (462, 330), (484, 346), (488, 390), (480, 430), (470, 470),
             (452, 476), (400, 478, 1)]
    tpts = part(c, both(torso), navy, line)
    tclip = c.coverage(tpts)
    c.fill(spline(both([(400, 450), (448, 444), (474, 452), (472, 476), (400, 482)])),
           navy_dark, clip=tclip, opacity=0.6)
    c.fill([(384, 300), (416, 300), (417, 320), (428, 320), (400, 372), (372, 320),
            (383, 320)], SKIN)
    c.fill([(384, 300), (416, 300), (418, 322), (400, 342), (382, 322)], SKIN_SHADE)
    collar = [(400, 364), (384, 318), (368, 316), (330, 330), (320, 346), (400, 408),
              (480, 346), (470, 330), (432, 316), (416, 318)]
    c.fill(collar, (240, 244, 252))
    c.stroke(collar, 2.0, line, closed=True)
    for off in (8, 12):
        stripe = [(330 + off * 0.3, 346 - off * 0.2), (400, 408 - off * 1.2),
                  (470 - off * 0.3, 346 - off * 0.2)]
        c.stroke(stripe, 1.6, navy)
    red, red_dark = (214, 52, 70), (160, 30, 52)
    for side in (-1, 1):
        loop = [(400, 402), (400 + side * 30, 388), (400 + side * 34, 408), (400 + side * 26, 420)]
        c.fill(loop, red)
        c.stroke(loop, 1.8, line, closed=True)
        tail = [(400 + side * 4, 408), (400 + side * 16, 448), (400 + side * 8, 444),
                (400 + side * 4, 452), (400 - side * 4, 412)]
        c.fill(tail, red_dark)
        c.stroke(tail, 1.6, line, closed=True)
    c.fill(rrect(392, 398, 408, 414, 4), red)
    c.stroke(rrect(392, 398, 408, 414, 4), 1.6, line, closed=True)
    # head
    bangs = spline(_girl_hair_front(), steps=8)
    face = {"bangs": bangs, "eye_dx": 30, "eye_y": 246, "iris_top": (70, 50, 120),
            "iris_bottom": (150, 120, 220), "lash": (30, 24, 46), "big_eyes": True,
            "brow_up": 30, "brow": (60, 50, 80), "brow_w": 2.0, "blush": 0.35,
            "mouth": [(392, 286), (400, 289), (408, 285)]}
    face.update(expression or {})
    _face(c, face)
    c.fill(bangs, hair)
    hclip = c.coverage(bangs)
    for k, (x0, x1) in enumerate(((370, 352), (386, 380), (414, 426), (436, 452))):
        c.stroke(spline([(400 + (x0 - 400) * 0.3, 128), (x0, 170), (x1, 214)], closed=False),
                 1.4, hair_dark, clip=hclip)
    hair_shine(c, 400, 196, 62, 36, -2.6, -0.55, hair_hi, hclip)
    c.stroke(bangs, 2.2, line, closed=True)
    # a hair clip
    c.fill(rrect(438, 170, 462, 178, 3), (250, 210, 110))
    c.stroke(rrect(438, 170, 462, 178, 3), 1.4, line, closed=True)


def make_girl():
    c = Canvas(W, H, GIRL_LINE, track_alpha=True)
    draw_girl(c)
    return [("girl.png", W, H, 3, c.px), ("girl-mask.png", W, H, 1, c.mask_bytes())]


def _boy_hair_front():
    right = [(400, 108), (418, 84, 1), (426, 108), (450, 112), (476, 104, 1), (476, 128),
             (500, 148, 1), (490, 166), (498, 196), (500, 224, 1), (484, 214), (484, 250, 1),
             (470, 232), (466, 208), (458, 236, 1), (446, 208), (430, 240, 1), (418, 206),
             (402, 232, 1)]
    left = [(392, 206), (376, 238, 1), (366, 208), (348, 234, 1), (340, 208), (332, 230),
            (316, 250, 1), (318, 214), (302, 226, 1), (306, 180), (300, 154, 1), (318, 142),
            (322, 114, 1), (346, 118), (380, 108)]
    return right + left


def make_boy():
    line = (70, 50, 40)
    hair, hair_dark, hair_hi = (234, 198, 130), (200, 154, 92), (255, 242, 196)
    green, green_dark, green_hi = (70, 142, 100), (48, 106, 74), (112, 180, 132)
    cloth_line = (28, 52, 40)
    c = Canvas(W, H, line, track_alpha=True)
    back = [(400, 110), (462, 122), (494, 170), (498, 232), (488, 282, 1), (472, 272),
            (462, 300, 1), (440, 282), (424, 300, 1)]
    part(c, both(back), hair, line)
    # hood lying behind the neck and shoulders
    hood = [(400, 300), (448, 298), (482, 322), (478, 352), (400, 344)]
    part(c, both(hood), green_dark, cloth_line)
    # arms
    for side in (-1, 1):
        def m(points):
            return [(400 + side * (x - 400), y) + tuple(q) for x, y, *q in points]
        sleeve = m([(474, 334), (510, 352), (524, 420), (528, 500), (530, 540, 1),
                    (490, 544, 1), (488, 470), (484, 410), (474, 380)])
        part(c, sleeve if side > 0 else sleeve[::-1], green, cloth_line)
        c.fill(spline(m([(494, 352), (512, 390), (518, 480), (520, 530), (508, 532),
                         (502, 440)])), green_dark)
        cuff = m([(489, 528, 1), (530, 524, 1), (531, 546, 1), (489, 550, 1)])
        part(c, cuff, green_dark, cloth_line, smooth=False)
        for k in range(4):
            x = 493 + k * 10
            c.stroke(m([(x, 530), (x, 546)]), 1.2, cloth_line, opacity=0.5)
        hand = m([(494, 548), (524, 546), (528, 572), (514, 594), (498, 588), (492, 566)])
        part(c, hand, SKIN, SKIN_LINE, width=1.8)
    # trousers
    legs = [(400, 500), (458, 500), (472, 560), (478, 604, 1), (400, 604, 1)]
    part(c, both(legs), (62, 66, 88), (26, 26, 40))
    c.stroke([(400, 520), (400, 600)], 1.6, (26, 26, 40))
    # neck and shirt
    c.fill([(384, 280), (416, 280), (420, 330), (380, 330)], SKIN)
    c.fill([(384, 284), (416, 284), (416, 306), (400, 316), (384, 306)], SKIN_SHADE)
    shirt = [(400, 320), (418, 318), (440, 330), (446, 420), (444, 530, 1), (400, 532, 1)]
    part(c, both(shirt), (244, 246, 240), (90, 96, 100))
    c.stroke(spline([(382, 320), (400, 334), (418, 320)], closed=False), 2.0, (90, 96, 100))
    c.fill(spline(both([(400, 440), (440, 430), (444, 528), (400, 530)])), (214, 218, 214),
           opacity=0.6)
    # the open jacket, each half
    for side in (-1, 1):
        def m(points):
            return [(400 + side * (x - 400), y) + tuple(q) for x, y, *q in points]
        half = m([(420, 322), (456, 326), (486, 342), (494, 392), (490, 460), (486, 528, 1),
                  (436, 530, 1), (430, 440), (424, 370)])
        pts = part(c, half if side > 0 else half[::-1], green, cloth_line)
        clip = c.coverage(pts)
        c.fill(spline(m([(470, 380), (488, 392), (486, 520), (468, 520), (474, 450)])),
               green_dark, clip=clip, opacity=0.8)
        c.stroke(m([(432, 360), (436, 440), (441, 526)]), 1.4, green_hi, clip=clip)
        band = m([(436, 512, 1), (487, 510, 1), (487, 530, 1), (437, 531, 1)])
        c.fill([(q[0], q[1]) for q in band], green_dark, clip=clip)
        c.stroke(m([(437, 512), (487, 510)]), 1.2, cloth_line, opacity=0.6)
        c.fill(rrect(*((452, 450, 474, 456) if side > 0 else (326, 450, 348, 456)), 3),
               cloth_line, opacity=0.6)
        # hood strings
        sx = 400 + side * 14
        c.stroke([(sx, 330), (sx + side * 2, 372), (sx + side * 1, 400)], 3.0, (40, 40, 40))
        c.stroke([(sx, 330), (sx + side * 2, 372), (sx + side * 1, 400)], 1.8, (248, 248, 244))
        c.fill(rrect(sx - 2.5 + side, 398, sx + 2.5 + side, 408, 1.5), (200, 200, 196))
    # head
    ear = [(468, 230), (478, 238), (476, 262), (464, 272)]
    for side in (-1, 1):
        e = [(400 + side * (x - 400), y) for x, y in ear]
        part(c, e if side > 0 else e[::-1], SKIN, SKIN_LINE, width=1.8)
    bangs = spline(_boy_hair_front(), steps=8)
    _face(c, {"bangs": bangs, "eye_dx": 31, "eye_y": 248, "iris_top": (110, 64, 30),
              "iris_bottom": (214, 150, 70), "lash": (60, 40, 34), "big_eyes": False,
              "brow_up": 23, "brow": (160, 112, 62), "brow_w": 3.2, "blush": 0.12,
              "face": [(400, 150), (456, 170), (466, 214), (462, 256), (448, 286),
                       (420, 306), (400, 311, 1)],
              "nose_y": 270, "mouth": [(390, 290), (400, 292), (411, 288)]})
    c.fill(bangs, hair)
    hclip = c.coverage(bangs)
    for x0, x1 in ((360, 330), (380, 372), (420, 430), (446, 470)):
        c.stroke(spline([(400 + (x0 - 400) * 0.3, 112), (x0, 160), (x1, 214)], closed=False),
                 1.5, hair_dark, clip=hclip)
    hair_shine(c, 400, 190, 70, 44, -2.6, -0.55, hair_hi, hclip)
    c.stroke(bangs, 2.2, line, closed=True)
    return [("boy.png", W, H, 3, c.px), ("boy-mask.png", W, H, 1, c.mask_bytes())]


# ---------------------------------------------------------------------------------------
# 200, 201: event pictures
# ---------------------------------------------------------------------------------------


def _rain(c, seed, count, box, length, colour, opacity, width=1.0, avoid=None):
    rng = random.Random(seed)
    x0, y0, x1, y1 = box
    streaks = []
    for _ in range(count):
        x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
        if avoid is not None and avoid(x, y):
            continue
        n = length * rng.uniform(0.6, 1.3)
        streaks.append(capsule((x, y), (x - n * 0.22, y + n), width / 2))
    c.fill(streaks, colour, opacity=opacity)


def make_rain_cg():
    c = Canvas(W, H, (0, 0, 0))
    c.fill(rect(0, 0, W, H), VGrad([(0, (44, 54, 88)), (260, (92, 104, 140)),
                                    (400, (120, 128, 160)), (430, (70, 80, 110)),
                                    (H, (40, 46, 70))]))
    # blurred town behind the rain
    rng = random.Random(200)
    x = -10.0
    while x < W:
        wdt = rng.uniform(50, 110)
        top = rng.uniform(150, 300)
        c.fill(rect(x, top, x + wdt - 6, 430), (66, 76, 108), opacity=0.8)
        for _ in range(int(wdt / 14)):
            wx, wy = rng.uniform(x + 6, x + wdt - 16), rng.uniform(top + 10, 410)
            c.fill(rect(wx, wy, wx + 6, wy + 9), (230, 210, 160), opacity=0.5)
        x += wdt
    for _ in range(46):
        bx, by = rng.uniform(0, W), rng.uniform(200, 420)
        r = rng.uniform(8, 30)
        colour = rng.choice(((255, 210, 140), (255, 170, 120), (170, 210, 255), (255, 140, 170),
                             (200, 255, 220)))
        c.fill(circle(bx, by, r), colour, opacity=0.16)
        c.fill(circle(bx, by, r * 0.75), colour, opacity=0.12)
        # its smeared reflection on the wet pavement
        c.fill(ellipse(bx, 430 + (430 - by) * 0.5 + 20, r * 0.5, r * 1.6), colour, opacity=0.08)
    c.fill(rect(0, 428, W, 432), (150, 160, 190), opacity=0.4)
    _rain(c, 1, 500, (-40, -60, W + 120, H), 26, (200, 214, 240), 0.35)
    # splashes
    rng = random.Random(3)
    for _ in range(40):
        sx, sy = rng.uniform(0, W), rng.uniform(440, H)
        rr = 3 + (sy - 430) / 40
        c.stroke(ellipse(sx, sy, rr * 1.6, rr * 0.4), 1.0, (210, 220, 245), opacity=0.45,
                 closed=True)
    # the two, seen from behind: a girl with long dark hair, a boy with light hair
    line = (30, 30, 50)
    navy = (44, 56, 112)
    green, green_dark = (60, 122, 88), (42, 92, 66)
    girl_body = spline([(250, 601, 1), (262, 470), (280, 392), (316, 364), (380, 360),
                        (416, 384), (424, 470), (428, 601, 1)])
    c.fill(girl_body, navy)
    c.stroke(girl_body, 2.0, line, closed=True)
    collar = [(300, 366), (396, 364), (404, 444), (296, 446)]
    c.fill(collar, (236, 240, 250))
    for off in (8, 13):
        c.stroke([(300 + off, 366), (300 + off * 0.6, 446 - off), (404 - off * 0.6, 444 - off),
                  (396 - off, 364)], 1.8, navy)
    boy_body = spline([(400, 601, 1), (404, 460), (420, 376), (470, 350), (540, 356),
                       (582, 384), (598, 470), (606, 601, 1)])
    c.fill(boy_body, green)
    c.stroke(boy_body, 2.0, line, closed=True)
    clip = c.coverage(boy_body)
    hood = spline([(452, 352), (500, 344), (556, 356), (548, 410), (500, 424), (458, 404)])
    c.fill(hood, green_dark, clip=clip)
    c.stroke(hood, 1.8, line, clip=clip, closed=True)
    c.stroke([(500, 430), (502, 601)], 1.6, line, opacity=0.6, clip=clip)
    # heads
    girl_hair = spline([(330, 210), (372, 214), (398, 250), (404, 330), (412, 470, 1),
                        (384, 456), (362, 480, 1), (340, 458), (312, 478, 1), (290, 450),
                        (272, 330), (286, 244)])
    c.fill(girl_hair, (40, 38, 66))
    c.stroke(girl_hair, 2.0, line, closed=True)
    hclip = c.coverage(girl_hair)
    for k in range(5):
        x = 296 + k * 20
        c.stroke(spline([(336, 220), (x, 330), (x + 6, 450)], closed=False), 1.4,
                 (26, 24, 46), clip=hclip)
    hair_shine(c, 336, 262, 44, 36, -2.7, -0.5, (96, 96, 150), hclip, n=4)
    boy_hair = spline([(490, 198), (520, 186, 1), (522, 202), (546, 210), (566, 250),
                       (572, 290, 1), (556, 284), (552, 318, 1), (536, 304), (520, 330, 1),
                       (504, 306), (486, 326, 1), (478, 296), (458, 304, 1), (456, 262),
                       (462, 220)])
    c.fill(boy_hair, (226, 190, 124))
    c.stroke(boy_hair, 2.0, (90, 64, 40), closed=True)
    bclip = c.coverage(boy_hair)
    hair_shine(c, 512, 268, 50, 42, -2.7, -0.5, (255, 240, 196), bclip, n=4)
    for x in (570, 458):
        c.fill(ellipse(x, 276, 6, 11), SKIN)
    # his hand on the umbrella's handle, the shaft up to the canopy
    c.stroke([(400, 110), (400, 380)], 4.0, (210, 214, 226))
    c.stroke([(400, 380), (400, 392), (410, 400), (418, 392)], 4.5, (90, 60, 50))
    sleeve = spline([(470, 380), (430, 360), (406, 374), (414, 394), (450, 404), (480, 420)])
    c.fill(sleeve, green)
    c.stroke(sleeve, 1.8, line, closed=True)
    hand = ellipse(404, 376, 12, 10)
    c.fill(hand, SKIN)
    c.stroke(hand, 1.6, SKIN_LINE, closed=True)
    # the clear umbrella
    apex, rim_y, half = (400, 46), 222, 256
    ribs = 8
    rim = []
    for k in range(ribs + 1):
        t = k / ribs
        rim.append((400 - half + 2 * half * t, rim_y - 26 * math.sin(math.pi * t)))
    canopy = [apex]
    for a, b in zip(rim, rim[1:]):
        for s in range(1, 11):
            u = s / 10
            x = a[0] + (b[0] - a[0]) * u
            y = a[1] + (b[1] - a[1]) * u - 10 * math.sin(math.pi * u)
            canopy.append((x, y))
    top = apex[1]
    shape = spline([(400 - half, rim_y), (400 - half * 0.8, top + 78), (400 - half * 0.4, top + 22),
                    apex, (400 + half * 0.4, top + 22), (400 + half * 0.8, top + 78),
                    (400 + half, rim_y)], closed=False) + canopy[::-1][1:]
    c.fill(shape, (230, 238, 255), opacity=0.24)
    c.fill(spline([(400 - half * 0.7, top + 88), (400 - half * 0.4, top + 36),
                   (400 - half * 0.1, top + 18), (400 - half * 0.3, top + 48),
                   (400 - half * 0.55, top + 108)]), (255, 255, 255), opacity=0.18)
    for p in rim:
        c.stroke(spline([apex, ((apex[0] + p[0]) / 2 + (p[0] - 400) * 0.25,
                                (apex[1] + p[1]) / 2 - 20), p], closed=False), 1.6,
                 (240, 244, 255), opacity=0.7)
    c.stroke(canopy[1:], 2.0, (240, 244, 255), opacity=0.8)
    c.fill(circle(*apex, 5), (220, 224, 236))
    ucov = c.coverage(shape)
    rng = random.Random(9)
    for _ in range(70):
        dx, dy = rng.uniform(150, 650), rng.uniform(50, 230)
        if ucov[int(dy) * W + int(dx)] < 200:
            continue
        r = rng.uniform(1.5, 4)
        c.fill(circle(dx, dy, r), (200, 214, 240), opacity=0.5)
        c.fill(circle(dx - r * 0.35, dy - r * 0.35, r * 0.4), (255, 255, 255), opacity=0.9)
    # rain in front, outside the umbrella's shelter
    _rain(c, 2, 260, (-40, -60, W + 120, H), 40, (226, 234, 255), 0.45, 1.3,
          avoid=lambda x, y: 160 < x < 660 and y > 40)
    return [("cg-rain.png", W, H, 3, c.px)]


def _burst(c, cx, cy, r, colour, seed, rays=44, reflect=None, inner=None):
    """A firework: a glow, and rays of sparks that fade towards the centre."""
    rng = random.Random(seed)
    halo(c, cx, cy, r * 0.2, r * 1.15, colour, steps=6, strength=0.035)
    core = mix(colour, (255, 255, 255), 0.6)
    for k in range(rays):
        a = 2 * math.pi * (k + rng.uniform(-0.3, 0.3)) / rays
        length = r * rng.uniform(0.82, 1.0)
        droop = r * 0.12
        pts = []
        for s in range(7):
            t = 0.25 + 0.75 * s / 6
            pts.append((cx + math.cos(a) * length * t,
                        cy + math.sin(a) * length * t + droop * t * t))
        for (p, q), i in zip(zip(pts, pts[1:]), range(6)):
            c.stroke([p, q], 0.8 + 0.5 * i / 5, colour, opacity=0.15 + 0.5 * i / 5)
        tip = pts[-1]
        c.fill(circle(*tip, 4.5), colour, opacity=0.25)
        c.fill(circle(*tip, 1.9), core)
        if reflect is not None:
            ry = 2 * reflect - tip[1]
            if ry < H:
                c.fill(ellipse(tip[0], ry + (ry - reflect) * 0.2, 5, 1.4), colour, opacity=0.35)
    if inner is not None:
        for k in range(rays // 2):
            a = 2 * math.pi * (k + 0.5) / (rays // 2)
            p = (cx + math.cos(a) * r * 0.18, cy + math.sin(a) * r * 0.18)
            q = (cx + math.cos(a) * r * 0.5, cy + math.sin(a) * r * 0.5 + r * 0.02)
            c.stroke([p, q], 1.0, inner, opacity=0.5)
            c.fill(circle(*q, 1.6), mix(inner, (255, 255, 255), 0.5))
    c.fill(circle(cx, cy, r * 0.08), core, opacity=0.25)
    c.fill(circle(cx, cy, 2.2), (255, 255, 255), opacity=0.8)


def make_fireworks_cg():
    c = Canvas(W, H, (0, 0, 0))
    water_y = 420
    sky = VGrad([(0, (6, 8, 30)), (250, (20, 20, 66)), (water_y, (52, 40, 96))])
    c.fill(rect(0, 0, W, water_y), sky)
    stars(c, 201, 70, 300, bright=0.6)
    for cx, cy, r in ((250, 180, 120), (570, 130, 140), (440, 290, 74)):
        c.fill(ellipse(cx, cy + r * 0.6, r * 1.1, r * 0.35), (90, 80, 130), opacity=0.12)
    _burst(c, 570, 130, 140, (255, 200, 90), 1, 52, reflect=water_y, inner=(255, 120, 110))
    _burst(c, 250, 180, 118, (255, 120, 170), 2, 44, reflect=water_y, inner=(200, 160, 255))
    _burst(c, 440, 290, 74, (120, 220, 255), 3, 32, reflect=water_y)
    _burst(c, 700, 280, 40, (180, 255, 160), 4, 20, reflect=water_y)
    c.stroke([(700, 400), (701, 340), (700, 300)], 1.2, (255, 230, 180), opacity=0.3)
    # the far bank: a town with its lights
    rng = random.Random(21)
    town = []
    x = -10.0
    while x < W + 10:
        wdt = rng.uniform(18, 46)
        top = water_y - rng.uniform(12, 46)
        town.append(rect(x, top, x + wdt, water_y + 1))
        x += wdt - 1
    c.fill(town, (22, 20, 46))
    for _ in range(120):
        wx, wy = rng.uniform(0, W), rng.uniform(water_y - 40, water_y - 4)
        c.fill(rect(wx, wy, wx + 2, wy + 2), (255, 214, 140), opacity=rng.uniform(0.4, 0.9))
    # the river, mirroring the colours with ripples
    c.fill(rect(0, water_y, W, H), VGrad([(water_y, (30, 28, 70)), (H, (10, 12, 34))]))
    c.fill([ellipse(570, water_y + 110, 150, 50), ellipse(250, water_y + 90, 120, 44)],
           (120, 90, 120), opacity=0.14)
    for cx, colour in ((570, (255, 200, 90)), (250, (255, 120, 170)), (440, (120, 220, 255))):
        for k in range(9):
            y = water_y + 14 + k * 16
            wdt = 90 - k * 6 + (k % 3) * 14
            c.fill(ellipse(cx + ((k * 37) % 30 - 15), y, wdt, 1.8), colour, opacity=0.28)
    rng = random.Random(22)
    for _ in range(90):
        rx, ry = rng.uniform(0, W), rng.uniform(water_y + 6, H)
        c.fill(ellipse(rx, ry, rng.uniform(6, 30), 0.9), (150, 150, 210), opacity=0.25)
    # the near bank and the two sitting in the grass, seen from behind
    bank = ridge([(-10, 530), (200, 512), (400, 520), (620, 506), (810, 524)])
    c.fill(bank, (8, 10, 24))
    grass = []
    x = -4.0
    while x < W + 4:
        h = rng.uniform(6, 18)
        base = 516 + 8 * math.sin(x / 90)
        grass.append([(x, base + 4), (x + 2 + rng.uniform(-2, 3), base - h), (x + 5, base + 4)])
        x += rng.uniform(3, 7)
    c.fill(grass, (8, 10, 24))
    rim = (150, 110, 170)
    girl = [spline([(306, 601, 1), (312, 530), (324, 496), (346, 484), (378, 484), (398, 496),
                    (410, 530), (414, 601, 1)]),
            circle(362, 448, 26),
            spline([(334, 450), (340, 424), (364, 414), (388, 426), (392, 456), (396, 500),
                    (400, 532, 1), (380, 522), (362, 536, 1), (344, 522), (326, 532, 1),
                    (330, 490)])]
    spikes = []
    for k in range(13):
        a = math.pi * (1.04 + 0.92 * k / 12)
        rr = 27.5 if k % 2 == 0 else 33
        spikes.append((478 + rr * math.cos(a), 444 + rr * math.sin(a)))
    boy = [spline([(412, 601, 1), (416, 522), (432, 488), (460, 476), (498, 478), (522, 492),
                   (534, 530), (538, 601, 1)]),
           circle(478, 446, 28), [(450, 450)] + spikes + [(506, 450)],
           spline([(464, 470), (492, 470), (494, 484), (462, 484)])]
    c.fill([move(p, -1.5, -1.5) for p in girl + boy], rim)
    c.fill(girl + boy, (10, 10, 26))
    return [("cg-fireworks.png", W, H, 3, c.px)]


# ---------------------------------------------------------------------------------------
# 206, 207, 209, 210, 264..266: event pictures of the story's scenes
# ---------------------------------------------------------------------------------------


def figure_layer(draw, scale, cx, cy, mx=400, my=230):
    """A figure drawn by draw(c) in its model space, scaled by scale with the model point
    (mx, my) at (cx, cy), on a transparent layer (its coverage kept in alpha). Drawn as
    vectors, so the line art stays crisp at any scale."""
    c = Canvas(W, H, (0, 0, 0), track_alpha=True)
    c.xf = (scale, cx - mx * scale, cy - my * scale)
    draw(c)
    c.xf = None
    return c


def lay(bg, layer, grade=None):
    """Lays a figure layer over bg; grade(x, y, (r, g, b)) -> (r, g, b) relights it."""
    px, alpha, out = layer.px, layer.alpha, bg.px
    for y in range(H):
        row = alpha[y * W:(y + 1) * W]
        if not any(row):
            continue
        for x in range(W):
            a = row[x]
            if not a:
                continue
            i = 3 * (y * W + x)
            col = (px[i], px[i + 1], px[i + 2])
            if grade is not None:
                col = grade(x, y, col)
            k = a / 255
            for ch in range(3):
                v = col[ch]
                v = 0 if v < 0 else 255 if v > 255 else v
                out[i + ch] = int(out[i + ch] + (v - out[i + ch]) * k + 0.5)


def _petals(c, seed, count, box, opacity=1.0, size=1.0):
    rng = random.Random(seed)
    x0, y0, x1, y1 = box
    for _ in range(count):
        x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
        r = rng.uniform(3.0, 5.5) * size
        a = rng.uniform(0, math.pi)
        colour = rng.choice(((255, 214, 226), (250, 190, 210), (255, 232, 238)))
        c.fill(ellipse(x, y, r, r * 0.55, a), colour, opacity=opacity)
        c.fill(ellipse(x + math.cos(a) * r * 0.3, y + math.sin(a) * r * 0.3, r * 0.4, r * 0.2, a),
               (255, 246, 250), opacity=opacity * 0.8)


def _window_scene():
    """The classroom window close up on a spring morning: sky, a cherry tree, the sash."""
    c = Canvas(W, H, (0, 0, 0))
    c.fill(rect(0, 0, W, H), VGrad([(0, (244, 236, 214)), (H, (222, 208, 180))]))
    wx0, wy0, wx1, wy1 = -20, 40, 470, 560
    c.fill(rect(wx0, wy0 - 14, wx1 + 14, wy1), (214, 218, 212))
    c.fill(rect(wx0, wy0, wx1, wy1), VGrad([(wy0, (104, 170, 236)), (360, (176, 216, 246)),
                                            (wy1, (220, 238, 250))]))
    win = c.coverage(rect(wx0, wy0, wx1, wy1))
    for x, y, sc in ((90, 130, 1.5), (330, 96, 1.0), (250, 230, 0.7)):
        _cloud(c, x, y, sc, (255, 255, 255), (206, 224, 244))
    c.fill(ridge([(wx0, 420), (110, 396), (260, 414), (wx1, 386)], wy1), (150, 196, 160),
           clip=win)
    c.fill(ridge([(wx0, 452), (200, 440), (wx1, 446)], wy1), (118, 172, 130), clip=win)
    # the school yard's fence far below, and the cherry tree's crown filling the top corner
    for x in range(-10, wx1, 22):
        c.fill(rect(x, 470, x + 3, 500), (160, 176, 170), clip=win)
    c.fill(rect(wx0, 476, wx1, 479), (160, 176, 170), clip=win)
    rng = random.Random(209)
    bark = (104, 72, 70)
    c.stroke([(wx1 + 20, 70), (380, 120), (300, 150), (220, 200), (150, 230)], 11, bark, clip=win)
    c.stroke([(380, 120), (350, 80), (300, 60)], 6, bark, clip=win)
    c.stroke([(300, 150), (270, 120), (240, 118)], 5, bark, clip=win)
    c.stroke([(220, 200), (200, 250), (190, 270)], 4, bark, clip=win)
    blossoms = []
    for cx, cy, rad, n in ((320, 110, 110, 140), (200, 210, 80, 90), (420, 70, 70, 60),
                           (140, 250, 50, 40)):
        for _ in range(n):
            a, d = rng.uniform(0, 2 * math.pi), rad * math.sqrt(rng.random())
            blossoms.append((cx + math.cos(a) * d * 1.2, cy + math.sin(a) * d * 0.8,
                             rng.uniform(6, 12), rng.randrange(4)))
    # each clump: its shade, the flowers, a few bright ones catching the sun
    c.fill([circle(x + 2, y + 3, r) for x, y, r, _ in blossoms], (226, 150, 178), clip=win)
    colours = ((250, 196, 214), (246, 180, 202), (255, 222, 232), (255, 236, 242))
    for x, y, r, k in blossoms:
        c.fill(circle(x, y, r), colours[k], clip=win)
    for x, y, r, k in blossoms[::5]:
        c.fill(circle(x - r * 0.3, y - r * 0.3, r * 0.35), (255, 250, 252), clip=win)
    _petals(c, 1, 40, (wx0, wy0, wx1, wy1), 0.9)
    # the sash: frame, middle bar, the open half
    frame = (240, 242, 236)
    for x in (wx0, 230, wx1 - 8):
        c.fill(rect(x, wy0, x + 10, wy1), frame)
        c.fill(rect(x + 7, wy0, x + 10, wy1), (200, 204, 200))
    for y in (wy0, 300, wy1 - 10):
        c.fill(rect(wx0, y, wx1, y + 10), frame)
        c.fill(rect(wx0, y + 7, wx1, y + 10), (200, 204, 200))
    for x in (40, 290):
        c.fill([(x, wy0 + 12), (x + 40, wy0 + 12), (x - 30, wy1 - 12), (x - 70, wy1 - 12)],
               (255, 255, 255), opacity=0.2, clip=win)
    # the curtain, gathered at the window's right edge
    cur = [(wx1 - 30, 20), (wx1 + 70, 20), (wx1 + 80, 300), (wx1 + 60, H), (wx1 - 20, H),
           (wx1 - 10, 300)]
    c.fill(cur, (238, 228, 186))
    for k in range(5):
        fx = wx1 - 16 + k * 18
        c.fill([(fx, 20), (fx + 6, 20), (fx + 10 - k, 300), (fx + 4 - k * 2, H), (fx - 2 - k * 2, H),
                (fx + 4 - k, 300)], (214, 200, 150))
    c.fill(rect(wx1 - 40, 12, wx1 + 90, 24), (180, 160, 120))
    # morning light slanting in from the window
    for a, b in ((60, 150), (220, 330)):
        c.fill([(a + 300, 0), (b + 300, 0), (b + 700, H), (a + 640, H)], (255, 248, 220),
               opacity=0.10)
    return c


def _morning_grade(x, y, col):
    # the side towards the window catches the light
    f = max(0.0, min(1.0, (600 - x) / 200)) * 0.12 + 0.02
    return (col[0] + (255 - col[0]) * f, col[1] + (250 - col[1]) * f,
            col[2] + (236 - col[2]) * f * 0.8)


GIRL_SMILE = [(388, 283), (400, 286), (412, 282), (407, 292), (400, 295), (393, 292)]
GIRL_WONDER = [(396, 285), (400, 283), (404, 285), (404, 292), (400, 294), (396, 292)]


def make_window_cg():
    """209, 210: Akira at the classroom window; she looks out at the cherry tree, then turns
    to us with a smile."""
    out = []
    for name, expression, seed in (
            ("cg-window.png", {"look": (-7, 1), "blush": 0.3}, 2),
            ("cg-window-smile.png", {"mouth_open": GIRL_SMILE, "blush": 0.7}, 3)):
        c = _window_scene()
        lay(c, figure_layer(lambda f: draw_girl(f, expression), 1.5, 580, 212), _morning_grade)
        halo(c, 180, 200, 120, 380, (255, 252, 236), steps=6, strength=0.04)
        _petals(c, seed, 14, (0, 0, W, 420), 0.95, 1.5)
        out.append((name, W, H, 3, c.px))
    return out


def _firefly(c, x, y, r, strength=1.0):
    for k, op in ((4.0, 0.05), (2.6, 0.08), (1.6, 0.14), (1.0, 0.3)):
        c.fill(circle(x, y, r * k), (190, 255, 120), opacity=op * strength)
    c.fill(circle(x, y, r * 0.55), (240, 255, 210), opacity=min(1.0, strength))


def _night_scene(seed, count, rising=False):
    """The park at night close up, out of focus: tree crowns, the far lamp, fireflies."""
    c = Canvas(W, H, (0, 0, 0))
    c.fill(rect(0, 0, W, H), VGrad([(0, (6, 10, 28)), (300, (16, 32, 60)), (420, (22, 44, 62)),
                                    (H, (10, 24, 30))]))
    stars(c, 264, 90, 280, bright=0.7)
    c.fill([circle(x, y, r) for x, y, r in ((-30, 40, 150), (120, -20, 110), (60, 180, 90),
                                            (760, 10, 140), (850, 160, 120))], (6, 14, 22))
    rng = random.Random(26)
    far = []
    x = -20.0
    while x < W + 20:
        r = rng.uniform(40, 70)
        far.append(circle(x, 400 - rng.uniform(0, 40), r))
        x += r * 1.2
    far.append(rect(-1, 390, W + 1, H))
    c.fill(far, (14, 30, 44), opacity=0.9)
    # the lamp far behind, out of focus
    halo(c, 690, 300, 16, 76, (255, 196, 120), steps=9, strength=0.05)
    c.fill(rect(0, 470, W, H), VGrad([(470, (16, 34, 36)), (H, (8, 20, 22))]), opacity=0.8)
    rng = random.Random(seed)
    for _ in range(count):
        x = rng.uniform(0, W)
        y = rng.uniform(120, 580) if not rising else 600 - 480 * rng.random() ** 0.7
        _firefly(c, x, y, rng.uniform(1.4, 3.2), rng.uniform(0.5, 1.0))
    return c


def _night_grade(glows):
    """Moonlight on the figure, plus the warm green of fireflies close to her."""
    def grade(x, y, col):
        r, g, b = col[0] * 0.56 + 6, col[1] * 0.62 + 8, col[2] * 0.84 + 20
        for gx, gy, rad, k in glows:
            d2 = ((x - gx) ** 2 + (y - gy) ** 2) / (rad * rad)
            if d2 < 6:
                f = k * math.exp(-d2)
                r += (col[0] * 0.8 + 70) * f
                g += (col[1] * 0.85 + 84) * f
                b += (col[2] * 0.2 + 20) * f
        return (r, g, b)
    return grade


def make_fireflies_cg():
    """264, 265, 266: Akira among the fireflies: looking up at them, one close to her
    face, and her smile with a tear."""
    out = []
    shots = (
        ("cg-fireflies.png", {"look": (4, -5), "mouth_open": GIRL_WONDER, "brow_up": 33},
         [(560, 120, 160, 0.25)], 264, 34, False, [(560, 130, 3.0), (610, 190, 2.4)]),
        ("cg-fireflies-near.png", {"blush": 0.65, "mouth": [(390, 285), (400, 290), (410, 284)]},
         [(292, 262, 140, 0.55)], 265, 26, False, [(292, 262, 4.6)]),
        ("cg-fireflies-tear.png", {"eyes": "closed", "tear": True, "blush": 0.6,
                                   "mouth": [(390, 285), (400, 290), (410, 284)]},
         [(400, 600, 260, 0.35)], 266, 60, True, []))
    for name, expression, glows, seed, count, rising, near in shots:
        c = _night_scene(seed, count, rising)
        lay(c, figure_layer(lambda f: draw_girl(f, expression), 1.5, 400, 205),
            _night_grade(glows))
        for x, y, r in near:
            _firefly(c, x, y, r, 1.0)
        rng = random.Random(seed + 1)
        for _ in range(6 if not rising else 12):
            # a few big, blurred ones right in front of the lens
            x, y = rng.choice((rng.uniform(0, 220), rng.uniform(580, W))), rng.uniform(60, 560)
            r = rng.uniform(14, 26)
            for k, op in ((1.0, 0.1), (0.85, 0.1), (0.65, 0.1), (0.4, 0.1)):
                c.fill(circle(x, y, r * k), (214, 255, 160), opacity=op)
        out.append((name, W, H, 3, c.px))
    return out


def limb(p, q, r0, r1, n=8):
    """A tapering limb from p (radius r0) to q (radius r1) with round ends."""
    ang = math.atan2(q[1] - p[1], q[0] - p[0])
    pts = []
    for i in range(n + 1):
        t = ang - math.pi / 2 + math.pi * i / n
        pts.append((q[0] + r1 * math.cos(t), q[1] + r1 * math.sin(t)))
    for i in range(n + 1):
        t = ang + math.pi / 2 + math.pi * i / n
        pts.append((p[0] + r0 * math.cos(t), p[1] + r0 * math.sin(t)))
    return pts


def _sym(right):
    """A closed outline from its right half (top to bottom, x >= 0), mirrored about x 0."""
    left = [(-p[0], p[1]) + tuple(p[2:]) for p in right[::-1] if p[0] != 0]
    return spline(right + left)


# The walkers of the sunset picture, seen from behind: shapes in units of their height,
# feet at y 0, the top of the head at -1; stride +1 or -1 says which foot is lifted.
def _walker(kind, s):
    shapes = [circle(0, -0.905, 0.078), rect(-0.032, -0.85, 0.032, -0.77)]
    if kind == "akira":
        shapes += [
            _sym([(0, -0.995), (0.075, -0.97), (0.1, -0.9), (0.105, -0.8), (0.115, -0.66),
                  (0.122, -0.575, 1), (0.06, -0.6), (0, -0.585)]),
            _sym([(0, -0.79), (0.09, -0.78), (0.128, -0.74), (0.122, -0.64), (0.1, -0.56),
                  (0.108, -0.53), (0.162, -0.4, 1)]),
            limb((-0.055, -0.42), (-0.06 - 0.012 * s, -0.04), 0.03, 0.017),
            limb((0.055, -0.42), (0.06 + 0.012 * s, -0.08), 0.03, 0.017),
            ellipse(-0.062 - 0.012 * s, -0.026, 0.028, 0.022),
            ellipse(0.062 + 0.012 * s, -0.062, 0.026, 0.02),
            limb((-0.118, -0.75), (-0.148 - 0.02 * s, -0.52), 0.028, 0.018),
            limb((0.118, -0.75), (0.148 + 0.02 * s, -0.52), 0.028, 0.018),
            circle(-0.148 - 0.02 * s, -0.515, 0.022),
            circle(0.148 + 0.02 * s, -0.515, 0.022)]
        hx = -0.148 - 0.02 * s
        # the school bag hanging from her hand
        shapes += [rrect(hx - 0.1, -0.49, hx + 0.06, -0.37, 0.012),
                   limb((hx - 0.04, -0.5), (hx + 0.02, -0.5), 0.008, 0.008)]
    elif kind == "boy":
        shapes += [
            _sym([(0, -0.995), (0.026, -0.998, 1), (0.045, -0.984), (0.07, -0.962),
                  (0.086, -0.92), (0.084, -0.87), (0.066, -0.85, 1), (0.036, -0.86),
                  (0, -0.852)]),
            _sym([(0, -0.8), (0.1, -0.79), (0.148, -0.76), (0.152, -0.66), (0.138, -0.5),
                  (0.13, -0.44, 1)]),
            limb((-0.06, -0.46), (-0.066 - 0.016 * s, -0.04), 0.044, 0.027),
            limb((0.06, -0.46), (0.066 + 0.016 * s, -0.08), 0.044, 0.027),
            ellipse(-0.068 - 0.016 * s, -0.026, 0.036, 0.024),
            ellipse(0.068 + 0.016 * s, -0.062, 0.034, 0.022),
            limb((-0.14, -0.755), (-0.17 - 0.02 * s, -0.5), 0.036, 0.024),
            limb((0.14, -0.755), (0.17 + 0.02 * s, -0.5), 0.036, 0.024),
            circle(-0.17 - 0.02 * s, -0.49, 0.026),
            circle(0.17 + 0.02 * s, -0.49, 0.026)]
    else:  # yuu, his hands clasped behind his head
        spikes = []
        for k in range(13):
            a = math.pi * (0.95 + 1.1 * k / 12)
            rr = 0.096 if k % 2 == 0 else 0.122
            spikes.append((rr * math.cos(a), -0.9 + rr * math.sin(a)))
        shapes += [
            [(-0.082, -0.86)] + spikes + [(0.082, -0.86)],
            ellipse(0, -0.79, 0.09, 0.042),
            _sym([(0, -0.8), (0.1, -0.79), (0.152, -0.755), (0.158, -0.64), (0.148, -0.5),
                  (0.138, -0.44, 1)]),
            limb((-0.062, -0.46), (-0.068 - 0.016 * s, -0.04), 0.046, 0.028),
            limb((0.062, -0.46), (0.068 + 0.016 * s, -0.08), 0.046, 0.028),
            ellipse(-0.07 - 0.016 * s, -0.026, 0.037, 0.024),
            ellipse(0.07 + 0.016 * s, -0.062, 0.035, 0.022)]
        for side in (-1, 1):
            shapes += [limb((side * 0.14, -0.76), (side * 0.245, -0.925), 0.038, 0.03),
                       limb((side * 0.245, -0.925), (side * 0.05, -0.93), 0.029, 0.026)]
    return shapes


def make_walk_cg():
    """206, 207: walking home into the sunset, seen from behind with long shadows: the
    three of them, or Akira and me alone."""
    out = []
    for name, walkers in (("cg-walk-three.png", (("akira", 326, 1), ("boy", 408, -1),
                                                 ("yuu", 496, 1))),
                          ("cg-walk-two.png", (("akira", 356, 1), ("boy", 440, -1)))):
        c = street_scene()
        base, height = 508, 206
        sun = (400, 262)
        figures = []
        for kind, x, stride in walkers:
            shapes = [[(x + px * height, base + py * height) for px, py in poly]
                      for poly in _walker(kind, stride)]
            figures.append((x, shapes))
        # the long shadows fall towards us, away from the sun
        for x, _ in figures:
            dx, dy = x - sun[0], base - sun[1]
            k = 400 / dy
            c.fill([(x - 14, base - 4), (x + 14, base - 4), (x + 44 + dx * k, base + dy * k),
                    (x - 44 + dx * k, base + dy * k)], (46, 26, 60), opacity=0.42)
        for x, shapes in figures:
            for poly in shapes:
                c.stroke(poly, 3.0, (255, 196, 140), closed=True)
        for x, shapes in figures:
            c.fill(shapes, VGrad([(base - height, (74, 44, 78)), (base, (44, 26, 56))]))
        # the low sun flares over their shoulders
        halo(c, sun[0], sun[1], 30, 130, (255, 226, 170), steps=6, strength=0.05)
        out.append((name, W, H, 3, c.px))
    return out


def thumbnail(c, x, y, picture):
    """Puts a quarter-size copy (200 x 150, 4 x 4 averages) of an 800 x 600 RGB picture at
    (x, y)."""
    for ty in range(150):
        for tx in range(200):
            r = g = b = 0
            for sy in range(4 * ty, 4 * ty + 4):
                i = (sy * W + 4 * tx) * 3
                row = picture[i:i + 12]
                r += row[0] + row[3] + row[6] + row[9]
                g += row[1] + row[4] + row[7] + row[10]
                b += row[2] + row[5] + row[8] + row[11]
            j = ((y + ty) * c.w + x + tx) * 3
            c.px[j:j + 3] = bytes(((r + 8) >> 4, (g + 8) >> 4, (b + 8) >> 4))


# ---------------------------------------------------------------------------------------
# 13..16, 21..26, 31..36: the extras menu, the music room and the two albums
# ---------------------------------------------------------------------------------------

EXTRA_ITEMS = ((32, 320, "MUSIC"), (32, 360, "SCENE"), (32, 400, "GALLERY"), (0, 448, "BACK"))


def make_extras():
    """13, 14: the title's night sky with the extras' three items and back."""
    base = _title_scene("extra", "MEMORIES UNDER THE STARS")
    plain, lit = base.copy(), base.copy()
    for x, y, label in EXTRA_ITEMS:
        button(plain, x, y, MENU_W, MENU_H, label, False)
        button(lit, x, y, MENU_W, MENU_H, label, True)
    return [("extra.png", W, H, 3, plain.px), ("extra-lit.png", W, H, 3, lit.px)]


# The music room's pieces 1..7 (Sound/M01..M07), rows of 240 x 50 from (280, 140).
MUSIC_TITLES = ("星空の下で", "朝の教室", "夕焼けの帰り道", "ホタルの夜", "窓辺にて",
                "ふたりの約束", "夏の夜空")
MUSIC_X, MUSIC_Y, MUSIC_W, MUSIC_H = 280, 140, 240, 50
MUSIC_BACK = (10, 550, 70, 40)


def _note_icon(c, x, y, colour):
    """A small quaver: head, stem and flag, its head's centre at (x, y)."""
    c.fill(ellipse(x, y, 4.6, 3.4, -0.4), colour)
    c.fill(rect(x + 3, y - 15, x + 4.6, y), colour)
    c.stroke(spline([(x + 3.8, y - 15), (x + 8, y - 11), (x + 9.5, y - 6)], closed=False), 1.6,
             colour)


def _music_row(c, i, lit):
    x0, y0 = MUSIC_X, MUSIC_Y + i * MUSIC_H
    box = rrect(x0 + 2, y0 + 5, x0 + MUSIC_W - 2, y0 + MUSIC_H - 5, 8)
    inner = rrect(x0 + 3.5, y0 + 6.5, x0 + MUSIC_W - 3.5, y0 + MUSIC_H - 6.5, 6.5)
    number = str(i + 1)
    if lit:
        c.fill(box, (255, 214, 128))
        c.fill(inner, VGrad([(y0, (112, 118, 214)), (y0 + MUSIC_H, (58, 62, 150))]))
        c.fill(rect(x0 + 10, y0 + 8.5, x0 + MUSIC_W - 10, y0 + 10), (190, 196, 255),
               opacity=0.6)
        text, digit = (255, 255, 255), (255, 214, 128)
        _note_icon(c, x0 + MUSIC_W - 24, y0 + 31, (255, 236, 180))
    else:
        c.fill(box, (150, 156, 214), opacity=0.4)
        c.fill(inner, VGrad([(y0, (22, 24, 64)), (y0 + MUSIC_H, (10, 12, 38))]), opacity=0.85)
        text, digit = (218, 222, 248), (170, 176, 230)
    pixel_text(c, number, UPPER, 2, x0 + 16, y0 + 18, digit, shadow=((0, 0, 10), 1, 1, 0.6))
    jp_text(c, MUSIC_TITLES[i], 20, x0 + 36, y0 + 15, text, outline=((4, 4, 20), 1.2, 0.7))


def _note_constellation(c):
    """Two quavers beamed together, drawn in stars."""
    heads = [(96, 388), (196, 366)]
    tops = [(112, 252), (212, 230)]
    line = (170, 180, 250)
    for (hx, hy), (tx, ty) in zip(heads, tops):
        c.stroke(ellipse(hx, hy, 20, 14, -0.35), 1.0, line, opacity=0.35, closed=True)
        c.stroke([(hx + 17, hy - 6), (tx, ty)], 1.0, line, opacity=0.35)
    c.stroke([tops[0], tops[1]], 1.0, line, opacity=0.35)
    c.stroke([(112, 276), (212, 254)], 1.0, line, opacity=0.35)
    points = [(hx + dx, hy + dy) for hx, hy in heads for dx, dy in ((-18, 6), (2, -13), (18, -6))]
    points += tops + [(112, 276), (212, 254), (160, 241), (113, 320), (205, 300)]
    for k, (x, y) in enumerate(points):
        big = k % 3 == 0
        halo(c, x, y, 2, 9 if big else 6, (200, 210, 255), steps=3, strength=0.12)
        c.fill(circle(x, y, 2.2 if big else 1.5), (255, 255, 255))
        if big:
            for dx, dy in ((8, 0), (0, 8)):
                c.fill(stroke_shape([(x - dx, y - dy), (x + dx, y + dy)], 1.0), (230, 236, 255),
                       opacity=0.6)


def make_music_room():
    """15, 16: the seven pieces on a panel over the night sky, and back."""
    base = _title_scene(None)
    tw = text_width("music", LOWER, 8)
    logo(base, "music", 400 + tw / 2, 22)
    tag = "SEVEN SONGS UNDER THE STARS"
    sw = text_width(tag, UPPER, 2, spacing=2)
    pixel_text(base, tag, UPPER, 2, 400 - sw / 2, 102, (214, 210, 246), opacity=0.9, spacing=2,
               shadow=((6, 6, 24), 1, 2, 0.5))
    _note_constellation(base)
    panel = rrect(264, 128, 536, 500, 14)
    base.fill(panel, (4, 6, 24), opacity=0.55)
    base.stroke(panel, 1.2, (150, 156, 214), opacity=0.5, closed=True)
    plain, lit = base.copy(), base.copy()
    for i in range(len(MUSIC_TITLES)):
        _music_row(plain, i, False)
        _music_row(lit, i, True)
    button(plain, *MUSIC_BACK, "BACK", False)
    button(lit, *MUSIC_BACK, "BACK", True)
    return [("music.png", W, H, 3, plain.px), ("music-lit.png", W, H, 3, lit.px)]


# The albums: six cells of 200 x 150 per page, buttons back, previous and next page.
CELLS = [(54 + 258 * (e % 2), 47 + 180 * (e // 2)) for e in range(6)]
ALBUM_BUTTONS = ((20, 560, 80, 40, "BACK"), (270, 560, 50, 40, "<"), (330, 560, 50, 40, ">"))
# The picture album's fixed table: page -> entries -> picture numbers (the first one opens
# the entry, the others are its variants).
PICTURE_ALBUM = {
    1: ((201,), (209, 210), (206, 207), (203, 204), (241, 242), (212, 213)),
    2: ((270, 271), (273, 274), (217, 218), (282, 283), (246,), (220, 221)),
    3: ((223, 224), (226, 227), (229, 230), (248,), (261, 262), (232, 233)),
    4: ((235, 236), (238, 239), (250,), (252, 253), (258, 259), (255, 256)),
    5: ((244,), (264, 265, 266), (268,), (276, 277), (279, 280), (215,)),
}
# The scene album's scenes (script numbers) with their titles and pictures.
SCENES = {101: ("朝の教室", 209), 102: ("夕焼けの帰り道", 206), 103: ("ホタルの約束", 265),
          104: ("約束の花火", 201)}
MAGENTA = (255, 0, 255)  # the hover frame's see-through colour


def picture_data(index):
    """The pixels of picture index as this script draws it (drawn once, then kept), or None."""
    for name, (_, entries) in PICTURES.items():
        for i, pic, _ in entries:
            if i == index:
                return made(name)[pic][3]
    return None


def _vignette(c, x0, y0, w, h, strength):
    """Darkens a box towards its corners (so the engine's order number at the top-left
    corner of a scene stands out)."""
    for y in range(h):
        dy = (y - h / 2) / (h / 2)
        for x in range(w):
            dx = (x - w / 2) / (w / 2)
            d = math.sqrt(dx * dx * 0.8 + dy * dy * 1.1)
            k = 1 - strength * min(1.0, max(0.0, (d - 0.6) / 0.7))
            if k < 1:
                i = ((y0 + y) * c.w + x0 + x) * 3
                c.px[i:i + 3] = bytes(int(v * k + 0.5) for v in c.px[i:i + 3])


def _album_page(name, tag, page, hint=()):
    c = Canvas(W, H, (0, 0, 0))
    c.fill(rect(0, 0, W, H), VGrad([(0, (5, 8, 30)), (320, (14, 22, 64)), (H, (36, 32, 88))]))
    for i in range(12):
        t = i / 11
        c.fill(ellipse(120 + 560 * t, 560 - 520 * t, 120, 30, -0.7), (150, 140, 220),
               opacity=0.02)
    stars(c, 20 + page, 170, H, bright=0.7)
    # the right column: the name, the page, a crescent over a hint
    tw = text_width(name, LOWER, 6)
    logo(c, name, 660 + tw / 2, 56, scale=6)
    sw = text_width(tag, UPPER, 2, spacing=2)
    pixel_text(c, tag, UPPER, 2, 660 - sw / 2, 124, (214, 210, 246), opacity=0.9, spacing=2,
               shadow=((6, 6, 24), 1, 2, 0.5))
    number = "%d/5" % page
    nw = text_width(number, UPPER, 4, spacing=1)
    pixel_text(c, number, UPPER, 4, 660 - nw / 2, 176, (236, 232, 255),
               shadow=((6, 6, 24), 2, 3, 0.6))
    halo(c, 668, 330, 36, 110, (170, 180, 255), steps=8, strength=0.03)
    crescent(c, 668, 330, 32, (255, 244, 210))
    for k, line in enumerate(hint):
        hw = text_width(line, UPPER, 2, spacing=1)
        pixel_text(c, line, UPPER, 2, 660 - hw / 2, 430 + 22 * k, (190, 194, 236), opacity=0.85,
                   shadow=((6, 6, 24), 1, 1, 0.5))
    for x, y in CELLS:
        c.fill(rect(x - 4, y - 4, x + 204, y + 154), (0, 0, 12), opacity=0.35)
        c.fill(rect(x - 3, y - 3, x + 203, y + 153), (150, 156, 214), opacity=0.55)
        c.fill(rect(x - 1, y - 1, x + 201, y + 151), (8, 8, 26))
        c.fill(rect(x, y, x + 200, y + 150), VGrad([(y, (24, 26, 66)), (y + 150, (12, 12, 38))]))
        c.fill([(x + 100, y + 63), (x + 106, y + 75), (x + 100, y + 87), (x + 94, y + 75)],
               (120, 126, 190), opacity=0.35)
    for x, y, w, h, label in ALBUM_BUTTONS:
        button(c, x, y, w, h, label, False)
    return c


def _album_parts():
    """The lock cover at (16, 16), the hover frame at (16, 176), the lit buttons."""
    c = Canvas(W, H, (24, 24, 48))
    x, y = 16, 16
    c.fill(rect(x, y, x + 200, y + 150), VGrad([(y, (34, 34, 80)), (y + 150, (14, 14, 40))]))
    rng = random.Random(26)
    for _ in range(40):
        sx, sy = rng.uniform(x + 4, x + 196), rng.uniform(y + 4, y + 146)
        c.fill(circle(sx, sy, rng.uniform(0.5, 1.1)), (200, 206, 255), opacity=rng.uniform(0.2, 0.6))
    for k, op in ((0, 0.9), (1, 0.35)):
        c.stroke(rect(x + 1.5 + 3 * k, y + 1.5 + 3 * k, x + 198.5 - 3 * k, y + 148.5 - 3 * k),
                 1.0, (130, 136, 200), opacity=op, closed=True)
    # a padlock
    cx, cy = x + 100, y + 66
    halo(c, cx, cy, 10, 44, (120, 130, 220), steps=5, strength=0.06)
    c.stroke(arc_points(cx, cy - 8, 11, 12, math.pi, 2 * math.pi, 16), 4.5, (150, 156, 206))
    c.stroke([(cx - 11, cy - 8), (cx - 11, cy)], 4.5, (150, 156, 206))
    c.stroke([(cx + 11, cy - 8), (cx + 11, cy)], 4.5, (150, 156, 206))
    c.fill(rrect(cx - 17, cy - 2, cx + 17, cy + 24, 4), VGrad([(cy, (214, 218, 246)),
                                                                (cy + 24, (150, 156, 214))]))
    c.fill(circle(cx, cy + 8, 3.6), (40, 40, 86))
    c.fill([(cx - 2, cy + 9), (cx + 2, cy + 9), (cx + 3, cy + 17), (cx - 3, cy + 17)],
           (40, 40, 86))
    tw = text_width("LOCKED", UPPER, 2, spacing=2)
    pixel_text(c, "LOCKED", UPPER, 2, cx - tw / 2, y + 112, (190, 196, 240), spacing=2,
               shadow=((0, 0, 16), 1, 1, 0.6))
    # the hover frame: a glowing gold border of 5 pixels round the see-through colour, with
    # brackets in the corners; hard edges, so no pixel is a blend with the key colour
    x, y = 16, 176
    c.fill(rect(x, y, x + 200, y + 150), MAGENTA)
    ring = ((196, 140, 60), (255, 206, 122), (255, 240, 196), (255, 250, 232), (255, 214, 140))
    for k, colour in enumerate(ring):
        c.fill([rect(x + k, y + k, x + 200 - k, y + k + 1),
                rect(x + k, y + 149 - k, x + 200 - k, y + 150 - k),
                rect(x + k, y + k, x + k + 1, y + 150 - k),
                rect(x + 199 - k, y + k, x + 200 - k, y + 150 - k)], colour)
    for bx, by, sx, sy in ((x + 5, y + 5, 1, 1), (x + 195, y + 5, -1, 1),
                           (x + 5, y + 145, 1, -1), (x + 195, y + 145, -1, -1)):
        c.fill([rect(min(bx, bx + 18 * sx), min(by, by + 2 * sy), max(bx, bx + 18 * sx),
                     max(by, by + 2 * sy)),
                rect(min(bx, bx + 2 * sx), min(by, by + 18 * sy), max(bx, bx + 2 * sx),
                     max(by, by + 18 * sy))], (255, 236, 180))
    for bx, by, w, h, label in ALBUM_BUTTONS:
        button(c, bx, by, w, h, label, True)
    return c


def make_picture_album():
    """21..25: the picture album's pages with a thumbnail of each entry that exists; 26 its
    parts."""
    out = []
    for page in range(1, 6):
        c = _album_page("gallery", "PICTURE ALBUM", page)
        for (x, y), entry in zip(CELLS, PICTURE_ALBUM[page]):
            data = picture_data(entry[0])
            if data is not None:
                thumbnail(c, x, y, data)
                _vignette(c, x, y, 200, 150, 0.25)
        out.append(("gallery%d.png" % page, W, H, 3, c.px))
    out.append(("gallery-parts.png", W, H, 3, _album_parts().px))
    return out


def make_scene_album():
    """31..35: the scene album's pages, each scene's cell its picture with its title;
    36 its parts."""
    out = []
    for page in range(1, 6):
        c = _album_page("scene", "SCENE REPLAY", page,
                        ("CLICK SCENES", "TO PICK AN ORDER", "CLICK ONE AGAIN", "TO PLAY THEM"))
        for e, (x, y) in enumerate(CELLS):
            scene = SCENES.get(100 + 6 * (page - 1) + e + 1)
            if scene is None:
                continue
            title, picture = scene
            thumbnail(c, x, y, picture_data(picture))
            _vignette(c, x, y, 200, 150, 0.5)
            c.fill(rect(x, y + 112, x + 200, y + 150), VGrad([(y + 112, (0, 0, 20)),
                                                               (y + 150, (4, 4, 30))]),
                   opacity=0.55)
            tw = jp_width(title, 18)
            jp_text(c, title, 18, x + 100 - tw / 2, y + 122, (255, 255, 255),
                    outline=((0, 0, 16), 1.2, 0.8))
        out.append(("scene%d.png" % page, W, H, 3, c.px))
    out.append(("scene-parts.png", W, H, 3, _album_parts().px))
    return out


# ---------------------------------------------------------------------------------------
# Running
# ---------------------------------------------------------------------------------------

# name on the command line -> (maker, [(index, picture file, mask file or None)])
PICTURES = {
    "wipe": (make_msgwipe, [(7, "msgwipe.png", None)]),
    "frame": (make_msgframe, [(8, "msgframe.png", "msgframe-mask.png")]),
    "parts": (make_parts, [(10, "parts.png", None)]),
    "title": (make_title, [(11, "title.png", None), (12, "title-lit.png", None)]),
    "rules": (make_rules, [(41, "rule-left.png", None), (42, "rule-top.png", None),
                           (43, "rule-radial.png", None), (44, "rule-diagonal.png", None),
                           (45, "rule-blinds.png", None), (46, "rule-tiles.png", None)]),
    "classroom": (make_classroom, [(100, "classroom.png", None)]),
    "street": (make_street, [(101, "street.png", None)]),
    "park": (make_park, [(102, "park.png", None)]),
    "girl": (make_girl, [(150, "girl.png", "girl-mask.png")]),
    "boy": (make_boy, [(151, "boy.png", "boy-mask.png")]),
    "rain": (make_rain_cg, [(200, "cg-rain.png", None)]),
    "fireworks": (make_fireworks_cg, [(201, "cg-fireworks.png", None)]),
    "walk": (make_walk_cg, [(206, "cg-walk-three.png", None), (207, "cg-walk-two.png", None)]),
    "window": (make_window_cg, [(209, "cg-window.png", None), (210, "cg-window-smile.png", None)]),
    "fireflies": (make_fireflies_cg, [(264, "cg-fireflies.png", None),
                                      (265, "cg-fireflies-near.png", None),
                                      (266, "cg-fireflies-tear.png", None)]),
    "extras": (make_extras, [(13, "extra.png", None), (14, "extra-lit.png", None)]),
    "music": (make_music_room, [(15, "music.png", None), (16, "music-lit.png", None)]),
    "gallery": (make_picture_album, [(20 + p, "gallery%d.png" % p, None) for p in range(1, 6)]
                + [(26, "gallery-parts.png", None)]),
    "scenes": (make_scene_album, [(30 + p, "scene%d.png" % p, None) for p in range(1, 6)]
               + [(36, "scene-parts.png", None)]),
}

_MADE = {}


def made(name):
    """The pictures of one name, drawn once: file name -> pixels."""
    if name not in _MADE:
        maker, entries = PICTURES[name]
        expected = {f for _, pic, mask in entries for f in (pic, mask) if f}
        pictures = maker()
        assert {m[0] for m in pictures} == expected, (name, [m[0] for m in pictures])
        _MADE[name] = {filename: (w, h, channels, data)
                       for filename, w, h, channels, data in pictures}
    return _MADE[name]


def manifest_lines():
    rows = []
    for _, entries in PICTURES.values():
        for index, pic, mask in entries:
            rows.append((index, "pictures/" + pic, "pictures/" + mask if mask else ""))
    return ["%-4d %-28s %s" % row for row in sorted(rows)]


def main(argv):
    out = DEFAULT_OUT
    names = []
    args = list(argv)
    while args:
        a = args.pop(0)
        if a == "--out":
            out = args.pop(0)
        elif a == "--manifest":
            print("\n".join(line.rstrip() for line in manifest_lines()))
            return 0
        elif a in PICTURES:
            names.append(a)
        else:
            print("unknown picture %r; known: %s" % (a, " ".join(PICTURES)), file=sys.stderr)
            return 2
    os.makedirs(out, exist_ok=True)
    total = 0
    for name in names or list(PICTURES):
        for filename, (w, h, channels, data) in made(name).items():
            size = write_png(os.path.join(out, filename), w, h, channels, data)
            total += size
            print("%-22s %4d x %-4d %8d bytes" % (filename, w, h, size))
    print("%-22s %20d bytes" % ("total", total))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
