#!/bin/bash
# The 3-D widget set as a C program sees it: the installed header
# <Zelv/Scene.h> beside <Xm/...> compiles as ANSI C and as C++, and a
# program shaped like generated code (built with gcc against the installed
# tree and libZelv.a) shows a scene file on the private X server: its
# picture matches the stored one, and the EPS it prints renders.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
cmake --install "$QUON_BUILD_DIR" --prefix "$tmp/quon" >/dev/null
inc=$tmp/quon/include
test -f "$inc/Zelv/Scene.h"
test -d "$inc/Xm"
test -f "$tmp/quon/lib/libZelv.a"

printf '#include <Zelv/Scene.h>\n#include <Xm/Xm.h>\nint main(void) { return kelmoWidgetClass == sceneWidgetClass; }\n' >"$tmp/h.c"
gcc -ansi -pedantic-errors -Wall -Wextra -Werror -fsyntax-only -I"$inc" "$tmp/h.c"
cp "$tmp/h.c" "$tmp/h.cc"
g++ -std=c++17 -Wall -Wextra -Werror -fsyntax-only -I"$inc" "$tmp/h.cc"

# The link line of docs/libraries.md.
gcc -ansi -Wall -Wextra -Werror ${QUON_EXTRA_CFLAGS:-} -I"$inc" "$here/viewer/viewer.c" \
    -o "$tmp/viewer" -L"$tmp/quon/lib" -lZelv -lXt -lX11 -lstdc++ -lm

cat >"$tmp/session.sh" <<SH
set -euo pipefail
. "$here/../support/xwait.sh"
ASAN_OPTIONS=detect_leaks=0 "$tmp/viewer" "$here/viewer/plate.scn" "$tmp/print.eps" >"$tmp/out" 2>"$tmp/err" &
pid=\$!
ready_or_gone() { grep -q '^ready' "$tmp/out" 2>/dev/null || ! kill -0 "\$1" 2>/dev/null; }
export -f ready_or_gone
wait_until 20 "the viewer's ready line" --file "$tmp/out" --pid \$pid ready_or_gone \$pid || true
cat "$tmp/out"
window=\$(awk '/^ready/ {print \$3}' "$tmp/out")
[ -n "\$window" ] || { cat "$tmp/err"; kill \$pid; exit 1; }
xwd -silent -id "\$window" -out "$tmp/shot.xwd"
kill \$pid
wait \$pid 2>/dev/null || true
SH
"$QUON_XVFB_HELPER" bash "$tmp/session.sh"
grep -qx 'ready 13 [0-9]*' "$tmp/out"
grep -qx 'print 1' "$tmp/out"

convert "$tmp/shot.xwd" "$tmp/shot.png"
golden=$here/viewer/scene.png
if [ "${QUON_GOLDEN_UPDATE:-}" = 1 ]; then
  cp "$tmp/shot.png" "$golden"
  echo "stored $golden"
fi
size=$(identify -format '%w %h' "$tmp/shot.png")
test "$size" = "240 240"
diff=$(compare -metric AE -fuzz 3% "$golden" "$tmp/shot.png" null: 2>&1 || true)
limit=$((240 * 240 / 200))
echo "pixels differing from the stored picture: $diff (at most $limit)"
[ "${diff%%.*}" -le "$limit" ]
# Not a black picture: the scene was drawn.
colours=$(convert "$tmp/shot.png" -format '%k' info:)
[ "$colours" -gt 2 ]

head -c 11 "$tmp/print.eps" | grep -q '%!PS-Adobe-'
gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r36 -sOutputFile="$tmp/print.png" "$tmp/print.eps"
test -s "$tmp/print.png"
echo "viewer program drew, matched its picture and printed"
