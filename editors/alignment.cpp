// The Alignment dialog of the designer's selection band, with its eight
// toggle pictures drawn here from boxes, guide lines and arrows.
#include "editors/alignment.h"

#include "designer/disp.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "generator/gendialog.h"
#include "shell/helppages.h"
#include <X11/xpm.h>
#include <Xm/DialogS.h>
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Separator.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/XQuon.h>
#include <Xm/Xm.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

/* ---- pictures ------------------------------------------------------------ */

enum { kSize = 32 };

/* How a picture's shapes are laid out from the drawing of its family. */
enum Turn { AS_DRAWN, UPSIDE_DOWN, TRANSPOSED, TRANSPOSED_MIRRORED };

// Edges are inclusive: {3, 10, 9, 20} covers columns 3 to 9 and rows 10 to 20, 7 by 11 pixels.
struct Box {
  int l, t, r, b;
};
/* An arrow from (x0, y0) with its head at (x1, y1); both ends headed when
   twoWay. Arrows run along one axis. */
struct Arrow {
  int x0, y0, x1, y1;
  bool twoWay;
};
/* A dashed guide line along one axis. */
struct Guide {
  int x0, y0, x1, y1;
};
struct Drawing {
  std::vector<Box> boxes;
  std::vector<Arrow> arrows;
  std::vector<Guide> guides;
};

/* The three families, drawn for the top edge, the same height and the
   vertical gaps. */
Drawing EdgeDrawing() {
  // The boxes start at rows 10, 6 and 14, plainly out of line below the guide at row 3. The arrows
  // stand over the middle columns of the first and third box, (3 + 9) / 2 = 6 and (22 + 28) / 2 =
  // 25.
  return {{{3, 10, 9, 20}, {12, 6, 18, 26}, {22, 14, 28, 24}},
          {{6, 9, 6, 5, false}, {25, 13, 25, 5, false}},
          {{1, 3, 30, 3}}};
}
Drawing SameSizeDrawing() {
  return {{{3, 6, 11, 25}, {15, 6, 23, 25}}, {{27, 6, 27, 25, true}}, {{1, 4, 30, 4}, {1, 27, 30, 27}}};
}
Drawing SpacingDrawing() {
  // Both gaps, rows 8 to 12 and 19 to 23, are five rows high and filled by their arrows; the
  // guides lie on the box edges that bound them, rows 7, 13, 18 and 24.
  return {{{4, 2, 20, 7}, {4, 13, 20, 18}, {4, 24, 20, 29}},
          {{26, 8, 26, 12, true}, {26, 19, 26, 23, true}},
          {{22, 7, 30, 7}, {22, 13, 30, 13}, {22, 18, 30, 18}, {22, 24, 30, 24}}};
}

// Turns one point in place. The old coordinates are saved first, because the transposed cases
// overwrite x before y is made from it. A point at row 3 goes to row 31 - 3 = 28 upside down, to
// column 3 transposed and to column 28 transposed and mirrored.
void Place(Turn turn, int *x, int *y) {
  int ox = *x, oy = *y;
  switch (turn) {
    case AS_DRAWN: break;
    case UPSIDE_DOWN: *y = kSize - 1 - oy; break;
    case TRANSPOSED: *x = oy, *y = ox; break;
    case TRANSPOSED_MIRRORED: *x = kSize - 1 - oy, *y = ox; break;
  }
}

// The picture as 32 strings of 32 characters, used directly as XPM pixel rows. The characters must
// be keys of kColours; '.' is the background.
class Canvas {
 public:
  Canvas() : rows_(kSize, std::string(kSize, '.')) {}
  void Set(int x, int y, char c) {
    if (x >= 0 && y >= 0 && x < kSize && y < kSize) rows_[y][x] = c;
  }
  /* A raised box: light top and left, dark bottom and right. */
  void RaisedBox(Box b) {
    for (int y = b.t; y <= b.b; y++)
      for (int x = b.l; x <= b.r; x++) {
        char c = 'g';
        if (y == b.t || x == b.l) c = 'w';
        // The dark test comes second and wins where the edges meet: the top right and bottom left
        // corners are dark.
        if (y == b.b || x == b.r) c = 'd';
        Set(x, y, c);
      }
  }
  void DashedLine(Guide g) {
    // One difference is 0 for a line along an axis, so the larger one is its length. In steps of 2
    // the far end is hit when the length is even: a guide from 1 to 30 has n = 29 and dots at 1, 3
    // and so on up to 29.
    int n = std::max(std::abs(g.x1 - g.x0), std::abs(g.y1 - g.y0));
    for (int i = 0; i <= n; i += 2) Set(Step(g.x0, g.x1, i), Step(g.y0, g.y1, i), 'k');
  }
  void ArrowLine(Arrow a) {
    int n = std::max(std::abs(a.x1 - a.x0), std::abs(a.y1 - a.y0));
    for (int i = 0; i <= n; i++) Set(Step(a.x0, a.x1, i), Step(a.y0, a.y1, i), 'k');
    Head(a.x1, a.y1, Sign(a.x0 - a.x1), Sign(a.y0 - a.y1));
    if (a.twoWay) Head(a.x0, a.y0, Sign(a.x1 - a.x0), Sign(a.y1 - a.y0));
  }
  const std::vector<std::string> &Rows() const { return rows_; }

 private:
  static int Sign(int v) { return (v > 0) - (v < 0); }
  static int Step(int from, int to, int i) { return from + Sign(to - from) * i; }
  /* A head at the tip; (dx, dy) points back along the shaft. */
  void Head(int x, int y, int dx, int dy) {
    // Two rows behind the tip, 3 and 5 pixels wide. Swapping dx and dy gives the direction across
    // the shaft: tip (6, 5) with (0, 1) sets columns 5 to 7 in row 6 and 4 to 8 in row 7.
    for (int k = 1; k <= 2; k++)
      for (int s = -k; s <= k; s++) Set(x + dx * k + dy * s, y + dy * k + dx * s, 'k');
  }
  std::vector<std::string> rows_;
};

std::vector<std::string> Render(const Drawing &d, Turn turn) {
  Canvas c;
  for (Box b : d.boxes) {
    Place(turn, &b.l, &b.t);
    Place(turn, &b.r, &b.b);
    // Turning can swap opposite corners: upside down, rows 10 and 20 become 21 and 11. Without the
    // sorting the loops of RaisedBox would not run and the box would be missing.
    c.RaisedBox({std::min(b.l, b.r), std::min(b.t, b.b), std::max(b.l, b.r), std::max(b.t, b.b)});
  }
  for (Guide g : d.guides) {
    Place(turn, &g.x0, &g.y0);
    Place(turn, &g.x1, &g.y1);
    c.DashedLine(g);
  }
  for (Arrow a : d.arrows) {
    Place(turn, &a.x0, &a.y0);
    Place(turn, &a.x1, &a.y1);
    c.ArrowLine(a);
  }
  return c.Rows();
}

// data points into the strings of lines. Moving a Picture keeps the pointers good, as the strings
// stay where they are; a copy would still point into the original's strings.
struct Picture {
  const char *file;
  long help;
  const char *name;
  std::vector<std::string> lines; /* header, colours, rows */
  std::vector<const char *> data;
};

// XPM colour lines: the pixel character, a symbolic name after s and the default colour after c.
// Their number must agree with the 5 in the header line, and the characters with those Canvas
// writes.
const char *const kColours[] = {
    ". s iconGray3 c #bebebe", "w s iconGray1 c #f4f4f4", "g s iconGray4 c #a8a8a8",
    "d s iconGray8 c #4a4a4a", "k s iconColor1 c #000000",
};

std::array<Picture, ALIGN_TOGGLES> &Pictures() {
  static std::array<Picture, ALIGN_TOGGLES> pictures = [] {
    struct Spec {
      const char *file;
      long help;
      const char *name;
      Drawing (*drawing)();
      Turn turn;
    };
    // The order must follow the ALIGN_TOGGLE_ values, which index this table. Three drawings give
    // eight pictures by turning: the left edge, for example, is the top edge transposed.
    const Spec specs[ALIGN_TOGGLES] = {
        {"set_top.xpm", ALIGN_TOP, "pushButton", EdgeDrawing, AS_DRAWN},
        {"set_bottom.xpm", ALIGN_BOTTOM, "pushButton", EdgeDrawing, UPSIDE_DOWN},
        {"same_height.xpm", ALIGN_SAME_HEIGHT, "toggleButton", SameSizeDrawing, AS_DRAWN},
        {"same_dist_ver.xpm", ALIGN_SAME_DISTANCE, "pushButton", SpacingDrawing, AS_DRAWN},
        {"set_right.xpm", ALIGN_SET_RIGHT, "pushButton", EdgeDrawing, TRANSPOSED_MIRRORED},
        {"set_left.xpm", ALIGN_SET_LEFT, "pushButton", EdgeDrawing, TRANSPOSED},
        {"same_dist_hor.xpm", ALIGN_SAME_HOR_DIST, "toggleButton", SpacingDrawing, TRANSPOSED},
        {"same_width.xpm", ALIGN_SAME_WIDTH, "toggleButton", SameSizeDrawing, TRANSPOSED},
    };
    std::array<Picture, ALIGN_TOGGLES> out;
    for (int i = 0; i < ALIGN_TOGGLES; i++) {
      Picture &p = out[i];
      p.file = specs[i].file;
      p.help = specs[i].help;
      p.name = specs[i].name;
      p.lines.push_back("32 32 5 1");
      for (const char *c : kColours) p.lines.push_back(c);
      for (const std::string &row : Render(specs[i].drawing(), specs[i].turn)) p.lines.push_back(row);
      // The pointers are taken after the last push_back, as a growing vector moves its strings and
      // would leave earlier pointers dangling.
      for (const std::string &l : p.lines) p.data.push_back(l.c_str());
    }
    return out;
  }();
  return pictures;
}

/* ---- the dialog ------------------------------------------------------------ */

/* The toggles of the one open dialog. */
Widget g_toggles[ALIGN_TOGGLES] = {};

// Runs when the form is destroyed; afterwards IsSet, Unset and Alignment_Toggle find null instead
// of dead widgets.
void ForgetTogglesCb(Widget, XtPointer, XtPointer) {
  for (Widget &t : g_toggles) t = nullptr;
}

// The toggle does not free its label pixmap itself, so this runs at its destruction. The pixmap's
// id travels in the client pointer, which points to nothing.
void FreePixmapCb(Widget w, XtPointer client, XtPointer) {
  Pixmap p = static_cast<Pixmap>(reinterpret_cast<uintptr_t>(client));
  if (p) XFreePixmap(XtDisplay(w), p);
}

bool IsSet(int which) {
  return g_toggles[which] && XmToggleButtonGetState(g_toggles[which]);
}

// The last False suppresses the value-changed callback, so clearing a toggle from ExclusionCb does
// not set off ExclusionCb again.
void Unset(std::initializer_list<int> which) {
  for (int i : which)
    if (g_toggles[i]) XmToggleButtonSetState(g_toggles[i], False, False);
}

/* Setting a toggle unsets the toggles that contradict it. */
void ExclusionCb(Widget w, XtPointer client, XtPointer) {
  // Unsetting a toggle leaves the others alone, so the user can return to no choice.
  if (!XmToggleButtonGetState(w)) return;
  // The rules are mutual: where one case unsets a toggle, that toggle's case unsets it in return,
  // and a new rule needs both. An edge goes with gaps in the other direction: top allows equal
  // horizontal gaps but not vertical ones, which would pull the widgets off the common edge.
  switch (static_cast<int>(reinterpret_cast<intptr_t>(client))) {
    case ALIGN_TOGGLE_TOP:
      Unset({ALIGN_TOGGLE_BOTTOM, ALIGN_TOGGLE_LEFT, ALIGN_TOGGLE_RIGHT, ALIGN_TOGGLE_SPACE_VERTICAL});
      break;
    case ALIGN_TOGGLE_BOTTOM:
      Unset({ALIGN_TOGGLE_TOP, ALIGN_TOGGLE_LEFT, ALIGN_TOGGLE_RIGHT, ALIGN_TOGGLE_SPACE_VERTICAL});
      break;
    case ALIGN_TOGGLE_LEFT:
      Unset({ALIGN_TOGGLE_TOP, ALIGN_TOGGLE_BOTTOM, ALIGN_TOGGLE_RIGHT,
             ALIGN_TOGGLE_SPACE_HORIZONTAL});
      break;
    case ALIGN_TOGGLE_RIGHT:
      Unset({ALIGN_TOGGLE_TOP, ALIGN_TOGGLE_BOTTOM, ALIGN_TOGGLE_LEFT,
             ALIGN_TOGGLE_SPACE_HORIZONTAL});
      break;
    case ALIGN_TOGGLE_SPACE_VERTICAL:
      Unset({ALIGN_TOGGLE_TOP, ALIGN_TOGGLE_BOTTOM, ALIGN_TOGGLE_SPACE_HORIZONTAL});
      break;
    case ALIGN_TOGGLE_SPACE_HORIZONTAL:
      Unset({ALIGN_TOGGLE_LEFT, ALIGN_TOGGLE_RIGHT, ALIGN_TOGGLE_SPACE_VERTICAL});
      break;
    default: break;
  }
}

Widget Toggle(Widget row, Widget line, int which) {
  Picture &p = Pictures()[which];
  Widget t = XtVaCreateManagedWidget(p.name, xmToggleButtonWidgetClass, row, XmNwidth, 44,
                                     XmNheight, 44, XmNshadowThickness, 2, XmNindicatorOn, False,
                                     XmNset, False, nullptr);
  Screen *screen = XtScreen(row);
  Pixmap pixmap = 0;
  int status = XpmCreatePixmapFromData(DisplayOfScreen(screen), RootWindowOfScreen(screen),
                                       const_cast<char **>(p.data.data()), &pixmap, nullptr,
                                       nullptr);
  // On failure the toggle stays usable with its default text, the widget's name, and no freeing
  // callback is added.
  if (status == XpmSuccess && pixmap) {
    XtVaSetValues(t, XmNlabelType, XmPIXMAP, XmNlabelPixmap, pixmap, nullptr);
    XtAddCallback(t, XmNdestroyCallback, FreePixmapCb,
                  reinterpret_cast<XtPointer>(static_cast<uintptr_t>(pixmap)));
  } else {
    std::string warning = std::string("Unable to load label Pixmap: ../../data/xpm/alignment/") + p.file;
    XtWarning(warning.c_str());
  }
  QuickhelpAttach(t, line, GetMessage(p.help));
  // Same height and same width contradict no other toggle, so they need no exclusion callback and
  // combine with the rest.
  if (which != ALIGN_TOGGLE_SAME_HEIGHT && which != ALIGN_TOGGLE_SAME_WIDTH)
    XtAddCallback(t, XmNvalueChangedCallback, ExclusionCb,
                  reinterpret_cast<XtPointer>(static_cast<intptr_t>(which)));
  g_toggles[which] = t;
  return t;
}

void Column(Widget form, Widget line, int x, int height, std::initializer_list<int> toggles) {
  Widget frame = XtVaCreateManagedWidget("frame1", xmFrameWidgetClass, form, XmNx, x, XmNy, 42,
                                         XmNwidth, 207, XmNheight, height, XmNshadowType,
                                         XmSHADOW_ETCHED_OUT, nullptr);
  Widget row = XtVaCreateManagedWidget("rowColumn", xmRowColumnWidgetClass, frame, XmNorientation,
                                       XmHORIZONTAL, XmNmarginWidth, 10, XmNmarginHeight, 10,
                                       XmNpacking, XmPACK_COLUMN, XmNresizeWidth, False,
                                       XmNresizeHeight, False, nullptr);
  for (int which : toggles) Toggle(row, line, which);
}

Widget Label(Widget form, const char *name, long text, int x) {
  XmString s = XmStringCreateLocalized(const_cast<char *>(GetMessage(text)));
  Widget w = XtVaCreateManagedWidget(name, xmLabelWidgetClass, form, XmNx, x, XmNy, 15,
                                     XmNlabelString, s, nullptr);
  XmStringFree(s);
  return w;
}

Widget Button(Widget form, long text, int x, XtCallbackProc cb, XtPointer data) {
  XmString s = XmStringCreateLocalized(const_cast<char *>(GetMessage(text)));
  Widget w = XtVaCreateManagedWidget("pushButton", xmPushButtonWidgetClass, form, XmNx, x, XmNy,
                                     152, XmNwidth, 120, XmNheight, 32, XmNrecomputeSize, False,
                                     XmNlabelString, s, nullptr);
  XmStringFree(s);
  XtAddCallback(w, XmNactivateCallback, cb, data);
  return w;
}

}  // namespace

// Answers null without a parent. The state is held as client data of the OK button, so it must
// outlive the dialog.
Widget Alignment_Create(Widget parent, DesignState *state) {
  if (!parent) return nullptr;
  Widget shell = XtVaCreatePopupShell("form_Dialog", xmDialogShellWidgetClass, parent, XmNtitle,
                                      "Alignment", XmNwidth, 520, XmNheight, 228, nullptr);
  // Created unmanaged: managing the child of a dialog shell pops it up, and that waits until the
  // contents are complete. With XmNautoUnmanage off, pressing a button does not close the dialog
  // by itself; its callback has to.
  Widget form = XtVaCreateWidget("form", xmFormWidgetClass, shell, XmNwidth, 520, XmNheight, 228,
                                 XmNautoUnmanage, False, XmNdialogStyle,
                                 XmDIALOG_FULL_APPLICATION_MODAL, XmNnoResize, True, nullptr);
  XtAddCallback(form, XmNdestroyCallback, ForgetTogglesCb, nullptr);
  // The help line comes before the toggles, because they are attached to it as they are created.
  Widget line = XtVaCreateManagedWidget(
      "textField1", xmTextFieldWidgetClass, form, XmNmaxLength, 256, XmNcursorPositionVisible,
      False, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
      XmNbottomAttachment, XmATTACH_FORM, nullptr);
  QuickhelpAttach(form, line, GetMessage(EMPTY));
  Label(form, "label1", ALIGN_VERTICAL, 30);
  Label(form, "label2", ALIGIN_HORIZONTAL, 288);
  Column(form, line, 30, 68,
         {ALIGN_TOGGLE_TOP, ALIGN_TOGGLE_BOTTOM, ALIGN_TOGGLE_SAME_HEIGHT,
          ALIGN_TOGGLE_SPACE_VERTICAL});
  Column(form, line, 288, 70,
         {ALIGN_TOGGLE_RIGHT, ALIGN_TOGGLE_LEFT, ALIGN_TOGGLE_SPACE_HORIZONTAL,
          ALIGN_TOGGLE_SAME_WIDTH});
  XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, form, XmNx, 0, XmNy, 136,
                          XmNwidth, 520, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
                          XmATTACH_FORM, nullptr);
  Widget ok = Button(form, OK, 30, Alignment_OkCb, state);
  Widget cancel = Button(form, CANCEL, 204, Alignment_CancelCb, nullptr);
  Widget help = Button(form, HELP, 378, HelpPageCb,
                       const_cast<char *>("Widgets_positionieren.html#1056"));
  (void)help;
  QuickhelpAttach(ok, line, GetMessage(ALIGN_OK));
  QuickhelpAttach(cancel, line, GetMessage(ALIGN_CANCEL));
  QAddDeleteWindowCallback(shell, Alignment_CancelCb, nullptr);
  XtManageChild(form);
  return form;
}

// The toggles are read before the dialog closes, since its destruction empties g_toggles and IsSet
// would then answer false.
void Alignment_OkCb(Widget w, XtPointer client, XtPointer) {
  auto *s = static_cast<DesignState *>(client);
  if (s) {
    // The user's clicks leave at most one edge set, because ExclusionCb clears the other three; 0
    // stands for no edge.
    s->alignEdge = IsSet(ALIGN_TOGGLE_TOP)      ? 1
                   : IsSet(ALIGN_TOGGLE_BOTTOM) ? 2
                   : IsSet(ALIGN_TOGGLE_LEFT)   ? 3
                   : IsSet(ALIGN_TOGGLE_RIGHT)  ? 4
                                                : 0;
    s->alignSameWidth = IsSet(ALIGN_TOGGLE_SAME_WIDTH);
    s->alignSameHeight = IsSet(ALIGN_TOGGLE_SAME_HEIGHT);
    s->alignSpaceHorizontal = IsSet(ALIGN_TOGGLE_SPACE_HORIZONTAL);
    s->alignSpaceVertical = IsSet(ALIGN_TOGGLE_SPACE_VERTICAL);
  }
  QCloseDialog(w);
  if (s) DispAlignSelection();
}

void Alignment_CancelCb(Widget w, XtPointer, XtPointer) { QCloseDialog(w); }

Widget Alignment_Toggle(int which) {
  return which >= 0 && which < ALIGN_TOGGLES ? g_toggles[which] : nullptr;
}

// Needs no open dialog: the first call builds the pictures, which then stay until the program
// ends. The array has no closing null; it holds 1 header, 5 colour and 32 pixel lines, 38 in all.
const char *const *Alignment_PictureData(int which) {
  if (which < 0 || which >= ALIGN_TOGGLES) return nullptr;
  return Pictures()[which].data.data();
}
