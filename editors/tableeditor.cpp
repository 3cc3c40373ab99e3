/*
 * Lets the user edit a table widget in a live XsTable inside a dialog. The table is built from the
 * widget record's values, the menu callbacks change its cells, and accepting copies geometry,
 * cells, frame type, indicator and fonts back into the record. Font choices also go into the
 * record as soon as they are taken, because the cells' tags refer to its alias list. The dialog,
 * its table and the record are held in one shared state, so one editor exists at a time. The popup
 * menu's block operations share a second buffer, and the line editor collects its border bits in a
 * mask that its OK writes to the selected cells.
 */
#include "editors/tableeditor.h"

#include "editors/editkit.h"
#include "editors/fontedit.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/uihelpers.h"
#include "foundation/windows.h"
#include "model/tablelists.h"
#include "shell/helppages.h"
#include "types/table.h"
#include "types/typekit.h"

#include <Xm/CascadeB.h>
#include <Xm/DrawingA.h>
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Separator.h>
#include <Xm/Table.h>
#include <Xm/ToggleB.h>
#include <Xm/XQuon.h>

#include <cstring>
#include <string>
#include <vector>

// Expands to two arguments, the file and line of the place of use, as the Dbg allocation calls and
// IsLiveWidget take them.
#define AT __FILE__, __LINE__

namespace {

/* The block operations of the popup menu; the pending one decides what a
   later paste does. */
enum {
  OP_NONE = 0,
  OP_CELL_CUT = 2,
  OP_CELL_COPY = 4,
  OP_CELL_DELETE = 16,
  OP_CONTENTS_CUT = 32,
  OP_CONTENTS_COPY = 64,
  OP_CONTENTS_DELETE = 256
};

/* The edit buffer: the pending operation, the size and origin of its block
   and, for the contents operations, the block's texts (rows x columns,
   each XtMalloc'ed or null). */
struct EditBuffer {
  // Decides what a later paste does. A cell cut or copy stores only the block's place and size,
  // while the contents operations also fill the texts.
  int operation = OP_NONE;
  int rows = 0, columns = 0;
  int row = 0, column = 0;
  String **texts = nullptr;
};

// The open dialog. The record is only referred to, never freed here; the widgets can be destroyed
// at any time, so callbacks test them with Live before use.
struct Editor {
  Widget form = nullptr;
  Widget table = nullptr;
  WidRec *w = nullptr;
};

Editor g_ed;
EditBuffer g_buf;
unsigned long g_lineMask = 0; /* the line editor's border mask */

bool Live(Widget w) { return w && IsLiveWidget(w, AT); }

// Walks the texts by the buffer's current rows and columns, so it has to run before those are
// changed for a new block. Null texts are fine, since XtFree ignores null.
void FreeTexts() {
  if (g_buf.texts) {
    for (int r = 0; r < g_buf.rows; r++) {
      for (int c = 0; c < g_buf.columns; c++) XtFree(g_buf.texts[r][c]);
      XtFree(reinterpret_cast<char *>(g_buf.texts[r]));
    }
    XtFree(reinterpret_cast<char *>(g_buf.texts));
  }
  g_buf.texts = nullptr;
}

// The texts go first: assigning a fresh EditBuffer overwrites the only pointer to them.
void ResetBuffer() {
  FreeTexts();
  g_buf = EditBuffer();
}

// A cell rectangle whose start and end both belong to it: rows 2 to 4 give 4 - 2 + 1 = 3 rows.
struct Block {
  int sr = 0, sc = 0, er = 0, ec = 0;
  int rows() const { return er - sr + 1; }
  int columns() const { return ec - sc + 1; }
};

// False when the table is gone or nothing is selected; callers then leave the table as it is.
bool Selection(Widget table, Block *b) {
  return Live(table) && XsTableGetSelectedPos(table, &b->sr, &b->sc, &b->er, &b->ec);
}

int TableInt(Widget table, const char *resource) {
  int value = 0;
  XtVaGetValues(table, resource, &value, nullptr);
  return value;
}

/* Whether the block of the buffer's size at the cell lies in the table. */
bool Fits(Widget table, int row, int column, int rows, int columns) {
  // Cells count from 1 and the last row is row + rows - 1. In a table of 6 rows, a block of 3 rows
  // fits at row 4 (4 + 3 - 1 = 6) but not at row 5, which would end at 7.
  return row >= 1 && column >= 1 && row + rows - 1 <= TableInt(table, XsNrowNumber) &&
         column + columns - 1 <= TableInt(table, XsNcolumnNumber);
}

/* Changes one field of the existing cells of the selection (read as copies,
   written back with the field's mask); empty cells stay empty. */
template <typename Change>
void ChangeSelectedCells(Widget table, unsigned long mask, Change change) {
  Block b;
  if (!Selection(table, &b)) return;
  XsCellDataList **cells = XsTableGetCells(table, b.sr, b.sc, b.er, b.ec);
  if (!cells) {
    XtWarning("Fehler bei XsTableGetCells!");
    return;
  }
  // A null entry is a cell without data. It is skipped here and stays null in the array that is
  // written back.
  for (int r = 0; r < b.rows(); r++)
    for (int c = 0; c < b.columns(); c++)
      if (cells[r][c]) change(cells[r][c]);
  XsTableSetCells(table, b.sr, b.sc, b.er, b.ec, cells, mask);
  // The array has three levels to release: the cell copies, each row of pointers, and the row
  // array itself.
  for (int r = 0; r < b.rows(); r++) {
    for (int c = 0; c < b.columns(); c++) XsFreeCellDataList(table, cells[r][c]);
    XtFree(reinterpret_cast<char *>(cells[r]));
  }
  XtFree(reinterpret_cast<char *>(cells));
}

/* ---- menu bar ------------------------------------------------------------ */

void AcceptCb(Widget button, XtPointer, XtPointer) {
  WidRec *w = g_ed.w;
  Widget table = g_ed.table;
  if (!w || !Live(table)) return;
  /* The text still in the active cell's input field is the cell's text:
     the table takes it only when the field moves or is hidden. */
  XtCallActionProc(table, const_cast<char *>("TableHideInputField"), nullptr, nullptr, 0);
  XsRowColGeoList *rowGeo = nullptr, *colGeo = nullptr;
  XsCellDataList cells = nullptr;
  int border = 0, rows = 0, columns = 0;
  // XtVaGetValues writes through the address in the resource's own size, so this has to be a
  // Boolean and not an int like its neighbours.
  Boolean indicator = False;
  XmFontList fonts = nullptr;
  XtVaGetValues(table, XsNrowGeometry, &rowGeo, XsNcolumnGeometry, &colGeo, XsNcellBorderType,
                &border, XsNshowIndicator, &indicator, XsNcellData, &cells, XsNrowNumber, &rows,
                XsNcolumnNumber, &columns, XsNfontList, &fonts, nullptr);
  // The geometry and cell data read above are passed through copy functions, so that the record's
  // data does not depend on the table that goes away with the dialog.
  TableSetRowGeometry(w, CopyIntPairArray(rowGeo));
  TableSetColumnGeometry(w, CopyIntPairArray(colGeo));
  TableSetCells(w, CopyTableColumns(cells));
  // The record keeps 0 for line frames and 1 for every other type; TableEditor_Create turns the
  // word back into the resource value.
  SetPayloadInt(w, TABLE_SHAD_WORD, border == XsLINE_CELL_FRAME ? 0 : 1);
  SetPayloadInt(w, TABLE_INDI_WORD, indicator ? 1 : 0);
  SetPayloadInt(w, TABLE_ROWS_WORD, rows);
  SetPayloadInt(w, TABLE_COLUMNS_WORD, columns);
  TableSetFontList(w, fonts ? XmFontListCopy(fonts) : nullptr);
  QCloseDialog(button);
}

// Closes without copying the table back. The window manager's close and the menu's cancel entry
// both come here.
void DismissCb(Widget button, XtPointer, XtPointer) { QCloseDialog(button); }

// The client data is the menu position, 0 left, 1 centre, 2 right, which TableEditor_SetAlignment
// uses as an index.
void AlignCb(Widget, XtPointer client, XtPointer) {
  TableEditor_SetAlignment(g_ed.table, static_cast<int>(reinterpret_cast<intptr_t>(client)));
}

// Switches the whole table to shadow frames; the border masks of the cells are not touched.
void ShadowCb(Widget, XtPointer, XtPointer) {
  if (Live(g_ed.table)) XtVaSetValues(g_ed.table, XsNcellBorderType, XsSHADOW_CELL_FRAME, nullptr);
}

void LineCb(Widget button, XtPointer, XtPointer) { LineEditor_Create(XtParent(button)); }

// Opens the font editor with the font of the last pair in the record's alias list, or with null
// when the list is empty.
void FontCb(Widget button, XtPointer, XtPointer) {
  WidRec *w = g_ed.w;
  if (!w) return;
  FontAliasRec **pairs = TableAliases(w);
  const char *last = nullptr;
  for (FontAliasRec **p = pairs; p && *p; p++) last = (*p)->Font;
  TableFontEditor_Create(XtParent(button), w, last);
}

void IndicatorCb(Widget, XtPointer client, XtPointer) {
  if (!Live(g_ed.table)) return;
  Boolean want = client ? True : False;
  Boolean shown = False;
  XtVaGetValues(g_ed.table, XsNshowIndicator, &shown, nullptr);
  // Both sides are reduced to True or False before the comparison, and the resource is set only on
  // a real change, so choosing the current state again does nothing.
  if ((shown ? True : False) != want) XtVaSetValues(g_ed.table, XsNshowIndicator, want, nullptr);
}

/* ---- popup menu ---------------------------------------------------------- */

/* Reads the selection's texts into the buffer; false (buffer unchanged)
   when they cannot be read. */
bool TakeTexts(const Block &b) {
  String **texts = XsTableGetCellStringArea(g_ed.table, b.sr, b.sc, b.er, b.ec);
  if (!texts) return false;
  // The old texts are freed while rows and columns still describe them; only then do the new
  // block's texts and size move in. The buffer owns the returned array from here on.
  FreeTexts();
  g_buf.texts = texts;
  g_buf.rows = b.rows();
  g_buf.columns = b.columns();
  g_buf.row = b.sr;
  g_buf.column = b.sc;
  return true;
}

// Blanks the block the buffer was taken from, using the stored origin and size and not the current
// selection.
void EmptySource(Boolean notify) {
  for (int r = 0; r < g_buf.rows; r++)
    for (int c = 0; c < g_buf.columns; c++)
      XsTableSetCellString(g_ed.table, g_buf.row + r, g_buf.column + c, const_cast<char *>(""),
                           notify);
}

// Cut and copy both only read the texts here; a cut empties its source when it is pasted. The
// operation is set last, so a failed read leaves the earlier operation and texts pending.
void ContentsCutCopyCb(Widget, XtPointer client, XtPointer) {
  Block b;
  if (!Selection(g_ed.table, &b)) return;
  if (!TakeTexts(b)) {
    XtWarning("Fehler beim lesen des Tabelleninhaltes!");
    return;
  }
  g_buf.operation = static_cast<int>(reinterpret_cast<intptr_t>(client));
}

// Only the selection's top left cell matters, the size comes from the buffer. After a cut the
// texts are used up; after a copy they stay and can be pasted again.
void ContentsPasteCb(Widget, XtPointer, XtPointer) {
  Block b;
  if (!g_buf.texts || !Selection(g_ed.table, &b)) return;
  bool cut = g_buf.operation == OP_CONTENTS_CUT;
  /* A target that does not fit would lose the cut texts: nothing changes
     and the buffer stays. */
  if (!Fits(g_ed.table, b.sr, b.sc, g_buf.rows, g_buf.columns)) {
    XtWarning("Fehler beim einfuegen des Textes!");
    return;
  }
  // The source is emptied before the texts are written because the two blocks may overlap. With
  // rows 1 and 2 cut and pasted at row 2, emptying afterwards would wipe the text just written to
  // row 2.
  if (cut) EmptySource(False);
  if (!XsTableSetCellStringArea(g_ed.table, b.sr, b.sc, b.sr + g_buf.rows - 1,
                                b.sc + g_buf.columns - 1, g_buf.texts, True))
    XtWarning("Fehler beim einfuegen des Textes!");
  if (cut) {
    FreeTexts();
    g_buf.operation = OP_NONE;
  }
}

// The deleted texts are kept in the buffer, so a following contents paste can put them back. As
// the operation is not a cut, that paste empties nothing and can be repeated.
void ContentsDeleteCb(Widget, XtPointer, XtPointer) {
  g_buf.operation = OP_CONTENTS_DELETE;
  Block b;
  if (!Selection(g_ed.table, &b) || !TakeTexts(b)) return;
  EmptySource(True);
}

// Remembers only where the block lies; the cells themselves are read from the table at paste time.
// Dropping the texts makes a contents paste do nothing until texts are taken again.
void CellCutCopyCb(Widget, XtPointer client, XtPointer) {
  g_buf.operation = static_cast<int>(reinterpret_cast<intptr_t>(client));
  FreeTexts();
  Block b;
  if (!Selection(g_ed.table, &b)) return;
  g_buf.row = b.sr;
  g_buf.column = b.sc;
  g_buf.rows = b.rows();
  g_buf.columns = b.columns();
}

// Moves or copies the remembered block to the selection's top left cell. A cut is cleared after
// the move, so a second paste does nothing, while a copy stays pending.
void CellPasteCb(Widget, XtPointer, XtPointer) {
  Block b;
  if (!Selection(g_ed.table, &b)) return;
  if (g_buf.operation == OP_CELL_CUT) {
    XsTableMoveCells(g_ed.table, g_buf.row, g_buf.column, g_buf.columns, g_buf.rows, b.sr, b.sc,
                     False);
    g_buf.operation = OP_NONE;
  } else if (g_buf.operation == OP_CELL_COPY) {
    XsTableCopyCells(g_ed.table, g_buf.row, g_buf.column, g_buf.columns, g_buf.rows, b.sr, b.sc,
                     True);
  }
}

void CellDeleteCb(Widget, XtPointer, XtPointer) {
  g_buf.operation = OP_CELL_DELETE;
  Block b;
  if (!Selection(g_ed.table, &b)) return;
  if (!XsTableRemoveCells(g_ed.table, b.sr, b.sc, b.er, b.ec))
    XtWarning("Fehler beim loeschen der Zellen!");
}

/* ---- building ------------------------------------------------------------ */

Widget Item(Widget menu, const char *name, long labelId, XtCallbackProc cb, intptr_t data) {
  XmString label = EdText(GetMessage(labelId));
  Widget item = XtVaCreateManagedWidget(name, xmPushButtonWidgetClass, menu, XmNlabelString,
                                        label, nullptr);
  XmStringFree(label);
  if (cb) XtAddCallback(item, XmNactivateCallback, cb, reinterpret_cast<XtPointer>(data));
  return item;
}

/* A cascade of the menu with its own pulldown; answers the pulldown. */
Widget Cascade(Widget menu, const char *name, long labelId, Widget *cascade = nullptr) {
  // The pulldown is made first because the cascade button needs it as its XmNsubMenuId.
  Widget pulldown = XmCreatePulldownMenu(menu, const_cast<char *>("pulldown"), nullptr, 0);
  XmString label = EdText(GetMessage(labelId));
  Widget c = XtVaCreateManagedWidget(name, xmCascadeButtonWidgetClass, menu, XmNlabelString, label,
                                     XmNsubMenuId, pulldown, nullptr);
  XmStringFree(label);
  if (cascade) *cascade = c;
  return pulldown;
}

void PostPopupHandler(Widget w, XtPointer menu, XEvent *event, Boolean *dispatch) {
  QPostPopupMenu(w, menu, event, dispatch);
}

// Clears the shared state when the dialog is destroyed. The form is compared because Xt can run
// destroy callbacks late: if another dialog has taken over g_ed by then, its state must survive.
void ForgetEditorCb(Widget form, XtPointer, XtPointer) {
  if (g_ed.form != form) return;
  g_ed = Editor();
  ResetBuffer();
}

}  // namespace

// Builds the dialog from the record's values. While a dialog is open, a second call returns that
// form and ignores the record passed in. Null without a parent or record.
Widget TableEditor_Create(Widget parent, WidRec *w) {
  if (!parent || !w) return nullptr;
  if (Live(g_ed.form)) return g_ed.form; /* modal: one at a time */
  /* The window manager's close is Dismiss. */
  Widget form = EdDialog(parent, "Tabellen Editor", 765, 508, true, DismissCb);
  g_ed.form = form;
  g_ed.w = w;
  XtAddCallback(form, XmNdestroyCallback, ForgetEditorCb, nullptr);

  Widget bar = XmCreateMenuBar(form, const_cast<char *>("menuBar"), nullptr, 0);
  XtVaSetValues(bar, XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM,
                XmNrightAttachment, XmATTACH_FORM, nullptr);
  Widget file = Cascade(bar, "cascadeButton1", EXIT_DIALOG);
  Item(file, "cascadeButton11", SPREAD_OK, AcceptCb, 0);
  Item(file, "cascadeButton12", SPREAD_CANCEL, DismissCb, 0);
  Widget format = Cascade(bar, "cascadeButton17", SPREAD_FORMAT);
  Item(format, "cascadeButton18", SPREAD_FONT, FontCb, 0);
  Widget align = Cascade(format, "cascadeButton19", TEXTALIGNMENT);
  Item(align, "cascadeButton21", ALIGNLEFT, AlignCb, 0);
  Item(align, "cascadeButton22", TEXT_CENTER, AlignCb, 1);
  Item(align, "cascadeButton23", ALIGNRIGHT, AlignCb, 2);
  Widget border = Cascade(format, "cascadeButton20", SPREAD_BORDER);
  Item(border, "cascadeButton24", CELL_SHADOW, ShadowCb, 0);
  Item(border, "cascadeButton25", CELL_BORDER, LineCb, 0);
  Widget indicator = Cascade(bar, "cascadeButton14", SPREAD_INDICATOR);
  Item(indicator, "cascadeButton15", SPREAD_ON, IndicatorCb, 1);
  Item(indicator, "cascadeButton16", SPREAD_OFF, IndicatorCb, 0);
  XmString helpLabel = EdText(GetMessage(HELP));
  Widget help = XtVaCreateManagedWidget("cascadeButton5", xmCascadeButtonWidgetClass, bar,
                                        XmNlabelString, helpLabel, nullptr);
  XmStringFree(helpLabel);
  XtAddCallback(help, XmNactivateCallback, HelpPageCb,
                const_cast<char *>("xstable_programmierung.html"));
  // Motif places the menu bar's help widget at the far end, apart from the other entries.
  XtVaSetValues(bar, XmNmenuHelpWidget, help, nullptr);
  XtManageChild(bar);

  // The arguments are collected in a vector because the font list is passed only when the record
  // has one. The table hangs below the menu bar, which therefore has to exist already.
  std::vector<Arg> args;
  TypeAddArg(args, XmNtopAttachment, XmATTACH_WIDGET);
  TypeAddArg(args, XmNtopWidget, reinterpret_cast<XtArgVal>(bar));
  TypeAddArg(args, XmNleftAttachment, XmATTACH_FORM);
  TypeAddArg(args, XmNrightAttachment, XmATTACH_FORM);
  TypeAddArg(args, XmNbottomAttachment, XmATTACH_FORM);
  TypeAddArg(args, XsNrowNumber, PayloadInt(w, TABLE_ROWS_WORD));
  TypeAddArg(args, XsNcolumnNumber, PayloadInt(w, TABLE_COLUMNS_WORD));
  TypeAddArg(args, XsNshowIndicator, PayloadInt(w, TABLE_INDI_WORD) ? True : False);
  TypeAddArg(args, XsNcellBorderType,
             PayloadInt(w, TABLE_SHAD_WORD) ? XsSHADOW_CELL_FRAME : XsLINE_CELL_FRAME);
  TypeAddArg(args, XsNrowGeometry, reinterpret_cast<XtArgVal>(TableRowGeometry(w)));
  TypeAddArg(args, XsNcolumnGeometry, reinterpret_cast<XtArgVal>(TableColumnGeometry(w)));
  TypeAddArg(args, XsNcellData, reinterpret_cast<XtArgVal>(TableCells(w)));
  if (TableFontList(w)) TypeAddArg(args, XsNfontList, reinterpret_cast<XtArgVal>(TableFontList(w)));
  g_ed.table = XsCreateTable(form, const_cast<char *>("TabellenEditor"), args.data(),
                             static_cast<Cardinal>(args.size()));
  XtManageChild(g_ed.table);

  Widget popup = XmCreatePopupMenu(g_ed.table, const_cast<char *>("popupMenu"), nullptr, 0);
  Item(popup, "pushButton", CUTCONTENS, ContentsCutCopyCb, OP_CONTENTS_CUT);
  Item(popup, "pushButton", COPYCONTENS, ContentsCutCopyCb, OP_CONTENTS_COPY);
  Item(popup, "pushButton", PASTECONTENS, ContentsPasteCb, 0);
  Item(popup, "pushButton", DELETECONTENS, ContentsDeleteCb, 0);
  XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, popup, nullptr);
  Item(popup, "pushButton", CUTCELL, CellCutCopyCb, OP_CELL_CUT);
  Item(popup, "pushButton", COPYCELL, CellCutCopyCb, OP_CELL_COPY);
  Item(popup, "pushButton", PASTECELL, CellPasteCb, 0);
  Item(popup, "pushButton", DELETECELL, CellDeleteCb, 0);
  // The same popup serves the form and the table, so a press on either one is offered to the
  // handler.
  XtAddEventHandler(form, ButtonPressMask, False, PostPopupHandler, popup);
  XtAddEventHandler(g_ed.table, ButtonPressMask, False, PostPopupHandler, popup);

  // A block remembered from an earlier table says nothing about this one, so editing starts with
  // an empty buffer and no border bits.
  ResetBuffer();
  g_lineMask = 0;
  XtManageChild(form);
  return form;
}

// Does nothing when no editor is open, so it can be called at any time.
void TableEditorCloseAll(void) {
  if (Live(g_ed.form)) QCloseDialog(g_ed.form);
}

// The table of the open editor, or null; TableFontEditor_Take relies on that null to work on the
// record alone.
Widget TableEditor_GetTable(void) { return Live(g_ed.table) ? g_ed.table : nullptr; }

// Alignments outside 0 to 2 are ignored, which also keeps the index inside kAlign.
void TableEditor_SetAlignment(Widget table, int alignment) {
  static const int kAlign[3] = {XmALIGNMENT_BEGINNING, XmALIGNMENT_CENTER, XmALIGNMENT_END};
  if (alignment < 0 || alignment > 2) return;
  ChangeSelectedCells(table, XsALIGNMENT_MASK,
                      [&](XsCellDataList c) { c->alignment = kAlign[alignment]; });
}

// Replaces the whole mask of each selected cell that has data: sides missing from the new mask
// lose their line, and 0 removes all of them.
void TableEditor_SetBorderMask(Widget table, unsigned long mask) {
  ChangeSelectedCells(table, XsBORDERMASK_MASK, [&](XsCellDataList c) { c->bordermask = mask; });
}

// Callers pass an alias text held by the record, because the pointer itself is put into the cell
// data.
void TableEditor_SetTag(Widget table, const char *tag) {
  ChangeSelectedCells(table, XsTAG_MASK,
                      [&](XsCellDataList c) { c->tag = const_cast<char *>(tag); });
}

/* ---- the cell line editor -------------------------------------------------- */

namespace {

/* One toggle per side and style: its widget name, bit and the name of the
   other style's toggle of the same side. */
struct LineToggle {
  const char *name;
  unsigned long bit;
  const char *other;
  long label;
};
// The entries come in pairs, single then double, for top, bottom, left and right. The order must
// match the places in LineEditor_Create, and each entry's third field must name its partner.
const LineToggle kLineToggles[8] = {
    {"toggleButton1", XsBORDER_TOP, "toggleButton6", CELL_SINGLE},
    {"toggleButton6", XsBORDER_DOUBLE_TOP, "toggleButton1", CELL_DOUBLE},
    {"toggleButton4", XsBORDER_BOTTOM, "toggleButton8", CELL_SINGLE},
    {"toggleButton8", XsBORDER_DOUBLE_BOTTOM, "toggleButton4", CELL_DOUBLE},
    {"toggleButton3", XsBORDER_LEFT, "toggleButton7", CELL_SINGLE},
    {"toggleButton7", XsBORDER_DOUBLE_LEFT, "toggleButton3", CELL_DOUBLE},
    {"toggleButton2", XsBORDER_RIGHT, "toggleButton5", CELL_SINGLE},
    {"toggleButton5", XsBORDER_DOUBLE_RIGHT, "toggleButton2", CELL_DOUBLE},
};

// The drawing area of the line editor that was opened last; its destroy callback sets this back to
// null.
Widget g_preview = nullptr;

// Keeps the mask in step with the toggles and allows at most one style per side.
void LineToggleCb(Widget toggle, XtPointer client, XtPointer) {
  const LineToggle *t = static_cast<const LineToggle *>(client);
  if (XmToggleButtonGetState(toggle)) {
    g_lineMask |= t->bit;
    Widget other = XtNameToWidget(XtParent(toggle), t->other);
    // The last True makes the partner call this function too, where it takes the else branch and
    // clears its own bit. With single top on, pressing double top adds the double bit and then
    // removes XsBORDER_TOP.
    if (other && XmToggleButtonGetState(other)) XmToggleButtonSetState(other, False, True);
  } else {
    g_lineMask &= ~t->bit;
  }
  // Zero width and height clear the whole window, and the final True asks for an Expose event, so
  // PreviewExposeCb redraws with the new mask. Before the widget is realized there is no window to
  // clear.
  if (Live(g_preview) && XtIsRealized(g_preview))
    XClearArea(XtDisplay(g_preview), XtWindow(g_preview), 0, 0, 0, 0, True);
}

// Gives back the GC that PreviewExposeCb stored in the user data; it is null if the area was never
// exposed. g_preview is cleared only if it still names this area, not that of a newer line editor.
void ReleaseGcCb(Widget area, XtPointer, XtPointer) {
  XtPointer gc = nullptr;
  XtVaGetValues(area, XmNuserData, &gc, nullptr);
  if (gc) XtReleaseGC(area, static_cast<GC>(gc));
  if (area == g_preview) g_preview = nullptr;
}

void PreviewExposeCb(Widget area, XtPointer, XtPointer) {
  if (!XtIsRealized(area)) return;
  XtPointer data = nullptr;
  XtVaGetValues(area, XmNuserData, &data, nullptr);
  GC gc = static_cast<GC>(data);
  // The GC is fetched on the first expose and kept in the widget's user data for later ones.
  // XtGetGC hands out shared, read-only GCs, so it must not be changed and goes back through
  // XtReleaseGC.
  if (!gc) {
    Pixel fg = 0, bg = 0;
    XtVaGetValues(area, XmNforeground, &fg, XmNbackground, &bg, nullptr);
    XGCValues values;
    values.foreground = fg;
    values.background = bg;
    gc = XtGetGC(area, GCForeground | GCBackground, &values);
    XtVaSetValues(area, XmNuserData, gc, nullptr);
  }
  // Both have to be Dimension variables, the type in which XtVaGetValues delivers width and
  // height.
  Dimension width = 0, height = 0;
  XtVaGetValues(area, XmNwidth, &width, XmNheight, &height, nullptr);
  TableEditor_DrawBorders(XtDisplay(area), XtWindow(area), gc, 0, 0, width, height, g_lineMask);
}

// Switches the table to line frames and gives the collected mask to the selected cells. With no
// toggle set the mask is 0 and clears their borders; with no selection only the frame type
// changes.
void LineOkCb(Widget button, XtPointer, XtPointer) {
  if (Live(g_ed.table)) {
    XtVaSetValues(g_ed.table, XsNcellBorderType, XsLINE_CELL_FRAME, nullptr);
    TableEditor_SetBorderMask(g_ed.table, g_lineMask);
  }
  g_lineMask = 0;
  QCloseDialog(button);
}

void LineCancelCb(Widget button, XtPointer, XtPointer) {
  g_lineMask = 0;
  QCloseDialog(button);
}

}  // namespace

// Draws the sides named in the mask along the inside edge of the rectangle. A double side gets the
// outer line as well as an inner one. An empty mask or a size below 1 draws nothing.
void TableEditor_DrawBorders(Display *dpy, Drawable d, GC gc, int x, int y, int width, int height,
                             unsigned long mask) {
  if (!mask || width < 1 || height < 1) return;
  // The last pixel inside the rectangle: x 0 and width 100 give x2 = 99. With double top and left
  // at height 50, the inner lines run from (2,2) to (99,2) and from (2,2) to (2,49).
  const int x2 = x + width - 1, y2 = y + height - 1;
  const bool top = mask & (XsBORDER_TOP | XsBORDER_DOUBLE_TOP);
  const bool bottom = mask & (XsBORDER_BOTTOM | XsBORDER_DOUBLE_BOTTOM);
  const bool left = mask & (XsBORDER_LEFT | XsBORDER_DOUBLE_LEFT);
  const bool right = mask & (XsBORDER_RIGHT | XsBORDER_DOUBLE_RIGHT);
  const bool dTop = mask & XsBORDER_DOUBLE_TOP, dBottom = mask & XsBORDER_DOUBLE_BOTTOM;
  const bool dLeft = mask & XsBORDER_DOUBLE_LEFT, dRight = mask & XsBORDER_DOUBLE_RIGHT;
  if (top) XDrawLine(dpy, d, gc, x, y, x2, y);
  if (bottom) XDrawLine(dpy, d, gc, x, y2, x2, y2);
  if (left) XDrawLine(dpy, d, gc, x, y, x, y2);
  if (right) XDrawLine(dpy, d, gc, x2, y, x2, y2);
  /* The inner line of a double side, two pixels inside; next to another
     double side it stops where that side's inner line runs, so they meet. */
  if (dTop) XDrawLine(dpy, d, gc, dLeft ? x + 2 : x, y + 2, dRight ? x2 - 2 : x2, y + 2);
  if (dBottom) XDrawLine(dpy, d, gc, dLeft ? x + 2 : x, y2 - 2, dRight ? x2 - 2 : x2, y2 - 2);
  if (dLeft) XDrawLine(dpy, d, gc, x + 2, dTop ? y + 2 : y, x + 2, dBottom ? y2 - 2 : y2);
  if (dRight) XDrawLine(dpy, d, gc, x2 - 2, dTop ? y + 2 : y, x2 - 2, dBottom ? y2 - 2 : y2);
}

// Opens the line editor. It starts with every toggle off and an empty mask, whatever borders the
// selected cells have now.
Widget LineEditor_Create(Widget parent) {
  if (!parent) return nullptr;
  g_lineMask = 0;
  Widget form = EdDialog(parent, "Linie Editor", 387, 274, true, LineCancelCb);
  Widget frame = XtVaCreateManagedWidget(
      "frame1", xmFrameWidgetClass, form, XmNshadowType, XmSHADOW_ETCHED_OUT, XmNtopAttachment,
      XmATTACH_FORM, XmNtopOffset, 10, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 10,
      XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 10, XmNbottomAttachment, XmATTACH_FORM,
      XmNbottomOffset, 55, nullptr);
  Widget inner = XtVaCreateManagedWidget("form1", xmFormWidgetClass, frame, nullptr);
  // The offsets leave a margin on each side for the toggles. Of the two closing nulls, the first
  // is the user data, meaning no GC yet, and the second ends the argument list.
  g_preview = XtVaCreateManagedWidget(
      "drawingArea", xmDrawingAreaWidgetClass, inner, XmNtopAttachment, XmATTACH_FORM,
      XmNtopOffset, 70, XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 70,
      XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 120, XmNrightAttachment, XmATTACH_FORM,
      XmNrightOffset, 120, XmNuserData, nullptr, nullptr);
  XtAddCallback(g_preview, XmNexposeCallback, PreviewExposeCb, nullptr);
  XtAddCallback(g_preview, XmNdestroyCallback, ReleaseGcCb, nullptr);
  /* Around the preview: single over double above, to the right, to the
     left and below. */
  struct Place {
    int x, y;
  } places[8] = {{120, 2},  {120, 30}, {120, 146}, {120, 172},
                 {4, 60},   {4, 90},   {246, 60},  {246, 90}};
  // Entry i of kLineToggles goes to places[i], so index 0 is single top at (120,2) and index 5
  // double left at (4,90). All toggles share one parent, which LineToggleCb needs to find the
  // partner by name.
  for (int i = 0; i < 8; i++) {
    XmString label = EdText(GetMessage(kLineToggles[i].label));
    Widget t = XtVaCreateManagedWidget(kLineToggles[i].name, xmToggleButtonWidgetClass, inner,
                                       XmNlabelString, label, XmNx, places[i].x, XmNy,
                                       places[i].y, XmNset, False, nullptr);
    XmStringFree(label);
    XtAddCallback(t, XmNvalueChangedCallback, LineToggleCb,
                  const_cast<LineToggle *>(&kLineToggles[i]));
  }
  Widget ok = EdPush(form, "pushButton1", OK, 40, 274 - 45, 90, 33);
  Widget cancel = EdPush(form, "pushButton2", CANCEL, 155, 274 - 45, 90, 33);
  Widget help = EdPush(form, "pushButton3", HELP, 270, 274 - 45, 90, 33);
  XtAddCallback(ok, XmNactivateCallback, LineOkCb, nullptr);
  XtAddCallback(cancel, XmNactivateCallback, LineCancelCb, nullptr);
  XtAddCallback(help, XmNactivateCallback, HelpPageCb,
                const_cast<char *>("xstable_programmierung.html"));
  XtManageChild(form);
  return form;
}

// The bits chosen so far; 0 again once OK or Cancel has been pressed.
unsigned long LineEditor_Mask(void) { return g_lineMask; }

/* ---- the table font editor ------------------------------------------------ */

FontAliasRec **TableFontEditor_AddAliasPair(FontAliasRec **list, FontAliasRec *pair) {
  // An alias already in the list returns the same pointer, which is how the caller recognises a
  // duplicate. Otherwise a new array is returned and the old one is left for the caller to free. A
  // null list counts as empty.
  size_t count = 0;
  for (; list && list[count]; count++)
    if (pair && pair->Alias && list[count]->Alias && strcmp(list[count]->Alias, pair->Alias) == 0)
      return list;
  // Two slots more than before, for the new pair and the closing null: a list of 2 gets 4 slots,
  // with the pair at index 2 and null at index 3.
  auto *grown =
      static_cast<FontAliasRec **>(DbgMalloc((count + 2) * sizeof(FontAliasRec *), AT));
  for (size_t i = 0; i < count; i++) grown[i] = list[i];
  grown[count] = pair;
  grown[count + 1] = nullptr;
  return grown;
}

namespace {

/* The alias text the record keeps (it outlives the tags that name it). */
const char *RecordAlias(WidRec *w, const char *alias) {
  for (FontAliasRec **p = TableAliases(w); p && *p; p++)
    if ((*p)->Alias && strcmp((*p)->Alias, alias) == 0) return (*p)->Alias;
  return nullptr;
}

}  // namespace

// Adds the font under the alias to the record's alias and font lists and tags the selected cells
// with it. An empty alias is ignored. For a known alias the font argument has no effect and only
// the tag is set.
void TableFontEditor_Take(WidRec *w, const char *font, const char *alias) {
  if (!w || !alias || !*alias) return;
  FontAliasRec *pair = DBG_NEW(FontAliasRec);
  pair->Font = DbgStrdup(font ? font : "", AT);
  pair->Alias = DbgStrdup(alias, AT);
  FontAliasRec **old = TableAliases(w);
  FontAliasRec **list = TableFontEditor_AddAliasPair(old, pair);
  Widget table = TableEditor_GetTable();
  if (list == old) {
    /* The alias is the record's already: its font is in the font list. */
    DBG_FREE(pair->Font);
    DBG_FREE(pair->Alias);
    DBG_FREE(pair);
    // The pair made above is freed by now, so the tag has to be the text of the pair the record
    // already holds.
    if (table) TableEditor_SetTag(table, RecordAlias(w, alias));
    return;
  }
  SetPayloadPointer(w, TABLE_ALIASES_WORD, list);
  // Only the old array is freed; its pairs live on in the new list, which was stored in the record
  // just before.
  DBG_FREE(old);
  // Loading needs a display, so the main window stands in when no table editor is open.
  Widget any = table ? table : GetMainWindow();
  XmFontListEntry entry =
      any ? TableLoadFontEntry(XtDisplay(any), pair->Font, pair->Alias) : nullptr;
  if (!entry) {
    XtWarning("The requested Font didn't found!");
    return;
  }
  // XmFontListAppendEntry frees the list it is given and returns a new one, so the record's word
  // must take the result at once. A null list starts a new one.
  w->Data[TABLE_FONTLIST_WORD] =
      reinterpret_cast<intptr_t>(XmFontListAppendEntry(TableFontList(w), entry));
  // The font list holds its own copy of the entry, so this one is freed here.
  XmFontListEntryFree(&entry);
  if (table) {
    // The table gets the extended font list before the cells are tagged, so that the tag already
    // names a font it knows.
    XtVaSetValues(table, XsNfontList, TableFontList(w), nullptr);
    TableEditor_SetTag(table, pair->Alias);
  }
}

namespace {

// Adapts the font editor's callback to TableFontEditor_Take; data is the record that
// TableFontEditor_Create put into the FontEditorUse.
void TakeFontCb(void *data, const char *font, const char *alias) {
  TableFontEditor_Take(static_cast<WidRec *>(data), font, alias);
}

}  // namespace

Widget TableFontEditor_Create(Widget parent, WidRec *w, const char *font) {
  if (!parent || !w) return nullptr;
  const FontEditorUse use = {TakeFontCb, w};
  return FontEditor_CreateFor(parent, font, &use);
}
