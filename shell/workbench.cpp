/*
 * Runs the workbench window, which lists the project's functions on the left and its callbacks or
 * dialog INIT and FINIT rows on the right, and opens editors for them. A single record, g_wb,
 * holds the widgets, the texts shown and the project they came from. Build creates the window and
 * Fill loads the lists; the WorkbenchUpdate functions rebuild one list after the model changed. A
 * selection is passed on as entry text plus a flag, and the commands look that text up again in
 * the model. Editors must be closed by WorkbenchCloseAll while their project is still the current
 * one.
 */
#include "shell/workbench.h"

#include "designer/editor.h"
#include "designer/search.h"
#include "editors/editkit.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/msgbox.h"
#include "foundation/quickhelp.h"
#include "foundation/texthelp.h"
#include "generator/errorbench.h"
#include "generator/gendialog.h"
#include "model/delete.h"
#include "model/namecheck.h"
#include "model/project.h"
#include "model/visitors.h"
#include "shell/funcstore.h"
#include "shell/helppages.h"
#include "shell/mainwindow.h"
#include "shell/queries.h"
#include "shell/searchdlg.h"
#include "shell/services.h"

#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <X11/Shell.h>
#include <Xm/CascadeB.h>
#include <Xm/DialogS.h>
#include <Xm/Form.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/SeparatoG.h>
#include <Xm/Separator.h>
#include <Xm/TextF.h>
#include <Xm/XQuon.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The one workbench record, made by WorkbenchCb and freed by WorkbenchDestroy. It can outlive its
// window: then shell is null and WorkbenchGet reports no workbench.
WorkbenchRec *g_wb = nullptr;
// The two Edit buttons, which a double click in the list above them activates. Both are null while
// there is no window.
Widget g_left_edit = nullptr;
Widget g_right_edit = nullptr;

// XtDestroyWidget only marks a widget at first and frees it later, so a pointer can still be
// readable though the widget is on its way out. The mark lies in the private core part, hence the
// P headers. A pointer to a widget already freed must be set to null beforehand.
bool Alive(Widget w) { return w && !w->core.being_destroyed; }

// Frees the strings and their array and clears the pointer, so a second call does nothing. A
// negative count means that the array ends with a null pointer, as funcNames does; cbNames and
// rows have no such end mark and need their exact count.
void FreeTexts(char ***texts, int count) {
  if (!*texts) return;
  if (count < 0)
    for (count = 0; (*texts)[count]; count++) {
    }
  for (int i = 0; i < count; i++) DBG_FREE((*texts)[i]);
  DBG_FREE(*texts);
  *texts = nullptr;
}

// Frees only the array: the callbacks, widgets and dialogs it points to belong to the project.
template <class T>
void FreeArray(T ***array) {
  DBG_FREE(*array);
  *array = nullptr;
}

void EmptyList(Widget list) {
  if (Alive(list)) XmListDeleteAllItems(list);
}

void AddSorted(Widget list, char **texts, int count) {
  if (Alive(list) && texts && count > 0) QListAddItems(list, texts, count);
}

/* ---- the lists ----------------------------------------------------------- */

void BuildFunctions(WorkbenchRec *wb) {
  PrjRec *prj = wb->project;
  // Functions are counted only when the workbench's project is the current one; otherwise the
  // count is 0 and the list stays empty. Kind 2 here stands for the functions with a non-zero
  // Func_IE, which the loop below picks for funcKind 1.
  int count = prj == GetCurrentProject() ? CountFuncsOfKind(wb->funcKind == 1 ? 2 : 1) : 0;
  EmptyList(wb->funcList);
  EdSetField(wb->funcEntry, "");
  FreeTexts(&wb->funcNames, -1);
  if (!prj || count <= 0) return;
  wb->funcNames = static_cast<char **>(DbgMalloc(sizeof(char *) * (count + 1), __FILE__, __LINE__));
  int n = 0;
  for (int i = 0; i < prj->FuncCount && n < count; i++) {
    // Without a Func_IE array every function counts as an ordinary one and is listed under
    // funcKind 0.
    bool handler = prj->Func_IE && prj->Func_IE[i] != 0;
    if (handler != (wb->funcKind == 1)) continue;
    wb->funcNames[n++] =
        DBG_STRDUP(FunctionListName(prj->FuncCode ? prj->FuncCode[i] : nullptr).c_str());
  }
  // FreeTexts is called with -1 for this array and relies on the null at its end.
  wb->funcNames[n] = nullptr;
  // After sorting, a row no longer matches the function's index in the project, so the commands
  // find a function by its name with GetFuncNo.
  qsort(wb->funcNames, static_cast<size_t>(n), sizeof(char *), CompareNoCase);
  AddSorted(wb->funcList, wb->funcNames, n);
}

// Appends to both vectors together, so that cbs[i] always belongs to owners[i]. Callbacks marked
// ExternCb are left out and never appear in the list.
void CollectWidgetCallbacks(WidRec *w, std::vector<CbRec *> &cbs, std::vector<WidRec *> &owners) {
  for (CbRec *cb = w->Callbacks; cb; cb = cb->Next)
    if (!cb->ExternCb) {
      cbs.push_back(cb);
      owners.push_back(w);
    }
}

void CollectWidgetTreeCallbacks(WidRec *w, std::vector<CbRec *> &cbs,
                                std::vector<WidRec *> &owners) {
  // Siblings are followed by the loop and children by recursion, so the depth of the calls follows
  // the nesting of the widgets and not their number.
  for (; w; w = w->Next) {
    CollectWidgetCallbacks(w, cbs, owners);
    CollectWidgetTreeCallbacks(w->Children, cbs, owners);
  }
}

void CollectContainerCallbacks(CtRec *ct, std::vector<CbRec *> &cbs,
                               std::vector<WidRec *> &owners) {
  for (; ct; ct = ct->Next) {
    // A container can have a widget of its own besides those it holds; its callbacks come first,
    // then the held widgets, then the nested containers.
    if (ct->Self) CollectWidgetCallbacks(ct->Self, cbs, owners);
    CollectWidgetTreeCallbacks(ct->Widgets, cbs, owners);
    CollectContainerCallbacks(ct->Subs, cbs, owners);
  }
}

// Fills the right list from the names already collected. It does not empty the list, so callers do
// that first. rightMode 1 means callbacks, 0 dialogs; the flag is cleared because no new row is
// selected yet.
void ShowCallbacks(WorkbenchRec *wb) {
  AddSorted(wb->rightList, wb->cbNames, wb->cbCount);
  wb->rightSelected = 0;
  wb->rightMode = 1;
}

// Each dialog has two rows, so three dialogs give six.
void ShowDialogs(WorkbenchRec *wb) {
  AddSorted(wb->rightList, wb->rows, 2 * wb->dlgCount);
  wb->rightSelected = 0;
  wb->rightMode = 0;
}

void FreeCallbacks(WorkbenchRec *wb) {
  // The names are freed before cbCount is cleared, since the count tells how many there are.
  FreeTexts(&wb->cbNames, wb->cbCount);
  FreeArray(&wb->callbacks);
  FreeArray(&wb->owners);
  wb->cbCount = 0;
}

void FreeDialogs(WorkbenchRec *wb) {
  FreeTexts(&wb->rows, 2 * wb->dlgCount);
  FreeArray(&wb->dialogs);
  wb->dlgCount = 0;
}

void BuildCallbacks(WorkbenchRec *wb) {
  FreeCallbacks(wb);
  // The right list is touched only while it shows callbacks. In dialog mode just the stored arrays
  // are renewed, and RightModeCb shows them later.
  if (wb->rightMode == 1) EmptyList(wb->rightList);
  EdSetField(wb->rightEntry, "");
  PrjRec *prj = wb->project;
  if (!prj) return;
  std::vector<CbRec *> cbs;
  std::vector<WidRec *> owners;
  WorkbenchCollectCallbacks(prj, &cbs, &owners);
  int count = static_cast<int>(cbs.size());
  if (count == 0) return;
  wb->callbacks = static_cast<CbRec **>(DbgMalloc(sizeof(CbRec *) * (count + 1), __FILE__, __LINE__));
  wb->owners = static_cast<WidRec **>(DbgMalloc(sizeof(WidRec *) * (count + 1), __FILE__, __LINE__));
  wb->cbNames = static_cast<char **>(DbgMalloc(sizeof(char *) * (count + 1), __FILE__, __LINE__));
  for (int i = 0; i < count; i++) {
    wb->callbacks[i] = cbs[i];
    wb->owners[i] = owners[i];
    wb->cbNames[i] = DBG_STRDUP(cbs[i]->Name ? cbs[i]->Name : "");
  }
  wb->cbCount = count;
  // Only the names are sorted; callbacks and owners stay in the order they were collected. A list
  // position is therefore no index into them, and WorkbenchFindCallback searches by name.
  qsort(wb->cbNames, static_cast<size_t>(count), sizeof(char *), CompareNoCase);
  if (wb->rightMode == 1) ShowCallbacks(wb);
}

void BuildDialogs(WorkbenchRec *wb) {
  FreeDialogs(wb);
  if (wb->rightMode == 0) EmptyList(wb->rightList);
  EdSetField(wb->rightEntry, "");
  PrjRec *prj = wb->project;
  if (!prj) return;
  int count = 0;
  for (DlgRec *d = prj->Dialogs; d; d = d->Next) count++;
  if (count == 0) return;
  wb->dialogs = static_cast<DlgRec **>(DbgMalloc(sizeof(DlgRec *) * (count + 1), __FILE__, __LINE__));
  wb->rows = static_cast<char **>(DbgMalloc(sizeof(char *) * (2 * count + 1), __FILE__, __LINE__));
  int i = 0;
  for (DlgRec *d = prj->Dialogs; d; d = d->Next, i++) {
    std::string name = d->Name ? d->Name : "";
    wb->dialogs[i] = d;
    // Dialog i owns rows 2i and 2i + 1. SelectedDialog works out the dialog from the list position
    // alone, so the rows must stay in this order.
    wb->rows[2 * i] = DBG_STRDUP(name + " INIT-Function");
    wb->rows[2 * i + 1] = DBG_STRDUP(name + " FINIT-Function");
  }
  wb->dlgCount = count;
  if (wb->rightMode == 0) ShowDialogs(wb);
}

void Fill(WorkbenchRec *wb) {
  // The mode is set first, so that BuildCallbacks shows its rows and BuildDialogs only stores its
  // own. It also fits the mode menu, whose first entry is the callbacks.
  wb->rightMode = 1;
  BuildCallbacks(wb);
  BuildDialogs(wb);
  BuildFunctions(wb);
}

/* ---- list and option actions --------------------------------------------- */

void SelectInto(Widget list, Widget entry, int *flag) {
  *flag = 0;
  // In a single-select list a click on the selected row deselects it. The item count is then 0,
  // the entry is emptied and the flag stays 0. The items array belongs to the list and is not
  // freed.
  XmStringTable items = nullptr;
  int count = 0;
  XtVaGetValues(list, XmNselectedItems, &items, XmNselectedItemCount, &count, nullptr);
  std::string text;
  if (items && count > 0) text = XmStringPlainText(items[0]);
  EdSetField(entry, text.c_str());
  if (!text.empty()) *flag = 1;
}

void DoubleClick(Widget list, Widget entry, int *flag, Widget edit, XtPointer call) {
  auto *cbs = static_cast<XmListCallbackStruct *>(call);
  // The clicks of a double click may have toggled the row, so the selection is cleared and set
  // again to the clicked position. False keeps the list from calling the selection callback once
  // more.
  XmListDeselectAllItems(list);
  if (cbs) XmListSelectPos(list, cbs->item_position, False);
  std::string text = cbs && cbs->item ? XmStringPlainText(cbs->item) : std::string();
  EdSetField(entry, text.c_str());
  *flag = 1;
  // Presses the Edit button by its own action, so a double click runs the same callbacks as the
  // button. The flag and the entry must be set before, because those callbacks read them.
  if (Alive(edit)) XtCallActionProc(edit, "ArmAndActivate", cbs ? cbs->event : nullptr, nullptr, 0);
}

void LeftSelectCb(Widget w, XtPointer client, XtPointer) {
  WorkbenchRec *wb = static_cast<WorkbenchRec *>(client);
  SelectInto(w, wb->funcEntry, &wb->funcSelected);
}
void LeftDoubleCb(Widget w, XtPointer client, XtPointer call) {
  WorkbenchRec *wb = static_cast<WorkbenchRec *>(client);
  DoubleClick(w, wb->funcEntry, &wb->funcSelected, g_left_edit, call);
}
void RightSelectCb(Widget w, XtPointer client, XtPointer) {
  WorkbenchRec *wb = static_cast<WorkbenchRec *>(client);
  SelectInto(w, wb->rightEntry, &wb->rightSelected);
}
void RightDoubleCb(Widget w, XtPointer client, XtPointer call) {
  WorkbenchRec *wb = static_cast<WorkbenchRec *>(client);
  DoubleClick(w, wb->rightEntry, &wb->rightSelected, g_right_edit, call);
}

void KindCb(Widget w, XtPointer client, XtPointer) {
  WorkbenchRec *wb = static_cast<WorkbenchRec *>(client);
  XtPointer kind = nullptr;
  XtVaGetValues(w, XmNuserData, &kind, nullptr);
  // The menu entry carries its kind in userData: 0 arrives as a null pointer, 1 as a non-null one.
  wb->funcKind = kind ? 1 : 0;
  WorkbenchUpdateFunctions();
}

void RightModeCb(Widget w, XtPointer client, XtPointer) {
  WorkbenchRec *wb = static_cast<WorkbenchRec *>(client);
  XtPointer mode = nullptr;
  XtVaGetValues(w, XmNuserData, &mode, nullptr);
  // Switching only swaps what is shown, since the rows of both modes are kept ready. The entry
  // keeps its text, but the Show functions clear rightSelected, so the commands ignore it until a
  // row is chosen.
  EmptyList(wb->rightList);
  if (mode) ShowCallbacks(wb);
  else ShowDialogs(wb);
}

// Also installed as the handler for closing the window from its frame, so both ways end in
// WorkbenchDestroy.
void EndCb(Widget, XtPointer, XtPointer) { WorkbenchDestroy(); }
void CloseAllCb(Widget, XtPointer client, XtPointer) {
  WorkbenchCloseAll(static_cast<WorkbenchRec *>(client));
}
void GotoCb(Widget, XtPointer client, XtPointer) {
  GotoLine_Create(static_cast<WorkbenchRec *>(client)->form);
}

/* The function names, callbacks and dialogs the lists show. */
void FreeLists(WorkbenchRec *wb) {
  FreeTexts(&wb->funcNames, -1);
  FreeCallbacks(wb);
  FreeDialogs(wb);
}

/* ---- the window ---------------------------------------------------------- */

/* The window went with its parent (not through WorkbenchDestroy): the
   record forgets its widgets, so that nothing reads them afterwards; the
   next opening builds a new window for it. */
void ShellGoneCb(Widget w, XtPointer client, XtPointer) {
  WorkbenchRec *wb = static_cast<WorkbenchRec *>(client);
  // WorkbenchDestroy clears g_wb and frees the record before the shell goes, so client may point
  // to freed memory here. It is compared with g_wb first and read only when it is still the live
  // record.
  if (wb != g_wb || wb->shell != w) return;
  wb->shell = wb->form = nullptr;
  wb->funcList = wb->funcEntry = wb->rightList = wb->rightEntry = nullptr;
  g_left_edit = g_right_edit = nullptr;
}

Widget Button(Widget form, long id, int x, int y, int w, int h, int shadow) {
  XmString label = EdLines(GetMessage(id));
  Arg args[7];
  Cardinal n = 0;
  XtSetArg(args[n], XmNlabelString, label); n++;
  XtSetArg(args[n], XmNx, x); n++;
  XtSetArg(args[n], XmNy, y); n++;
  XtSetArg(args[n], XmNwidth, w); n++;
  XtSetArg(args[n], XmNheight, h); n++;
  // Zero leaves the default shadow in place and does not mean a flat button.
  if (shadow) {
    XtSetArg(args[n], XmNshadowThickness, shadow); n++;
  }
  Widget b = XmCreatePushButton(form, const_cast<char *>("Push"), args, n);
  XmStringFree(label);
  XtManageChild(b);
  return b;
}

// Stores the value in userData, where KindCb and RightModeCb read it back; a single callback can
// thus serve all entries of its menu.
Widget OptionEntry(Widget pulldown, const char *name, long id, long data, XtCallbackProc cb,
                   WorkbenchRec *wb) {
  XmString label = XmStringCreateLocalized(const_cast<char *>(GetMessage(id)));
  Widget b = XtVaCreateManagedWidget(name, xmPushButtonWidgetClass, pulldown, XmNlabelString,
                                     label, XmNuserData, reinterpret_cast<XtPointer>(data),
                                     nullptr);
  XmStringFree(label);
  XtAddCallback(b, XmNactivateCallback, cb, wb);
  return b;
}

// Hands the pulldown back through the pointer, because the caller adds the entries to it after the
// option menu exists.
Widget OptionMenu(Widget form, const char *name, int x, int y, Widget *pulldown) {
  *pulldown = XmCreatePulldownMenu(form, const_cast<char *>("OptionSubmenu"), nullptr, 0);
  Arg args[3];
  Cardinal n = 0;
  XtSetArg(args[n], XmNsubMenuId, *pulldown); n++;
  XtSetArg(args[n], XmNx, x); n++;
  XtSetArg(args[n], XmNy, y); n++;
  Widget menu = XmCreateOptionMenu(form, const_cast<char *>(name), args, n);
  XtManageChild(menu);
  return menu;
}

Widget List(Widget form, int x, int y, int w, int h) {
  Arg args[2];
  Cardinal n = 0;
  XtSetArg(args[n], XmNselectionPolicy, XmSINGLE_SELECT); n++;
  XtSetArg(args[n], XmNlistSizePolicy, XmCONSTANT); n++;
  Widget list = XmCreateScrolledList(form, const_cast<char *>("List"), args, n);
  // XmCreateScrolledList returns the inner list, but the form's child is the scrolled window
  // around it. Position and size go to that parent, as do the attachments made in Build.
  XtVaSetValues(XtParent(list), XmNx, x, XmNy, y, XmNwidth, w, XmNheight, h, nullptr);
  XtManageChild(list);
  return list;
}

Widget Entry(Widget form, int x, int y, int w, bool editable) {
  Widget e = XtVaCreateManagedWidget("Entry", xmTextFieldWidgetClass, form, XmNx, x, XmNy, y,
                                     XmNwidth, w, XmNheight, 31, XmNeditable, editable,
                                     XmNcursorPositionVisible, editable, nullptr);
  return e;
}

// Sets only the sides it is given. A left widget wins over the form, and a left of -1 without a
// widget leaves that side alone. The right side lines up with the right edge of rightW, not next
// to it. For example, leftEntry ends where the Delete button ends, and its bottom stays 10 pixels
// above the Edit button.
void Attach(Widget w, Widget leftW, int left, Widget rightW, Widget bottomW, int bottom) {
  if (leftW)
    XtVaSetValues(w, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, leftW, XmNleftOffset,
                  left, nullptr);
  else if (left >= 0)
    XtVaSetValues(w, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, left, nullptr);
  if (rightW)
    XtVaSetValues(w, XmNrightAttachment, XmATTACH_OPPOSITE_WIDGET, XmNrightWidget, rightW,
                  nullptr);
  if (bottomW)
    XtVaSetValues(w, XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, bottomW,
                  XmNbottomOffset, bottom, nullptr);
}

void QuickHelp(Widget w, Widget line, long id) { QuickhelpAttach(w, line, GetMessage(id)); }

Widget Build(Widget parent, WorkbenchRec *wb) {
  Arg args[4];
  Cardinal n = 0;
  XtSetArg(args[n], XmNtitle, GetMessage(WB_FUNCTIONS_FUNC));
  n++;
  XtSetArg(args[n], XmNwidth, 536); n++;
  XtSetArg(args[n], XmNheight, 578); n++;
  // Closing from the window frame must not destroy the shell by itself; the handler installed
  // below runs EndCb, which closes the editors and frees the record first.
  XtSetArg(args[n], XmNdeleteResponse, XmDO_NOTHING); n++;
  Widget shell = XtCreatePopupShell("Workbench_Dialog", topLevelShellWidgetClass, parent, args, n);
  // The form stays unmanaged until all its children exist and are attached, so its layout is
  // worked out once.
  Widget form = XtVaCreateWidget("Workbench", xmFormWidgetClass, shell, XmNwidth, 536, XmNheight,
                                 578, XmNautoUnmanage, False, nullptr);

  Widget kindMenu = nullptr, kindPull = nullptr;
  kindMenu = OptionMenu(form, "rowColumn1", 10, 10, &kindPull);
  OptionEntry(kindPull, "cascadeButton1", WB_FUNCTIONS_FUNCTION, 0, KindCb, wb);
  OptionEntry(kindPull, "cascadeButton2", WB_FUNCTIONS_EVENT, 1, KindCb, wb);
  XtVaSetValues(kindMenu, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 10, XmNtopAttachment,
                XmATTACH_FORM, XmNtopOffset, 10, nullptr);
  Widget modePull = nullptr;
  Widget modeMenu = OptionMenu(form, "rowColumn", 264, 10, &modePull);
  Widget cbEntry = OptionEntry(modePull, "cascadeButton", WB_FUNCTION_EDIT_CALLBACKS, 1,
                               RightModeCb, wb);
  OptionEntry(modePull, "cascadeButton", WB_FUNCTION_EDIT_DIALOGS, 0, RightModeCb, wb);

  // The layout is built from the bottom up: this line sits on the lower edge, and each row above
  // is attached to the row below it. The lists are held at top and bottom, so they take up the
  // extra height when the window grows.
  Widget line = XtVaCreateManagedWidget("textField", xmTextFieldWidgetClass, form, XmNx, 0, XmNy,
                                        547, XmNwidth, 536, XmNeditable, False,
                                        XmNcursorPositionVisible, False, XmNleftAttachment,
                                        XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
                                        XmNbottomAttachment, XmATTACH_FORM, nullptr);
  Widget end = Button(form, WB_FUNCTION_CLOSE, 10, 504, 120, 33, 0);
  Widget closeAll = Button(form, WB_FUNCTION_CLOSE_ALL, 140, 504, 120, 33, 0);
  Widget help = Button(form, HELP, 406, 504, 120, 33, 0);
  Attach(end, nullptr, 10, nullptr, line, 10);
  Attach(closeAll, end, 10, nullptr, line, 10);
  // The right side is set here because Attach can only align with another widget; the -1 in the
  // next call keeps the left side free.
  XtVaSetValues(help, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 10, nullptr);
  Attach(help, nullptr, -1, nullptr, line, 10);
  Widget sep1 = XtVaCreateManagedWidget("separator1", xmSeparatorWidgetClass, form, XmNx, 0, XmNy,
                                        492, XmNwidth, 536, XmNheight, 2, XmNmargin, 0,
                                        XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
                                        XmATTACH_FORM, nullptr);
  Attach(sep1, nullptr, -1, nullptr, end, 10);
  Widget search = Button(form, WB_FUNCTION_SEARCH, 10, 448, 120, 34, 1);
  Widget header = Button(form, WB_FUNCTION_EDIT_HEADER, 140, 448, 120, 34, 1);
  Widget gotoB = Button(form, FUNCTIONS_GOTO, 270, 448, 120, 34, 1);
  Attach(search, nullptr, 10, nullptr, sep1, 10);
  Attach(header, search, 10, nullptr, sep1, 10);
  Attach(gotoB, header, 10, nullptr, sep1, 10);
  Widget sep = XtVaCreateManagedWidget("Separator", xmSeparatorGadgetClass, form, XmNx, 0, XmNy,
                                       436, XmNwidth, 536, XmNheight, 2, XmNmargin, 0,
                                       XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
                                       XmATTACH_FORM, nullptr);
  Attach(sep, nullptr, -1, nullptr, search, 10);
  Widget leftEdit = Button(form, WB_FUNCTION_EDIT_FUNC, 10, 391, 78, 35, 0);
  Widget leftDoc = Button(form, WB_FUNCTION_DOKU_FUNC, 98, 391, 78, 35, 0);
  Widget del = Button(form, WB_FUNCTION_FUNC_DEL, 186, 391, 78, 35, 0);
  Widget rightEdit = Button(form, WB_FUNCTION_EDIT_FUNC, 274, 391, 80, 35, 0);
  Widget rightDoc = Button(form, WB_FUNCTION_DOKU_FUNC, 364, 391, 80, 35, 0);
  Attach(leftEdit, nullptr, 10, nullptr, sep, 10);
  Attach(leftDoc, leftEdit, 10, nullptr, sep, 10);
  Attach(del, leftDoc, 10, nullptr, sep, 10);
  Attach(rightEdit, del, 10, nullptr, sep, 10);
  Attach(rightDoc, rightEdit, 10, nullptr, sep, 10);
  /* The mode menu starts on the right edge of Delete. */
  XtVaSetValues(modeMenu, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 10, XmNleftAttachment,
                XmATTACH_WIDGET, XmNleftWidget, del, XmNleftOffset, 0, nullptr);

  Widget leftEntry = Entry(form, 10, 350, 254, true);
  Widget rightEntry = Entry(form, 274, 350, 252, false);
  Attach(leftEntry, nullptr, 10, del, leftEdit, 10);
  // The right column starts 10 pixels to the right of Delete, so Delete's right edge divides the
  // window into its two halves.
  Attach(rightEntry, del, 10, nullptr, del, 10);
  XtVaSetValues(rightEntry, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 10, nullptr);
  Widget leftList = List(form, 10, 55, 254, 285);
  Widget rightList = List(form, 274, 55, 252, 285);
  Widget lsw = XtParent(leftList), rsw = XtParent(rightList);
  XtVaSetValues(lsw, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, modeMenu, XmNtopOffset, 10,
                nullptr);
  Attach(lsw, nullptr, 10, del, leftEntry, 10);
  XtVaSetValues(rsw, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, modeMenu, XmNtopOffset, 10,
                XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 10, nullptr);
  Attach(rsw, del, 10, nullptr, rightEntry, 10);

  InstallCloseHandler(shell, EndCb, nullptr);
  XtAddCallback(leftList, XmNsingleSelectionCallback, LeftSelectCb, wb);
  XtAddCallback(leftList, XmNdefaultActionCallback, LeftDoubleCb, wb);
  XtAddCallback(rightList, XmNsingleSelectionCallback, RightSelectCb, wb);
  XtAddCallback(rightList, XmNdefaultActionCallback, RightDoubleCb, wb);
  // Return in the entry and the Edit button share this callback, so a typed name is treated the
  // same either way.
  XtAddCallback(leftEntry, XmNactivateCallback, WorkbenchEnterFunction, wb);
  XtAddCallback(leftEdit, XmNactivateCallback, WorkbenchEnterFunction, wb);
  XtAddCallback(leftDoc, XmNactivateCallback, WorkbenchFunctionDoc, wb);
  XtAddCallback(del, XmNactivateCallback, WorkbenchDeleteFunction, wb);
  XtAddCallback(rightEdit, XmNactivateCallback, WorkbenchEditItem, wb);
  XtAddCallback(rightDoc, XmNactivateCallback, WorkbenchItemDoc, wb);
  XtAddCallback(search, XmNactivateCallback, WorkbenchSearchCb, wb);
  XtAddCallback(header, XmNactivateCallback, WorkbenchEditHeader, wb);
  XtAddCallback(gotoB, XmNactivateCallback, GotoCb, wb);
  XtAddCallback(end, XmNactivateCallback, EndCb, wb);
  XtAddCallback(closeAll, XmNactivateCallback, CloseAllCb, wb);
  XtAddCallback(help, XmNactivateCallback, HelpPageCb, const_cast<char *>("Workbench.html"));
  g_left_edit = leftEdit;
  g_right_edit = rightEdit;

  wb->form = form;
  wb->funcList = leftList;
  wb->funcEntry = leftEntry;
  wb->rightList = rightList;
  wb->rightEntry = rightEntry;
  wb->funcNames = nullptr;
  wb->callbacks = nullptr;
  // Fill writes into the lists and entries through the record, so the widgets must be stored in it
  // before.
  Fill(wb);

  std::string icon = std::string(GetInstallDir()) + "/data/xpm/workbench.xpm";
  Pixmap pix = QLoadXPM(shell, const_cast<char *>(icon.c_str()));
  if (pix) XtVaSetValues(shell, XmNiconPixmap, pix, nullptr);
  XtManageChild(form);
  XtPopup(shell, XtGrabNone);
  // Until this assignment WorkbenchGet returns null, so an update called while the window is being
  // built does nothing. ShellGoneCb compares its widget with this field.
  wb->shell = shell;
  XtAddCallback(shell, XmNdestroyCallback, ShellGoneCb, wb);

  const struct {
    Widget w;
    long id;
  } help_texts[] = {{rightDoc, WB_EDIT_CB_DOKU_QH},  {rightEdit, WB_EDIT_CB_QH},
                    {del, WB_DEL_FUNC_QH},           {leftDoc, WB_EDIT_FUNC_DOKU_QH},
                    {leftEdit, WB_EDIT_FUNC_QH},     {rightEntry, WB_ACTUAL_CB_QH},
                    {leftList, WB_FUNLIST_QH},       {leftEntry, WB_ACTUAL_FUNC_QH},
                    {end, WB_CLOSE_QH},              {help, WB_HELP_QH},
                    {closeAll, WB_CLOSE_ALL_QH},     {search, WB_SEARCH_QH},
                    {header, WB_EDIT_HEADER_QH},     {cbEntry, WB_FUNCTION_EDIT_CALLBACKS_QH},
                    {rightList, WB_CBLIST_QH},       {gotoB, WB_GOTO_QH}};
  for (const auto &h : help_texts) QuickHelp(h.w, line, h.id);
  return form;
}

/* ---- opening editors ------------------------------------------------------ */

/* The opening rule: an open editor in the slot is raised; otherwise a new
   one is made (it enters itself into the slot) and marked as ours. */
void Open(WorkbenchRec *wb, EditorRec *open, const char *name, WidRec *owner, int kind) {
  // When EditRaise fails, the slot is treated as empty and a new editor is made.
  if (open && EditRaise(open)) return;
  EditorRec *ed = EditCreate(GetMainWindow(), name, owner, kind, 0, EDIT_CONTEXT_MAIN);
  if (!ed) return;
  // Only an editor made here gets the mark. One that was already open keeps the mark it had, and
  // CloseSlot leaves it open if that came from elsewhere.
  ed->openedBy = EDIT_OPENED_BY_WORKBENCH;
  ed->workbench = wb;
}

/* The function named in the entry, -1 when none. */
int EntryFunction(WorkbenchRec *wb) {
  // The flag tells whether a row was chosen or a name entered; the text itself is read anew, so
  // later typing in the entry counts as well.
  if (wb->funcSelected != 1) return -1;
  PrjRec *prj = GetCurrentProject();
  if (!prj) return -1;
  return GetFuncNo(prj, EdFieldText(wb->funcEntry).c_str());
}

void OpenFunction(WorkbenchRec *wb, bool doc) {
  int i = EntryFunction(wb);
  if (i < 0) return;
  PrjRec *prj = GetCurrentProject();
  std::string name = EdFieldText(wb->funcEntry);
  // The editor arrays run parallel to the project's functions. A missing array just means that no
  // editor is open.
  EditorRec *open = doc ? (prj->FuncDokuEd ? prj->FuncDokuEd[i] : nullptr)
                        : (prj->FuncCodeEd ? prj->FuncCodeEd[i] : nullptr);
  Open(wb, open, name.c_str(), nullptr, doc ? EDIT_FUNCTION_DOKU : EDIT_FUNCTION);
}

int SelectedCallback(WorkbenchRec *wb) {
  if (wb->rightSelected != 1) return -1;
  return WorkbenchFindCallback(wb, EdFieldText(wb->rightEntry).c_str());
}

/* The dialog of the selected row and whether the row is its Finit part;
   -1 when none. */
int SelectedDialog(WorkbenchRec *wb, bool *finit) {
  if (wb->rightSelected != 1 || !Alive(wb->rightList)) return -1;
  int *positions = nullptr, count = 0;
  if (!XmListGetSelectedPos(wb->rightList, &positions, &count) || count < 1) return -1;
  int n = positions[0];
  // The list allocated this array for the caller, so it is freed once the first position is taken.
  XtFree(reinterpret_cast<char *>(positions));
  // Positions start at 1 and odd ones are INIT rows. Position 3 gives (3 - 1) / 2 = 1 and position
  // 4 gives 4 / 2 - 1 = 1: the INIT and FINIT rows of the second dialog.
  int index = n % 2 ? (n - 1) / 2 : n / 2 - 1;
  if (index < 0 || index >= wb->dlgCount) return -1;
  *finit = n % 2 == 0;
  return index;
}

void DeleteConfirmedCb(Widget, XtPointer client, XtPointer) {
  WorkbenchRec *wb = static_cast<WorkbenchRec *>(client);
  // The answer can come after the workbench has gone, so the record is compared with g_wb before
  // it is read.
  if (wb != g_wb || wb->funcSelected != 1) return;
  PrjRec *prj = GetCurrentProject();
  if (!prj) return;
  // The autosave lock is held over both the deletion and the rebuilding of the list, and is
  // released whether or not DeleteFunc succeeded.
  SetAutoSaveLocked(1);
  if (DeleteFunc(prj, EdFieldText(wb->funcEntry).c_str())) WorkbenchUpdateFunctions();
  SetAutoSaveLocked(0);
}

void CloseSlot(EditorRec **slot) {
  // Editors without the workbench's mark stay open, so closing the workbench does not take away
  // windows opened from other places.
  if (!slot || !*slot || (*slot)->openedBy != EDIT_OPENED_BY_WORKBENCH) return;
  // The copy is compared with the slot after closing: if the slot has changed, ed is not read any
  // more.
  EditorRec *ed = *slot;
  EditClose(ed);
  /* A question left the editor open: it still holds the slot. */
  if (*slot == ed && !Alive(ed->shell)) *slot = nullptr;
}

// Walks siblings by loop and children by recursion, like the collecting functions, but also visits
// callbacks marked ExternCb.
void CloseCallbackEditors(WidRec *w) {
  for (; w; w = w->Next) {
    for (CbRec *cb = w->Callbacks; cb; cb = cb->Next) {
      CloseSlot(&cb->CodeEd);
      CloseSlot(&cb->DokuEd);
    }
    CloseCallbackEditors(w->Children);
  }
}

// Must reach each place where a callback can hang: the container's own widget, the widgets it
// holds and its nested containers.
void CloseContainerEditors(CtRec *ct) {
  for (; ct; ct = ct->Next) {
    if (ct->Self)
      for (CbRec *cb = ct->Self->Callbacks; cb; cb = cb->Next) {
        CloseSlot(&cb->CodeEd);
        CloseSlot(&cb->DokuEd);
      }
    CloseCallbackEditors(ct->Widgets);
    CloseContainerEditors(ct->Subs);
  }
}

/* ---- Goto Line ------------------------------------------------------------ */

void GotoCancelCb(Widget, XtPointer client, XtPointer) { QCloseDialog(static_cast<Widget>(client)); }

void GotoGoCb(Widget, XtPointer client, XtPointer) {
  Widget field = static_cast<Widget>(client);
  // The number and the form are fetched first, because the field they come from goes away with the
  // dialog.
  int line = QTextGetInt(field);
  Widget form = XtParent(field);
  WorkbenchGotoLine(line);
  // Tested again because the jump runs before this and the form may no longer be alive by then.
  if (Alive(form)) QCloseDialog(form);
}

// Return in the field presses the button passed as client data, so GotoGoCb is the only place that
// performs the jump.
void GotoReturnCb(Widget, XtPointer client, XtPointer call) {
  Widget button = static_cast<Widget>(client);
  auto *cbs = static_cast<XmAnyCallbackStruct *>(call);
  XtCallActionProc(button, "ArmAndActivate", cbs ? cbs->event : nullptr, nullptr, 0);
}

}  // namespace

WorkbenchRec *WorkbenchGet(void) { return g_wb && g_wb->shell ? g_wb : nullptr; }

// Changes only the pointer. The lists keep their rows until an update function is called.
void WorkbenchSetProject(PrjRec *prj) {
  if (g_wb) g_wb->project = prj;
}

void WorkbenchUpdateFunctions(void) {
  // While a project is being discarded nothing is rebuilt, so its partly removed records are not
  // walked.
  if (!WorkbenchGet() || IsDiscardingProject()) return;
  BuildFunctions(g_wb);
}

void WorkbenchUpdateCallbacks(void) {
  if (!WorkbenchGet() || IsDiscardingProject()) return;
  BuildCallbacks(g_wb);
}

void WorkbenchUpdateDialogs(void) {
  if (!WorkbenchGet()) return;
  BuildDialogs(g_wb);
}

void WorkbenchCollectCallbacks(PrjRec *prj, std::vector<CbRec *> *cbs,
                               std::vector<WidRec *> *owners) {
  // Appends to the caller's vectors without clearing them, so they must be empty for the indices
  // to start at 0. Each dialog adds its containers, then its menu bar, then its popup menu.
  if (!prj) return;
  for (DlgRec *d = prj->Dialogs; d; d = d->Next) {
    CollectContainerCallbacks(d->Containers, *cbs, *owners);
    if (d->MenuBar) CollectWidgetTreeCallbacks(d->MenuBar->Items, *cbs, *owners);
    if (d->Popup) CollectWidgetTreeCallbacks(d->Popup->Items, *cbs, *owners);
  }
}

int WorkbenchFindCallback(WorkbenchRec *wb, const char *name) {
  if (!wb || !wb->callbacks || !name || !*name) return -1;
  // The comparison is exact and the first match wins, so of two callbacks with the same name the
  // one collected first is found.
  for (int i = 0; i < wb->cbCount; i++)
    if (wb->callbacks[i]->Name && strcmp(wb->callbacks[i]->Name, name) == 0) return i;
  return -1;
}

void WorkbenchCb(Widget, XtPointer, XtPointer) {
  // A window that already exists is popped up and raised with its lists and selections untouched.
  if (g_wb && Alive(g_wb->shell)) {
    XtPopup(g_wb->shell, XtGrabNone);
    // XtWindow has no window to give before the shell is realized, so raising waits for that.
    if (XtIsRealized(g_wb->shell)) XRaiseWindow(XtDisplay(g_wb->shell), XtWindow(g_wb->shell));
    return;
  }
  Widget main = GetMainWindow();
  if (!GetCurrentProject()) {
    if (main) AttentionBox(main, NO_PROJECT_NOW, nullptr, nullptr, nullptr);
    return;
  }
  if (!main) return;
  if (g_wb) {
    /* The record of a window that went with its parent. */
    FreeLists(g_wb);
    // The option menus of a new window start at their first entries, so the kind and the
    // selections of the old window must not carry over. Fill then sets rightMode to 1.
    g_wb->funcSelected = g_wb->rightSelected = 0;
    g_wb->funcKind = g_wb->rightMode = 0;
  } else {
    g_wb = DBG_NEW(WorkbenchRec);
  }
  // Set before Build, since Fill reads the functions, callbacks and dialogs from this project.
  g_wb->project = GetCurrentProject();
  Build(main, g_wb);
}

// Empties the workbench but leaves its window open. The editors are closed first, because
// WorkbenchCloseAll walks the project only while wb->project still points to it; that pointer is
// therefore cleared last.
void WorkbenchClear(void) {
  WorkbenchRec *wb = g_wb;
  if (!wb) return;
  WorkbenchCloseAll(wb);
  EmptyList(wb->funcList);
  EmptyList(wb->rightList);
  EdSetField(wb->funcEntry, "");
  EdSetField(wb->rightEntry, "");
  wb->funcSelected = 0;
  wb->rightSelected = 0;
  FreeTexts(&wb->funcNames, -1);
  FreeCallbacks(wb);
  FreeDialogs(wb);
  wb->project = nullptr;
}

void WorkbenchDestroy(void) {
  WorkbenchRec *wb = g_wb;
  if (!wb) return;
  // Has to come first: it finds the editors through the record and its project, both still
  // complete at this point.
  WorkbenchCloseAll(wb);
  FreeLists(wb);
  DBG_FREE(wb->searchElement);
  Widget shell = wb->shell;
  wb->shell = nullptr;
  g_left_edit = g_right_edit = nullptr;
  // Cleared before the search carrier and the shell are torn down, so that callbacks they trigger
  // find no workbench. ShellGoneCb recognises the closed window by this too.
  g_wb = nullptr;
  if (wb->searchCarrier) {
    EditorRec *carrier = wb->searchCarrier;
    wb->searchCarrier = nullptr;
    EditDiscard(carrier);
  }
  DBG_FREE(wb);
  // The shell was copied out above because the record is already freed here.
  if (Alive(shell)) QCloseDialog(shell);
}

/* ---- commands -------------------------------------------------------------- */

void WorkbenchEnterFunction(Widget, XtPointer client, XtPointer) {
  // Opens the function named in the entry and creates it first when the project has none of that
  // name. The entry text is trimmed; a name not yet listed is also turned into an identifier, so
  // what gets created may differ from what was typed.
  WorkbenchRec *wb = static_cast<WorkbenchRec *>(client);
  PrjRec *prj = GetCurrentProject();
  OwnedText trimmed(TrimBlanks(EdFieldText(wb->funcEntry).c_str()));
  /* A listed function, also one without a name by its line, opens. */
  OwnedText name(prj && trimmed.get() && GetFuncNo(prj, trimmed.get()) >= 0
                     ? DbgStrdup(trimmed.get(), __FILE__, __LINE__)
                     : MakeIdentifier(trimmed.get()));
  if (!name.get() || !*name.get() || !prj) return;
  long box = 0;
  const int listed = GetFuncNo(prj, name.get());
  // A function that already exists skips the name check. For a new one the result picks the
  // message, and box stays 0 only when the name may be used.
  switch (listed >= 0 ? NAME_FUNCTION : CheckNameInProjectNoExtern(prj, name.get())) {
    case NAME_FREE:
    case NAME_FUNCTION: break;
    case NAME_WIDGET_ID: box = CALLBACK_ID_EXIST; break;
    case NAME_DIALOG: box = CALLBACK_DIALOGID_EXIST; break;
    case NAME_CALLBACK: box = CALLBACK_CALLBACKID_EXIST; break;
    default: box = CALLBACK_INTERNALID_EXIST; break;
  }
  if (box) {
    AttentionBox(wb->form, box, nullptr, nullptr, nullptr);
    return;
  }
  if (listed < 0) {
    SetAutoSaveLocked(1);
    // The new function takes the kind the left menu shows, so it appears in the current list after
    // the rebuild.
    AddFunc(wb->project ? wb->project : prj, name.get(), nullptr, wb->funcKind);
    SetAutoSaveLocked(0);
    BuildFunctions(wb);
  }
  XmListDeselectAllItems(wb->funcList);
  XmString item = XmStringCreateLocalized(name.get());
  // A function of the other kind is not among the rows, so nothing is selected then. It still
  // opens, because the commands go by the entry and the flag set below.
  XmListSelectItem(wb->funcList, item, False);
  XmStringFree(item);
  // BuildFunctions emptied the entry, and the name may have been altered, so the final name is
  // written back for OpenFunction to read.
  EdSetField(wb->funcEntry, name.get());
  wb->funcSelected = 1;
  WorkbenchEditFunction(nullptr, wb, nullptr);
}

void WorkbenchEditFunction(Widget, XtPointer client, XtPointer) {
  OpenFunction(static_cast<WorkbenchRec *>(client), false);
}

void WorkbenchFunctionDoc(Widget, XtPointer client, XtPointer) {
  OpenFunction(static_cast<WorkbenchRec *>(client), true);
}

void WorkbenchDeleteFunction(Widget, XtPointer client, XtPointer) {
  WorkbenchRec *wb = static_cast<WorkbenchRec *>(client);
  // Only asks. DeleteConfirmedCb deletes after the answer and reads the name from the entry again
  // at that time.
  if (EntryFunction(wb) < 0) return;
  EditorAttentionBox(wb->form, WB_ASK_DELETE, DeleteConfirmedCb, NoOpCb, NoOpCb, wb);
}

void WorkbenchEditItem(Widget, XtPointer client, XtPointer) {
  WorkbenchRec *wb = static_cast<WorkbenchRec *>(client);
  // The mode decides how the selection is read: callbacks by name, dialogs by row position.
  if (wb->rightMode == 1) {
    int i = SelectedCallback(wb);
    if (i < 0) return;
    CbRec *cb = wb->callbacks[i];
    std::string name = EdFieldText(wb->rightEntry);
    // The same index serves callbacks and owners, as both were filled in one pass.
    Open(wb, cb->CodeEd, name.c_str(), wb->owners[i], EDIT_CALLBACK_NAMED);
    return;
  }
  bool finit = false;
  int i = SelectedDialog(wb, &finit);
  if (i < 0) return;
  DlgRec *d = wb->dialogs[i];
  Open(wb, finit ? d->FinitEd : d->InitEd, d->Name, nullptr, finit ? EDIT_FINIT : EDIT_INIT);
}

void WorkbenchItemDoc(Widget, XtPointer client, XtPointer) {
  WorkbenchRec *wb = static_cast<WorkbenchRec *>(client);
  if (wb->rightMode == 1) {
    int i = SelectedCallback(wb);
    if (i < 0) return;
    std::string name = EdFieldText(wb->rightEntry);
    Open(wb, wb->callbacks[i]->DokuEd, name.c_str(), wb->owners[i], EDIT_CALLBACK_DOKU);
    return;
  }
  bool finit = false;
  int i = SelectedDialog(wb, &finit);
  if (i < 0) return;
  DlgRec *d = wb->dialogs[i];
  // INIT and FINIT rows lead to the same documentation, so finit is not used here.
  Open(wb, d->DokuEd, d->Name, nullptr, EDIT_DIALOG_DOKU);
}

void WorkbenchEditHeader(Widget, XtPointer client, XtPointer) {
  PrjRec *prj = GetCurrentProject();
  if (!prj) return;
  // The header belongs to the whole project, so no selection is needed and a catalogue text serves
  // as the editor's name.
  Open(static_cast<WorkbenchRec *>(client), prj->HeaderEd, GetMessage(DIALOG_GLOBAL), nullptr,
       EDIT_HEADER);
}

void WorkbenchCloseAll(WorkbenchRec *wb) {
  // Null stands for the current workbench, if there is one.
  if (!wb) wb = g_wb;
  if (!wb) return;
  // The search is ended even when the project below no longer matches, since it hangs on the
  // workbench and not on the project's slots.
  if (wb->searchCarrier) SearchDialogClose(wb->searchCarrier);
  SrProjectSearchEnd(wb);
  PrjRec *prj = GetCurrentProject();
  /* Only the project that is still current is walked: the arrays of a
     project that was freed are never read. */
  if (!prj || prj != wb->project) return;
  CloseSearchEditors(prj);
  for (int i = 0; i < prj->FuncCount; i++) {
    // The address of the slot is passed, because CloseSlot may have to clear it.
    if (prj->FuncCodeEd) CloseSlot(&prj->FuncCodeEd[i]);
    if (prj->FuncDokuEd) CloseSlot(&prj->FuncDokuEd[i]);
  }
  for (DlgRec *d = prj->Dialogs; d; d = d->Next) {
    CloseContainerEditors(d->Containers);
    if (d->MenuBar) CloseCallbackEditors(d->MenuBar->Items);
    if (d->Popup) CloseCallbackEditors(d->Popup->Items);
  }
  // The dialogs' own editors are closed in a second pass, after those of all callbacks.
  for (DlgRec *d = prj->Dialogs; d; d = d->Next) {
    CloseSlot(&d->InitEd);
    CloseSlot(&d->FinitEd);
    CloseSlot(&d->DokuEd);
  }
  CloseSlot(&prj->HeaderEd);
}

void WorkbenchSearchCb(Widget, XtPointer client, XtPointer) {
  WorkbenchRec *wb = static_cast<WorkbenchRec *>(client);
  // The search dialog works on an editor record, so the workbench keeps one just for this. It is
  // made at the first search, used again for later ones and discarded in WorkbenchDestroy.
  if (!wb->searchCarrier) {
    wb->searchCarrier = NewEditorRec();
    wb->searchCarrier->projectSearch = 1;
  }
  wb->searchCarrier->workbench = wb;
  SearchDialog_Create(GetMainWindow(), wb->searchCarrier);
}

Widget GotoLine_Create(Widget parent) {
  Widget shell =
      XtVaCreatePopupShell("form_Dialog", xmDialogShellWidgetClass, parent, XmNtitle,
                           GetMessage(FUNCTIONS_GOTO), XmNwidth, 286, XmNheight, 91, nullptr);
  // With autoUnmanage off, a button press does not take the form down by itself, so GotoGoCb can
  // still read the field and close the dialog afterwards.
  Widget form = XtVaCreateWidget("form", xmFormWidgetClass, shell, XmNwidth, 286, XmNheight, 91,
                                 XmNautoUnmanage, False, XmNresizePolicy, XmRESIZE_NONE,
                                 XmNdialogStyle, XmDIALOG_FULL_APPLICATION_MODAL, nullptr);
  XmString cancelText = EdLines(GetMessage(CANCEL));
  Widget cancel = XtVaCreateManagedWidget(
      "pushButton1", xmPushButtonWidgetClass, form, XmNlabelString, cancelText, XmNx, 168, XmNy,
      56, XmNwidth, 114, XmNheight, 30, XmNleftAttachment, XmATTACH_SELF, XmNtopAttachment,
      XmATTACH_SELF, XmNrightAttachment, XmATTACH_SELF, XmNbottomAttachment, XmATTACH_FORM,
      XmNbottomOffset, 5, nullptr);
  XmStringFree(cancelText);
  Widget field = XtVaCreateManagedWidget(
      "textField1", xmTextFieldWidgetClass, form, XmNx, 5, XmNy, 5, XmNwidth, 276, XmNmaxLength,
      256, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 5, XmNtopAttachment, XmATTACH_FORM,
      XmNtopOffset, 5, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 5, nullptr);
  XmString goText = EdLines(GetMessage(FUNCTIONS_GOTO));
  Widget go = XtVaCreateManagedWidget(
      "pushButton1", xmPushButtonWidgetClass, form, XmNlabelString, goText, XmNx, 5, XmNy, 56,
      XmNwidth, 114, XmNheight, 30, XmNleftAttachment, XmATTACH_SELF, XmNtopAttachment,
      XmATTACH_SELF, XmNrightAttachment, XmATTACH_SELF, XmNbottomAttachment, XmATTACH_FORM,
      XmNbottomOffset, 5, nullptr);
  XmStringFree(goText);
  XtVaCreateManagedWidget("separator1", xmSeparatorWidgetClass, form, XmNx, 0, XmNy, 46,
                          XmNwidth, 286, XmNheight, 2, XmNmargin, 0, XmNleftAttachment,
                          XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, XmNtopAttachment,
                          XmATTACH_WIDGET, XmNtopWidget, field, XmNtopOffset, 10, nullptr);
  // The handlers get their partner widgets as client data: Cancel the form, Go the field and the
  // field the Go button. They are therefore connected only after all of these exist.
  XtAddCallback(cancel, XmNactivateCallback, GotoCancelCb, form);
  InstallCloseHandler(shell, GotoCancelCb, form);
  XtAddCallback(go, XmNactivateCallback, GotoGoCb, field);
  XtAddCallback(field, XmNactivateCallback, GotoReturnCb, go);
  // The handler gets the text field as client data and runs when the form is exposed, that is,
  // once it is on the screen.
  XtAddEventHandler(form, ExposureMask, False, SetFocusHandler, field);
  // Managing the child of a dialog shell also pops the shell up, so no XtPopup is needed.
  XtManageChild(form);
  return form;
}

void WorkbenchGotoLine(int line) { WbOpenElementAtLine(nullptr, line); }
