// Cell functions of the XsTable widget: the dependants lists that tie the
// cells a function reads to the function's owner, and the runner.
#include "tableint.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

using namespace xstable;

namespace {

// Spreading from cell to cell stops at this depth: owners that read each
// other would otherwise recurse without end.
constexpr int kMaxSpreadDepth = 256;
// Counts the nested spreads: XsCallCellFunctionList raises it only round its call of
// CallDependants, so functions started directly by an edit run at depth 0 and those of their
// dependants at 1.
int spreadDepth = 0;
// Keeps the warning to one per outermost call, however many branches reach the limit; a call at
// depth 0 resets it.
bool depthWarned = false;

// The text got from XsCellGetText is freed here, and a cell without text gives "", so no text and
// empty text compare equal.
std::string TextOf(XsCellDataList cell) {
  char *text = XsCellGetText(cell);
  std::string out = text ? text : "";
  XtFree(text);
  return out;
}

// Cell coordinates here are 1-based, while cellMatrix is indexed from 0: cell (1, 1) is
// cellMatrix[0][0].
bool InTable(XsTablePart &t, int r, int c) {
  return r >= 1 && r <= t.rowNumber && c >= 1 && c <= t.columnNumber;
}

// The runs going on: the records removed during them, and what a table
// destroyed meanwhile released (a record pool goes only after the records
// set aside from it) with the tables themselves.
struct SetAsideRecord {
  // Stored with the record because the widget may be gone by the time the record is freed.
  Display *display;
  XsCellDataList cell;
  void *pool;
};
struct Release {
  void (*release)(void *);
  void *data;
};
struct Runs {
  // Number of CellRun objects alive. The containers below are filled only while it is above 0 and
  // emptied when it returns to 0.
  int depth = 0;
  std::vector<SetAsideRecord> setAside;
  // Answers CellRemoved and also keeps a record from being queued, and so freed, twice.
  std::unordered_set<XsCellDataList> removed;
  std::vector<Release> releases;
  // Used as keys only; these pointers must not be dereferenced.
  std::unordered_set<Widget> goneTables;
};
// Allocated once and never deleted, so it stays usable while static objects are destroyed at exit.
Runs &Running() {
  static auto *runs = new Runs;
  return *runs;
}

}  // namespace

namespace xstable {

CellRun::CellRun() { Running().depth++; }

// Only the outermost run cleans up: with a spread nested in a run, depth goes 1, 2, 1, 0, and
// records removed at 2 stay readable until 0. The lists are swapped out first, so a run started by
// a release function finds empty ones. The removed set is cleared before the records are freed,
// since a new record could get an old address and would then count as removed.
CellRun::~CellRun() {
  Runs &runs = Running();
  if (--runs.depth > 0) return;
  std::vector<SetAsideRecord> records;
  records.swap(runs.setAside);
  runs.removed.clear();
  for (const SetAsideRecord &r : records) FreeCellRecord(r.display, r.cell, r.pool);
  std::vector<Release> releases;
  releases.swap(runs.releases);
  runs.goneTables.clear();
  for (const Release &r : releases) r.release(r.data);
}

// False means that no run is going on and nothing was queued: the caller still has to release the
// data itself.
bool ReleaseAfterRun(void (*release)(void *), void *data) {
  if (Running().depth == 0) return false;
  Running().releases.push_back({release, data});
  return true;
}

void NoteTableGone(Widget w) {
  if (Running().depth > 0) Running().goneTables.insert(w);
}

// Must be asked while a CellRun is alive, since the outermost one forgets the destroyed tables
// when it ends and the answer is then false.
bool TableGone(Widget w) { return Running().depth > 0 && Running().goneTables.count(w) > 0; }

// True means the record now belongs to the run and the caller must not free it; a repeated call
// for the same record also returns true but queues nothing. False leaves the record with the
// caller.
bool SetAsideWhileRunning(Display *display, XsCellDataList cell, void *pool) {
  Runs &runs = Running();
  if (runs.depth == 0 || !runs.removed.insert(cell).second) return runs.depth > 0;
  runs.setAside.push_back({display, cell, pool});
  return true;
}

bool CellRemoved(XsCellDataList cell) {
  return Running().depth > 0 && Running().removed.count(cell) > 0;
}

// Walks a copy of the list, because the functions called may change the cell's dependants. The run
// keeps removed records in memory, so a dependant dropped by an earlier one can still be tested
// and skipped.
void CallDependants(Widget w, XsCellDataList cell, int reason) {
  CellRun run;
  std::vector<XsCellDataList> dependants;
  for (XsCellDataList *d = cell->dependants; d && *d; d++) dependants.push_back(*d);
  for (XsCellDataList d : dependants) {
    if (TableGone(w)) return;
    if (CellRemoved(d) || !d->functions) continue;
    XsCellProcCallbackStruct call = {reason, 0, 0, 0, 0};
    XsCallCellFunctionList(w, d, d->functions, &call);
  }
}

}  // namespace xstable

extern "C" {

// The range is 1-based, inclusive and clipped to the table: rows 0 to 2 link rows 1 and 2. An
// empty cell gets a record, as the dependants list needs one to hang from.
void XsSetCellDependence(Widget w, XsCellDataList owner, int sr, int sc, int er, int ec) {
  if (!IsTable(w)) {
    XtWarning(
        "XsSetCellDependence: This Funtion is just usefull on Widgets that are subclasses of "
        "XsTable!");
    return;
  }
  XsTablePart &t = T(w);
  for (int r = std::max(sr, 1); r <= er && r <= t.rowNumber; r++) {
    for (int c = std::max(sc, 1); c <= ec && c <= t.columnNumber; c++) {
      XsCellDataList cell = t.cellMatrix[r - 1][c - 1];
      if (!cell) {
        cell = NewRecord(w);
        cell->row = r;
        cell->column = c;
        t.cellMatrix[r - 1][c - 1] = cell;
        XsInsertCellData(w, cell);
      }
      int count = 0;
      while (cell->dependants && cell->dependants[count]) count++;
      XsCellDataList *list =
          reinterpret_cast<XsCellDataList *>(XtMalloc((count + 2) * sizeof(XsCellDataList)));
      std::copy(cell->dependants, cell->dependants + count, list);
      // Added without looking for an earlier entry: an owner with two functions over this cell is
      // listed twice, so that releasing one leaves the other linked.
      list[count] = owner;
      list[count + 1] = nullptr;
      XtFree(reinterpret_cast<char *>(cell->dependants));
      cell->dependants = list;
    }
  }
}

void XsReleaseCellDependence(Widget w, XsCellDataList owner, int sr, int sc, int er, int ec) {
  if (!IsTable(w)) {
    XtWarning(
        "XsRealseCellDependence: This Funtion is just usefull on Widgets that are subclasses of "
        "XsTable!");
    return;
  }
  XsTablePart &t = T(w);
  if (!t.cellMatrix) return;
  for (int r = std::max(sr, 1); r <= er && r <= t.rowNumber; r++) {
    for (int c = std::max(sc, 1); c <= ec && c <= t.columnNumber; c++) {
      XsCellDataList cell = t.cellMatrix[r - 1][c - 1];
      if (!cell || !cell->dependants) continue;
      int count = 0;
      while (cell->dependants[count]) count++;
      // One entry per release: the owner's other functions over this cell
      // keep theirs.
      XsCellDataList *end = cell->dependants + count;
      XsCellDataList *hit = std::find(cell->dependants, end, owner);
      if (hit == end) continue;
      // Closes the gap and keeps the order: releasing A from A, B, A leaves B, A.
      std::move(hit + 1, end, hit);
      *--end = nullptr;
      if (end == cell->dependants) {
        XtFree(reinterpret_cast<char *>(cell->dependants));
        cell->dependants = nullptr;
      }
    }
  }
}

// Appends a function to the cell's list and links the cell to the range it reads. Unlike
// XsSetCellDependence, which clips, this refuses a range with a corner outside the table.
void XsAddCellFunction(Widget w, int r, int c, XsCellProc f, XtPointer d, int sr, int sc, int er,
                       int ec) {
  if (!IsTable(w)) {
    XtWarning(
        "XsAddCellFunction: This Funtion is just usefull on Widgets that are subclasses of "
        "XsTable!");
    return;
  }
  XsTablePart &t = T(w);
  if (!InTable(t, r, c)) {
    XtWarning("XsAddCellFunction: the requested cell is out of range!");
    return;
  }
  if (!InTable(t, sr, sc) || !InTable(t, er, ec)) {
    XtWarning("XsAddCellFunction: the requested frame of depend cells is out of range!");
    return;
  }
  XsCellDataList owner = t.cellMatrix[r - 1][c - 1];
  if (!owner) {
    owner = NewRecord(w);
    owner->row = r;
    owner->column = c;
    t.cellMatrix[r - 1][c - 1] = owner;
    XsInsertCellData(w, owner);
  }
  int count = 0;
  while (owner->functions && owner->functions[count].proc) count++;
  // Zeroed memory supplies the end mark, an entry with a null proc: with 2 functions present, 4
  // entries are allocated, the new one goes to index 2 and index 3 ends the list.
  XsCellFunction *list =
      reinterpret_cast<XsCellFunction *>(XtCalloc(count + 2, sizeof(XsCellFunction)));
  if (count) std::copy(owner->functions, owner->functions + count, list);
  list[count].proc = f;
  list[count].client_data = d;
  list[count].start_row = sr;
  list[count].end_row = er;
  list[count].start_column = sc;
  list[count].end_column = ec;
  XtFree(reinterpret_cast<char *>(owner->functions));
  owner->functions = list;
  XsSetCellDependence(w, owner, sr, sc, er, ec);
}

// Matches on function and client data alone; the range arguments are ignored. All matching entries
// go, and each releases the range stored with it.
void XsRemoveCellFunction(Widget w, int r, int c, XsCellProc f, XtPointer d, int, int, int, int) {
  if (!IsTable(w)) {
    XtWarning(" ");
    return;
  }
  XsTablePart &t = T(w);
  if (!InTable(t, r, c)) {
    XtWarning("XsAddCellFunction: the requested cell is out of range!");
    return;
  }
  XsCellDataList owner = t.cellMatrix[r - 1][c - 1];
  if (!owner || !owner->functions) return;
  // Compacts the list in place: out trails in and receives only the entries kept, so F, G, F
  // without F becomes G.
  XsCellFunction *out = owner->functions;
  for (XsCellFunction *in = owner->functions; in->proc; in++) {
    if (in->proc == f && in->client_data == d)
      XsReleaseCellDependence(w, owner, in->start_row, in->start_column, in->end_row,
                              in->end_column);
    else
      *out++ = *in;
  }
  *out = XsCellFunction();
  if (out == owner->functions) {
    XtFree(reinterpret_cast<char *>(owner->functions));
    owner->functions = nullptr;
  }
}

// Runs the functions in the order they were added, then spreads to the dependants if the cell's
// text changed. Does nothing while autoCalculate is off.
void XsCallCellFunctionList(Widget w, XsCellDataList cell, XsCellFunction *functions,
                            XsCellProcCallbackStruct *call_data) {
  if (!IsTable(w) || !functions) {
    XtWarning(
        "XsCallCellFuntionList: This function just make sense on a object that is a subclass of "
        "XsTableClass\n\t\t\t\t\t\t and when it called with a functionlist which is not equal "
        "NULL!");
    return;
  }
  if (!T(w).autoCalculate || !cell) return;
  if (spreadDepth == 0) depthWarned = false;
  if (spreadDepth >= kMaxSpreadDepth) {
    if (!depthWarned)
      XtWarning("XsCallCellFunctionList: cell functions spread too deep; stopped spreading");
    depthWarned = true;
    return;
  }
  CellRun run;
  if (CellRemoved(cell)) return;
  const std::string before = TextOf(cell);
  // A function may attach or detach functions while it runs: the entries
  // and the dependants are walked as they were when the run began.
  std::vector<XsCellFunction> entries;
  for (XsCellFunction *f = functions; f->proc; f++) entries.push_back(*f);
  XsCellProcCallbackStruct call = call_data ? *call_data : XsCellProcCallbackStruct();
  for (const XsCellFunction &f : entries) {
    call.start_row = f.start_row;
    call.start_column = f.start_column;
    call.end_row = f.end_row;
    call.end_column = f.end_column;
    // Rewritten before each function, so what one function changes in the caller's structure does
    // not reach the next.
    if (call_data) *call_data = call;
    f.proc(w, cell, f.client_data, call_data ? call_data : &call);
    // A function that removed its own cell, or destroyed the table, ends
    // the cell's run.
    if (CellRemoved(cell) || TableGone(w)) return;
  }
  // Unchanged text ends the spread here, which also lets cells that read each other settle: once a
  // function writes "5" over "5", nothing further is called.
  if (TextOf(cell) == before) return;
  XsRecomputeCell(w, cell);
  spreadDepth++;
  CallDependants(w, cell, XsCELL_CHANGED_REASON);
  spreadDepth--;
}

}  // extern "C"
