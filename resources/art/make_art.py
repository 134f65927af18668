#!/usr/bin/env python3
"""Draws Parlino's icon and bitmaps with the Python standard library only.

The generated files are committed, so building needs no Python. Run this script again after
changing a drawing:  python3 resources/art/make_art.py

Presence pictures (106 x 106): each presence has its own shape AND a fill colour of its own
brightness, so that users with low vision can tell them apart without relying on hue.
"""

import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
WHITE = (255, 255, 255)
SUPERSAMPLE = 4


def luminance(rgb):
    r, g, b = rgb
    return 0.299 * r + 0.587 * g + 0.114 * b


class Canvas:
    """An RGB picture painted by shape functions, each shape a coverage test at a sub-pixel."""

    def __init__(self, width, height, background=WHITE):
        self.width = width
        self.height = height
        self.pixels = [[background] * width for _ in range(height)]

    def paint(self, inside, colour):
        """Blends colour over every pixel by the fraction of its sub-pixels where inside(x, y)."""
        n = SUPERSAMPLE
        for y in range(self.height):
            row = self.pixels[y]
            for x in range(self.width):
                hits = 0
                for sy in range(n):
                    py = y + (sy + 0.5) / n
                    for sx in range(n):
                        if inside(x + (sx + 0.5) / n, py):
                            hits += 1
                if hits:
                    a = hits / (n * n)
                    old = row[x]
                    row[x] = tuple(round(old[i] * (1 - a) + colour[i] * a) for i in range(3))

    def bmp(self):
        """A bottom-up Windows bitmap file: 8 bits per pixel with a palette when the picture has
        no more than 256 colours (a third of the size in the program), else 24 bits."""
        colours = sorted({pixel for row in self.pixels for pixel in row})
        if len(colours) > 256:
            return self.bmp24()
        index = {colour: i for i, colour in enumerate(colours)}
        stride = (self.width + 3) & ~3
        body = bytearray()
        for y in range(self.height - 1, -1, -1):
            line = bytearray(index[pixel] for pixel in self.pixels[y])
            line += b"\0" * (stride - len(line))
            body += line
        palette = b"".join(bytes((b, g, r, 0)) for r, g, b in colours)
        offset = 14 + 40 + len(palette)
        header = struct.pack("<2sIHHI", b"BM", offset + len(body), 0, 0, offset)
        info = struct.pack("<IiiHHIIiiII", 40, self.width, self.height, 1, 8, 0, len(body),
                           2835, 2835, len(colours), 0)
        return header + info + palette + bytes(body)

    def bmp24(self):
        """A bottom-up 24-bit Windows bitmap file."""
        stride = (self.width * 3 + 3) & ~3
        body = bytearray()
        for y in range(self.height - 1, -1, -1):
            line = bytearray()
            for r, g, b in self.pixels[y]:
                line += bytes((b, g, r))
            line += b"\0" * (stride - len(line))
            body += line
        header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(body), 0, 0, 14 + 40)
        info = struct.pack("<IiiHHIIiiII", 40, self.width, self.height, 1, 24, 0, len(body),
                           2835, 2835, 0, 0)
        return header + info + bytes(body)


# Shapes: functions of (x, y) in pixel coordinates.

def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, outer, inner):
    return lambda x, y: inner * inner <= (x - cx) ** 2 + (y - cy) ** 2 <= outer * outer


def segment(x1, y1, x2, y2, half_width):
    """A thick line with round ends."""
    dx, dy = x2 - x1, y2 - y1
    length2 = dx * dx + dy * dy

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / length2))
        px, py = x1 + t * dx, y1 + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= half_width * half_width

    return inside


def polygon(points):
    """Even-odd fill of a closed polygon."""

    def inside(x, y):
        result = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result

    return inside


def dashed_ring(cx, cy, outer, inner, dashes):
    def inside(x, y):
        d2 = (x - cx) ** 2 + (y - cy) ** 2
        if not inner * inner <= d2 <= outer * outer:
            return False
        angle = (math.atan2(y - cy, x - cx) + 2 * math.pi) % (2 * math.pi)
        return int(angle / (2 * math.pi) * dashes * 2) % 2 == 0

    return inside


def star(cx, cy, outer, inner, points=5):
    corners = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = -math.pi / 2 + i * math.pi / points
        corners.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(corners)


def crescent(cx, cy, r, offset_x, offset_y, cut_r):
    whole = disc(cx, cy, r)
    cut = disc(cx + offset_x, cy + offset_y, cut_r)
    return lambda x, y: whole(x, y) and not cut(x, y)


# The seven presence pictures.

SIZE = 106
C = SIZE / 2
R = 48  # radius of the coloured disc
OUTLINE = (40, 40, 40)


def presence(fill, marks):
    canvas = Canvas(SIZE, SIZE)
    if fill is not None:
        canvas.paint(disc(C, C, R + 2), OUTLINE)
        canvas.paint(disc(C, C, R), fill)
    for shape, colour in marks:
        canvas.paint(shape, colour)
    return canvas


def clock_hands(colour):
    return [
        (segment(C, C, C, C - 30, 5.5), colour),  # minute hand to twelve
        (segment(C, C, C + 22, C + 8, 5.5), colour),  # hour hand towards four
        (disc(C, C, 7), colour),
    ]


PRESENCE = {
    # ONLINE: mid green disc with a white check mark.
    "presence_online": presence((0, 150, 60), [
        (segment(C - 24, C + 2, C - 8, C + 20, 7), WHITE),
        (segment(C - 8, C + 20, C + 26, C - 20, 7), WHITE),
    ]),
    # SKYPEME: bright yellow disc with a dark five-pointed star.
    "presence_skypeme": presence((255, 220, 30), [(star(C, C + 2, 36, 15), (90, 60, 0))]),
    # AWAY: orange disc with dark clock hands.
    "presence_away": presence((245, 140, 0), clock_hands((30, 30, 30))),
    # NA: dark navy disc with a pale crescent moon.
    "presence_na": presence((25, 40, 110), [
        (crescent(C - 4, C, 30, 14, -10, 26), (255, 240, 150)),
    ]),
    # DND: red disc with a white bar across.
    "presence_dnd": presence((200, 10, 10), [
        (polygon([(C - 32, C - 8), (C + 32, C - 8), (C + 32, C + 8), (C - 32, C + 8)]), WHITE),
    ]),
    # OFFLINE: a plain hollow grey ring.
    "presence_offline": presence(None, [(ring(C, C, R, R - 11), (110, 110, 110))]),
    # INVISIBLE: a light dashed ring with a small dot in the middle.
    "presence_invisible": presence(None, [
        (dashed_ring(C, C, R, R - 8, 12), (150, 150, 175)),
        (disc(C, C, 6), (150, 150, 175)),
    ]),
}


def background(width, height):
    """A calm picture for the main window: a soft vertical wash from pale sky to white with
    two faint arcs in a lower corner."""
    canvas = Canvas(width, height)
    top, bottom = (206, 226, 244), (250, 252, 255)
    for y in range(height):
        t = y / (height - 1)
        colour = tuple(round(top[i] * (1 - t) + bottom[i] * t) for i in range(3))
        canvas.pixels[y] = [colour] * width
    for i, colour in enumerate([(226, 238, 250), (236, 244, 252)]):
        radius = height * (0.9 - 0.2 * i)
        band = ring(width * 1.05, height * 1.1, radius, radius - 18)
        # Coverage painting is slow at this size: paint the arcs without supersampling.
        for y in range(height):
            for x in range(width):
                if band(x + 0.5, y + 0.5):
                    canvas.pixels[y][x] = colour
    return canvas


def icon_picture(size):
    """Parlino's icon: a white speech balloon with sound waves on a deep blue tile."""
    canvas = Canvas(size, size, (0, 0, 0))
    s = size / 32.0
    tile = polygon([(1 * s, 3 * s), (3 * s, 1 * s), (29 * s, 1 * s), (31 * s, 3 * s),
                    (31 * s, 29 * s), (29 * s, 31 * s), (3 * s, 31 * s), (1 * s, 29 * s)])
    canvas.paint(tile, (20, 60, 150))
    balloon = lambda x, y: ((x - 13 * s) / (10 * s)) ** 2 + ((y - 14 * s) / (8 * s)) ** 2 <= 1
    canvas.paint(balloon, WHITE)
    canvas.paint(polygon([(7 * s, 18 * s), (12 * s, 20 * s), (5 * s, 27 * s)]), WHITE)
    for radius in (4, 7):
        arc = lambda x, y, r=radius: (
            (r * s - 1.1 * s) ** 2 <= (x - 22 * s) ** 2 + (y - 14 * s) ** 2 <= (r * s + 1.1 * s) ** 2
            and x > 23.5 * s and abs(y - 14 * s) < (x - 22 * s) * 1.2)
        canvas.paint(arc, (255, 210, 60))
    return canvas, tile


def ico(sizes):
    """A Windows icon file with one 32-bit entry per size."""
    images = []
    for size in sizes:
        canvas, tile = icon_picture(size)
        alpha_rows = []
        for y in range(size):
            row = []
            for x in range(size):
                hits = sum(1 for sy in range(4) for sx in range(4)
                           if tile(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4))
                row.append(round(255 * hits / 16))
            alpha_rows.append(row)
        xor = bytearray()
        for y in range(size - 1, -1, -1):
            for x in range(size):
                r, g, b = canvas.pixels[y][x]
                a = alpha_rows[y][x]
                # The picture was painted over black: undo that for the straight-alpha entry.
                if a:
                    r, g, b = (min(255, round(v * 255 / a)) for v in (r, g, b))
                xor += bytes((b, g, r, a))
        mask_stride = ((size + 31) // 32) * 4
        mask = bytearray()
        for y in range(size - 1, -1, -1):
            line = bytearray(mask_stride)
            for x in range(size):
                if alpha_rows[y][x] < 128:
                    line[x // 8] |= 0x80 >> (x % 8)
            mask += line
        header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(mask),
                             0, 0, 0, 0)
        images.append((size, header + bytes(xor) + bytes(mask)))
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for _, data in images:
        out += data
    return out


def main():
    for name, canvas in PRESENCE.items():
        with open(os.path.join(HERE, name + ".bmp"), "wb") as f:
            f.write(canvas.bmp())
    with open(os.path.join(HERE, "main_background.bmp"), "wb") as f:
        f.write(background(500, 340).bmp())
    with open(os.path.join(HERE, "parlino.ico"), "wb") as f:
        f.write(ico([16, 32, 48]))
    fills = {"online": (0, 150, 60), "skypeme": (255, 220, 30), "away": (245, 140, 0),
             "na": (25, 40, 110), "dnd": (200, 10, 10)}
    for name, rgb in fills.items():
        print(f"{name:8s} fill luminance {luminance(rgb):5.1f}")


if __name__ == "__main__":
    main()
