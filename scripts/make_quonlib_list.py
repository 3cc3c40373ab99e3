#!/usr/bin/env python3
"""Writes data/quonlib.man, the source editor's list of the runtime library's
functions, from the public header runtime/include/Xm/XQuon.h: one prototype
a line (return type, name, parameter list, ";"), blanks collapsed, in the
header's order; and data/html/Quon_Library.html, the help page with an
anchor per function name.

Usage: scripts/make_quonlib_list.py [header [output]]
       (output "-" writes the list to standard output and no page)
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def prototypes(text):
    """The function declarations of the header, each on one line."""
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    text = re.sub(r"//[^\n]*", " ", text)
    text = "\n".join(l for l in text.split("\n") if not l.lstrip().startswith("#"))
    out = []
    for stmt in text.split(";"):
        stmt = " ".join(stmt.split())
        # Declarations inside braces (records, the extern "C" block) start
        # after the last brace.
        stmt = stmt.rsplit("{", 1)[-1].rsplit("}", 1)[-1].strip()
        if "(" not in stmt or not stmt.endswith(")"):
            continue
        if stmt.startswith(("typedef", "extern")):
            continue
        if not re.match(r"^[A-Za-z_][\w\s\*]*[\s\*]\**[A-Za-z_]\w*\s*\(", stmt):
            continue
        stmt = re.sub(r"\s*\(\s*", "(", stmt, count=1)
        out.append(stmt + ";")
    return out


def name_of(proto):
    return re.match(r"^.*?([A-Za-z_]\w*)\(", proto).group(1)


def page(lines):
    out = ["<html><head><title>The Quon library</title></head>", "<body>",
           "<h1>The Quon library</h1>",
           "<p>The functions of <tt>libXquon</tt> that generated programs call,",
           "declared in <tt>Xm/XQuon.h</tt>. The source editor's QuonLib list",
           "inserts a call at the cursor and selects its parameters.</p>", "<dl>"]
    for proto in lines:
        esc = proto.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
        out.append('<dt><a name="%s"><tt>%s</tt></a></dt>' % (name_of(proto), esc))
    out += ["</dl>", "</body></html>"]
    return "".join(l + "\n" for l in out)


def main():
    header = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "runtime/include/Xm/XQuon.h")
    output = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "data/quonlib.man")
    with open(header, encoding="latin-1") as f:
        lines = prototypes(f.read())
    text = "".join(l + "\n" for l in lines)
    if output == "-":
        sys.stdout.write(text)
    else:
        with open(output, "w", encoding="latin-1") as f:
            f.write(text)
        html = os.path.join(os.path.dirname(output), "html", "Quon_Library.html")
        with open(html, "w", encoding="latin-1") as f:
            f.write(page(lines))


if __name__ == "__main__":
    main()
