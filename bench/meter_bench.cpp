// Making a 200 x 200 dial meter (labels, layout, pixmaps, the dial drawn
// and the server done with it)
// for scales from 51 ticks to four billion values a tick: the dial keeps at
// most one tick and one label a pixel of its arc, so the time stays that of
// a small scale whatever the range.
#include <benchmark/benchmark.h>

#include "support/xvfb.h"
#include "widgets/MeterP.h"

#include <X11/Shell.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

struct Session {
  XtAppContext app = nullptr;
  Display *dpy = nullptr;
  Widget shell = nullptr;
};

Session &TheSession() {
  static Session s;
  if (s.shell) return s;
  quontest::EnsureXvfb();
  XtToolkitInitialize();
  s.app = XtCreateApplicationContext();
  int argc = 1;
  static char name[] = "bench";
  char *argv[] = {name, nullptr};
  s.dpy = XtOpenDisplay(s.app, nullptr, "bench", "Quon", nullptr, 0, &argc, argv);
  if (!s.dpy) {
    fprintf(stderr, "bench: no display\n");
    exit(1);
  }
  s.shell = XtVaAppCreateShell("bench", "Quon", applicationShellWidgetClass, s.dpy, XmNwidth, 200,
                               XmNheight, 200, nullptr);
  XtRealizeWidget(s.shell);
  XSync(s.dpy, False);
  return s;
}

struct Scale {
  int minimum, maximum, graduation, sub_graduation;
};

const Scale kScales[] = {
    {0, 100, 10, 2},
    {0, 1000000000, 100000000, 2},
    {INT_MIN, INT_MAX, 1, 1},
};

void BM_CreateMeter(benchmark::State &state) {
  Session &s = TheSession();
  const Scale &c = kScales[state.range(0)];
  int ticks = 0;
  for (auto _ : state) {
    Widget w = XtVaCreateWidget("meter", xsMeterWidgetClass, s.shell, XmNwidth, 200, XmNheight,
                                200, XsNminimum, c.minimum, XsNmaximum, c.maximum,
                                XsNgraduation, c.graduation, XsNsubGraduation, c.sub_graduation,
                                nullptr);
    XSync(s.dpy, False);  // the server's drawing of the dial counts too
    state.PauseTiming();
    const XsMeterPart &m = reinterpret_cast<XsMeterWidget>(w)->meter;
    ticks = m.tick_count;
    const int arc = std::max(static_cast<int>(m.radius * m.scale_angle * M_PI / 180), 100);
    if (ticks < 2 || ticks > arc || m.label_count > arc) {
      fprintf(stderr, "bench: %d ticks and %d labels on an arc of %d pixels\n", ticks,
              m.label_count, arc);
      exit(1);
    }
    XtDestroyWidget(w);
    XSync(s.dpy, False);
    state.ResumeTiming();
  }
  state.counters["ticks"] = ticks;
}
BENCHMARK(BM_CreateMeter)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
