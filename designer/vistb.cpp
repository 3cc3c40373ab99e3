/*
 * Builds the designer's toolbox window, a radio box of toggles over a quick-help line, and turns a
 * pressed toggle into the widget type that the design area places next. Opening starts from the
 * place and size in the current dialog record, fits them to the screen, fills the box from one of
 * two tables, and grows the window until the toggles fit. Closing writes a changed geometry back
 * to that record before the shell is destroyed. The shell and help-line pointers are shared by the
 * functions and are null while no toolbox is open, which is what most entry points test first.
 */
#include "designer/vistb.h"

#include "designer/disp.h"
#include "designer/toolboxpics.h"
#include "designer/vis.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/menukit.h"
#include "foundation/msgbox.h"
#include "foundation/windows.h"
#include "model/project.h"
#include "model/records.h"
#include "shell/appres.h"
#include <X11/xpm.h>
#include <Xm/DialogS.h>
#include <Xm/Form.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/XQuon.h>

#include <stdint.h>

#include <algorithm>

// A macro, not a constant, so that file and line are those of the allocating call.
#define AT __FILE__, __LINE__

namespace {

// One toggle of the coloured toolbox: the type goes to VisTb_ToggleCb as client data, the kind
// picks the widget's name, and the help is the message number shown while the pointer is over the
// toggle.
struct ColouredEntry {
  int type;
  int kind;
  long help;
};

/* The coloured toolbox in its order; the first entry only with ShowKelmo.
   The pictures follow the same order (designer/toolboxpics.h). */
const ColouredEntry kColoured[] = {
    {25, TB_KIND_PRIMITIVE, TB_DREID},     {9, TB_KIND_PRIMITIVE, TB_DRAW},
    {26, TB_KIND_PRIMITIVE, TB_METER},     {506, TB_KIND_PRIMITIVE, TB_OPTION},
    {3, TB_KIND_PRIMITIVE, TB_LABEL},      {4, TB_KIND_PRIMITIVE, TB_TEXTFIELD},
    {503, TB_KIND_PRIMITIVE, TB_TEXT},     {1, TB_KIND_PRIMITIVE, TB_PUSH},
    {5, TB_KIND_PRIMITIVE, TB_TOGGLE},     {10, TB_KIND_PRIMITIVE, TB_ARROW},
    {501, TB_KIND_PRIMITIVE, TB_LIST},     {504, TB_KIND_PRIMITIVE, TB_SCALE},
    {7, TB_KIND_PRIMITIVE, TB_SEP},        {2004, TB_KIND_SELECTION, TB_MBOX},
    {2002, TB_KIND_SELECTION, TB_SELBOX},  {2001, TB_KIND_SELECTION, TB_FILEBOX},
    {1002, TB_KIND_CONTAINER, TB_STATIC},  {1003, TB_KIND_CONTAINER, TB_DYNAMIC},
    {1005, TB_KIND_CONTAINER, TB_ROWCOL},  {1009, TB_KIND_CONTAINER, TB_RADIO},
    {1006, TB_KIND_CONTAINER, TB_PANED},   {1007, TB_KIND_CONTAINER, TB_SCROLLED},
};
// A table index is also the index handed to ToolboxPictureData, so an entry added, removed or
// moved here needs the same change in the pictures.
static_assert(sizeof kColoured / sizeof kColoured[0] == TOOLBOX_PICTURES,
              "one picture pair per coloured entry");

// One toggle of the bitmap toolbox. It names its own picture file, so the order of this table is
// free; it carries no help number, and these toggles get no quick-help handlers here.
struct MonoEntry {
  int type;
  int kind;
  const char *bitmap;
};

const MonoEntry kMono[] = {
    {25, TB_KIND_PRIMITIVE, "3D.bmp"},       {20, TB_KIND_PRIMITIVE, "anim.bmp"},
    {10, TB_KIND_PRIMITIVE, "arrow.bmp"},    {19, TB_KIND_PRIMITIVE, "bitmap.bmp"},
    {9, TB_KIND_PRIMITIVE, "draw.bmp"},      {3, TB_KIND_PRIMITIVE, "label.bmp"},
    {501, TB_KIND_PRIMITIVE, "slist.bmp"},   {506, TB_KIND_PRIMITIVE, "option.bmp"},
    {21, TB_KIND_PRIMITIVE, "pixmap.bmp"},   {1, TB_KIND_PRIMITIVE, "push.bmp"},
    {504, TB_KIND_PRIMITIVE, "scale.bmp"},   {7, TB_KIND_PRIMITIVE, "sep.bmp"},
    {4, TB_KIND_PRIMITIVE, "text.bmp"},      {503, TB_KIND_PRIMITIVE, "stext.bmp"},
    {5, TB_KIND_PRIMITIVE, "toggle.bmp"},    {1002, TB_KIND_CONTAINER, "static.bmp"},
    {1003, TB_KIND_CONTAINER, "dynamic.bmp"}, {1009, TB_KIND_CONTAINER, "radio.bmp"},
    {1005, TB_KIND_CONTAINER, "rowcol.bmp"}, {1006, TB_KIND_CONTAINER, "paned.bmp"},
    {1007, TB_KIND_CONTAINER, "swin.bmp"},
};

// Each coloured toggle takes two slots, so the 22 entries fill at most slots 0 to 43.
enum { kCacheSlots = 50 };

Widget g_shell;     /* the toolbox while it is open */
EdGeom g_opened;    /* the place and size it was opened with */
Widget g_quickHelp; /* its quick-help line */
Pixmap *g_cache;    /* the picture cache, kept for the program run */

// Packs an integer into Xt client data; the handlers unpack it through intptr_t again, so nothing
// is allocated or has to be freed.
XtPointer Data(intptr_t value) { return reinterpret_cast<XtPointer>(value); }

// The result becomes the widget name, so X resources can address the toggles of one kind together.
const char *KindName(int kind) {
  switch (kind) {
    case TB_KIND_PRIMITIVE: return "PrimitiveToggle";
    case TB_KIND_CONTAINER: return "ContainerToggle";
    case TB_KIND_SELECTION: return "SelectionToggle";
    default: return "BitmapToggle";
  }
}

/* The cached picture of the slot, made from the XPM data when missing. */
Pixmap CachedPicture(Widget ref, int slot, const char *const *data) {
  if (!g_cache) {
    g_cache = static_cast<Pixmap *>(DbgMalloc(sizeof(Pixmap) * kCacheSlots, AT));
    if (!g_cache) return 0;
  }
  if (slot < 0 || slot >= kCacheSlots) return 0;
  // A filled slot is returned without looking at the data, so reopening the toolbox makes no new
  // server pixmap.
  if (g_cache[slot]) return g_cache[slot];
  if (!data) return 0;
  Screen *screen = XtScreen(ref);
  Pixmap picture = 0;
  int status = XpmCreatePixmapFromData(DisplayOfScreen(screen), RootWindowOfScreen(screen),
                                       const_cast<char **>(data), &picture, nullptr, nullptr);
  // A failure leaves the slot unset, and the caller then creates its toggle without that picture.
  if (!QCheckXpmStatus(status)) return 0;
  g_cache[slot] = picture;
  return picture;
}

// The help line is null once StoreAndDestroy has run, although the toggles may still exist for a
// moment; crossings are then ignored.
void EnterHelpEH(Widget, XtPointer id, XEvent *, Boolean *) {
  if (g_quickHelp)
    XmTextFieldSetString(g_quickHelp,
                         const_cast<char *>(GetMessage(reinterpret_cast<intptr_t>(id))));
}

void LeaveHelpEH(Widget, XtPointer, XEvent *, Boolean *) {
  if (g_quickHelp) XmTextFieldSetString(g_quickHelp, const_cast<char *>(""));
}

// The entry selects type, kind, help and picture data, while k counts only the toggles really
// shown and selects the cache pair: k = 3 uses slot 6 for the normal and slot 7 for the selected
// picture.
void AddColouredToggle(Widget box, int entry, int k) {
  const ColouredEntry &e = kColoured[entry];
  Pixmap normal = CachedPicture(box, 2 * k, ToolboxPictureData(entry, 0));
  Pixmap selected = CachedPicture(box, 2 * k + 1, ToolboxPictureData(entry, 1));
  Arg args[10];
  Cardinal n = 0;
  if (normal) {
    XtSetArg(args[n], XmNlabelPixmap, normal);
    n++;
  }
  if (selected) {
    XtSetArg(args[n], XmNselectPixmap, selected);
    n++;
  }
  XtSetArg(args[n], XmNrecomputeSize, False);
  n++;
  XtSetArg(args[n], XmNhighlightThickness, 1);
  n++;
  XtSetArg(args[n], XmNalignment, XmALIGNMENT_BEGINNING);
  n++;
  XtSetArg(args[n], XmNlabelType, XmPIXMAP);
  n++;
  // Without an indicator the toggle shows its state by the select pixmap and its shadow.
  XtSetArg(args[n], XmNindicatorOn, False);
  n++;
  XtSetArg(args[n], XmNshadowThickness, 2);
  n++;
  Widget t = XmCreateToggleButton(box, const_cast<char *>(KindName(e.kind)), args, n);
  XtManageChild(t);
  XtAddEventHandler(t, EnterWindowMask, False, EnterHelpEH, Data(e.help));
  XtAddEventHandler(t, LeaveWindowMask, False, LeaveHelpEH, nullptr);
  XtAddCallback(t, XmNvalueChangedCallback, VisTb_ToggleCb, Data(e.type));
}

void AddToggles(Widget box) {
  bool kelmo = GetShowKelmo() != 0;
  if (GetColorToolbox()) {
    int k = 0;
    for (int entry = 0; entry < TOOLBOX_PICTURES; entry++) {
      // Type 25 is left out unless GetShowKelmo allows it; k does not advance for it, so the slots
      // in use stay contiguous.
      if (kColoured[entry].type == 25 && !kelmo) continue;
      AddColouredToggle(box, entry, k++);
    }
    return;
  }
  for (const MonoEntry &e : kMono) {
    if (e.type == 25 && !kelmo) continue;
    Widget t = CoCreateBitmapToggle(0, 0, 68, 70, e.bitmap, GetInstallDir(), box, e.kind);
    XtAddCallback(t, XmNvalueChangedCallback, VisTb_ToggleCb, Data(e.type));
  }
}

/* The height of the toolbox's form that shows every toggle of the box
   when the form is `width` wide: the box wraps its toggles into rows, and
   the quick-help line lies below it. */
Dimension HeightForAllTools(Widget box, Dimension width) {
  WidgetList kids = nullptr;
  Cardinal count = 0;
  Dimension margin = 0, marginHeight = 0, spacing = 0, cell = 0, cellHeight = 0, line = 0;
  XtVaGetValues(box, XmNchildren, &kids, XmNnumChildren, &count, XmNmarginWidth, &margin,
                XmNmarginHeight, &marginHeight, XmNspacing, &spacing, nullptr);
  if (count == 0) return 0;
  for (Cardinal i = 0; i < count; i++) {
    Dimension w = 0, h = 0, border = 0;
    XtVaGetValues(kids[i], XmNwidth, &w, XmNheight, &h, XmNborderWidth, &border, nullptr);
    // The widest toggle stands for all of them, so the row count can come out too high with mixed
    // widths but not too low.
    cell = std::max<Dimension>(cell, w + 2 * border);
    cellHeight = std::max<Dimension>(cellHeight, h + 2 * border);
  }
  if (g_quickHelp) XtVaGetValues(g_quickHelp, XmNheight, &line, nullptr);
  /* A row takes a further toggle while it ends inside the box. */
  int room = static_cast<int>(width) - margin + spacing;
  // The last toggle of a row needs no spacing after it, hence the spacing added to the room. With
  // width 175, margin 3, spacing 3 and cells of 40, room is 175 and 175 / 43 gives 4 per row; 22
  // toggles then need (22 + 3) / 4 = 6 rows. At least one per row is assumed, however narrow the
  // form.
  int perRow = std::max(1, room / (cell + spacing));
  int rows = (static_cast<int>(count) + perRow - 1) / perRow;
  int height = rows * cellHeight + (rows - 1) * spacing + 2 * marginHeight + line;
  return static_cast<Dimension>(std::min(height, 0xFFFF));
}

/* Stores the toolbox's geometry in the current dialog, unless it is where
   and as large as it opened: then the record already gives that place, and
   opening and closing the toolbox leaves the project as it was. */
void StoreGeometry(Widget shell) {
  DlgRec *dlg = GetCurrentDialog();
  if (dlg && shell) {
    Position x = 0, y = 0;
    Dimension width = 0, height = 0;
    XtVaGetValues(shell, XmNwidth, &width, XmNheight, &height, nullptr);
    /* The place of the window's frame, where the next toolbox is asked for:
       it reopens where it was left, with or without a window manager. */
    WindowFramePosition(shell, &x, &y);
    if (x == g_opened.x && y == g_opened.y && width == g_opened.width && height == g_opened.height)
      return;
    // A negative position survives the unsigned field: -5 is stored as 65531, and VisTb_Place
    // casts it back to -5 before moving it to 0.
    dlg->TBX = static_cast<uint16_t>(x);
    dlg->TBY = static_cast<uint16_t>(y);
    dlg->TBWidth = width;
    dlg->TBHeight = height;
  }
}

/* Stores the toolbox's geometry in the current dialog and destroys it. */
void StoreAndDestroy(bool keepVisible) {
  Widget shell = g_shell;
  if (!shell) return;
  StoreGeometry(shell);
  DlgRec *dlg = GetCurrentDialog();
  // With keepVisible the flag stays as it is, so the record still says that the toolbox was open.
  if (dlg && !keepVisible) dlg->TBVisible = 0;
  // Both pointers are cleared before the destroy call, because Xt may delay the real destruction
  // until the running callback returns; nothing may use the dying widgets in between.
  g_shell = nullptr;
  g_quickHelp = nullptr;
  XtDestroyWidget(shell);
}

// Covers a shell that goes down with its parent instead of through StoreAndDestroy. The comparison
// matters because a delayed destroy callback can arrive when a newer toolbox is already open,
// whose pointers must stay.
void ForgetShellCb(Widget w, XtPointer, XtPointer) {
  if (w == g_shell) {
    g_shell = nullptr;
    g_quickHelp = nullptr;
  }
}

}  // namespace

// Works out where the toolbox opens and also changes the record: it marks the toolbox visible and
// trims a stored size larger than the screen. A stored place of 0,0 counts as none. Without a
// record only negative coordinates are corrected.
void VisTb_Place(DlgRec *dlg, int px, int py, int screenWidth, int screenHeight, int *x, int *y) {
  int16_t tx = 0, ty = 0;
  if (dlg && (dlg->TBX != 0 || dlg->TBY != 0)) {
    tx = static_cast<int16_t>(dlg->TBX);
    ty = static_cast<int16_t>(dlg->TBY);
  } else {
    // The first choice is left of the preview: px 600 with a window manager offset of 5 gives 415.
    // If that is not positive, the toolbox goes to the right of the dialog: px 100 gives -85, so a
    // dialog 400 wide leads to 400 + 100 + 22 = 522.
    tx = static_cast<int16_t>(px - (GetWmOffsetX() + 180));
    if (tx <= 0) tx = static_cast<int16_t>((dlg ? dlg->Width : 0) + px + 22);
    ty = static_cast<int16_t>(py);
  }
  if (dlg) {
    dlg->TBVisible = 1;
    // The size is trimmed before the position, so that screen size minus toolbox size cannot be
    // negative. On a screen 1280 wide, a toolbox 175 wide at 1200 moves to 1105.
    if (screenWidth < dlg->TBWidth) dlg->TBWidth = static_cast<uint16_t>(screenWidth);
    if (screenHeight < dlg->TBHeight) dlg->TBHeight = static_cast<uint16_t>(screenHeight);
    if (tx + dlg->TBWidth > screenWidth) tx = static_cast<int16_t>(screenWidth - dlg->TBWidth);
    if (ty + dlg->TBHeight > screenHeight) ty = static_cast<int16_t>(screenHeight - dlg->TBHeight);
  }
  if (tx < 0) tx = 0;
  if (ty < 0) ty = 0;
  *x = tx;
  *y = ty;
}

// Returns the open toolbox if there is one, so a second call builds nothing; without a designer
// and an open toolbox the result is null.
Widget VisTb_Create(Widget designer, Widget preview) {
  if (g_shell || !designer) return g_shell;
  DlgRec *dlg = GetCurrentDialog();
  Position px = 0, py = 0;
  if (preview) XtVaGetValues(preview, XmNx, &px, XmNy, &py, nullptr);
  Screen *screen = XtScreen(designer);
  int x = 0, y = 0;
  VisTb_Place(dlg, px, py, WidthOfScreen(screen), HeightOfScreen(screen), &x, &y);
  // Read only after VisTb_Place, which may have reduced the record's size to that of the screen.
  Dimension width = dlg ? dlg->TBWidth : 175, height = dlg ? dlg->TBHeight : 445;
  Arg args[4];
  Cardinal n = 0;
  XtSetArg(args[n], XmNdefaultPosition, False);
  n++;
  XtSetArg(args[n], XmNx, static_cast<Position>(x));
  n++;
  XtSetArg(args[n], XmNy, static_cast<Position>(y));
  n++;
  Widget shell = XmCreateDialogShell(designer, const_cast<char *>("Toolbox"), args, n);
  XtAddCallback(shell, XmNdestroyCallback, ForgetShellCb, nullptr);
  // Motif centres a dialog shell's form over the parent when it is managed, unless
  // XmNdefaultPosition is False; here that would override the computed place.
  Widget form = XtVaCreateWidget("Scroll", xmFormWidgetClass, shell, XmNdefaultPosition, False,
                                 XmNx, static_cast<Position>(x), XmNy, static_cast<Position>(y),
                                 XmNwidth, width, XmNheight, height, nullptr);
  // Created before the box, which is attached to its top edge, and before the height is worked
  // out, which includes this line.
  g_quickHelp = XtVaCreateManagedWidget("QHelp", xmTextFieldWidgetClass, form, XmNleftAttachment,
                                        XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
                                        XmNbottomAttachment, XmATTACH_FORM, nullptr);
  n = 0;
  Arg boxArgs[8];
  XtSetArg(boxArgs[n], XmNtopAttachment, XmATTACH_FORM);
  n++;
  XtSetArg(boxArgs[n], XmNleftAttachment, XmATTACH_FORM);
  n++;
  XtSetArg(boxArgs[n], XmNrightAttachment, XmATTACH_FORM);
  n++;
  XtSetArg(boxArgs[n], XmNbottomAttachment, XmATTACH_WIDGET);
  n++;
  XtSetArg(boxArgs[n], XmNbottomWidget, g_quickHelp);
  n++;
  // Tight horizontal packing makes the toggles wrap into rows, as HeightForAllTools assumes.
  XtSetArg(boxArgs[n], XmNpacking, XmPACK_TIGHT);
  n++;
  XtSetArg(boxArgs[n], XmNorientation, XmHORIZONTAL);
  n++;
  XtSetArg(boxArgs[n], XmNadjustLast, False);
  n++;
  Widget box = XmCreateRadioBox(form, const_cast<char *>("RowCol"), boxArgs, n);
  g_shell = shell;
  AddToggles(box);
  Dimension needed = HeightForAllTools(box, width);
  // The height is only ever raised, and not beyond the screen. If the taller window would pass the
  // lower edge it moves up: y 600 with height 500 on a screen 1024 high becomes 524.
  if (needed > height) {
    height = std::min(needed, static_cast<Dimension>(HeightOfScreen(screen)));
    XtVaSetValues(form, XmNheight, height, nullptr);
    if (y + height > HeightOfScreen(screen)) {
      y = std::max(0, HeightOfScreen(screen) - height);
      XtVaSetValues(shell, XmNy, static_cast<Position>(y), nullptr);
      XtVaSetValues(form, XmNy, static_cast<Position>(y), nullptr);
    }
  }
  // Taken after the corrections above, so a toolbox that grew or moved by itself does not count as
  // changed when StoreGeometry compares.
  g_opened = EdGeom{static_cast<int16_t>(x), static_cast<int16_t>(y), width, height};
  SetDeleteWindowCb(shell, shell, VisTb_WmCloseCb);
  XtManageChild(box);
  // Managing the form pops up the dialog shell, so it comes last, when the contents and geometry
  // are complete.
  XtManageChild(form);
  return shell;
}

// The closing that the record remembers: TBVisible is cleared and the designer's toolbox toggle is
// switched off. VisTb_Destroy does neither.
void VisTb_Close(void) {
  if (!g_shell) return;
  StoreAndDestroy(false);
  VisSetToolboxToggle(0);
}

void VisTb_Destroy(void) { StoreAndDestroy(true); }

// Needs no check of its own, since StoreGeometry ignores a null shell.
void VisTb_StoreGeometry(void) { StoreGeometry(g_shell); }

int VisTb_IsOpen(void) { return g_shell ? 1 : 0; }

Widget VisTb_GetShell(void) { return g_shell; }

void VisTb_Raise(void) {
  // An unrealized shell has no X window to raise yet.
  if (g_shell && XtIsRealized(g_shell)) XRaiseWindow(XtDisplay(g_shell), XtWindow(g_shell));
}

// The radio box makes this run twice for one choice, for the toggle going on and for the one it
// switches off; only the first sets the type. The type is set before MODE_NEW, so it is in place
// when the command changes.
void VisTb_ToggleCb(Widget toggle, XtPointer type, XtPointer) {
  if (XmToggleButtonGetState(toggle)) {
    DispSetNewType(static_cast<int>(reinterpret_cast<intptr_t>(type)));
    DispSetCommand(MODE_NEW);
    return;
  }
  XtVaSetValues(toggle, XmNshadowThickness, 3, nullptr);
}

// Same effect as switching a toggle on, but without a state test, so every activation selects the
// type.
void VisTb_PickCb(Widget, XtPointer type, XtPointer) {
  DispSetNewType(static_cast<int>(reinterpret_cast<intptr_t>(type)));
  DispSetCommand(MODE_NEW);
}

// Leaves the shell alone and hands the close request to VisToolboxCb, with 1 as client data and no
// widget.
void VisTb_WmCloseCb(Widget, XtPointer, XtPointer) {
  VisToolboxCb(nullptr, Data(1), nullptr);
}
