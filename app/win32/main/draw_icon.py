#!/usr/bin/env python3
"""Draws the program's icon, a magnifier over a page of text, and writes it
as a Windows icon file with the sizes the system asks for: 16, 24, 32 and 48
pixels as 32-bit bitmaps and 256 pixels as PNG.

The picture is made of a few shapes in a unit square, each pixel covered by
a grid of samples, so every size is drawn afresh rather than scaled down;
the smallest sizes drop the page's third line, which would blur into the
second.

Usage: draw_icon.py <icon.ico>
"""
import math
import struct
import sys
import zlib

SIZES = (16, 24, 32, 48, 256)

PAGE_EDGE = (38, 78, 140)
PAGE_FACE = (250, 252, 255)
TEXT_INK = (70, 80, 96)
RIM = (24, 64, 120)
GLASS = (140, 200, 240)
HANDLE = (150, 80, 30)


def inside_rounded_square(x, y, left, top, right, bottom, radius):
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def distance_to_segment(x, y, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - (ax + t * dx), y - (ay + t * dy))


class Icon:
    """The shapes, back to front; each answers the colour and opacity of a
    point, or None where it does not reach."""

    def __init__(self, size):
        self.lines = 2 if size < 24 else 3
        # The page's edge is at least one pixel wide at every size.
        self.edge = max(0.05, 1.0 / size)

    def page(self, x, y):
        outer = (0.06, 0.04, 0.80, 0.90, 0.10)
        if not inside_rounded_square(x, y, *outer):
            return None
        e = self.edge
        inner = (outer[0] + e, outer[1] + e, outer[2] - e, outer[3] - e, max(0.01, outer[4] - e))
        return (PAGE_FACE if inside_rounded_square(x, y, *inner) else PAGE_EDGE), 1.0

    def text(self, x, y):
        gap = 0.54 / self.lines
        for i in range(self.lines):
            top = 0.16 + i * gap
            right = 0.68 if i % 2 == 0 else 0.56
            if 0.17 <= x <= right and top <= y <= top + gap * 0.42:
                return TEXT_INK, 1.0
        return None

    def magnifier(self, x, y):
        cx, cy, r, rim = 0.58, 0.56, 0.25, 0.075
        handle = distance_to_segment(x, y, cx + 0.20, cy + 0.20, 0.93, 0.93)
        if handle <= 0.075:
            return HANDLE, 1.0
        d = math.hypot(x - cx, y - cy)
        if d <= r + rim / 2 and d >= r - rim / 2:
            return RIM, 1.0
        if d < r - rim / 2:
            return GLASS, 0.45
        return None

    def colour(self, x, y):
        rgb, alpha = (0, 0, 0), 0.0
        for shape in (self.page, self.text, self.magnifier):
            found = shape(x, y)
            if found is None:
                continue
            c, a = found
            rgb = tuple(c[k] * a + rgb[k] * (1 - a) for k in range(3)) if alpha > 0 else c
            alpha = a + alpha * (1 - a)
        return rgb, alpha


def render(size):
    """Rows of (r, g, b, a) bytes, top row first."""
    icon = Icon(size)
    grid = 4 if size <= 48 else 3
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            r = g = b = a = 0.0
            for sy in range(grid):
                for sx in range(grid):
                    x = (px + (sx + 0.5) / grid) / size
                    y = (py + (sy + 0.5) / grid) / size
                    (cr, cg, cb), ca = icon.colour(x, y)
                    r, g, b, a = r + cr * ca, g + cg * ca, b + cb * ca, a + ca
            n = grid * grid
            if a > 0:
                row += bytes((round(r / a), round(g / a), round(b / a), round(255 * a / n)))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return rows


def bitmap_image(size, rows):
    """The icon's bitmap form: a header of twice the height (colour, then
    mask), the pixels bottom row first as BGRA, then an empty mask."""
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    for row in reversed(rows):
        for i in range(0, len(row), 4):
            r, g, b, a = row[i:i + 4]
            pixels += bytes((b, g, r, a))
    mask_row = ((size + 31) // 32) * 4
    return header + bytes(pixels) + bytes(mask_row * size)


def png_image(size, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    raw = b"".join(b"\0" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def icon_file(sizes):
    images = []
    for size in sizes:
        rows = render(size)
        images.append((size, png_image(size, rows) if size >= 256 else bitmap_image(size, rows)))
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        side = 0 if size >= 256 else size  # 0 stands for 256
        out += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(data for _, data in images)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: draw_icon.py <icon.ico>")
    with open(sys.argv[1], "wb") as f:
        f.write(icon_file(SIZES))


if __name__ == "__main__":
    main()
