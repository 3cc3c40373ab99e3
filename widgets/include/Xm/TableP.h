/*
 * XsTable: class and instance records and the widget's internal record
 * functions, for subclasses and for the widget's own modules.
 */
#ifndef QUON_XM_TABLEP_H
#define QUON_XM_TABLEP_H

#include <Xm/ManagerP.h>
#include <Xm/Table.h>

#ifdef __cplusplus
extern "C" {
#endif

/* tableFlags */
#define TF_INACTIVE 0x01       /* no cell pressed yet */
#define TF_FIELD_WANTED 0x02   /* the input field is to be shown */
#define TF_BLOCK_SELECTED 0x04 /* a drag selected more than one cell */
#define TF_FIELD_HIDDEN 0x08   /* the field was hidden on request */
#define TF_FIELD_RESIZE 0x10   /* resize the field when it is mapped next */
#define TF_ACTIVE_HIDDEN 0x20  /* the active cell is out of view */

/* pointerMode */
#define XsPOINTER_CORNER 0
#define XsPOINTER_ROW_BORDER 1
#define XsPOINTER_COLUMN_BORDER 2
#define XsPOINTER_CELL 3

typedef struct _XsTableClassPart {
  XtPointer extension;
} XsTableClassPart;

typedef struct _XsTableClassRec {
  CoreClassPart core_class;
  CompositeClassPart composite_class;
  ConstraintClassPart constraint_class;
  XmManagerClassPart manager_class;
  XsTableClassPart table_class;
} XsTableClassRec;

extern XsTableClassRec xsTableClassRec;

/* Row and column indexes are 0-based inside the widget. */
typedef struct _XsTablePart {
  int columnNumber;
  int rowNumber;
  int borderGrabHeight;
  int borderGrabWidth;
  int visibleRowOffset;
  int visibleColumnOffset;
  int selectStartRow, selectStartColumn;
  int selectEndRow, selectEndColumn;
  int visibleRows, visibleColumns;
  XsCellDataList cellData;         /* own records, sorted by position */
  XsRowColGeoList *rowGeometry;    /* one entry per row, in pixels */
  XsRowColGeoList *columnGeometry; /* one entry per column, in pixels */
  Boolean rowDimensionType, columnDimensionType;
  Boolean showIndicator, editable, lockUpdate, autoCalculate;
  int cellBorderType;
  short cellShadowThickness;
  XmFontList fontList;   /* own copy */
  XFontStruct *cellFont; /* default font of fontList */
  Dimension highlightThickness, scrollbarThickness;
  Pixel selectColor, gridColor;
  XtCallbackList valueChangedCallback, selectCallback;
  XtCallbackList modifyVerifyCallback, motionVerifyCallback;
  GC foregroundGC, selectGC, pixmapGC, gridGC;
  XsCellDataList **cellMatrix; /* [row][column], NULL for empty cells */
  int pointerMode;
  unsigned int tableFlags;
  Cursor columnResizeCursor, rowResizeCursor, cornerResizeCursor;
  Cursor selectCursor, leaveCursor;
  int activeRow, activeColumn;
  int pointerRow, pointerColumn;
  short rowHeaderWidth, columnHeaderHeight;
  WidgetList rowButtons, columnButtons; /* NULL-terminated */
  Boolean layoutEnabled;
  /* Ordered index of the positions on cellData, so that inserting and
     removing a record finds its neighbour without walking the list. */
  XtPointer cellIndex;
  /* Cell images made when cells are painted, and the pending redraw. */
  XtPointer imageCache;
  /* The font "fixed" when the table has no font list at all; released with
     the next font list and at destroy. */
  XFontStruct *loadedFont;
  /* The run of every cell function that autoCalculate turned on asks for:
     it comes from a timer once XtSetValues has returned, as a function may
     destroy the table, which XtSetValues cannot survive. */
  XtIntervalId calculateTimer;
} XsTablePart;

typedef struct _XsTableRec {
  CorePart core;
  CompositePart composite;
  ConstraintPart constraint;
  XmManagerPart manager;
  XsTablePart table;
} XsTableRec;

/* The children, in creation order. */
#define XsTableVerticalBar(tw) ((tw)->composite.children[0])
#define XsTableHorizontalBar(tw) ((tw)->composite.children[1])
#define XsTableInputField(tw) ((tw)->composite.children[2])

/* Internal record functions. */
XsCellDataList XsCopyCellData(Widget w, XsCellDataList cell);
Boolean XsCellDataListCompare(XsCellDataList a, XsCellDataList b);
void XsSetCellDependence(Widget w, XsCellDataList owner, int sr, int sc, int er, int ec);
void XsReleaseCellDependence(Widget w, XsCellDataList owner, int sr, int sc, int er, int ec);
void XsCallCellFunctionList(Widget w, XsCellDataList cell, XsCellFunction *functions,
                            XsCellProcCallbackStruct *call_data);
void XsRecomputeCell(Widget w, XsCellDataList cell);

/* Rebuilds the position index from cellData; whoever relinks cellData
   other than through XsInsertCellData and XsRemoveCellDataFromList calls
   it afterwards. */
void XsTableRebuildCellIndex(Widget w);

/* Geometry resource. */
Boolean XsCvtStringToRowColGeo(Display *display, XrmValue *args, Cardinal *num_args, XrmValue *from,
                               XrmValue *to, XtPointer *converter_data);
void XsCvtStringToRowColGeoDestructor(XtAppContext app, XrmValue *to, XtPointer converter_data,
                                      XrmValue *args, Cardinal *num_args);

/* Input field and header button lists. */
void XsChangeMapStat(Widget w);
WidgetList XsAllocWidgetList(int n);

#ifdef __cplusplus
}
#endif

#endif /* QUON_XM_TABLEP_H */
