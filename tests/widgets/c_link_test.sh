#!/bin/bash
# A C program built with gcc against the installed widget headers, all of
# them at once (c89, c99 and C++), linked with -lWidgets -lXquon; it creates
# a meter and a strip chart on a private X server.
set -euo pipefail
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cmake --install "$QUON_BUILD_DIR" --prefix "$tmp/quon" >/dev/null
test -f "$tmp/quon/lib/libWidgets.a"
test -f "$tmp/quon/include/Xm/Meter.h"
test -f "$tmp/quon/include/Xm/WScroll.h"

# Every public header of the widget library, in both orders.
includes=""
for h in "$QUON_SOURCE_DIR"/widgets/include/Xm/*.h; do
  case "$h" in *P.h) continue ;; esac  # private headers of subclasses
  test -f "$tmp/quon/include/Xm/$(basename "$h")"
  includes="$includes#include <Xm/$(basename "$h")>
"
done
reversed=$(printf '%s' "$includes" | tac)

cat > "$tmp/prog.c" <<C
$includes
$reversed
#include <X11/Shell.h>
#include <stdio.h>

static int data_calls = 0;

static void DataIn(Widget w, XtPointer client, XtPointer call) {
  XsMeterCallbackStruct *cbs = (XsMeterCallbackStruct *)call;
  (void)client;
  data_calls++;
  XsMeterSetValue(w, cbs->value);
}

int main(int argc, char **argv) {
  XtAppContext app;
  Widget top, meter, chart;
  Arg args[4];
  Cardinal n = 0;
  float xy[2];
  int id, t;
  top = XtVaAppInitialize(&app, "Prog", NULL, 0, &argc, argv, NULL, NULL);
  if (!top) return 1;
  XtSetArg(args[n], XsNscaleAngle, XsTHREE_QUARTER); n++;
  XtSetArg(args[n], XsNvalue, 20); n++;
  XtSetArg(args[n], XmNwidth, 120); n++;
  XtSetArg(args[n], XmNheight, 100); n++;
  meter = XsCreateMeter(top, "meter", args, n);
  XtAddCallback(meter, XsNdataInputCallback, DataIn, NULL);
  n = 0;
  XtSetArg(args[n], XwNscrolldirection, XwScrollVertical); n++;
  XtSetArg(args[n], XwNscrollBorder, TRUE); n++;
  XtSetArg(args[n], XwNscrollHistory, TRUE); n++;
  XtSetArg(args[n], XwNscrollAddtext, "chart"); n++;
  chart = (Widget)XwCreateScroll(top, "scrollWidget", args, n);
  XtManageChild(chart);
  XtRealizeWidget(top);
  id = XwScrollAddcurve(chart, BlackPixelOfScreen(XtScreen(top)));
  for (t = 0; t < 50; t++) {
    xy[0] = (float)t;
    xy[1] = (float)(t % 10);
    XwScrollcurve(chart, id, xy, 1);
  }
  XsMeterSetValue(meter, 42);
  XSync(XtDisplay(top), False);
  printf("%d %.1f %d\n", id, XwScrollGetValue(chart, id, 48.5f), data_calls);
  return 0;
}
C
for std in c89 c99; do
  gcc -std=$std -Wall -Wextra -Werror -pedantic-errors -Wno-long-long -fsyntax-only \
      -I"$tmp/quon/include" "$tmp/prog.c" 2>"$tmp/err" || { cat "$tmp/err"; exit 1; }
done
cp "$tmp/prog.c" "$tmp/prog.cc"
g++ -std=c++17 -Wall -Wextra -Werror -fsyntax-only -I"$tmp/quon/include" "$tmp/prog.cc"

gcc -std=c99 ${QUON_EXTRA_CFLAGS:-} -I"$tmp/quon/include" "$tmp/prog.c" -o "$tmp/prog" \
    -L"$tmp/quon/lib" -lWidgets -lXquon -lXm -lXt -lX11 -lstdc++ -lm
out=$(ASAN_OPTIONS=detect_leaks=0 "$QUON_XVFB_HELPER" "$tmp/prog")
test "$out" = "0 8.5 0" || { echo "unexpected output: $out"; exit 1; }
echo "C program with both widgets answered: $out"
