// The cost of a new point on the strip chart: 4 curves, every point with
// redraw, history on. A point costs one line and one copy of the view
// whatever came before, so the time per point stays flat from 10,000 to
// 200,000 points, and the process's memory stays flat once the history rings
// are full.
#include <benchmark/benchmark.h>

#include "support/xvfb.h"

#include <Xm/WScroll.h>
#include <X11/Shell.h>
#include <malloc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

struct Chart {
  XtAppContext app = nullptr;
  Display *dpy = nullptr;
  Widget shell = nullptr;
  Widget chart = nullptr;
  int ids[4] = {};
  double t = 0;
};

Chart &TheChart() {
  static Chart c;
  if (c.chart) return c;
  quontest::EnsureXvfb();
  XtToolkitInitialize();
  c.app = XtCreateApplicationContext();
  int argc = 1;
  static char name[] = "bench";
  char *argv[] = {name, nullptr};
  c.dpy = XtOpenDisplay(c.app, nullptr, "bench", "Quon", nullptr, 0, &argc, argv);
  if (!c.dpy) {
    fprintf(stderr, "bench: no display\n");
    exit(1);
  }
  c.shell = XtVaAppCreateShell("bench", "Quon", applicationShellWidgetClass, c.dpy, XmNwidth,
                               200, XmNheight, 100, nullptr);
  c.chart = XtVaCreateManagedWidget("scrollWidget", xwScrollWidgetClass, c.shell, XmNwidth, 200,
                                    XmNheight, 100, XwNscrollHistory, True, nullptr);
  XtRealizeWidget(c.shell);
  XSync(c.dpy, False);
  while (XtAppPending(c.app) & XtIMXEvent) XtAppProcessEvent(c.app, XtIMXEvent);
  for (int i = 0; i < 4; i++)
    c.ids[i] = XwScrollAddcurve(c.chart, i % 2 ? WhitePixelOfScreen(XtScreen(c.chart))
                                               : BlackPixelOfScreen(XtScreen(c.chart)));
  return c;
}

// Adds `points` points, four curves at a time step, handling events every
// thousand points the way a main loop would.
void Feed(Chart &c, long points) {
  for (long i = 0; i < points; i++) {
    int curve = (int)(i % 4);
    float xy[2] = {(float)c.t, (float)(50 + 40 * sin(c.t / 7 + curve))};
    XwScrollcurve(c.chart, c.ids[curve], xy, 1);
    if (curve == 3) c.t += 1;
    if (i % 1000 == 999)
      while (XtAppPending(c.app) & XtIMXEvent) XtAppProcessEvent(c.app, XtIMXEvent);
  }
  XSync(c.dpy, False);
}

long ResidentKb() {
  long pages = 0, resident = 0;
  FILE *f = fopen("/proc/self/statm", "r");
  if (!f) return 0;
  if (fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
  fclose(f);
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void BM_XwScrollcurve(benchmark::State &state) {
  Chart &c = TheChart();
  const long n = state.range(0);
  // The rings (twice the plot length) fill long before this.
  Feed(c, 20000);
  size_t heap = mallinfo2().uordblks;
  long rss = ResidentKb();
  for (auto _ : state) Feed(c, n);
  state.SetItemsProcessed(state.iterations() * n);
  // Seconds per point.
  state.counters["per_point"] = benchmark::Counter(
      (double)(state.iterations() * n), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["heap_growth_bytes"] = (double)mallinfo2().uordblks - (double)heap;
  state.counters["rss_growth_kb"] = (double)(ResidentKb() - rss);
}
BENCHMARK(BM_XwScrollcurve)
    ->Arg(10000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  quontest::StopXvfb();
  return 0;
}
