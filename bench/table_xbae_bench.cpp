// An XsTable beside an Xbae matrix in the same run: same window, font
// "fixed", 20 columns of 8 characters, 40 x 20 cells visible, 1,000, 10,000
// and 30,000 rows. Besides creating, filling, redrawing and paging by the
// scroll bar: filling every cell with redisplay held off (the table's
// lockUpdate, the matrix's XbaeMatrixDisableRedisplay) and paging by
// program (XsTableSetVisibleRowOffset, the matrix's topRow). Every phase
// ends with a drain (XSync, then every pending event handled). At the end
// the medians are set side by side with the ratio Xbae time / table time,
// and the memory per cell.
#include <X11/Shell.h>
#include <X11/extensions/XRes.h>
#include <Xbae/Matrix.h>
#include <Xm/ScrollBar.h>
#include <Xm/TableP.h>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "support/xvfb.h"

namespace {

const int kColumns = 20;
const int kVisibleRows = 40;
const int kColumnChars = 8;

XtAppContext g_app;

Widget Shell() {
  static Widget shell = [] {
    if (!getenv("DISPLAY")) quontest::EnsureXvfb();
    int argc = 0;
    return XtOpenApplication(&g_app, "TableXbaeBench", nullptr, 0, &argc, nullptr, nullptr,
                             applicationShellWidgetClass, nullptr, 0);
  }();
  return shell;
}

Display *Dpy() { return XtDisplay(Shell()); }

XmFontList Fonts() {
  static XmFontList fonts = [] {
    XmFontListEntry entry = XmFontListEntryLoad(Dpy(), const_cast<char *>("fixed"), XmFONT_IS_FONT,
                                                const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
    XmFontList list = XmFontListAppendEntry(nullptr, entry);
    XmFontListEntryFree(&entry);
    return list;
  }();
  return fonts;
}

void Drain() {
  XSync(Dpy(), False);
  while (XtAppPending(g_app)) XtAppProcessEvent(g_app, XtIMAll);
}

std::string CellText(const char *stem, int r, int c) {
  return stem + std::to_string(r) + "." + std::to_string(c);
}

long RssKb() {
  FILE *f = fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  long kb = 0;
  while (fgets(line, sizeof line, f))
    if (strncmp(line, "VmRSS:", 6) == 0) kb = atol(line + 6);
  fclose(f);
  return kb;
}

// Bytes of the heap in use.
double HeapBytes() { return static_cast<double>(mallinfo2().uordblks); }

long PeakRssKb() {
  FILE *f = fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  long kb = 0;
  while (fgets(line, sizeof line, f))
    if (strncmp(line, "VmHWM:", 6) == 0) kb = atol(line + 6);
  fclose(f);
  return kb;
}

// The X server's pixmap bytes held for this client.
double ServerPixmapBytes(Widget w) {
  int event, error;
  if (!XResQueryExtension(Dpy(), &event, &error)) return -1;
  unsigned long bytes = 0;
  if (!XResQueryClientPixmapBytes(Dpy(), XtWindow(w), &bytes)) return -1;
  return static_cast<double>(bytes);
}

// One widget under test: the matrix or the table.
struct Subject {
  virtual ~Subject() = default;
  virtual void Create(int rows) = 0;
  virtual void Set(int r, int c, const char *text) = 0;  // 0-based
  virtual void SetAll(String **texts) = 0;
  virtual void Redraw() = 0;
  virtual int Pages() = 0;          // number of 40-row pages
  virtual void ShowPage(int p) = 0;  // top row p * 40
  // Top row p * 40 through the widget's own call (at most the last page).
  virtual void ShowRow(int p) = 0;
  // Redisplay held off while `fill` runs, and on again.
  virtual void Locked(void (*fill)(Subject &, const char *), const char *stem) = 0;
  virtual std::string Get(int r, int c) = 0;
  Widget widget = nullptr;
  Widget toplevel = nullptr;
  int rows = 0;
  void Destroy() {
    if (toplevel) XtDestroyWidget(toplevel);
    toplevel = widget = nullptr;
    Drain();
  }
  Widget NewShell() {
    toplevel = XtVaAppCreateShell("bench", "Bench", topLevelShellWidgetClass, Dpy(), nullptr);
    return toplevel;
  }
};

struct XbaeSubject : Subject {
  void Create(int n) override {
    rows = n;
    std::vector<short> widths(kColumns, kColumnChars);
    widget = XtVaCreateManagedWidget(
        "matrix", xbaeMatrixWidgetClass, NewShell(), XmNrows, n, XmNcolumns, kColumns,
        XmNvisibleRows, kVisibleRows, XmNvisibleColumns, kColumns, XmNcolumnWidths, widths.data(),
        XmNfontList, Fonts(), nullptr);
    XtRealizeWidget(toplevel);
  }
  void Set(int r, int c, const char *text) override {
    XbaeMatrixSetCell(widget, r, c, const_cast<char *>(text));
  }
  void SetAll(String **texts) override { XtVaSetValues(widget, XmNcells, texts, nullptr); }
  void Redraw() override { XbaeMatrixRefresh(widget); }
  int Pages() override { return (rows + kVisibleRows - 1) / kVisibleRows; }
  void ShowPage(int p) override {
    XtVaSetValues(widget, XmNtopRow, std::min(p * kVisibleRows, rows - kVisibleRows), nullptr);
  }
  void ShowRow(int p) override { ShowPage(p); }
  void Locked(void (*fill)(Subject &, const char *), const char *stem) override {
    XbaeMatrixDisableRedisplay(widget);
    fill(*this, stem);
    XbaeMatrixEnableRedisplay(widget, True);
  }
  std::string Get(int r, int c) override {
    String s = XbaeMatrixGetCell(widget, r, c);
    return s ? s : "";
  }
};

struct TableSubject : Subject {
  Dimension width = 0, height = 0;
  void Create(int n) override {
    rows = n;
    widget = XtVaCreateManagedWidget(
        "table", xsTableWidgetClass, NewShell(), XsNrowNumber, n, XsNcolumnNumber, kColumns,
        XmNfontList, Fonts(), XmNwidth, width, XmNheight, height, XtVaTypedArg, XsNcolumnGeometry,
        XtRString, ColumnGeometry().c_str(), ColumnGeometry().size() + 1, nullptr);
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
  void Redraw() override { XClearArea(Dpy(), XtWindow(widget), 0, 0, 0, 0, True); }
  int Pages() override { return (rows + kVisibleRows - 1) / kVisibleRows; }
  void ShowPage(int p) override {
    Widget bar = XsTableVerticalBar(reinterpret_cast<XsTableWidget>(widget));
    int maximum = 0, slider = 1, minimum = 0;
    XtVaGetValues(bar, XmNmaximum, &maximum, XmNminimum, &minimum, XmNsliderSize, &slider,
                  nullptr);
    const int value = std::min(p * kVisibleRows, maximum - slider);
    XmScrollBarSetValues(bar, std::max(minimum, value), slider, 1, slider, True);
  }
  void ShowRow(int p) override {
    XsTableSetVisibleRowOffset(widget, std::min(p * kVisibleRows, rows - kVisibleRows) + 1);
  }
  void Locked(void (*fill)(Subject &, const char *), const char *stem) override {
    XtVaSetValues(widget, XsNlockUpdate, True, nullptr);
    fill(*this, stem);
    XtVaSetValues(widget, XsNlockUpdate, False, nullptr);
  }
  std::string Get(int r, int c) override {
    char *s = XsTableGetCellString(widget, r + 1, c + 1);
    std::string out = s ? s : "";
    XtFree(s);
    return out;
  }
};

// The table gets the matrix's window size, so both show the same cells.
Subject *Make(bool xbae) {
  if (xbae) return new XbaeSubject;
  static Dimension width = 0, height = 0;
  if (!width) {
    XbaeSubject probe;
    probe.Create(100);
    Drain();
    XtVaGetValues(probe.widget, XmNwidth, &width, XmNheight, &height, nullptr);
    probe.Destroy();
  }
  TableSubject *t = new TableSubject;
  t->width = width;
  t->height = height;
  return t;
}

enum Phase { kCreate, kFill, kRefill, kBulk, kRedraw, kPage, kLockFill, kOffset };

void FillAll(Subject &s, const char *stem) {
  for (int r = 0; r < s.rows; r++)
    for (int c = 0; c < kColumns; c++) s.Set(r, c, CellText(stem, r, c).c_str());
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void Run(benchmark::State &state, bool xbae, Phase phase) {
  const int rows = static_cast<int>(state.range(0));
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
  double pixmapBytes = 0;
  long rssDelta = 0;
  double heapDelta = 0;
  for (auto _ : state) {
    Subject *s = Make(xbae);
    double seconds = 0;
    const long rssBefore = RssKb();
    const double heapBefore = HeapBytes();
    auto start = std::chrono::steady_clock::now();
    s->Create(rows);
    Drain();
    if (phase == kCreate) seconds = Seconds(start);
    if (phase != kCreate && phase != kBulk && phase != kLockFill) {
      start = std::chrono::steady_clock::now();
      FillAll(*s, "s");
      Drain();
      if (phase == kFill) seconds = Seconds(start);
    }
    switch (phase) {
      case kRefill:
        start = std::chrono::steady_clock::now();
        FillAll(*s, "t");
        Drain();
        seconds = Seconds(start);
        break;
      case kBulk:
        start = std::chrono::steady_clock::now();
        s->SetAll(area.data());
        Drain();
        seconds = Seconds(start);
        break;
      case kRedraw:
        start = std::chrono::steady_clock::now();
        s->Redraw();
        Drain();
        seconds = Seconds(start);
        break;
      case kLockFill:
        start = std::chrono::steady_clock::now();
        s->Locked(FillAll, "s");
        Drain();
        seconds = Seconds(start);
        break;
      case kPage:
      case kOffset: {
        start = std::chrono::steady_clock::now();
        const int pages = s->Pages();
        for (int p = 1; p < pages; p++) {
          if (phase == kPage)
            s->ShowPage(p);
          else
            s->ShowRow(p);
          Drain();
        }
        seconds = Seconds(start) / std::max(1, pages - 1);
        break;
      }
      default:
        break;
    }
    rssDelta = RssKb() - rssBefore;
    heapDelta = HeapBytes() - heapBefore;
    pixmapBytes = ServerPixmapBytes(s->widget);
    const std::string expect =
        phase == kBulk ? CellText("b", rows - 1, kColumns - 1)
                       : CellText(phase == kRefill ? "t" : "s", rows - 1, kColumns - 1);
    if (phase != kCreate && s->Get(rows - 1, kColumns - 1) != expect) {
      state.SkipWithError("last cell read back wrong");
      delete s;
      break;
    }
    s->Destroy();
    delete s;
    state.SetIterationTime(seconds);
  }
  state.counters["rss_kb"] = static_cast<double>(rssDelta);
  state.counters["heap_bytes"] = heapDelta;
  state.counters["peak_rss_kb"] = static_cast<double>(PeakRssKb());
  state.counters["server_pixmap_bytes"] = pixmapBytes;
}

const char *const kPhaseNames[] = {"create", "fill",  "refill",   "bulk",
                                   "redraw", "page", "lockfill", "offset"};

void Register() {
  for (int p = kCreate; p <= kOffset; p++)
    for (bool xbae : {true, false}) {
      std::string name = std::string(xbae ? "Xbae/" : "Table/") + kPhaseNames[p];
      benchmark::RegisterBenchmark(name.c_str(),
                                   [xbae, p](benchmark::State &st) {
                                     Run(st, xbae, static_cast<Phase>(p));
                                   })
          ->Arg(1000)
          ->Arg(10000)
          ->Arg(30000)
          ->UseManualTime()
          ->Iterations(1)
          ->Repetitions(5)
          ->Unit(benchmark::kMillisecond);
    }
}

// Keeps the medians and the memory counters for the comparison at the end.
class Collector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run> &runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run &run : runs) {
      // "Kind/phase/rows/...": the first three parts name the case.
      std::string name = run.benchmark_name();
      size_t cut = 0;
      for (int i = 0; i < 3 && cut != std::string::npos; i++) cut = name.find('/', cut + 1);
      if (cut != std::string::npos) name = name.substr(0, cut);
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        median[name] = run.GetAdjustedRealTime();
      } else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "stddev") {
        spread[name] = run.GetAdjustedRealTime();
      } else if (run.run_type == Run::RT_Iteration) {
        auto it = run.counters.find("heap_bytes");
        if (it != run.counters.end()) heap[name] = it->second;
        auto px = run.counters.find("server_pixmap_bytes");
        if (px != run.counters.end()) pixmaps[name] = px->second;
      }
    }
  }
  std::map<std::string, double> median, spread, heap, pixmaps;
};

std::string Key(const char *kind, const char *phase, int rows) {
  return std::string(kind) + "/" + phase + "/" + std::to_string(rows);
}

void Summary(Collector &c) {
  printf("\nphase      rows   Xbae ms (spread)   table ms (spread)   Xbae/table\n");
  for (const char *phase : kPhaseNames)
    for (int rows : {1000, 10000, 30000}) {
      const std::string x = Key("Xbae", phase, rows), t = Key("Table", phase, rows);
      if (!c.median.count(x) || !c.median.count(t)) continue;
      printf("%-8s %6d   %8.2f (%6.2f)   %8.2f (%6.2f)   %6.2f\n", phase, rows, c.median[x],
             c.spread[x], c.median[t], c.spread[t], c.median[x] / std::max(1e-9, c.median[t]));
    }
  // Memory: the slope of the heap in use from 10,000 to 30,000 rows, filled
  // (first fill) and empty (creation), per cell position. (The RSS of a
  // run reuses what the runs before it freed, so it shows no slope.)
  auto slope = [&](const char *kind, const char *phase) {
    double lo = 0, hi = 0;
    for (auto &e : c.heap) {
      if (e.first == Key(kind, phase, 10000)) lo = e.second;
      if (e.first == Key(kind, phase, 30000)) hi = e.second;
    }
    return (hi - lo) / (20000.0 * kColumns);
  };
  printf("\nbytes per text cell: Xbae %.1f, table %.1f\n", slope("Xbae", "fill"),
         slope("Table", "fill"));
  printf("bytes per empty position: Xbae %.1f, table %.1f\n", slope("Xbae", "create"),
         slope("Table", "create"));
  for (int rows : {1000, 10000, 30000}) {
    double x = -1, t = -1;
    for (auto &e : c.pixmaps) {
      if (e.first == Key("Xbae", "fill", rows)) x = e.second;
      if (e.first == Key("Table", "fill", rows)) t = e.second;
    }
    printf("server pixmap bytes after the first fill, %d rows: Xbae %.0f, table %.0f\n", rows, x,
           t);
  }
}

}  // namespace

int main(int argc, char **argv) {
  Shell();
  Register();
  benchmark::Initialize(&argc, argv);
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  Summary(collector);
  benchmark::Shutdown();
  return 0;
}
