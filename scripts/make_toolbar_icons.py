#!/usr/bin/env python3
"""Draws the pictures of the main window's toolbar: data/xpm/toolbar/<name>.xpm
and, for each, its hover picture <name>_a.xpm. XPM pictures of 32 x 32
pixels: twelve buttons of that size fit the 625 x 50 toolbar row. The hover
picture is the same drawing on a lighter ground with a frame. Pictures that
the designer's toolbar shares (SHARED) are drawn by their own script; of
those only the hover picture is made here, from the picture on disk.

    scripts/make_toolbar_icons.py [output directory]
"""
import math
import os
import re
import sys

SIZE = 32
COLOURS = {
    ".": "#c4c4c4",  # ground (normal picture)
    ",": "#e6ecf6",  # ground (hover picture)
    "f": "#5a78b4",  # frame of the hover picture
    "k": "#000000",  # outlines
    "w": "#ffffff",
    "g": "#8c8c8c",
    "l": "#dcdcdc",
    "y": "#f0c840",  # folder
    "b": "#3c64c8",  # blue
    "r": "#c82828",  # red
    "G": "#28a028",  # green
    "o": "#e07820",  # orange
    "n": "#8c5a28",  # brown
}


class Canvas:
    def __init__(self):
        self.rows = [["."] * SIZE for _ in range(SIZE)]

    def put(self, x, y, c):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.rows[y][x] = c

    def fill(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, c)

    def box(self, x0, y0, x1, y1, fill, edge="k"):
        self.fill(x0, y0, x1, y1, fill)
        for x in range(x0, x1 + 1):
            self.put(x, y0, edge)
            self.put(x, y1, edge)
        for y in range(y0, y1 + 1):
            self.put(x0, y, edge)
            self.put(x1, y, edge)

    def line(self, x0, y0, x1, y1, c, width=1):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            x = x0 + (x1 - x0) * i / steps
            y = y0 + (y1 - y0) * i / steps
            for dx in range(width):
                for dy in range(width):
                    self.put(int(round(x)) + dx, int(round(y)) + dy, c)

    def polygon(self, points, c):
        for y in range(SIZE):
            for x in range(SIZE):
                if inside(points, x + 0.5, y + 0.5):
                    self.put(x, y, c)

    def disc(self, cx, cy, r, c):
        for y in range(SIZE):
            for x in range(SIZE):
                if math.hypot(x + 0.5 - cx, y + 0.5 - cy) <= r:
                    self.put(x, y, c)

    def ring(self, cx, cy, r, c, width=1.5):
        for y in range(SIZE):
            for x in range(SIZE):
                if abs(math.hypot(x + 0.5 - cx, y + 0.5 - cy) - r) <= width / 2:
                    self.put(x, y, c)


def inside(points, x, y):
    hit = False
    n = len(points)
    for i in range(n):
        (x1, y1), (x2, y2) = points[i], points[(i + 1) % n]
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            hit = not hit
    return hit


def gohome(c):
    c.polygon([(16, 3), (29, 15), (3, 15)], "r")
    c.line(16, 3, 29, 15, "k")
    c.line(16, 3, 3, 15, "k")
    c.box(7, 15, 25, 28, "l")
    c.box(13, 19, 18, 28, "n")


def fileopen(c):
    c.box(3, 8, 13, 12, "y")
    c.box(3, 11, 27, 27, "y")
    c.polygon([(8, 16), (30, 16), (26, 27), (3, 27)], "o")
    c.line(8, 16, 30, 16, "k")
    c.line(30, 16, 26, 27, "k")


def savefile(c):
    c.box(4, 4, 27, 27, "b")
    c.box(9, 4, 22, 12, "w")
    c.fill(18, 6, 20, 10, "k")
    c.box(8, 17, 23, 27, "l")


def fileclose(c):
    c.box(6, 3, 23, 28, "w")
    for y in (8, 12, 16):
        c.line(9, y, 20, y, "g")
    c.line(14, 16, 28, 30, "r", 3)
    c.line(28, 16, 14, 30, "r", 3)


def dialog_auch_neu(c):
    c.box(3, 6, 25, 28, "l")
    c.fill(4, 7, 24, 10, "b")
    c.box(6, 14, 14, 18, "w")
    c.box(6, 21, 14, 25, "g")
    c.line(25, 2, 25, 12, "G", 3)
    c.line(20, 6, 30, 6, "G", 3)


def fileimport(c):
    c.box(12, 5, 29, 28, "l")
    c.fill(13, 6, 28, 9, "b")
    c.line(2, 17, 16, 17, "G", 3)
    c.polygon([(14, 11), (23, 18), (14, 25)], "G")


def make_c(c):
    c.ring(16, 16, 10, "b", 4)
    c.fill(21, 12, 29, 20, ".")


def make_projekt(c):
    c.disc(16, 16, 12, "g")
    for k in range(8):
        a = k * math.pi / 4
        x, y = 16 + 13 * math.cos(a), 16 + 13 * math.sin(a)
        c.disc(x, y, 3, "g")
    c.disc(16, 16, 5, ".")
    c.ring(16, 16, 12.5, "k", 1)


def run(c):
    c.polygon([(8, 4), (27, 16), (8, 28)], "G")
    c.line(8, 4, 27, 16, "k")
    c.line(27, 16, 8, 28, "k")
    c.line(8, 4, 8, 28, "k")


def workbench(c):
    c.box(3, 9, 28, 15, "n")
    c.fill(5, 16, 7, 28, "n")
    c.fill(24, 16, 26, 28, "n")
    c.line(8, 3, 18, 8, "g", 2)
    c.box(19, 4, 24, 8, "k")


def class_browser(c):
    c.line(16, 7, 7, 23, "k")
    c.line(16, 7, 25, 23, "k")
    c.line(16, 7, 16, 23, "k")
    c.box(12, 3, 20, 9, "b")
    c.box(3, 22, 10, 28, "G")
    c.box(13, 22, 19, 28, "o")
    c.box(22, 22, 29, 28, "r")


def help(c):
    c.disc(16, 16, 13, "b")
    c.ring(16, 13, 5, "w", 3)
    c.fill(9, 12, 15, 18, "b")
    c.fill(14, 16, 18, 20, "w")
    c.fill(14, 23, 18, 26, "w")


# Pictures drawn elsewhere: only their hover pictures are made here.
SHARED = ("make_projekt", "workbench", "help")

ICONS = [gohome, fileopen, savefile, fileclose, dialog_auch_neu, fileimport,
         make_c, make_projekt, run, workbench, class_browser, help]


def hover_of(rows):
    out = [["," if ch == "." else ch for ch in row] for row in rows]
    for i in range(SIZE):
        out[0][i] = out[SIZE - 1][i] = "f"
        out[i][0] = out[i][SIZE - 1] = "f"
    return out


def read_xpm(path):
    """The pixel rows of an XPM picture as colour values, one per pixel."""
    with open(path) as f:
        strings = re.findall(r'"((?:[^"\\]|\\.)*)"', f.read())
    width, height, ncolours, cpp = (int(v) for v in strings[0].split()[:4])
    table = {}
    for entry in strings[1:1 + ncolours]:
        key, rest = entry[:cpp], entry[cpp:].split()
        table[key] = rest[rest.index("c") + 1] if "c" in rest else rest[-1]
    rows = []
    for line in strings[1 + ncolours:1 + ncolours + height]:
        rows.append([table[line[i:i + cpp]] for i in range(0, width * cpp, cpp)])
    return rows


def hover_of_picture(rows):
    """The hover picture of a picture read from disk: its ground (the colour
    of the corner pixel) lighter and a frame around it."""
    ground = rows[0][0]
    out = [[COLOURS[","] if v == ground else v for v in row] for row in rows]
    for i in range(len(out[0])):
        out[0][i] = out[-1][i] = COLOURS["f"]
    for row in out:
        row[0] = row[-1] = COLOURS["f"]
    return out


def write(path, name, rows):
    # Rows of keys of COLOURS, or of colour values (a picture read back).
    if any(ch not in COLOURS for row in rows for ch in row):
        keys = {}
        for row in rows:
            for v in row:
                keys.setdefault(v, chr(ord("A") + len(keys)))
        table = {k: v for v, k in keys.items()}
        rows = [[keys[v] for v in row] for row in rows]
    else:
        table = {k: COLOURS[k] for k in COLOURS}
    used = sorted({ch for row in rows for ch in row})
    with open(path, "w") as f:
        f.write("/* XPM */\nstatic char *%s[] = {\n" % name)
        f.write('"%d %d %d 1",\n' % (len(rows[0]), len(rows), len(used)))
        for key in used:
            f.write('"%s c %s",\n' % (key, table[key]))
        f.write(",\n".join('"%s"' % "".join(row) for row in rows))
        f.write("};\n")


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "data", "xpm", "toolbar")
    os.makedirs(out, exist_ok=True)
    for draw in ICONS:
        name = draw.__name__
        if name in SHARED:
            picture = read_xpm(os.path.join(out, name + ".xpm"))
            write(os.path.join(out, name + "_a.xpm"), name + "_a", hover_of_picture(picture))
            continue
        c = Canvas()
        draw(c)
        write(os.path.join(out, name + ".xpm"), name, c.rows)
        write(os.path.join(out, name + "_a.xpm"), name + "_a", hover_of(c.rows))


if __name__ == "__main__":
    main()
