/*
 * XsTable: a spreadsheet-like Motif manager widget of libWidgets with
 * header buttons, scroll bars, an in-place input field and per-cell records.
 *
 * Rows and columns count from 1 for callers. Records and texts handed out
 * are new copies that the caller frees; records handed in are copied or only
 * read. Link with -lWidgets -lXquon -lXm -lXt -lX11 -lstdc++ -lm.
 */
#ifndef QUON_XM_TABLE_H
#define QUON_XM_TABLE_H

#include <Xm/Xm.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- widget class ------------------------------------------------------- */

extern WidgetClass xsTableWidgetClass;

typedef struct _XsTableClassRec *XsTableWidgetClass;
typedef struct _XsTableRec *XsTableWidget;

Widget XsCreateTable(Widget parent, const char *name, ArgList args, Cardinal num_args);

/* ---- resources (names as char pointers like Xt's own, for C++) -------- */

#define XsNshadowThickness XmNshadowThickness
#define XsNfontList XmNfontList
#define XsNhighlightThickness XmNhighlightThickness
#define XsNshowIndicator ((char *) "showIndicator")
#define XsNvalueChangedCallback ((char *) "valueChangedCallback")
#define XsNselectCallback ((char *) "selectCallback")
#define XsNmodifyVerifyCallback ((char *) "modifyVerifyCallback")
#define XsNmotionVerifyCallback ((char *) "motionVerifyCallback")
#define XsNcolumnNumber ((char *) "columnNumber")
#define XsNrowNumber ((char *) "rowNumber")
#define XsNvisibleRows ((char *) "visibleRows")
#define XsNvisibleRowOffset ((char *) "visibleRowOffset")
#define XsNvisibleColumns ((char *) "visibleColumns")
#define XsNvisibleColumnOffset ((char *) "visibleColumnOffset")
#define XsNselectStartRow ((char *) "selectStartRow")
#define XsNselectStartColumn ((char *) "selectStartColumn")
#define XsNselectEndRow ((char *) "selectEndRow")
#define XsNselectEndColumn ((char *) "selectEndColumn")
#define XsNrowGeometry ((char *) "rowGeometry")
#define XsNcolumnGeometry ((char *) "columnGeometry")
#define XsNrowDimensionType ((char *) "rowDimensionType")
#define XsNcolumnDimensionType ((char *) "columnDimensionType")
#define XsNeditable ((char *) "editable")
#define XsNlockUpdate ((char *) "lockUpdate")
#define XsNautoCalculate ((char *) "autoCalculate")
#define XsNscrollbarThickness ((char *) "scrollbarThickness")
#define XsNcellShadowThickness ((char *) "cellShadowThickness")
#define XsNcellBorderType ((char *) "cellBorderType")
#define XsNselectColor ((char *) "selectColor")
#define XsNgridColor ((char *) "gridColor")
#define XsNcellData ((char *) "cellData")

#define XsCShowIndicator ((char *) "ShowIndicator")
#define XsCCallback ((char *) "Callback")
#define XsCColumnNumber ((char *) "ColumnNumber")
#define XsCRowNumber ((char *) "RowNumber")
#define XsCVisibleRows ((char *) "VisibleRows")
#define XsCVisibleRowOffset ((char *) "VisibleRowOffset")
#define XsCVisibleColumns ((char *) "VisibleColumns")
#define XsCVisibleColumnOffset ((char *) "VisibleColumnOffset")
#define XsCSelectStartRow ((char *) "SelectStartRow")
#define XsCSelectStartColumn ((char *) "SelectStartColumn")
#define XsCSelectEndRow ((char *) "SelectEndRow")
#define XsCSelectEndColumn ((char *) "SelectEndColumn")
#define XsCRowGeometry ((char *) "RowGeometry")
#define XsCColumnGeometry ((char *) "ColumnGeometry")
#define XsCRowDimensionType ((char *) "RowDimensionType")
#define XsCColumnDimensionType ((char *) "ColumnDimensionType")
#define XsCEditable ((char *) "Editable")
#define XsCLockUpdate ((char *) "LockUpdate")
#define XsCAutoCalculate ((char *) "AutoCalculate")
#define XsCScrollbarThickness ((char *) "ScrollbarThickness")
#define XsCCellShadowThickness ((char *) "CellShadowThickness")
#define XsCCellBorderType ((char *) "CellBorderType")
#define XsCSelectColor ((char *) "SelectColor")
#define XsCGridColor ((char *) "GridColor")
#define XsCCellData ((char *) "CellData")

#define XsRRowColGeo ((char *) "RowColGeo")
#define XsRCellData ((char *) "CellData")

/* cellBorderType */
#define XsSHADOW_CELL_FRAME 0
#define XsLINE_CELL_FRAME 1

/* ---- cell functions ----------------------------------------------------- */

#define XsCELL_SET_REASON 0
#define XsCELL_CHANGED_REASON 2

typedef struct _XsCellProcCallbackStruct {
  int reason;
  int start_row;
  int start_column;
  int end_row;
  int end_column;
} XsCellProcCallbackStruct;

struct _XsCellData;

typedef void (*XsCellProc)(Widget table, struct _XsCellData *cell, XtPointer client_data,
                           XsCellProcCallbackStruct *call_data);

/* One function of a cell; an array of them ends with an all-zero entry. */
typedef struct _XsCellFunction {
  XsCellProc proc;
  XtPointer client_data;
  int start_row;
  int end_row;
  int start_column;
  int end_column;
} XsCellFunction;

void XsAddCellFunction(Widget w, int r, int c, XsCellProc f, XtPointer d, int sr, int sc, int er,
                       int ec);
void XsRemoveCellFunction(Widget w, int r, int c, XsCellProc f, XtPointer d, int sr, int sc, int er,
                          int ec);

/* ---- cell texts and pictures (rows and columns from 1) ------------------- */

Boolean XsTableSetCellString(Widget w, int row, int col, String value, Boolean notify);
Boolean XsTableSetCellStrings(Widget w, int st_r, int st_c, int end_r, int end_c, String *value,
                              Boolean n);
Boolean XsTableSetCellStringArea(Widget w, int st_r, int st_c, int end_r, int end_c,
                                 String **value, Boolean n);
String XsTableGetCellString(Widget w, int row, int col);
String **XsTableGetCellStringArea(Widget w, int start_row, int start_col, int end_row, int end_col);
Boolean XsTableSetCellPixmap(Widget w, int row, int col, Pixmap pixmap);

/* ---- selection and view (rows and columns from 1) ------------------------ */

Boolean XsTableSetRowHeight(Widget w, int row, Dimension width);
Boolean XsTableSetColumnWidth(Widget w, int column, Dimension width);
Boolean XsTableGetSelectedPos(Widget w, int *ret_sr, int *ret_sc, int *ret_er, int *ret_ec);
struct _XsCellData ***XsTableGetSelectedCells(Widget w, int *ret_row_count, int *ret_col_count);
Boolean XsTableSetSelection(Widget w, int start_row, int start_col, int end_row, int end_col);
Boolean XsTableReleaseSelection(Widget w);
Boolean XsTableSetVisibleRowOffset(Widget w, int row);
Boolean XsTableSetVisibleColumnOffset(Widget w, int column);
Boolean XsTableSetVisibleOffset(Widget w, int row, int column);
int XsTableGetVisibleRows(Widget w);
int XsTableGetVisibleColumns(Widget w);
Boolean XsTableGetFirstVisibleCellPos(Widget w, int *ret_row, int *ret_col);

/* ---- table text file: one line per row, a tab after every field ---------- */

/* XsTableReadFile reads only a plain file. XsTableWriteFile writes wherever
   fopen(path, "w") writes: a plain file is replaced whole (or written in
   place where its folder cannot take a new file beside it or another
   user's file would change hands), a character device and a FIFO that a
   process reads are written, and a FIFO that nobody reads answers False at
   once. */

Boolean XsTableWriteFile(Widget w, char *path);
Boolean XsTableReadFile(Widget w, char *path);

/* ---- cell records ------------------------------------------------------- */

/* datatype */
#define XsSTRING_TYPE 0
#define XsPIXMAP_TYPE 1

/* bordermask: which lines of a line frame are drawn */
#define XsBORDER_TOP 0x01
#define XsBORDER_BOTTOM 0x02
#define XsBORDER_LEFT 0x04
#define XsBORDER_RIGHT 0x08
#define XsBORDER_DOUBLE_TOP 0x10
#define XsBORDER_DOUBLE_BOTTOM 0x20
#define XsBORDER_DOUBLE_LEFT 0x40
#define XsBORDER_DOUBLE_RIGHT 0x80

/*
 * One cell. `text`, `pixmap`, `functions` and `dependants` belong to the
 * record; the records listed in `dependants` and the `tag` text do not.
 */
typedef struct _XsCellData {
  int row;                         /* 1-based */
  int column;                      /* 1-based */
  int datatype;                    /* XsSTRING_TYPE or XsPIXMAP_TYPE */
  int changeable;                  /* the input field may change it */
  int alignment;                   /* XmALIGNMENT_BEGINNING ... _END */
  int margin_width;                /* pixels free left and right */
  char *tag;                       /* font-list tag of the text */
  unsigned long bordermask;        /* XsBORDER_... bits */
  XmString text;                   /* text of a string cell */
  Pixmap pixmap;                   /* picture, or the rendered text */
  XsCellFunction *functions;       /* ends with an all-zero entry */
  struct _XsCellData **dependants; /* NULL-terminated */
  struct _XsCellData *next;        /* next record of the chain */
  XtPointer user_data;             /* never read by the widget */
} XsCellData, *XsCellDataList;

XsCellDataList XsAllocCellData(int num);
XsCellDataList **XsAllocAndInitCellDataField(int rows, int columns);
void XsFreeCellDataList(Widget w, XsCellDataList list);
void XsRemoveCellDataFromList(Widget w, XsCellDataList cell);
void XsInsertCellData(Widget w, XsCellDataList cell);
XsCellDataList XsSortCellDataList(XsCellDataList list);
XsCellDataList XsConvertStringArrayToCellData(XsCellDataList head, char ***txt, char *tag, int sr,
                                              int nr, int sc, int nc);
XsCellDataList XsConvertStringListToCellData(XsCellDataList head, char **txt, char *tag, int sr,
                                             int nr, int sc, int nc);
char *XsCellGetText(XsCellDataList cell);

/* Fields taken by the record setters; 0 (or XsNO_REDRAW_MASK alone)
   takes all six. */
#define XsMARGIN_WIDTH_MASK 0x02UL
#define XsBORDERMASK_MASK 0x04UL
#define XsALIGNMENT_MASK 0x08UL
#define XsTAG_MASK 0x10UL
#define XsDATATYPE_MASK 0x20UL
#define XsCHANGEABLE_MASK 0x40UL
#define XsNO_REDRAW_MASK 0x80000000UL

/* Cell records by program (rows and columns from 1); the given records
   stay the caller's, the returned copies and arrays become the caller's. */
Boolean XsTableSetCell(Widget w, int row, int col, XsCellDataList cell, unsigned long mask);
Boolean XsTableSetCells(Widget w, int sr, int sc, int er, int ec, XsCellDataList **cell,
                        unsigned long mask);
Boolean XsTableSetCellsByReference(Widget w, int sr, int sc, int er, int ec, XsCellDataList c,
                                   unsigned long m);
XsCellDataList XsTableGetCell(Widget w, int row, int col);
XsCellDataList **XsTableGetCells(Widget w, int start_row, int start_col, int end_row, int end_col);

/* Copying, moving and emptying cells and blocks; copies and moves carry a
   cell's functions along, their blocks shifted by the same distance. */
Boolean XsTableCopyCell(Widget w, int src_r, int src_c, int des_r, int des_c, Boolean notify);
Boolean XsTableMoveCell(Widget w, int src_r, int src_c, int des_r, int des_c, Boolean notify);
Boolean XsTableCopyCells(Widget w, int src_r, int src_c, int width, int height, int des_r,
                         int des_c, Boolean notify);
Boolean XsTableMoveCells(Widget w, int src_r, int src_c, int width, int height, int des_r,
                         int des_c, Boolean notify);
Boolean XsTableRemoveCell(Widget w, int row, int column);
Boolean XsTableRemoveCells(Widget w, int start_row, int start_col, int end_row, int end_col);
Boolean XsTableRemoveAll(Widget widget);

/* ---- row and column geometry ------------------------------------------- */

/* One row height or column width; the resources take a NULL-terminated
   array of pointers to such entries, each allocated with XtMalloc. */
typedef struct _XsRowColGeo {
  int number;          /* 1-based row or column */
  Dimension dimension; /* height or width */
} XsRowColGeo, *XsRowColGeoList;

void XsFreeRowColGeoList(XsRowColGeoList *list);
void XsSortRowColGeo(XsRowColGeoList *list);

/* ---- call data ---------------------------------------------------------- */

/* valueChangedCallback, modifyVerifyCallback, motionVerifyCallback; the
   first eight fields are those of XmTextVerifyCallbackStruct. */
typedef struct _XsTableTextVerifyCallbackStruct {
  int reason;
  XEvent *event;
  Boolean doit;
  XmTextPosition currInsert, newInsert;
  XmTextPosition startPos, endPos;
  XmTextBlock text;
  Widget text_wid;
  int row;
  int column;
  XsCellDataList cell;
} XsTableTextVerifyCallbackStruct;

#define XsCR_SELECT 50

/* selectCallback */
typedef struct _XsTableSelectCallbackStruct {
  int reason;
  XEvent *event;
  int start_row;
  int start_column;
  int end_row;
  int end_column;
} XsTableSelectCallbackStruct;

#ifdef __cplusplus
}
#endif

#endif /* QUON_XM_TABLE_H */
