#!/bin/bash
# A C program (gcc, c89 and c99) built against the installed table header
# and libWidgets.a: it creates a table whose row geometry comes from the
# command line as resource text and reads the rows back.
set -euo pipefail
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cmake --install "$QUON_BUILD_DIR" --prefix "$tmp/quon" >/dev/null
test -f "$tmp/quon/include/Xm/Table.h"
test -f "$tmp/quon/include/Xm/TableP.h"

cat > "$tmp/table.c" <<'C'
#include <Xm/XQuon.h>
#include <Xm/QImage.h>
#include <Xm/Table.h>
#include <X11/Shell.h>
#include <stdio.h>

int main(int argc, char **argv) {
  XtAppContext app;
  Widget top, table;
  XsRowColGeoList *rows = NULL;
  int count = 0, i;
  top = XtOpenApplication(&app, "TableDemo", NULL, 0, &argc, argv, NULL,
                          applicationShellWidgetClass, NULL, 0);
  table = XtVaCreateManagedWidget("table", xsTableWidgetClass, top, XmNwidth, 300,
                                  XmNheight, 200, XsNrowNumber, 4, NULL);
  XtRealizeWidget(top);
  XtVaGetValues(table, XsNrowGeometry, &rows, NULL);
  for (i = 0; rows && rows[i]; i++, count++)
    if (i < 3) printf("%d:%d ", rows[i]->number, (int)rows[i]->dimension);
  printf("rows %d\n", count);
  XtDestroyWidget(top);
  XtDestroyApplicationContext(app);
  return 0;
}
C
# Every installed public header together with the table's.
for h in "$tmp"/quon/include/Xm/*.h; do
  case "$h" in *P.h) ;; *) echo "#include <Xm/$(basename "$h")>" ;; esac
done > "$tmp/all.h"
printf '#include "all.h"\nint main(void) { return xsTableWidgetClass == 0; }\n' > "$tmp/all.c"
cp "$tmp/all.c" "$tmp/prog.cc"
printf '#include <Xm/TableP.h>\nint main() { return xsTableClassRec.table_class.extension != 0; }\n' > "$tmp/private.cc"
for std in c89 c99; do
  gcc -std=$std -Wall -Wextra -Werror -pedantic-errors -Wno-long-long -fsyntax-only \
      -I"$tmp/quon/include" "$tmp/table.c"
  gcc -std=$std -Wall -Wextra -Werror -pedantic-errors -Wno-long-long -fsyntax-only \
      -I"$tmp/quon/include" "$tmp/all.c"
  cp "$tmp/private.cc" "$tmp/private.c"
  gcc -std=$std -Wall -Wextra -Werror -fsyntax-only -I"$tmp/quon/include" "$tmp/private.c"
done
g++ -std=c++17 -Wall -Wextra -Werror -fsyntax-only -I"$tmp/quon/include" "$tmp/prog.cc"
g++ -std=c++17 -Wall -Wextra -Werror -fsyntax-only -I"$tmp/quon/include" "$tmp/private.cc"

for std in c89 c99; do
  gcc -std=$std ${QUON_EXTRA_CFLAGS:-} -I"$tmp/quon/include" "$tmp/table.c" -o "$tmp/table" \
      -L"$tmp/quon/lib" -lWidgets -lXquon -lXm -lXt -lX11 -lstdc++ -lm
  out=$(ASAN_OPTIONS=detect_leaks=0 "$QUON_XVFB_HELPER" "$tmp/table" \
        -xrm '*rowGeometry: 3,20;1,15;2,20;2,25;')
  echo "$std: $out"
  test "$out" = "1:15 2:25 3:20 rows 4"
done

# Builds $tmp/NAME.c (c89) against the installed library and runs it on the
# private server with the remaining arguments.
run_c() {
  local name=$1
  shift
  gcc -std=c89 -Wall -Wextra -Werror ${QUON_EXTRA_CFLAGS:-} -I"$tmp/quon/include" "$tmp/$name.c" \
      -o "$tmp/$name" -L"$tmp/quon/lib" -lWidgets -lXquon -lXm -lXt -lX11 -lstdc++ -lm
  ASAN_OPTIONS=detect_leaks=0 "$QUON_XVFB_HELPER" "$tmp/$name" "$@"
}

# Filling, writing and reading back through the text file.
cat > "$tmp/file.c" <<'C'
#include <Xm/Table.h>
#include <X11/Shell.h>
#include <stdio.h>

int main(int argc, char **argv) {
  XtAppContext app;
  Widget top, table, copy;
  String row1[3], row2[3];
  String *area[2];
  char *text;
  top = XtOpenApplication(&app, "TableFile", NULL, 0, &argc, argv, NULL,
                          applicationShellWidgetClass, NULL, 0);
  table = XtVaCreateManagedWidget("table", xsTableWidgetClass, top, XmNwidth, 300,
                                  XmNheight, 200, XsNrowNumber, 2, XsNcolumnNumber, 3, NULL);
  copy = XtVaCreateWidget("copy", xsTableWidgetClass, top, XsNrowNumber, 2,
                          XsNcolumnNumber, 3, NULL);
  XtRealizeWidget(top);
  row1[0] = "a"; row1[1] = NULL; row1[2] = "c";
  row2[0] = NULL; row2[1] = "e"; row2[2] = NULL;
  area[0] = row1;
  area[1] = row2;
  if (!XsTableSetCellStringArea(table, 1, 1, 2, 3, area, True)) return 1;
  if (!XsTableWriteFile(table, argv[1])) return 2;
  if (!XsTableReadFile(copy, argv[1])) return 3;
  text = XsTableGetCellString(copy, 2, 2);
  printf("read %s\n", text ? text : "(none)");
  XtFree(text);
  XtDestroyWidget(top);
  XtDestroyApplicationContext(app);
  return 0;
}
C
out=$(run_c file "$tmp/t.txt")
test "$out" = "Anzahl der Zeilen: 2 Anzahl der Spalten: 3
read e"
printf 'a\t\tc\t\n\te\t\t\n' | cmp - "$tmp/t.txt"

# An editable table whose callbacks print what they get, worked through the
# table's and the field's own actions as a user's keys and button would.
cat > "$tmp/edit.c" <<'C'
#include <Xm/Xm.h>
#include <Xm/Text.h>
#include <Xm/Table.h>
#include <X11/Shell.h>
#include <stdio.h>
#include <string.h>

static XtAppContext app;
static Widget table;
static int done;

static void TextChanged(Widget w, XtPointer client, XtPointer call) {
  XsTableTextVerifyCallbackStruct *cbs = (XsTableTextVerifyCallbackStruct *)call;
  char *text = cbs->cell ? XsCellGetText(cbs->cell) : NULL;
  (void)w;
  printf("%s: reason %d row %d column %d", (char *)client, cbs->reason, cbs->row, cbs->column);
  if (cbs->text && cbs->text->ptr) printf(" text %.*s", cbs->text->length, cbs->text->ptr);
  printf(" cell %s\n", text ? text : "none");
  XtFree(text);
}

static void Selected(Widget w, XtPointer client, XtPointer call) {
  XsTableSelectCallbackStruct *cbs = (XsTableSelectCallbackStruct *)call;
  (void)w;
  (void)client;
  printf("select: reason %d from %d,%d to %d,%d\n", cbs->reason, cbs->start_row,
         cbs->start_column, cbs->end_row, cbs->end_column);
}

static void Button(int type, int x, int y) {
  XEvent event;
  memset(&event, 0, sizeof event);
  event.xbutton.type = type;
  event.xbutton.display = XtDisplay(table);
  event.xbutton.window = XtWindow(table);
  event.xbutton.x = x;
  event.xbutton.y = y;
  event.xbutton.button = Button1;
  XtCallActionProc(table, type == ButtonPress ? "TableProcessBtnDown" : "TableProcessBtnUp",
                   &event, NULL, 0);
}

static void Work(XtPointer client, XtIntervalId *id) {
  Widget field = XtNameToWidget(table, "InputField");
  Widget column = XtNameToWidget(table, "ColumnButton");
  Widget row = XtNameToWidget(table, "RowButton");
  Position x, y;
  Dimension width, height;
  XEvent key;
  int sr, sc, er, ec;
  char *text;
  (void)client;
  (void)id;
  XtVaGetValues(column, XmNx, &x, XmNwidth, &width, NULL);
  XtVaGetValues(row, XmNy, &y, XmNheight, &height, NULL);
  /* Click the first cell, type and press Return. */
  Button(ButtonPress, x + width / 2, y + height / 2);
  Button(ButtonRelease, x + width / 2, y + height / 2);
  XmTextInsert(field, 0, "abc");
  memset(&key, 0, sizeof key);
  key.xkey.type = KeyPress;
  key.xkey.display = XtDisplay(field);
  key.xkey.window = XtWindow(field);
  XtCallActionProc(field, "activate", &key, NULL, 0);
  XsTableGetSelectedPos(table, &sr, &sc, &er, &ec);
  text = XsTableGetCellString(table, 1, 1);
  printf("active %d,%d cell %s\n", sr, sc, text ? text : "none");
  XtFree(text);
  /* Drag from the first cell to the third column of the second row. */
  Button(ButtonPress, x + width / 2, y + height / 2);
  Button(ButtonRelease, x + 2 * width + width / 2, y + height + height / 2);
  done = 1;
}

int main(int argc, char **argv) {
  Widget top;
  top = XtOpenApplication(&app, "TableEdit", NULL, 0, &argc, argv, NULL,
                          applicationShellWidgetClass, NULL, 0);
  table = XtVaCreateManagedWidget("table", xsTableWidgetClass, top, XmNwidth, 400,
                                  XmNheight, 300, XsNrowNumber, 10, XsNcolumnNumber, 10, NULL);
  XtAddCallback(table, XsNmodifyVerifyCallback, TextChanged, "modify");
  XtAddCallback(table, XsNvalueChangedCallback, TextChanged, "changed");
  XtAddCallback(table, XsNselectCallback, Selected, NULL);
  XtRealizeWidget(top);
  XtAppAddTimeOut(app, 200, Work, NULL);
  while (!done) XtAppProcessEvent(app, XtIMAll);
  XtDestroyWidget(top);
  XtDestroyApplicationContext(app);
  return 0;
}
C
out=$(run_c edit)
echo "$out"
test "$out" = "select: reason 50 from 1,1 to 1,1
modify: reason 20 row 1 column 1 text abc cell none
changed: reason 2 row 1 column 1 cell none
active 2,1 cell abc
select: reason 50 from 1,1 to 2,3"

# Cut, copy and paste of blocks as the table editors do them: the selection
# read back, blocks copied, moved, fetched and set elsewhere and removed,
# and the table shrunk through its resources.
cat > "$tmp/blocks.c" <<'C'
#include <Xm/Table.h>
#include <X11/Shell.h>
#include <stdio.h>

static Widget table;

static void Show(const char *what) {
  int r, c;
  printf("%s:", what);
  for (r = 1; r <= 6; r++) {
    printf(" ");
    for (c = 1; c <= 6; c++) {
      char *text = XsTableGetCellString(table, r, c);
      printf("%s", text ? text : ".");
      XtFree(text);
    }
  }
  printf("\n");
}

static void FreeBlock(XsCellDataList **cells, int rows, int columns) {
  int r, c;
  for (r = 0; r < rows; r++) {
    for (c = 0; c < columns; c++) XsFreeCellDataList(NULL, cells[r][c]);
    XtFree((char *)cells[r]);
  }
  XtFree((char *)cells);
}

int main(int argc, char **argv) {
  XtAppContext app;
  Widget top;
  XsCellDataList **cells, one;
  String **area;
  int r, c, sr, sc, er, ec, rows = 0, columns = 0;
  char text[2];
  top = XtOpenApplication(&app, "TableBlocks", NULL, 0, &argc, argv, NULL,
                          applicationShellWidgetClass, NULL, 0);
  table = XtVaCreateManagedWidget("table", xsTableWidgetClass, top, XmNwidth, 400,
                                  XmNheight, 300, XsNrowNumber, 6, XsNcolumnNumber, 6, NULL);
  XtRealizeWidget(top);
  text[1] = 0;
  for (r = 1; r <= 3; r++)
    for (c = 1; c <= 3; c++) {
      text[0] = (char)('a' + (r - 1) * 3 + (c - 1));
      XsTableSetCellString(table, r, c, text, True);
    }
  Show("filled");
  /* Copy: the selection (2,2)-(3,3) fetched and set at (4,4), the texts
     through the text block, the attributes through the records. */
  one = XsAllocCellData(1);
  one->alignment = XmALIGNMENT_END;
  XsTableSetCell(table, 3, 3, one, XsALIGNMENT_MASK);
  XsFreeCellDataList(NULL, one);
  XsTableSetSelection(table, 2, 2, 3, 3);
  XsTableGetSelectedPos(table, &sr, &sc, &er, &ec);
  printf("selected %d,%d-%d,%d\n", sr, sc, er, ec);
  cells = XsTableGetSelectedCells(table, &rows, &columns);
  printf("fetched %dx%d\n", rows, columns);
  area = XsTableGetCellStringArea(table, sr, sc, er, ec);
  XsTableSetCellStringArea(table, 4, 4, 4 + rows - 1, 4 + columns - 1, area, True);
  for (r = 0; r < rows; r++) {
    for (c = 0; c < columns; c++) XtFree(area[r][c]);
    XtFree((char *)area[r]);
  }
  XtFree((char *)area);
  XsTableSetCells(table, 4, 4, 4 + rows - 1, 4 + columns - 1, cells, 0);
  FreeBlock(cells, rows, columns);
  one = XsTableGetCell(table, 5, 5);
  printf("alignment %d\n", one ? one->alignment : -1);
  XsFreeCellDataList(NULL, one);
  Show("pasted");
  /* Cut: the first row moved down, then a block emptied. */
  XsTableMoveCells(table, 1, 1, 3, 1, 6, 1, True);
  Show("moved");
  XsTableCopyCells(table, 6, 1, 2, 1, 1, 5, True);
  XsTableCopyCell(table, 2, 2, 1, 1, True);
  Show("copied");
  XsTableRemoveCells(table, 2, 1, 3, 3);
  XsTableMoveCell(table, 1, 1, 6, 6, True);
  XsTableReleaseSelection(table);
  Show("removed");
  XsTableGetSelectedPos(table, &sr, &sc, &er, &ec);
  printf("selection %d,%d-%d,%d\n", sr, sc, er, ec);
  /* The table made smaller: what lies outside goes. */
  XtVaSetValues(table, XsNrowNumber, 5, XsNcolumnNumber, 5, NULL);
  XtVaGetValues(table, XsNrowNumber, &rows, XsNcolumnNumber, &columns, NULL);
  printf("size %dx%d\n", rows, columns);
  XtVaSetValues(table, XsNrowNumber, 6, XsNcolumnNumber, 6, NULL);
  Show("shrunk");
  if (!XsTableRemoveAll(table)) return 1;
  Show("empty");
  XtDestroyWidget(top);
  XtDestroyApplicationContext(app);
  return 0;
}
C
out=$(run_c blocks)
echo "$out"
test "$out" = "filled: abc... def... ghi... ...... ...... ......
selected 2,2-3,3
fetched 2x2
alignment 2
pasted: abc... def... ghi... ...ef. ...hi. ......
moved: ...... def... ghi... ...ef. ...hi. abc...
copied: e...ab def... ghi... ...ef. ...hi. abc...
removed: ....ab ...... ...... ...ef. ...hi. abc..e
selection 2,2-2,2
size 5x5
shrunk: ....a. ...... ...... ...ef. ...hi. ......
empty: ...... ...... ...... ...... ...... ......"

# Cell functions that destroy their table, or the form that holds it, set
# off from a timer (the toolkit destroys at once there): by the selection,
# which writes a typed text into its cell, and by autoCalculate turned on.
cat > "$tmp/destroy.c" <<'C'
#include <Xm/Xm.h>
#include <Xm/Form.h>
#include <Xm/Text.h>
#include <Xm/Table.h>
#include <X11/Shell.h>
#include <stdio.h>

static XtAppContext app;
static Widget box;
static int step, gone;

static void Destroy(Widget table, XsCellDataList cell, XtPointer client,
                    XsCellProcCallbackStruct *cbs) {
  (void)cell;
  (void)cbs;
  XtDestroyWidget(client ? XtParent(table) : table);
}

static void Gone(Widget w, XtPointer client, XtPointer call) {
  (void)w;
  (void)call;
  printf("gone: %s\n", (char *)client);
  gone++;
}

static void Step(XtPointer client, XtIntervalId *id) {
  static char *names[] = {"selection", "selection, form", "autoCalculate",
                          "autoCalculate, form"};
  Widget form, table;
  (void)client;
  (void)id;
  form = XtVaCreateManagedWidget("form", xmFormWidgetClass, box, NULL);
  table = XtVaCreateManagedWidget("table", xsTableWidgetClass, form, XmNwidth, 300,
                                  XmNheight, 200, XsNrowNumber, 3, XsNcolumnNumber, 3, NULL);
  XtAddCallback(table, XmNdestroyCallback, Gone, names[step]);
  XsTableSetCellString(table, 1, 1, "x", False);
  XsAddCellFunction(table, 2, 2, Destroy, (XtPointer)(long)(step % 2), 1, 1, 1, 1);
  if (step < 2) {
    XmTextSetString(XtNameToWidget(table, "InputField"), "typed");
    XsTableSetSelection(table, 3, 3, 3, 3);
  } else {
    XtVaSetValues(table, XsNautoCalculate, False, NULL);
    XtVaSetValues(table, XsNautoCalculate, True, NULL);
  }
  if (++step < 4) XtAppAddTimeOut(app, 0, Step, NULL);
}

int main(int argc, char **argv) {
  Widget top;
  top = XtOpenApplication(&app, "TableDestroy", NULL, 0, &argc, argv, NULL,
                          applicationShellWidgetClass, NULL, 0);
  box = XtVaCreateManagedWidget("box", xmFormWidgetClass, top, XmNwidth, 300, XmNheight, 200,
                                NULL);
  XtRealizeWidget(top);
  XtAppAddTimeOut(app, 0, Step, NULL);
  while (step < 4 || gone < 4) XtAppProcessEvent(app, XtIMAll);
  XtDestroyWidget(top);
  XtDestroyApplicationContext(app);
  return 0;
}
C
out=$(run_c destroy)
echo "$out"
test "$out" = "gone: selection
gone: selection, form
gone: autoCalculate
gone: autoCalculate, form"
