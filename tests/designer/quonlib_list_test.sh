#!/bin/bash
# The source editor's list of library functions (data/quonlib.man) and the
# library's help page are made from the public header: every function the
# header declares is listed, each on one line, and nothing else.
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/html"
python3 "$root/scripts/make_quonlib_list.py" "$root/runtime/include/Xm/XQuon.h" "$tmp/quonlib.man"
diff -u "$tmp/quonlib.man" "$root/data/quonlib.man"
diff -u "$tmp/html/Quon_Library.html" "$root/data/html/Quon_Library.html"
# Every line is one prototype ending in ");" whose name the header declares.
while IFS= read -r line; do
  [[ $line =~ ^[A-Za-z_].*[\ \*]([A-Za-z_][A-Za-z0-9_]*)\(.*\)\;$ ]] || { echo "not a prototype: $line"; exit 1; }
  grep -q "[ *]${BASH_REMATCH[1]}(" "$root/runtime/include/Xm/XQuon.h" || { echo "undeclared: $line"; exit 1; }
done < "$root/data/quonlib.man"
# A multi-line declaration of the header comes out on one line.
grep -qx 'Widget QCreateAnimButton(Widget parent, String name, char \*base, int frames, int loops, int delay, ArgList args, Cardinal n);' "$root/data/quonlib.man"
echo ok
