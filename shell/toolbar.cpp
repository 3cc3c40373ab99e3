/*
 * Builds the icon buttons of the main window and runs their hover pictures and quick help.
 * CreateToolbar goes through a fixed table, makes each button with CreateIconButton, stores it in
 * g_buttons and connects its command. Other code reaches the buttons through GetToolbarButton and
 * GetRunButton, which give NULL once a button has been destroyed. The normal picture travels as
 * the client data of the Leave handler and the hover picture in the button's userData, so
 * IconHoverCb needs no table of its own.
 */
#include "shell/toolbar.h"

#include "foundation/catalogue.h"
#include "foundation/quickhelp.h"
#include "generator/gencmds.h"
#include "model/geometry.h"
#include "model/project.h"
#include "shell/mainmenu.h"
#include "shell/makecmd.h"
#include "shell/prjboxes.h"
#include "shell/prjcmds.h"
#include "shell/workbench.h"

#include <X11/xpm.h>
#include <Xm/PushB.h>
#include <Xm/Xm.h>
#include <cstdint>
#include <cstdio>
#include <string>

// Indexed like kEntries in CreateToolbar. A slot is null before the toolbar is built and again
// after its button is destroyed.
static Widget g_buttons[TOOLBAR_BUTTONS];

namespace {

// The pixmap's number itself is carried in the pointer and nothing is allocated; IconHoverCb casts
// it back the same way.
XtPointer PixmapData(Pixmap p) { return reinterpret_cast<XtPointer>(static_cast<uintptr_t>(p)); }
XtPointer IdData(long id) { return reinterpret_cast<XtPointer>(static_cast<intptr_t>(id)); }

// Reads an XPM file into a pixmap on the root window of the widget's screen;
// 0 when it cannot be read.
Pixmap ReadPicture(Widget w, const std::string &path) {
  Pixmap pixmap = 0;
  Display *dpy = XtDisplay(w);
  if (XpmReadFileToPixmap(dpy, RootWindowOfScreen(XtScreen(w)), const_cast<char *>(path.c_str()),
                          &pixmap, nullptr, nullptr) != XpmSuccess) {
    // Anything but XpmSuccess counts as a failure, even a status that came with a pixmap, so that
    // pixmap is freed here.
    if (pixmap) XFreePixmap(dpy, pixmap);
    return 0;
  }
  return pixmap;
}

// "<path without .xpm>_a.xpm": the hover picture beside the picture. Only
// the file name's extension counts, so a dot in a directory name is kept.
std::string HoverPath(const std::string &path) {
  size_t slash = path.rfind('/');
  size_t dot = path.rfind('.');
  std::string stem = path;
  // "icons/run.xpm" gives "icons/run_a.xpm", while "icons.d/run" has its last dot before the slash
  // and gives "icons.d/run_a.xpm".
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
    stem = path.substr(0, dot);
  return stem + "_a.xpm";
}

// Forgets a toolbar button when it is destroyed.
void ForgetButtonCb(Widget w, XtPointer, XtPointer) {
  for (Widget &b : g_buttons)
    if (b == w) b = nullptr;
}

// A push button "IconButton" labelled with the picture's file name
// without directory and extension: the stand-in for a missing picture.
Widget CreateTextButton(Widget parent, const std::string &path) {
  size_t slash = path.rfind('/');
  std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  // The name ends at its first dot, so "a.b.xpm" is labelled "a"; without a dot the whole name
  // stays.
  name = name.substr(0, name.find('.'));
  XmString text = XmStringCreateLocalized(const_cast<char *>(name.c_str()));
  Widget button = XtVaCreateManagedWidget("IconButton", xmPushButtonWidgetClass, parent,
                                          XmNlabelString, text, nullptr);
  XmStringFree(text);
  return button;
}

// One row of the toolbar table; command and client go unchanged into XtAddCallback.
struct ToolbarEntry {
  const char *picture; /* below the installation directory */
  long help;
  XtCallbackProc command;
  XtPointer client;
  bool needsProject;
};

}  // namespace

Widget CreateIconButton(Widget parent, const char *path, long id) {
  std::string file = path ? path : "";
  // Without a parent there is no screen to read for, so the message is printed and NULL returned.
  Pixmap picture = parent ? ReadPicture(parent, file) : 0;
  if (!picture) fprintf(stderr, "Unable to load icon %s\n", file.c_str());
  if (!parent) return nullptr;
  Widget button = nullptr;
  if (picture) {
    Arg args[4];
    Cardinal n = 0;
    XtSetArg(args[n], XmNlabelType, XmPIXMAP); ++n;
    XtSetArg(args[n], XmNlabelPixmap, picture); ++n;
    XtSetArg(args[n], XmNlabelInsensitivePixmap, picture); ++n;
    XtSetArg(args[n], XmNshadowThickness, 0); ++n;
    button = XmCreatePushButton(parent, const_cast<char *>("IconButton"), args, n);
    XtManageChild(button);
  } else {
    /* The commands and the sensitivity switching always find a button. */
    button = CreateTextButton(parent, file);
  }
  // Added before the picture test, so that a text button has quick help too.
  XtAddEventHandler(button, EnterWindowMask, False, IconQuickHelpCb, IdData(id));
  if (!picture) return button;
  Pixmap hover = ReadPicture(parent, HoverPath(file));
  if (hover) {
    // Enter passes no picture and makes IconHoverCb look in userData; Leave passes the normal
    // picture and restores it. Without a hover picture neither handler is added and the label
    // never changes.
    XtVaSetValues(button, XmNuserData, PixmapData(hover), nullptr);
    XtAddEventHandler(button, EnterWindowMask, False, IconHoverCb, nullptr);
    XtAddEventHandler(button, LeaveWindowMask, False, IconHoverCb, PixmapData(picture));
  }
  return button;
}

void CreateToolbar(Widget row) {
  // The order of the rows fixes the button numbers: run.xpm must stay at index 8, which is
  // TOOLBAR_RUN_BUTTON.
  static const ToolbarEntry kEntries[TOOLBAR_BUTTONS] = {
      {"gohome.xpm", ICON_QUIT_PROGRAM, QuitCb, nullptr, false},
      {"fileopen.xpm", ICON_LOAD_PRJ, LoadProjectCb, nullptr, false},
      {"savefile.xpm", ICON_SAVE_MESSAGE, SaveProjectCb, nullptr, true},
      {"fileclose.xpm", ICON_CLOSE_PROGRAM, CloseProjectCb, nullptr, true},
      {"dialog_auch_neu.xpm", ICON_NEW_DIALOG, NewDialogCb, nullptr, true},
      {"fileimport.xpm", ICON_IMPORT, ImportDialogCb, nullptr, true},
      {"make_c.xpm", ICON_GENERATE_SOURCE, GenPrjSourceCb, nullptr, true},
      {"make_projekt.xpm", ICON_FUNC_MESSAGE, GenPrjMakeCb, IdData(1), true},
      {"run.xpm", ICON_RUN_PRG, RunCb, nullptr, true},
      {"workbench.xpm", ICON_OPEN_FUNCTION, WorkbenchCb, IdData(1), true},
      {"class_browser.xpm", ICON_BROWSER_MESSAGE, BrowserCb, IdData(1), true},
      {"help.xpm", ICON_HELP_MESSAGE, HtmlHelpCb, const_cast<char *>("help.html"), false},
  };
  for (int i = 0; i < TOOLBAR_BUTTONS; ++i) {
    const ToolbarEntry &e = kEntries[i];
    std::string path = std::string(GetInstallDir()) + "/data/xpm/toolbar/" + e.picture;
    Widget button = CreateIconButton(row, path.c_str(), e.help);
    g_buttons[i] = button;
    // Clears the slot in g_buttons on destruction, so the getters never return a dead widget.
    XtAddCallback(button, XmNdestroyCallback, ForgetButtonCb, nullptr);
    if (e.command) XtAddCallback(button, XmNactivateCallback, e.command, e.client);
    if (e.needsProject) XtSetSensitive(button, False);
  }
}

Widget GetToolbarButton(int i) {
  if (i < 0 || i >= TOOLBAR_BUTTONS) return nullptr;
  return g_buttons[i];
}

Widget GetRunButton(void) { return g_buttons[TOOLBAR_RUN_BUTTON]; }

void IconHoverCb(Widget button, XtPointer picture, XEvent *, Boolean *) {
  // An insensitive button keeps the label it has, on Enter as well as on Leave.
  if (GetWidgetStatus(button) != 1 || !XtIsSensitive(button)) return;
  Pixmap pixmap = static_cast<Pixmap>(reinterpret_cast<uintptr_t>(picture));
  if (!pixmap) {
    XtPointer hover = nullptr;
    XtVaGetValues(button, XmNuserData, &hover, nullptr);
    pixmap = static_cast<Pixmap>(reinterpret_cast<uintptr_t>(hover));
    if (!pixmap) return;
  }
  XtVaSetValues(button, XmNlabelPixmap, pixmap, nullptr);
}

// The id comes back out of the pointer value that IdData made in CreateIconButton.
void IconQuickHelpCb(Widget, XtPointer id, XEvent *, Boolean *) {
  char text[100];
  GetMessage(static_cast<long>(reinterpret_cast<intptr_t>(id)), text);
  SetQuickHelpText(GetQuickHelpLine(), text);
}
