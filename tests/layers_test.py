#!/usr/bin/env python3
"""Checks the layering of Quon's sources.

Every `#include "dir/header.h"` whose folder lies in a higher layer than the
including file's folder must be listed in tests/layers_allowed.txt, and every
listed line must still exist. A new upward include is then a reviewed line of
that list, not an accident.

The check also fails on a circle between folders: an include that climbs to
a higher layer while that layer, through any includes between folders, comes
back down to the including folder. Folders of one layer may include each
other freely. A known circle is exempted folder by folder with a line
"hook LOWER -> HIGHER: reason"; a hook whose includes are gone is reported
as stale, like a stale include line.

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
HOOK = re.compile(r"^hook\s+(\w+)\s*->\s*(\w+)\s*:\s*(\S.*)$")


def source_files(root):
    """(relative path, rank) of every source file of the ranked folders."""
    for folder, rank in sorted(LAYERS.items()):
        top = os.path.join(root, folder)
        for dirpath, dirnames, filenames in os.walk(top):
            dirnames.sort()
            for name in sorted(filenames):
                if name.endswith(SOURCE_SUFFIXES):
                    path = os.path.join(dirpath, name)
                    yield os.path.relpath(path, root).replace(os.sep, "/"), rank


def included_headers(root, rel):
    """The quoted headers a file includes."""
    with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
        for line in f:
            m = INCLUDE.match(line)
            if m:
                yield m.group(1)


def folder_graph(root):
    """folder -> set of other ranked folders it includes from."""
    graph = {folder: set() for folder in LAYERS}
    for rel, _ in source_files(root):
        folder = rel.split("/", 1)[0]
        for header in included_headers(root, rel):
            target = header.split("/", 1)[0]
            if "/" in header and target in LAYERS and target != folder:
                graph[folder].add(target)
    return graph


def path_between(graph, start, goal):
    """A shortest folder path from start to goal, or None."""
    previous = {start: None}
    queue = [start]
    for folder in queue:
        if folder == goal:
            path = []
            while folder is not None:
                path.append(folder)
                folder = previous[folder]
            return list(reversed(path))
        for nxt in sorted(graph[folder]):
            if nxt not in previous:
                previous[nxt] = folder
                queue.append(nxt)
    return None


def circles(graph, hooks):
    """Each upward folder edge that is not a hook and closes a circle, as the
    folder path of that circle."""
    found = []
    for lower in sorted(graph):
        for higher in sorted(graph[lower]):
            if LAYERS[higher] <= LAYERS[lower] or (lower, higher) in hooks:
                continue
            back = path_between(graph, higher, lower)
            if back:
                found.append([lower] + back)
    return found


def upward_includes(root):
    """The set of (file, header) pairs that point to a higher layer."""
    edges = set()
    for rel, rank in source_files(root):
        for header in included_headers(root, rel):
            target = header.split("/", 1)[0]
            if "/" in header and LAYERS.get(target, -1) > rank:
                edges.add((rel, header))
    return edges


def read_allowed(path):
    """The listed pairs and hooks; a malformed line is reported as an error."""
    allowed = set()
    hooks = set()
    errors = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            text = line.strip()
            if not text or text.startswith("#"):
                continue
            m = HOOK.match(text)
            if m and m.group(1) in LAYERS and LAYERS.get(m.group(2), -1) > LAYERS[m.group(1)]:
                hooks.add((m.group(1), m.group(2)))
                continue
            m = EDGE.match(text)
            if not m or text.startswith("hook"):
                errors.append("%s:%d: not of the form 'file -> header' or "
                              "'hook LOWER -> HIGHER: reason': %s" % (path, number, text))
                continue
            allowed.add((m.group(1), m.group(2)))
    return allowed, hooks, errors


def check(root, allowed_path):
    """The list of problems (empty when the layering matches the list)."""
    allowed, hooks, problems = read_allowed(allowed_path)
    found = upward_includes(root)
    name = os.path.basename(allowed_path)
    for edge in sorted(found - allowed):
        problems.append("new upward include, not in %s: %s -> %s"
                        % (os.path.basename(allowed_path), edge[0], edge[1]))
    for edge in sorted(allowed - found):
        problems.append("listed upward include no longer exists, remove it from %s: %s -> %s"
                        % (os.path.basename(allowed_path), edge[0], edge[1]))
    graph = folder_graph(root)
    for lower, higher in sorted(hooks):
        if higher not in graph[lower]:
            problems.append("hook no longer needed, remove it from %s: %s -> %s"
                            % (name, lower, higher))
    for circle in circles(graph, hooks):
        problems.append("circle between folders, not a hook in %s: %s"
                        % (name, " -> ".join(circle)))
    return problems


def write_tree(root, files):
    for rel, text in files.items():
        os.makedirs(os.path.dirname(os.path.join(root, rel)), exist_ok=True)
        with open(os.path.join(root, rel), "w") as f:
            f.write(text)


def expect(root, allowed, text, want, what):
    """Writes the list, checks the tree against it; True when it matches."""
    with open(allowed, "w") as f:
        f.write(text)
    got = check(root, allowed)
    if got != want:
        print("self-test failed: %s\n  got  %r\n  want %r" % (what, got, want))
        return False
    return True


def self_test():
    """Runs the check over small trees: new, listed and stale edges, circles,
    hooks and malformed lines."""
    with tempfile.TemporaryDirectory() as root:
        write_tree(root, {
            "foundation/a.cpp": '#include "foundation/a.h"\n#include "shell/b.h"\n',
            "model/m.cpp": ' # include "types/t.h"\n#include "foundation/a.h"\n'
                           '#include <shell/x.h>\n',
            "shell/b.cpp": '#include "model/m.h"\n#include "designer/d.h"\n',
            "designer/d.cpp": '#include "shell/b.h"\n',
            "runtime/r.c": '#include "Xm/XQuon.h"\n#include "widgets/w.h"\n',
            "widgets/w.c": '#include "model/m.h"\n',
        })
        allowed = os.path.join(root, "allowed.txt")
        circle = ("circle between folders, not a hook in allowed.txt: "
                  "foundation -> shell -> model -> foundation")
        complete = ("model/m.cpp -> types/t.h\nfoundation/a.cpp -> shell/b.h\n"
                    "widgets/w.c -> model/m.h\n")
        hook = "hook foundation -> shell: the test's reason\n"
        ok = expect(root, allowed,
                    "# comment\nmodel/m.cpp -> types/t.h\nmodel/gone.cpp -> shell/b.h\n"
                    + hook, [
                        "new upward include, not in allowed.txt: foundation/a.cpp -> shell/b.h",
                        "new upward include, not in allowed.txt: widgets/w.c -> model/m.h",
                        "listed upward include no longer exists, remove it from allowed.txt: "
                        "model/gone.cpp -> shell/b.h",
                    ], "new and stale includes")
        # A listed include still closes a circle unless its folders are a hook;
        # shell and designer include each other within one layer.
        ok = expect(root, allowed, complete, [circle], "a circle without a hook") and ok
        ok = expect(root, allowed, complete + hook, [], "a complete list") and ok
        ok = expect(root, allowed, complete + hook + "hook model -> designer: gone\n",
                    ["hook no longer needed, remove it from allowed.txt: model -> designer"],
                    "a stale hook") and ok
        for bad in ("model/m.cpp types/t.h\n", "hook foundation -> shell\n",
                    "hook shell -> model: downward\n"):
            with open(allowed, "w") as f:
                f.write(complete + hook + bad)
            if not any("not of the form" in p for p in check(root, allowed)):
                print("self-test failed: the malformed line %r passes" % bad)
                ok = False
        # A new circle through a folder that had none fails, even beside a
        # hook: types reaches back to model.
        write_tree(root, {"types/t.h": '#include "model/m.h"\n'})
        ok = expect(root, allowed, complete + hook, [
            "circle between folders, not a hook in allowed.txt: model -> types -> model"],
            "a new circle") and ok
        if not ok:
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
