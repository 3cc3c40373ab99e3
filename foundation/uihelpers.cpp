#include "foundation/uihelpers.h"

#include "foundation/widgettimer.h"

#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/msgbox.h"
#include "foundation/quickhelp.h"
#include "foundation/texthelp.h"
#include "foundation/windows.h"

#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <X11/ShellP.h>
#include <Xm/Xm.h>
#include <Xm/BulletinB.h>
#include <Xm/List.h>
#include <Xm/MessageB.h>
#include <Xm/Text.h>
#include <Xm/XQuon.h>
#include <sys/times.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>
#include <set>
#include <string>
#include <vector>

// ---- selection boxes ----------------------------------------------------------

XtAccelerators BoxTextAccelerators(void) {
  static XtAccelerators table = XtParseAcceleratorTable(
      "#override\n"
      "<Key>osfUp: SelectionBoxUpOrDown(Previous)\n"
      "<Key>osfDown: SelectionBoxUpOrDown(Next)");
  return table;
}

FileBoxArgs::FileBoxArgs() {
  static const long ids[kLabels] = {OK, CANCEL, HELP, FILTER, DIRECTORY, FILES, SELECTION};
  static const char *const names[kLabels] = {
      XmNokLabelString,      XmNcancelLabelString,   XmNhelpLabelString,     XmNfilterLabelString,
      XmNdirListLabelString, XmNfileListLabelString, XmNselectionLabelString};
  for (int i = 0; i < kLabels; ++i) {
    labels_[i] = XmStringCreateLocalized(const_cast<char *>(GetMessage(ids[i])));
    Add(names[i], reinterpret_cast<XtArgVal>(labels_[i]));
  }
  Add(XmNtextAccelerators, reinterpret_cast<XtArgVal>(BoxTextAccelerators()));
}

FileBoxArgs::~FileBoxArgs() {
  for (XmString s : labels_) XmStringFree(s);
}

void FileBoxArgs::Add(const char *name, XtArgVal value) {
  if (count_ >= sizeof args_ / sizeof args_[0]) return;
  XtSetArg(args_[count_], const_cast<String>(name), value);
  count_++;
}

// ---- file access ------------------------------------------------------------

long AccessErrorMessageId(int err) {
  switch (err) {
    case ENOENT: return ERROR_ENOENT;
    case EACCES: return ERROR_EACCES;
    case EFAULT: return ERROR_EFAULT;
    case ENOTDIR: return ERROR_ENOTDIR;
    case ETXTBSY: return ERROR_ETXTBSY;
    case EROFS: return ERROR_EROFS;
    case ENAMETOOLONG: return ERROR_ENAMETOOLONG;
    case ELOOP: return ERROR_ELOOP;
    default: return ERROR_UNKNOWN;
  }
}

namespace {

// Every button closes the error dialog for good: the box is taken down at
// once and destroyed right after the callback has returned.
void DestroyDialogCb(Widget box, XtPointer, XtPointer) {
  Widget shell = XtParent(box);
  if (!shell || !XtIsShell(shell)) shell = box;
  if (shell->core.being_destroyed) return;
  XtUnmanageChild(box);
  DestroyWidgetLater(shell);
}

void ShowAccessError(Widget parent, long id) {
  if (!parent) parent = GetMainWindow();
  const char *text = GetMessageNl(id);
  if (!parent) {
    fprintf(stderr, "ERROR: %s\n", text);
    return;
  }
  XmString message = XmStringCreateLtoR(const_cast<char *>(text),
                                        const_cast<char *>("FONTLIST_DEFAULT_TAG_STRING"));
  XmString title = XmStringCreateLocalized(const_cast<char *>(GetMessage(ERROR)));
  XmString ok = XmStringCreateLocalized(const_cast<char *>(GetMessage(OK)));
  XmString cancel = XmStringCreateLocalized(const_cast<char *>(GetMessage(CANCEL)));
  XmString help = XmStringCreateLocalized(const_cast<char *>(GetMessage(HELP)));
  Arg args[6];
  int n = 0;
  XtSetArg(args[n], XmNmessageString, message); n++;
  XtSetArg(args[n], XmNokLabelString, ok); n++;
  XtSetArg(args[n], XmNdialogStyle, XmDIALOG_FULL_APPLICATION_MODAL); n++;
  XtSetArg(args[n], XmNdialogTitle, title); n++;
  XtSetArg(args[n], XmNcancelLabelString, cancel); n++;
  XtSetArg(args[n], XmNhelpLabelString, help); n++;
  Widget box = XmCreateErrorDialog(parent, const_cast<char *>("ERROR"), args, n);
  XmStringFree(message);
  XmStringFree(title);
  XmStringFree(ok);
  XmStringFree(cancel);
  XmStringFree(help);
  XtAddCallback(box, XmNokCallback, DestroyDialogCb, nullptr);
  XtAddCallback(box, XmNcancelCallback, DestroyDialogCb, nullptr);
  XtAddCallback(box, XmNhelpCallback, DestroyDialogCb, nullptr);
  CloseBoxPresses(box, XmDIALOG_CANCEL_BUTTON);
  XtManageChild(box);
}

}  // namespace

int CheckAccess(Widget parent, const char *path, int mode, int report) {
  int err = ENOENT;
  if (path) {
    if (access(path, mode) == 0) return 1;
    err = errno;
  }
  if (report) ShowAccessError(parent, AccessErrorMessageId(err));
  return 0;
}

long PictureLeftOutMessage(quonpicture::Verdict why) {
  switch (why) {
    case quonpicture::Verdict::kMissing:
      return PICTURE_MISSING;
    case quonpicture::Verdict::kNotPlain:
      return PICTURE_NOT_PLAIN;
    case quonpicture::Verdict::kNotPicture:
      return PICTURE_NOT_PICTURE;
    case quonpicture::Verdict::kTooLarge:
      return PICTURE_TOO_LARGE;
    case quonpicture::Verdict::kFits:
      break;
  }
  return 0;
}

void ReportPictureLeftOut(const char *path, quonpicture::Verdict why) {
  const long message = PictureLeftOutMessage(why);
  if (!path || !*path || !message) return;
  // A preview is built again and again, and a page drawn at every
  // keystroke: each such picture is named once for each reason. A
  // relative name is the working directory's file at this moment.
  static std::set<std::pair<std::string, long>> named;
  std::string where = path;
  if (path[0] != '/') {
    char *dir = getcwd(nullptr, 0);
    if (dir) where = std::string(dir) + "/" + path;
    free(dir);
  }
  if (!named.insert({where, message}).second) return;
  if (Widget line = GetMainQuickHelpLine())
    SetQuickHelpText(line, FileFirstText(path, GetMessage(message)).c_str());
}

bool ReportPictureNotPlain(const char *path) {
  if (GetPathKind(path) != PATH_OTHER) return false;
  ReportPictureLeftOut(path, quonpicture::Verdict::kNotPlain);
  return true;
}

// ---- colours and text -------------------------------------------------------

Pixel AllocNamedColor(const char *name) {
  Widget main = GetMainWindow();
  if (!main) return 0;
  Display *dpy = XtDisplay(main);
  int screen = DefaultScreen(dpy);
  XColor exact, shown;
  if (name && XAllocNamedColor(dpy, DefaultColormap(dpy, screen), name, &shown, &exact))
    return shown.pixel;
  return BlackPixel(dpy, screen);
}

void SetTextInt(Widget text, int value) {
  if (!text || !XtIsObject(text)) return;
  char buf[32];
  snprintf(buf, sizeof buf, "%d", value);
  XmTextSetString(text, buf);
}

// ---- lists ------------------------------------------------------------------

namespace {

bool ListItems(Widget list, XmStringTable &items, int &count) {
  if (!list || !XtIsObject(list) || !XtIsSubclass(list, xmListWidgetClass)) return false;
  items = nullptr;
  count = 0;
  XtVaGetValues(list, XmNitems, &items, XmNitemCount, &count, nullptr);
  return items && count > 0;
}

}  // namespace

char **GetListItemTexts(Widget list) {
  XmStringTable items;
  int count;
  if (!ListItems(list, items, count)) return nullptr;
  char **texts = static_cast<char **>(
      DbgMalloc((static_cast<size_t>(count) + 1) * sizeof(char *), __FILE__, __LINE__));
  for (int i = 0; i < count; i++) texts[i] = QStringGetText(items[i]);
  texts[count] = nullptr;
  return texts;
}

void FreeListItemTexts(char **texts) {
  if (!texts) return;
  for (char **p = texts; *p; p++) free(*p);
  DbgFree(texts, __FILE__, __LINE__);
}

char *GetListItemText(Widget list, int position) {
  XmStringTable items;
  int count;
  if (!ListItems(list, items, count)) return nullptr;
  if (position < 1 || position > count) return nullptr;
  return QStringGetText(items[position - 1]);
}

// Ctrl+S sorts the list's items.
void ListSortKeyCb(Widget w, XtPointer, XEvent *event, Boolean *) {
  if (!w || !event || event->type != KeyPress) return;
  if (!XtIsObject(w) || !XtIsSubclass(w, xmListWidgetClass)) return;
  Modifiers consumed = 0;
  KeySym keysym = NoSymbol;
  XtTranslateKeycode(XtDisplay(w), static_cast<KeyCode>(event->xkey.keycode), event->xkey.state,
                     &consumed, &keysym);
  if (event->xkey.state != ControlMask) return;
  const char *name = XKeysymToString(keysym);
  if (name && strcmp(name, "s") == 0) QListSortItems(w);
}

// ---- windows and timing -----------------------------------------------------

namespace {

// Windows that keep themselves in front of the builder's other windows,
// each with the count of its coming up (the newest counts most). One never
// goes over a newer one or a box that asks (a modal box) lying above it: the
// newest box holds the input, and it must stay where a person can answer
// it. So two of them never raise each other in turn.
std::map<Widget, unsigned long> g_front_windows;
unsigned long g_front_count = 0;

void RestackLater(Widget w, XtPointer);

// When one goes, those left may lie under a window it covered.
void FrontWindowDownCb(Widget w, XtPointer, XtPointer) {
  for (const auto &front : g_front_windows) {
    Widget f = front.first;
    if (f != w && !f->core.being_destroyed && XtIsRealized(f))
      AddWidgetTimerData(f, 0, RestackLater, nullptr);
  }
}

void FrontWindowGoneCb(Widget w, XtPointer, XtPointer) {
  g_front_windows.erase(w);
  FrontWindowDownCb(w, nullptr, nullptr);
}

void FrontWindowUpCb(Widget w, XtPointer, XtPointer) {
  auto f = g_front_windows.find(w);
  if (f != g_front_windows.end()) f->second = ++g_front_count;
}

void KeepInFront(Widget w) {
  if (g_front_windows.count(w)) return;
  g_front_windows[w] = ++g_front_count;
  XtAddCallback(w, XmNdestroyCallback, FrontWindowGoneCb, nullptr);
  if (!XtIsShell(w)) return;
  XtAddCallback(w, XtNpopupCallback, FrontWindowUpCb, nullptr);
  XtAddCallback(w, XtNpopdownCallback, FrontWindowDownCb, nullptr);
}

// The child of the root window that holds the window (its frame under a
// window manager).
Window TopLevelOf(Display *dpy, Window win) {
  for (;;) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(dpy, win, &root, &parent, &children, &n)) return win;
    if (children) XFree(children);
    if (!parent || parent == root) return win;
    win = parent;
  }
}

// The builder's shell in a child of the root window: the window itself, or
// the window a window manager's frame holds; NULL for another program's.
Widget ShellIn(Display *dpy, Window top) {
  const int kDepth = 3;  // the window, a frame's children, theirs
  std::vector<Window> level{top};
  for (int depth = 1; !level.empty(); depth++) {
    std::vector<Window> next;
    for (Window win : level) {
      Widget w = XtWindowToWidget(dpy, win);
      if (w && XtIsShell(w)) return w;
      if (depth == kDepth) continue;
      Window root = 0, parent = 0, *children = nullptr;
      unsigned int n = 0;
      if (!XQueryTree(dpy, win, &root, &parent, &children, &n)) continue;
      next.insert(next.end(), children, children + n);
      if (children) XFree(children);
    }
    level.swap(next);
  }
  return nullptr;
}

// A shell that shows a box that waits for its answer.
bool AsksForAnswer(Widget shell) {
  if (!shell || shell->core.being_destroyed || !XtIsComposite(shell)) return false;
  CompositeWidget c = reinterpret_cast<CompositeWidget>(shell);
  for (Cardinal i = 0; i < c->composite.num_children; i++) {
    Widget child = c->composite.children[i];
    if (!XtIsManaged(child) || !XmIsBulletinBoard(child)) continue;
    unsigned char style = XmDIALOG_MODELESS;
    XtVaGetValues(child, XmNdialogStyle, &style, nullptr);
    if (style == XmDIALOG_FULL_APPLICATION_MODAL || style == XmDIALOG_PRIMARY_APPLICATION_MODAL ||
        style == XmDIALOG_SYSTEM_MODAL)
      return true;
  }
  return false;
}

bool Overlap(const XWindowAttributes &a, const XWindowAttributes &b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
         b.y < a.y + a.height;
}

// Other programs' windows (a window manager's frames among them) stay as
// they are while the window tree is read, so that none goes between two
// requests about it.
class ServerHeld {
 public:
  explicit ServerHeld(Display *dpy) : dpy_(dpy) { XGrabServer(dpy_); }
  ~ServerHeld() {
    XUngrabServer(dpy_);
    XFlush(dpy_);
  }
  ServerHeld(const ServerHeld &) = delete;
  ServerHeld &operator=(const ServerHeld &) = delete;

 private:
  Display *dpy_;
};

// A shell of the builder's, up or on its way (a window manager has yet to
// show it), that shows a box that asks.
bool BoxOnItsWay(Display *dpy, Window win) {
  Widget w = XtWindowToWidget(dpy, win);
  return w && XtIsShell(w) && reinterpret_cast<ShellWidget>(w)->shell.popped_up &&
         AsksForAnswer(w);
}

// What lies over the window: the shells that keep their place over it
// (newer front windows, boxes that ask), bottom to top, and whether any
// other window covers some of it.
std::vector<Window> KeptOver(Widget w, bool *covered) {
  Display *dpy = XtDisplay(w);
  ServerHeld held(dpy);
  Window mine = TopLevelOf(dpy, XtWindow(w));
  const unsigned long my_count = g_front_windows[w];
  std::map<Window, std::pair<Widget, bool>> front;  // with whether it is newer
  for (const auto &f : g_front_windows)
    if (f.first != w && XtIsRealized(f.first) && XtDisplay(f.first) == dpy)
      front[TopLevelOf(dpy, XtWindow(f.first))] = {f.first, f.second > my_count};
  std::vector<Window> kept;
  *covered = false;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int n = 0;
  XWindowAttributes me;
  if (!XGetWindowAttributes(dpy, mine, &me) || me.map_state != IsViewable ||
      !XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &n))
    return kept;
  bool above = false;
  for (unsigned int i = 0; i < n; i++) {  // bottom to top
    if (children[i] == mine) {
      above = true;
      continue;
    }
    XWindowAttributes other;
    if (!above || !XGetWindowAttributes(dpy, children[i], &other)) continue;
    if (other.map_state != IsViewable) {
      if (BoxOnItsWay(dpy, children[i])) kept.push_back(children[i]);
      continue;
    }
    auto f = front.find(children[i]);
    Widget shell = f != front.end() ? f->second.first : ShellIn(dpy, children[i]);
    if (f != front.end() ? f->second.second : AsksForAnswer(shell))
      kept.push_back(XtWindow(shell));
    else if (Overlap(me, other))
      *covered = true;
  }
  if (children) XFree(children);
  return kept;
}

// Brings the window above the windows that cover it, unless only those
// that keep their place over it do; those it passes are raised again after
// it, in their order.
void Restack(Widget w) {
  bool covered = false;
  std::vector<Window> kept = KeptOver(w, &covered);
  if (!covered) return;
  XRaiseWindow(XtDisplay(w), XtWindow(w));
  for (Window k : kept) XRaiseWindow(XtDisplay(w), k);
}

void RestackLater(Widget w, XtPointer) {
  if (g_front_windows.count(w) && XtIsRealized(w)) Restack(w);
}

}  // namespace

void RaiseWindowCb(Widget w, XtPointer, XEvent *event, Boolean *) {
  if (!w) return;
  KeepInFront(w);
  if (event && event->type != VisibilityNotify) return;
  if (!XtIsRealized(w)) return;
  if (!event) {
    XRaiseWindow(XtDisplay(w), XtWindow(w));
    return;
  }
  if (event->xvisibility.state != VisibilityUnobscured) Restack(w);
}

namespace {

void PrintSeconds(const char *format, long ticks) {
  long ms = ticks * 10;
  printf(format, static_cast<int>(ms / 1000), static_cast<int>(ms % 1000));
}

}  // namespace

void TimingReport(const char *label, int report) {
  static bool started = false;
  static struct tms last_tms;
  static clock_t last_real = 0;
  if (label) printf("%s: \n", label);
  struct tms now_tms;
  clock_t now_real = times(&now_tms);
  if (started && report) {
    PrintSeconds("  Elapsed Time = %d.%03d\n", static_cast<long>(now_real - last_real));
    PrintSeconds("  User Time    = %d.%03d\n",
                 static_cast<long>(now_tms.tms_utime - last_tms.tms_utime));
    PrintSeconds("  System Time  = %d.%03d\n",
                 static_cast<long>(now_tms.tms_stime - last_tms.tms_stime));
  }
  fflush(stdout);
  last_tms = now_tms;
  last_real = now_real;
  started = true;
}
