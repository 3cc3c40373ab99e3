/*
 * Builds the program's form-based windows, places new ones beside those already open, and keeps
 * the main window's body, status line and size factor. Each creating function makes a form in a
 * shell or a given parent, lets the caller's builders fill it, and has Assemble stack menu, work
 * area, separator and help line. Placement asks the X server for the frames around shells, then
 * picks the spot that covers them least. The main widgets are file-wide state that a destroy
 * callback clears.
 */
#include "foundation/windows.h"

#include "foundation/fitting.h"
#include "foundation/kittext.h"
#include "foundation/menukit.h"
#include "foundation/quickhelp.h"

#include <Xm/DialogS.h>
#include <Xm/Form.h>
#include <X11/IntrinsicP.h>
#include <X11/ShellP.h>
#include <X11/Xatom.h>
#include <Xm/XQuon.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

/* Resources of a shell or form; each size and position only when not 0. */
class Args {
 public:
  void Set(const char *name, XtArgVal value) {
    Arg a;
    XtSetArg(a, const_cast<char *>(name), value);
    args_.push_back(a);
  }
  void Size(const char *name, unsigned value) {
    // The test for 0 comes after narrowing to 16 bits, so 65536 also counts as 0 and leaves the
    // resource at its default.
    Dimension d = static_cast<Dimension>(value);
    if (d != 0) Set(name, d);
  }
  void Pos(const char *name, int value) {
    Position p = static_cast<Position>(value);
    if (p != 0) Set(name, p);
  }
  // The pointer is good only until the next Set, which may move the array; ask for it once the
  // last resource is in.
  ArgList List() { return args_.empty() ? nullptr : args_.data(); }
  Cardinal Count() const { return static_cast<Cardinal>(args_.size()); }

 private:
  std::vector<Arg> args_;
};

unsigned Scaled(int size) { return ScaleSize(static_cast<unsigned>(size) & 0xffffu); }

XtPointer AsData(Widget w) { return reinterpret_cast<XtPointer>(w); }

void AddFormEnter(Widget w) {
  XtAddEventHandler(w, EnterWindowMask, False, CoFormEnterHandler, nullptr);
}

Widget MakeForm(const char *name, Widget parent, Args &a, Widget *out) {
  Widget form = XtCreateWidget(name, xmFormWidgetClass, parent, a.List(), a.Count());
  // Stored before the builders run, so a builder that reads the caller's variable already finds
  // the form there.
  if (out) *out = form;
  AddFormEnter(form);
  return form;
}

Widget MakeLine(Widget form) { return CreateQuickHelpLine(form, nullptr, 0); }

void AttachMenuBar(Widget menu) {
  XtVaSetValues(menu, XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM,
                XmNrightAttachment, XmATTACH_FORM, nullptr);
}

/* Attaches the lower pieces and sets the userData links to the line; the
   separator and the line point at the line themselves only where asked. */
void Assemble(Widget form, Widget menu, Widget work, Widget sep, Widget line, bool linkPieces) {
  // The chain is built from the bottom up: the line holds to the form's lower edge, the separator
  // sits on the line, and the work area fills what is left up to the menu or the form's top. Only
  // the work area therefore grows when the window is made taller.
  XtVaSetValues(line, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
                XmNbottomAttachment, XmATTACH_FORM, nullptr);
  // The form's own link, set at the end, does not depend on linkPieces; CreateEditorWindow is the
  // one caller that leaves out the links of these two pieces.
  if (linkPieces) KitSetUserData(line, AsData(line));
  XtVaSetValues(sep, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
                XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, line, nullptr);
  if (linkPieces) KitSetUserData(sep, AsData(line));
  if (work) {
    if (menu)
      XtVaSetValues(work, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, menu, nullptr);
    else
      XtVaSetValues(work, XmNtopAttachment, XmATTACH_FORM, nullptr);
    XtVaSetValues(work, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
                  XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, sep, nullptr);
  }
  AddFormEnter(sep);
  KitSetUserData(form, AsData(line));
}

/* A work area laid out on positions spans the whole form: the form is made
   wide enough for every label of the work area to show whole, as far as
   the screen allows. Texts of the other language are longer or shorter
   than those a layout was drawn for. */
void FitToLabels(Widget form, Widget work, unsigned width) {
  if (width == 0) return;  // the form takes the size its children ask for
  Dimension need = FormWidthForLabels(work);
  Dimension screen = static_cast<Dimension>(WidthOfScreen(XtScreen(form)));
  if (need <= width) return;
  // The form is only ever widened here: with a width of 600 and labels that need 700 it becomes
  // 700, or 640 on a screen 640 wide.
  XtVaSetValues(form, XmNwidth, std::min(need, screen), nullptr);
}

void ManageIf(Widget w) {
  if (w) XtManageChild(w);
}

}  // namespace

Widget CreateFormDialog(Widget parent, const char *title, int width, int height, int minWidth,
                        int minHeight, Widget *out, FormBuilderProc workArea, XtPointer data) {
  // Dialog names of project files become titles: held whole, never cut.
  std::string text = QStringNonEmpty(const_cast<char *>(title)) ? title : "Quon";
  Args sa;
  // The argument holds just the pointer to the characters, so the string must outlive the creation
  // call below.
  sa.Set(XmNtitle, reinterpret_cast<XtArgVal>(text.c_str()));
  sa.Size(XmNminWidth, Scaled(minWidth));
  sa.Size(XmNminHeight, Scaled(minHeight));
  Widget shell = XmCreateDialogShell(parent, const_cast<char *>("Dialog"), sa.List(), sa.Count());
  Args fa;
  fa.Set(XmNfractionBase, 100);
  fa.Size(XmNwidth, Scaled(width));
  fa.Size(XmNheight, Scaled(height));
  Widget form = MakeForm("Form", shell, fa, out);
  Widget line = MakeLine(form);
  Widget work = workArea ? workArea(form, data) : nullptr;
  Widget sep = CoCreateSeparator(form);
  Assemble(form, nullptr, work, sep, line, true);
  // Fitted while the form is still unmanaged, so the dialog comes up at its final width; the width
  // is scaled just as in the form's arguments, so that both are compared in the same units.
  FitToLabels(form, work, Scaled(width));
  ManageIf(work);
  XtManageChild(line);
  XtManageChild(form);  // a dialog shell pops up with its managed child
  return shell;
}

Widget CreateEditorWindow(Widget parent, const char *title, int x, int y, int width, int height,
                          int minWidth, int minHeight, Widget *out, FormBuilderProc menuBar,
                          FormBuilderProc workArea, XtPointer data) {
  std::string text = QStringNonEmpty(const_cast<char *>(title)) ? title : "";
  Args sa;
  // The sizes go in as given, without ScaleSize, unlike those of CreateFormDialog and
  // CreateRootParent.
  sa.Size(XmNminWidth, minWidth);
  sa.Size(XmNminHeight, minHeight);
  sa.Set(XmNtitle, reinterpret_cast<XtArgVal>(text.c_str()));
  sa.Set(XmNiconName, reinterpret_cast<XtArgVal>(text.c_str()));
  sa.Pos(XmNx, x);
  sa.Pos(XmNy, y);
  Widget shell = XtCreatePopupShell("Dialog", topLevelShellWidgetClass, parent, sa.List(),
                                    sa.Count());
  Args fa;
  fa.Set(XmNfractionBase, 100);
  fa.Size(XmNwidth, width);
  fa.Size(XmNheight, height);
  Widget form = MakeForm("Form", shell, fa, out);
  Widget line = MakeLine(form);
  Widget menu = menuBar ? menuBar(form, data) : nullptr;
  Widget work = workArea ? workArea(form, data) : nullptr;
  Widget sep = CoCreateSeparator(form);
  if (menu) AttachMenuBar(menu);
  Assemble(form, menu, work, sep, line, false);
  ManageIf(work);
  ManageIf(menu);
  XtManageChild(line);
  XtManageChild(form);
  // Managing the form does not show a top-level shell as it does a dialog shell, so the window is
  // popped up explicitly; without a grab the other windows keep getting input.
  XtPopup(shell, XtGrabNone);
  return shell;
}

Widget CreateMenuFormDialog(Widget parent, const char *title, int x, int y, int width,
                            int height, int minWidth, int minHeight, Widget *out,
                            FormBuilderProc menuBar, FormBuilderProc workArea, XtPointer data) {
  std::string text = (title && *title) ? title : "";
  Args sa;
  sa.Pos(XmNx, x);
  sa.Pos(XmNy, y);
  sa.Size(XmNwidth, width);
  sa.Size(XmNheight, height);
  sa.Size(XmNminWidth, minWidth);
  sa.Size(XmNminHeight, minHeight);
  sa.Set(XmNtitle, reinterpret_cast<XtArgVal>(text.c_str()));
  Widget shell = XmCreateDialogShell(parent, const_cast<char *>("Dialog"), sa.List(), sa.Count());
  Args fa;
  fa.Set(XmNfractionBase, 100);
  // By default a Motif bulletin board, which a form is, centres itself over the dialog's parent
  // when managed, and this would override the x and y given here. A coordinate of 0 is left out by
  // Pos.
  fa.Set(XmNdefaultPosition, False);
  fa.Pos(XmNx, x);
  fa.Pos(XmNy, y);
  fa.Size(XmNwidth, width);
  fa.Size(XmNheight, height);
  Widget form = MakeForm("Form", shell, fa, out);
  Widget line = MakeLine(form);
  Widget menu = menuBar ? menuBar(form, data) : nullptr;
  if (menu) AttachMenuBar(menu);
  Widget work = workArea ? workArea(form, data) : nullptr;
  Widget sep = CoCreateSeparator(form);
  Assemble(form, menu, work, sep, line, true);
  ManageIf(work);
  ManageIf(menu);
  XtManageChild(line);
  XtManageChild(form);
  return shell;
}

Widget CreateRootParent(Widget parent, const char *, int width, int height,
                        RootBuilderProc menuBar, RootBuilderProc workArea) {
  Args fa;
  fa.Set(XmNfractionBase, 100);
  fa.Size(XmNwidth, Scaled(width));
  fa.Size(XmNheight, Scaled(height));
  Widget form = MakeForm("RootParent", parent, fa, nullptr);
  Widget line = MakeLine(form);
  // Registered before the builders run, so that GetMainQuickHelpLine already returns the new line
  // while they create their widgets.
  SetMainQuickHelpLine(line);
  // Here the work area is built before the menu bar, the reverse of the other windows with a menu;
  // builders that depend on each other's widgets must allow for that.
  Widget work = workArea ? workArea(form) : nullptr;
  Widget menu = menuBar ? menuBar(form) : nullptr;
  Widget sep = CoCreateSeparator(form);
  if (menu) AttachMenuBar(menu);
  Assemble(form, menu, work, sep, line, true);
  ManageIf(work);
  ManageIf(menu);
  // The line and the form are not managed here, and SetMainWindow is not called; both are left to
  // the caller.
  return form;
}

void DestroyShell(Widget shell) {
  // A shell already being destroyed is left alone, so a second call before Xt has finished the
  // destruction does nothing.
  if (!shell || !XtIsObject(shell) || shell->core.being_destroyed) return;
  if (XtIsShell(shell) && reinterpret_cast<ShellWidget>(shell)->shell.popped_up) {
    if (XmIsDialogShell(shell)) {
      // A Motif dialog shell is taken down by unmanaging its child, the counterpart of managing it
      // to show it. The managed children are copied to a list first, because kids points at the
      // shell's own array.
      WidgetList kids = nullptr;
      Cardinal count = 0;
      XtVaGetValues(shell, XmNchildren, &kids, XmNnumChildren, &count, nullptr);
      std::vector<Widget> managed;
      for (Cardinal i = 0; i < count; i++)
        if (XtIsManaged(kids[i])) managed.push_back(kids[i]);
      if (!managed.empty())
        XtUnmanageChildren(managed.data(), static_cast<Cardinal>(managed.size()));
    }
    // Read again, since unmanaging the children may already have popped the shell down.
    if (reinterpret_cast<ShellWidget>(shell)->shell.popped_up) XtPopdown(shell);
  }
  XtDestroyWidget(shell);
}

/* A window manager with a virtual desktop (swm, tvtwm and their kin) keeps
   every frame in a child of the root marked __SWM_VROOT, and places
   windows in its coordinates. */
static bool IsVirtualRoot(Display *dpy, Window w) {
  // With True the atom is only looked up, not made: when no client has ever interned the name, no
  // window can carry the mark.
  Atom mark = XInternAtom(dpy, "__SWM_VROOT", True);
  if (mark == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char *data = nullptr;
  if (XGetWindowProperty(dpy, w, mark, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                         &data) != Success)
    return false;
  if (data) XFree(data);
  // A window without the property also returns Success, but with type None and count 0, so the
  // answer rests on these two values.
  return type == XA_WINDOW && count == 1;
}

/* The window that holds `window` on the screen: the frame a window manager
   put around it (the child of the root, or of a virtual root, that holds
   it), or the window itself; *holder receives that root. */
static bool FindFrame(Display *dpy, Window window, Window *frame, Window *holder) {
  Window w = window;
  // Climbs one parent at a time. For a window inside a decoration inside a frame on the root, the
  // third turn finds the root as parent and returns the frame; a window without a manager's frame
  // is returned on the first turn.
  for (;;) {
    Window root = 0, parent = 0, *kids = nullptr;
    unsigned count = 0;
    if (!XQueryTree(dpy, w, &root, &parent, &kids, &count)) return false;
    // XQueryTree allocates the child list on each turn although only the parent is wanted.
    if (kids) XFree(kids);
    // Only a root window has no parent, so there is no frame to find.
    if (parent == 0) return false;
    if (parent == root || IsVirtualRoot(dpy, parent)) {
      *frame = w;
      *holder = parent;
      return true;
    }
    w = parent;
  }
}

/* The outer rectangle of a frame in its holder's coordinates. */
static bool OuterRect(Display *dpy, Window frame, Window holder, ScreenRect *rect) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(dpy, frame, &a)) return false;
  // Width and height from the server leave out the border, so it is added on both sides: 300 by
  // 200 with a border of 2 gives 304 by 204, starting 2 pixels left of and above the inside.
  int rx = 0, ry = 0;
  Window child = 0;
  /* The outer corner, its border included, is where a window is placed. */
  if (!XTranslateCoordinates(dpy, frame, holder, -a.border_width, -a.border_width, &rx, &ry,
                             &child))
    return false;
  *rect = {rx, ry, a.width + 2 * a.border_width, a.height + 2 * a.border_width};
  return true;
}

// Always fills in a position: the shell's own x and y (0 without a shell) stay as the answer when
// it is not realized or its frame cannot be found. WindowFrameRect reports failure instead.
void WindowFramePosition(Widget shell, Position *x, Position *y) {
  Position sx = 0, sy = 0;
  if (shell) XtVaGetValues(shell, XmNx, &sx, XmNy, &sy, nullptr);
  *x = sx;
  *y = sy;
  if (!shell || !XtIsRealized(shell)) return;
  Display *dpy = XtDisplay(shell);
  Window frame = 0, holder = 0;
  ScreenRect r;
  if (!FindFrame(dpy, XtWindow(shell), &frame, &holder) || !OuterRect(dpy, frame, holder, &r))
    return;
  *x = static_cast<Position>(r.x);
  *y = static_cast<Position>(r.y);
}

// Only a window that is viewable now has a rectangle; one that is iconified or popped down gives
// false, so it does not influence placement.
bool WindowFrameRect(Widget shell, ScreenRect *rect) {
  if (!shell || !XtIsRealized(shell)) return false;
  Display *dpy = XtDisplay(shell);
  XWindowAttributes a;
  if (!XGetWindowAttributes(dpy, XtWindow(shell), &a) || a.map_state != IsViewable) return false;
  Window frame = 0, holder = 0;
  return FindFrame(dpy, XtWindow(shell), &frame, &holder) && OuterRect(dpy, frame, holder, rect);
}

// Area shared by two rectangles. For 100 by 100 at (0,0) and 50 by 50 at (80,90) the overlap is 20
// wide and 10 high, so 200. Rectangles that only touch give 0, and the sign test keeps two
// negative extents from multiplying to a positive area.
static long Covered(const ScreenRect &a, const ScreenRect &b) {
  long w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  long h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}

// Tries the four sides of the box around all kept rectangles, then those of each one, and takes
// the first place that covers nothing, or else the one that covers least. On a 1000 by 800 screen
// with 300 by 200 kept at (500,100), a 400 by 300 window on the right slides from 810 to 600 and
// covers 40000; on the left it fits at (90,100). Without rectangles the result is (0,0).
void PlaceBesideRects(const ScreenRect *keep, int count, int width, int height, int screenWidth,
                      int screenHeight, int *x, int *y) {
  const int gap = 10;
  std::vector<ScreenRect> around;
  if (count > 0) {
    int left = keep[0].x, top = keep[0].y, right = left + keep[0].width,
        bottom = top + keep[0].height;
    for (int i = 1; i < count; i++) {
      left = std::min(left, keep[i].x);
      top = std::min(top, keep[i].y);
      right = std::max(right, keep[i].x + keep[i].width);
      bottom = std::max(bottom, keep[i].y + keep[i].height);
    }
    // The common box goes first, as a place beside it clears all the windows at once if the screen
    // has room.
    around.push_back({left, top, right - left, bottom - top});
    around.insert(around.end(), keep, keep + count);
  }
  /* Along a side the window slides to stay on the screen. */
  auto onScreen = [](int v, int size, int screen) {
    // The lower bound is applied last, so a window larger than the screen starts at 0 and runs
    // over the far edge.
    return std::max(0, std::min(v, screen - size));
  };
  // Negative while no place has been tried, so the first one is taken whatever it covers.
  long least = -1;
  *x = *y = 0;
  for (const ScreenRect &r : around) {
    // The order is the preference: right, left, below, above.
    const int sides[4][2] = {{r.x + r.width + gap, r.y},
                             {r.x - gap - width, r.y},
                             {r.x, r.y + r.height + gap},
                             {r.x, r.y - gap - height}};
    for (const auto &side : sides) {
      ScreenRect place = {onScreen(side[0], width, screenWidth),
                          onScreen(side[1], height, screenHeight), width, height};
      long cover = 0;
      // A spot where kept windows lie over each other counts once for each of them.
      for (int i = 0; i < count; i++) cover += Covered(place, keep[i]);
      // Strictly less, so the earlier side wins a tie.
      if (least < 0 || cover < least) {
        least = cover;
        *x = place.x;
        *y = place.y;
      }
      if (cover == 0) return;
    }
  }
}

bool PlaceBesideShells(const Widget *keep, int count, int width, int height, int *x, int *y) {
  std::vector<ScreenRect> rects;
  ScreenRect r;
  Widget first = nullptr;
  for (int i = 0; i < count; i++) {
    if (!WindowFrameRect(keep[i], &r)) continue;
    // Stays paired with rects[0], from which the frame's size is worked out below.
    if (!first) first = keep[i];
    rects.push_back(r);
  }
  if (rects.empty()) return false;
  /* The frame: what the first one's rectangle holds beyond its window. */
  Dimension w = 0, h = 0, border = 0;
  XtVaGetValues(first, XmNwidth, &w, XmNheight, &h, XmNborderWidth, &border, nullptr);
  // The new window is assumed to get the same frame as the first: an outer 310 by 230 around a
  // window of 300 by 200 without border adds 10 and 30 to the size to be placed. Never negative,
  // should the shell's size and the server's differ for a moment.
  const int frameWidth = std::max(0, rects[0].width - w - 2 * border);
  const int frameHeight = std::max(0, rects[0].height - h - 2 * border);
  Screen *screen = XtScreen(first);
  PlaceBesideRects(rects.data(), static_cast<int>(rects.size()), width + frameWidth,
                   height + frameHeight, WidthOfScreen(screen), HeightOfScreen(screen), x, y);
  return true;
}

static Widget g_main_form = nullptr;
static Widget g_main_quickhelp = nullptr;

Widget GetMainWindow(void) { return g_main_form; }

// The main window's body and status line are forgotten when they are
// destroyed, so that nothing later writes into a destroyed widget.
static void ForgetMainWidgetCb(Widget w, XtPointer, XtPointer) {
  // Compared with the current widget, so the late destruction of one that has since been replaced
  // leaves its successor registered.
  if (g_main_form == w) g_main_form = nullptr;
  if (g_main_quickhelp == w) g_main_quickhelp = nullptr;
}

static void WatchMainWidget(Widget w) {
  if (!w) return;
  // Removed first so that registering the same widget again does not add the callback twice.
  XtRemoveCallback(w, XtNdestroyCallback, ForgetMainWidgetCb, nullptr);
  XtAddCallback(w, XtNdestroyCallback, ForgetMainWidgetCb, nullptr);
}

void SetMainWindow(Widget form) {
  g_main_form = form;
  WatchMainWidget(form);
}

Widget GetMainQuickHelpLine(void) { return g_main_quickhelp; }

void SetMainQuickHelpLine(Widget line) {
  g_main_quickhelp = line;
  WatchMainWidget(line);
}

static unsigned g_size_value = SIZE_VALUE_DEFAULT;

unsigned GetSizeValue(void) { return g_size_value; }
void SetSizeValue(unsigned value) { g_size_value = value & 0xFFFFu; }

// The factor counts tenths: 10 keeps a size, 14 turns 355 into 497. Fractions are dropped, so 33
// becomes 46, and a factor of 0 means no scaling.
Dimension ScaleSize(unsigned size) {
  unsigned s = size & 0xFFFFu;
  if (g_size_value == 0) return static_cast<Dimension>(s);
  /* Exact in integers: 1.4 has no exact binary form, and (14 / 10.0) * 350
     would truncate to 489. */
  unsigned long scaled = static_cast<unsigned long>(s) * g_size_value / 10u;
  return static_cast<Dimension>(scaled & 0xFFFFu);
}
