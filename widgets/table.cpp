// The XsTable widget class: class record, resources, creation with its
// children and graphics contexts, realization and destruction.
#include "tableint.h"

#include <X11/IntrinsicP.h>
#include <X11/cursorfont.h>
#include <Xm/BaseClassP.h>
#include <Xm/ScrollBar.h>
#include <Xm/Text.h>
#include <Xm/ToggleB.h>
#include <Xm/XmP.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace xstable {
namespace {

// Offsets are counted from the start of the whole widget record, not from the table part, because
// Xt adds them to the widget pointer. The macro serves the two resource tables below and is
// undefined after them.
#define OFFSET(field) XtOffsetOf(XsTableRec, table.field)

// Xt copies exactly the stated size into the field at the stated offset, so each size must agree
// with the field's type in the record. With an immediate default the last member is the value
// itself held in a pointer: 25 cast to XtPointer gives 25 rows, and nullptr gives 0. The
// shadowThickness entry points into the manager part, so it changes the default of the inherited
// field to 1 and adds no second field. Position defaults are in the record's 0-based form, so an
// untouched selectStartRow reads back as 1 through XtGetValues.
XtResource resources[] = {
    {const_cast<char *>(XmNshadowThickness), const_cast<char *>(XmCShadowThickness),
     const_cast<char *>(XmRHorizontalDimension), sizeof(Dimension),
     XtOffsetOf(XsTableRec, manager.shadow_thickness), const_cast<char *>(XmRImmediate),
     reinterpret_cast<XtPointer>(1)},
    {const_cast<char *>(XmNfontList), const_cast<char *>(XmCFontList),
     const_cast<char *>(XmRFontList), sizeof(XmFontList), OFFSET(fontList),
     const_cast<char *>(XmRImmediate), nullptr},
    {const_cast<char *>(XmNhighlightThickness), const_cast<char *>(XmCHighlightThickness),
     const_cast<char *>(XmRHorizontalDimension), sizeof(Dimension), OFFSET(highlightThickness),
     const_cast<char *>(XmRImmediate), reinterpret_cast<XtPointer>(2)},
    {const_cast<char *>(XsNshowIndicator), const_cast<char *>(XsCShowIndicator),
     const_cast<char *>(XtRBoolean), sizeof(Boolean), OFFSET(showIndicator),
     const_cast<char *>(XtRImmediate), reinterpret_cast<XtPointer>(True)},
    {const_cast<char *>(XsNvalueChangedCallback), const_cast<char *>(XsCCallback),
     const_cast<char *>(XtRCallback), sizeof(XtCallbackList), OFFSET(valueChangedCallback),
     const_cast<char *>(XtRCallback), nullptr},
    {const_cast<char *>(XsNselectCallback), const_cast<char *>(XsCCallback),
     const_cast<char *>(XtRCallback), sizeof(XtCallbackList), OFFSET(selectCallback),
     const_cast<char *>(XtRCallback), nullptr},
    {const_cast<char *>(XsNmodifyVerifyCallback), const_cast<char *>(XsCCallback),
     const_cast<char *>(XtRCallback), sizeof(XtCallbackList), OFFSET(modifyVerifyCallback),
     const_cast<char *>(XtRCallback), nullptr},
    {const_cast<char *>(XsNmotionVerifyCallback), const_cast<char *>(XsCCallback),
     const_cast<char *>(XtRCallback), sizeof(XtCallbackList), OFFSET(motionVerifyCallback),
     const_cast<char *>(XtRCallback), nullptr},
    {const_cast<char *>(XsNcolumnNumber), const_cast<char *>(XsCColumnNumber),
     const_cast<char *>(XtRInt), sizeof(int), OFFSET(columnNumber),
     const_cast<char *>(XtRImmediate), reinterpret_cast<XtPointer>(25)},
    {const_cast<char *>(XsNrowNumber), const_cast<char *>(XsCRowNumber), const_cast<char *>(XtRInt),
     sizeof(int), OFFSET(rowNumber), const_cast<char *>(XtRImmediate),
     reinterpret_cast<XtPointer>(25)},
    {const_cast<char *>(XsNvisibleRows), const_cast<char *>(XsCVisibleRows),
     const_cast<char *>(XtRInt), sizeof(int), OFFSET(visibleRows), const_cast<char *>(XtRImmediate),
     nullptr},
    {const_cast<char *>(XsNvisibleRowOffset), const_cast<char *>(XsCVisibleRowOffset),
     const_cast<char *>(XtRInt), sizeof(int), OFFSET(visibleRowOffset),
     const_cast<char *>(XtRImmediate), nullptr},
    {const_cast<char *>(XsNvisibleColumns), const_cast<char *>(XsCVisibleColumns),
     const_cast<char *>(XtRInt), sizeof(int), OFFSET(visibleColumns),
     const_cast<char *>(XtRImmediate), nullptr},
    {const_cast<char *>(XsNvisibleColumnOffset), const_cast<char *>(XsCVisibleColumnOffset),
     const_cast<char *>(XtRInt), sizeof(int), OFFSET(visibleColumnOffset),
     const_cast<char *>(XtRImmediate), nullptr},
    {const_cast<char *>(XsNselectStartRow), const_cast<char *>(XsCSelectStartRow),
     const_cast<char *>(XtRInt), sizeof(int), OFFSET(selectStartRow),
     const_cast<char *>(XtRImmediate), nullptr},
    {const_cast<char *>(XsNselectStartColumn), const_cast<char *>(XsCSelectStartColumn),
     const_cast<char *>(XtRInt), sizeof(int), OFFSET(selectStartColumn),
     const_cast<char *>(XtRImmediate), nullptr},
    {const_cast<char *>(XsNselectEndRow), const_cast<char *>(XsCSelectEndRow),
     const_cast<char *>(XtRInt), sizeof(int), OFFSET(selectEndRow),
     const_cast<char *>(XtRImmediate), nullptr},
    {const_cast<char *>(XsNselectEndColumn), const_cast<char *>(XsCSelectEndColumn),
     const_cast<char *>(XtRInt), sizeof(int), OFFSET(selectEndColumn),
     const_cast<char *>(XtRImmediate), nullptr},
    {const_cast<char *>(XsNrowGeometry), const_cast<char *>(XsCRowGeometry),
     const_cast<char *>(XsRRowColGeo), sizeof(XsRowColGeoList *), OFFSET(rowGeometry),
     const_cast<char *>(XtRImmediate), nullptr},
    {const_cast<char *>(XsNcolumnGeometry), const_cast<char *>(XsCColumnGeometry),
     const_cast<char *>(XsRRowColGeo), sizeof(XsRowColGeoList *), OFFSET(columnGeometry),
     const_cast<char *>(XtRImmediate), nullptr},
    {const_cast<char *>(XsNrowDimensionType), const_cast<char *>(XsCRowDimensionType),
     const_cast<char *>(XtRBoolean), sizeof(Boolean), OFFSET(rowDimensionType),
     const_cast<char *>(XtRImmediate), reinterpret_cast<XtPointer>(True)},
    {const_cast<char *>(XsNcolumnDimensionType), const_cast<char *>(XsCColumnDimensionType),
     const_cast<char *>(XtRBoolean), sizeof(Boolean), OFFSET(columnDimensionType),
     const_cast<char *>(XtRImmediate), reinterpret_cast<XtPointer>(True)},
    {const_cast<char *>(XsNeditable), const_cast<char *>(XsCEditable),
     const_cast<char *>(XtRBoolean), sizeof(Boolean), OFFSET(editable),
     const_cast<char *>(XtRImmediate), reinterpret_cast<XtPointer>(True)},
    {const_cast<char *>(XsNlockUpdate), const_cast<char *>(XsCLockUpdate),
     const_cast<char *>(XtRBoolean), sizeof(Boolean), OFFSET(lockUpdate),
     const_cast<char *>(XtRImmediate), reinterpret_cast<XtPointer>(False)},
    {const_cast<char *>(XsNautoCalculate), const_cast<char *>(XsCAutoCalculate),
     const_cast<char *>(XtRBoolean), sizeof(Boolean), OFFSET(autoCalculate),
     const_cast<char *>(XtRImmediate), reinterpret_cast<XtPointer>(True)},
    {const_cast<char *>(XsNscrollbarThickness), const_cast<char *>(XsCScrollbarThickness),
     const_cast<char *>(XtRDimension), sizeof(Dimension), OFFSET(scrollbarThickness),
     const_cast<char *>(XtRImmediate), reinterpret_cast<XtPointer>(15)},
    {const_cast<char *>(XsNcellShadowThickness), const_cast<char *>(XsCCellShadowThickness),
     const_cast<char *>(XtRShort), sizeof(short), OFFSET(cellShadowThickness),
     const_cast<char *>(XtRImmediate), reinterpret_cast<XtPointer>(2)},
    {const_cast<char *>(XsNcellBorderType), const_cast<char *>(XsCCellBorderType),
     const_cast<char *>(XtRInt), sizeof(int), OFFSET(cellBorderType),
     const_cast<char *>(XtRImmediate), nullptr},
    {const_cast<char *>(XsNselectColor), const_cast<char *>(XsCSelectColor),
     const_cast<char *>(XtRPixel), sizeof(Pixel), OFFSET(selectColor),
     const_cast<char *>(XtRImmediate), nullptr},
    {const_cast<char *>(XsNgridColor), const_cast<char *>(XsCGridColor),
     const_cast<char *>(XtRPixel), sizeof(Pixel), OFFSET(gridColor),
     const_cast<char *>(XtRImmediate), nullptr},
    {const_cast<char *>(XsNcellData), const_cast<char *>(XsCCellData),
     const_cast<char *>(XsRCellData), sizeof(XsCellDataList), OFFSET(cellData),
     const_cast<char *>(XtRImmediate), nullptr},
};

// Rows and columns are 1-based for callers, 0-based in the record.
void _XsExportRowColValue(Widget, int, XtArgVal *value) {
  *value = static_cast<XtArgVal>(static_cast<int>(*value) + 1);
}

// Motif calls this for a value given in an argument list. A caller's 5 is stored as 4, and a
// caller's 0 becomes -1, which Initialize later replaces by 0. The return value tells Motif to
// store the converted number in the record field itself.
XmImportOperator _XsImportRowColValue(Widget, int, XtArgVal *value) {
  *value = static_cast<XtArgVal>(static_cast<int>(*value) - 1);
  return XmSYNTHETIC_LOAD;
}

// Only positions are listed, since they differ by one between callers and the record. Counts such
// as rowNumber and visibleRows mean the same on both sides and must stay out. A new position
// resource needs an entry here as well as in the resource table, or callers would see the 0-based
// number.
XmSyntheticResource syn_resources[] = {
    {const_cast<char *>(XsNvisibleRowOffset), sizeof(int), OFFSET(visibleRowOffset),
     _XsExportRowColValue, _XsImportRowColValue},
    {const_cast<char *>(XsNvisibleColumnOffset), sizeof(int), OFFSET(visibleColumnOffset),
     _XsExportRowColValue, _XsImportRowColValue},
    {const_cast<char *>(XsNselectStartRow), sizeof(int), OFFSET(selectStartRow),
     _XsExportRowColValue, _XsImportRowColValue},
    {const_cast<char *>(XsNselectStartColumn), sizeof(int), OFFSET(selectStartColumn),
     _XsExportRowColValue, _XsImportRowColValue},
    {const_cast<char *>(XsNselectEndRow), sizeof(int), OFFSET(selectEndRow), _XsExportRowColValue,
     _XsImportRowColValue},
    {const_cast<char *>(XsNselectEndColumn), sizeof(int), OFFSET(selectEndColumn),
     _XsExportRowColValue, _XsImportRowColValue},
};

#undef OFFSET

// Xt matches these names against translation strings at run time, so renaming one without its
// translations is not caught by the compiler. Translations on a child widget can use them too:
// when the child's own class has no such action, Xt goes on to search the classes of its parents.
XtActionsRec actions[] = {
    {const_cast<char *>("TableSetActiveBackUp"), ActiveSetBackUp},
    {const_cast<char *>("TableSetActiveBackDown"), ActiveSetBackDown},
    {const_cast<char *>("TableSetActiveBackLeft"), ActiveSetBackLeft},
    {const_cast<char *>("TableSetActiveBackRight"), ActiveSetBackRight},
    {const_cast<char *>("TableProcessBtnMotion"), ProcessBtnMotion},
    {const_cast<char *>("TableProcessBtnDown"), ProcessBtnDown},
    {const_cast<char *>("TableProcessBtnUp"), ProcessBtnUp},
    {const_cast<char *>("TableColumnMotion"), ColumnButtonAction},
    {const_cast<char *>("TableRowMotion"), RowButtonAction},
    {const_cast<char *>("TableHideInputField"), HideInputField},
};

const char TableManagerTranslations[] = "\t\t<Key>osfBeginLine:ManagerGadgetTraverseHome()";

// The record is not const because it is completed at run time: ClassInitialize writes record_type
// and ClassPartInitialize changes the flags. It is reached through the extension pointer in the
// core part of xsTableClassRec.
XmBaseClassExtRec baseClassExtRec = {
    nullptr,                    // next_extension
    NULLQUARK,                  // record_type, XmQmotif from ClassInitialize
    XmBaseClassExtVersion,      // version
    sizeof(XmBaseClassExtRec),  // record_size
    nullptr,                    // initializePrehook
    nullptr,                    // setValuesPrehook
    nullptr,                    // initializePosthook
    nullptr,                    // setValuesPosthook
    nullptr,                    // secondaryObjectClass
    nullptr,                    // secondaryObjectCreate
    nullptr,                    // getSecResData
    {0},                        // flags
    nullptr,                    // getValuesPrehook
    nullptr,                    // getValuesPosthook
    nullptr,                    // classPartInitPrehook
    nullptr,                    // classPartInitPosthook
    nullptr,                    // ext_resources
    nullptr,                    // compiled_ext_resources
    0,                          // num_ext_resources
    False,                      // use_sub_resources
    nullptr,                    // widgetNavigable
    nullptr,                    // focusChange
    nullptr,                    // wrapperData
};

}  // namespace

// A matrix of rows x columns cell pointers, or NULL when it cannot be had:
// more than 16M cells, or memory refused. The table refuses such a size
// like an invalid count.
XsCellDataList **TryAllocMatrix(int rows, int columns) {
  // The product is formed in long, because with a 32-bit int 65536 x 65536 would wrap to 0 and
  // pass the limit where long is wider. Rows and columns below 1 are refused here too, so a
  // non-null result has at least one cell.
  if (rows < 1 || columns < 1 || static_cast<long>(rows) * columns > kMaxCells) return nullptr;
  XsCellDataList **field = static_cast<XsCellDataList **>(calloc(rows, sizeof(XsCellDataList *)));
  if (!field) return nullptr;
  for (int r = 0; r < rows; r++) {
    // Each row is its own zeroed block, so a cell without a record reads as a null pointer.
    field[r] = static_cast<XsCellDataList *>(calloc(columns, sizeof(XsCellDataList)));
    if (!field[r]) {
      // Row r failed, so rows 0 to r - 1 are the ones to give back. The caller gets either a
      // complete matrix or nullptr, never a partly filled one.
      for (int k = 0; k < r; k++) free(field[k]);
      free(field);
      return nullptr;
    }
  }
  return field;
}

// Frees the row blocks and the row table, but not the cell records they point to; those have to be
// released separately. The row count must be the one the matrix was allocated with, so a resize
// has to free the old matrix with the old count.
void FreeMatrix(XsCellDataList **matrix, int rows) {
  if (!matrix) return;
  for (int r = 0; r < rows; r++) XtFree(reinterpret_cast<char *>(matrix[r]));
  XtFree(reinterpret_cast<char *>(matrix));
}

// Finds the corner button by name among the children, as no field of the record is set to it at
// creation. With any false the answer is nullptr while showIndicator is off; with any true the
// search is made regardless, which finds a button that still exists after the resource was
// switched off.
Widget CornerButton(Widget w, bool any) {
  if (!T(w).showIndicator && !any) return nullptr;
  CompositeWidget cw = reinterpret_cast<CompositeWidget>(w);
  // The first three children are the two scroll bars and the text field, in the order
  // CreateChildren makes them, so the search can begin at index 3. Creating another child ahead of
  // the buttons is harmless here, but moving the corner button before the field would hide it from
  // this loop.
  for (Cardinal i = 3; i < cw->composite.num_children; i++) {
    Widget child = cw->composite.children[i];
    // Xt destroys widgets in two phases, so a button already marked for destruction can still
    // stand in the child list. Skipping it keeps callers from getting a widget that is about to
    // vanish.
    if (!child->core.being_destroyed && strcmp(XtName(child), "TableButton") == 0) return child;
  }
  return nullptr;
}

// The graphics contexts from the colours and the cell font as they stand
// (XtGetGC: shared, read-only).
void MakeForegroundGCs(Widget w) {
  // values is not cleared, so the font bit goes into the mask only when a font was stored; without
  // one, Xt ignores the unset member. Both fields are simply overwritten, so a caller that
  // replaces existing contexts must release the old ones first. The colours and cellFont have to
  // be settled before the call.
  XsTablePart &t = T(w);
  XmManagerWidget mw = reinterpret_cast<XmManagerWidget>(w);
  XGCValues values;
  const XtGCMask fontMask = t.cellFont ? GCFont : 0;
  if (t.cellFont) values.font = t.cellFont->fid;

  values.function = GXorReverse;
  values.foreground = w->core.background_pixel;
  values.background = mw->manager.foreground;
  t.pixmapGC = XtGetGC(w, GCFunction | GCForeground | GCBackground | fontMask, &values);

  values.function = GXcopy;
  values.foreground = mw->manager.foreground;
  values.background = w->core.background_pixel;
  t.foregroundGC = XtGetGC(w, GCFunction | GCForeground | GCBackground | fontMask, &values);
}

void MakeSelectGC(Widget w) {
  XsTablePart &t = T(w);
  XGCValues values;
  const XtGCMask fontMask = t.cellFont ? GCFont : 0;
  if (t.cellFont) values.font = t.cellFont->fid;
  values.function = GXxor;
  // Drawing with this XOR value turns a background pixel into the select colour, and drawing the
  // same area again restores it. With background 0xF and select colour 0x3 the foreground is 0xC:
  // 0xF ^ 0xC is 0x3, and 0x3 ^ 0xC is 0xF again. The value depends on both colours, so a change
  // of either one calls for a new context.
  values.foreground = w->core.background_pixel ^ t.selectColor;
  t.selectGC = XtGetGC(w, GCFunction | GCForeground | fontMask, &values);
}

// No font goes into this context, so unlike the other two makers it need not be run again when
// only the cell font changes.
void MakeGridGC(Widget w) {
  XsTablePart &t = T(w);
  XGCValues values;
  values.function = GXcopy;
  values.foreground = t.gridColor;
  values.background = w->core.background_pixel;
  t.gridGC = XtGetGC(w, GCFunction | GCForeground | GCBackground, &values);
}

// Builds the corner toggle first and then one button for each visible column and row. It reads the
// visible counts and offsets as they stand, so they must be settled before the call. The list
// pointers are overwritten without being freed, so earlier lists have to be released beforehand.
void CreateHeaderButtons(Widget w) {
  XsTablePart &t = T(w);
  XmManagerWidget mw = reinterpret_cast<XmManagerWidget>(w);
  XmString empty =
      XmStringCreate(const_cast<char *>(""), const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
  Widget corner = XtVaCreateWidget(
      "TableButton", xmToggleButtonWidgetClass, w, XmNlabelString, empty, XmNindicatorOn, False,
      XmNnavigationType, XmNONE, XmNtraversalOn, False, XmNshadowThickness,
      static_cast<int>(mw->manager.shadow_thickness), XmNtopShadowColor,
      mw->manager.top_shadow_color, XmNbottomShadowColor, mw->manager.bottom_shadow_color,
      XmNselectColor, t.selectColor, XmNbackground, w->core.background_pixel, XmNforeground,
      mw->manager.foreground, XmNrecomputeSize, False, nullptr);
  // The toggle button keeps its own copy of the label string, so this one can be freed as soon as
  // the widget exists.
  XmStringFree(empty);
  XtAddCallback(corner, XmNvalueChangedCallback, TableButtonCB, nullptr);
  XtManageChild(corner);

  t.columnButtons = nullptr;
  // The list is indexed by place on screen, not by column: with an offset of 4 and 3 visible
  // columns, entries 0, 1 and 2 stand for the 0-based columns 4, 5 and 6. If the allocation fails,
  // the list stays null while visibleColumns keeps its count, so code that walks the list must
  // test the pointer and not just the count.
  if (t.visibleColumns >= 1) {
    t.columnButtons = XsAllocWidgetList(t.visibleColumns);
    if (!t.columnButtons) {
      XtWarning("XsTabelWidgetClass: can't allocate memory\n");
    } else {
      for (int i = 0; i < t.visibleColumns; i++)
        t.columnButtons[i] = CreateColumnButton(w, t.visibleColumnOffset + i);
      // Managing the whole list in one call makes Xt run ChangeManaged once for the batch instead
      // of once for each button.
      XtManageChildren(t.columnButtons, t.visibleColumns);
    }
  }
  t.rowButtons = nullptr;
  // The rows follow the same scheme, and independently: a failed column list does not keep the row
  // buttons from being made.
  if (t.visibleRows >= 1) {
    t.rowButtons = XsAllocWidgetList(t.visibleRows);
    if (!t.rowButtons) {
      XtWarning("XsTabelWidgetClass: can't allocate memory\n");
    } else {
      for (int i = 0; i < t.visibleRows; i++)
        t.rowButtons[i] = CreateRowButton(w, t.visibleRowOffset + i);
      XtManageChildren(t.rowButtons, t.visibleRows);
    }
  }
}

namespace {

void ClassInitialize() {
  // XmQmotif gets its value while the program runs, so it cannot stand in the static initializer.
  // Xt calls this before ClassPartInitialize for this class, which looks the extension up by that
  // very quark and would not find it otherwise.
  baseClassExtRec.record_type = XmQmotif;
  // Registered once, when the class is first used, so that the row and column geometry resources
  // can be given as strings in resource files.
  XtSetTypeConverter(XtRString, XsRRowColGeo, XsCvtStringToRowColGeo, nullptr, 0, XtCacheAll,
                     XsCvtStringToRowColGeoDestructor);
}

// Xt runs this for the table class and again for every subclass, with wc being the class under
// initialization. The flag is therefore set in that class's own extension record, and a class
// without one is passed over.
void ClassPartInitialize(WidgetClass wc) {
  XmBaseClassExt *ext = _XmGetBaseClassExtPtr(wc, XmQmotif);
  if (ext && *ext) _XmSetFlagsBit((*ext)->flags, 0);
}

// Takes copies of the caller's records that lie inside the table into the
// table's own sorted list; the caller's chain is only read. Of several
// records for one position the one given last wins.
void TakeCellData(Widget w, XsCellDataList given) {
  // The list is built straight into t.cellData, so the caller's chain must have been taken out of
  // that field before. The matrix must already exist in its final size, since each accepted record
  // is entered there as well.
  XsTablePart &t = T(w);
  XsCellDataList *tail = &t.cellData;
  for (XsCellDataList c : SortedCellView(given)) {
    // Records count rows and columns from 1, while the matrix counts from 0. In a table of 25
    // rows, row 25 goes to index 24 and row 26 is skipped. The test has to come before the matrix
    // is written, as nothing later checks the index.
    if (c->row < 1 || c->row > t.rowNumber || c->column < 1 || c->column > t.columnNumber)
      continue;
    XsCellDataList copy = XsCopyCellData(w, c);
    *tail = copy;
    // tail holds the address of the link to fill next, so copies are appended in sorted order
    // without walking the list. If no record is accepted it still points at t.cellData, and the
    // final assignment makes the list empty.
    tail = &copy->next;
    t.cellMatrix[copy->row - 1][copy->column - 1] = copy;
    XsRecomputeCell(w, copy);
  }
  *tail = nullptr;
}

// The order of creation matters: vertical bar, horizontal bar and input field become children 0, 1
// and 2, and CornerButton relies on the header buttons coming after them. The font list and the
// visible counts must be ready, because the children are created from them.
void CreateChildren(Widget w) {
  XsTablePart &t = T(w);
  XmManagerWidget mw = reinterpret_cast<XmManagerWidget>(w);
  Widget bars[2];
  // Sizes of 0 are raised to 1, since neither an X window nor a scroll bar slider may have size 0.
  // The slider spans the visible rows within a range of 0 to rowNumber: with 25 rows and 10
  // visible, the bar's value runs from 0 to 15, which is the first visible row counted from 0.
  bars[0] = XtVaCreateWidget(
      "VerticalSroll", xmScrollBarWidgetClass, w, XmNorientation, XmVERTICAL, XmNwidth,
      static_cast<int>(t.scrollbarThickness ? t.scrollbarThickness : 1), XmNheight,
      static_cast<int>(w->core.height ? w->core.height : 1), XmNminimum, 0, XmNsliderSize,
      t.visibleRows > 0 ? t.visibleRows : 1, XmNmaximum, t.rowNumber, XmNbackground,
      w->core.background_pixel, XmNforeground, mw->manager.foreground, nullptr);
  XtAddCallback(bars[0], XmNvalueChangedCallback, ScrollVerticalCB, nullptr);
  bars[1] = XtVaCreateWidget(
      "HorizontalScroll", xmScrollBarWidgetClass, w, XmNorientation, XmHORIZONTAL, XmNwidth,
      static_cast<int>(w->core.width ? w->core.width : 1), XmNheight,
      static_cast<int>(t.scrollbarThickness ? t.scrollbarThickness : 1), XmNminimum, 0,
      XmNsliderSize, t.visibleColumns > 0 ? t.visibleColumns : 1, XmNmaximum, t.columnNumber,
      XmNbackground, w->core.background_pixel, XmNforeground, mw->manager.foreground, nullptr);
  XtAddCallback(bars[1], XmNvalueChangedCallback, ScrollHorizontalCB, nullptr);
  XtManageChildren(bars, 2);

  // The field starts unmapped: only XsChangeMapStat shows it, so a table
  // that is not editable never maps it.
  Widget field = XtVaCreateWidget(
      "InputField", xmTextWidgetClass, w, XmNx, 0, XmNy, 0, XmNfontList, t.fontList, XmNeditMode,
      XmSINGLE_LINE_EDIT, XmNscrollHorizontal, False, XmNscrollVertical, False, XmNnavigationType,
      XmNONE, XmNshadowThickness, static_cast<int>(t.cellShadowThickness), XmNhighlightThickness, 0,
      XmNhighlightColor, t.selectColor, XmNborderWidth, 0, XmNbackground, w->core.background_pixel,
      XmNforeground, mw->manager.foreground, XmNmappedWhenManaged, False, nullptr);
  XtAddCallback(field, XmNactivateCallback, TextCB, nullptr);
  XtAddCallback(field, XmNmodifyVerifyCallback, TextmodifyVerifyCB, nullptr);
  XtAddCallback(field, XmNmotionVerifyCallback, TextmotionVerifyCB, nullptr);
  // Overriding puts the table's bindings ahead of the text widget's own for the same events and
  // leaves its other bindings in place.
  XtOverrideTranslations(field, XtParseTranslationTable(TextOverrideTranslations));
  XtManageChild(field);

  if (t.showIndicator) {
    CreateHeaderButtons(w);
  } else {
    t.rowButtons = nullptr;
    t.columnButtons = nullptr;
  }
}

void Initialize(Widget request, Widget w, ArgList, Cardinal *) {
  (void)request;
  XsTablePart &t = T(w);
  // Parsed once for the process: a table parsed again would be lost.
  if (!columnMotionTranslations)
    columnMotionTranslations = XtParseTranslationTable("<Btn1Motion>: TableColumnMotion()");
  if (!rowMotionTranslations)
    rowMotionTranslations = XtParseTranslationTable("<Btn1Motion>: TableRowMotion()");

  // Xt fills in only the fields that are resources. These private ones are set before anything
  // tests or frees them, as Destroy does with the timer and the loaded font.
  t.tableFlags = 0;
  t.cellIndex = nullptr;
  t.imageCache = nullptr;
  t.cellMatrix = nullptr;
  t.loadedFont = nullptr;
  t.calculateTimer = 0;
  // The counts are refused when they are invalid or their matrix cannot be
  // had; the default size then takes their place.
  const char *const badRows =
      "XsTableWidgetClass: number of rows isn't valid (using default value) \n";
  const char *const badColumns =
      "XsTabelWidgetClass: number of columns isn't vaild (using default value)\n";
  // The row count is settled first, so that a matrix refused in the next step is put down to the
  // columns.
  if (t.rowNumber < 1 || t.rowNumber > kMaxCells) {
    XtWarning(badRows);
    t.rowNumber = 25;
  }
  // The fallback gives up the columns first and the rows only if that is not enough. With
  // 1,000,000 rows and 100 columns the first try asks for 100M cells and fails, 25 columns still
  // make 25M, and the table ends up as 25 x 25. A warning is given for each count that is
  // replaced.
  if (t.columnNumber < 1 || !(t.cellMatrix = TryAllocMatrix(t.rowNumber, t.columnNumber))) {
    XtWarning(badColumns);
    t.columnNumber = 25;
    if (!(t.cellMatrix = TryAllocMatrix(t.rowNumber, t.columnNumber))) {
      XtWarning(badRows);
      t.rowNumber = 25;
      t.cellMatrix = XsAllocAndInitCellDataField(t.rowNumber, t.columnNumber);
    }
  }

  // Motif's manager has already run its own initialize, so positions from the argument list are
  // 0-based by now. A start or an offset outside the table goes back to 0, whereas an end beyond
  // the last row or column is cut to it: with 25 rows an end of 99 becomes 24.
  if (t.visibleRowOffset < 0 || t.visibleRowOffset > t.rowNumber - 1) t.visibleRowOffset = 0;
  if (t.selectStartRow < 0 || t.selectStartRow > t.rowNumber - 1) t.selectStartRow = 0;
  if (t.visibleColumnOffset < 0 || t.visibleColumnOffset > t.columnNumber - 1)
    t.visibleColumnOffset = 0;
  if (t.selectStartColumn < 0 || t.selectStartColumn > t.columnNumber - 1) t.selectStartColumn = 0;
  if (t.selectEndRow < 0) t.selectEndRow = 0;
  if (t.selectEndRow > t.rowNumber - 1) t.selectEndRow = t.rowNumber - 1;
  // Start and end are both in range at this point, so exchanging them cannot leave the table. A
  // selection given from row 10 to row 3 is stored as 3 to 10. Rows and columns are ordered
  // separately, so the start is always the top left corner of the block.
  if (t.selectEndRow < t.selectStartRow) std::swap(t.selectEndRow, t.selectStartRow);
  if (t.selectEndColumn < 0) t.selectEndColumn = 0;
  if (t.selectEndColumn > t.columnNumber - 1) t.selectEndColumn = t.columnNumber - 1;
  if (t.selectEndColumn < t.selectStartColumn) std::swap(t.selectEndColumn, t.selectStartColumn);

  // Taken after the exchange above, so the active cell is the top left cell of the selection even
  // if the caller gave its corners in reverse.
  t.activeRow = t.selectStartRow;
  t.activeColumn = t.selectStartColumn;
  t.pointerRow = t.pointerColumn = 0;
  t.pointerMode = XsPOINTER_CELL;
  t.tableFlags |= TF_INACTIVE;
  t.layoutEnabled = True;
  t.borderGrabHeight = t.borderGrabWidth = 2;

  Display *display = XtDisplay(w);
  // Five separate cursors are made, although selectCursor and leaveCursor have the same shape.
  // Destroy frees each field on its own, so two fields must not share one cursor.
  t.columnResizeCursor = XCreateFontCursor(display, XC_sb_h_double_arrow);
  t.rowResizeCursor = XCreateFontCursor(display, XC_sb_v_double_arrow);
  t.cornerResizeCursor = XCreateFontCursor(display, XC_cross);
  t.selectCursor = XCreateFontCursor(display, XC_top_left_arrow);
  t.leaveCursor = XCreateFontCursor(display, XC_top_left_arrow);

  // The table works with its own copy, whether the list came from the caller or from the Motif
  // default, so Destroy can free it without asking where it came from.
  XmFontList fonts = t.fontList ? t.fontList : XmeGetDefaultRenderTable(w, XmLABEL_FONTLIST);
  t.fontList = XmFontListCopy(fonts);
  // cellFont is preset to nullptr because it is left alone when the list yields no font; the
  // context makers then leave the font out. The font found here belongs to the font list and must
  // not be freed on its own.
  t.cellFont = nullptr;
  XmeRenderTableGetDefaultFont(t.fontList, &t.cellFont);

  // The resource is a signed short, so a negative number can get this far and is replaced by the
  // table's default of 2.
  if (t.cellShadowThickness < 0) {
    t.cellShadowThickness = 2;
    XtWarning(
        "XsTableWidget: Resource \"cellShadowThickness\" is out of range! (using default value)");
  }
  if (t.cellBorderType != 0 && t.cellBorderType != 1) {
    t.cellBorderType = 0;
    XtWarning("XsTableWidget: Resource \"cellBorderType\" is not valid! (using default type)");
  }

  InitedColGeo(w);
  InitedRowGeo(w);
  MakeForegroundGCs(w);
  MakeSelectGC(w);
  MakeGridGC(w);

  // Until now t.cellData holds the caller's pointer. It is moved aside and the field cleared, so
  // that from here on the field heads only copies the table owns and the caller keeps its own
  // chain.
  XsCellDataList given = t.cellData;
  t.cellData = nullptr;
  TakeCellData(w, given);
  CreateCellIndex(w);

  // This comes before CreateChildren, which takes the slider sizes and the number of header
  // buttons from the visible counts.
  CalVisibleLab(w);
  t.rowButtons = t.columnButtons = nullptr;
  CreateChildren(w);

  if (t.editable) {
    MoveTextField(w, 0, 0, false);
    GiveWidgetFocus(XsTableInputField(reinterpret_cast<XsTableWidget>(w)));
    // Set last, so that the field leaves creation unmapped whatever the two calls before it did
    // about showing it.
    XtVaSetValues(XsTableInputField(reinterpret_cast<XsTableWidget>(w)), XmNmappedWhenManaged,
                  False, nullptr);
  }

  // Placed at the head of the table's handler list, so it is called before handlers that were
  // added earlier. The mask also makes Xt select these events on the window, pointer motion
  // without a button included.
  XtInsertEventHandler(w,
                       ButtonPressMask | ButtonReleaseMask | EnterWindowMask | LeaveWindowMask |
                           PointerMotionMask | ButtonMotionMask,
                       False, TableSelectHandle, nullptr, XtListHead);

  if (t.selectColor == 0) t.selectColor = reinterpret_cast<XmManagerWidget>(w)->manager.foreground;
  if (t.gridColor == 0) t.gridColor = w->core.background_pixel;
}

void Realize(Widget w, XtValueMask *mask, XSetWindowAttributes *attributes) {
  // A width or height of 0 would make the X server refuse the window.
  if (w->core.width == 0) w->core.width = 1;
  if (w->core.height == 0) w->core.height = 1;
  *mask |= CWDontPropagate;
  // Key, button and motion events that neither the table nor a child takes end at the table's
  // window instead of passing on to its ancestors. The bit is added to the mask Xt prepared, so
  // the other attributes still apply.
  attributes->do_not_propagate_mask = KeyPressMask | KeyReleaseMask | ButtonPressMask |
                                      ButtonReleaseMask | PointerMotionMask | ButtonMotionMask;
  XtCreateWindow(w, InputOutput, CopyFromParent, *mask, attributes);
}

// Frees everything the table holds: its records (text, picture, image and
// arrays), the matrix, the graphics contexts, the font list, the geometry
// and button lists and the cursors.
void Destroy(Widget w) {
  if (!IsTable(w)) return;
  NoteTableGone(w);
  XsTablePart &t = T(w);
  // The timer goes before anything is freed; if it fired later, its callback would run on a widget
  // that no longer exists.
  if (t.calculateTimer) XtRemoveTimeOut(t.calculateTimer);
  t.calculateTimer = 0;
  static const char *const lists[] = {"selectCallback", "valueChangedCallback",
                                      "modifyVerifyCallback", "motionVerifyCallback"};
  for (const char *name : lists)
    if (XtHasCallbacks(w, name) == XtCallbackHasSome) XtRemoveAllCallbacks(w, name);
  // The cells go before the matrix, which only points to the same records and does not own them.
  // rowNumber must still be the count the matrix was made with, since FreeMatrix frees that many
  // rows.
  FreeOwnCells(w);
  DestroyImageCache(w);
  DestroyCellIndex(w);
  FreeMatrix(t.cellMatrix, t.rowNumber);
  t.cellMatrix = nullptr;
  // These contexts come from XtGetGC and may be shared with other widgets, so they are released by
  // count and not freed with XFreeGC.
  XtReleaseGC(w, t.foregroundGC);
  XtReleaseGC(w, t.gridGC);
  XtReleaseGC(w, t.selectGC);
  XtReleaseGC(w, t.pixmapGC);
  XmFontListFree(t.fontList);
  t.fontList = nullptr;
  // Only a font the table loaded itself is freed here. The one Initialize puts in cellFont went
  // with the font list above, so that pointer is just cleared.
  if (t.loadedFont) XFreeFont(XtDisplay(w), t.loadedFont);
  t.loadedFont = t.cellFont = nullptr;
  XsFreeRowColGeoList(t.rowGeometry);
  XsFreeRowColGeoList(t.columnGeometry);
  t.rowGeometry = t.columnGeometry = nullptr;
  // Only the arrays are freed. The buttons in them are child widgets, which Xt destroys along with
  // the table.
  XtFree(reinterpret_cast<char *>(t.rowButtons));
  XtFree(reinterpret_cast<char *>(t.columnButtons));
  t.rowButtons = t.columnButtons = nullptr;
  Display *display = XtDisplay(w);
  Cursor cursors[] = {t.columnResizeCursor, t.rowResizeCursor, t.cornerResizeCursor, t.selectCursor,
                      t.leaveCursor};
  for (Cursor c : cursors)
    if (c != None) XFreeCursor(display, c);
}

}  // namespace
}  // namespace xstable

using namespace xstable;

extern "C" {

// The initializers are positional, so the parts must follow the class chain from core to table,
// and each entry must keep its place. Xt chains initialize and destroy with those of the
// superclasses, but Realize, Resize and Redisplay replace the inherited ones. Motion events are
// delivered uncompressed, while pending exposures are merged before Redisplay is called.
XsTableClassRec xsTableClassRec = {
    {
        // core_class
        reinterpret_cast<WidgetClass>(&xmManagerClassRec),  // superclass
        const_cast<char *>("XsTable"),                      // class_name
        sizeof(XsTableRec),                                 // widget_size
        ClassInitialize,                                    // class_initialize
        ClassPartInitialize,                                // class_part_initialize
        False,                                              // class_inited
        Initialize,                                         // initialize
        nullptr,                                            // initialize_hook
        Realize,                                            // realize
        actions,                                            // actions
        XtNumber(actions),                                  // num_actions
        resources,                                          // resources
        XtNumber(resources),                                // num_resources
        NULLQUARK,                                          // xrm_class
        False,                                              // compress_motion
        XtExposeCompressMaximal,                            // compress_exposure
        False,                                              // compress_enterleave
        False,                                              // visible_interest
        Destroy,                                            // destroy
        Resize,                                             // resize
        Redisplay,                                          // expose
        SetValues,                                          // set_values
        nullptr,                                            // set_values_hook
        SetValuesAlmost,                                    // set_values_almost
        nullptr,                                            // get_values_hook
        nullptr,                                            // accept_focus
        XtVersion,                                          // version
        nullptr,                                            // callback_private
        const_cast<char *>(Table_defaultTranslations),      // tm_table
        QueryGeometry,                                      // query_geometry
        nullptr,                                            // display_accelerator
        reinterpret_cast<XtPointer>(&baseClassExtRec),      // extension
    },
    {
        // composite_class
        GeometryManager,       // geometry_manager
        ChangeManaged,         // change_managed
        XtInheritInsertChild,  // insert_child
        XtInheritDeleteChild,  // delete_child
        nullptr,               // extension
    },
    {
        // constraint_class
        nullptr,  // resources
        0,        // num_resources
        0,        // constraint_size
        nullptr,  // initialize
        nullptr,  // destroy
        nullptr,  // set_values
        nullptr,  // extension
    },
    {
        // manager_class
        const_cast<char *>(TableManagerTranslations),  // translations
        syn_resources,                                 // syn_resources
        XtNumber(syn_resources),                       // num_syn_resources
        nullptr,                                       // syn_constraint_resources
        0,                                             // num_syn_constraint_resources
        nullptr,                                       // parent_process
        nullptr,                                       // extension
    },
    {
        // table_class
        nullptr,  // extension
    },
};

WidgetClass xsTableWidgetClass = reinterpret_cast<WidgetClass>(&xsTableClassRec);

// The widget comes back unmanaged, so the caller has to manage it before it can appear. Counts and
// positions in args are checked in Initialize, which corrects bad ones, so a table may differ in
// size from what was asked.
Widget XsCreateTable(Widget parent, const char *name, ArgList args, Cardinal num_args) {
  return XtCreateWidget(name, xsTableWidgetClass, parent, args, num_args);
}

}  // extern "C"
