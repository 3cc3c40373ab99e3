// Filling a table's sorted cell list: records entered one by one in row
// order, in reverse order and at random. The time per record must stay flat
// (at most logarithmic) from 10,000 to 200,000 records.
#include <Xm/TableP.h>
#include <X11/Shell.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

#include "support/xvfb.h"

namespace {

// Fill works out the cell positions once per run, then gives every iteration a new table and new
// cells with the clock stopped, so that only the insertions and the matrix stores are timed. The
// tables all hang under one application shell, opened on first use.
const int kColumns = 100;

// The static initializer runs at the first call only; later calls return the same shell.
// XtOpenApplication needs a display to connect to, so Xvfb comes first when DISPLAY is unset.
Widget Shell() {
  static Widget shell = [] {
    if (!getenv("DISPLAY")) quontest::EnsureXvfb();
    int argc = 0;
    XtAppContext app;
    return XtOpenApplication(&app, "TableBench", nullptr, 0, &argc, nullptr, nullptr,
                             applicationShellWidgetClass, nullptr, 0);
  }();
  return shell;
}

enum Order { kRowOrder, kReverse, kRandom };

void Fill(benchmark::State &state, Order order) {
  const int count = static_cast<int>(state.range(0));
  // Rounded up so that a part-filled last row still counts: 10,000 records give (10,000 + 99) /
  // 100 = 100 rows.
  const int rows = (count + kColumns - 1) / kColumns;
  std::vector<std::pair<int, int>> positions;
  for (int r = 1; r <= rows; r++)
    for (int c = 1; c <= kColumns && static_cast<int>(positions.size()) < count; c++)
      positions.push_back({r, c});
  if (order == kReverse) std::reverse(positions.begin(), positions.end());
  // The fixed seed repeats the same shuffle for a given size, so runs stay comparable.
  if (order == kRandom) std::shuffle(positions.begin(), positions.end(), std::mt19937(42));
  for (auto _ : state) {
    state.PauseTiming();
    Widget table =
        XtVaCreateWidget("table", xsTableWidgetClass, Shell(), XsNrowNumber, rows, XsNcolumnNumber,
                         kColumns, XsNshowIndicator, False, XmNwidth, 300, XmNheight, 200, nullptr);
    XsTablePart &t = reinterpret_cast<XsTableWidget>(table)->table;
    std::vector<XsCellDataList> cells;
    for (auto &p : positions) {
      XsCellDataList cell = XsAllocCellData(1);
      cell->row = p.first;
      cell->column = p.second;
      cells.push_back(cell);
    }
    state.ResumeTiming();
    for (XsCellDataList cell : cells) {
      XsInsertCellData(table, cell);
      // Cell positions count from 1, the matrix from 0: row 1, column 100 lands in
      // cellMatrix[0][99].
      t.cellMatrix[cell->row - 1][cell->column - 1] = cell;
    }
    state.PauseTiming();
    XtDestroyWidget(table);
    state.ResumeTiming();
  }
  // Items per second is the inverse of the time per record, so it can be compared across sizes.
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_InsertRowOrder(benchmark::State &state) { Fill(state, kRowOrder); }
void BM_InsertReverse(benchmark::State &state) { Fill(state, kReverse); }
void BM_InsertRandom(benchmark::State &state) { Fill(state, kRandom); }

BENCHMARK(BM_InsertRowOrder)->Arg(10000)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertReverse)->Arg(10000)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertRandom)->Arg(10000)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
