/*
 * Runs the HTML help window: it builds the Motif widgets, shows pages through the QHtml runtime,
 * and keeps the title, location field, current page and base directories in step. One static
 * record holds the widgets and the current page, so there is one window at a time. Pages come in
 * by request, link, history step, Home, Load box or the manual buttons, and most of these paths go
 * through HelpBrowser_ShowFile and TakeShown. g_base follows the page in the view, while
 * g_file_base stays with the page recorded as current, which matters when that one is a relative
 * name. Closing unmaps the window and drops its history, and the next request maps the same
 * widgets again.
 */
#include "browser/helpbrowser.h"

#include "browser/helpbrowser_icons.h"
#include "browser/helpbrowser_kit.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/msgbox.h"
#include "foundation/texthelp.h"
#include "foundation/uihelpers.h"
#include "foundation/windows.h"
#include "model/defaults.h"
#include "model/project.h"
#include "runtime/qhtmlbase.h"
#include "shell/helppages.h"
#include "shell/toolbar.h"
#include "types/xmhtml.h"

#include <X11/xpm.h>
#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <Xm/CascadeB.h>
#include <Xm/DialogS.h>
#include <Xm/FileSB.h>
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Separator.h>
#include <Xm/TextF.h>
#include <Xm/XQuon.h>
#include <XmHTML/XmHTML.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

HelpBrowserRec g_rec;
std::string g_path;   /* the path last asked for */
std::string g_anchor; /* its anchor, "" for none */
std::string g_base;   /* the directory of the page shown last */
/* The directory against which a relative current file is taken: the
   directory of the page that held the link it came from. */
std::string g_file_base;

// True from the end of Build until the view's destruction begins, and also while the window is
// closed but merely unmapped.
bool Exists() { return g_rec.view && XtIsObject(g_rec.view) && !g_rec.view->core.being_destroyed; }

// Keeps the trailing slash so that a file name can be appended directly: "/a/b.html" gives "/a/",
// and a bare "b.html" gives "".
std::string DirectoryOf(const std::string &path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

/* Takes a path the runtime handed out (malloc) as the shown page. */
std::string TakeShown(char *shown) {
  std::string path = shown ? shown : "";
  free(shown);
  // An empty result means that nothing was shown, so the base of the page before it stays.
  if (!path.empty()) g_base = DirectoryOf(path);
  return path;
}

/* Joins a relative path to a directory and drops its "." and ".."
   steps, so that a bookmarked path names its page plainly. */
std::string Resolved(const std::string &dir, const std::string &path) {
  // For example "/doc/html/" with "../img/./a.html" becomes "/doc/img/a.html". If the joined path
  // is still relative it is returned as it is, because its leading ".." steps could not be
  // resolved here.
  std::string whole = path.empty() || path[0] == '/' ? path : dir + path;
  if (whole.empty() || whole[0] != '/') return whole;
  std::vector<std::string> parts;
  size_t at = 1;
  // The end position is allowed, so a path that ends in a slash gives one last empty part, which
  // is dropped.
  while (at <= whole.size()) {
    size_t slash = whole.find('/', at);
    if (slash == std::string::npos) slash = whole.size();
    std::string part = whole.substr(at, slash - at);
    if (part == "..") {
      // A ".." at the root has nothing to remove and is ignored.
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    at = slash + 1;
  }
  std::string out;
  for (const std::string &part : parts) out += "/" + part;
  return out.empty() ? "/" : out;
}

// Needed because catalogue text and file names are pasted into markup by ShowMissing; a "<" in a
// path would otherwise start a tag.
std::string HtmlEscaped(const std::string &text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

bool Readable(const std::string &path) {
  // A directory fails the regular-file test even if it may be read; symbolic links are followed.
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), R_OK) == 0;
}

/* A page that could not be read is not left to the page shown before: the
   view says that there is no help here and names the missing file. */
void ShowMissing(const std::string &path) {
  std::string text = GetMessageNl(HTML_NOT_AVAILIBLE);
  // The message's first line becomes the title and heading and the rest the paragraph; without a
  // line break the paragraph is empty.
  std::string first = text, rest;
  size_t nl = text.find('\n');
  if (nl != std::string::npos) {
    first = text.substr(0, nl);
    rest = text.substr(nl + 1);
  }
  std::string page = "<html><head><title>" + HtmlEscaped(first) + "</title></head><body><h1>" +
                     HtmlEscaped(first) + "</h1><p>" + HtmlEscaped(rest) + "</p><p><tt>" +
                     HtmlEscaped(path) + "</tt></p></body></html>";
  XmHTMLTextSetString(g_rec.view, const_cast<char *>(page.c_str()));
}

}  // namespace

// Answers the path the runtime worked out, to be released with free(), even when the page was
// missing and the notice is in the view instead. NULL comes back without a view or a path, or when
// the runtime gives none. Callers here pass the result to TakeShown, which frees it and moves
// g_base.
char *HelpBrowser_ShowFile(const char *base, const char *path, const char *anchor) {
  if (!g_rec.view || !path) return nullptr;
  char *shown = QHtmlShowFileFrom(g_rec.view, base, path, anchor);
  if (shown && !Readable(shown)) ShowMissing(shown);
  return shown;
}

namespace {

// Runs on closing and again on destruction; the pointers are cleared so that the second run does
// not free the same strings twice.
void Release() {
  DBG_FREE(g_rec.file);
  DBG_FREE(g_rec.anchor);
  DBG_FREE(g_rec.title);
  g_rec.file = g_rec.anchor = g_rec.title = nullptr;
}

/* The window's widgets labelled from the catalogue, with their ids. */
struct CatalogueText {
  Widget widget;
  long id;
};
// Filled by Labelled while the window is built, walked by HelpBrowser_Relabel, and emptied when
// the view is destroyed, as the widgets are gone by then.
std::vector<CatalogueText> g_texts;

// Hands the widget back so that it can be wrapped round the call that creates it.
Widget Labelled(Widget w, long id) {
  if (w) g_texts.push_back({w, id});
  return w;
}

void SetLocationText(const char *text) {
  if (g_rec.location) XmTextFieldSetString(g_rec.location, const_cast<char *>(text ? text : ""));
}

Widget MakeMenuBar(Widget form) {
  Widget bar = XmCreateMenuBar(form, const_cast<char *>("menuBar"), nullptr, 0);
  XtVaSetValues(bar, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
                XmNtopAttachment, XmATTACH_FORM, XmNy, 0, nullptr);
  // The pane is made before its cascade button, which takes it as its submenu below.
  Widget file = XmCreatePulldownMenu(bar, const_cast<char *>("cascadeButton1"), nullptr, 0);
  Widget load = Labelled(MenuPush(file, "cascadeButton4", CLIP_MENU_LOAD), CLIP_MENU_LOAD);
  XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, file, nullptr);
  Widget exit = Labelled(MenuPush(file, "cascadeButton5", PELK_EXIT), PELK_EXIT);
  XtAddCallback(load, XmNactivateCallback, HelpBrowser_LoadCb, nullptr);
  XtAddCallback(exit, XmNactivateCallback, HelpBrowser_CloseCb, nullptr);
  Labelled(MenuCascade(bar, "cascadeButton1", PELK_FILE, file), PELK_FILE);
  Labelled(MenuCascade(bar, "cascadeButton2", PELK_EDIT, nullptr), PELK_EDIT);
  Widget help = Labelled(MenuCascade(bar, "cascadeButton3", HELP, nullptr), HELP);
  XtAddCallback(help, XmNactivateCallback, HelpBrowser_HelpCb, nullptr);
  // Motif sets the menu help widget apart at the end of the bar.
  XtVaSetValues(bar, XmNmenuHelpWidget, help, nullptr);
  XtManageChild(bar);
  return bar;
}

struct Picture {
  const char *const *data;
  const char *file;     /* the warning's name */
  const char *installed; /* the picture path below the installation */
};

// The order is fixed: Build pairs these entries by index with the x positions and with the Back,
// Forward, Home, Contents and Index callbacks.
const Picture kPictures[] = {
    {kBackPicture, "back.xpm", "back.xpm"},
    {kForwardPicture, "forward.xpm", "forward.xpm"},
    {kHomePicture, "home.xpm", "home.xpm"},
    {kContentsPicture, "toc.xpm", "toc.xpm"},
    {kIndexPicture, "indexIcon.xpm", "index.xpm"},
};

// Gives 0 when the file does not load. The pixmap is made for the root window, since the button
// has no window of its own before it is realized.
Pixmap ReadPicture(Widget w, const std::string &path) {
  Pixmap pix = 0;
  Screen *screen = XtScreen(w);
  if (XpmReadFileToPixmap(DisplayOfScreen(screen), RootWindowOfScreen(screen),
                          const_cast<char *>(path.c_str()), &pix, nullptr,
                          nullptr) != XpmSuccess)
    return 0;
  return pix;
}

/* The hover picture "<stem>_a.xpm" and the insensitive one "<stem>_s.xpm"
   beside the installed picture; files that do not load are passed over. */
void HelpBrowser_SetIconPixmaps(Widget button, const std::string &path, Pixmap picture) {
  std::string stem = path;
  // ".xpm" is cut off to get the stem, so "back.xpm" leads to "back_a.xpm" and "back_s.xpm"; a
  // name without that ending is used whole.
  if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".xpm") == 0) stem.resize(stem.size() - 4);
  if (Pixmap hover = ReadPicture(button, stem + "_a.xpm")) {
    // The hover picture travels in the button's user data and the normal one as the leave
    // handler's client data. Neither handler is installed unless the hover picture loaded.
    XtVaSetValues(button, XmNuserData, reinterpret_cast<XtPointer>(hover), nullptr);
    XtAddEventHandler(button, EnterWindowMask, False, IconHoverCb, nullptr);
    XtAddEventHandler(button, LeaveWindowMask, False, IconHoverCb,
                      reinterpret_cast<XtPointer>(picture));
  }
  if (Pixmap grey = ReadPicture(button, stem + "_s.xpm"))
    XtVaSetValues(button, XmNlabelInsensitivePixmap, grey, nullptr);
}

Widget PictureButton(Widget row, int x, const Picture &p, Pixmap *made) {
  Widget b = XtVaCreateManagedWidget("pushButton1", xmPushButtonWidgetClass, row, XmNx, x, XmNy,
                                     2, XmNrecomputeSize, True, XmNshadowThickness, 0, nullptr);
  Pixmap pix = 0;
  Screen *screen = XtScreen(row);
  // The picture comes from data compiled in, so the button does not depend on installed files. On
  // failure it keeps its text label and the caller receives 0.
  if (XpmCreatePixmapFromData(DisplayOfScreen(screen), RootWindowOfScreen(screen),
                              const_cast<char **>(p.data), &pix, nullptr,
                              nullptr) == XpmSuccess) {
    XtVaSetValues(b, XmNlabelType, XmPIXMAP, XmNlabelPixmap, pix, nullptr);
  } else {
    std::string warning = std::string("Unable to load label Pixmap: ../../data/xpm/browser/") + p.file;
    XtAppWarning(XtWidgetToApplicationContext(row), warning.c_str());
    pix = 0;
  }
  *made = pix;
  return b;
}

// Serves both the bookmark button and the page's work window, and reacts to the third mouse button
// alone.
void PostPopupHandler(Widget, XtPointer, XEvent *event, Boolean *) {
  if (!event || event->type != ButtonPress || event->xbutton.button != Button3) return;
  if (!g_rec.popup) return;
  // The position must be set from the event before the menu is managed, because managing a popup
  // menu posts it.
  XmMenuPosition(g_rec.popup, &event->xbutton);
  XtManageChild(g_rec.popup);
}

void UpdateTitleCb(Widget, XtPointer, XtPointer) { HelpBrowser_UpdateTitle(); }

/* The window's title and icon name become the title of the document in the
   view (the catalogue's "No title" without one); answers that title (free), or NULL. */
char *ShowViewTitle() {
  char *title = XmHTMLGetTitle(g_rec.view);
  if (title && *title) {
    XtVaSetValues(g_rec.shell, XmNtitle, title, XmNiconName, title, nullptr);
    return title;
  }
  XtVaSetValues(g_rec.shell, XmNtitle, GetMessage(BROWSER_NO_TITLE), XmNiconName, "Quon-HTML",
                nullptr);
  // An empty title is still an allocated string, and the caller gets NULL, so it has to be freed
  // here.
  free(title);
  return nullptr;
}

/* Pictures of a page are taken against the page's directory. The view asks
   for them while it loads the page, before the browser takes the page as
   shown, so the directory is that of the document the runtime is showing. */
XmImageInfo *ImageProc(Widget w, String src, Dimension, Dimension, XtPointer) {
  if (!src) return nullptr;
  std::string path = src;
  if (src[0] != '/') {
    char *dir = QHtmlDocumentDirectory();
    // The directory is joined without adding a slash, so it has to end in one. Without a directory
    // the name stays relative to the process's working directory.
    if (dir) path = dir + path;
    free(dir);
  }
  return XmhtmlReadImage(w, path.c_str(), src);
}

// Must run after HelpBrowser_LinkCb, which has already stored the link's file and the directory it
// is relative to. With g_file_base "/d/a/" and the file "../b/y.html", the page tested is
// "/d/b/y.html".
void LinkFollowCb(Widget w, XtPointer client, XtPointer call) {
  QHtmlFollowLinkCallback(w, client, call);
  auto *cbs = static_cast<XmHTMLAnchorCallbackStruct *>(call);
  if (!cbs || cbs->reason != XmCR_ACTIVATE || cbs->url_type != ANCHOR_FILE_LOCAL) return;
  if (!g_rec.file) return;
  std::string page = Resolved(g_file_base, g_rec.file);
  if (!Readable(page)) ShowMissing(page);
}

void DestroyCb(Widget w, XtPointer, XtPointer) {
  QHtmlClearHistoryCache(w);
  Release();
  // The record is reset only for the view it holds, which makes Exists() false and lets
  // ShowHelpBrowser build a new window.
  if (w == g_rec.view) {
    g_rec = HelpBrowserRec{};
    g_texts.clear();
  }
}

// Creates the whole window below the shell and returns its form unmanaged, leaving that to the
// caller. The shell, form and view enter the record near the end, so Exists() stays false until
// the widgets are there.
Widget Build(Widget shell) {
  Widget form = XtVaCreateWidget("form1", xmFormWidgetClass, shell, XmNwidth, 700, XmNheight, 648,
                                 nullptr);
  Widget bar = MakeMenuBar(form);

  Widget separator = XtVaCreateManagedWidget(
      "separator1", xmSeparatorWidgetClass, form, XmNx, 0, XmNy, 81, XmNwidth, 700, XmNheight, 2,
      XmNmargin, 0, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
      XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, bar, XmNtopOffset, 50, nullptr);
  Widget row = XtVaCreateManagedWidget(
      "form1", xmFormWidgetClass, form, XmNx, 0, XmNy, 31, XmNwidth, 700, XmNheight, 50,
      XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, XmNtopAttachment,
      XmATTACH_WIDGET, XmNtopWidget, bar, XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget,
      separator, nullptr);
  const int xs[] = {0, 46, 92, 138, 184};
  Widget buttons[5];
  Pixmap pictures[5];
  for (int i = 0; i < 5; i++) buttons[i] = PictureButton(row, xs[i], kPictures[i], &pictures[i]);
  g_rec.back = buttons[0];
  g_rec.forward = buttons[1];
  // A new window has no history, so there is nothing to step to; links and steps make the two
  // buttons sensitive later.
  XtSetSensitive(g_rec.back, False);
  XtSetSensitive(g_rec.forward, False);
  // A separate pass after the buttons are made, as each leave handler needs its button's normal
  // picture.
  for (int i = 0; i < 5; i++)
    HelpBrowser_SetIconPixmaps(buttons[i],
                               std::string(GetInstallDir()) + "/data/xpm/browser/" +
                                   kPictures[i].installed,
                               pictures[i]);
  // Back receives the Forward button and Forward receives Back as client data, since a step one
  // way makes the other way possible.
  XtAddCallback(buttons[0], XmNactivateCallback, HelpBrowser_BackCb, g_rec.forward);
  XtAddCallback(buttons[1], XmNactivateCallback, HelpBrowser_ForwardCb, g_rec.back);
  XtAddCallback(buttons[2], XmNactivateCallback, HelpBrowser_HomeCb, nullptr);
  XtAddCallback(buttons[3], XmNactivateCallback, HelpBrowser_ContentsCb, nullptr);
  XtAddCallback(buttons[4], XmNactivateCallback, HelpBrowser_IndexCb, nullptr);

  XmString s = CatalogueLabel(HELP_BOOKMARKS);
  Widget marks = XtVaCreateManagedWidget(
      "pushButton1", xmPushButtonWidgetClass, form, XmNlabelString, s, XmNx, 5, XmNy, 87,
      XmNwidth, 138, XmNheight, 30, XmNrecomputeSize, False, XmNleftAttachment, XmATTACH_FORM,
      XmNleftOffset, 5, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, separator, XmNtopOffset,
      4, nullptr);
  // The label widget keeps its own copy of the compound string, so this one is freed right after
  // creation.
  XmStringFree(s);
  Labelled(marks, HELP_BOOKMARKS);
  s = CatalogueLabel(BROWSER_LOCATION);
  Widget label = XtVaCreateManagedWidget(
      "label1", xmLabelWidgetClass, form, XmNlabelString, s, XmNrecomputeSize, True,
      XmNalignment, XmALIGNMENT_CENTER, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, marks,
      XmNleftOffset, 10, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, separator,
      XmNtopOffset, 11, nullptr);
  XmStringFree(s);
  Labelled(label, BROWSER_LOCATION);
  g_rec.location = XtVaCreateManagedWidget(
      "textField1", xmTextFieldWidgetClass, form, XmNeditable, False, XmNmaxLength, 256,
      XmNcursorPositionVisible, False, XmNshadowThickness, 1, XmNleftAttachment, XmATTACH_WIDGET,
      XmNleftWidget, label, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 2,
      XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, separator, XmNtopOffset, 4, nullptr);

  Widget frame = XtVaCreateManagedWidget(
      "frame2", xmFrameWidgetClass, form, XmNshadowType, XmSHADOW_IN, XmNleftAttachment,
      XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM,
      XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, separator, XmNtopOffset, 40, nullptr);
  Widget inner = XtVaCreateManagedWidget("form2", xmFormWidgetClass, frame, nullptr);
  Arg args[5];
  XtSetArg(args[0], XmNtopAttachment, XmATTACH_FORM);
  XtSetArg(args[1], XmNbottomAttachment, XmATTACH_FORM);
  XtSetArg(args[2], XmNleftAttachment, XmATTACH_FORM);
  XtSetArg(args[3], XmNrightAttachment, XmATTACH_FORM);
  // Given at creation so that the image procedure is in place before the first page is loaded.
  XtSetArg(args[4], XmNimageProc, ImageProc);
  Widget view = XmCreateHTML(inner, const_cast<char *>("XmHtml1"), args, 5);
  XtManageChild(view);

  // These names stand until the first page is shown, when ShowViewTitle replaces them.
  XtVaSetValues(shell, XmNtitle, "HTML Viewer", XmNiconName, "Quon help", nullptr);

  g_rec.popup = XmCreatePopupMenu(marks, const_cast<char *>("popup"), nullptr, 0);
  XtAddEventHandler(marks, ButtonPressMask, False, PostPopupHandler, nullptr);
  // Button presses over the page arrive at the view's inner work window, so the popup handler has
  // to be installed there.
  Widget work = nullptr;
  XtVaGetValues(view, XmNworkWindow, &work, nullptr);
  if (work) {
    /* The menu takes the page as a place it is posted from, so that the
       release of the button that posted it keeps it up. */
    XmAddToPostFromList(g_rec.popup, work);
    XtAddEventHandler(work, ButtonPressMask, False, PostPopupHandler, nullptr);
  }

  XtAddCallback(marks, XmNactivateCallback, BookmarkDialog_OpenCb, nullptr);
  // Xt calls these in the order they are added, and the order matters: HelpBrowser_LinkCb records
  // the link and moves the base directories, LinkFollowCb loads the page and checks that it can be
  // read, and UpdateTitleCb then reads the title of the new document.
  XtAddCallback(view, XmNactivateCallback, HelpBrowser_LinkCb, g_rec.back);
  XtAddCallback(view, XmNactivateCallback, LinkFollowCb, nullptr);
  XtAddCallback(view, XmNactivateCallback, UpdateTitleCb, nullptr);
  XtAddCallback(view, XmNdestroyCallback, DestroyCb, nullptr);

  g_rec.shell = shell;
  g_rec.form = form;
  g_rec.view = view;
  BookmarkMenu_Build(g_rec.popup);
  // Closing through the window manager takes the same path as the menu's exit entry.
  QAddDeleteWindowCallback(view, HelpBrowser_CloseCb, nullptr);
  return form;
}

void MapRaise() {
  Widget shell = g_rec.shell;
  if (!shell || !XtIsObject(shell)) return;
  // A shell has no window to map until it is realized. After a close the window exists but is
  // unmapped, and the mapping below brings it back.
  if (!XtIsRealized(shell)) XtRealizeWidget(shell);
  XMapRaised(XtDisplay(shell), XtWindow(shell));
  XFlush(XtDisplay(shell));
}

// Shows a requested page and makes it current. The caller must have checked Exists(), as the view
// is used without a test.
void ShowPage(const char *path, const char *anchor) {
  // An empty anchor counts as none. A given one is expected to carry its "#", since it is appended
  // directly to the path in the location field.
  const char *mark = anchor && *anchor ? anchor : nullptr;
  std::string shown = TakeShown(HelpBrowser_ShowFile(nullptr, path, mark));
  QHtmlSetHistory(g_rec.view, const_cast<char *>(shown.c_str()), const_cast<char *>(mark));
  DBG_REPLACE(&g_rec.file, shown.c_str());
  DBG_FREE(g_rec.anchor);
  g_rec.anchor = DBG_STRDUP(mark);
  // TakeShown has just moved g_base to this page's directory; the current file was not reached by
  // a link, so both bases agree.
  g_file_base = g_base;
  SetLocationText((shown + (mark ? mark : "")).c_str());
  HelpBrowser_UpdateTitle();
  // The widgets outlive a close, so their labels may be older than the catalogue's present texts
  // and are compared again at each showing.
  HelpBrowser_Relabel();
  MapRaise();
}

/* Index and Contents: shown without entering the history or changing the
   current page. */
void ShowManualPage(const char *page) {
  if (!Exists()) return;
  std::string path = std::string(GetInstallDir()) + "/data/html/" + page;
  // This moves g_base but leaves g_file_base and the recorded file alone: links on the manual page
  // resolve from its own directory, while the current page still resolves from where it was
  // reached.
  TakeShown(HelpBrowser_ShowFile(nullptr, path.c_str(), nullptr));
  SetLocationText(page);
  /* The window names the page it shows; the current page, which a
     bookmark would take, stays the one before. */
  free(ShowViewTitle());
}

// The box's parent is the dialog shell made along with it; destroying that removes both.
void LoadCancelCb(Widget w, XtPointer, XtPointer) { XtDestroyWidget(XtParent(w)); }


/* A step through the history showed the location (path and anchor; freed
   here): it becomes the current page and the location field's text. */
bool TakeStep(bool shown, char *location) {
  std::string text = location ? location : "";
  // Released before the test, so the callers need not free the location even when the step failed.
  free(location);
  if (!shown) return false;
  char *file = nullptr;
  HelpBrowser_SplitLocation(text.c_str(), &file, nullptr);
  // g_base has to move before it is copied to g_file_base below, so that both name the directory
  // of the page stepped to. A location with an anchor alone leaves it unchanged.
  if (file) g_base = DirectoryOf(file);
  DBG_FREE(file);
  SetLocationText(text.c_str());
  HelpBrowser_SetCurrent(text.c_str());
  g_file_base = g_base;
  HelpBrowser_UpdateTitle();
  return true;
}

}  // namespace

// The address stays valid for the whole run, but the fields are cleared when the view is
// destroyed.
HelpBrowserRec *GetHelpBrowserRec(void) { return &g_rec; }

// Works in two steps. Without a window it builds one and returns the form, and neither shows nor
// records the path, so a further call is needed for the page. With a window it shows the page and
// returns NULL, which therefore also means that there is no new form to manage.
Widget ShowHelpBrowser(Widget parent, const char *path, const char *anchor) {
  if (Exists()) {
    if (!path || !*path) return nullptr;
    g_path = path;
    g_anchor = anchor ? anchor : "";
    ShowPage(path, anchor);
    return nullptr;
  }
  if (!parent) return nullptr;
  return Build(parent);
}

// The pointer holds until the next ShowHelpBrowser call that shows a page, because that assigns
// the string anew.
const char *GetHelpBrowserPath(void) { return g_path.c_str(); }
const char *GetHelpBrowserAnchor(void) { return g_anchor.c_str(); }

Widget GetHelpBrowserForm(void) { return Exists() ? g_rec.form : nullptr; }

const char *HelpBrowser_BasePath(void) { return g_base.c_str(); }

void HelpBrowser_SetBasePath(const char *page) {
  if (page && *page) g_base = DirectoryOf(page);
}

// Splits at the first "#", which stays with the anchor: "a.html#x" gives "a.html" and "#x", while
// "#x" gives no file. Either output may be NULL if it is not wanted; a missing part is returned as
// NULL, and the strings are the caller's to release with DBG_FREE.
void HelpBrowser_SplitLocation(const char *location, char **file, char **anchor) {
  if (file) *file = nullptr;
  if (anchor) *anchor = nullptr;
  if (!location || !*location) return;
  const char *hash = strchr(location, '#');
  std::string part = hash ? std::string(location, hash) : std::string(location);
  if (file && !part.empty()) *file = DBG_STRDUP(part.c_str());
  if (anchor && hash) *anchor = DBG_STRDUP(hash);
}

void HelpBrowser_SetCurrent(const char *location) {
  char *file = nullptr, *anchor = nullptr;
  HelpBrowser_SplitLocation(location, &file, &anchor);
  // A location without a file part leaves the current page as it was, including its anchor.
  if (!file) {
    DBG_FREE(anchor);
    return;
  }
  DBG_FREE(g_rec.file);
  DBG_FREE(g_rec.anchor);
  g_rec.file = file;
  // The record takes over both strings, so they are not freed here; Release or the next change
  // does that.
  g_rec.anchor = anchor;
}

void HelpBrowser_UpdateTitle(void) {
  if (!Exists() || !g_rec.shell) return;
  char *title = ShowViewTitle();
  DBG_FREE(g_rec.title);
  // The view's title comes from malloc, while the record's strings are released with DBG_FREE, so
  // a copy is stored and the original freed.
  g_rec.title = DBG_STRDUP(title);
  free(title);
}

void HelpBrowser_Relabel(void) {
  if (!Exists()) return;
  for (const CatalogueText &t : g_texts) {
    // Tested widget by widget, because a labelled widget may be on its way out while the view
    // still exists.
    if (!XtIsObject(t.widget) || t.widget->core.being_destroyed) continue;
    /* A label that already reads so keeps its size and is not drawn anew. */
    if (XmStringResourceText(t.widget, XmNlabelString) != GetMessage(t.id))
      SetCatalogueLabel(t.widget, XmNlabelString, t.id);
  }
  /* The bookmark popup's own entries; a bookmark's entry shows its name. */
  const struct {
    const char *name;
    long id;
  } entries[] = {{"Add Bookmark", BOOKMARK_ADD}, {"Edit Bookmark", BOOKMARK_EDIT}};
  // These entries are made by BookmarkMenu_Build and are not in g_texts, so they are looked up by
  // widget name; one that is not found is skipped.
  if (g_rec.popup && XtIsObject(g_rec.popup))
    for (const auto &e : entries)
      if (Widget w = XtNameToWidget(g_rec.popup, e.name))
        if (XmStringResourceText(w, XmNlabelString) != GetMessage(e.id))
          SetCatalogueLabel(w, XmNlabelString, e.id);
}

void HelpBrowser_BackCb(Widget w, XtPointer forward, XtPointer) {
  if (!Exists()) return;
  char *shown = nullptr;
  int result = QHtmlBackFrom(g_rec.view, &shown);
  // A result of -1 means that no step was made, and the button is greyed.
  if (!TakeStep(result != -1, shown)) {
    XtSetSensitive(w, False);
    return;
  }
  if (forward) XtSetSensitive(static_cast<Widget>(forward), True);
  // Back stays usable on a result of 1; after other results there is nothing further back.
  XtSetSensitive(w, result == 1);
}

void HelpBrowser_ForwardCb(Widget w, XtPointer back, XtPointer) {
  if (!Exists()) return;
  char *shown = nullptr;
  int result = QHtmlForwardFrom(g_rec.view, &shown);
  // The codes differ from those of Back: 3 means that no step was made, and 0 that the last page
  // was reached, so Forward is greyed.
  if (!TakeStep(result != 3, shown)) {
    XtSetSensitive(w, False);
    return;
  }
  if (back) XtSetSensitive(static_cast<Widget>(back), True);
  XtSetSensitive(w, result != 0);
}

void HelpBrowser_HomeCb(Widget, XtPointer, XtPointer) {
  if (!Exists()) return;
  char *url = nullptr, *location = nullptr;
  // Goes to the first page of the history without adding an entry or touching the Back and Forward
  // buttons. The runtime hands out both strings, which are freed below whether or not a page was
  // found.
  if (QHtmlGetFirstLink(g_rec.view, &url, &location) == 0 && url) {
    TakeShown(HelpBrowser_ShowFile(nullptr, url, location));
    DBG_REPLACE(&g_rec.file, url);
    DBG_FREE(g_rec.anchor);
    g_rec.anchor = DBG_STRDUP(location);
    g_file_base = g_base;
    SetLocationText(url);
    HelpBrowser_UpdateTitle();
  }
  free(url);
  free(location);
}

void HelpBrowser_IndexCb(Widget, XtPointer, XtPointer) { ShowManualPage("HandbuchIX.doc.html"); }

void HelpBrowser_ContentsCb(Widget, XtPointer, XtPointer) {
  ShowManualPage("HandbuchTOC.doc.html");
}

// Records an activated link before the page is loaded; the loading is done by LinkFollowCb, which
// runs next.
void HelpBrowser_LinkCb(Widget, XtPointer back, XtPointer call) {
  auto *cbs = static_cast<XmHTMLAnchorCallbackStruct *>(call);
  if (!cbs || cbs->reason != XmCR_ACTIVATE) return;
  const char *href = cbs->href ? cbs->href : "";
  /* A local page link moves the base to the directory of the page it
     opens (taken against the page that holds the link). */
  if (cbs->url_type == ANCHOR_FILE_LOCAL) {
    char *file = nullptr;
    HelpBrowser_SplitLocation(href, &file, nullptr);
    if (file) {
      // The old base is saved first, since the link's file is relative to the page that holds it.
      // With g_base "/d/html/" and the link "sub/p.html#a", g_file_base becomes "/d/html/" and
      // g_base "/d/html/sub/".
      g_file_base = g_base;
      g_base = DirectoryOf(file[0] == '/' ? std::string(file) : g_base + file);
    }
    DBG_FREE(file);
  }
  // The link is stored as written, so a relative file in the record has a meaning only together
  // with g_file_base.
  HelpBrowser_SetCurrent(href);
  SetLocationText(href);
  if (back) XtSetSensitive(static_cast<Widget>(back), True);
  // Following a link starts a new branch of the history, so there is no page ahead any more.
  if (g_rec.forward) XtSetSensitive(g_rec.forward, False);
}

void HelpBrowser_LoadCb(Widget w, XtPointer, XtPointer) {
  Widget parent = w ? XtParent(w) : g_rec.form;
  if (!parent) return;
  FileBoxArgs args;
  args.Add(XmNwidth, ScaleSize(300));
  args.Add(XmNheight, ScaleSize(300));
  XmString dir = nullptr;
  // The box opens in the directory that HelpBrowser_LoadOkCb stored at the last load; without one
  // it starts at the widget's default.
  OwnedText stored(GetDefaultText("HtmlDir"));
  if (stored && *stored) {
    dir = XmStringCreateLocalized(stored.get());
    args.Add(XmNdirectory, reinterpret_cast<XtArgVal>(dir));
  }
  Widget box = XmCreateFileSelectionDialog(parent, const_cast<char *>("loadHtml"), args.args(),
                                           args.count());
  SetBoxTitle(box, CLIP_MENU_LOAD);
  // The argument list refers to this string, so it must live until the box has been created; the
  // box keeps its own copy.
  if (dir) XmStringFree(dir);
  XtAddCallback(box, XmNokCallback, HelpBrowser_LoadOkCb, nullptr);
  XtAddCallback(box, XmNcancelCallback, LoadCancelCb, nullptr);
  CloseBoxPresses(box, XmDIALOG_CANCEL_BUTTON);
  XtManageChild(box);
}

void HelpBrowser_LoadOkCb(Widget w, XtPointer, XtPointer call) {
  std::string selection, dir;
  // An empty choice, or one that equals the directory itself, names no file; the box then closes
  // without changing the page.
  if (Exists() && FileBoxChoice(call, &selection, &dir) && !selection.empty() &&
      selection != dir) {
    char *joined = QAddPrefix(const_cast<char *>(selection.c_str()), const_cast<char *>(dir.c_str()));
    // Without a joined path the selection is used as it was typed.
    std::string path = joined ? joined : selection;
    free(joined);
    std::string shown = TakeShown(HelpBrowser_ShowFile(nullptr, path.c_str(), nullptr));
    QHtmlSetHistory(g_rec.view, const_cast<char *>(shown.c_str()), nullptr);
    // The size passed includes the terminating zero.
    StoreDefault("HtmlDir", static_cast<int>(dir.size()) + 1, dir.c_str());
    HelpBrowser_UpdateTitle();
    HelpBrowser_SetCurrent(shown.c_str());
    g_file_base = g_base;
    SetLocationText(shown.c_str());
  }
  // Reached whether or not a page was loaded, and also when the browser has gone in the meantime.
  XtDestroyWidget(XtParent(w));
}

namespace {

/* The dialog shells hung on the widget and its descendants (menus
   included): the Bookmarks window, the name prompts and the Load box. */
void CollectDialogShells(Widget w, std::vector<Widget> *out) {
  // Gadgets are left out by the XtIsWidget test, because they have no core part with a popup list
  // to read.
  if (!w || !XtIsWidget(w) || w->core.being_destroyed) return;
  for (Cardinal i = 0; i < w->core.num_popups; i++) {
    Widget popup = w->core.popup_list[i];
    // A dialog shell is collected but not searched, since destroying it takes its own popups and
    // children along; menu shells are searched for dialogs below them.
    if (XmIsDialogShell(popup))
      out->push_back(popup);
    else
      CollectDialogShells(popup, out);
  }
  if (!XtIsComposite(w)) return;
  CompositeWidget c = reinterpret_cast<CompositeWidget>(w);
  for (Cardinal i = 0; i < c->composite.num_children; i++)
    CollectDialogShells(c->composite.children[i], out);
}

}  // namespace

void HelpBrowser_CloseCb(Widget, XtPointer, XtPointer) {
  if (!Exists()) return;
  /* Its windows go with it: left up, they would work on pages it no
     longer shows. */
  std::vector<Widget> windows;
  // The shells are collected first and destroyed afterwards, so the popup lists are not changed
  // while they are being walked.
  CollectDialogShells(g_rec.shell, &windows);
  for (Widget w : windows) DestroyShell(w);
  QHtmlClearHistoryCache(g_rec.view);
  Release();
  // The window is unmapped, not destroyed: the view and record stay, Exists() remains true, and
  // the next ShowPage maps it again through MapRaise.
  if (g_rec.shell && XtIsRealized(g_rec.shell)) {
    XUnmapWindow(XtDisplay(g_rec.shell), XtWindow(g_rec.shell));
    XFlush(XtDisplay(g_rec.shell));
  }
}

void HelpBrowser_HelpCb(Widget, XtPointer, XtPointer) {
  ShowHelpPage("Hautpdialog.html", "#2274", nullptr);
}

// Gives a bookmark-ready path as a string to be released with DBG_FREE. An absolute name just has
// its "." and ".." steps removed.
char *HelpBrowser_AbsolutePath(const char *file) {
  if (!file) return nullptr;
  if (file[0] == '/') return DBG_STRDUP(Resolved("", file).c_str());
  /* A relative name, with or without folders in it, is taken against the
     directory of the page it was reached from. */
  const std::string &dir = g_file_base.empty() ? g_base : g_file_base;
  // With neither base known the name cannot be completed and is copied unchanged. Otherwise
  // "/d/a/" and "../b/y.html" give "/d/b/y.html".
  if (dir.empty()) return DBG_STRDUP(file);
  return DBG_STRDUP(Resolved(dir, file).c_str());
}
