/*
 * Builds the contents of the main window and keeps their state in step with the current project.
 * CreateMainMenuBar and CreateMainWorkArea create the parts and store the widgets needed later in
 * static variables, through which the switching and relabelling functions reach them. Sensitivity
 * follows two inputs: a modal phase, bracketed by SetMainWindowInsensitive and
 * SetMainWindowSensitive, and whether there is a project. The callbacks of the project buttons
 * edit, generate and show the project's HTML documentation or open its info box.
 */
#include "shell/mainwindow.h"

#include "browser/helpbrowser.h"
#include "browser/htmleditor.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/msgbox.h"
#include "foundation/quickhelp.h"
#include "generator/htmldoc.h"
#include "model/project.h"
#include "model/records.h"
#include "shell/appres.h"
#include "shell/builder.h"
#include "shell/intro.h"
#include "shell/mainmenu.h"
#include "shell/prjinfo.h"
#include "shell/thumbnails.h"
#include "shell/tiles.h"
#include "shell/toolbar.h"

#include <X11/xpm.h>
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Scale.h>
#include <Xm/XQuon.h>
#include <cstdint>
#include <cstring>
#include <string>

// Set through KeepWidget while the window is built. Null means that the part does not exist, and
// the switching and relabelling functions test for that.
static Widget g_menubar = nullptr;
static Widget g_caption = nullptr;
static Widget g_project_name = nullptr;
// Index 0 is view, 1 HTML edit and 2 project info. kProjectButtonText has the same order, so a
// further button needs both arrays, the limit in GetProjectButton and the loop in
// RelabelMainWindow changed together.
static Widget g_project_buttons[3] = {nullptr, nullptr, nullptr};
static Widget g_doc_label = nullptr;
static Widget g_dialog_row = nullptr;
static Widget g_scale = nullptr;
static Widget g_dialog_caption = nullptr;

// The texts of the project buttons (view, HTML edit, project info) when
// their pictures cannot be loaded.
static const long kProjectButtonText[3] = {QUON_DOCUMENTATION_VIEW, QUON_DOCUMENTATION_EDIT,
                                           PRJ_INFO_DLG};

Widget GetMainMenuBar(void) { return g_menubar; }
Widget GetDialogRow(void) { return g_dialog_row; }
Widget GetThumbScale(void) { return g_scale; }
Widget GetProjectNameLabel(void) { return g_project_name; }
Widget GetProjectDocLabel(void) { return g_doc_label; }

Widget GetProjectButton(int i) {
  if (i < 0 || i > 2) return nullptr;
  return g_project_buttons[i];
}

static XtPointer IdData(long id) { return reinterpret_cast<XtPointer>(static_cast<intptr_t>(id)); }

// Meant for widgets whose user data holds a catalogue id, stored by IdData. The project buttons
// can hold a pixmap there instead.
static long IdOf(Widget w) {
  XtPointer data = nullptr;
  XtVaGetValues(w, XmNuserData, &data, nullptr);
  return static_cast<long>(reinterpret_cast<intptr_t>(data));
}

static void SetLabelText(Widget w, const char *text) {
  XmString s = XmStringCreate(const_cast<char *>(text), const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
  XtVaSetValues(w, XmNlabelString, s, nullptr);
  XmStringFree(s);
}

static Pixmap LoadPicture(Widget w, const char *name) {
  std::string path = std::string(GetInstallDir()) + "/data/xpm/" + name;
  // The loader takes a writable char pointer, hence &path[0] and not c_str(). Callers take a zero
  // pixmap as no picture.
  return QLoadXPM(w, &path[0]);
}

Widget CreateMainMenuBar(Widget parent) {
  Arg args[2];
  XtSetArg(args[0], XmNshadowThickness, 2);
  XtSetArg(args[1], XmNhighlightThickness, 2);
  Widget bar = XmCreateMenuBar(parent, const_cast<char *>("menu"), args, 2);
  KeepWidget(&g_menubar, bar);
  // The bar is filled before it is managed, so its first layout already has the cascades.
  CreateMainMenus(bar);
  XtManageChild(bar);
  return bar;
}

// A label of the project bar with its catalogue text and id.
static Widget CreateBarLabel(Widget form, long id, ArgList attach, Cardinal n) {
  Arg args[12];
  Cardinal k = 0;
  // The caller's arguments come first and two more follow, so n may be 10 at most. The project
  // name label passes 10 and fills the array of 12. The label is returned unmanaged.
  for (Cardinal i = 0; i < n; ++i) args[k++] = attach[i];
  XmString s = XmStringCreate(const_cast<char *>(GetMessage(id)),
                              const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
  XtSetArg(args[k], XmNlabelString, s); ++k;
  XtSetArg(args[k], XmNuserData, IdData(id)); ++k;
  Widget label = XmCreateLabel(form, const_cast<char *>("label"), args, k);
  XmStringFree(s);
  return label;
}

// One of the three project buttons: its picture (else its text), made
// insensitive, with quick help and, when its hover picture loads, hover.
static Widget CreateProjectButton(Widget form, const char *name, const char *picture,
                                  const char *hover, long text_id, long help_id,
                                  ArgList attach, Cardinal n) {
  Arg args[12];
  Cardinal k = 0;
  // Up to six arguments follow the caller's, three fixed and three for a picture, so n may be 6 at
  // most; the calls below pass 1 or 2 pairs of attachment settings.
  for (Cardinal i = 0; i < n; ++i) args[k++] = attach[i];
  XtSetArg(args[k], XmNtopAttachment, XmATTACH_FORM); ++k;
  XtSetArg(args[k], XmNbottomAttachment, XmATTACH_FORM); ++k;
  XtSetArg(args[k], XmNshadowThickness, 0); ++k;
  Pixmap pixmap = LoadPicture(form, picture);
  XmString text = nullptr;
  if (pixmap) {
    XtSetArg(args[k], XmNlabelType, XmPIXMAP); ++k;
    XtSetArg(args[k], XmNlabelPixmap, pixmap); ++k;
    // A Motif label of type XmPIXMAP shows this resource while it is insensitive, the state the
    // button starts in, so both resources name the same picture.
    XtSetArg(args[k], XmNlabelInsensitivePixmap, pixmap); ++k;
  } else {
    text = XmStringCreate(const_cast<char *>(GetMessage(text_id)),
                          const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
    XtSetArg(args[k], XmNlabelString, text); ++k;
  }
  Widget button = XmCreatePushButton(form, const_cast<char *>(name), args, k);
  if (text) XmStringFree(text);
  XtManageChild(button);
  XtSetSensitive(button, False);
  XtAddEventHandler(button, EnterWindowMask, False, IconQuickHelpCb, IdData(help_id));
  Pixmap over = LoadPicture(form, hover);
  if (over) {
    // The hover picture travels in the user data and the normal one as client data of the leave
    // handler; the enter handler gets null. The user data is therefore no catalogue id on these
    // buttons.
    XtVaSetValues(button, XmNuserData, reinterpret_cast<XtPointer>(static_cast<uintptr_t>(over)),
                  nullptr);
    XtAddEventHandler(button, EnterWindowMask, False, IconHoverCb, nullptr);
    XtAddEventHandler(button, LeaveWindowMask, False, IconHoverCb,
                      reinterpret_cast<XtPointer>(static_cast<uintptr_t>(pixmap)));
  }
  return button;
}

// The project bar: caption, project name, the three project buttons and
// the "Project documentation" label, in an etched frame. Returns the frame.
static Widget CreateProjectBar(Widget work) {
  // The array is filled afresh for each widget, as a create call is done with it on return. The
  // frame gets no top attachment here because the toolbar row does not exist yet;
  // CreateMainWorkArea adds it.
  Arg args[20];
  Cardinal n = 0;
  XtSetArg(args[n], XmNleftAttachment, XmATTACH_FORM); ++n;
  XtSetArg(args[n], XmNrightAttachment, XmATTACH_FORM); ++n;
  XtSetArg(args[n], XmNx, 0); ++n;
  XtSetArg(args[n], XmNy, 42); ++n;
  XtSetArg(args[n], XmNwidth, 625); ++n;
  XtSetArg(args[n], XmNheight, 40); ++n;
  XtSetArg(args[n], XmNshadowType, XmSHADOW_ETCHED_OUT); ++n;
  Widget bar_frame = XmCreateFrame(work, const_cast<char *>("frame"), args, n);
  XtManageChild(bar_frame);
  n = 0;
  XtSetArg(args[n], XmNshadowThickness, 0); ++n;
  XtSetArg(args[n], XmNx, 0); ++n;
  XtSetArg(args[n], XmNy, 42); ++n;
  XtSetArg(args[n], XmNwidth, 625); ++n;
  XtSetArg(args[n], XmNheight, 40); ++n;
  Widget bar = XmCreateForm(bar_frame, const_cast<char *>("form"), args, n);

  n = 0;
  XtSetArg(args[n], XmNleftAttachment, XmATTACH_FORM); ++n;
  XtSetArg(args[n], XmNleftOffset, 10); ++n;
  XtSetArg(args[n], XmNtopAttachment, XmATTACH_FORM); ++n;
  XtSetArg(args[n], XmNtopOffset, 5); ++n;
  XtSetArg(args[n], XmNbottomAttachment, XmATTACH_FORM); ++n;
  XtSetArg(args[n], XmNbottomOffset, 5); ++n;
  XtSetArg(args[n], XmNshadowThickness, 2); ++n;
  XtSetArg(args[n], XmNrecomputeSize, True); ++n;
  XtSetArg(args[n], XmNalignment, XmALIGNMENT_CENTER); ++n;
  KeepWidget(&g_caption, CreateBarLabel(bar, CURRENT_PROJECT, args, n));
  XtManageChild(g_caption);
  n = 0;
  XtSetArg(args[n], XmNleftAttachment, XmATTACH_WIDGET); ++n;
  XtSetArg(args[n], XmNleftWidget, g_caption); ++n;
  XtSetArg(args[n], XmNleftOffset, 10); ++n;
  XtSetArg(args[n], XmNtopAttachment, XmATTACH_FORM); ++n;
  XtSetArg(args[n], XmNtopOffset, 5); ++n;
  XtSetArg(args[n], XmNbottomAttachment, XmATTACH_FORM); ++n;
  XtSetArg(args[n], XmNbottomOffset, 5); ++n;
  XtSetArg(args[n], XmNshadowThickness, 2); ++n;
  XtSetArg(args[n], XmNrecomputeSize, True); ++n;
  XtSetArg(args[n], XmNalignment, XmALIGNMENT_CENTER); ++n;
  // The id stays in the user data even while a file name is shown, so RelabelMainWindow can renew
  // the text when there is no project.
  KeepWidget(&g_project_name, CreateBarLabel(bar, NO_CURRENT_PROJECT, args, n));
  XtManageChild(g_project_name);

  n = 0;
  XtSetArg(args[n], XmNrightAttachment, XmATTACH_FORM); ++n;
  XtSetArg(args[n], XmNrightOffset, 10); ++n;
  // The parts hang on one another from the right edge: view on the form, edit on view, info on
  // edit, the documentation label on info. Each names the one before it, which fixes the order of
  // creation; on the screen they read label, info, edit, view from left to right.
  Widget view = CreateProjectButton(bar, "view", "html_view.xpm", "html_view_s.xpm",
                                    kProjectButtonText[0], AB_VIEW_DOC_QH, args, n);
  KeepWidget(&g_project_buttons[0], view);
  n = 0;
  XtSetArg(args[n], XmNrightAttachment, XmATTACH_WIDGET); ++n;
  XtSetArg(args[n], XmNrightWidget, view); ++n;
  Widget edit = CreateProjectButton(bar, "edit", "html_edit.xpm", "html_edit_s.xpm",
                                    kProjectButtonText[1], AB_EDIT_DOC_QH, args, n);
  KeepWidget(&g_project_buttons[1], edit);
  n = 0;
  XtSetArg(args[n], XmNrightAttachment, XmATTACH_WIDGET); ++n;
  XtSetArg(args[n], XmNrightWidget, edit); ++n;
  // Shares the widget name "edit" with the button before it, so resources set by that name reach
  // both.
  Widget info = CreateProjectButton(bar, "edit", "prjinfo_edit.xpm", "prjinfo_edit_s.xpm",
                                    kProjectButtonText[2], AB_PRJ_INFO_QH, args, n);
  KeepWidget(&g_project_buttons[2], info);

  n = 0;
  XtSetArg(args[n], XmNrightAttachment, XmATTACH_WIDGET); ++n;
  XtSetArg(args[n], XmNrightWidget, info); ++n;
  XtSetArg(args[n], XmNrightOffset, 5); ++n;
  XtSetArg(args[n], XmNtopAttachment, XmATTACH_FORM); ++n;
  XtSetArg(args[n], XmNbottomAttachment, XmATTACH_FORM); ++n;
  KeepWidget(&g_doc_label, CreateBarLabel(bar, QUON_PROJECT_DOCUMENTATION, args, n));
  XtManageChild(g_doc_label);
  XtManageChild(bar);

  XtAddCallback(edit, XmNactivateCallback, EditProjectDocCb, nullptr);
  XtAddCallback(view, XmNactivateCallback, ViewProjectDocCb, nullptr);
  XtAddCallback(info, XmNactivateCallback, ProjectInfoButtonCb, nullptr);
  return bar_frame;
}

// The toolbar row, filled with the icon buttons.
static Widget CreateToolbarRow(Widget work) {
  Arg args[20];
  Cardinal n = 0;
  XtSetArg(args[n], XmNleftAttachment, XmATTACH_FORM); ++n;
  XtSetArg(args[n], XmNtopAttachment, XmATTACH_FORM); ++n;
  XtSetArg(args[n], XmNrightAttachment, XmATTACH_FORM); ++n;
  XtSetArg(args[n], XmNx, 0); ++n;
  XtSetArg(args[n], XmNy, 0); ++n;
  XtSetArg(args[n], XmNwidth, 625); ++n;
  XtSetArg(args[n], XmNheight, 50); ++n;
  XtSetArg(args[n], XmNshadowThickness, 0); ++n;
  XtSetArg(args[n], XmNorientation, XmHORIZONTAL); ++n;
  // With horizontal orientation and one column, XmPACK_COLUMN gives the buttons cells of equal
  // size in a single line.
  XtSetArg(args[n], XmNpacking, XmPACK_COLUMN); ++n;
  XtSetArg(args[n], XmNnumColumns, 1); ++n;
  XtSetArg(args[n], XmNadjustLast, False); ++n;
  XtSetArg(args[n], XmNresizeWidth, False); ++n;
  XtSetArg(args[n], XmNresizeHeight, False); ++n;
  Widget row = XmCreateRowColumn(work, const_cast<char *>("iconContainer"), args, n);
  CreateToolbar(row);
  XtManageChild(row);
  return row;
}

// The dialog area: the "Dialogs" caption over a frame that holds the
// dialog row (with its background tile) and the thumbnail scale. Returns
// the frame.
static Widget CreateDialogArea(Widget work) {
  Arg args[20];
  Cardinal n = 0;
  XtSetArg(args[n], XmNleftAttachment, XmATTACH_FORM); ++n;
  XtSetArg(args[n], XmNleftOffset, 10); ++n;
  XtSetArg(args[n], XmNrightAttachment, XmATTACH_FORM); ++n;
  XtSetArg(args[n], XmNrightOffset, 10); ++n;
  XtSetArg(args[n], XmNbottomAttachment, XmATTACH_FORM); ++n;
  XtSetArg(args[n], XmNbottomOffset, 10); ++n;
  // The starting geometry fits the work form: 10 + 605 + 10 = 625 wide and 128 + 245 = 373 high.
  XtSetArg(args[n], XmNx, 10); ++n;
  XtSetArg(args[n], XmNy, 128); ++n;
  XtSetArg(args[n], XmNwidth, 605); ++n;
  XtSetArg(args[n], XmNheight, 245); ++n;
  XtSetArg(args[n], XmNshadowThickness, 0); ++n;
  Widget dlg_frame = XmCreateFrame(work, const_cast<char *>("frame"), args, n);
  n = 0;
  XtSetArg(args[n], XmNwidth, 605); ++n;
  XtSetArg(args[n], XmNheight, 245); ++n;
  Widget dlg_form = XmCreateForm(dlg_frame, const_cast<char *>("form"), args, n);
  XmString caption = XmStringCreate(const_cast<char *>(GetMessage(QUON_DIALOGS)),
                                    const_cast<char *>(""));
  n = 0;
  XtSetArg(args[n], XmNlabelString, caption); ++n;
  XtSetArg(args[n], XmNuserData, IdData(QUON_DIALOGS)); ++n;
  // The caption is a sibling of the frame and not its child: its left edge lines up with the
  // frame's, and its bottom edge sits on the frame's top. The offset of 30 that CreateMainWorkArea
  // puts above the frame leaves the room for it.
  XtSetArg(args[n], XmNleftAttachment, XmATTACH_OPPOSITE_WIDGET); ++n;
  XtSetArg(args[n], XmNleftWidget, dlg_frame); ++n;
  XtSetArg(args[n], XmNbottomAttachment, XmATTACH_WIDGET); ++n;
  XtSetArg(args[n], XmNbottomWidget, dlg_frame); ++n;
  KeepWidget(&g_dialog_caption, XmCreateLabel(work, const_cast<char *>("label"), args, n));
  XmStringFree(caption);
  XtManageChild(g_dialog_caption);
  XtManageChild(dlg_frame);

  Pixmap tile = 0;
  if (char **data = GetBackgroundTileData(GetQuonBackground())) {
    Display *dpy = XtDisplay(work);
    Window root = RootWindowOfScreen(XtScreen(work));
    // Any status but XpmSuccess counts as failure. One such as XpmColorError can still come with a
    // pixmap, so that is freed, and tile goes back to 0, which leaves XmNbackgroundPixmap out
    // below.
    if (XpmCreatePixmapFromData(dpy, root, data, &tile, nullptr, nullptr) != XpmSuccess) {
      if (tile) XFreePixmap(dpy, tile);
      tile = 0;
    }
  }
  n = 0;
  if (tile) {
    XtSetArg(args[n], XmNbackgroundPixmap, tile); ++n;
  }
  XtSetArg(args[n], XmNshadowThickness, 0); ++n;
  XtSetArg(args[n], XmNleftAttachment, XmATTACH_FORM); ++n;
  XtSetArg(args[n], XmNtopAttachment, XmATTACH_FORM); ++n;
  XtSetArg(args[n], XmNtopOffset, 3); ++n;
  XtSetArg(args[n], XmNbottomAttachment, XmATTACH_FORM); ++n;
  XtSetArg(args[n], XmNheight, 245); ++n;
  XtSetArg(args[n], XmNorientation, XmVERTICAL); ++n;
  XtSetArg(args[n], XmNpacking, XmPACK_TIGHT); ++n;
  XtSetArg(args[n], XmNadjustLast, False); ++n;
  XtSetArg(args[n], XmNadjustMargin, False); ++n;
  XtSetArg(args[n], XmNresizeWidth, False); ++n;
  XtSetArg(args[n], XmNresizeHeight, False); ++n;
  KeepWidget(&g_dialog_row, XmCreateRowColumn(dlg_form, const_cast<char *>("RowDialog"), args, n));
  XtManageChild(g_dialog_row);

  n = 0;
  XtSetArg(args[n], XmNtopAttachment, XmATTACH_FORM); ++n;
  XtSetArg(args[n], XmNtopOffset, 3); ++n;
  XtSetArg(args[n], XmNbottomAttachment, XmATTACH_FORM); ++n;
  XtSetArg(args[n], XmNrightAttachment, XmATTACH_FORM); ++n;
  XtSetArg(args[n], XmNwidth, 22); ++n;
  XtSetArg(args[n], XmNorientation, XmVERTICAL); ++n;
  XtSetArg(args[n], XmNminimum, 2); ++n;
  XtSetArg(args[n], XmNmaximum, 16); ++n;
  XtSetArg(args[n], XmNvalue, 4); ++n;
  XtSetArg(args[n], XmNshowValue, False); ++n;
  XtSetArg(args[n], XmNscaleMultiple, 0); ++n;
  XtSetArg(args[n], XmNhighlightOnEnter, False); ++n;
  XtSetArg(args[n], XmNhighlightThickness, 0); ++n;
  KeepWidget(&g_scale, XmCreateScale(dlg_form, const_cast<char *>("scale1"), args, n));
  XtManageChild(g_scale);
  XtManageChild(dlg_form);
  PrjRec *prj = GetCurrentProject();
  if (prj && prj->Options) {
    int value = prj->Options->ScaleFactor;
    // The limits repeat the minimum and maximum of the scale and must change with them. A stored
    // factor outside is ignored and the scale stays at 4: 16 is taken, 0 or 17 is not.
    if (value >= 2 && value <= 16) XmScaleSetValue(g_scale, value);
  }
  // Set here because the row is created before the scale it is attached to.
  XtVaSetValues(g_dialog_row, XmNrightAttachment, XmATTACH_WIDGET, XmNrightWidget, g_scale,
                nullptr);
  XtAddCallback(g_scale, XmNvalueChangedCallback, ThumbScaleCb, nullptr);
  return dlg_frame;
}

Widget CreateMainWorkArea(Widget parent) {
  Arg args[2];
  Cardinal n = 0;
  XtSetArg(args[n], XmNwidth, 625); ++n;
  XtSetArg(args[n], XmNheight, 373); ++n;
  Widget work = XmCreateForm(parent, const_cast<char *>("form"), args, n);

  // The project bar is created before the toolbar row but stands below it. The vertical chain of
  // row, bar and dialog area is therefore closed afterwards, when the widgets to attach to exist.
  Widget bar_frame = CreateProjectBar(work);
  Widget row = CreateToolbarRow(work);
  Widget dlg_frame = CreateDialogArea(work);

  XtVaSetValues(bar_frame, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, row, nullptr);
  // The dialog area keeps its distance from the project bar (the bar's
  // frame: attachments name siblings).
  XtVaSetValues(dlg_frame, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, bar_frame,
                XmNtopOffset, 30, nullptr);
  // Expose events reach the work area once it has become visible on the screen.
  XtAddEventHandler(work, ExposureMask, False, EndIntroCb, nullptr);
  return work;
}

void RaiseMainWindow(void) {
  if (!GetMainWindow()) return;
  // The shell is taken to be the direct parent of the main window. Before it is realized there is
  // no X window to map.
  Widget shell = XtParent(GetMainWindow());
  if (shell && XtIsRealized(shell)) XMapRaised(XtDisplay(shell), XtWindow(shell));
}

// The switches that work on a project: the three project buttons and
// toolbar buttons 2 to 10.
static void SetProjectSwitches(Boolean on) {
  for (Widget b : g_project_buttons)
    if (b) XtSetSensitive(b, on);
  // Buttons 0, 1 and the last one belong to SetFreeSwitches; a button added to the toolbar needs a
  // place in one of the two functions.
  for (int i = 2; i <= 10; ++i)
    if (Widget t = GetToolbarButton(i)) XtSetSensitive(t, on);
}

// Quit, Open and Help: they work with or without a project.
static void SetFreeSwitches(Boolean on) {
  for (int i : {0, 1, TOOLBAR_BUTTONS - 1})
    if (Widget t = GetToolbarButton(i)) XtSetSensitive(t, on);
}

void SetMainWindowInsensitive(void) {
  if (!GetMainWindow()) return;
  // No count of nested calls is kept here: for the widgets, a single SetMainWindowSensitive undoes
  // several calls.
  SetBusyCursor(GetMainWindow());
  if (g_menubar) XtSetSensitive(g_menubar, False);
  if (g_dialog_row) XtSetSensitive(g_dialog_row, False);
  SetFreeSwitches(False);
  SetProjectSwitches(False);
}

void SetMainWindowSensitive(void) {
  if (!GetMainWindow()) return;
  if (g_menubar) XtSetSensitive(g_menubar, True);
  if (g_dialog_row) XtSetSensitive(g_dialog_row, True);
  SetNormalCursor(GetMainWindow());
  SetFreeSwitches(True);
  // Whatever modal phase ends here (a change of language, an open that
  // failed, the designer), the project's switches follow the project.
  SetProjectSwitches(GetCurrentProject() ? True : False);
}

void SetProjectLabel(const char *text) {
  if (!text) text = "";
  if (g_project_name) {
    // The label shows what follows the last slash: /work/demo.prj appears as demo.prj, and a text
    // without a slash appears whole.
    const char *slash = strrchr(text, '/');
    SetLabelText(g_project_name, slash ? slash + 1 : text);
  }
  // A missing project is recognised by the text alone, so the caller must pass this message in the
  // current language. The full text is compared, not the shortened one on the label.
  bool none = strcmp(text, GetMessage(NO_CURRENT_PROJECT)) == 0;
  SetProjectSwitches(none ? False : True);
  if (g_doc_label) {
    if (none)
      XtManageChild(g_doc_label);
    else
      XtUnmanageChild(g_doc_label);
  }
}

void RelabelMainWindow(void) {
  if (g_doc_label) SetLabelText(g_doc_label, GetMessage(IdOf(g_doc_label)));
  if (g_caption) SetLabelText(g_caption, GetMessage(IdOf(g_caption)));
  // A shown file name must not be overwritten, so the text is renewed just when no project path is
  // set.
  if (g_project_name && !GetCurrentProjectPath())
    SetLabelText(g_project_name, GetMessage(IdOf(g_project_name)));
  if (g_dialog_caption) {
    XmString s = XmStringCreate(const_cast<char *>(GetMessage(IdOf(g_dialog_caption))),
                                const_cast<char *>(""));
    XtVaSetValues(g_dialog_caption, XmNlabelString, s, nullptr);
    XmStringFree(s);
  }
  // Project buttons that show their text instead of a picture.
  for (int i = 0; i < 3; ++i) {
    if (!g_project_buttons[i]) continue;
    unsigned char type = XmSTRING;
    XtVaGetValues(g_project_buttons[i], XmNlabelType, &type, nullptr);
    // The text comes from the table because the user data may hold the hover picture. Buttons that
    // show a picture are left as they are.
    if (type == XmSTRING) SetLabelText(g_project_buttons[i], GetMessage(kProjectButtonText[i]));
  }
  // The status line starts again from its first text, in the new language.
  if (Widget line = GetMainQuickHelpLine()) SetQuickHelpText(line, GetMessage(QUICKHELP));
}

Widget GetDialogCaption(void) { return g_dialog_caption; }

void EditProjectDocCb(Widget w, XtPointer, XtPointer) {
  PrjRec *prj = GetCurrentProject();
  if (!prj) {
    XtSetSensitive(w, False);
    return;
  }
  // An empty HObj is replaced by a copy of the project name before the editor opens. It is
  // released with DbgFree, so whatever is stored in it must come from the same allocator.
  if (!QStringNonEmpty(prj->HObj)) {
    DbgFree(prj->HObj, __FILE__, __LINE__);
    prj->HObj = DbgStrdup(prj->ProName ? prj->ProName : "", __FILE__, __LINE__);
  }
  // The editor gets the addresses of the record's fields and not copies, so what it stores there
  // lands directly in the project.
  HtmlEditor_Create(XtParent(w), &prj->HObj, &prj->HFile);
}

static void NormalCursorHandler(Widget, XtPointer main_window, XEvent *, Boolean *) {
  if (main_window) SetNormalCursor(static_cast<Widget>(main_window));
}

void ViewDocTimerCb(XtPointer main_window, XtIntervalId *) {
  if (main_window) SetNormalCursor(static_cast<Widget>(main_window));
}

void ViewProjectDocCb(Widget, XtPointer, XtPointer) {
  PrjRec *prj = GetCurrentProject();
  if (!prj || !GetMainWindow()) return;
  SetBusyCursor(GetMainWindow());
  // Handles pending exposures before the longer work, as the main event loop does not run again
  // until this callback returns.
  XmUpdateDisplay(GetMainWindow());
  // No separator is put in, so ProDir has to end with a slash: "/work/" and "demo" give
  // /work/demo.html.
  std::string path = std::string(prj->ProDir ? prj->ProDir : "") +
                     (prj->ProName ? prj->ProName : "") + ".html";
  // Runs before the browser opens, so that the page is generated by the time it is shown.
  GenerateHtml(prj);
  Widget form = ShowHelpBrowser(GetMainWindow(), path.c_str(), nullptr);
  if (form) {
    // Structure events, such as the form being mapped or resized, show that the browser is coming
    // up; the handler then gives the main window its normal cursor back.
    XtAddEventHandler(form, StructureNotifyMask, False, NormalCursorHandler, GetMainWindow());
  } else {
    // With no form to watch, a timer of 2000 ms resets the cursor instead, so it does not stay
    // busy.
    XtAppAddTimeOut(XtWidgetToApplicationContext(GetMainWindow()), 2000, ViewDocTimerCb,
                    GetMainWindow());
  }
}

void ProjectInfoButtonCb(Widget, XtPointer, XtPointer) {
  PrjRec *prj = GetCurrentProject();
  if (prj)
    ProjectInfo_Create(GetMainWindow(), prj);
  else
    AttentionBox(GetMainWindow(), NO_PROJECT_NOW, nullptr, nullptr, nullptr);
}
