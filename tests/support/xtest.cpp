#include "support/xtest.h"

#include "support/xvfb.h"
#include "support/stacking.h"
#include "shell/mainwindow.h"

#include <Xm/Xm.h>
#include <Xm/Form.h>
#include <Xm/PushB.h>
#include <Xm/CascadeBG.h>
#include <Xm/CascadeB.h>
#include <Xm/MenuShell.h>
#include <Xm/RowColumn.h>
#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <X11/CompositeP.h>
#include <X11/Shell.h>
#include <X11/StringDefs.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <X11/XKBlib.h>
#include <sys/time.h>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace quontest {
namespace {

XtAppContext g_app = nullptr;
Display *g_dpy = nullptr;
Widget g_top = nullptr;
Widget g_main_form = nullptr;

long NowMs() {
  struct timeval tv;
  gettimeofday(&tv, nullptr);
  return tv.tv_sec * 1000L + tv.tv_usec / 1000;
}

void Init() {
  if (g_app) return;
  EnsureXvfb();
  XtToolkitInitialize();
  g_app = XtCreateApplicationContext();
  int argc = 1;
  static char name[] = "quontest";
  char *argv[] = {name, nullptr};
  g_dpy = XtOpenDisplay(g_app, nullptr, "quontest", "Quon", nullptr, 0, &argc, argv);
  if (!g_dpy) {
    fprintf(stderr, "quontest: cannot open display %s\n", getenv("DISPLAY"));
    abort();
  }
}

}  // namespace

XtAppContext App() {
  Init();
  return g_app;
}

Display *Dpy() {
  Init();
  return g_dpy;
}

Widget Toplevel() {
  Init();
  if (!g_top) {
    g_top = XtVaAppCreateShell("quontest", "Quon", applicationShellWidgetClass, g_dpy,
                               XmNwidth, 600, XmNheight, 400, XmNmappedWhenManaged, True,
                               nullptr);
    XtRealizeWidget(g_top);
    Pump();
  }
  return g_top;
}

Widget MainWindowForm() {
  Init();
  if (!g_main_form) {
    Widget shell = XtVaAppCreateShell("quon", "Quon", applicationShellWidgetClass, g_dpy,
                                      XmNwidth, 567, XmNheight, 420, nullptr);
    g_main_form = XtVaCreateManagedWidget("mainForm", xmFormWidgetClass, shell, nullptr);
    XtRealizeWidget(shell);
    SetMainWindow(g_main_form);
    Pump();
  }
  return g_main_form;
}

void SyncDisplays() {
  if (!g_app) return;
  Display **displays = nullptr;
  Cardinal count = 0;
  XtGetDisplays(g_app, &displays, &count);
  for (Cardinal i = 0; i < count; i++) XSync(displays[i], False);
  XtFree(reinterpret_cast<char *>(displays));
}

bool KeptForProcess(unsigned long window) {
  if (!window) return false;
  if (g_top && XtIsRealized(g_top) && XtWindow(g_top) == window) return true;
  Widget main_shell = g_main_form ? XtParent(g_main_form) : nullptr;
  return main_shell && XtIsRealized(main_shell) && XtWindow(main_shell) == window;
}

std::string WidgetPath(unsigned long window) {
  if (!g_app) return std::string();
  Display **displays = nullptr;
  Cardinal count = 0;
  XtGetDisplays(g_app, &displays, &count);
  Widget w = nullptr;
  for (Cardinal i = 0; i < count && !w; i++) w = XtWindowToWidget(displays[i], window);
  XtFree(reinterpret_cast<char *>(displays));
  if (!w) return std::string();
  std::string path = XtName(w);
  for (Widget up = XtParent(w); up; up = XtParent(up)) path = std::string(XtName(up)) + "." + path;
  // A shell's window says little; its first child is the box or menu in it.
  CompositeWidget shell = XtIsComposite(w) ? reinterpret_cast<CompositeWidget>(w) : nullptr;
  if (shell && shell->composite.num_children > 0)
    path += std::string(".") + XtName(shell->composite.children[0]);
  return path;
}

void Pump(int max_ms) {
  Init();
  long end = NowMs() + max_ms;
  for (;;) {
    XSync(g_dpy, False);
    bool any = false;
    while (XtAppPending(g_app) & (XtIMXEvent | XtIMAlternateInput)) {
      XtAppProcessEvent(g_app, XtIMXEvent | XtIMAlternateInput);
      any = true;
      if (NowMs() > end) return;
    }
    if (!any) return;
  }
}

void PumpFor(int ms) {
  Init();
  long end = NowMs() + ms;
  while (NowMs() < end) {
    XSync(g_dpy, False);
    if (XtAppPending(g_app)) {
      XtAppProcessEvent(g_app, XtIMAll);
    } else {
      struct timespec ts = {0, 2 * 1000 * 1000};
      nanosleep(&ts, nullptr);
    }
  }
  Pump(200);
}

void PointerTo(Widget w, int x, int y) {
  Init();
  if (!w || !XtIsRealized(w)) return;
  Window child = 0;
  int rx = 0, ry = 0;
  Display *dpy = XtDisplay(w);
  XTranslateCoordinates(dpy, XtWindow(w), DefaultRootWindow(dpy), x, y, &rx, &ry, &child);
  XTestFakeMotionEvent(dpy, DefaultScreen(dpy), rx, ry, CurrentTime);
  Pump();
}

void ButtonDown(unsigned button) {
  Init();
  XTestFakeButtonEvent(g_dpy, button, True, CurrentTime);
  Pump();
}

void ButtonUp(unsigned button) {
  Init();
  XTestFakeButtonEvent(g_dpy, button, False, CurrentTime);
  Pump();
}

void ButtonClick(unsigned button, int count) {
  Init();
  for (int i = 0; i < count; i++) {
    XTestFakeButtonEvent(g_dpy, button, True, CurrentTime);
    XTestFakeButtonEvent(g_dpy, button, False, CurrentTime);
  }
  Pump();
}

Geometry WindowGeometry(Widget w) {
  Geometry g = {0, 0, 0, 0};
  if (!w || !XtIsRealized(w)) return g;
  Window root;
  unsigned border, depth;
  XGetGeometry(XtDisplay(w), XtWindow(w), &root, &g.x, &g.y, &g.width, &g.height, &border,
               &depth);
  return g;
}

long GetIntResource(Widget w, const char *name, size_t size) {
  union {
    char c;
    short s;
    int i;
    long l;
    unsigned char b[sizeof(long)];
  } v;
  memset(&v, 0, sizeof v);
  XtVaGetValues(w, name, &v, nullptr);
  switch (size) {
    case 1: return v.c;
    case 2: return v.s;
    case 4: return v.i;
    default: return v.l;
  }
}

std::string ShellTitle(Widget shell) {
  char *title = nullptr;
  XtVaGetValues(shell, XmNtitle, &title, nullptr);
  return title ? title : "";
}

std::string GetLabelText(Widget w) {
  XmString xs = nullptr;
  XtVaGetValues(w, XmNlabelString, &xs, nullptr);
  if (!xs) return std::string();
  char *text = nullptr;
  std::string out;
  if (XmStringGetLtoR(xs, (char *)XmFONTLIST_DEFAULT_TAG, &text) && text) {
    out = text;
    XtFree(text);
  }
  XmStringFree(xs);
  return out;
}

Widget FindByName(Widget root, const char *name) {
  if (!root) return nullptr;
  std::string path = std::string("*") + name;
  return XtNameToWidget(root, path.c_str());
}

void DestroyPopups(Widget w) {
  if (!w) return;
  // A shell destroyed outside the event dispatch leaves the list at once.
  std::vector<Widget> popups(w->core.popup_list, w->core.popup_list + w->core.num_popups);
  for (Widget popup : popups)
    if (!popup->core.being_destroyed) XtDestroyWidget(popup);
}

namespace {

Atom ClickAtom(Display *dpy) { return XInternAtom(dpy, "QUONTEST_CLICK", False); }

// Runs the press inside the toolkit's event dispatch, as a real click does, so
// that a callback destroying the button's own dialog is deferred to the end of
// dispatch instead of freeing the button under its callbacks.
void ClickHandler(Widget shell, XtPointer data, XEvent *ev, Boolean *) {
  if (ev->type != ClientMessage || ev->xclient.message_type != ClickAtom(XtDisplay(shell))) return;
  Widget button = static_cast<Widget>(data);
  XtRemoveEventHandler(shell, NoEventMask, True, ClickHandler, data);
  if (XtIsWidget(button)) {
    XtCallActionProc(button, "ArmAndActivate", ev, nullptr, 0);
  } else {
    XmPushButtonCallbackStruct cbs = {};
    cbs.reason = XmCR_ACTIVATE;
    cbs.event = ev;
    cbs.click_count = 1;
    XtCallCallbacks(button, XmNactivateCallback, &cbs);
  }
}

}  // namespace

namespace {

void RunOnMessage(Widget, XtPointer work, XEvent *ev, Boolean *) {
  if (ev->type == ClientMessage) (*static_cast<const std::function<void()> *>(work))();
}

}  // namespace

void InsideDispatch(Widget w, const std::function<void()> &work) {
  XtPointer client = const_cast<std::function<void()> *>(&work);
  XtAddEventHandler(w, NoEventMask, True, RunOnMessage, client);
  XEvent message = {};
  message.xclient.type = ClientMessage;
  message.xclient.display = XtDisplay(w);
  message.xclient.window = XtWindow(w);
  message.xclient.format = 32;
  XtDispatchEvent(&message);
  XtRemoveEventHandler(w, NoEventMask, True, RunOnMessage, client);
}

void PressReturn(Widget field) {
  // The dispatch goes to the application's shell, which outlives the
  // field's dialog.
  Widget top = field;
  while (XtParent(top)) top = XtParent(top);
  InsideDispatch(top, [field] {
    XmAnyCallbackStruct ret{XmCR_ACTIVATE, nullptr};
    XtCallCallbacks(field, XmNactivateCallback, &ret);
  });
  Pump();
}

unsigned long PixelFor(Display *dpy, unsigned long rgb) {
  XColor c;
  c.red = static_cast<unsigned short>(((rgb >> 16) & 0xff) * 257);
  c.green = static_cast<unsigned short>(((rgb >> 8) & 0xff) * 257);
  c.blue = static_cast<unsigned short>((rgb & 0xff) * 257);
  c.flags = DoRed | DoGreen | DoBlue;
  EXPECT_TRUE(XAllocColor(dpy, DefaultColormap(dpy, DefaultScreen(dpy)), &c));
  return c.pixel;
}

bool Viewable(Widget w) {
  if (w && !XtIsWidget(w)) w = XtParent(w);
  XWindowAttributes a;
  return w && XtIsRealized(w) && XGetWindowAttributes(XtDisplay(w), XtWindow(w), &a) &&
         a.map_state == IsViewable;
}

namespace {

// Why a person could not press the button, empty when they could: it must
// be sensitive (its ancestors too), managed up to its shell and shown on
// the screen.
std::string Unreachable(Widget button) {
  if (!XtIsSensitive(button)) return "insensitive";
  for (Widget w = button; w && !XtIsShell(w); w = XtParent(w))
    if (!XtIsManaged(w)) return std::string("unmanaged (") + XtName(w) + ")";
  Widget windowed = XtIsWidget(button) ? button : XtParent(button);
  if (!windowed || !XtIsRealized(windowed)) return "not realised";
  if (!Viewable(windowed)) return "not mapped";
  return std::string();
}

}  // namespace

namespace {

void SetGone(Widget, XtPointer gone, XtPointer) { *static_cast<bool *>(gone) = true; }

}  // namespace

void Click(Widget button) {
  if (!button) {
    ADD_FAILURE() << "Click on a missing button";
    return;
  }
  std::string why = Unreachable(button);
  if (!why.empty()) {
    ADD_FAILURE() << "Click on " << XtName(button) << ", which is " << why;
    return;
  }
  Widget shell = button;
  while (shell && !XtIsShell(shell)) shell = XtParent(shell);
  XtAddEventHandler(shell, NoEventMask, True, ClickHandler, button);
  XEvent ev = {};
  ev.xclient.type = ClientMessage;
  ev.xclient.display = XtDisplay(shell);
  ev.xclient.window = XtWindow(shell);
  ev.xclient.message_type = ClickAtom(XtDisplay(shell));
  ev.xclient.format = 32;
  XPutBackEvent(XtDisplay(shell), &ev);
  Pump();
  // What the running event loop does next: timers already due (a box that
  // destroys itself right after its callback) run, then their events.
  while (XtAppPending(g_app) & XtIMTimer) XtAppProcessEvent(g_app, XtIMTimer);
  Pump();
}

namespace {

Widget ShellOf(Widget w) {
  while (w && !XtIsShell(w)) w = XtParent(w);
  return w;
}

// The answers of a window manager to a shell's move requests: the
// synthetic ConfigureNotify events it sends, and the last position named.
struct ManagerAnswers {
  int count = 0;
  int x = 0, y = 0;
};

void CountManagerAnswer(Widget, XtPointer data, XEvent *ev, Boolean *) {
  if (ev->type != ConfigureNotify || !ev->xconfigure.send_event) return;
  auto *answers = static_cast<ManagerAnswers *>(data);
  answers->count++;
  answers->x = ev->xconfigure.x;
  answers->y = ev->xconfigure.y;
}

// Clicks a button of the shell and waits until the shell is destroyed or
// unmapped; `still_up` runs once when the click left it up. False when it
// stays up.
bool ClickUntilShellGoes(Widget button, Widget shell, int max_ms,
                         const std::function<void()> &still_up = nullptr) {
  WaitForWindowManager(shell);
  bool gone = false;
  XtAddCallback(shell, XtNdestroyCallback, SetGone, &gone);
  Click(button);
  if (still_up && !gone && Viewable(shell)) still_up();
  const bool went = PumpUntil([&] { return gone || !Viewable(shell); }, max_ms);
  if (!gone) XtRemoveCallback(shell, XtNdestroyCallback, SetGone, &gone);
  return went;
}

}  // namespace

void WaitForWindowManager(Widget w) {
  Widget shell = ShellOf(w);
  if (!shell || !XtIsRealized(shell) || !Viewable(shell)) return;
  Display *dpy = XtDisplay(shell);
  Window window = XtWindow(shell);
  if (TopWindowOf(dpy, window) == window) return;  // no manager frames it
  XWindowAttributes a;
  if (!XGetWindowAttributes(dpy, window, &a)) return;
  int x = 0, y = 0;
  Window child = 0;
  XTranslateCoordinates(dpy, window, a.root, 0, 0, &x, &y, &child);
  x -= a.border_width;
  y -= a.border_width;
  ManagerAnswers answers;
  XtAddRawEventHandler(shell, StructureNotifyMask, False, CountManagerAnswer, &answers);
  // An answer is known by the place it names, not by its turn: a manager
  // also tells where a window stands unasked (twm does as it finishes
  // framing one), and taking that for the answer to the move would let a
  // click come while the window still stands a title bar lower. The
  // manager may place what a client asks for with an offset of its own
  // (its title bar): the way back takes that offset off again.
  XMoveWindow(dpy, window, x + 1, y);
  bool answered =
      PumpUntil([&] { return answers.count >= 1 && (answers.x != x || answers.y != y); }, 10000);
  if (answered) {
    XMoveWindow(dpy, window, x - (answers.x - (x + 1)), y - (answers.y - y));
    answered = PumpUntil([&] { return answers.x == x && answers.y == y; }, 10000);
  }
  XtRemoveRawEventHandler(shell, StructureNotifyMask, False, CountManagerAnswer, &answers);
  if (!answered)
    ADD_FAILURE() << "The window manager did not answer a move of " << XtName(shell);
}

void ClickClosing(Widget button) {
  Widget shell = ShellOf(button);
  if (!shell) return Click(button);
  if (!ClickUntilShellGoes(button, shell, 5000))
    ADD_FAILURE() << "The window of " << XtName(shell) << " stays up";
}

namespace {

// A click of the real pointer at a point of a widget or gadget (its middle
// where a coordinate is negative).
void PressAt(Widget w, int x, int y) {
  // A window manager may still be raising or placing windows it was asked
  // to: the click goes where they stand once it is done.
  WaitForWindowManager(w);
  Widget windowed = XtIsWidget(w) ? w : XtParent(w);
  Position left = 0, top = 0;
  Dimension width = 0, height = 0;
  XtVaGetValues(w, XmNwidth, &width, XmNheight, &height, nullptr);
  if (!XtIsWidget(w)) XtVaGetValues(w, XmNx, &left, XmNy, &top, nullptr);
  PointerTo(windowed, left + (x < 0 ? width / 2 : x), top + (y < 0 ? height / 2 : y));
  ButtonClick(1);
}

void PressMiddle(Widget w) { PressAt(w, -1, -1); }

// Escape, which ends the posted menu that holds the keyboard.
void EndMenuWithEscape() {
  KeyCode escape = XKeysymToKeycode(g_dpy, XK_Escape);
  XTestFakeKeyEvent(g_dpy, escape, True, CurrentTime);
  XTestFakeKeyEvent(g_dpy, escape, False, CurrentTime);
  Pump();
}

}  // namespace

// The menu is taken down as a person's click on the entry takes it down
// (Escape ends a menu that the press left posted).
void ChoosePostedEntry(Widget entry) {
  Widget shell = ShellOf(entry);
  if (!shell) return Click(entry);
  // What the entry does may take the whole menu away.
  const bool went = ClickUntilShellGoes(entry, shell, 3000, EndMenuWithEscape);
  if (!went) ADD_FAILURE() << "The menu of " << XtName(entry) << " stays posted";
}

bool PointerClick(Widget w, int x, int y) {
  if (!w) {
    ADD_FAILURE() << "Pointer click on a missing widget";
    return false;
  }
  std::string why;
  if (!PumpUntil([&] { return (why = Unreachable(w)).empty(); }, 3000)) {
    ADD_FAILURE() << "Pointer click on " << XtName(w) << ", which is " << why;
    return false;
  }
  PressAt(w, x, y);
  Pump();
  return true;
}

void ChooseFromOptionMenu(Widget option, Widget entry) {
  Widget button = option ? XmOptionButtonGadget(option) : nullptr;
  if (!button || !entry) {
    ADD_FAILURE() << "No option menu or no entry to choose";
    return;
  }
  PressMiddle(button);
  if (!PumpUntil([&] { return Unreachable(entry).empty(); }, 3000))
    ADD_FAILURE() << "The option menu of " << XtName(entry) << " did not post";
  ChoosePostedEntry(entry);
}

namespace {

// The cascade button that the pulldown menu holding the entry is posted
// from; none when there is none.
Widget CascadeOf(Widget entry) {
  Widget menu = entry ? XtParent(entry) : nullptr;
  if (!menu) return nullptr;
  WidgetList from = nullptr;
  int count = 0;
  XtVaGetValues(menu, XmNpostFromList, &from, XmNpostFromCount, &count, nullptr);
  for (int i = 0; i < count; i++)
    if (XmIsCascadeButton(from[i]) || XmIsCascadeButtonGadget(from[i])) return from[i];
  return nullptr;
}

// Posts the pulldown menu that holds the entry by a click on the cascade
// button it is posted from; false when there is none or it does not show.
bool PostMenuOf(Widget entry) {
  Widget cascade = CascadeOf(entry);
  if (!cascade) return false;
  if (!Unreachable(cascade).empty() && !PostMenuOf(cascade)) return false;
  PressMiddle(cascade);
  return PumpUntil([&] { return Unreachable(entry).empty(); }, 3000);
}

}  // namespace

void ChooseFromMenu(Widget entry) {
  if (!entry) {
    ADD_FAILURE() << "No menu entry to choose";
    return;
  }
  if (!PostMenuOf(entry)) ADD_FAILURE() << "The menu of " << XtName(entry) << " did not post";
  // The menus that the entry's menu was posted from, innermost first; what
  // the entry does may destroy them.
  struct Outer {
    Widget shell;
    bool gone;
  };
  std::vector<Outer> outer;
  for (Widget cascade = CascadeOf(entry); cascade; cascade = CascadeOf(cascade)) {
    Widget shell = ShellOf(cascade);
    if (!shell || !XmIsMenuShell(shell)) break;
    outer.push_back({shell, false});
  }
  for (Outer &o : outer) XtAddCallback(o.shell, XtNdestroyCallback, SetGone, &o.gone);
  ChoosePostedEntry(entry);
  // An entry of a submenu chosen by its press can leave those menus up,
  // holding the pointer: they are ended with Escape, as the entry's own
  // menu is.
  for (Outer &o : outer) {
    if (!o.gone && Viewable(o.shell)) EndMenuWithEscape();
    if (!PumpUntil([&] { return o.gone || !Viewable(o.shell); }, 3000))
      ADD_FAILURE() << "The menu " << XtName(o.shell) << " stays posted";
  }
  for (Outer &o : outer)
    if (!o.gone) XtRemoveCallback(o.shell, XtNdestroyCallback, SetGone, &o.gone);
}

namespace {

void KeyEvent(KeySym key, bool down) {
  KeyCode code = XKeysymToKeycode(g_dpy, key);
  if (!code) {
    ADD_FAILURE() << "The keyboard has no key for keysym 0x" << std::hex << key;
    return;
  }
  XTestFakeKeyEvent(g_dpy, code, down ? True : False, CurrentTime);
}

/* Without a window manager the keys go to the window under the pointer:
   the keyboard focus is given back to the pointer root first, which a
   window of an earlier test may have taken. */
void FocusFollowsPointer() {
  Window focus = None;
  int revert = 0;
  XGetInputFocus(g_dpy, &focus, &revert);
  if (focus != PointerRoot) XSetInputFocus(g_dpy, PointerRoot, RevertToPointerRoot, CurrentTime);
}

}  // namespace

void KeyTap(KeySym key, std::initializer_list<KeySym> held) {
  Init();
  FocusFollowsPointer();
  for (KeySym h : held) KeyEvent(h, true);
  KeyEvent(key, true);
  KeyEvent(key, false);
  for (auto h = held.end(); h != held.begin();) KeyEvent(*--h, false);
  Pump();
}

void TypeText(const std::string &text) {
  Init();
  for (unsigned char c : text) {
    if (c == '\n') {
      KeyTap(XK_Return);
      continue;
    }
    KeySym sym = c;
    KeyCode code = XKeysymToKeycode(g_dpy, sym);
    if (!code) {
      ADD_FAILURE() << "The keyboard cannot type '" << c << "'";
      continue;
    }
    /* The character on the key's first level is typed as is, any other
       with Shift. */
    bool shifted = XkbKeycodeToKeysym(g_dpy, code, 0, 0) != sym;
    if (shifted)
      KeyTap(sym, {XK_Shift_L});
    else
      KeyTap(sym);
  }
}

void SendCloseRequest(Widget shell) {
  WaitForWindowManager(shell);
  PostCloseRequest(shell);
  Pump();
}

void PostCloseRequest(Widget shell) {
  Display *dpy = XtDisplay(shell);
  XEvent ev = {};
  ev.xclient.type = ClientMessage;
  ev.xclient.display = dpy;
  ev.xclient.window = XtWindow(shell);
  ev.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
  ev.xclient.data.l[1] = CurrentTime;
  XSendEvent(dpy, XtWindow(shell), False, NoEventMask, &ev);
  XFlush(dpy);
}

Widget NewestBox(Widget shell, const char *name) {
  for (Cardinal i = shell ? shell->core.num_popups : 0; i-- > 0;) {
    Widget dlg = shell->core.popup_list[i];
    if (dlg->core.being_destroyed) continue;
    Widget box = XtNameToWidget(dlg, name);
    if (box && XtIsManaged(box)) return box;
  }
  return nullptr;
}

std::string MessageText(Widget box) { return CompoundText(box, XmNmessageString); }

std::string LabelLines(Widget w) { return CompoundText(w, XmNlabelString); }

std::string CompoundText(Widget w, const char *resource) {
  XmString xs = nullptr;
  XtVaGetValues(w, resource, &xs, nullptr);
  std::string out;
  XmStringContext ctx;
  if (xs && XmStringInitContext(&ctx, xs)) {
    unsigned int len = 0;
    XtPointer value = nullptr;
    XmStringComponentType type;
    while ((type = XmStringGetNextTriple(ctx, &len, &value)) != XmSTRING_COMPONENT_END) {
      if (type == XmSTRING_COMPONENT_TEXT || type == XmSTRING_COMPONENT_LOCALE_TEXT)
        out.append(static_cast<char *>(value), len);
      else if (type == XmSTRING_COMPONENT_SEPARATOR)
        out += '\n';
      XtFree(static_cast<char *>(value));
      value = nullptr;
    }
    XmStringFreeContext(ctx);
  }
  XmStringFree(xs);
  return out;
}

void XTest::SetUp() {
  top_ = Toplevel();
  // The pointer starts parked in the screen's bottom-right corner, where
  // no test puts a window: what an earlier test left under it (a hint in a
  // message line, a crossing handler) does not reach this one.
  Display *dpy = XtDisplay(top_);
  int screen = DefaultScreen(dpy);
  XWarpPointer(dpy, None, RootWindow(dpy, screen), 0, 0, 0, 0, DisplayWidth(dpy, screen) - 1,
               DisplayHeight(dpy, screen) - 1);
  XSync(dpy, False);
  form_ = XtVaCreateManagedWidget("testForm", xmFormWidgetClass, top_, XmNwidth, 600,
                                  XmNheight, 400, nullptr);
  Pump();
}

void XTest::TearDown() {
  if (form_) XtDestroyWidget(form_);
  form_ = nullptr;
  Pump();
}

}  // namespace quontest
