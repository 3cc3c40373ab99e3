#!/usr/bin/env python3
"""Draws the designer's pictures:

- designer/toolboxpics.cpp: the coloured toolbox pictures compiled into the
  builder, one normal and one selected XPM picture of 45 x 45 pixels with at
  most nine colours per widget type;
- data/bitmaps/<name>.bmp and <name>.bmpa: the monochrome toolbox bitmaps
  (XBM, 56 x 56) for toggles of 68 x 70 pixels;
- data/xpm/control/*.xpm, data/xpm/toolbar/{make_projekt,workbench,
  clipboard,help}.xpm: the designer window's toolbar icons (32 x 32);
- data/xpm/att_clear.xpm: the attribute dialog's "Delete all attachments"
  icon (40 x 40).

    scripts/make_designer_pictures.py [source root]
"""
import math
import os
import sys

# ---- a small raster ---------------------------------------------------------


class Canvas:
    def __init__(self, width, height, fill="."):
        self.w, self.h = width, height
        self.px = [[fill] * width for _ in range(height)]

    def dot(self, x, y, c):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(int(y0), int(y1) + 1):
            for x in range(int(x0), int(x1) + 1):
                self.dot(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        self.line(x0, y0, x1, y0, c)
        self.line(x0, y1, x1, y1, c)
        self.line(x0, y0, x0, y1, c)
        self.line(x1, y0, x1, y1, c)

    def line(self, x0, y0, x1, y1, c):
        n = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(n + 1):
            t = i / n
            self.dot(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, c)

    def bevel(self, x0, y0, x1, y1, face, light="w", dark="d", raised=True):
        self.rect(x0, y0, x1, y1, face)
        a, b = (light, dark) if raised else (dark, light)
        self.line(x0, y0, x1, y0, a)
        self.line(x0, y0, x0, y1, a)
        self.line(x0, y1, x1, y1, b)
        self.line(x1, y0, x1, y1, b)

    def disc(self, cx, cy, r, c):
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.dot(x, y, c)

    def ring(self, cx, cy, r, c, a0=0.0, a1=360.0):
        steps = int(r * 8) + 8
        for i in range(steps + 1):
            a = math.radians(a0 + (a1 - a0) * i / steps)
            self.dot(cx + r * math.cos(a), cy - r * math.sin(a), c)

    def triangle(self, pts, c):
        (x1, y1), (x2, y2), (x3, y3) = pts
        for y in range(int(min(y1, y2, y3)), int(max(y1, y2, y3)) + 1):
            for x in range(int(min(x1, x2, x3)), int(max(x1, x2, x3)) + 1):
                d1 = (x - x2) * (y1 - y2) - (x1 - x2) * (y - y2)
                d2 = (x - x3) * (y2 - y3) - (x2 - x3) * (y - y3)
                d3 = (x - x1) * (y3 - y1) - (x3 - x1) * (y - y1)
                neg = d1 < 0 or d2 < 0 or d3 < 0
                pos = d1 > 0 or d2 > 0 or d3 > 0
                if not (neg and pos):
                    self.dot(x, y, c)


class Scaled:
    """Draws on a canvas in units of a 45 x 45 design grid."""

    def __init__(self, canvas):
        self.c = canvas
        self.s = canvas.w / 45.0

    def __getattr__(self, name):
        op = getattr(self.c, name)
        s = self.s

        def call(*args, **kwargs):
            conv = []
            for a in args:
                if isinstance(a, (int, float)):
                    conv.append(a * s)
                elif isinstance(a, list):
                    conv.append([(x * s, y * s) for x, y in a])
                else:
                    conv.append(a)
            if name in ("disc", "ring") and len(args) > 4:
                conv[4:] = args[4:]
            return op(*conv, **kwargs)

        return call


# ---- the widget pictures (design grid 45 x 45) ----------------------------
# Colour letters: . background, k black, w white, l light grey, d dark grey,
# b blue, y yellow, r red, g green.


def text_bar(p, x0, x1, y, c="k"):
    p.rect(x0, y, x1, y + 1.4, c)


def scrollbar(p, x0, y0, x1, y1):
    p.rect(x0, y0, x1, y1, "l")
    p.bevel(x0, y0 + (y1 - y0) * 0.3, x1, y0 + (y1 - y0) * 0.55, "d", "w", "k")


def push(p):
    p.bevel(5, 13, 39, 31, "l")
    text_bar(p, 12, 32, 21)


def toggle(p):
    p.bevel(5, 16, 15, 26, "r", raised=False)
    text_bar(p, 19, 39, 20)


def arrow(p):
    p.bevel(9, 9, 35, 35, "l")
    p.triangle([(22, 13), (13, 30), (31, 30)], "b")


def label(p):
    p.triangle([(14, 9), (6, 33), (22, 33)], "k")
    p.triangle([(14, 16), (11, 27), (17, 27)], ".")
    p.rect(10, 24, 18, 26, "k")
    text_bar(p, 26, 39, 19)
    text_bar(p, 26, 36, 26)


def textfield(p):
    p.bevel(3, 15, 41, 29, "w", raised=False)
    text_bar(p, 7, 25, 21)
    p.rect(27, 18, 27.6, 26, "r")


def stext(p):
    p.bevel(3, 5, 41, 39, "w", raised=False)
    for y in (9, 15, 21, 27):
        text_bar(p, 7, 30, y)
    scrollbar(p, 34, 7, 39, 37)


def slist(p):
    p.bevel(3, 5, 41, 39, "w", raised=False)
    p.rect(5, 14, 32, 19, "b")
    for y in (9, 16, 23, 30):
        text_bar(p, 8, 28, y, "w" if y == 16 else "k")
    scrollbar(p, 34, 7, 39, 37)


def list_plain(p):
    p.bevel(5, 5, 39, 39, "w", raised=False)
    p.rect(7, 14, 37, 19, "b")
    for y in (9, 16, 23, 30):
        text_bar(p, 10, 33, y, "w" if y == 16 else "k")


def scale(p):
    text_bar(p, 16, 28, 9)
    p.bevel(4, 21, 40, 27, "d", raised=False)
    p.bevel(20, 18, 27, 30, "l")
    p.line(23.5, 19, 23.5, 29, "k")


def separator(p):
    p.rect(3, 21, 41, 21.5, "d")
    p.rect(3, 23, 41, 23.5, "w")


def draw(p):
    p.bevel(3, 3, 41, 41, "w", raised=False)
    p.disc(17, 18, 8, "r")
    p.line(8, 36, 37, 9, "b")
    p.rect(25, 27, 36, 36, "g")


def meter(p):
    p.disc(22, 32, 18, "w")
    p.ring(22, 32, 18, "k", 0, 180)
    p.rect(3, 32, 41, 34, "k")
    for a in range(20, 170, 25):
        r = math.radians(a)
        p.line(22 + 14 * math.cos(r), 32 - 14 * math.sin(r), 22 + 17 * math.cos(r),
               32 - 17 * math.sin(r), "k")
    p.line(22, 32, 33, 19, "r")
    p.disc(22, 32, 2, "k")


def option(p):
    p.bevel(3, 14, 41, 30, "l")
    text_bar(p, 8, 27, 21)
    p.bevel(31, 19, 37, 24, "l")


def three_d(p):
    p.frame(8, 16, 28, 36, "b")
    p.frame(17, 8, 37, 28, "b")
    for (x, y) in ((8, 16), (28, 16), (8, 36), (28, 36)):
        p.line(x, y, x + 9, y - 8, "b")
    p.disc(27, 22, 4, "r")


def window(p, title=True):
    p.bevel(2, 4, 42, 40, "l")
    if title:
        p.rect(3, 5, 41, 10, "b")


def mbox(p):
    window(p)
    p.disc(14, 21, 6, "y")
    p.rect(13.4, 16, 14.6, 22, "k")
    p.rect(13.4, 24, 14.6, 25, "k")
    text_bar(p, 23, 38, 18)
    text_bar(p, 23, 34, 23)
    for x in (6, 18, 30):
        p.bevel(x, 31, x + 8, 37, "l")


def selbox(p):
    window(p)
    p.bevel(6, 13, 38, 25, "w", raised=False)
    text_bar(p, 9, 28, 16)
    text_bar(p, 9, 24, 20)
    p.bevel(6, 27, 38, 30, "w", raised=False)
    for x in (6, 18, 30):
        p.bevel(x, 33, x + 8, 37, "l")


def filebox(p):
    window(p)
    p.bevel(5, 13, 20, 26, "w", raised=False)
    p.bevel(23, 13, 39, 26, "w", raised=False)
    for y in (16, 20):
        text_bar(p, 8, 17, y)
        text_bar(p, 26, 36, y, "b")
    p.bevel(5, 28, 39, 31, "w", raised=False)
    for x in (6, 18, 30):
        p.bevel(x, 33, x + 8, 37, "l")


def container(p):
    p.bevel(3, 3, 41, 41, "l", raised=False)
    p.frame(5, 5, 39, 39, "w")


def static(p):
    container(p)
    for y in range(9, 38, 6):
        for x in range(9, 38, 6):
            p.dot(x, y, "k")
    p.bevel(12, 17, 31, 26, "y")


def dynamic(p):
    container(p)
    p.bevel(14, 16, 30, 28, "y")
    p.line(6, 22, 14, 22, "r")
    p.line(30, 22, 38, 22, "r")
    p.line(22, 6, 22, 16, "r")
    p.line(22, 28, 22, 38, "r")


def rowcol(p):
    container(p)
    for y in (8, 18, 28):
        p.bevel(9, y, 35, y + 7, "y")


def radio(p):
    container(p)
    for i, y in enumerate((12, 22, 32)):
        p.disc(12, y, 3.5, "r" if i == 0 else "w")
        p.ring(12, y, 3.5, "d")
        text_bar(p, 19, 35, y - 1)


def paned(p):
    container(p)
    p.rect(7, 7, 37, 20, "y")
    p.rect(7, 24, 37, 37, "g")
    p.rect(6, 21.5, 38, 22.5, "d")
    p.bevel(31, 20, 35, 24, "l")


def swin(p):
    container(p)
    p.rect(7, 7, 32, 32, "y")
    scrollbar(p, 34, 6, 38, 32)
    p.rect(6, 34, 32, 38, "l")
    p.bevel(12, 34, 20, 38, "d", "w", "k")


def anim(p):
    p.bevel(5, 9, 39, 35, "l")
    p.rect(9, 13, 35, 31, "k")
    for x in range(11, 34, 5):
        p.rect(x, 14, x + 2, 15, "w")
        p.rect(x, 29, x + 2, 30, "w")
    p.rect(12, 18, 32, 26, "w")


def bitmap(p):
    p.bevel(5, 9, 39, 35, "l")
    for y in range(13, 31, 3):
        for x in range(9 + (y // 3) % 2 * 3, 35, 6):
            p.rect(x, y, x + 2, y + 2, "k")


def pixmap(p):
    p.bevel(5, 9, 39, 35, "l")
    p.disc(16, 22, 6, "r")
    p.rect(23, 15, 34, 30, "b")
    p.triangle([(28, 13), (20, 30), (36, 30)], "g")


# Coloured toolbox in table order: (type code, picture).
COLOURED = [
    (25, three_d), (9, draw), (26, meter), (506, option), (3, label), (4, textfield),
    (503, stext), (1, push), (5, toggle), (10, arrow), (501, slist), (504, scale),
    (7, separator), (2004, mbox), (2002, selbox), (2001, filebox), (1002, static),
    (1003, dynamic), (1005, rowcol), (1009, radio), (1006, paned), (1007, swin),
]

# Monochrome toolbox: bitmap file and picture.
MONOCHROME = [
    ("3D.bmp", three_d), ("anim.bmp", anim), ("arrow.bmp", arrow), ("bitmap.bmp", bitmap),
    ("draw.bmp", draw), ("label.bmp", label), ("slist.bmp", slist), ("option.bmp", option),
    ("pixmap.bmp", pixmap), ("push.bmp", push), ("scale.bmp", scale), ("sep.bmp", separator),
    ("text.bmp", textfield), ("stext.bmp", stext), ("toggle.bmp", toggle),
    ("static.bmp", static), ("dynamic.bmp", dynamic), ("radio.bmp", radio),
    ("rowcol.bmp", rowcol), ("paned.bmp", paned), ("swin.bmp", swin),
]

PALETTE = {
    ".": "#c0c0c0", "k": "#000000", "w": "#ffffff", "l": "#d9d9d9", "d": "#7a7a7a",
    "b": "#1e50b4", "y": "#f0d23c", "r": "#c81e1e", "g": "#2d9b3c",
}
SELECTED = dict(PALETTE, **{".": "#8cb4e6"})


def xpm(name, canvas, palette):
    used = sorted({c for row in canvas.px for c in row})
    lines = ['"%d %d %d 1"' % (canvas.w, canvas.h, len(used))]
    lines += ['"%s c %s"' % (c, palette[c]) for c in used]
    lines += ['"%s"' % "".join(row) for row in canvas.px]
    return name, lines


def picture(draw_fn, size):
    c = Canvas(size, size)
    draw_fn(Scaled(c))
    return c


def write_toolbox_source(root):
    out = []
    out.append("/* The coloured toolbox pictures, drawn by scripts/make_designer_pictures.py:")
    out.append("   per entry of the coloured toolbox the pixel rows of a 45 x 45 picture and")
    out.append("   the colours of its normal and its selected look (at most nine each). */")
    out.append('#include "designer/toolboxpics.h"')
    out.append("")
    out.append("#include <vector>")
    out.append("")
    out.append("namespace {")
    out.append("")
    out.append("struct Picture {")
    out.append("  const char *header;")
    out.append("  const char *const *normal; /* colour lines */")
    out.append("  const char *const *selected;")
    out.append("  int colours;")
    out.append("  const char *const *rows;")
    out.append("};")
    entries = []
    for code, fn in COLOURED:
        c = picture(fn, 45)
        used = sorted({ch for row in c.px for ch in row})
        name = "tb_%d" % code
        out.append("")
        out.append("const char *const %s_normal[] = {" % name)
        out.extend('    "%s c %s",' % (ch, PALETTE[ch]) for ch in used)
        out.append("};")
        out.append("const char *const %s_selected[] = {" % name)
        out.extend('    "%s c %s",' % (ch, SELECTED[ch]) for ch in used)
        out.append("};")
        out.append("const char *const %s_rows[] = {" % name)
        out.extend('    "%s",' % "".join(row) for row in c.px)
        out.append("};")
        entries.append('    {"%d %d %d 1", %s_normal, %s_selected, %d, %s_rows},'
                       % (c.w, c.h, len(used), name, name, len(used), name))
    out.append("")
    out.append("const Picture kPictures[TOOLBOX_PICTURES] = {")
    out.extend(entries)
    out.append("};")
    out.append("")
    out.append("}  // namespace")
    out.append("")
    out.append("const char *const *ToolboxPictureData(int entry, int selected) {")
    out.append("  if (entry < 0 || entry >= TOOLBOX_PICTURES) return nullptr;")
    out.append("  /* Made once: the header, the look's colours, the shared rows. */")
    out.append("  static std::vector<const char *> data[2 * TOOLBOX_PICTURES];")
    out.append("  std::vector<const char *> &d = data[2 * entry + (selected ? 1 : 0)];")
    out.append("  if (d.empty()) {")
    out.append("    const Picture &p = kPictures[entry];")
    out.append("    d.push_back(p.header);")
    out.append("    const char *const *colours = selected ? p.selected : p.normal;")
    out.append("    d.insert(d.end(), colours, colours + p.colours);")
    out.append("    d.insert(d.end(), p.rows, p.rows + TOOLBOX_PICTURE_SIZE);")
    out.append("  }")
    out.append("  return d.data();")
    out.append("}")
    with open(os.path.join(root, "designer", "toolboxpics.cpp"), "w") as f:
        f.write("\n".join(out) + "\n")


def write_xbm(path, canvas, name):
    w, h = canvas.w, canvas.h
    data = []
    for row in canvas.px:
        for x0 in range(0, w, 8):
            b = 0
            for bit in range(8):
                x = x0 + bit
                if x < w and row[x] not in (".", "l", "w"):
                    b |= 1 << bit
            data.append(b)
    with open(path, "w") as f:
        f.write("#define %s_width %d\n#define %s_height %d\n" % (name, w, name, h))
        f.write("static unsigned char %s_bits[] = {\n" % name)
        for i in range(0, len(data), 12):
            f.write("   " + ", ".join("0x%02x" % b for b in data[i:i + 12]) + ",\n")
        f.write("};\n")


def write_bitmaps(root):
    folder = os.path.join(root, "data", "bitmaps")
    os.makedirs(folder, exist_ok=True)
    for fname, fn in MONOCHROME:
        base = fname.split(".")[0].lower()
        c = picture(fn, 56)
        write_xbm(os.path.join(folder, fname), c, base)
        sel = Canvas(56, 56)
        for y in range(56):
            for x in range(56):
                # The selected bitmap: the picture inverted inside a border.
                inside = 1 < x < 54 and 1 < y < 54
                on = c.px[y][x] not in (".", "l", "w")
                sel.px[y][x] = "k" if (inside and not on) or not inside else "."
        write_xbm(os.path.join(folder, fname + "a"), sel, base + "a")


# ---- toolbar icons (design grid 45 x 45, drawn at 32 x 32) ------------------


def back_to_main(p):
    p.triangle([(4, 22), (20, 8), (20, 36)], "b")
    p.rect(18, 16, 40, 28, "b")


def filesave(p):
    p.bevel(5, 5, 40, 40, "b", "w", "k")
    p.rect(12, 6, 33, 17, "w")
    p.rect(27, 8, 31, 15, "k")
    p.rect(11, 25, 34, 39, "l")


def refresh(p):
    for r in (13, 14, 15, 16):
        p.ring(22, 23, r, "g", 30, 330)
    p.triangle([(30, 6), (42, 17), (28, 20)], "g")


def make_project(p):
    p.disc(22, 22, 14, "d")
    for a in range(0, 360, 45):
        r = math.radians(a)
        p.disc(22 + 16 * math.cos(r), 22 + 16 * math.sin(r), 4, "d")
    p.disc(22, 22, 6, ".")


def workbench(p):
    p.rect(4, 16, 41, 21, "y")
    p.rect(6, 21, 9, 40, "d")
    p.rect(36, 21, 39, 40, "d")
    p.rect(10, 8, 18, 15, "r")
    p.rect(24, 10, 34, 15, "b")


def options(p):
    for i, y in enumerate((10, 22, 34)):
        p.rect(5, y, 40, y + 1.5, "k")
        x = (14, 30, 20)[i]
        p.bevel(x - 3, y - 4, x + 3, y + 5, "l")


def pull_menu(p):
    p.bevel(3, 4, 42, 13, "l")
    text_bar(p, 6, 14, 8)
    text_bar(p, 19, 27, 8)
    p.bevel(17, 13, 40, 40, "w")
    for y in (18, 25, 32):
        text_bar(p, 21, 36, y)


def widget_list(p):
    p.bevel(4, 3, 41, 42, "w", raised=False)
    for y in (9, 17, 25, 33):
        p.rect(8, y, 11, y + 3, "b")
        text_bar(p, 15, 36, y + 1)


def clipboard(p):
    p.bevel(6, 6, 39, 42, "y")
    p.rect(12, 11, 33, 38, "w")
    p.bevel(16, 2, 29, 9, "d")
    for y in (16, 22, 28):
        text_bar(p, 15, 30, y)


def help_icon(p):
    p.disc(22, 22, 19, "b")
    p.ring(22, 16, 7, "w", -40, 200)
    p.ring(22, 16, 6, "w", -40, 200)
    p.rect(21, 22, 23.5, 29, "w")
    p.rect(21, 33, 23.5, 36, "w")


def att_clear(p):
    for (a, b) in (((22, 3), (16, 12)), ((22, 3), (28, 12))):
        p.triangle([a, b, (22, 12)], "k")
    p.triangle([(22, 3), (16, 12), (28, 12)], "k")
    p.triangle([(22, 42), (16, 33), (28, 33)], "k")
    p.triangle([(3, 22), (12, 16), (12, 28)], "k")
    p.triangle([(42, 22), (33, 16), (33, 28)], "k")
    for d in (-1, 0, 1):
        p.line(12 + d, 12, 33 + d, 33, "r")
        p.line(33 + d, 12, 12 + d, 33, "r")


ICONS = [
    ("control/back_to_main.xpm", back_to_main, 32),
    ("control/filesave_ctrl.xpm", filesave, 32),
    ("control/wiederher1.xpm", refresh, 32),
    ("control/options1.xpm", options, 32),
    ("control/pull_menu1.xpm", pull_menu, 32),
    ("control/widget_list.xpm", widget_list, 32),
    ("toolbar/make_projekt.xpm", make_project, 32),
    ("toolbar/workbench.xpm", workbench, 32),
    ("toolbar/clipboard.xpm", clipboard, 32),
    ("toolbar/help.xpm", help_icon, 32),
    ("att_clear.xpm", att_clear, 40),
]


def write_icons(root):
    for rel, fn, size in ICONS:
        path = os.path.join(root, "data", "xpm", rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        name = os.path.basename(rel).split(".")[0]
        _, lines = xpm(name, picture(fn, size), PALETTE)
        with open(path, "w") as f:
            f.write("/* XPM */\nstatic char *%s[] = {\n" % name)
            f.write(",\n".join(lines) + "\n};\n")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    write_toolbox_source(root)
    write_bitmaps(root)
    write_icons(root)


if __name__ == "__main__":
    main()
