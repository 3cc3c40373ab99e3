// An XsTable beside an Xbae matrix: font "fixed", 20 columns of 8
// characters, 40 x 20 cells fully visible on both, 10,000 and 30,000 rows
// (1,000 on request). Every side and run is a fresh process of this
// program (the driver runs itself again with --child), held to one core;
// the order of the two sides alternates from run to run, so that neither
// is measured on memory the other one touched.
//
// Phases: creating; filling every cell one by one (first fill); filling
// a filled table again (refill); setting every text at once (bulk);
// redrawing the whole window; paging by the scroll bar and by program
// (per page); filling a filled table with redisplay held off (the
// table's lockUpdate, the matrix's XbaeMatrixDisableRedisplay), and the
// same into an empty table (lockfill_empty). Every phase ends with a
// drain (XSync, then every pending event handled). Google Benchmark times
// the phase inside the child.
//
// After every timed phase the child checks its work and fails loudly
// otherwise: the widget shows 40 rows and 20 columns fully, the top row is
// the one the phase asked for, and every cell reads back the text last
// set. The driver compares the two sides' reports of each run (same
// visible counts, same top row, same number of cells checked) and prints
// per phase and size both medians, both spreads, n and the ratio table /
// Xbae; then the heap bytes per cell after the first fill and the server's
// pixmap bytes.
//
//   table_xbae_bench [--runs N] [--rows 10000,30000] [--phases fill,lockfill]
//                    [--cpu N | --no-pin]
#include <X11/Shell.h>
#include <X11/extensions/XRes.h>
#include <Xbae/Matrix.h>
#include <Xm/ScrollBar.h>
#include <Xm/TableP.h>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "fresh.h"
#include "support/xvfb.h"

namespace {

const int kColumns = 20;
const int kVisibleRows = 40;
const int kColumnChars = 8;
const char kResult[] = "table_xbae_bench-result ";

XtAppContext g_app;
Display *g_dpy = nullptr;

Widget OpenShell() {
  int argc = 0;
  Widget shell = XtOpenApplication(&g_app, "TableXbaeBench", nullptr, 0, &argc, nullptr, nullptr,
                                   applicationShellWidgetClass, nullptr, 0);
  g_dpy = XtDisplay(shell);
  return shell;
}

XmFontList Fonts() {
  static XmFontList fonts = [] {
    XmFontListEntry entry = XmFontListEntryLoad(g_dpy, const_cast<char *>("fixed"), XmFONT_IS_FONT,
                                                const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
    XmFontList list = XmFontListAppendEntry(nullptr, entry);
    XmFontListEntryFree(&entry);
    return list;
  }();
  return fonts;
}

void Drain() {
  XSync(g_dpy, False);
  while (XtAppPending(g_app)) XtAppProcessEvent(g_app, XtIMAll);
}

std::string CellText(const char *stem, int r, int c) {
  return stem + std::to_string(r) + "." + std::to_string(c);
}

// Bytes of the heap in use, the mapped blocks included.
double HeapBytes() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd);
}

// The X server's pixmap bytes held for this client.
double ServerPixmapBytes(Widget w) {
  int event, error;
  if (!XResQueryExtension(g_dpy, &event, &error)) return -1;
  unsigned long bytes = 0;
  if (!XResQueryClientPixmapBytes(g_dpy, XtWindow(w), &bytes)) return -1;
  return static_cast<double>(bytes);
}

// What one side shows after a phase.
struct View {
  int rows = 0, columns = 0;  // fully visible
  int top = 0;                // first visible row, 0-based
};

// One widget under test: the matrix or the table. Rows and columns 0-based.
struct Subject {
  virtual ~Subject() = default;
  virtual void Create(int rows) = 0;
  virtual void Set(int r, int c, const char *text) = 0;
  virtual void SetAll(String **texts) = 0;
  virtual void Redraw() = 0;
  virtual void ShowPage(int top) = 0;  // through the scroll bar
  virtual void ShowRow(int top) = 0;   // through the widget's own call
  virtual void Lock(bool on) = 0;      // redisplay held off, or on again
  virtual std::string Get(int r, int c) = 0;
  virtual View Shown() = 0;
  Widget widget = nullptr;
  Widget toplevel = nullptr;
  int rows = 0;
  Widget NewShell() {
    toplevel = XtVaAppCreateShell("bench", "Bench", topLevelShellWidgetClass, g_dpy, nullptr);
    return toplevel;
  }
};

struct XbaeSubject : Subject {
  void Create(int n) override {
    rows = n;
    std::vector<short> widths(kColumns, kColumnChars);
    widget =
        XtVaCreateManagedWidget("matrix", xbaeMatrixWidgetClass, NewShell(), XmNrows, n, XmNcolumns,
                                kColumns, XmNvisibleRows, kVisibleRows, XmNvisibleColumns, kColumns,
                                XmNcolumnWidths, widths.data(), XmNfontList, Fonts(), nullptr);
    XtRealizeWidget(toplevel);
  }
  void Set(int r, int c, const char *text) override {
    XbaeMatrixSetCell(widget, r, c, const_cast<char *>(text));
  }
  void SetAll(String **texts) override { XtVaSetValues(widget, XmNcells, texts, nullptr); }
  void Redraw() override { XbaeMatrixRefresh(widget); }
  void ShowPage(int top) override { XtVaSetValues(widget, XmNtopRow, top, nullptr); }
  void ShowRow(int top) override { ShowPage(top); }
  void Lock(bool on) override {
    if (on)
      XbaeMatrixDisableRedisplay(widget);
    else
      XbaeMatrixEnableRedisplay(widget, True);
  }
  std::string Get(int r, int c) override {
    String s = XbaeMatrixGetCell(widget, r, c);
    return s ? s : "";
  }
  View Shown() override {
    View v;
    v.rows = XbaeMatrixVisibleRows(widget);
    v.columns = XbaeMatrixVisibleColumns(widget);
    int top = 0, bottom = 0, left = 0, right = 0;
    XbaeMatrixVisibleCells(widget, &top, &bottom, &left, &right);
    v.top = top;
    return v;
  }
};

struct TableSubject : Subject {
  XsTablePart &Part() { return reinterpret_cast<XsTableWidget>(widget)->table; }
  static int Extent(const XsRowColGeoList *list, int i) {
    return list && list[i] ? list[i]->dimension : 0;
  }
  void Create(int n) override {
    rows = n;
    widget = XtVaCreateManagedWidget("table", xsTableWidgetClass, NewShell(), XsNrowNumber, n,
                                     XsNcolumnNumber, kColumns, XmNfontList, Fonts(), XtVaTypedArg,
                                     XsNcolumnGeometry, XtRString, ColumnGeometry().c_str(),
                                     ColumnGeometry().size() + 1, nullptr);
    // The table has no preferred size of its own: it gets the size its
    // headers, scroll bars, 40 rows and 20 columns take.
    XsTablePart &t = Part();
    int width = t.rowHeaderWidth + t.scrollbarThickness;
    for (int c = 0; c < kColumns; c++) width += Extent(t.columnGeometry, c);
    int height = t.columnHeaderHeight + t.scrollbarThickness;
    for (int r = 0; r < kVisibleRows; r++) height += Extent(t.rowGeometry, r);
    XtVaSetValues(widget, XmNwidth, width, XmNheight, height, nullptr);
    XtRealizeWidget(toplevel);
  }
  static std::string ColumnGeometry() {
    // Every column eight characters of "fixed" wide with the cell's margins
    // and shadows (the text lists each column by its number).
    std::string text;
    for (int c = 1; c <= kColumns; c++)
      text += std::to_string(c) + "," + std::to_string(kColumnChars * 6 + 12) + ";";
    return text;
  }
  void Set(int r, int c, const char *text) override {
    XsTableSetCellString(widget, r + 1, c + 1, const_cast<char *>(text), True);
  }
  void SetAll(String **texts) override {
    XsTableSetCellStringArea(widget, 1, 1, rows, kColumns, texts, True);
  }
  void Redraw() override { XClearArea(g_dpy, XtWindow(widget), 0, 0, 0, 0, True); }
  void ShowPage(int top) override {
    Widget bar = XsTableVerticalBar(reinterpret_cast<XsTableWidget>(widget));
    int maximum = 0, slider = 1, minimum = 0;
    XtVaGetValues(bar, XmNmaximum, &maximum, XmNminimum, &minimum, XmNsliderSize, &slider, nullptr);
    const int value = std::min(top, maximum - slider);
    XmScrollBarSetValues(bar, std::max(minimum, value), slider, 1, slider, True);
  }
  void ShowRow(int top) override { XsTableSetVisibleRowOffset(widget, top + 1); }
  void Lock(bool on) override { XtVaSetValues(widget, XsNlockUpdate, on, nullptr); }
  std::string Get(int r, int c) override {
    char *s = XsTableGetCellString(widget, r + 1, c + 1);
    std::string out = s ? s : "";
    XtFree(s);
    return out;
  }
  // Rows (columns) from the offset whose whole extent lies inside the
  // cell area; the table's own count includes a part-shown last one.
  View Shown() override {
    XsTablePart &t = Part();
    View v;
    v.top = t.visibleRowOffset;
    int room = widget->core.height - t.columnHeaderHeight - t.scrollbarThickness;
    for (int r = t.visibleRowOffset; r < t.rowNumber && r < t.visibleRowOffset + t.visibleRows;
         r++) {
      room -= Extent(t.rowGeometry, r);
      if (room < 0) break;
      v.rows++;
    }
    room = widget->core.width - t.rowHeaderWidth - t.scrollbarThickness;
    for (int c = t.visibleColumnOffset;
         c < t.columnNumber && c < t.visibleColumnOffset + t.visibleColumns; c++) {
      room -= Extent(t.columnGeometry, c);
      if (room < 0) break;
      v.columns++;
    }
    if (v.rows != t.visibleRows || v.columns != t.visibleColumns) v.rows = -v.rows;
    return v;
  }
};

enum Phase { kCreate, kFill, kRefill, kBulk, kRedraw, kPage, kLockFill, kLockEmpty, kOffset };
const char *const kPhaseNames[] = {"create", "fill",     "refill",         "bulk",  "redraw",
                                   "page",   "lockfill", "lockfill_empty", "offset"};

void FillAll(Subject &s, const char *stem) {
  for (int r = 0; r < s.rows; r++)
    for (int c = 0; c < kColumns; c++) s.Set(r, c, CellText(stem, r, c).c_str());
}

// Where a phase started: the wall clock, this process's use of the
// processor and its requests to the X server.
struct Mark {
  std::chrono::steady_clock::time_point wall;
  struct rusage usage;
  unsigned long requests = 0;
};

Mark Now() {
  Mark m;
  m.wall = std::chrono::steady_clock::now();
  getrusage(RUSAGE_SELF, &m.usage);
  m.requests = XNextRequest(g_dpy);
  return m;
}

double CpuSeconds(const struct timeval &t) { return t.tv_sec + 1e-6 * t.tv_usec; }

// What a phase cost the process: wall time, processor time in the program
// and in the kernel, how often it waited (mostly for the server's replies)
// and was put aside for another process, its minor page faults and its
// requests to the server, and its largest resident size. The wall time is what the comparison times; the
// rest shows where a phase loses time to other jobs on the machine.
struct Cost {
  double seconds = 0, user = 0, system = 0;
  double waits = 0, preempted = 0, faults = 0, requests = 0;
  long peakKb = 0;  // the process's largest resident size so far
  // The cost of one of `count` like steps (a page of the paging phases).
  void Per(int count) {
    for (double *measure : {&seconds, &user, &system, &waits, &preempted, &faults, &requests})
      *measure /= count;
  }
};

Cost Since(const Mark &m) {
  const Mark end = Now();
  Cost c;
  c.seconds = std::chrono::duration<double>(end.wall - m.wall).count();
  c.user = CpuSeconds(end.usage.ru_utime) - CpuSeconds(m.usage.ru_utime);
  c.system = CpuSeconds(end.usage.ru_stime) - CpuSeconds(m.usage.ru_stime);
  c.waits = end.usage.ru_nvcsw - m.usage.ru_nvcsw;
  c.preempted = end.usage.ru_nivcsw - m.usage.ru_nivcsw;
  c.faults = end.usage.ru_minflt - m.usage.ru_minflt;
  c.requests = static_cast<double>(end.requests - m.requests);
  c.peakKb = end.usage.ru_maxrss;
  return c;
}

// What a child reports.
struct Report {
  Cost cost;               // of the timed phase (per page for the paging phases)
  double heapPerCell = 0;  // after the first fill, per cell of the table
  double pixmapBytes = 0;  // the server's, after the phase
  View view;
  long checked = 0;  // cells read back right
};

Report g_report;
std::string g_failure;

void Fail(const std::string &why) {
  if (g_failure.empty()) g_failure = why;
}

// Every cell reads back the text of `stem` (an empty stem: no text).
long CheckCells(Subject &s, const char *stem) {
  long right = 0;
  for (int r = 0; r < s.rows; r++)
    for (int c = 0; c < kColumns; c++) {
      const std::string expect = *stem ? CellText(stem, r, c) : "";
      const std::string got = s.Get(r, c);
      if (got != expect) {
        Fail("cell " + std::to_string(r) + "," + std::to_string(c) + " reads \"" + got +
             "\", not \"" + expect + "\"");
        return right;
      }
      right++;
    }
  return right;
}

void RunPhase(benchmark::State &state, bool xbae, Phase phase, int rows) {
  std::vector<std::vector<std::string>> texts;
  std::vector<std::vector<String>> rowPointers;
  std::vector<String *> area;
  if (phase == kBulk) {
    texts.assign(rows, std::vector<std::string>(kColumns));
    rowPointers.assign(rows, std::vector<String>(kColumns));
    for (int r = 0; r < rows; r++) {
      for (int c = 0; c < kColumns; c++) {
        texts[r][c] = CellText("b", r, c);
        rowPointers[r][c] = &texts[r][c][0];
      }
      area.push_back(rowPointers[r].data());
    }
  }
  for (auto _ : state) {
    Subject *s = xbae ? static_cast<Subject *>(new XbaeSubject) : new TableSubject;
    Cost cost;
    const char *stem = "";
    int top = 0;
    const double heapBefore = HeapBytes();
    Mark start = Now();
    s->Create(rows);
    Drain();
    if (phase == kCreate) cost = Since(start);
    if (phase != kCreate && phase != kBulk && phase != kLockEmpty) {
      start = Now();
      FillAll(*s, "s");
      Drain();
      stem = "s";
      if (phase == kFill) {
        cost = Since(start);
        g_report.heapPerCell = (HeapBytes() - heapBefore) / (static_cast<double>(rows) * kColumns);
      }
    }
    switch (phase) {
      case kRefill:
        start = Now();
        FillAll(*s, "t");
        Drain();
        cost = Since(start);
        stem = "t";
        break;
      case kBulk:
        start = Now();
        s->SetAll(area.data());
        Drain();
        cost = Since(start);
        stem = "b";
        break;
      case kRedraw:
        start = Now();
        s->Redraw();
        Drain();
        cost = Since(start);
        break;
      case kLockFill:
      case kLockEmpty:
        start = Now();
        s->Lock(true);
        FillAll(*s, "t");
        s->Lock(false);
        Drain();
        cost = Since(start);
        stem = "t";
        break;
      case kPage:
      case kOffset: {
        const int pages = (rows + kVisibleRows - 1) / kVisibleRows;
        start = Now();
        for (int p = 1; p < pages; p++) {
          top = std::min(p * kVisibleRows, rows - kVisibleRows);
          if (phase == kPage)
            s->ShowPage(top);
          else
            s->ShowRow(top);
          Drain();
        }
        cost = Since(start);
        cost.Per(std::max(1, pages - 1));
        break;
      }
      default:
        break;
    }
    g_report.view = s->Shown();
    g_report.pixmapBytes = ServerPixmapBytes(s->widget);
    if (g_report.view.rows != kVisibleRows || g_report.view.columns != kColumns)
      Fail("the widget shows " + std::to_string(g_report.view.rows) + " x " +
           std::to_string(g_report.view.columns) + " cells fully, not 40 x 20");
    if (g_report.view.top != top)
      Fail("the top row is " + std::to_string(g_report.view.top) + ", not " + std::to_string(top));
    g_report.checked = CheckCells(*s, stem);
    g_report.cost = cost;
    state.SetIterationTime(cost.seconds);
    // The process ends here: the widget is not destroyed.
  }
}

// Takes nothing from Google Benchmark's reports: the result line says it.
class Quiet : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context &) override { return true; }
  void ReportRuns(const std::vector<Run> &) override {}
};

int Child(bool xbae, Phase phase, int rows) {
  OpenShell();
  benchmark::RegisterBenchmark("phase",
                               [=](benchmark::State &st) { RunPhase(st, xbae, phase, rows); })
      ->Iterations(1)
      ->Repetitions(1)
      ->UseManualTime();
  Quiet quiet;
  benchfresh::RunRegistered("table_xbae_bench", &quiet);
  if (!g_failure.empty()) {
    fprintf(stderr, "FAIL (%s, %s, %d rows): %s\n", xbae ? "Xbae" : "table", kPhaseNames[phase],
            rows, g_failure.c_str());
    return 1;
  }
  const Cost &c = g_report.cost;
  printf("%s%.9g %.9g %.9g %.9g %.9g %.9g %.9g %ld %.3f %.0f %d %d %d %ld\n", kResult, c.seconds,
         c.user, c.system, c.waits, c.preempted, c.faults, c.requests, c.peakKb,
         g_report.heapPerCell, g_report.pixmapBytes, g_report.view.rows, g_report.view.columns,
         g_report.view.top, g_report.checked);
  return 0;
}

bool RunSide(bool xbae, Phase phase, int rows, int cpu, Report *out) {
  const benchfresh::ChildResult run = benchfresh::RunForResult(
      {"table_xbae_bench", "--child", xbae ? "xbae" : "table", kPhaseNames[phase],
       std::to_string(rows), "--cpu", std::to_string(cpu)},
      {}, kResult);
  if (run.status != 0 || !run.found) {
    fprintf(stderr, "FAIL: %s, %s, %d rows: status %d\n%s", xbae ? "Xbae" : "table",
            kPhaseNames[phase], rows, run.status, run.text.c_str());
    return false;
  }
  std::istringstream in(run.line);
  Cost &c = out->cost;
  in >> c.seconds >> c.user >> c.system >> c.waits >> c.preempted >> c.faults >> c.requests >>
      c.peakKb >> out->heapPerCell >> out->pixmapBytes >> out->view.rows >> out->view.columns >>
      out->view.top >> out->checked;
  if (!in) {
    fprintf(stderr, "FAIL: an unreadable result: %s\n", run.text.c_str());
    return false;
  }
  return true;
}

struct Series {
  std::vector<Cost> costs;
  double heapPerCell = 0, pixmapBytes = 0;
  // The median of one measure of the runs.
  template <typename T>
  double Median(T Cost::*measure) const {
    std::vector<double> v;
    for (const Cost &c : costs) v.push_back(static_cast<double>(c.*measure));
    return benchfresh::Median(v);
  }
  std::vector<double> Seconds() const {
    std::vector<double> v;
    for (const Cost &c : costs) v.push_back(c.seconds);
    return v;
  }
  double Median() const { return benchfresh::Median(Seconds()); }
  // (max - min) / median, in per cent.
  double Spread() const { return 100.0 * benchfresh::Spread(Seconds()); }
};

int Drive(int runs, int cpu, const std::vector<int> &sizes, const std::vector<Phase> &phases) {
  if (!getenv("DISPLAY")) quontest::EnsureXvfb();
  printf("table_xbae_bench: load average (1, 5, 15 min) before: %s\n",
         benchfresh::LoadAverage().c_str());
  std::map<std::pair<int, int>, Series> xbae, table;  // (phase, rows)
  std::map<std::pair<int, int>, benchfresh::LoadRange> loads;
  bool ok = true;
  for (int rows : sizes)
    for (Phase phase : phases)
      for (int run = 0; run < runs && ok; run++) {
        Report x, t;
        benchfresh::LoadRange &load = loads[{phase, rows}];
        load.Take();
        // The side that goes first alternates from run to run.
        for (int side = 0; side < 2 && ok; side++) {
          const bool isXbae = (side == 0) == (run % 2 == 0);
          ok = RunSide(isXbae, phase, rows, cpu, isXbae ? &x : &t);
        }
        if (!ok) break;
        load.Take();
        if (x.view.rows != t.view.rows || x.view.columns != t.view.columns ||
            x.view.top != t.view.top || x.checked != t.checked) {
          fprintf(stderr,
                  "FAIL: %s, %d rows: the sides did different work: Xbae %d x %d from row %d, "
                  "%ld cells; table %d x %d from row %d, %ld cells\n",
                  kPhaseNames[phase], rows, x.view.rows, x.view.columns, x.view.top, x.checked,
                  t.view.rows, t.view.columns, t.view.top, t.checked);
          ok = false;
          break;
        }
        for (auto side : {std::make_pair(&xbae, &x), std::make_pair(&table, &t)}) {
          Series &s = (*side.first)[{phase, rows}];
          s.costs.push_back(side.second->cost);
          if (phase == kFill) {
            s.heapPerCell = side.second->heapPerCell;
            s.pixmapBytes = side.second->pixmapBytes;
          }
        }
      }
  if (!ok) return 1;
  printf(
      "\n%d core(s) online; each side in a fresh process%s; spread: (max - min) / median; "
      "load: the one-minute load average over the phase's runs\n",
      static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)),
      cpu >= 0 ? (", held to cpu " + std::to_string(cpu)).c_str() : "");
  printf("%-15s %6s %3s   %10s %7s   %10s %7s   %11s   %s\n", "phase", "rows", "n", "Xbae ms",
         "spread", "table ms", "spread", "table/Xbae", "load");
  for (Phase phase : phases)
    for (int rows : sizes) {
      const Series &x = xbae[{phase, rows}], &t = table[{phase, rows}];
      printf("%-15s %6d %3zu   %10.3f %6.1f%%   %10.3f %6.1f%%   %11.2f   %s\n", kPhaseNames[phase],
             rows, x.costs.size(), x.Median() * 1e3, x.Spread(), t.Median() * 1e3, t.Spread(),
             t.Median() / std::max(1e-12, x.Median()), loads[{phase, rows}].Text().c_str());
    }
  // Where the wall time went: the processor in the program (user) and in
  // the kernel (sys); waits: the process gave up the processor, mostly to
  // wait for the server's replies; preempted: another process took it.
  printf(
      "\nin the child, medians (per page for the paging phases): processor ms in the program "
      "(user) and in the kernel (sys), waits, times preempted, X requests, minor page faults, "
      "largest resident MB\n");
  printf("%-15s %6s %-6s %10s %10s %8s %9s %9s %8s %7s\n", "phase", "rows", "side", "user ms",
         "sys ms", "waits", "preempted", "requests", "faults", "MB");
  for (Phase phase : phases)
    for (int rows : sizes)
      for (auto side : {std::make_pair("Xbae", &xbae), std::make_pair("table", &table)}) {
        const Series &s = (*side.second)[{phase, rows}];
        printf("%-15s %6d %-6s %10.3f %10.3f %8.0f %9.0f %9.0f %8.0f %7.1f\n", kPhaseNames[phase],
               rows, side.first, 1e3 * s.Median(&Cost::user), 1e3 * s.Median(&Cost::system),
               s.Median(&Cost::waits), s.Median(&Cost::preempted), s.Median(&Cost::requests),
               s.Median(&Cost::faults), s.Median(&Cost::peakKb) / 1024);
      }
  for (int rows : sizes) {
    if (!xbae.count({kFill, rows})) continue;
    const Series &x = xbae[{kFill, rows}], &t = table[{kFill, rows}];
    printf(
        "\n%d rows, after the first fill: heap bytes per cell Xbae %.1f, table %.1f; "
        "server pixmap bytes Xbae %.0f, table %.0f",
        rows, x.heapPerCell, t.heapPerCell, x.pixmapBytes, t.pixmapBytes);
  }
  printf("\nload average (1, 5, 15 min) after: %s\n", benchfresh::LoadAverage().c_str());
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  int cpu = benchfresh::kLastCpu, runs = 5;
  std::vector<int> sizes = {10000, 30000};
  std::vector<Phase> phases;
  auto phaseOf = [](const std::string &name) {
    for (int p = kCreate; p <= kOffset; p++)
      if (name == kPhaseNames[p]) return p;
    return -1;
  };
  for (size_t i = 0; i < args.size(); i++) {
    if (args[i] == "--child" && i + 3 < args.size()) {
      const int phase = phaseOf(args[i + 2]);
      if (phase < 0) return 2;
      benchfresh::PinAsAsked(args, i + 4, "table_xbae_bench");
      return Child(args[i + 1] == "xbae", static_cast<Phase>(phase), std::stoi(args[i + 3]));
    } else if (args[i] == "--runs" && i + 1 < args.size()) {
      runs = std::max(1, std::stoi(args[++i]));
    } else if (args[i] == "--cpu" && i + 1 < args.size()) {
      cpu = std::stoi(args[++i]);
    } else if (args[i] == "--no-pin") {
      cpu = -1;
    } else if (args[i] == "--rows" && i + 1 < args.size()) {
      sizes.clear();
      std::istringstream in(args[++i]);
      std::string n;
      while (std::getline(in, n, ',')) sizes.push_back(std::max(kVisibleRows, std::stoi(n)));
    } else if (args[i] == "--phases" && i + 1 < args.size()) {
      std::istringstream in(args[++i]);
      std::string name;
      while (std::getline(in, name, ',')) {
        const int p = phaseOf(name);
        if (p < 0) {
          fprintf(stderr, "table_xbae_bench: no phase \"%s\"\n", name.c_str());
          return 2;
        }
        phases.push_back(static_cast<Phase>(p));
      }
    } else {
      fprintf(stderr,
              "usage: table_xbae_bench [--runs N] [--rows 10000,30000] [--phases fill,...] "
              "[--cpu N | --no-pin]\n");
      return 2;
    }
  }
  if (phases.empty())
    for (int p = kCreate; p <= kOffset; p++) phases.push_back(static_cast<Phase>(p));
  cpu = benchfresh::ResolveCpu(cpu);
  return Drive(runs, cpu, sizes, phases);
}
