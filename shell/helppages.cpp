/*
 * Shows help in two ways: plain text in a single window built here, and HTML pages handed to the
 * help browser. For plain text, HelpTextWindow and ShowHelpString check their input and meet in
 * OpenWindow, which passes the text to BuildWorkArea through g_shown. A non-null g_window means
 * the window is open and makes further requests return at once. For HTML, HelpPageCb splits page
 * and anchor, and ShowHelpPage finds the file, sets the busy cursor and starts the browser.
 */
#include "shell/helppages.h"

#include "browser/helpbrowser.h"
#include "designer/editor.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/formrows.h"
#include "foundation/msgbox.h"
#include "foundation/windows.h"
#include "model/geometry.h"
#include "model/project.h"

#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/Text.h>
#include <Xm/XQuon.h>

#include <sys/stat.h>
#include <unistd.h>
#include <string>

namespace {

Widget g_window = nullptr; /* the help text window's shell */
std::string g_path;        /* the last file shown */
std::string g_shown;       /* the text the next window shows */

// Runs however the shell is destroyed; without it g_window would dangle and block every later
// request.
void WindowGoneCb(Widget, XtPointer, XtPointer) { g_window = nullptr; }

void CloseCb(Widget, XtPointer, XtPointer) { HelpTextWindow_Close(); }

Widget BuildWorkArea(Widget form, XtPointer) {
  XmString label = XmStringCreateLocalized(const_cast<char *>(g_path.c_str()));
  XtVaCreateManagedWidget("Label", xmLabelWidgetClass, form, XmNlabelString, label,
                          XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, 2,
                          XmNtopAttachment, XmATTACH_POSITION, XmNtopPosition, 2, nullptr);
  XmStringFree(label);
  Widget main = XtVaCreateWidget("VariablenMain", xmFormWidgetClass, form, XmNfractionBase, 40,
                                 nullptr);
  Arg args[5];
  XtSetArg(args[0], XmNeditable, False);
  XtSetArg(args[1], XmNeditMode, XmMULTI_LINE_EDIT);
  XtSetArg(args[2], XmNwordWrap, True);
  // Long lines wrap at the window's width, so no horizontal scrolling is needed.
  XtSetArg(args[3], XmNscrollHorizontal, False);
  XtSetArg(args[4], XmNvalue, g_shown.c_str());
  Widget text = XmCreateScrolledText(main, const_cast<char *>("HelpText"), args, 5);
  // XmCreateScrolledText answers the text widget, but its scrolled window is the form's child, so
  // the attachments go on the parent. With a fraction base of 40, positions 2 and 38 leave a
  // margin of 5 percent at each side, and 34 keeps the lowest 15 percent for the button.
  XtVaSetValues(XtParent(text), XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, 2,
                XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, 38,
                XmNtopAttachment, XmATTACH_POSITION, XmNtopPosition, 2,
                XmNbottomAttachment, XmATTACH_POSITION, XmNbottomPosition, 34, nullptr);
  XtManageChild(text);
  Widget ok = CreatePushAt(main, 2, 12, 36, -1, HELPOK);
  XtAddCallback(ok, XmNactivateCallback, CloseCb, nullptr);
  return main;
}

void OpenWindow(Widget parent, const char *title, const char *text) {
  // Must be set before the dialog is created, since BuildWorkArea reads it; the copy is dropped
  // afterwards.
  g_shown = text ? text : "";
  Widget form = nullptr;
  g_window = CreateFormDialog(parent ? parent : GetMainWindow(), title, 450, 400, 50, 50, &form,
                              BuildWorkArea, nullptr);
  g_shown.clear();
  XtAddCallback(g_window, XmNdestroyCallback, WindowGoneCb, nullptr);
  InstallCloseHandler(g_window, CloseCb, nullptr);
}

Widget BoxParent(Widget parent) { return parent ? parent : GetMainWindow(); }

/* The browser was built: the busy widget (client data) gets its normal
   cursor back at the browser's next structure change, normally its
   mapping. */
void NormalCursorHandler(Widget w, XtPointer busy, XEvent *, Boolean *) {
  // Removes itself so that it acts once; Xt finds the handler to remove by the same procedure and
  // client data.
  XtRemoveEventHandler(w, StructureNotifyMask, False, NormalCursorHandler, busy);
  SetNormalCursor(static_cast<Widget>(busy));
}

void DestroyParentCb(Widget w, XtPointer, XtPointer) { XtDestroyWidget(XtParent(w)); }

}  // namespace

void HelpTextWindow(Widget parent, const char *file, int help_folder) {
  if (g_window) return;
  std::string path = file ? file : "";
  if (help_folder)
    path = std::string(GetInstallDir()) + (GetLanguage() == 1 ? "/data/hilfe/" : "/data/help/") + path;
  struct stat st;
  // An empty name with the folder flag set yields the help folder itself: it exists, passes here
  // and is refused below as a directory.
  if (path.empty() || stat(path.c_str(), &st) != 0) {
    ErrorBox(BoxParent(parent), HELP_FILE_DONT_EXIST);
    return;
  }
  if (access(path.c_str(), R_OK) != 0 || S_ISDIR(st.st_mode)) {
    ErrorBox(BoxParent(parent), NO_TEXTFILE);
    return;
  }
  // Stored only after the checks, so a failed request leaves the last path as it was.
  g_path = path;
  char *text = ReadFileOrEmpty(path.c_str());
  OpenWindow(parent, path.c_str(), text);
  // OpenWindow has copied the text into g_shown, so the file buffer can go.
  DbgFree(text, __FILE__, __LINE__);
}

void ShowHelpString(Widget parent, const char *title, const char *text) {
  if (g_window) return;
  if (!text || !*text) {
    ErrorBox(BoxParent(parent), HELP_FILE_DONT_EXIST);
    return;
  }
  OpenWindow(parent, title, text);
}

void HelpTextWindow_Close(void) {
  if (!g_window) return;
  Widget shell = g_window;
  // Cleared before closing, so a call made during the close returns at once.
  g_window = nullptr;
  QCloseDialog(shell);
}

Widget GetHelpTextWindow(void) { return g_window; }

const char *GetHelpTextPath(void) { return g_path.c_str(); }

void ShowHelpPage(const char *page, const char *anchor, Widget parent) {
  if (!page || !*page) {
    ShowMessageDialog(GetMainWindow(), WARNING, GetMessageNl(HTML_NOT_AVAILIBLE), OK,
                      DestroyParentCb, 0, nullptr, 0, nullptr);
    return;
  }
  std::string path = std::string(GetInstallDir()) + "/data/html/" + page;
  Widget w = parent ? parent : GetMainWindow();
  while (w && !XtIsComposite(w)) w = XtParent(w);
  if (w) SetBusyCursor(w);
  Widget built = ShowHelpBrowser(w, path.c_str(), anchor);
  if (!w) return;
  // A browser that was built restores the cursor later through the handler; otherwise no event
  // would come, and it is restored at once.
  if (built)
    XtAddEventHandler(built, StructureNotifyMask, False, NormalCursorHandler, w);
  else
    SetNormalCursor(w);
}

void HelpPageCb(Widget w, XtPointer client, XtPointer) {
  const char *given = static_cast<const char *>(client);
  if (!given) return;
  Widget parent = nullptr;
  // Only a live, managed widget with a window lends its parent; otherwise ShowHelpPage falls back
  // to the main window.
  if (w && GetWidgetStatus(w) == 1 && XtIsManaged(w) && XtWindow(w)) parent = XtParent(w);
  std::string page = given;
  size_t hash = page.find('#');
  if (hash == std::string::npos) {
    ShowHelpPage(page.c_str(), nullptr, parent);
    return;
  }
  // "index.html#top" becomes the page "index.html" and the anchor "#top", with its '#' kept. A
  // bare "#top" leaves an empty page, which brings up the warning.
  std::string anchor = "#" + page.substr(hash + 1);
  page.erase(hash);
  ShowHelpPage(page.c_str(), anchor.c_str(), parent);
}
