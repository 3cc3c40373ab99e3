#!/bin/bash
# Every file a library opens for a picture's name is checked first, not only
# the name as given: a FIFO that Motif's image cache finds in its picture
# folders ($HOME, $XAPPLRESDIR, XBMLANGPATH) and one that the XPM library
# tries beside a missing name ("pic.xpm.Z" before a plain "pic.xpm.gz")
# give no picture at once instead of holding the program, and plain
# pictures there are still found. A C program, run in a folder of its own.
set -euo pipefail
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cat > "$tmp/search.c" <<'C'
#include <Xm/XQuon.h>
#include <Xm/Form.h>
#include <X11/Shell.h>
#include <stdio.h>
#include <string.h>

/* Whether a creator's button registered something to draw. */
static int Draws(Widget button) {
  int some = XtHasCallbacks(button, XmNexposeCallback) == XtCallbackHasSome;
  XtDestroyWidget(button);
  return some;
}

/* Reads each picture the arguments name ("bitmap NAME", "drawn NAME",
   "anim BASE", "xpm NAME") and says whether it was found. */
int main(int argc, char **argv) {
  XtAppContext app;
  Widget top, form;
  Arg args[1];
  int i, found;
  top = XtOpenApplication(&app, "Search", NULL, 0, &argc, argv, NULL,
                          applicationShellWidgetClass, NULL, 0);
  form = XtVaCreateManagedWidget("form", xmFormWidgetClass, top, XmNwidth, 50, XmNheight, 50,
                                 NULL);
  XtRealizeWidget(top);
  for (i = 1; i + 1 < argc; i += 2) {
    if (strcmp(argv[i], "bitmap") == 0)
      found = QGetBitmap(form, argv[i + 1]) != 0;
    else if (strcmp(argv[i], "drawn") == 0)
      found = Draws(QCreateDrawnButton(form, "drawn", argv[i + 1], args, 0));
    else if (strcmp(argv[i], "anim") == 0)
      found = Draws(QCreateAnimButton(form, "anim", argv[i + 1], 1, 1, 20, args, 0));
    else
      found = QLoadXPM(form, argv[i + 1]) != 0;
    printf("%s %s: %s\n", argv[i], argv[i + 1], found ? "found" : "none");
    fflush(stdout);
  }
  return 0;
}
C
gcc -std=c89 -Wall -Wextra -Werror -pedantic-errors ${QUON_EXTRA_CFLAGS:-} \
    -I"$QUON_SOURCE_DIR/runtime/include" "$tmp/search.c" -o "$tmp/search" \
    -L"$QUON_BUILD_DIR" -lXquon -lXm -lXt -lXpm -lX11 -lstdc++ -lm

home=$tmp/home
mkdir -p "$tmp/work" "$home/bitmaps" "$home/icons/Search" "$tmp/res/icons" "$tmp/bm"
for fifo in "$home/a.xbm" "$home/bitmaps/b.xbm" "$home/icons/Search/c.xbm" "$home/anim.0" \
            "$tmp/res/icons/d.xbm" "$tmp/bm/e.xbm" "$tmp/work/pic.xpm.Z"; do
  mkfifo "$fifo"
done
for xbm in "$home/bitmaps/ok.xbm" "$tmp/bm/ok2.xbm"; do
  printf '#define b_width 8\n#define b_height 2\nstatic unsigned char b_bits[] = {\n0xff, 0xff};\n' \
    > "$xbm"
done
printf '/* XPM */\nstatic char *p[] = {"1 1 1 1", ". c red", "."};\n' | gzip -n > "$tmp/work/pic.xpm.gz"

# The program in the work folder with the environment given; what it says
# of the pictures, in order. A program held by a FIFO is ended after a
# minute and says nothing more.
run() {
  local -a env=()
  while [ "$1" != -- ]; do env+=("$1"); shift; done
  shift
  (cd "$tmp/work" && env -u XAPPLRESDIR -u XBMLANGPATH HOME="$home" "${env[@]}" \
     ASAN_OPTIONS=detect_leaks=0 "$QUON_XVFB_HELPER" timeout 60 "$tmp/search" "$@") |
    grep -E '^(bitmap|drawn|anim|xpm) ' || true
}

expect() {
  if [ "$1" != "$2" ]; then
    printf 'expected:\n%s\ngot:\n%s\n' "$2" "$1"
    exit 1
  fi
}

got=$(run -- bitmap a.xbm drawn a.xbm bitmap b.xbm bitmap c.xbm anim anim xpm pic.xpm \
          bitmap ok.xbm)
expect "$got" "bitmap a.xbm: none
drawn a.xbm: none
bitmap b.xbm: none
bitmap c.xbm: none
anim anim: none
xpm pic.xpm: none
bitmap ok.xbm: found"

got=$(run XAPPLRESDIR="$tmp/res" XBMLANGPATH="$tmp/bm/%B" -- \
          bitmap d.xbm bitmap e.xbm bitmap a.xbm bitmap ok2.xbm)
expect "$got" "bitmap d.xbm: none
bitmap e.xbm: none
bitmap a.xbm: none
bitmap ok2.xbm: found"
echo "every file found for a picture was checked first"
