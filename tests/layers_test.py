#!/usr/bin/env python3
"""Checks the layering of Quon's sources.

Every `#include "dir/header.h"` whose folder lies in a higher layer than the
including file's folder must be listed in tests/layers_allowed.txt, and every
listed line must still exist. A new upward include is then a reviewed line of
that list, not an accident.

Usage: layers_test.py SOURCE_DIR [ALLOWED_LIST]
       layers_test.py --self-test
"""

import os
import re
import sys
import tempfile

# Rank of each source folder; an include may point to the same or a lower rank.
LAYERS = {
    "runtime": 0, "widgets": 0, "scene3d": 0,
    "foundation": 1,
    "model": 2,
    "types": 3,
    "shell": 4, "designer": 4, "generator": 4, "editors": 4, "browser": 4,
}

SOURCE_SUFFIXES = (".c", ".cpp", ".h")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
EDGE = re.compile(r"^(\S+)\s*->\s*(\S+)$")


def upward_includes(root):
    """The set of (file, header) pairs that point to a higher layer."""
    edges = set()
    for folder, rank in LAYERS.items():
        top = os.path.join(root, folder)
        for dirpath, dirnames, filenames in os.walk(top):
            dirnames.sort()
            for name in sorted(filenames):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, root).replace(os.sep, "/")
                with open(path, encoding="utf-8", errors="replace") as f:
                    for line in f:
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        header = m.group(1)
                        target = header.split("/", 1)[0]
                        if "/" in header and LAYERS.get(target, -1) > rank:
                            edges.add((rel, header))
    return edges


def read_allowed(path):
    """The listed pairs; a malformed line is reported as an error."""
    allowed = set()
    errors = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            text = line.strip()
            if not text or text.startswith("#"):
                continue
            m = EDGE.match(text)
            if not m:
                errors.append("%s:%d: not of the form 'file -> header': %s" % (path, number, text))
                continue
            allowed.add((m.group(1), m.group(2)))
    return allowed, errors


def check(root, allowed_path):
    """The list of problems (empty when the layering matches the list)."""
    allowed, problems = read_allowed(allowed_path)
    found = upward_includes(root)
    for edge in sorted(found - allowed):
        problems.append("new upward include, not in %s: %s -> %s"
                        % (os.path.basename(allowed_path), edge[0], edge[1]))
    for edge in sorted(allowed - found):
        problems.append("listed upward include no longer exists, remove it from %s: %s -> %s"
                        % (os.path.basename(allowed_path), edge[0], edge[1]))
    return problems


def self_test():
    """Runs the check over a small tree: a new, a listed, a stale edge."""
    with tempfile.TemporaryDirectory() as root:
        files = {
            "foundation/a.cpp": '#include "foundation/a.h"\n#include "shell/b.h"\n',
            "model/m.cpp": ' # include "types/t.h"\n#include "foundation/a.h"\n'
                           '#include <shell/x.h>\n',
            "shell/b.cpp": '#include "model/m.h"\n#include "designer/d.h"\n',
            "runtime/r.c": '#include "Xm/XQuon.h"\n#include "widgets/w.h"\n',
            "widgets/w.c": '#include "model/m.h"\n',
        }
        for rel, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, rel)), exist_ok=True)
            with open(os.path.join(root, rel), "w") as f:
                f.write(text)
        allowed = os.path.join(root, "allowed.txt")
        with open(allowed, "w") as f:
            f.write("# comment\nmodel/m.cpp -> types/t.h\nmodel/gone.cpp -> shell/b.h\n")
        got = check(root, allowed)
        want = [
            "new upward include, not in allowed.txt: foundation/a.cpp -> shell/b.h",
            "new upward include, not in allowed.txt: widgets/w.c -> model/m.h",
            "listed upward include no longer exists, remove it from allowed.txt: "
            "model/gone.cpp -> shell/b.h",
        ]
        if got != want:
            print("self-test failed:\n  got  %r\n  want %r" % (got, want))
            return 1
        with open(allowed, "w") as f:
            f.write("model/m.cpp -> types/t.h\nfoundation/a.cpp -> shell/b.h\n"
                    "widgets/w.c -> model/m.h\n")
        if check(root, allowed):
            print("self-test failed: a complete list still reports problems")
            return 1
        with open(allowed, "w") as f:
            f.write("model/m.cpp types/t.h\n")
        if not any("not of the form" in p for p in check(root, allowed)):
            print("self-test failed: a malformed line passes")
            return 1
    print("self-test passed")
    return 0


def main(argv):
    if len(argv) == 2 and argv[1] == "--self-test":
        return self_test()
    if len(argv) not in (2, 3):
        print(__doc__)
        return 2
    root = argv[1]
    allowed = argv[2] if len(argv) == 3 else os.path.join(root, "tests", "layers_allowed.txt")
    problems = check(root, allowed)
    for p in problems:
        print(p)
    if problems:
        return 1
    print("layering matches %s (%d upward includes)" % (allowed, len(upward_includes(root))))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
