#!/usr/bin/env python3
"""Draws the frames of the builder's attention animation: data/anim/att_0
... att_20, XPM pictures of 133 x 196 pixels. A warning sign with an
exclamation mark sends out rings and its mark blinks.

    scripts/make_anim_frames.py [output directory]
"""
import math
import os
import sys

WIDTH, HEIGHT, FRAMES = 133, 196, 21
COLOURS = {
    ".": "#c4c4c4",  # background
    "k": "#000000",  # outline and mark
    "y": "#ffd700",  # sign
    "o": "#ff8c00",  # sign, lit
    "r": "#c00000",  # mark, lit
    "g": "#8c8c8c",  # shadow
    "w": "#e8e8e8",  # rings
}


def inside_triangle(x, y, top, left, right):
    (x1, y1), (x2, y2), (x3, y3) = top, left, right
    d1 = (x - x2) * (y1 - y2) - (x1 - x2) * (y - y2)
    d2 = (x - x3) * (y2 - y3) - (x2 - x3) * (y - y3)
    d3 = (x - x1) * (y3 - y1) - (x3 - x1) * (y - y1)
    neg = d1 < 0 or d2 < 0 or d3 < 0
    pos = d1 > 0 or d2 > 0 or d3 > 0
    return not (neg and pos)


def shrink(points, cx, cy, by):
    return [(cx + (px - cx) * by, cy + (py - cy) * by) for px, py in points]


def frame(k):
    cx, cy = WIDTH / 2.0, 110.0
    lit = k % 7 < 4
    rows = [["."] * WIDTH for _ in range(HEIGHT)]
    # Rings moving outwards from the sign.
    for ring in range(3):
        radius = 30 + ((k * 3 + ring * 21) % 63)
        for y in range(HEIGHT):
            for x in range(WIDTH):
                d = math.hypot(x - cx, y - cy)
                if abs(d - radius) < 1.2:
                    rows[y][x] = "w"
    bob = 3 * math.sin(2 * math.pi * k / FRAMES)
    outer = [(cx, 40 + bob), (cx - 58, 150 + bob), (cx + 58, 150 + bob)]
    shadow = [(px + 4, py + 4) for px, py in outer]
    middle = shrink(outer, cx, 113 + bob, 0.9)
    for y in range(HEIGHT):
        for x in range(WIDTH):
            p = (x + 0.5, y + 0.5)
            if inside_triangle(*p, *outer):
                rows[y][x] = "o" if lit and inside_triangle(*p, *middle) else (
                    "y" if inside_triangle(*p, *middle) else "k")
            elif inside_triangle(*p, *shadow):
                rows[y][x] = "g"
    mark = "r" if lit else "k"
    for y in range(HEIGHT):
        for x in range(WIDTH):
            dy = y + 0.5 - bob
            dx = abs(x + 0.5 - cx)
            bar = 75 <= dy <= 122 and dx <= 6 - (dy - 75) / 16.0
            dot = math.hypot(dx, dy - 134) <= 6
            if bar or dot:
                rows[y][x] = mark
    return rows


def write(path, k, rows):
    name = "att_%d" % k
    with open(path, "w") as f:
        f.write("/* XPM */\nstatic char *%s[] = {\n" % name)
        f.write('"%d %d %d 1",\n' % (WIDTH, HEIGHT, len(COLOURS)))
        for key, value in COLOURS.items():
            f.write('"%s c %s",\n' % (key, value))
        lines = ['"%s"' % "".join(row) for row in rows]
        f.write(",\n".join(lines))
        f.write("};\n")


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "data", "anim")
    os.makedirs(out, exist_ok=True)
    for k in range(FRAMES):
        write(os.path.join(out, "att_%d" % k), k, frame(k))


if __name__ == "__main__":
    main()
