// Cell records of the XsTable widget: allocation, freeing, the sorted cell
// list with its position index, sorting and comparing chains, copies, texts
// and records built from strings.
#include "tableint.h"

#include <X11/IntrinsicP.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace xstable {
namespace {

using CellPos = std::pair<int, int>;

// The positions of the records on a table's cellData, per row: the
// columns of each row and the rows that hold any. It holds no record
// pointers: a neighbour found here is read from the cell matrix and checked
// against the list before it is trusted.
struct CellIndex {
  // Sorted; a column can appear twice while a record is being replaced.
  std::vector<std::vector<int>> columns;  // per row (0-based)
  std::set<int> rows;                     // rows (1-based) with records
  bool Holds(const CellPos &p) const {
    return p.first >= 1 && p.first <= static_cast<int>(columns.size());
  }
  void Add(const CellPos &p) {
    if (!Holds(p)) return;
    std::vector<int> &row = columns[p.first - 1];
    // Rows are mostly filled from left to right.
    if (row.empty() || row.back() <= p.second)
      row.push_back(p.second);
    else
      row.insert(std::upper_bound(row.begin(), row.end(), p.second), p.second);
    if (row.size() == 1) rows.insert(p.first);
  }
  void Drop(const CellPos &p) {
    if (!Holds(p)) return;
    std::vector<int> &row = columns[p.first - 1];
    auto it = std::lower_bound(row.begin(), row.end(), p.second);
    if (it == row.end() || *it != p.second) return;
    row.erase(it);
    if (row.empty()) rows.erase(p.first);
  }
  void Clear(int rowCount) {
    columns.assign(std::max(rowCount, 0), std::vector<int>());
    rows.clear();
  }
  // The last position before p, if any.
  bool Before(const CellPos &p, CellPos &out) const {
    if (Holds(p)) {
      const std::vector<int> &row = columns[p.first - 1];
      auto it = std::lower_bound(row.begin(), row.end(), p.second);
      if (it != row.begin()) {
        out = {p.first, *std::prev(it)};
        return true;
      }
    }
    auto r = rows.lower_bound(p.first);
    if (r == rows.begin()) return false;
    const int before = *std::prev(r);
    out = {before, columns[before - 1].back()};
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

// Releases what a record owns besides its dependences; the record itself
// last. `display` may be NULL when no pixmap can be freed.
void FreeRecord(Display *display, XsCellDataList cell) {
  if (SetAsideWhileRunning(display, cell)) return;
  if (cell->text) XmStringFree(cell->text);
  if (display && cell->pixmap != None) XFreePixmap(display, cell->pixmap);
  XtFree(reinterpret_cast<char *>(cell->functions));
  XtFree(reinterpret_cast<char *>(cell->dependants));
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

void DestroyCellIndex(Widget w) {
  delete IndexOf(w);
  T(w).cellIndex = nullptr;
}

void FreeOwnCells(Widget w) {
  XsFreeCellDataList(w, T(w).cellData);
  T(w).cellData = nullptr;
  if (CellIndex *index = IndexOf(w)) index->Clear(T(w).rowNumber);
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
  FreeRecord(XtDisplay(w), cell);
}

void ReleaseCellFunctions(Widget w, XsCellDataList cell) { ReleaseFunctions(w, cell); }

void FreeCellRecord(Display *display, XsCellDataList cell) { FreeRecord(display, cell); }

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
    FreeRecord(XtDisplay(w), list);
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
    XsCellDataList cell = reinterpret_cast<XsCellDataList>(XtCalloc(1, sizeof(XsCellData)));
    cell->changeable = True;
    cell->alignment = XmALIGNMENT_CENTER;
    cell->margin_width = 4;
    cell->tag = const_cast<char *>(XmFONTLIST_DEFAULT_TAG);
    cell->bordermask = 15;
    cell->pixmap = None;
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
  while (list) {
    XsCellDataList next = list->next;
    if (IsTable(w)) ForgetCellImage(w, list);
    FreeRecord(display, list);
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
  index->Clear(T(w).rowNumber);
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
