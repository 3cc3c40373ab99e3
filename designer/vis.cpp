/*
 * Runs the designer: a Control window with menus and icons, and a preview shell in which the
 * records of a dialog become live widgets. VisOpenDesigner builds both. VisRefreshDialog throws
 * the live preview away and builds it again from the records, while VisCloseDesigner first reads
 * positions and the preview size back into the records and then destroys the windows. The static
 * widget pointers are the shared state; VisDialogToplevel is non-null while the designer is open,
 * and opening, closing and refreshing all test it first.
 */
#include "designer/vis.h"

#include "designer/disp.h"
#include "designer/menu.h"
#include "designer/menuedit.h"
#include "designer/visdialog.h"
#include "designer/vistb.h"
#include "editors/clipboard.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/formrows.h"
#include "foundation/kittext.h"
#include "foundation/menukit.h"
#include "foundation/msgbox.h"
#include "foundation/texthelp.h"
#include "foundation/windows.h"
#include "generator/gencmds.h"
#include "model/delete.h"
#include "model/geometry.h"
#include "model/project.h"
#include "model/visitors.h"
#include "shell/appres.h"
#include "shell/dlgoptions.h"
#include "shell/helppages.h"
#include "shell/mainwindow.h"
#include "shell/prjcmds.h"
#include "shell/queries.h"
#include "shell/services.h"
#include "shell/toolbar.h"
#include "shell/workbench.h"
#include "types/manager.h"

#include <Xm/DialogS.h>
#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/PushBG.h>
#include <Xm/RowColumn.h>
#include <Xm/SelectioB.h>
#include <Xm/Separator.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/XQuon.h>

#include <map>
#include <stdint.h>
#include <string>

#define AT __FILE__, __LINE__

Widget VisDialogToplevel = nullptr;

namespace {

Widget g_preview;       /* the "UserDialog" shell */
Widget g_controlForm;   /* the Control window's form */
Widget g_menuBar;
Widget g_iconRow;
Widget g_rootForm;      /* live root form of the preview */
Widget g_toolboxToggle;
Widget g_undoEntry;
Widget g_widgetList;
Widget g_popup;
Widget g_mapRaiseShell; /* the preview while its map-raise is pending */
// Place given to the preview, computed once at opening from the main window's position; a refresh
// passes the same values, so the rebuilt preview is placed as the first one was.
int16_t g_previewX, g_previewY;

/* Blink of a shown widget in the widget list. */
struct Blink {
  Widget target;
  int left;
};
// Non-zero while a blink runs; WidgetListShowCb starts no second one then.
XtIntervalId g_blinkTimer;
Blink g_blink;

// Small integers travel as callback client data inside the pointer itself, so nothing has to be
// allocated or freed; Value turns them back.
XtPointer Data(intptr_t value) { return reinterpret_cast<XtPointer>(value); }
intptr_t Value(XtPointer data) { return reinterpret_cast<intptr_t>(data); }

bool IsUsable(Widget w) { return w && GetWidgetStatus(w) == 1; }

// The slot is emptied before the widget is destroyed, so code called during the destruction
// already finds null and a second call does nothing.
void Destroy(Widget *slot) {
  Widget w = *slot;
  *slot = nullptr;
  if (w && IsLiveWidget(w, AT)) XtDestroyWidget(w);
}

/* The designer window's geometry text: position and size of a shell. */
void ShellPosition(Widget shell, Position *x, Position *y) {
  *x = *y = 0;
  if (shell) XtVaGetValues(shell, XmNx, x, XmNy, y, nullptr);
}

/* Every event that came in stays queued: a window manager's requests to
   draw what a closed window uncovered, and what the user did meanwhile,
   are handled as they come. */
void VisFlushDisplay(Widget w) {
  if (!IsUsable(w)) return;
  XmUpdateDisplay(w);
  XFlush(XtDisplay(w));
  XSync(XtDisplay(w), False);
}

/* ---- menus ----------------------------------------------------------------- */

void CloseCb(Widget, XtPointer, XtPointer) { VisCloseDesigner(); }
void RefreshCb(Widget, XtPointer, XtPointer) { VisRefreshDialog(); }
void UndoCb(Widget, XtPointer, XtPointer) { DispUndo(); }

void GenerateCb(Widget w, XtPointer client, XtPointer) {
  // Closing comes first because it writes the live positions and the preview size into the
  // records, which has to be done before the generator runs.
  VisCloseDesigner();
  GenPrjMakeCb(w, client, nullptr);
}

/* The toolbox's place goes into the dialog at closing: saved with it now,
   closing the designer leaves the project as saved. */
void SaveCb(Widget w, XtPointer, XtPointer) {
  VisTb_StoreGeometry();
  SaveProjectCb(w, g_controlForm, nullptr);
}

void OptionsCb(Widget, XtPointer, XtPointer) {
  // The dialog is fetched before the designer closes, and its options open over the main window,
  // because the Control window is gone by then.
  DlgRec *dlg = GetCurrentDialog();
  VisCloseDesigner();
  if (dlg) DialogOptions_Create(GetMainWindow(), dlg, 0);
}

void WorkbenchIconCb(Widget w, XtPointer, XtPointer) { WorkbenchCb(w, Data(1), nullptr); }

void ClipboardCb(Widget, XtPointer, XtPointer) { ClipboardShow(); }

void MenuEditorCb(Widget, XtPointer kind, XtPointer) {
  MenuOpenEditor(g_controlForm, static_cast<int>(Value(kind)));
}

void HelpCb(Widget w, XtPointer, XtPointer) {
  HelpPageCb(w, const_cast<char *>("Control_Dialog.html"), nullptr);
}

void CommandCb(Widget, XtPointer mode, XtPointer) {
  DispSetCommand(static_cast<int>(Value(mode)));
}

void GridCb(Widget w, XtPointer, XtPointer) { DispSetGridShown(XmToggleButtonGetState(w)); }
void OverlapCb(Widget w, XtPointer, XtPointer) {
  DispSetOverlapAllowed(XmToggleButtonGetState(w));
}

void EditWhileCreateCb(Widget w, XtPointer, XtPointer) {
  PrjRec *prj = GetCurrentProject();
  // The setting lives in the project's options, so it outlasts this designer window;
  // VisCreateMenus reads it back for the toggle's first state.
  if (prj && prj->Options) prj->Options->EdWC = XmToggleButtonGetState(w) ? 1 : 0;
}

Widget Push(Widget menu, long id, const char *name, XtCallbackProc cb, XtPointer client) {
  Widget w = CoCreateMenuPush(menu, static_cast<int>(id), name);
  if (cb) XtAddCallback(w, XmNactivateCallback, cb, client);
  return w;
}

/* An entry that picks a widget type for placing. */
void TypeEntry(Widget menu, long id, int type) {
  Push(menu, id, "menu", VisTb_PickCb, Data(type));
}

/* Rows of type entries: label and type code. */
struct TypeRow {
  long id;
  int type;
};

const TypeRow kObsoleteTypes[] = {{VIS_ANIM_BUT, 20}, {VIS_DRAW_BUT, 19}, {VIS_PIX_BUT, 21}};
const TypeRow kButtonTypes[] = {{VIS_ARROW, 10}, {VIS_BUTTON, 1}, {VIS_TOGGLE, 5}};
const TypeRow kDrawTypes[] = {{VIS_XMDRAW, 9}, {VIS_GLDRAW, 32}};
const TypeRow kPrimitiveTypes[] = {
    {VIS_LABEL, 3}, {VIS_LIST, 2}, {VIS_SCALE, 504}, {VIS_SEPARATOR, 7}, {VIS_ENTRY, 4}};
const TypeRow kScrolledTypes[] = {{VIS_SLIST, 501}, {VIS_SENTRY, 503}};
const TypeRow kPublicDomainTypes[] = {
    {VIS_HTML_WIDGET, 508}, {VIS_LISTTREE, 510}, {VIS_MATRIX, 509},    {VIS_METER, 26},
    {VIS_PLOT, 31},         {VIS_SCROLL_WIDGET, 30}, {VIS_TABLE_WIDGET, 29}};
const TypeRow kContainerTypes[] = {{VIS_STATIC, 1002}, {VIS_DYNAMIC, 1003}, {VIS_PANED, 1006},
                                   {VIS_ROWCOL, 1005}, {VIS_RADIO, 1009},   {VIS_SWIN, 1007}};
const TypeRow kDialogBoxTypes[] = {
    {VIS_FILEBOX, 2001}, {VIS_SELBOX, 2002}, {VIS_PROMPT, 2003}, {VIS_MSG_BOX, 2004}};

// The array length is deduced from the table, so a row can be added without a count to maintain.
template <size_t N>
void TypeEntries(Widget menu, const TypeRow (&rows)[N]) {
  for (const TypeRow &row : rows) TypeEntry(menu, row.id, row.type);
}

Widget Pulldown(Widget bar, long id) {
  // The pane is made first because the cascade entry is tied to it at its creation.
  Widget pane = CoCreatePulldown(bar);
  CoCreateCascadeMnemonic(bar, pane, static_cast<int>(id));
  return pane;
}

Widget Submenu(Widget menu, long id) {
  Widget pane = CoCreatePulldown(menu);
  CoCreateCascade(menu, pane, static_cast<int>(id));
  return pane;
}

// Needs both the project's and the dialog's flag. The menu toggle and VisOpenDesigner use the same
// test, so the toggle starts in step with the toolbox.
bool ToolboxWanted(DlgRec *dlg) {
  PrjRec *prj = GetCurrentProject();
  return prj && prj->Options && prj->Options->TBOpen && dlg && dlg->TBVisible;
}

void VisCreateMenus(Widget bar, DlgRec *dlg) {
  Widget file = Pulldown(bar, AB_FILE);
  // Kept because VisSetUndoEntry later changes the label and sensitivity of this one entry.
  KeepWidget(&g_undoEntry, Push(file, VIS_UNDO, "Undo", UndoCb, nullptr));
  Push(file, VIS_REFRESH, "Refresh", RefreshCb, nullptr);
  CoCreateSeparator(file);
  Push(file, VIS_G_PROJECT, "Gen_Project", GenerateCb, Data(0));
  Push(file, VIS_SAVE, "SaveProject", SaveCb, nullptr);
  Push(file, VIS_OPTIONS, "Dialog_Options", OptionsCb, nullptr);
  Push(file, VIS_RETURN, "Return", CloseCb, nullptr);

  Widget widgets = Pulldown(bar, VIS_WIDGET);
  // Asked once while the menus are built: a change of this setting shows at the next opening of
  // the designer.
  if (GetShowObsoletWidgets()) TypeEntries(widgets, kObsoleteTypes);
  TypeEntries(widgets, kButtonTypes);
  CoCreateSeparator(widgets);
  TypeEntries(Submenu(widgets, VIS_DRAW), kDrawTypes);
  TypeEntries(widgets, kPrimitiveTypes);
  CoCreateSeparator(widgets);
  TypeEntries(widgets, kScrolledTypes);
  CoCreateSeparator(widgets);
  TypeEntries(Submenu(widgets, VIS_PD_WIDGETS), kPublicDomainTypes);
  if (GetShowKelmo()) TypeEntry(widgets, VIS_DORV_WIDGET, 25);
  if (GetShowXsNum()) TypeEntry(widgets, VIS_NUMBER_WIDGET, 507);
  TypeEntry(widgets, VIS_USER_WIDGET, 28);

  Widget containers = Pulldown(bar, VIS_CONTAINER);
  TypeEntries(containers, kContainerTypes);
  CoCreateSeparator(containers);
  TypeEntries(containers, kDialogBoxTypes);

  Widget menus = Pulldown(bar, VIS_MENU);
  Push(menus, VIS_PULLDOWN, "menu", MenuEditorCb, Data(12));
  Push(menus, VIS_POPUP, "menu", MenuEditorCb, Data(13));
  TypeEntry(menus, VIS_OPTION, 506);

  Widget modify = Pulldown(bar, VIS_MODIFY);
  Push(modify, VIS_ACTION, "Action", CommandCb, Data(MODE_ACTION));
  Push(modify, VIS_EDIT, "menu", CommandCb, Data(MODE_EDIT));
  Push(modify, VIS_POSITION, "menu", CommandCb, Data(MODE_POSITION));
  Push(modify, POP_SELECT, "menu", CommandCb, Data(MODE_SELECT));
  Push(modify, CLIP_COPYTO, "menu", CommandCb, Data(MODE_CLIP));
  Push(modify, VIS_COPY, "menu", CommandCb, Data(MODE_COPY));
  Push(modify, VIS_TEST, "menu", CommandCb, Data(MODE_TEST));
  Push(modify, VIS_HIDE, "menu", CommandCb, Data(MODE_HIDE));
  Push(modify, VIS_DELETE, "menu", CommandCb, Data(MODE_KILL));

  Widget options = Pulldown(bar, VIS_OPTIONS);
  Push(options, VIS_WILI, "WidgetList", VisWidgetListCb, nullptr);
  Push(options, VIS_CLIP, "Clipboard", ClipboardCb, nullptr);
  KeepWidget(&g_toolboxToggle, CoCreateMenuToggle(options, VIS_ADD_TOOLB,
                                                  ToolboxWanted(dlg) ? True : False, "Toolbox"));
  XtAddCallback(g_toolboxToggle, XmNvalueChangedCallback, VisToolboxCb, nullptr);
  Widget grid = CoCreateMenuToggle(options, VIS_SHOWGRID, False, "Grid");
  XtAddCallback(grid, XmNvalueChangedCallback, GridCb, nullptr);
  Widget overlap = CoCreateMenuToggle(options, VIS_OVERLAP, False, "Overlap");
  XtAddCallback(overlap, XmNvalueChangedCallback, OverlapCb, nullptr);
  PrjRec *prj = GetCurrentProject();
  Boolean edwc = prj && prj->Options && prj->Options->EdWC ? True : False;
  Widget ewc = CoCreateMenuToggle(options, VIS_EDIT_BY_CREATE, edwc, "Edit_While_Create");
  XtAddCallback(ewc, XmNvalueChangedCallback, EditWhileCreateCb, nullptr);

  // The help entry has no pane: it is pressed in the bar itself and calls HelpCb directly.
  Widget help = CoCreateMenuBarEntry(bar, HELP_MENU);
  XtAddCallback(help, XmNactivateCallback, HelpCb, nullptr);
}

// The dialog arrives as XtPointer since CreateMenuFormDialog is given this and VisCreateWorkArea
// as function pointers. The bar is managed only once its entries exist.
Widget VisCreateMenuBar(Widget form, XtPointer dlg) {
  Arg args[2];
  XtSetArg(args[0], XmNshadowThickness, 2);
  XtSetArg(args[1], XmNhighlightThickness, 2);
  Widget bar = XmCreateMenuBar(form, const_cast<char *>("menu"), args, 2);
  KeepWidget(&g_menuBar, bar);
  VisCreateMenus(bar, static_cast<DlgRec *>(dlg));
  XtManageChild(bar);
  return bar;
}

struct IconRow {
  const char *picture;
  long help;
  XtCallbackProc action;
  intptr_t client;
};

const IconRow kIcons[] = {
    {"control/back_to_main.xpm", ICON_BACK_TO_MAIN, CloseCb, 0},
    {"control/filesave_ctrl.xpm", ICON_SAVE_MESSAGE, SaveCb, 0},
    {"control/wiederher1.xpm", ICON_REFRESH, RefreshCb, 0},
    {"toolbar/make_projekt.xpm", ICON_FUNC_MESSAGE, GenerateCb, 1},
    {"toolbar/workbench.xpm", ICON_OPEN_WB, WorkbenchIconCb, 1},
    {"control/options1.xpm", ICON_DIALOG_OPTIONS, OptionsCb, 0},
    {"control/pull_menu1.xpm", ICON_PULLDOWN_MENU, MenuEditorCb, 12},
    {"control/widget_list.xpm", ICON_WIDGET_LIST, VisWidgetListCb, 0},
    {"toolbar/clipboard.xpm", ICON_CLIPBOARD, ClipboardCb, 0},
    {"toolbar/help.xpm", ICON_HELP_MESSAGE, HelpCb, 0},
};

void VisCreateToolbar(Widget row) {
  for (const IconRow &icon : kIcons) {
    // A row with toolbar/help.xpm gives the install directory plus /data/xpm/toolbar/help.xpm. A
    // button that cannot be made is left out and the others still come.
    std::string path = std::string(GetInstallDir()) + "/data/xpm/" + icon.picture;
    Widget b = CreateIconButton(row, path.c_str(), icon.help);
    if (b) XtAddCallback(b, XmNactivateCallback, icon.action, Data(icon.client));
  }
}

Widget VisCreateWorkArea(Widget form, XtPointer data) {
  DlgRec *dlg = static_cast<DlgRec *>(data);
  // Positions in this form count in thirtieths: left position 2 puts the label at 40 of 600
  // pixels, and the separator from 0 to 30 spans the width. The form is returned unmanaged.
  Widget main = XtVaCreateWidget("VariablenMain", xmFormWidgetClass, form, XmNfractionBase, 30,
                                 nullptr);
  Widget row = XtVaCreateManagedWidget(
      "iconContainer", xmRowColumnWidgetClass, main, XmNshadowThickness, 0, XmNleftAttachment,
      XmATTACH_FORM, XmNtopAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
      XmNleftOffset, 0, XmNtopOffset, 0, XmNrightOffset, 0, XmNx, 0, XmNy, 0, XmNwidth, 625,
      XmNheight, 50, XmNadjustLast, False, XmNnumColumns, 1, XmNorientation, XmHORIZONTAL,
      XmNpacking, XmPACK_COLUMN, XmNresizeHeight, False, XmNresizeWidth, False, nullptr);
  KeepWidget(&g_iconRow, row);
  VisCreateToolbar(row);
  Widget sep = XtVaCreateManagedWidget("Separator", xmSeparatorWidgetClass, main,
                                       XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
                                       XmATTACH_FORM, XmNtopAttachment, XmATTACH_WIDGET,
                                       XmNtopWidget, row, XmNtopOffset, 0, nullptr);
  std::string text = std::string(GetMessage(CURRENT_DIALOG)) + " " +
                     (dlg && dlg->Name ? dlg->Name : "");
  XmString label = XmStringCreateLocalized(const_cast<char *>(text.c_str()));
  XtVaCreateManagedWidget("Label", xmLabelWidgetClass, main, XmNlabelString, label,
                          XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, 2,
                          XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, sep, XmNtopOffset, 10,
                          nullptr);
  XmStringFree(label);
  CoCreateSeparatorAt(main, 0, 30, 5);
  return main;
}

/* ---- preview ------------------------------------------------------------ */

void VisMapRaiseEH(Widget w, XtPointer, XEvent *, Boolean *) {
  // Works once: it removes itself before raising, because the raise can cause the next visibility
  // event, which would raise the window again.
  XtRemoveEventHandler(w, VisibilityChangeMask, False, VisMapRaiseEH, nullptr);
  if (XtIsRealized(w)) XMapRaised(XtDisplay(w), XtWindow(w));
  g_mapRaiseShell = nullptr;
}

void VisPreviewResizeEH(Widget w, XtPointer, XEvent *event, Boolean *) {
  // StructureNotify also brings map and unmap events, so only ConfigureNotify counts.
  if (!event || event->type != ConfigureNotify) return;
  DlgRec *dlg = GetCurrentDialog();
  CtRec *root = dlg ? dlg->Containers : nullptr;
  // Only a root of type 1003 follows the window size. The comparison with w drops events for a
  // form that is not the live root of the current dialog.
  if (!root || !root->Self || root->Self->Live != w || root->Self->Typ != 1003) return;
  DispScaleContainer(root, 0, 0, event->xconfigure.width, event->xconfigure.height);
}

void PreviewCloseCb(Widget, XtPointer, XtPointer) { VisCloseDesigner(); }

Widget VisCreateUserDialog(Widget parent, DlgRec *dlg, int x, int y) {
  if (IsUsable(parent)) XmUpdateDisplay(parent);
  Position px = 0, py = 0;
  ShellPosition(parent, &px, &py);
  // A zero keeps the parent's own coordinate. With the main window at y 100 the opening passes
  // 132, and the 82 added below put the preview at 214.
  if (x) px = static_cast<Position>(x);
  if (y) py = static_cast<Position>(y);
  Arg args[5];
  Cardinal n = 0;
  XtSetArg(args[n], XmNx, px);
  n++;
  XtSetArg(args[n], XmNy, static_cast<Position>(py + 82));
  n++;
  // Without this Motif would centre the dialog over its parent and ignore x and y.
  XtSetArg(args[n], XmNdefaultPosition, False);
  n++;
  XtSetArg(args[n], XmNtitle, dlg && dlg->Title ? dlg->Title : "");
  n++;
  Widget shell = XmCreateDialogShell(parent, const_cast<char *>("UserDialog"), args, n);
  CtRec *root = dlg ? dlg->Containers : nullptr;
  g_rootForm = nullptr;
  if (root && root->Self) {
    // The root fills the shell from its corner, so a position left in the records would shift the
    // whole dialog.
    root->Self->Left = 0;
    root->Self->Top = 0;
    if (root->Frame) {
      root->Frame->Left = 0;
      root->Frame->Top = 0;
    }
    MsgGuard m;
    if (!ClassMessage(MSG_ADD_WIDGET, shell, root->Self, m.get())) {
      XtWarning("ERROR IN MSG_ADD_WIDGET (vis)");
      // The records may already point to widgets under this shell; they are cleared first, or
      // later code would follow dangling pointers.
      ForgetLiveWidgets(dlg);
      XtDestroyWidget(shell);
      return nullptr;
    }
    KeepWidget(&g_rootForm, root->Self->Live);
  }
  if (dlg && dlg->MenuBar && g_rootForm) {
    // The menu bar gets a temporary record of type 12, which only carries the message and is freed
    // right after it, whether or not the bar was made.
    WidRec *bar = NewWidget(nullptr);
    MsgGuard m;
    if (bar && m.get()) {
      bar->Typ = 12;
      m->menu = dlg->MenuBar;
      MenuSetCurrent(dlg->MenuBar);
      MenuSetParentItem(nullptr);
      int ok = ClassMessage(MSG_ADD_WIDGET, g_rootForm, bar, m.get());
      DbgFree(bar, AT);
      if (!ok) {
        XtWarning("ERROR IN MSG_ADD_WIDGET (vis)");
        ForgetLiveWidgets(dlg);
        g_rootForm = nullptr;
        XtDestroyWidget(shell);
        return nullptr;
      }
      ManagerApplyAttachments(root->Self);
    }
  }
  PrjRec *prj = GetCurrentProject();
  // Asks for one raise at the first visibility change; VisCancelMapRaise can withdraw it while it
  // is pending.
  if (prj && prj->Options && prj->Options->UseFvwmWorkaround) {
    XtAddEventHandler(shell, VisibilityChangeMask, False, VisMapRaiseEH, nullptr);
    KeepWidget(&g_mapRaiseShell, shell);
  }
  if (g_rootForm) {
    // Event handlers go with their widget, so every rebuilt root form needs them anew.
    VisAddCrossingHandlers(g_rootForm);
    XtAddEventHandler(g_rootForm, StructureNotifyMask, False, VisPreviewResizeEH, nullptr);
  }
  // Holds the root form, not the shell, and null when the dialog has no root record.
  if (dlg) dlg->Shell = g_rootForm;
  SetDeleteWindowCb(shell, shell, PreviewCloseCb);
  return shell;
}

/* ---- design popup ------------------------------------------------------- */

void PopupCb(Widget, XtPointer id, XtPointer) {
  switch (Value(id)) {
    case POP_ACTION: DispSetCommand(MODE_ACTION); break;
    case POP_EDIT: DispSetCommand(MODE_EDIT); break;
    case POP_SIZE: DispSetCommand(MODE_SIZE); break;
    case POP_POSITION: DispSetCommand(MODE_POSITION); break;
    case POP_COPY: DispSetCommand(MODE_COPY); break;
    case POP_KILL: DispSetCommand(MODE_KILL); break;
    case POP_TEST: DispSetCommand(MODE_TEST); break;
    case POP_HIDE: DispSetCommand(MODE_HIDE); break;
    case POP_SELECT: DispSetCommand(MODE_SELECT); break;
    case POP_CLIP: DispSetCommand(MODE_CLIP); break;
    default: break;
  }
}

// Posts the menu by hand, as automatic posting is off. XmMenuPosition must come before managing,
// which puts the menu on the screen; a busy attribute dialog blocks it.
void PopupPressEH(Widget, XtPointer, XEvent *event, Boolean *) {
  if (!event || event->type != ButtonPress || event->xbutton.button != Button3) return;
  if (!g_popup || IsAttrDialogBusy()) return;
  XmMenuPosition(g_popup, &event->xbutton);
  XtManageChild(g_popup);
}

void VisCreateDesignPopup(Widget shell) {
  if (!shell) return;
  Arg args[2];
  XtSetArg(args[0], XmNmenuPost, "<Button3>");
  XtSetArg(args[1], XmNpopupEnabled, XmPOPUP_DISABLED);
  Widget popup = XmCreatePopupMenu(shell, const_cast<char *>("Popup"), args, 2);
  KeepWidget(&g_popup, popup);
  const long ids[] = {POP_ACTION, POP_EDIT, POP_POSITION, POP_SELECT, POP_COPY,
                      POP_TEST,   POP_HIDE, POP_CLIP,     POP_KILL};
  for (long id : ids) {
    XmString label = XmStringCreateLocalized(const_cast<char *>(GetMessage(id)));
    Widget b = XtVaCreateManagedWidget("PopupButton", xmPushButtonGadgetClass, popup,
                                       XmNlabelString, label, nullptr);
    XmStringFree(label);
    // The message id serves as label and as the case by which PopupCb picks its mode, so a new
    // entry needs a place in ids and a case there.
    XtAddCallback(b, XmNactivateCallback, PopupCb, Data(id));
  }
  XtAddEventHandler(shell, ButtonPressMask, False, PopupPressEH, nullptr);
  /* The root form takes its own button presses: they do not reach the
     shell's window. */
  if (g_rootForm) XtAddEventHandler(g_rootForm, ButtonPressMask, False, PopupPressEH, nullptr);
}

void ManagePreview(Widget shell) {
  if (!shell) return;
  WidgetList kids = nullptr;
  Cardinal count = 0;
  // Children made unmanaged are managed before the popup, so the shell can take its size from
  // them. With XtGrabNone the other windows stay usable beside the preview.
  XtVaGetValues(shell, XmNchildren, &kids, XmNnumChildren, &count, nullptr);
  for (Cardinal i = 0; i < count; i++)
    if (!XtIsManaged(kids[i])) XtManageChild(kids[i]);
  XtPopup(shell, XtGrabNone);
}

// Also called directly by VisCloseDesigner, since Xt can put off the destroy callback until the
// current event is finished and the designer must count as closed at once.
void ControlDestroyedCb(Widget, XtPointer, XtPointer) {
  VisDialogToplevel = nullptr;
  g_preview = nullptr;
  g_controlForm = nullptr;
  g_rootForm = nullptr;
  g_mapRaiseShell = nullptr;
}

/* ---- geometry back into the model ---------------------------------------- */

/* The record takes the place its container's layout gave the live widget,
   never its size: that is the size drawn or given, which a live widget may
   not take for itself (a meter fits itself to its dial, a frame holds its
   form inside its shadow), and taken back it would shrink on every round. */
void ReadGeometry(WidRec *w) {
  if (!w || w->Typ == 1007 || w->Typ == 1008) return;
  Widget live = w->Live;
  if (IsContainerType(w->Typ)) {
    // A container's place is that of its frame, as the form sits at an offset inside it. A
    // container record that is not its owner's Self yields no live widget here and is left alone.
    CtRec *ct = w->Owner && w->Owner->Self == w ? w->Owner : nullptr;
    live = ct && ct->Frame ? ct->Frame->Live : nullptr;
  } else if (w->Typ > 500 && w->Outer) {
    // A scrolled type such as 501 lies in an outer widget; its own x and y count from there and
    // not from the container.
    live = w->Outer;
  }
  if (!live || !IsLiveWidget(live, AT)) return;
  Position x = 0, y = 0;
  XtVaGetValues(live, XmNx, &x, XmNy, &y, nullptr);
  MoveWidgetTo(w, x, y);
}

void ReadWidgetList(WidRec *first) {
  for (WidRec *w = first; w; w = w->Next) {
    ReadGeometry(w);
    if (w->Typ != WT_OPTION && w->Typ != 1007) ReadWidgetList(w->Children);
  }
}

// The loop takes the siblings and the recursion the containers inside each, so one call on the
// root reads the whole tree.
void ReadContainer(CtRec *ct) {
  for (; ct; ct = ct->Next) {
    ReadGeometry(ct->Self);
    ReadWidgetList(ct->Widgets);
    ReadContainer(ct->Subs);
  }
}

/* ---- widget list -------------------------------------------------------- */

void FillWidgetList(Widget box) {
  DlgRec *dlg = GetCurrentDialog();
  int count = 0;
  XmString *ids = GetDialogWidgetIds(dlg, &count);
  Widget list = XmSelectionBoxGetChild(box, XmDIALOG_LIST);
  // Emptied even when no id is left, so that after deleting the last widget the list shows none.
  XmListDeleteAllItems(list);
  if (ids) {
    SortXmStrings(ids, count);
    XmListAddItems(list, ids, count, 0);
    // XmListAddItems copies the strings, so the array and its items can go.
    FreeXmStringArray(ids, count);
    DbgFree(ids, AT);
  }
}

WidRec *SelectedRecord(Widget box) {
  Widget text = XmSelectionBoxGetChild(box, XmDIALOG_TEXT);
  OwnedText id(TextFieldGetStringDup(text, AT));
  // The choice is read from the text field and looked up in the current dialog at each use, so the
  // list never keeps a record pointer that a deletion could leave behind.
  if (!id || !*id) return nullptr;
  return FindWidgetInDialog(GetCurrentDialog(), id.get());
}

void VisWidgetListClose(Widget, XtPointer, XtPointer) {
  DispForgetPointer();
  if (g_widgetList) {
    Widget shell = XtParent(g_widgetList);
    // Cleared before the destruction, so the blink timer and the other callbacks see a closed
    // list. The shell is destroyed too, not only the box in it.
    g_widgetList = nullptr;
    XtDestroyWidget(shell);
  }
}

void WidgetListEditCb(Widget, XtPointer, XtPointer) {
  if (!g_widgetList) return;
  // Looked up before closing, because the id is read from the box.
  WidRec *w = SelectedRecord(g_widgetList);
  VisWidgetListClose(nullptr, nullptr, nullptr);
  if (!w) return;
  DispSetCommand(MODE_EDIT);
  VisDialog_Edit(w);
}

void WidgetListDeleteCb(Widget, XtPointer, XtPointer) {
  if (!g_widgetList) return;
  WidRec *w = SelectedRecord(g_widgetList);
  if (!w) return;
  DispRememberBeforeListDelete();
  Widget live = nullptr;
  int removed = 0;
  if (!IsContainerType(w->Typ)) {
    if (w->Typ == WT_MENUBUTTON || w->Typ == WT_MENUSEP) {
      AttentionBox(g_controlForm, NO_EDIT_MENUITEM, nullptr, nullptr, nullptr);
      return;
    }
    // Taken before RemoveWidget, after which the record is not to be read. The outer widget is
    // preferred, so that a scrolled type goes together with what surrounds it.
    live = w->Outer ? w->Outer : w->Live;
    DispForgetWidget(w);
    removed = RemoveWidget(w);
  } else {
    CtRec *ct = w->Owner && w->Owner->Self == w ? w->Owner : nullptr;
    if (!ct || !ct->Parent) return; /* the root container stays */
    live = ct->Frame ? ct->Frame->Live : nullptr;
    removed = DeleteContainer(ct);
  }
  // The live widget is destroyed only after the record's removal has succeeded, so records and
  // screen stay in step.
  if (!removed) return;
  if (live && IsLiveWidget(live, AT)) XtDestroyWidget(live);
  FillWidgetList(g_widgetList);
  WorkbenchUpdateCallbacks();
}

void SetListButtonsSensitive(Boolean on) {
  if (!g_widgetList) return;
  const unsigned char kids[] = {XmDIALOG_OK_BUTTON, XmDIALOG_CANCEL_BUTTON, XmDIALOG_HELP_BUTTON};
  for (unsigned char kid : kids) {
    Widget b = XmSelectionBoxGetChild(g_widgetList, kid);
    if (b && IsLiveWidget(b, AT)) XtSetSensitive(b, on);
  }
}

// A second call restores the first state, so an even number of swaps is needed to end in the
// original colours.
void SwapColours(Widget w) {
  Pixel fg = 0, bg = 0;
  XtVaGetValues(w, XmNforeground, &fg, XmNbackground, &bg, nullptr);
  XtVaSetValues(w, XmNforeground, bg, XmNbackground, fg, nullptr);
}

void VisBlinkTimer(XtPointer, XtIntervalId *) {
  // An Xt timer fires once, so its id is void now; it is set again only if the blink goes on.
  g_blinkTimer = 0;
  Widget w = g_blink.target;
  if (w && IsLiveWidget(w, AT)) SwapColours(w);
  // The target can vanish between two ticks; the blink then ends early and the buttons of the list
  // become usable again.
  if (--g_blink.left > 0 && w && IsLiveWidget(w, AT)) {
    g_blinkTimer = XtAppAddTimeOut(XtWidgetToApplicationContext(w), 300, VisBlinkTimer, nullptr);
    return;
  }
  g_blink.target = nullptr;
  SetListButtonsSensitive(True);
}

void WidgetListShowCb(Widget, XtPointer, XtPointer) {
  if (!g_widgetList || g_blinkTimer) return;
  WidRec *w = SelectedRecord(g_widgetList);
  if (!w || !w->Live || !IsLiveWidget(w->Live, AT)) return;
  SetListButtonsSensitive(False);
  KeepWidget(&g_blink.target, w->Live);
  // Six swaps, 300 ms apart: 1.8 seconds in all, ending in the original colours, since six is
  // even.
  g_blink.left = 6;
  g_blinkTimer =
      XtAppAddTimeOut(XtWidgetToApplicationContext(w->Live), 300, VisBlinkTimer, nullptr);
}

/* ---- cursors ------------------------------------------------------------ */

std::map<unsigned, Cursor> g_cursors;

}  // namespace

/* ---- open and close ------------------------------------------------------ */

void VisOpenDesigner(Widget mainForm, DlgRec *dlg) {
  if (VisDialogToplevel) return;
  Position x = 0, y = 0;
  if (mainForm && XtParent(mainForm)) ShellPosition(XtParent(mainForm), &x, &y);
  uint16_t dw = dlg ? dlg->Width : 0, dh = dlg ? dlg->Height : 0;
  // A dialog of 600 x 400 gives a Control window of 622 x 560; one 300 wide would give 322 and is
  // raised to 500.
  int width = static_cast<uint16_t>(dw + 22);
  int height = static_cast<uint16_t>(dh + 160);
  if (width < 500) width = 500;
  if (height < 100) height = 100;
  Widget shell = CreateMenuFormDialog(mainForm, "Control", x, y, width, height, 500, 100,
                                      &g_controlForm, VisCreateMenuBar, VisCreateWorkArea, dlg);
  VisDialogToplevel = shell;
  XtAddCallback(shell, XmNdestroyCallback, ControlDestroyedCb, nullptr);
  XmUpdateDisplay(shell);
  DispInit(0);
  DispSetNewType(1);
  g_previewX = static_cast<int16_t>(x + 11);
  g_previewY = static_cast<int16_t>(y + 32);
  KeepWidget(&g_preview, VisCreateUserDialog(shell, dlg, g_previewX, g_previewY));
  if (ToolboxWanted(dlg) && !VisTb_IsOpen()) VisTb_Create(shell, g_preview);
  VisCreateDesignPopup(g_preview);
  DispSetNewType(0);
  SetDeleteWindowCb(shell, shell, CloseCb);
  ManagePreview(g_preview);
}

void VisCloseDesigner(void) {
  if (!VisDialogToplevel) return;
  /* Attribute dialogs live on the Control window: they end as by Cancel
     before it goes, so that no new widget stays half made and the busy
     marks are cleared. */
  while (VisDialog_OpenLevels() > 0) VisDialog_CancelCb(nullptr, nullptr, nullptr);
  /* A paste cannot outlive its design area. */
  DispEndPasteMode();
  Destroy(&g_popup);
  if (VisTb_IsOpen()) VisTb_Destroy();
  if (g_widgetList) VisWidgetListClose(nullptr, nullptr, nullptr);
  DlgRec *dlg = GetCurrentDialog();
  if (dlg) {
    // The live widgets are still needed here: positions are read from them before
    // ForgetLiveWidgets is called.
    DispReadDialogGeometry(dlg);
    if (g_preview && IsLiveWidget(g_preview, AT)) {
      Dimension width = 0, height = 0;
      XtVaGetValues(g_preview, XmNwidth, &width, XmNheight, &height, nullptr);
      // A size of zero is ignored, so the dialog keeps the one it had. Otherwise the root record
      // gets the preview's size, its corner at 0, 0.
      if (width && height) {
        dlg->Width = width;
        dlg->Height = height;
        CtRec *root = dlg->Containers;
        if (root && root->Self) {
          SetWidgetLeft(root->Self, 0);
          SetWidgetTop(root->Self, 0);
          SetWidgetRight(root->Self, width);
          SetWidgetBottom(root->Self, height);
        }
      }
    }
    ForgetLiveWidgets(dlg);
  } else {
    XtWarning("No ACTUAL DIALOG!");
  }
  // Shell and display are kept in locals, because ControlDestroyedCb clears the global and the
  // display is still needed for the flush.
  Widget shell = VisDialogToplevel;
  Display *dpy = XtDisplay(shell);
  XtDestroyWidget(shell);
  ControlDestroyedCb(nullptr, nullptr, nullptr);
  if (Widget main = GetMainWindow()) XmUpdateDisplay(main);
  XFlush(dpy);
  XSync(dpy, False);
  SetMainWindowSensitive();
}

// Writes positions into the records and no sizes; the overall size is taken by VisCloseDesigner
// from the preview.
void DispReadDialogGeometry(DlgRec *dlg) {
  if (dlg) ReadContainer(dlg->Containers);
}

/* Without a designer window: the live tree of the current dialog is
   rebuilt in the widget that holds its root's frame. */
void RefreshInPlace(void) {
  DlgRec *dlg = GetCurrentDialog();
  CtRec *root = dlg ? dlg->Containers : nullptr;
  if (!root || !root->Self || !root->Frame || !IsUsable(root->Frame->Live)) return;
  if (DispHasState()) DispInit(1);
  // The holder is fetched before the old tree goes, since it can only be reached through the
  // root's frame.
  Widget holder = XtParent(root->Frame->Live);
  {
    MsgGuard m;
    ManagerDestroyContainer(root->Self, m.get());
  }
  if (!ClassMessage(MSG_ADD_WIDGET, holder, root->Self, nullptr)) {
    XtWarning("Undef Function in MSG_ADD_WIDGET");
    return;
  }
  if (root->Self->Live) {
    XtManageChild(root->Self->Live);
    VisAddCrossingHandlers(root->Self->Live);
  }
}

void VisRefreshDialog(void) {
  if (!VisDialogToplevel) {
    RefreshInPlace();
    return;
  }
  DlgRec *dlg = GetCurrentDialog();
  DispInit(1);
  // The menu bar and the popup hang on the old preview and its form, so they go before it does.
  MenuDestroyLiveBar();
  Destroy(&g_popup);
  if (GetWidgetStatus(VisDialogToplevel) != 1) XtWarning("VisDialogToplevel is trashed");
  if (g_preview && GetWidgetStatus(g_preview) != 1) XtWarning("VisUserDialog is trashed");
  VisFlushDisplay(VisDialogToplevel);
  if (dlg && dlg->Containers && dlg->Containers->Self) {
    MsgGuard m;
    ManagerDestroyContainer(dlg->Containers->Self, m.get());
  }
  if (g_preview) {
    Widget old = g_preview;
    // Cleared before the old shell goes; if the rebuild fails, no pointer to it stays behind.
    g_preview = nullptr;
    g_mapRaiseShell = nullptr;
    if (IsLiveWidget(old, AT)) {
      XtPopdown(old);
      XtDestroyWidget(old);
    }
  }
  VisFlushDisplay(VisDialogToplevel);
  KeepWidget(&g_preview, VisCreateUserDialog(VisDialogToplevel, dlg, g_previewX, g_previewY));
  VisCreateDesignPopup(g_preview);
  ManagePreview(g_preview);
  // A cursor belongs to a window, so the new preview does not inherit the old one's; this needs
  // the window that ManagePreview has just brought up.
  VisSetModeCursor(DispGetMode());
}

/* ---- sensitivity, cursors, status ---------------------------------------- */

void VisSetInsensitive(void) {
  // Only the contents are made insensitive, while the busy cursor is set on the Control form and
  // the preview. Calls do not count up: one VisSetSensitive undoes any number of them.
  for (Widget w : {g_menuBar, g_rootForm, g_iconRow})
    if (w) XtSetSensitive(w, False);
  if (g_controlForm) SetBusyCursor(g_controlForm);
  if (g_preview) SetBusyCursor(g_preview);
}

void VisSetSensitive(void) {
  for (Widget w : {g_menuBar, g_rootForm, g_iconRow})
    if (w) XtSetSensitive(w, True);
  if (g_controlForm) SetNormalCursor(g_controlForm);
  if (g_preview) SetNormalCursor(g_preview);
}

void VisSetModeCursor(int mode) {
  Widget shell = g_preview;
  if (!shell) {
    /* A live tree without a designer window: the shell that holds it. */
    CtRec *root = GetCurrentDialog() ? GetCurrentDialog()->Containers : nullptr;
    shell = root && root->Self ? root->Self->Live : nullptr;
    while (shell && IsUsable(shell) && !XtIsShell(shell)) shell = XtParent(shell);
  }
  if (!IsUsable(shell)) return;
  unsigned glyph = DispCursorGlyph(mode);
  // The map starts a new glyph with 0, so each cursor shape is created once and then reused for
  // every later mode change.
  Cursor &c = g_cursors[glyph];
  if (!c) c = XCreateFontCursor(XtDisplay(shell), glyph);
  XDefineCursor(XtDisplay(shell), XtWindow(shell), c);
}

Widget VisGetDialogParent(void) { return g_controlForm; }

Widget VisGetPreviewShell(void) { return g_preview; }

void VisSetUndoEntry(const char *text) {
  if (!g_undoEntry) return;
  // An empty or null text means there is nothing to undo: the entry falls back to its plain label
  // and goes insensitive.
  bool set = QStringNonEmpty(const_cast<char *>(text)) != nullptr;
  const char *shown = set ? text : GetMessage(VIS_UNDO);
  XmString label = XmStringCreateLocalized(const_cast<char *>(shown));
  XtVaSetValues(g_undoEntry, XmNlabelString, label, nullptr);
  XmStringFree(label);
  XtSetSensitive(g_undoEntry, set ? True : False);
}

void VisShowStatus(const char *text) {
  if (!g_controlForm || !text || !*text) return;
  // The status line is found through the form's user data; an empty text was turned away above, so
  // the last message stays.
  Widget line = static_cast<Widget>(KitGetUserData(g_controlForm));
  if (line && IsLiveWidget(line, AT) && XmIsTextField(line)) XmTextFieldSetString(line, const_cast<char *>(text));
}

void VisSetToolboxToggle(int state) {
  // The last argument suppresses the value-changed callback, which would otherwise open or close
  // the toolbox again.
  if (g_toolboxToggle) XmToggleButtonSetState(g_toolboxToggle, state ? True : False, False);
}

void VisToolboxCb(Widget toggle, XtPointer closedByToolbox, XtPointer) {
  // Serves two callers: the menu toggle registers it without client data, while a non-null value
  // means the toolbox itself is closing and the toggle has to follow.
  if (closedByToolbox) {
    VisTb_Close();
    VisSetToolboxToggle(0);
    return;
  }
  if (toggle && XmToggleButtonGetState(toggle)) {
    if (VisTb_IsOpen())
      VisTb_Raise();
    else
      VisTb_Create(VisDialogToplevel, g_preview);
    return;
  }
  if (VisTb_IsOpen())
    VisTb_Close();
  else
    AttentionBox(g_controlForm, TOOLBOX_NOT_OPEN, nullptr, nullptr, nullptr);
}

void VisCancelMapRaise(void) {
  if (!g_mapRaiseShell) return;
  // Handler and client data must be the same as when it was added, or Xt does not find it.
  XtRemoveEventHandler(g_mapRaiseShell, VisibilityChangeMask, False, VisMapRaiseEH, nullptr);
  g_mapRaiseShell = nullptr;
}

void VisWidgetListCb(Widget, XtPointer, XtPointer) {
  DlgRec *dlg = GetCurrentDialog();
  int count = 0;
  XmString *ids = GetDialogWidgetIds(dlg, &count);
  if (!ids || count <= 0) {
    DbgFree(ids, AT);
    AttentionBox(g_controlForm, WILI_NO_WIDGETS, nullptr, nullptr, nullptr);
    return;
  }
  SortXmStrings(ids, count);
  // An open list is replaced by a fresh one rather than filled again, so there is never more than
  // one.
  if (g_widgetList) VisWidgetListClose(nullptr, nullptr, nullptr);
  Widget parent = g_preview ? g_preview : g_controlForm;
  Widget box = ListSelectionApplyBox(parent, DIALOG_WIDGET_LIST, ids, count, CLIPBOARD_CLOSE,
                                     WILI_EDIT, WILI_DELETE, WILI_SHOW, VisWidgetListClose,
                                     WidgetListEditCb, WidgetListDeleteCb, WidgetListShowCb);
  FreeXmStringArray(ids, count);
  DbgFree(ids, AT);
  KeepWidget(&g_widgetList, box);
  Widget text = XmSelectionBoxGetChild(box, XmDIALOG_TEXT);
  // With typing switched off, the field is filled from the list, so SelectedRecord looks up ids
  // that the dialog supplied.
  if (text) XtVaSetValues(text, XmNeditable, False, XmNcursorPositionVisible, False, nullptr);
}

Widget VisGetWidgetList(void) { return g_widgetList; }
