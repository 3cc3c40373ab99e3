#!/bin/bash
# The 3-D widget set as a C program sees it: the installed header
# <Zelv/Scene.h> beside <Xm/...> compiles as ANSI C and as C++, and a
# program shaped like generated code (built with gcc against the installed
# tree and libZelv.a) shows a scene file on the private X server: its
# picture matches the stored one, and the EPS it prints renders.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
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
viewer=\$(process_token \$pid)
ready() { grep -q '^ready' "$tmp/out" 2>/dev/null; }
export -f ready
rc=0
wait_until first "the viewer's ready line (its first window shown)" --file "$tmp/out" --program \$viewer ready || rc=\$?
[ \$rc -ne 4 ] || { program_ended \$pid "the viewer" "$tmp/out" "$tmp/err" >&2; exit 1; }
cat "$tmp/out"
window=\$(awk '/^ready/ {print \$3}' "$tmp/out")
[ -n "\$window" ] || { cat "$tmp/err"; kill_process \$viewer; exit 1; }
xwd -silent -id "\$window" -out "$tmp/shot.xwd"
kill_process \$viewer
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

# Two views of one program on one display: the marker font's fallback is
# reported once however often they draw, and the first view's picture with
# its title is the same in its first drawing and in a later one, after the
# other view drew with another font.
cat >"$tmp/views.c" <<'C'
#include <X11/Intrinsic.h>
#include <X11/Shell.h>
#include <X11/StringDefs.h>
#include <X11/Xutil.h>
#include <Zelv/Scene.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static XtAppContext app;
static Widget views[2];
static int exposed[2], ready[2], reported;

static void Warn(String message) {
  if (strstr(message, "cannot load font 'plunk'")) reported++;
}

static void Count(Widget w, XtPointer client, XtPointer call) {
  (void)w;
  if (((ZelvKelmoCallbackStruct *)call)->reason == ZelvCR_EXPOSE)
    exposed[(long)client]++;
  else
    ready[(long)client]++;
}

static void Tick(XtPointer client, XtIntervalId *id) {
  (void)client;
  (void)id;
}

/* Handles what comes; a short timer ends the wait when nothing does (the
   drawing runs in a work procedure, which is no event). */
static void Step(void) {
  XtIntervalId tick = XtAppAddTimeOut(app, 10, Tick, NULL);
  XtAppProcessEvent(app, XtIMAll);
  XtRemoveTimeOut(tick);
}

/* Draws the views from first to last, all at once, to their ends. */
static void Draw(int first, int last) {
  int before[2], i, waiting = 1;
  for (i = first; i <= last; i++) {
    before[i] = ready[i];
    ZelvDrawStart(views[i]);
  }
  while (waiting) {
    Step();
    waiting = 0;
    for (i = first; i <= last; i++)
      if (ready[i] == before[i]) waiting = 1;
  }
}

static XImage *Shot(Widget w) {
  XSync(XtDisplay(w), False);
  return XGetImage(XtDisplay(w), XtWindow(w), 0, 0, 200, 200, AllPlanes, ZPixmap);
}

int main(int argc, char **argv) {
  static const char *titles[2] = {"Title", "Other view"};
  static const int fonts[2] = {ZelvFN_COURIER, ZelvFN_TIMES_ROMAN}, sizes[2] = {10, 20};
  Widget top;
  Display *display;
  XFontStruct *plunk;
  XImage *first, *later;
  Arg args[8];
  Cardinal n;
  long i;
  top = XtVaAppInitialize(&app, "Views", NULL, 0, &argc, argv, NULL, NULL);
  if (argc < 2) return 2;
  display = XtDisplay(top);
  XtAppSetWarningHandler(app, Warn);
  for (i = 0; i < 2; i++) {
    Widget shell = XtVaAppCreateShell("views", "Views", topLevelShellWidgetClass, display, XtNx,
                                      (int)(300 * i), XtNy, 0, NULL);
    n = 0;
    XtSetArg(args[n], XtNwidth, 200); n++;
    XtSetArg(args[n], XtNheight, 200); n++;
    XtSetArg(args[n], XtNborderWidth, 0); n++;
    XtSetArg(args[n], ZelvNgeometryFile, argv[1]); n++;
    XtSetArg(args[n], ZelvNlabel1, titles[i]); n++;
    XtSetArg(args[n], ZelvNfontName, fonts[i]); n++;
    XtSetArg(args[n], ZelvNfontSize, sizes[i]); n++;
    views[i] = ZelvCreateScene(shell, "3Dscene", args, n);
    XtManageChild(views[i]);
    XtAddCallback(views[i], ZelvNexposeCallback, Count, (XtPointer)i);
    XtAddCallback(views[i], ZelvNdrawReadyCallback, Count, (XtPointer)i);
    XtRealizeWidget(shell);
  }
  while (!exposed[0] || !exposed[1]) Step();
  Draw(0, 1);
  first = Shot(views[0]);
  Draw(1, 1);
  Draw(0, 0);
  later = Shot(views[0]);
  plunk = XLoadQueryFont(display, "plunk");
  if (plunk)
    printf("plunk present\n");
  else
    printf("plunk reported %d time(s)\n", reported);
  printf("first view %s\n",
         first && later && first->bytes_per_line == later->bytes_per_line &&
                 memcmp(first->data, later->data, (size_t)first->bytes_per_line * 200) == 0
             ? "kept its picture"
             : "changed");
  return 0;
}
C
gcc -ansi -Wall -Wextra -Werror ${QUON_EXTRA_CFLAGS:-} -I"$inc" "$tmp/views.c" -o "$tmp/views" \
    -L"$tmp/quon/lib" -lZelv -lXt -lX11 -lstdc++ -lm
out=$(ASAN_OPTIONS=detect_leaks=0 "$QUON_XVFB_HELPER" "$tmp/views" "$here/viewer/plate.scn")
echo "$out"
echo "$out" | grep -qx 'plunk \(present\|reported 1 time(s)\)'
echo "$out" | grep -qx 'first view kept its picture'

head -c 11 "$tmp/print.eps" | grep -q '%!PS-Adobe-'
gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r36 -sOutputFile="$tmp/print.png" "$tmp/print.eps"
test -s "$tmp/print.png"
echo "viewer program drew, matched its picture and printed"
