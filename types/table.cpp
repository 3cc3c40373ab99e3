/*
 * Implements the table widget type on top of the shared record and payload helpers.
 * TableClassMessage is the entry point: it handles save, load, free and copy around ClassFallback,
 * and hands other messages to ExtraDispatch with kHandlers, which names the functions for
 * creation, the attribute page and code generation. A table's state lives in its record's payload
 * words: four plain numbers, plus owned pointers to cells, row and column geometry, font list and
 * aliases. The Table setters and FreeContents replace or release those pointers. SaveContents and
 * LoadContents must keep the same key order. The open page's two number fields are also kept in
 * file-level variables for the editor button.
 */
#include "types/table.h"

#include "types/host.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/formrows.h"
#include "foundation/uihelpers.h"
#include "foundation/windows.h"
#include "model/codewriter.h"
#include "model/fileops.h"
#include "model/resources.h"
#include "model/tablelists.h"
#include "types/extrakit.h"
#include "types/pagekit.h"
#include "types/typekit.h"
#include "types/typetable.h"
#include <Xm/XQuon.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Expands to two arguments, file and line, so a call written with AT passes the place where it
// stands.
#define AT __FILE__, __LINE__

namespace {

// The four named rows are numbers that the payload table can describe by itself. The rows without
// a key only mark words as owned; their contents are written, read, freed and copied by
// SaveContents, LoadContents, FreeContents and CopyContents.
const PayloadField kTableFields[] = {
    {"Table.Zeilen", TABLE_ROWS_WORD, PAYLOAD_INT, 0, TABLE_READ_CODE},
    {"Table.Spalten", TABLE_COLUMNS_WORD, PAYLOAD_INT, 0, TABLE_READ_CODE},
    {"Table.Indi", TABLE_INDI_WORD, PAYLOAD_INT, 0, TABLE_READ_CODE},
    {"Table.Shad", TABLE_SHAD_WORD, PAYLOAD_INT, 0, TABLE_READ_CODE},
    {nullptr, TABLE_CELLS_WORD, PAYLOAD_OWNED},
    {nullptr, TABLE_ROWGEO_WORD, PAYLOAD_OWNED},
    {nullptr, TABLE_COLGEO_WORD, PAYLOAD_OWNED},
    {nullptr, TABLE_FONTLIST_WORD, PAYLOAD_OWNED},
    {nullptr, TABLE_ALIASES_WORD, PAYLOAD_OWNED},
};

// Names this type both in the payload table and in the report when a project read is aborted.
const char *const kModule = "table";

const char *const kCallbacks[] = {"destroyCallback",      "helpCallback",
                                  "modifyVerifyCallback", "motionVerifyCallback",
                                  "selectCallback",       "valueChangedCallback"};
// Runs parallel to kAccess: entry i here declares the member that entry i there reads, for example
// "int row" and "cbs->row" at index 9. Add or move entries in both arrays together.
const char *const kMembers[] = {"int reason",
                                "XEvent *event",
                                "Boolean doit",
                                "XmTextPosition  currInsert",
                                "XmTextPosition newInsert",
                                "XmTextPosition  startPos",
                                "XmTextPosition endPos",
                                "XmTextBlock     text",
                                "Widget text_wid",
                                "int row",
                                "int column",
                                "XsCellDataList cell"};
const char *const kAccess[] = {"cbs->reason",   "cbs->event", "cbs->doit",     "cbs->currInsert",
                               "cbs->newInsert", "cbs->startPos", "cbs->endPos", "cbs->text",
                               "cbs->text_wid", "cbs->row",   "cbs->column",   "cbs->cell"};
// Long prototypes are split into adjacent literals that the compiler joins into one entry, so a
// comma inside a pair would add an entry and a missing comma between prototypes would merge two.
const char *const kHelpFuncs[] = {
    "XsAddCellFunction(Widget w,int r,int c,XsCellProc f,XtPointer d,int sr,int sc,int er,int ec)",
    "XsAllocCellData(int num)",
    "XsCellGetText(XsCellDataList cell)",
    "XsConvertStringArrayToCellData(XsCellDataList h,char ***txt,char *tag,int sr,int nr,int sc,"
    "int nc)",
    "XsConvertStringListToCellData(XsCellDataList h,char **txt,char *tag,int sr,int nr,int sc,"
    "int nc)",
    "XsRemoveCellFunction(Widget w,int r,int c,XsCellProc f,XtPointer d,int sr,int sc,int er,"
    "int ec)",
    "XsTableCopyCell(Widget w,int src_r,int src_c,int des_r,int des_c,Boolean notify)",
    "XsTableCopyCells(Widget w,int src_r,int src_c,int w,int h,int des_r,int des_c,Boolean notify)",
    "XsTableGetCell(Widget w, int row, int col)",
    "XsTableGetCells(Widget w,int start_row,int start_col,int end_row,int end_col)",
    "XsTableGetCellString(Widget w,int row,int col)",
    "XsTableGetCellStringArea(Widget w,int start_row,int start_col,int end_row,int end_col)",
    "XsTableGetFirstVisibleCellPos(Widget w,int *ret_row,int *ret_col)",
    "XsTableGetSelectedCells(Widget w,int *ret_row_count,int *ret_col_count)",
    "XsTableGetSelectedPos(Widget w,int *ret_sr,int *ret_sc,int *ret_er,int *ret_ec)",
    "XsTableGetVisibleColumns(Widget w)",
    "XsTableGetVisibleRows(Widget w)",
    "XsTableMoveCell(Widget w,int src_r,int src_c,int des_r,int des_c,Boolean notify)",
    "XsTableMoveCells(Widget w,int src_r,int src_c,int w,int h,int des_r,int des_c,Boolean notify)",
    "XsTableReleaseSelection(Widget w)",
    "XsTableRemoveAll(Widget widget)",
    "XsTableRemoveCell(Widget w,int row,int column)",
    "XsTableRemoveCells(Widget w,int start_row,int start_col,int end_row,int end_col)",
    "XsTableSetCell(Widget w, int row, int col, XsCellDataList cell, unsigned long mask)",
    "XsTableSetCells(Widget w,int sr,int sc,int er,int ec,XsCellDataList **cell,unsigned long "
    "mask)",
    "XsTableSetCellsByReference(Widget w,int sr,int sc,int er,int ec,XsCellDataList c,unsigned "
    "long m)",
    "XsTableSetCellPixmap(Widget w,int row,int col,Pixmap pixmap)",
    "XsTableSetCellString(Widget w,int row,int col,String value,Boolean notify)",
    "XsTableSetCellStringArea(Widget w,int st_r,int st_c,int end_r,int end_c,String **value,"
    "Boolean n)",
    "XsTableSetCellStrings(Widget w,int st_r,int st_c,int end_r,int end_c,String *value,Boolean n)",
    "XsTableSetColumnWidth(Widget w, int column, Dimension width)",
    "XsTableSetRowHeight(Widget w, int row, Dimension width)",
    "XsTableSetSelection(Widget w,int start_row,int start_col,int end_row,int end_col)",
    "XsTableSetVisibleColumnOffset(Widget w, int column)",
    "XsTableSetVisibleOffset(Widget w, int row, int column)",
    "XsTableSetVisibleRowOffset(Widget w, int row)"};

// The counts are written by hand: 6 callbacks, 12 members with their 12 access expressions, and 36
// prototypes. They must change together with the arrays, because the arrays carry no end marker.
const ExtraTables kTables = {kCallbacks, 6,  "XsTableTextVerifyCallbackStruct",
                             "selectCallback", kMembers, kAccess, 12, kHelpFuncs, 36};

/* The text of a cell as the project file and the generated code hold it: the
   segments joined, a line break at each separator; "" without text. */
std::string CellText(XmString text) {
  if (!text) return std::string();
  char *plain = QStringGetText(text);
  // A null result from the conversion becomes an empty string, so callers get a usable std::string
  // in either case. The plain text is released with free, not with DbgFree.
  std::string out = plain ? plain : "";
  free(plain);
  return out;
}

/* A cell's font-list tag; an unset tag stands for the default one. */
const char *CellTag(const XsCellData *cell) {
  return cell->tag && *cell->tag ? cell->tag : XmFONTLIST_DEFAULT_TAG;
}

// Fills a new record with its name, 25 rows, 25 columns and the indicator on. The shadow word is
// left as the record came.
int New(WidRec *w) {
  TypeNameRecord(w, "table");
  SetPayloadInt(w, TABLE_ROWS_WORD, 25);
  SetPayloadInt(w, TABLE_COLUMNS_WORD, 25);
  SetPayloadInt(w, TABLE_INDI_WORD, 1);
  return 1;
}

// Adds what both creation paths share: the geometry and the record's own address as user data,
// which lets code holding only the widget get back to its record.
void AddPlace(std::vector<Arg> &args, WidRec *w) {
  TypeAddGeometry(args, w, true);
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
}

// Creates a plain 25 by 25 table without cells, geometry or fonts. The numbers are written to the
// record as well, replacing what it held, so that the record and the live widget agree. Returns 0
// without a parent or when no widget came out.
int CreateBare(Widget parent, WidRec *w) {
  if (!parent) return 0;
  SetPayloadInt(w, TABLE_ROWS_WORD, 25);
  SetPayloadInt(w, TABLE_COLUMNS_WORD, 25);
  std::vector<Arg> args;
  AddPlace(args, w);
  TypeAddArg(args, XsNrowNumber, 25);
  TypeAddArg(args, XsNcolumnNumber, 25);
  w->Live = XsCreateTable(parent, const_cast<char *>("table"), args.data(),
                          static_cast<Cardinal>(args.size()));
  return w->Live ? 1 : 0;
}

// Creates the table from everything the record holds. The cell, geometry and font pointers passed
// here are the record's own, not copies made for the call.
int AddFull(Widget parent, WidRec *w) {
  if (!parent) return 0;
  std::vector<Arg> args;
  AddPlace(args, w);
  TypeAddArg(args, XsNrowNumber, PayloadInt(w, TABLE_ROWS_WORD));
  TypeAddArg(args, XsNcolumnNumber, PayloadInt(w, TABLE_COLUMNS_WORD));
  // The font list is passed only when there is one; null cells or geometry are passed on as they
  // are.
  if (TableFontList(w)) TypeAddArg(args, XsNfontList, reinterpret_cast<XtArgVal>(TableFontList(w)));
  TypeAddArg(args, XsNcellData, reinterpret_cast<XtArgVal>(TableCells(w)));
  TypeAddArg(args, XsNshowIndicator, PayloadInt(w, TABLE_INDI_WORD) ? True : False);
  // A nonzero shadow word selects the shadow frame, zero the line frame. Generate follows the same
  // rule but writes only the line case.
  TypeAddArg(args, XsNcellBorderType,
             PayloadInt(w, TABLE_SHAD_WORD) ? XsSHADOW_CELL_FRAME : XsLINE_CELL_FRAME);
  TypeAddArg(args, XsNrowGeometry, reinterpret_cast<XtArgVal>(TableRowGeometry(w)));
  TypeAddArg(args, XsNcolumnGeometry, reinterpret_cast<XtArgVal>(TableColumnGeometry(w)));
  // The lambda adapts XsCreateTable to the creator signature expected here. Success is then read
  // from w->Live, not from a return value.
  TypeCreateWithResources(
      parent, w, "table",
      [](Widget p, char *n, ArgList a, Cardinal c) { return XsCreateTable(p, n, a, c); }, args);
  return w->Live ? 1 : 0;
}

/* ---- the attribute page ------------------------------------------------ */

/* The page's row and column fields, also read by the editor button; a page
   of this type is never open twice at the same time. */
Widget g_rowsField = nullptr;
Widget g_columnsField = nullptr;

// Registered on both page fields. It clears a variable only when that variable still names the
// dying field, so the late destruction of an old page cannot wipe the pointers of a page opened
// since.
void ForgetFieldCb(Widget field, XtPointer, XtPointer) {
  if (field == g_rowsField) g_rowsField = nullptr;
  if (field == g_columnsField) g_columnsField = nullptr;
}

/* "Table editor": the typed numbers go to the record first, so the editor
   works on them even before OK. The editor's shell centres it over the
   page, which it then covers: no edge of the dialog shows beside its
   cells. */
void EditorCb(Widget button, XtPointer client, XtPointer) {
  auto *w = static_cast<WidRec *>(client);
  if (!w) return;
  SetPayloadInt(w, TABLE_ROWS_WORD, ExtraFieldNumber(g_rowsField));
  SetPayloadInt(w, TABLE_COLUMNS_WORD, ExtraFieldNumber(g_columnsField));
  // The button's parent is the page's form, which the editor gets as its place on screen.
  HostOpenTableEditor(XtParent(button), w);
}

// Builds the page and fills it for the current command. Slot 0 of PageFields is the row field and
// slot 1 the column field; SetWidget and SetData read the same slots, so the order must match in
// all three. Returns 0 without a form or page.
int AddDialog(Widget form, WidRec *w, MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!form || !r) return 0;
  Widget editor = CreatePushAt(form, 17, 29, 8, 10, TABLE_DESIGNER);
  CreateLabelAt(form, 17, 11, TABLE_ROW);
  r->PageFields[0] = g_rowsField = CreateTextAt(form, 24, 38, 11, 30);
  CreateLabelAt(form, 17, 13, TABLE_COL);
  r->PageFields[1] = g_columnsField = CreateTextAt(form, 24, 38, 13, 30);
  // Without these callbacks the two variables would keep pointing at destroyed widgets once the
  // page is gone.
  XtAddCallback(g_rowsField, XmNdestroyCallback, ForgetFieldCb, nullptr);
  XtAddCallback(g_columnsField, XmNdestroyCallback, ForgetFieldCb, nullptr);
  XtAddCallback(editor, XmNactivateCallback, EditorCb, w);

  // Here m->widget is the button that receives the OK callback, whereas in SetWidget the same
  // member carries the live table.
  if (m->widget) XtAddCallback(m->widget, XmNactivateCallback, HostOkCb(), w);
  if (m->helpButton)
    XtAddCallback(m->helpButton, XmNactivateCallback, HostHelpPageCb(),
                  const_cast<char *>("xstable_beschreibung.html"));

  // A new table shows 25 and 25, the numbers New puts in the record; editing shows the stored
  // ones. For other commands the fields stay as created.
  switch (HostGetCommand()) {
    case PURPOSE_NEW:
      PageShowNewNames(r, w, "table");
      TypeSetFieldText(r->PageFields[0], "25");
      TypeSetFieldText(r->PageFields[1], "25");
      break;
    case PURPOSE_EDIT:
      SetTextInt(r->PageFields[0], PayloadInt(w, TABLE_ROWS_WORD));
      SetTextInt(r->PageFields[1], PayloadInt(w, TABLE_COLUMNS_WORD));
      PageShowText(r->ResNameField, w->ResName);
      break;
    default:
      break;
  }
  return 1;
}

// Applies the typed numbers to the live table only; SetData is the counterpart that stores them in
// the record. Without a message, page or live widget there is nothing to do, and that still counts
// as success.
int SetWidget(MsgRec *m) {
  Widget live = m ? m->widget : nullptr;
  if (!m || !m->page || !IsLiveWidget(live, AT)) return 1;
  AttrDialogRec *r = m->page;
  XtVaSetValues(live, XsNrowNumber, ExtraFieldNumber(r->PageFields[0]), XsNcolumnNumber,
                ExtraFieldNumber(r->PageFields[1]), nullptr);
  return 1;
}

// Stores just the row and column numbers. The indicator and shadow words have no field on this
// page and keep their values.
int SetData(WidRec *w, MsgRec *m) {
  if (!m || !m->page) return 1;
  AttrDialogRec *r = m->page;
  SetPayloadInt(w, TABLE_ROWS_WORD, ExtraFieldNumber(r->PageFields[0]));
  SetPayloadInt(w, TABLE_COLUMNS_WORD, ExtraFieldNumber(r->PageFields[1]));
  return 1;
}

/* ---- project file -------------------------------------------------------- */

int CountCells(XsCellDataList cells) {
  int n = 0;
  for (XsCellDataList c = cells; c; c = c->next) n++;
  return n;
}

// Counts the entries before the null end of a pointer array: {a, b, null} gives 2, and a null
// array gives 0.
template <typename T>
int CountArray(T *const *array) {
  int n = 0;
  while (array && array[n]) n++;
  return n;
}

// Writes the count followed by number and dimension pairs. Rows and columns use the same pair keys
// and differ only in the count key, so the blocks must stay in their fixed order. A null array is
// written as a count of 0.
void SaveGeometry(const char *countKey, XsRowColGeoList *geometry) {
  FileOps.WriteInt(countKey, CountArray(geometry), AT);
  for (XsRowColGeoList *g = geometry; g && *g; g++) {
    FileOps.WriteUnsigned("Table.Num", static_cast<uint32_t>((*g)->number), AT);
    FileOps.WriteUShort("Table.Dim", (*g)->dimension, AT);
  }
}

// Writes nine keys per cell, then row geometry, column geometry and aliases. LoadContents reads in
// exactly this order and relies on nine as the number of keys, so a key added here must be added
// there and in its EntryBytes call.
void SaveContents(WidRec *w) {
  FileOps.WriteInt("Table.DataAnz", CountCells(TableCells(w)), AT);
  for (XsCellDataList c = TableCells(w); c; c = c->next) {
    FileOps.WriteInt("Table.Row", c->row, AT);
    FileOps.WriteInt("Table.Col", c->column, AT);
    FileOps.WriteInt("Table.DTyp", c->datatype, AT);
    FileOps.WriteInt("Table.Change", c->changeable, AT);
    FileOps.WriteInt("Table.Align", c->alignment, AT);
    FileOps.WriteInt("Table.Margin", c->margin_width, AT);
    FileOps.WriteString("Table.Tag", c->tag, AT);
    FileOps.WriteUnsigned("Table.BMask", static_cast<uint32_t>(c->bordermask), AT);
    // The text is stored flat. On loading it is rebuilt with the cell's single tag, so tags of
    // individual segments are not kept.
    FileOps.WriteString("Table.Text", CellText(c->text).c_str(), AT);
  }
  SaveGeometry("Table.RowAnz", TableRowGeometry(w));
  SaveGeometry("Table.ColAnz", TableColumnGeometry(w));
  // Only font names and aliases are written, not the font list itself, which LoadAliasFont
  // rebuilds from these pairs.
  FileOps.WriteInt("Table.AliAnz", CountArray(TableAliases(w)), AT);
  for (FontAliasRec **p = TableAliases(w); p && *p; p++) {
    FileOps.WriteString("Table.FName", (*p)->Font, AT);
    FileOps.WriteString("Table.AName", (*p)->Alias, AT);
  }
}

void FreeContents(WidRec *w);

// Does not return, so the code after a failed read can rely on its value having been filled in.
[[noreturn]] void Abort(int line) { AbortProjectRead(TABLE_READ_CODE, kModule, line); }

/* A count read from the file: refused (the read ends) when negative is not
   meant or when the rest of the file cannot hold that many entries of at
   least `entryBytes` bytes each, so nothing is allocated for a damaged
   count. Zero or less gives no entries. */
int ReadCount(const char *key, size_t entryBytes) {
  int32_t count = 0;
  if (!FileOps.ReadInt(key, &count, AT)) Abort(__LINE__);
  if (count <= 0) return 0;
  // Dividing the remaining size, instead of multiplying the count, keeps a huge count from
  // overflowing. A cell has nine keys of at least 9 characters, so EntryBytes gives 81: with 810
  // bytes left, 10 cells pass and 11 end the read.
  if (static_cast<size_t>(count) > GetProjectFileRemaining() / entryBytes) Abort(__LINE__);
  return count;
}

int32_t ReadInt(const char *key) {
  int32_t value = 0;
  if (!FileOps.ReadInt(key, &value, AT)) Abort(__LINE__);
  return value;
}

/* The shortest room an entry of `keys` keys takes in the file. */
size_t EntryBytes(int keys) { return static_cast<size_t>(keys) * strlen("Table.Row"); }

/* Each geometry pair goes into the record's array as it is read, so a read
   that ends halfway leaves only owned, null-ended arrays behind. */
void LoadGeometry(WidRec *w, const char *countKey, int word) {
  int count = ReadCount(countKey, EntryBytes(2));
  if (count == 0) return;
  // One slot more than the count, for the null end. The loop below does not write that slot, so
  // the end mark relies on DbgMalloc handing out zeroed memory.
  auto *array = static_cast<XsRowColGeoList *>(
      DbgMalloc((static_cast<size_t>(count) + 1) * sizeof(XsRowColGeoList), AT));
  SetPayloadPointer(w, word, array);
  for (int i = 0; i < count; i++) {
    uint32_t number = 0;
    uint16_t dimension = 0;
    if (!FileOps.ReadUnsigned("Table.Num", &number, AT)) Abort(__LINE__);
    if (!FileOps.ReadUShort("Table.Dim", &dimension, AT)) Abort(__LINE__);
    XsRowColGeoList entry = DBG_NEW(XsRowColGeo);
    // SaveGeometry writes the number as unsigned; the cast back restores a negative one, so -1
    // goes out as 4294967295 and comes back as -1.
    entry->number = static_cast<int>(number);
    entry->dimension = dimension;
    array[i] = entry;
  }
}

/* The font of an alias pair, loaded on the main window's display with the
   alias as its tag and appended to the record's font list; a font that does
   not load is left out. */
void LoadAliasFont(WidRec *w, const FontAliasRec *pair) {
  Widget main = GetMainWindow();
  // Without a main window there is no display to load from. The pair itself stays in the record's
  // alias array either way and is written again at the next save.
  if (!main || !pair->Font || !pair->Alias) return;
  XmFontListEntry entry = TableLoadFontEntry(XtDisplay(main), pair->Font, pair->Alias);
  if (!entry) return;
  // XmFontListAppendEntry consumes the old list and returns a new one, starting a list when there
  // was none. The word is therefore overwritten directly; TableSetFontList would free the old list
  // a second time.
  w->Data[TABLE_FONTLIST_WORD] =
      reinterpret_cast<intptr_t>(XmFontListAppendEntry(TableFontList(w), entry));
  // The list holds its own copy of the entry, so the one loaded here is still ours to free.
  XmFontListEntryFree(&entry);
}

// Reads back what SaveContents wrote, in the same order. The four numbers must already have been
// read, since their keys come first in the file.
void LoadContents(WidRec *w) {
  // The record owns what was read at every step, so a read that ends
  // halfway leaves nothing that its destructor does not free.
  FreeContents(w);

  int cells = ReadCount("Table.DataAnz", EntryBytes(9));
  // Points at the next member of the last cell read, or is null before the first one. This appends
  // in file order without walking the list; the first cell goes into the payload word instead.
  XsCellDataList *tail = nullptr;
  for (int i = 0; i < cells; i++) {
    XsCellDataList cell = DBG_NEW(XsCellData);
    if (tail)
      *tail = cell;
    else
      SetPayloadPointer(w, TABLE_CELLS_WORD, cell);
    tail = &cell->next;
    cell->row = ReadInt("Table.Row");
    cell->column = ReadInt("Table.Col");
    cell->datatype = ReadInt("Table.DTyp");
    cell->changeable = ReadInt("Table.Change");
    cell->alignment = ReadInt("Table.Align");
    cell->margin_width = ReadInt("Table.Margin");
    if (!FileOps.ReadString("Table.Tag", &cell->tag, AT)) Abort(__LINE__);
    // Read through a 32-bit variable because the cell's mask is a wider unsigned long, as the %lu
    // in GenerateCells shows.
    uint32_t mask = 0;
    if (!FileOps.ReadUnsigned("Table.BMask", &mask, AT)) Abort(__LINE__);
    cell->bordermask = mask;
    char *text = nullptr;
    if (!FileOps.ReadString("Table.Text", &text, AT)) Abort(__LINE__);
    if (text) {
      // The tag has to be read before the text, because it becomes part of the compound string.
      // Line breaks turn back into separators, so "a\nb" gives two lines again. The string keeps
      // its own copy, which is why the plain text can be freed right after.
      cell->text = XmStringCreateLtoR(text, const_cast<char *>(CellTag(cell)));
      DbgFree(text, AT);
    }
  }
  LoadGeometry(w, "Table.RowAnz", TABLE_ROWGEO_WORD);
  LoadGeometry(w, "Table.ColAnz", TABLE_COLGEO_WORD);

  int aliases = ReadCount("Table.AliAnz", EntryBytes(2));
  // The font list stays null in this case, as FreeContents cleared it at the start.
  if (aliases == 0) return;
  auto *pairs = static_cast<FontAliasRec **>(
      DbgMalloc((static_cast<size_t>(aliases) + 1) * sizeof(FontAliasRec *), AT));
  SetPayloadPointer(w, TABLE_ALIASES_WORD, pairs);
  for (int i = 0; i < aliases; i++) {
    FontAliasRec *pair = pairs[i] = DBG_NEW(FontAliasRec);
    if (!FileOps.ReadString("Table.FName", &pair->Font, AT)) Abort(__LINE__);
    if (!FileOps.ReadString("Table.AName", &pair->Alias, AT)) Abort(__LINE__);
    // Called only after both names are in, since the font is loaded by one and tagged with the
    // other.
    LoadAliasFont(w, pair);
  }
}

// Passing null to the setters frees the old contents and leaves null words behind, so a second
// call finds nothing left to free. Both loading and destroying a record rely on this.
void FreeContents(WidRec *w) {
  TableSetCells(w, nullptr);
  TableSetRowGeometry(w, nullptr);
  TableSetColumnGeometry(w, nullptr);
  TableSetFontList(w, nullptr);
  TableSetAliases(w, nullptr);
}

// Gives the copy its own contents. The words are written directly, because the setters would first
// free whatever pointers the copy holds at that moment.
void CopyContents(const WidRec *w, WidRec *copy) {
  SetPayloadPointer(copy, TABLE_CELLS_WORD, CopyTableColumns(TableCells(w)));
  SetPayloadPointer(copy, TABLE_ROWGEO_WORD, CopyIntPairArray(TableRowGeometry(w)));
  SetPayloadPointer(copy, TABLE_COLGEO_WORD, CopyIntPairArray(TableColumnGeometry(w)));
  copy->Data[TABLE_FONTLIST_WORD] =
      reinterpret_cast<intptr_t>(TableFontList(w) ? XmFontListCopy(TableFontList(w)) : nullptr);
  SetPayloadPointer(copy, TABLE_ALIASES_WORD, CopyStringPairArray(TableAliases(w)));
}

/* ---- generated code ----------------------------------------------------- */

void GenerateGeometry(FILE *f, XsRowColGeoList *geometry, const char *var, const char *index,
                      const char *resource) {
  int k = CountArray(geometry);
  // A null array emits nothing, while an array with no entries still emits a block holding only
  // the null end.
  if (!geometry) return;
  // The braces give the emitted variables their own scope, so the row block and the column block
  // can stand in the same function. The names args and n must come from the surrounding generated
  // code.
  WriteCode(f, "  {\n");
  WriteCode(f, "    XsRowColGeoList *%s = NULL;\n", var);
  WriteCode(f, "    int %s;\n\n", index);
  // The size leaves room for the null end: with two entries the generated code allocates 3 slots,
  // fills 0 and 1, and sets slot 2 to NULL.
  WriteCode(f, "    %s = (XsRowColGeoList *) XtMalloc( %d * sizeof(XsRowColGeoList) );\n", var,
            k + 1);
  WriteCode(f, "    for( %s = 0; %s < %d; %s++){\n", index, index, k, index);
  WriteCode(f, "      %s[%s] = (XsRowColGeoList) XtMalloc( sizeof(XsRowColGeo) );\n", var, index);
  WriteCode(f, "    }\n");
  for (int j = 0; j < k; j++) {
    WriteCode(f, "      %s[%d]->number = %d;\n", var, j, geometry[j]->number);
    WriteCode(f, "      %s[%d]->dimension = %d;\n", var, j, geometry[j]->dimension);
  }
  WriteCode(f, "      %s[%d] = NULL;\n", var, k);
  WriteCode(f, "    XtSetArg(args[n], %s, %s); n++;\n", resource, var);
  WriteCode(f, "  }\n");
}

/* A tag as a C expression: the quoted tag, or the default tag's macro. */
std::string TagExpression(const XsCellData *cell) {
  if (!cell->tag || !*cell->tag) return "XmFONTLIST_DEFAULT_TAG";
  return "\"" + CStringLiteralText(cell->tag) + "\"";
}

// Emits code that allocates the whole cell list in one call and then fills it cell by cell,
// stepping tmp while head keeps the start for the resource.
void GenerateCells(FILE *f, XsCellDataList cells) {
  if (!cells) return;
  WriteCode(f, "  {\n");
  WriteCode(f, "    XsCellDataList head = NULL;\n");
  WriteCode(f, "    XsCellDataList tmp = NULL;\n");
  // This count must equal the number of tmp->next steps emitted below: three cells give an
  // allocation of 3 and three filled blocks.
  WriteCode(f, "    head = tmp = XsAllocCellData( %d );\n", CountCells(cells));
  for (XsCellDataList c = cells; c; c = c->next) {
    std::string tag = TagExpression(c);
    WriteCode(f, "    tmp->row = %d;\n", c->row);
    WriteCode(f, "    tmp->column = %d;\n", c->column);
    WriteCode(f, "    tmp->tag = %s;\n", tag.c_str());
    WriteCode(f, "    tmp->text = XmStringCreateLtoR(%s\"%s\",%s);\n", NameCast(),
              CStringLiteralText(CellText(c->text).c_str()).c_str(), tag.c_str());
    // From here on a value is emitted only when it differs from what the generated code expects
    // XsAllocCellData to set: mask 15, changeable, margin 4, alignment 1 and datatype 0. A centred
    // cell, for example, gets no alignment line. If those defaults change, these tests must
    // follow.
    if (c->bordermask != 15) WriteCode(f, "    tmp->bordermask = %lu;\n", c->bordermask);
    if (c->changeable == 0) WriteCode(f, "    tmp->changeable = False;\n");
    if (c->margin_width != 4) WriteCode(f, "    tmp->margin_width = %d;\n", c->margin_width);
    if (c->alignment == 0) WriteCode(f, "    tmp->alignment = XmALIGNMENT_BEGINNING;\n");
    if (c->alignment == 2) WriteCode(f, "    tmp->alignment = XmALIGNMENT_END;\n");
    // The stored number is not written out; a nonzero datatype becomes the pixmap type.
    if (c->datatype != 0) WriteCode(f, "    tmp->datatype = XsPIXMAP_TYPE;\n");
    WriteCode(f, "    tmp = tmp->next;\n");
  }
  WriteCode(f, "    XtSetArg(args[n], XsNcellData, head); n++;\n");
  WriteCode(f, "  }\n");
}

// Emits the resource arguments first, then the create call that uses them, then the manage call.
// The emitted lines append to args and advance n, so new arguments belong before the create line.
int Generate(WidRec *w, MsgRec *m) {
  if (!m) return 1;
  FILE *f = m->file;
  const char *id = w->ID ? w->ID : "";
  WriteCode(f, "  XtSetArg(args[n], XsNrowNumber, %d); n++;\n", PayloadInt(w, TABLE_ROWS_WORD));
  WriteCode(f, "  XtSetArg(args[n], XsNcolumnNumber, %d); n++;\n",
            PayloadInt(w, TABLE_COLUMNS_WORD));
  // Only the departures are written: a shadow frame or a visible indicator produces no line here,
  // unlike AddFull, which sets both resources explicitly.
  if (PayloadInt(w, TABLE_SHAD_WORD) == 0)
    WriteCode(f, "  XtSetArg(args[n], XsNcellBorderType, XsLINE_CELL_FRAME); n++;\n");
  if (PayloadInt(w, TABLE_INDI_WORD) == 0)
    WriteCode(f, "  XtSetArg(args[n], XsNshowIndicator, FALSE); n++;\n");
  GenerateGeometry(f, TableRowGeometry(w), "row_geo", "rows", "XsNrowGeometry");
  GenerateGeometry(f, TableColumnGeometry(w), "col_geo", "cols", "XsNcolumnGeometry");
  GenerateCells(f, TableCells(w));
  // Placed after the table's own arguments and before the create call, so that what it emits still
  // precedes the widget's creation.
  GenerateResourceCode(f, w);
  WriteCode(f, "  %s = XsCreateTable(%s, %s\"%s\", args, n);\n", id, TypeParentVariable(w), NameCast(),
            CStringLiteralText(w->ResName).c_str());
  WriteCode(f, "  XtManageChild(%s);\n\n", id);
  return 1;
}

// Filled by position, so the order must follow the members of ExtraHandlers. ExtraDispatch
// receives this table for messages that TableClassMessage does not handle itself.
const ExtraHandlers kHandlers = {WT_TABLE,  New,     CreateBare, AddFull, AddDialog,
                                 SetWidget, SetData, Generate,   &kTables};

}  // namespace

// The field count is taken from the array, so a row added to kTableFields needs no change here.
const PayloadTable kTablePayload = {kModule, TABLE_WORDS, kTableFields,
                                    PayloadFieldCount(kTableFields)};

// Returns null for a missing display, alias or font name, an empty font name, or a font the server
// does not have. Otherwise the caller owns the entry and frees it, as LoadAliasFont does.
XmFontListEntry TableLoadFontEntry(Display *dpy, const char *font, const char *alias) {
  if (!dpy || !font || !*font || !alias) return nullptr;
  // Motif hands out an entry for a font it cannot load (with a warning);
  // ask the server first.
  XFontStruct *probe = XLoadQueryFont(dpy, font);
  if (!probe) return nullptr;
  // The probe only answers whether the font exists; XmFontListEntryLoad loads it again for the
  // entry.
  XFreeFont(dpy, probe);
  return XmFontListEntryLoad(dpy, const_cast<char *>(font), XmFONT_IS_FONT,
                             const_cast<char *>(alias));
}

// The record takes over the new list, so the caller must not free it afterwards. The old list is
// freed only after the word has been replaced, and setting the list already held changes nothing.
void TableSetCells(WidRec *w, XsCellDataList cells) {
  XsCellDataList old = TableCells(w);
  SetPayloadPointer(w, TABLE_CELLS_WORD, cells);
  if (old != cells) FreeTableColumns(old);
}

// Takes ownership in the same way as TableSetCells. The array must be null-ended, since CountArray
// and the loops over it stop at the null.
void TableSetRowGeometry(WidRec *w, XsRowColGeoList *geometry) {
  XsRowColGeoList *old = TableRowGeometry(w);
  SetPayloadPointer(w, TABLE_ROWGEO_WORD, geometry);
  if (old != geometry) FreeIntPairArray(old);
}

void TableSetColumnGeometry(WidRec *w, XsRowColGeoList *geometry) {
  XsRowColGeoList *old = TableColumnGeometry(w);
  SetPayloadPointer(w, TABLE_COLGEO_WORD, geometry);
  if (old != geometry) FreeIntPairArray(old);
}

// The record becomes the owner of the list, and a different one held before is freed. Callers that
// still need the old list must copy it first.
void TableSetFontList(WidRec *w, XmFontList fonts) {
  XmFontList old = TableFontList(w);
  w->Data[TABLE_FONTLIST_WORD] = reinterpret_cast<intptr_t>(fonts);
  if (old && old != fonts) XmFontListFree(old);
}

// Replaces the names only. The font list is not rebuilt from them, so a caller that changes
// aliases has to set a matching font list as well.
void TableSetAliases(WidRec *w, FontAliasRec **aliases) {
  FontAliasRec **old = TableAliases(w);
  SetPayloadPointer(w, TABLE_ALIASES_WORD, aliases);
  if (old != aliases) FreeStringPairArray(old);
}

/* The keys after the four numbers, the copy and the free go beyond what the
   payload table can say; the rest of the pattern is the shared one. */
int TableClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m) {
  if (!w) return 0;
  switch (msg) {
    case MSG_SAVE_WIDGETS:
      // The fallback goes first so that the four numbers precede the contents in the file; loading
      // keeps the same order.
      ClassFallback(WT_TABLE, msg, parent, w, m);
      SaveContents(w);
      return 1;
    case MSG_LOAD_WIDGETS:
      ClassFallback(WT_TABLE, msg, parent, w, m);
      LoadContents(w);
      return 1;
    case MSG_FREE_DATA:
      // Runs before the fallback, while the payload words still hold the pointers to be freed.
      FreeContents(w);
      return ClassFallback(WT_TABLE, msg, parent, w, m);
    case MSG_COPY_DATA:
      // Copying a record onto itself would overwrite its pointers with those of the copies and
      // lose the originals, so that case ends here, as does a missing target.
      if (!m || !m->copy || m->copy == w) return 1;
      ClassFallback(WT_TABLE, msg, parent, w, m);
      // Comes after the fallback so that the owned words of the copy end up with the pointers set
      // here.
      CopyContents(w, m->copy);
      return 1;
    default:
      return ExtraDispatch(kHandlers, msg, parent, w, m);
  }
}
