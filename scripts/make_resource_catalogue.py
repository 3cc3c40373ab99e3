#!/usr/bin/env python3
"""Writes data/RESOURCETYPE.DAT and data/RESOURCE.DAT from the Motif manual
pages and headers installed on this machine (libmotif-dev).

Every widget class the builder offers is listed with the resources its own
manual page gives in its "<Class> Resource Set" table; inherited resources
stand under the class that defines them (Core, Composite, XmPrimitive,
XmManager, ...), because the resource editor walks the class chain upwards.

Usage: scripts/make_resource_catalogue.py [data-directory]
"""
import glob
import gzip
import os
import re
import sys

MAN = "/usr/share/man/man3"
INCLUDE = "/usr/include/Xm"

# Xt class names of the classes the builder offers, with their superclasses.
CLASSES = [
    "Core", "Composite", "Constraint",
    "XmPrimitive", "XmManager",
    "XmLabel", "XmPushButton", "XmToggleButton", "XmCascadeButton",
    "XmArrowButton", "XmDrawnButton", "XmSeparator",
    "XmList", "XmText", "XmTextField", "XmScrollBar", "XmScale",
    "XmDrawingArea", "XmBulletinBoard", "XmForm", "XmFrame",
    "XmRowColumn", "XmPanedWindow", "XmScrolledWindow",
    "XmSelectionBox", "XmFileSelectionBox", "XmMessageBox",
]

# Resource types: id, name. The ids decide how a setting is previewed and
# generated; see model/resources.cpp.
TYPES = [
    (1, "XmString"), (2, "Character"), (3, "Boolean"), (4, "Pixel"),
    (5, "Pixmap"), (6, "Dimension"), (7, "Widget"), (8, "int"),
    (9, "XtCallbackList"), (10, "XtPointer"), (11, "Colormap"),
    (12, "Position"), (13, "String"), (14, "char"), (15, "XmFontList"),
    (16, "KeySym"), (17, "XmStringDirection"), (18, "unsigned char"),
    (19, "XmDirection"), (20, "XmStringTable"), (21, "unsigned int"),
    (22, "XmTextPosition"), (23, "WidgetList"), (24, "Cardinal"),
    (25, "XmNavigationType"), (26, "XtTranslations"), (27, "short"),
    (28, "XmRenderTable"), (29, "XtEnum"), (30, "XtAccelerators"),
    (31, "unsigned short"), (32, "Cursor"), (33, "Screen *"),
    (34, "XtOrderProc"), (35, "XmSearchProc"), (36, "Visual *"),
    (37, "XmTabList"), (38, "long"), (39, "double"), (40, "XmTextSource"),
    (41, "XmQualifyProc"), (42, "XtCallbackProc"), (43, "Window"),
    (44, "Time"), (45, "XmTextScanType *"), (46, "XmStringTag"),
    (47, "Atom"), (48, "XmRenderTable *"),
]
TYPE_VALUES = {
    3: ["True", "False"],
    17: ["XmSTRING_DIRECTION_L_TO_R", "XmSTRING_DIRECTION_R_TO_L"],
}
# Motif type names of the manual pages that differ from the type table.
TYPE_ALIASES = {"Short": "short", "Screen*": "Screen *", "char *": "String",
                "Visual*": "Visual *", "XmRSelectColor": "Pixel"}
# Types that no text can express: such resources are left out.
UNSETTABLE = {"StringTable", "WidgetClass", "XmButtonTypeTable",
              "XmKeySymTable", "XmStringCharSetTable", "unsigned int *",
              "wchar_t *"}

# Value lists whose manual-page descriptions do not list the values as items.
VALUES = {
    "multiClick": ["XmMULTICLICK_DISCARD", "XmMULTICLICK_KEEP"],
    "automaticSelection": ["XmNO_AUTO_SELECT", "XmAUTO_SELECT"],
    "selectionMode": ["XmNORMAL_MODE", "XmADD_MODE"],
    "layoutDirection": ["XmLEFT_TO_RIGHT", "XmRIGHT_TO_LEFT",
                        "XmTOP_TO_BOTTOM", "XmBOTTOM_TO_TOP"],
    "navigationType": ["XmNONE", "XmTAB_GROUP", "XmSTICKY_TAB_GROUP",
                       "XmEXCLUSIVE_TAB_GROUP"],
    "packing": ["XmPACK_TIGHT", "XmPACK_COLUMN", "XmPACK_NONE"],
    "tearOffModel": ["XmTEAR_OFF_ENABLED", "XmTEAR_OFF_DISABLED"],
    "processingDirection": ["XmMAX_ON_TOP", "XmMAX_ON_BOTTOM",
                            "XmMAX_ON_LEFT", "XmMAX_ON_RIGHT"],
    "sliderMark": ["XmNONE", "XmETCHED_LINE", "XmTHUMB_MARK", "XmROUND_MARK"],
    "sliderVisual": ["XmBACKGROUND_COLOR", "XmFOREGROUND_COLOR",
                     "XmTROUGH_COLOR", "XmSHADOWED_BACKGROUND"],
    "set": ["XmUNSET", "XmSET", "XmINDETERMINATE"],
    "toggleMode": ["XmTOGGLE_BOOLEAN", "XmTOGGLE_INDETERMINATE"],
    "indicatorType": ["XmN_OF_MANY", "XmONE_OF_MANY", "XmONE_OF_MANY_ROUND",
                      "XmONE_OF_MANY_DIAMOND"],
    "showArrows": ["XmNONE", "XmEACH_SIDE", "XmMAX_SIDE", "XmMIN_SIDE"],
    "showValue": ["XmNONE", "XmNEAR_SLIDER", "XmNEAR_BORDER"],
}

EDITOR_COLOUR, EDITOR_FONT = 3, 4
ADVICE_KEEP_OUT, ADVICE_CALLBACK, ADVICE_ATTRIBUTE = 4, 5, 6
ADVICE_CRASH, ADVICE_NO_PREVIEW, ADVICE_READ_ONLY = 7, 8, 9

# Class-level resources no setting can change.
LEFT_OUT = {"initialResourcesPersistent"}

# Resources the builder itself uses or that its pages already set.
KEEP_OUT = {"userData", "destroyCallback"}
ATTRIBUTE = {"x", "y", "width", "height", "labelString"}
CRASH_TYPES = {"Widget", "WidgetList", "XtPointer", "XtOrderProc",
               "XmSearchProc", "XmQualifyProc", "XtCallbackProc",
               "XmTextSource", "Screen *", "Visual *"}


def clean(text):
    text = re.sub(r"\\f[BIRP]", "", text)
    text = text.replace("\\&", "").replace("\\-", "-").replace("\\(em", "-")
    return text.strip()


def header_constants():
    names = set()
    for path in glob.glob(os.path.join(INCLUDE, "*.h")):
        with open(path, errors="replace") as f:
            data = f.read()
        names.update(re.findall(r"\b(Xm[A-Z][A-Z0-9_]+)\b", data))
    return names


def header_resource_names():
    with open(os.path.join(INCLUDE, "XmStrDefs.h"), errors="replace") as f:
        return set(re.findall(r"#define XmN(\w+)\s", f.read()))


def man_text(name):
    path = os.path.join(MAN, name + ".3.gz")
    if not os.path.exists(path):
        return ""
    with gzip.open(path, "rt", errors="replace") as f:
        return f.read()


def tables(text):
    """(class, [(name, type, default, access)]) for every resource table."""
    out = []
    lines = text.split("\n")
    i = 0
    while i < len(lines):
        m = re.match(r"\\fB(\w+)(?: Input| Output| Scrolling)? ?Resource Set\\fP",
                     lines[i])
        if m:
            rows = []
            i += 1
            while i < len(lines) and lines[i] != ".TE":
                cols = lines[i].split("\a")
                if len(cols) == 5 and cols[0].startswith("XmN"):
                    rows.append(tuple(clean(c) for c in cols))
                i += 1
            out.append((m.group(1), rows))
        i += 1
    return out


def value_lists(text, constants):
    """Resource name -> constants its description offers as values: those
    that head an item of the description (or stand alone on a line), else
    every constant the description names."""
    values, named = {}, {}
    current = None
    for line in text.split("\n"):
        m = re.match(r'\.IP "\\fBXmN(\w+)\\fP', line)
        if m:
            current = m.group(1)
            values.setdefault(current, [])
            named.setdefault(current, [])
            continue
        if line.startswith(".SS") or line.startswith(".SH"):
            current = None
            continue
        if current is None:
            continue
        found = [c for c in re.findall(r"\\fB(Xm[A-Z][A-Z0-9_]+)\\f[PR]", line)
                 if c in constants]
        for c in found:
            if c not in named[current]:
                named[current].append(c)
        m = re.match(r'(?:\.IP "\s*)?\\fB(Xm[A-Z][A-Z0-9_]+)\\f[PR]', line)
        if m and m.group(1) in constants and m.group(1) not in values[current]:
            if line.startswith(".IP") or re.fullmatch(
                    r"\\fB\w+\\f[PR](\\&)?[.,]?", line.strip()):
                values[current].append(m.group(1))
    for res in values:
        if not values[res]:
            values[res] = named[res]
    return values


def main():
    outdir = sys.argv[1] if len(sys.argv) > 1 else "data"
    constants = header_constants()
    known_names = header_resource_names()
    type_ids = {name: tid for tid, name in TYPES}
    rows = {}
    done = set()
    for page in CLASSES:
        text = man_text(page)
        vals = value_lists(text, constants)
        taken = set()
        for cls, table in tables(text):
            # A class's tables are taken from its own page, else from the
            # first page of a subclass that repeats them.
            if cls not in CLASSES or cls in done:
                continue
            if cls != page and man_text(cls) and any(
                    t == cls for t, _ in tables(man_text(cls))):
                continue
            taken.add(cls)
            for name, _rclass, rtype, default, access in table:
                res = name[3:]
                if res not in known_names or res in LEFT_OUT:
                    continue
                rtype = TYPE_ALIASES.get(rtype, rtype)
                if rtype in UNSETTABLE:
                    continue
                if rtype not in type_ids:
                    sys.exit("unknown type %r of %s.%s" % (rtype, cls, res))
                tid = type_ids[rtype]
                choice = []
                if tid in TYPE_VALUES:
                    choice = TYPE_VALUES[tid]
                elif tid in (18, 19, 21, 25, 29, 31):
                    choice = list(VALUES.get(res, vals.get(res, [])))
                    for v in choice:
                        if v not in constants:
                            sys.exit("%s is not a Motif constant" % v)
                    if default in constants and default not in choice:
                        choice.insert(0, default)
                editor = {4: EDITOR_COLOUR, 15: EDITOR_FONT}.get(tid, 0)
                advice = 0
                if res in KEEP_OUT:
                    advice = ADVICE_KEEP_OUT
                elif tid == 9:
                    advice = ADVICE_CALLBACK
                elif "S" not in access and "C" not in access:
                    advice = ADVICE_READ_ONLY
                elif rtype in CRASH_TYPES:
                    advice = ADVICE_CRASH
                elif res in ATTRIBUTE:
                    advice = ADVICE_ATTRIBUTE
                elif "S" not in access:
                    advice = ADVICE_NO_PREVIEW
                rows[(cls, res)] = (res, cls, "XmN", tid, default, editor,
                                    advice, choice)
        done |= taken
    if not rows:
        sys.exit("no Motif manual pages found under " + MAN)

    def lit(text):
        return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"\n'

    with open(os.path.join(outdir, "RESOURCETYPE.DAT"), "w") as f:
        f.write("RESOURCETYPE\n%d\n" % len(TYPES))
        for tid, name in TYPES:
            values = TYPE_VALUES.get(tid, [])
            f.write("%d\n%d\n" % (tid, len(values)))
            f.write(lit(name))
            for v in values:
                f.write(lit(v))
            f.write("0\n0\n")
        f.write("\nEND\n")
    with open(os.path.join(outdir, "RESOURCE.DAT"), "w") as f:
        f.write("RESOURCE_V2\n%d\n" % len(rows))
        for key in sorted(rows):
            res, cls, prefix, tid, default, editor, advice, choice = rows[key]
            f.write(lit(res) + lit(cls) + lit(prefix))
            f.write("%d\n" % tid)
            f.write(lit(default))
            f.write("%d\n%d\n%d\n" % (editor, advice, len(choice)))
            for v in choice:
                f.write(lit(v))
        f.write("\nEND\n")
    print("%d types, %d resources" % (len(TYPES), len(rows)))


if __name__ == "__main__":
    main()
