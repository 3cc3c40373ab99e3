// Cell records of the XsTable widget: allocation, freeing, the sorted cell
// list with its position index, sorting and comparing chains, copies, texts
// and records built from strings.
#include "tableint.h"

#include <X11/IntrinsicP.h>
#include <sys/mman.h>
#include <unistd.h>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#endif

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace xstable {
namespace {

using CellPos = std::pair<int, int>;

// Records of the table's own cells that its setters make: carved from
// blocks the table holds and reused once freed, so that a record costs its
// size and no allocation of its own. Blocks grow from 64 records to 4096,
// so that a small table keeps a small block. The pages of a large block are
// made present in one call: touched one by one as records are carved, each
// page costs a fault of its own. The blocks go with the table. Under the
// address sanitizer the records not handed out are poisoned, so that a
// record read after it went back to the pool is caught on the very path a
// release build takes.
struct RecordPool {
  static constexpr size_t kFirst = 64, kLargest = 4096;  // records per block
  // Whole 8-byte granules of the sanitizer's shadow: poisoning a record
  // never reaches into its neighbour.
  static_assert(sizeof(XsCellData) % 8 == 0, "a record fills whole granules");
  struct Block {
    XsCellData *start;
    size_t count;
  };
  std::vector<Block> blocks;        // sorted by address
  XsCellDataList unused = nullptr;  // freed records, chained by `next`
  XsCellData *newest = nullptr;
  size_t carved = 0, size = 0;  // of the newest block
  RecordPool() = default;
  RecordPool(const RecordPool &) = delete;
  RecordPool &operator=(const RecordPool &) = delete;
  ~RecordPool() {
    for (const Block &block : blocks) {
      ASAN_UNPOISON_MEMORY_REGION(block.start, block.count * sizeof(XsCellData));
      XtFree(reinterpret_cast<char *>(block.start));
    }
  }
  static uintptr_t Address(const void *p) { return reinterpret_cast<uintptr_t>(p); }
  static bool AddressBefore(const void *p, const Block &b) { return Address(p) < Address(b.start); }
  static void Populate(void *start, size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t from = (Address(start) + page - 1) & ~(page - 1);
    const uintptr_t to = (Address(start) + bytes) & ~(page - 1);
    // Without the call (an older kernel) the pages come as they are touched.
    if (to > from) madvise(reinterpret_cast<void *>(from), to - from, MADV_POPULATE_WRITE);
#else
    (void)start;
    (void)bytes;
#endif
  }
  XsCellDataList Take() {
    if (XsCellDataList cell = unused) {
      ASAN_UNPOISON_MEMORY_REGION(cell, sizeof *cell);
      unused = cell->next;
      return cell;
    }
    if (carved == size) {
      size = size ? std::min(kLargest, size * 2) : kFirst;
      const size_t bytes = size * sizeof(XsCellData);
      newest = reinterpret_cast<XsCellData *>(XtMalloc(bytes));
      if (size == kLargest) Populate(newest, bytes);
      ASAN_POISON_MEMORY_REGION(newest, bytes);
      blocks.insert(std::upper_bound(blocks.begin(), blocks.end(), newest, AddressBefore),
                    Block{newest, size});
      carved = 0;
    }
    XsCellDataList cell = &newest[carved++];
    ASAN_UNPOISON_MEMORY_REGION(cell, sizeof *cell);
    return cell;
  }
  bool Owns(const XsCellData *cell) const {
    auto it = std::upper_bound(blocks.begin(), blocks.end(), cell, AddressBefore);
    if (it == blocks.begin()) return false;
    --it;
    return Address(cell) < Address(it->start) + it->count * sizeof(XsCellData);
  }
  void Give(XsCellDataList cell) {
    cell->next = unused;
    unused = cell;
    ASAN_POISON_MEMORY_REGION(cell, sizeof *cell);
  }
};

// The positions of the records on a table's cellData: one bit per cell
// position, and one bit per row that holds any (with one bit per 64 rows
// above it), so that a neighbour is found by a few word scans and the
// index costs a bit per position rather than memory per record. It holds
// no record pointers: a neighbour found here is read from the cell matrix
// and checked against the list before it is trusted.
struct CellIndex {
  int rowCount = 0, columnCount = 0, rowWords = 0;  // rowWords: words per row
  std::vector<uint64_t> cells;                      // row by row
  std::vector<uint64_t> rows, rowGroups;            // rows holding cells
  // A position held twice while a record is being replaced: the surplus.
  std::map<CellPos, int> twice;
  // Kept over a rebuild of the index.
  RecordPool pool;

  static bool Bit(const std::vector<uint64_t> &v, size_t i) { return v[i / 64] >> (i % 64) & 1; }
  static void SetBit(std::vector<uint64_t> &v, size_t i, bool on) {
    if (on)
      v[i / 64] |= uint64_t{1} << (i % 64);
    else
      v[i / 64] &= ~(uint64_t{1} << (i % 64));
  }
  // The highest set bit among the first `end` bits from word `first` on,
  // counted from there, or -1.
  static long Last(const std::vector<uint64_t> &v, size_t first, size_t end) {
    if (end == 0) return -1;
    size_t word = (end - 1) / 64;
    uint64_t bits = v[first + word];
    const unsigned top = (end - 1) % 64;
    if (top < 63) bits &= (uint64_t{2} << top) - 1;
    while (true) {
      if (bits) return static_cast<long>(word * 64 + 63 - __builtin_clzll(bits));
      if (word == 0) return -1;
      bits = v[first + --word];
    }
  }
  bool Holds(const CellPos &p) const {
    return p.first >= 1 && p.first <= rowCount && p.second >= 1 && p.second <= columnCount;
  }
  size_t At(const CellPos &p) const {
    return static_cast<size_t>(p.first - 1) * rowWords * 64 + (p.second - 1);
  }
  bool RowEmpty(int row) const {
    for (int k = 0; k < rowWords; k++)
      if (cells[static_cast<size_t>(row - 1) * rowWords + k]) return false;
    return true;
  }
  void MarkRow(int row, bool on) {
    SetBit(rows, row - 1, on);
    const size_t group = (row - 1) / 64;
    SetBit(rowGroups, group, on || rows[group] != 0);
  }
  void Add(const CellPos &p) {
    if (!Holds(p)) return;
    if (Bit(cells, At(p))) {
      twice[p]++;
      return;
    }
    SetBit(cells, At(p), true);
    if (!Bit(rows, p.first - 1)) MarkRow(p.first, true);
  }
  void Drop(const CellPos &p) {
    if (!Holds(p) || !Bit(cells, At(p))) return;
    auto it = twice.find(p);
    if (it != twice.end()) {
      if (--it->second == 0) twice.erase(it);
      return;
    }
    SetBit(cells, At(p), false);
    if (RowEmpty(p.first)) MarkRow(p.first, false);
  }
  void Clear(int rowCount_, int columnCount_) {
    rowCount = std::max(rowCount_, 0);
    columnCount = std::max(columnCount_, 0);
    rowWords = (columnCount + 63) / 64;
    cells.assign(static_cast<size_t>(rowCount) * rowWords, 0);
    rows.assign((rowCount + 63) / 64, 0);
    rowGroups.assign((rows.size() + 63) / 64, 0);
    twice.clear();
  }
  // The highest row above `row` that holds any (1-based), or 0.
  int RowBefore(int row) const {
    const size_t end = static_cast<size_t>(row - 1);  // bits of rows 1..row-1
    if (end == 0) return 0;
    const size_t word = (end - 1) / 64;
    long bit = Last(rows, word, (end - 1) % 64 + 1);
    if (bit >= 0) return static_cast<int>(word * 64 + bit) + 1;
    const long group = Last(rowGroups, 0, word);  // the words below `word`
    if (group < 0) return 0;
    bit = Last(rows, static_cast<size_t>(group), 64);
    return bit < 0 ? 0 : static_cast<int>(group * 64 + bit) + 1;
  }
  // The last position before p, if any.
  bool Before(const CellPos &p, CellPos &out) const {
    if (p.first < 1) return false;
    int row = std::min(p.first, rowCount + 1);
    long column = -1;
    if (row <= rowCount)
      column = Last(cells, static_cast<size_t>(row - 1) * rowWords,
                    static_cast<size_t>(std::min(std::max(p.second - 1, 0), columnCount)));
    if (column < 0) {
      row = RowBefore(row);
      if (row == 0) return false;
      column = Last(cells, static_cast<size_t>(row - 1) * rowWords,
                    static_cast<size_t>(columnCount));
      if (column < 0) return false;
    }
    out = {row, static_cast<int>(column) + 1};
    return true;
  }
};

CellIndex *IndexOf(Widget w) { return static_cast<CellIndex *>(T(w).cellIndex); }

CellPos PositionOf(const XsCellData *cell) { return {cell->row, cell->column}; }

// The record at a position according to the matrix, or NULL.
XsCellDataList MatrixAt(Widget w, const CellPos &p) {
  XsTablePart &t = T(w);
  if (!t.cellMatrix || p.first < 1 || p.first > t.rowNumber || p.second < 1 ||
      p.second > t.columnNumber)
    return nullptr;
  return t.cellMatrix[p.first - 1][p.second - 1];
}

RecordPool *PoolOf(Widget w) {
  CellIndex *index = IsTable(w) ? IndexOf(w) : nullptr;
  return index ? &index->pool : nullptr;
}

// A record with the values of a new one.
void InitRecord(XsCellDataList cell) {
  std::memset(static_cast<void *>(cell), 0, sizeof *cell);
  cell->changeable = True;
  cell->alignment = XmALIGNMENT_CENTER;
  cell->margin_width = 4;
  cell->tag = const_cast<char *>(XmFONTLIST_DEFAULT_TAG);
  cell->bordermask = 15;
  cell->pixmap = None;
}

// Releases what a record owns besides its dependences; the record itself
// last, back to `pool` when it came from there. `display` may be NULL when
// no pixmap can be freed. While cell functions run it is only set aside.
void FreeRecord(Display *display, XsCellDataList cell, RecordPool *pool = nullptr) {
  if (SetAsideWhileRunning(display, cell, pool)) return;
  if (cell->text) XmStringFree(cell->text);
  if (display && cell->pixmap != None) XFreePixmap(display, cell->pixmap);
  XtFree(reinterpret_cast<char *>(cell->functions));
  XtFree(reinterpret_cast<char *>(cell->dependants));
  if (pool && pool->Owns(cell))
    pool->Give(cell);
  else
    XtFree(reinterpret_cast<char *>(cell));
}

void ReleaseFunctions(Widget w, XsCellDataList cell) {
  if (!cell->functions) return;
  for (XsCellFunction *f = cell->functions; f->proc; f++)
    XsReleaseCellDependence(w, cell, f->start_row, f->start_column, f->end_row, f->end_column);
}

bool Less(const XsCellData *a, const XsCellData *b) { return PositionOf(a) < PositionOf(b); }

// The record after which a record at `p` belongs (NULL: at the head), found
// through the index; `ok` false when the index does not match the list.
XsCellDataList IndexedPredecessor(Widget w, const CellPos &p, bool &ok) {
  ok = false;
  CellIndex *index = IndexOf(w);
  if (!index) return nullptr;
  CellPos before;
  if (!index->Before(p, before)) {
    XsCellDataList head = T(w).cellData;
    ok = !head || PositionOf(head) >= p;
    return nullptr;
  }
  XsCellDataList pred = MatrixAt(w, before);
  if (!pred || PositionOf(pred) != before) return nullptr;
  ok = !pred->next || PositionOf(pred->next) >= p;
  return pred;
}

// Inserting by walking the list from its head.
void WalkInsert(XsTablePart &t, XsCellDataList cell) {
  if (!t.cellData || !Less(t.cellData, cell)) {
    cell->next = t.cellData;
    t.cellData = cell;
    return;
  }
  XsCellDataList p = t.cellData;
  while (p->next && Less(p->next, cell)) p = p->next;
  cell->next = p->next;
  p->next = cell;
}

}  // namespace

char *InternTag(const char *tag) {
  static std::unordered_set<std::string> *tags = new std::unordered_set<std::string>;
  return const_cast<char *>(tags->insert(tag).first->c_str());
}

void CreateCellIndex(Widget w) {
  if (!T(w).cellIndex) T(w).cellIndex = new CellIndex;
  XsTableRebuildCellIndex(w);
}

XsCellDataList NewRecord(Widget w) {
  RecordPool *pool = PoolOf(w);
  if (!pool) return XsAllocCellData(1);
  XsCellDataList cell = pool->Take();
  InitRecord(cell);
  return cell;
}

void DestroyCellIndex(Widget w) {
  CellIndex *index = IndexOf(w);
  T(w).cellIndex = nullptr;
  // Records set aside by a running function go back into the pool when
  // the run ends: the pool goes after them.
  if (!ReleaseAfterRun([](void *data) { delete static_cast<CellIndex *>(data); }, index))
    delete index;
}

void FreeOwnCells(Widget w) {
  XsFreeCellDataList(w, T(w).cellData);
  T(w).cellData = nullptr;
  if (CellIndex *index = IndexOf(w)) index->Clear(T(w).rowNumber, T(w).columnNumber);
}

bool UnlinkCell(Widget w, XsCellDataList cell) {
  if (!IsTable(w) || !cell) return false;
  XsTablePart &t = T(w);
  if (!t.cellData) return false;
  XsCellDataList pred = nullptr;
  bool found = false;
  if (t.cellData == cell) {
    found = true;
  } else {
    bool ok = false;
    pred = IndexedPredecessor(w, PositionOf(cell), ok);
    found = ok && pred && pred->next == cell;
    if (!found) {
      // The index does not know the record where it stands: walk the list.
      for (pred = t.cellData; pred->next && pred->next != cell; pred = pred->next) {
      }
      found = pred->next == cell;
    }
  }
  if (!found) return false;
  if (pred)
    pred->next = cell->next;
  else
    t.cellData = cell->next;
  cell->next = nullptr;
  if (CellIndex *index = IndexOf(w)) index->Drop(PositionOf(cell));
  return true;
}

void DiscardCell(Widget w, XsCellDataList cell) {
  ReleaseFunctions(w, cell);
  if (cell->functions) {
    // A record that was moved keeps the owners it had: no list may go on
    // naming this one once it is freed.
    for (XsCellDataList c = T(w).cellData; c; c = c->next) {
      if (!c->dependants) continue;
      XsCellDataList *out = c->dependants;
      for (XsCellDataList *in = c->dependants; *in; in++)
        if (*in != cell) *out++ = *in;
      *out = nullptr;
      if (out == c->dependants) {
        XtFree(reinterpret_cast<char *>(c->dependants));
        c->dependants = nullptr;
      }
    }
  }
  ForgetCellImage(w, cell);
  FreeRecord(XtDisplay(w), cell, PoolOf(w));
}

void ReleaseCellFunctions(Widget w, XsCellDataList cell) { ReleaseFunctions(w, cell); }

void FreeCellRecord(Display *display, XsCellDataList cell, void *pool) {
  FreeRecord(display, cell, static_cast<RecordPool *>(pool));
}

std::vector<XsCellDataList> SortedCellView(XsCellDataList given) {
  std::vector<XsCellDataList> cells;
  for (XsCellDataList c = given; c; c = c->next) cells.push_back(c);
  std::stable_sort(cells.begin(), cells.end(), Less);
  std::vector<XsCellDataList> view;
  for (size_t i = 0; i < cells.size(); i++)
    if (i + 1 == cells.size() || PositionOf(cells[i + 1]) != PositionOf(cells[i]))
      view.push_back(cells[i]);
  return view;
}

void DropCellList(Widget w, XsCellDataList list) {
  while (list) {
    XsCellDataList next = list->next;
    ForgetCellImage(w, list);
    FreeRecord(XtDisplay(w), list, PoolOf(w));
    list = next;
  }
}


}  // namespace xstable

using namespace xstable;

extern "C" {

XsCellDataList XsAllocCellData(int num) {
  if (num < 1) num = 1;
  XsCellDataList head = nullptr;
  XsCellDataList *tail = &head;
  for (int i = 0; i < num; i++) {
    XsCellDataList cell = reinterpret_cast<XsCellDataList>(XtMalloc(sizeof(XsCellData)));
    InitRecord(cell);
    *tail = cell;
    tail = &cell->next;
  }
  return head;
}

XsCellDataList **XsAllocAndInitCellDataField(int rows, int columns) {
  if (rows < 1) rows = 1;
  if (columns < 1) columns = 1;
  XsCellDataList **field =
      reinterpret_cast<XsCellDataList **>(XtCalloc(rows, sizeof(XsCellDataList *)));
  for (int r = 0; r < rows; r++)
    field[r] = reinterpret_cast<XsCellDataList *>(XtCalloc(columns, sizeof(XsCellDataList)));
  return field;
}

// Every record's dependences are released before any record is freed: a
// chain that the matrix still points into may list its own records as
// dependants of each other. Walked in a loop, so a long chain needs no stack.
void XsFreeCellDataList(Widget w, XsCellDataList list) {
  if (!list) return;
  if (IsTable(w))
    for (XsCellDataList c = list; c; c = c->next) ReleaseFunctions(w, c);
  Display *display = w ? XtDisplayOfObject(w) : nullptr;
  RecordPool *pool = PoolOf(w);
  while (list) {
    XsCellDataList next = list->next;
    if (IsTable(w)) ForgetCellImage(w, list);
    FreeRecord(display, list, pool);
    list = next;
  }
}

void XsRemoveCellDataFromList(Widget w, XsCellDataList cell) {
  if (!IsTable(w) || !cell) return;
  if (UnlinkCell(w, cell)) DiscardCell(w, cell);
}

void XsInsertCellData(Widget w, XsCellDataList cell) {
  if (!IsTable(w) || !cell) return;
  XsTablePart &t = T(w);
  const CellPos p = PositionOf(cell);
  bool ok = false;
  XsCellDataList pred = IndexedPredecessor(w, p, ok);
  if (!ok && IndexOf(w)) {
    XsTableRebuildCellIndex(w);
    pred = IndexedPredecessor(w, p, ok);
  }
  if (!ok) {
    WalkInsert(t, cell);
  } else if (pred) {
    cell->next = pred->next;
    pred->next = cell;
  } else {
    cell->next = t.cellData;
    t.cellData = cell;
  }
  if (CellIndex *index = IndexOf(w)) index->Add(p);
}

void XsTableRebuildCellIndex(Widget w) {
  if (!IsTable(w)) return;
  CellIndex *index = IndexOf(w);
  if (!index) return;
  index->Clear(T(w).rowNumber, T(w).columnNumber);
  for (XsCellDataList c = T(w).cellData; c; c = c->next) index->Add(PositionOf(c));
}

// A stable sort (merge sort) of the chain; of several records for one
// position the one given last stays, the others are freed with their text
// and arrays (their pixmaps cannot be freed without a display).
XsCellDataList XsSortCellDataList(XsCellDataList list) {
  if (!list || !list->next) return list;
  std::vector<XsCellDataList> cells;
  for (XsCellDataList c = list; c; c = c->next) cells.push_back(c);
  std::stable_sort(cells.begin(), cells.end(), Less);
  XsCellDataList head = nullptr;
  XsCellDataList *tail = &head;
  for (size_t i = 0; i < cells.size(); i++) {
    if (i + 1 < cells.size() && PositionOf(cells[i]) == PositionOf(cells[i + 1])) {
      FreeRecord(nullptr, cells[i]);
      continue;
    }
    *tail = cells[i];
    tail = &cells[i]->next;
  }
  *tail = nullptr;
  return head;
}

}  // extern "C"

namespace {

// First row or column of a converted block (negative taken as positive,
// 0 as 1).
int FirstOf(int start) {
  if (start < 0) start = -start;
  return start > 0 ? start : 1;
}

XsCellDataList AppendChain(XsCellDataList head, XsCellDataList chain) {
  if (!head) return chain;
  XsCellDataList last = head;
  while (last->next) last = last->next;
  last->next = chain;
  return head;
}

}  // namespace

extern "C" {

XsCellDataList XsConvertStringArrayToCellData(XsCellDataList head, char ***txt, char *tag, int sr,
                                              int nr, int sc, int nc) {
  XsCellDataList chain = XsAllocCellData(nr > 0 && nc > 0 ? nr * nc : 1);
  const int row0 = FirstOf(sr), column0 = FirstOf(sc);
  XsCellDataList cell = chain;
  for (int i = 0; txt && i < nr; i++) {
    for (int j = 0; j < nc && cell; j++, cell = cell->next) {
      const char *text = txt[i] ? txt[i][j] : nullptr;
      cell->row = row0 + i;
      cell->column = column0 + j;
      cell->tag = tag;
      if (text) cell->text = XmStringCreate(const_cast<char *>(text), tag);
    }
  }
  return AppendChain(head, chain);
}

XsCellDataList XsConvertStringListToCellData(XsCellDataList head, char **txt, char *tag, int sr,
                                             int nr, int sc, int nc) {
  XsCellDataList chain = XsAllocCellData(nr > 0 && nc > 0 ? nr * nc : 1);
  const int row0 = FirstOf(sr), column0 = FirstOf(sc);
  XsCellDataList cell = chain;
  int k = 0;
  bool more = txt != nullptr;
  for (int i = 0; more && i < nr; i++) {
    for (int j = 0; j < nc && cell; j++, cell = cell->next) {
      if (!txt[k]) {
        more = false;
        break;
      }
      cell->row = row0 + i;
      cell->column = column0 + j;
      cell->tag = tag;
      cell->text = XmStringCreate(txt[k++], tag);
    }
  }
  return AppendChain(head, chain);
}

char *XsCellGetText(XsCellDataList cell) {
  if (!cell || !cell->text) return nullptr;
  XmStringContext context;
  if (!XmStringInitContext(&context, cell->text)) return nullptr;
  char *text = nullptr;
  XmStringCharSet tag = nullptr;
  XmStringDirection direction;
  Boolean separator = False;
  if (XmStringGetNextSegment(context, &text, &tag, &direction, &separator)) XtFree(tag);
  XmStringFreeContext(context);
  return text;
}

XsCellDataList XsCopyCellData(Widget w, XsCellDataList cell) {
  if (!cell) return nullptr;
  XsCellDataList copy = XsAllocCellData(1);
  copy->row = cell->row;
  copy->column = cell->column;
  copy->datatype = cell->datatype;
  copy->changeable = cell->changeable;
  copy->alignment = cell->alignment;
  copy->margin_width = cell->margin_width;
  copy->bordermask = cell->bordermask;
  copy->user_data = cell->user_data;
  if (cell->datatype == XsPIXMAP_TYPE) {
    if (cell->pixmap != None && w) {
      Display *display = XtDisplayOfObject(w);
      Window root;
      int x, y;
      unsigned width, height, border, depth;
      if (XGetGeometry(display, cell->pixmap, &root, &x, &y, &width, &height, &border, &depth)) {
        // The copy has the picture's own depth: a picture of another depth
        // than the widget's could not be copied into a pixmap of the
        // widget's depth.
        Widget core = XtIsWidget(w) ? w : XtParent(w);
        copy->pixmap = XCreatePixmap(display, RootWindow(display, DefaultScreen(display)), width,
                                     height, depth);
        if (IsTable(w) && T(w).foregroundGC && depth == core->core.depth) {
          XCopyArea(display, cell->pixmap, copy->pixmap, T(w).foregroundGC, 0, 0, width, height, 0,
                    0);
        } else {
          GC gc = XCreateGC(display, copy->pixmap, 0, nullptr);
          XCopyArea(display, cell->pixmap, copy->pixmap, gc, 0, 0, width, height, 0, 0);
          XFreeGC(display, gc);
        }
      }
    }
  } else {
    if (cell->tag && *cell->tag) copy->tag = InternTag(cell->tag);
    if (cell->text) copy->text = XmStringCopy(cell->text);
  }
  return copy;
}

Boolean XsCellDataListCompare(XsCellDataList a, XsCellDataList b) {
  for (; a && b; a = a->next, b = b->next) {
    if (a->row != b->row || a->column != b->column) return False;
    if (a->datatype == b->datatype) {
      if (a->datatype == XsSTRING_TYPE) {
        if (!a->text != !b->text) return False;
        if (a->text && !XmStringCompare(a->text, b->text)) return False;
        if (!a->tag != !b->tag) return False;
        if (a->tag && strcmp(a->tag, b->tag) != 0) return False;
      } else if (a->pixmap != b->pixmap) {
        return False;
      }
    }
    if (a->functions && b->functions) {
      const XsCellFunction *fa = a->functions, *fb = b->functions;
      for (; fa->proc && fb->proc; fa++, fb++)
        if (fa->proc != fb->proc) return False;
      if (fa->proc || fb->proc) return False;
    }
    if (a->changeable != b->changeable || a->alignment != b->alignment ||
        a->bordermask != b->bordermask)
      return False;
  }
  return !a && !b;
}

}  // extern "C"
