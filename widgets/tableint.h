// Internal interface between the modules of the XsTable widget: methods of
// the class record, layout, the input field, actions and callbacks. C++ names
// in their own namespace, so that they never meet a program's symbols.
#ifndef QUON_WIDGETS_TABLEINT_H
#define QUON_WIDGETS_TABLEINT_H

#include <Xm/TableP.h>

#include <vector>

namespace xstable {

inline XsTablePart &T(Widget w) { return reinterpret_cast<XsTableWidget>(w)->table; }
inline bool IsTable(Widget w) { return w && XtIsSubclass(w, xsTableWidgetClass); }
inline Cardinal NumChildren(Widget w) {
  return reinterpret_cast<XsTableWidget>(w)->composite.num_children;
}
// The corner button "TableButton" (the fourth child unless a corner button
// destroyed meanwhile still waits for its removal), or NULL without one.
// `any`: also while showIndicator is already off.
Widget CornerButton(Widget w, bool any = false);

// ---- creation (table.cpp) -------------------------------------------------
// Cells of a matrix at most; a larger size is refused like an invalid count.
constexpr long kMaxCells = 1L << 24;
// A matrix of rows x columns empty positions, or NULL when it cannot be had.
XsCellDataList **TryAllocMatrix(int rows, int columns);
void FreeMatrix(XsCellDataList **matrix, int rows);
// foregroundGC and pixmapGC; selectGC; gridGC: from the colours and the
// cell font as they stand.
void MakeForegroundGCs(Widget w);
void MakeSelectGC(Widget w);
void MakeGridGC(Widget w);
// The corner button and the buttons of the visible rows and columns.
void CreateHeaderButtons(Widget w);

// ---- cell records (tablecell.cpp) ----------------------------------------
void CreateCellIndex(Widget w);
void DestroyCellIndex(Widget w);
// Frees the table's own records (dependences first) and forgets them.
void FreeOwnCells(Widget w);
// A new record with the values of XsAllocCellData for one of the table's
// own cells; it is freed only through the table (the list functions with
// the table as their widget).
XsCellDataList NewRecord(Widget w);
// The private copy of a tag: one per distinct text and process, so that
// copies of records never own (nor leak) their tag.
char *InternTag(const char *tag);
// Takes a record off the sorted list without freeing it; false when it is
// not on the list.
bool UnlinkCell(Widget w, XsCellDataList cell);
// Frees a record that is on no list: its functions' dependences are
// released and no dependants list names it afterwards.
void DiscardCell(Widget w, XsCellDataList cell);
// Releases the dependences of the record's functions.
void ReleaseCellFunctions(Widget w, XsCellDataList cell);
// The records of a caller's chain in (row, column) order, the last of
// several records for one position kept; the chain is only read.
std::vector<XsCellDataList> SortedCellView(XsCellDataList given);
// Frees a whole own list that the table drops at once together with its
// matrix: no dependences are released (every list that could name its
// records goes with them).
void DropCellList(Widget w, XsCellDataList list);
// Frees a record and what it owns; `display` may be NULL when no pixmap can
// be freed, `pool` is the table's record pool the record may come from (NULL:
// an allocation of its own). While cell functions run the record is only set
// aside.
void FreeCellRecord(Display *display, XsCellDataList cell, void *pool = nullptr);

// ---- cell functions (tablefunc.cpp) ----------------------------------------
// Held while cell functions run. A function may remove cells: records freed
// meanwhile are set aside and freed when the outermost run ends, so a run
// never reads a freed record; it asks CellRemoved before it reads one again.
class CellRun {
 public:
  CellRun();
  ~CellRun();
  CellRun(const CellRun &) = delete;
  CellRun &operator=(const CellRun &) = delete;
};
// True (and the record set aside, with the pool it goes back to) when a
// run is going on.
bool SetAsideWhileRunning(Display *display, XsCellDataList cell, void *pool);
// Whether the record was removed during the current run.
bool CellRemoved(XsCellDataList cell);
// A table that a function destroys while a run goes on (outside event
// dispatch the toolkit destroys it at once) is gone before the run ends:
// its record pool is released only when the outermost run has freed the
// records set aside (true: `release` is called then), and whoever called
// the functions asks TableGone before it touches the table again, inside a
// run that it holds itself.
bool ReleaseAfterRun(void (*release)(void *), void *data);
void NoteTableGone(Widget w);
bool TableGone(Widget w);
// Runs the functions of the cell's dependants with `reason`, in a run of
// their own. The functions may change the list: it is walked as it was when
// the call began, and dependants removed meanwhile are skipped.
void CallDependants(Widget w, XsCellDataList cell, int reason);

// ---- geometry lists, visible counts, layout (tablelayout.cpp) ------------
// Builds the full row (column) list from the current rowGeometry
// (columnGeometry) and sets the header size. `pixels` takes the source sizes
// as pixels whatever the dimension type says (the table's own list).
void InitedRowGeo(Widget w, bool pixels = false);
void InitedColGeo(Widget w, bool pixels = false);
void CalVisibleLab(Widget w);
void LayoutTable(Widget w);
void MoveRowDown(Widget w, int rows);
void MoveRowUp(Widget w, int rows);
void MoveColumnRight(Widget w, int columns);
void MoveColumnLeft(Widget w, int columns);
void ScrollVerticalCB(Widget bar, XtPointer client, XtPointer call);
void ScrollHorizontalCB(Widget bar, XtPointer client, XtPointer call);
void Resize(Widget w);
void SetValuesAlmost(Widget old, Widget w, XtWidgetGeometry *request, XtWidgetGeometry *reply);
XtGeometryResult QueryGeometry(Widget w, XtWidgetGeometry *proposed, XtWidgetGeometry *answer);
XtGeometryResult GeometryManager(Widget child, XtWidgetGeometry *request, XtWidgetGeometry *reply);
void ChangeManaged(Widget w);
// Pixel position of a row's top (a column's left edge) counted from the
// first visible row (column); rows above the view give the header edge.
int RowTop(Widget w, int row);
int ColumnLeft(Widget w, int column);
int RowHeight(Widget w, int row);
// Width (height) of a one-letter text under the default tag in fontList.
Dimension LetterExtent(Widget w, const char *letter, bool height);
int ColumnWidth(Widget w, int column);
// XtConfigureWidget with every size at least 1 (X refuses empty windows).
void ConfigureChild(Widget child, int x, int y, int width, int height, int border);
// Header buttons (made as in creation; label is the 1-based number).
Widget CreateRowButton(Widget w, int row);
Widget CreateColumnButton(Widget w, int column);
void SetButtonLabel(Widget button, int number);
// Makes the row and column button lists match the visible rows and columns,
// every button relabelled from the offsets.
void RelabelHeaderButtons(Widget w);
// Sets a scroll bar's value and slider size where they differ; true when
// something changed.
bool UpdateVerticalBar(Widget w);
bool UpdateHorizontalBar(Widget w);
// TF_ACTIVE_HIDDEN from the active cell and the visible block.
void UpdateActiveHidden(Widget w);

// ---- input field visibility and helpers (tablemap.cpp) --------------------
int GiveWidgetFocus(Widget w);

// ---- drawing (tabledraw.cpp) ----------------------------------------------
void Redisplay(Widget w, XEvent *event, Region region);
void ShowSelectSpaceInvers(Widget w);
// Clears the whole window with exposures, which redraws every cell; a
// clear that the server has not yet carried out covers later ones.
void RedrawTable(Widget w);
// A cell's text is about to change while lockUpdate is set: a cell in view
// keeps showing what it showed (`fresh`: a new record, which shows
// nothing); one out of view keeps nothing.
void FreezeCellImage(Widget w, XsCellDataList cell, bool fresh = false);
// XsRecomputeCell for every cell on the list, at once.
void RecomputeAllCells(Widget w);
// The record is being freed: the drawing state forgets it.
void ForgetCellImage(Widget w, XsCellDataList cell);
void DestroyImageCache(Widget w);
// The frame painters of the cells.
//
// The rectangles that cover exactly the pixels XFillPolygon fills for the
// simple polygon (no self-crossing); vertically adjacent equal spans are one
// rectangle. Appended to `out`.
void PolygonRects(const XPoint *p, int n, std::vector<XRectangle> &out);
// The bands the shadow painters fill, as rectangles; the lines of a line
// frame as segments.
void TopShadowRects(int x, int y, int width, int height, int thickness,
                    std::vector<XRectangle> &out);
void BottomShadowRects(int x, int y, int width, int height, int thickness,
                       std::vector<XRectangle> &out);
void CellBorderSegments(unsigned mask, int x, int y, int width, int height,
                        std::vector<XSegment> &out);
void XsDrawTopShadow(Widget w, GC gc, int x, int y, int width, int height, int thickness);
void XsDrawBottomShadow(Widget w, GC gc, int x, int y, int width, int height, int thickness);
void XsDrawCellBorder(Widget w, GC gc, unsigned mask, int x, int y, Dimension width,
                      Dimension height);

// ---- in-place editing and keyboard movement (tableedit.cpp) -------------
extern const char TextOverrideTranslations[];
// `commit` false: the field's text is not written into the old active cell
// (at creation, when the field is still empty). False when a cell function
// that the written text set off destroyed the table: the caller leaves it
// alone then.
bool MoveTextField(Widget w, int row, int column, bool commit = true);
void PassString(Widget from, Widget to, int row, int column);
// Puts the input field on the active cell with the cell's size, inside a
// line frame.
void PlaceInputField(Widget w);
void HideInputField(Widget w, XEvent *event, String *params, Cardinal *num_params);
void ActiveSetBackUp(Widget w, XEvent *event, String *params, Cardinal *num_params);
void ActiveSetBackDown(Widget w, XEvent *event, String *params, Cardinal *num_params);
void ActiveSetBackLeft(Widget w, XEvent *event, String *params, Cardinal *num_params);
void ActiveSetBackRight(Widget w, XEvent *event, String *params, Cardinal *num_params);
void TextCB(Widget field, XtPointer client, XtPointer call);
void TextmodifyVerifyCB(Widget field, XtPointer client, XtPointer call);
void TextmotionVerifyCB(Widget field, XtPointer client, XtPointer call);

// ---- pointer selection and resizing (tableselect.cpp) -------------------
extern const char Table_defaultTranslations[];
void TableSelectHandle(Widget w, XtPointer client, XEvent *event, Boolean *go_on);
void ProcessBtnMotion(Widget w, XEvent *event, String *params, Cardinal *num_params);
void ProcessBtnDown(Widget w, XEvent *event, String *params, Cardinal *num_params);
void ProcessBtnUp(Widget w, XEvent *event, String *params, Cardinal *num_params);

// ---- header buttons (tableheader.cpp) -------------------------------------
extern XtTranslations columnMotionTranslations;
extern XtTranslations rowMotionTranslations;
void ColumnButtonArmCB(Widget button, XtPointer client, XtPointer call);
void ColumnButtonDisarmCB(Widget button, XtPointer client, XtPointer call);
void RowButtonArmCB(Widget button, XtPointer client, XtPointer call);
void RowButtonDisarmCB(Widget button, XtPointer client, XtPointer call);
void TableButtonCB(Widget button, XtPointer client, XtPointer call);
void ColumnButtonAction(Widget w, XEvent *event, String *params, Cardinal *num_params);
void RowButtonAction(Widget w, XEvent *event, String *params, Cardinal *num_params);

// ---- table text file (tablefile.cpp); no display needed ------------------
// Rows: the newlines of `text`; columns: the tabs before its first newline.
void CountTableText(const char *text, int &rows, int &columns);
// Splits `text` in place into rows x columns fields (row by row; NULL for
// an empty field).
void SplitTableText(char *text, int rows, int columns, std::vector<char *> &fields);

// ---- resource changes (tableresources.cpp) ------------------------------
Boolean SetValues(Widget old, Widget request, Widget w, ArgList args, Cardinal *num_args);

}  // namespace xstable

#endif  // QUON_WIDGETS_TABLEINT_H
