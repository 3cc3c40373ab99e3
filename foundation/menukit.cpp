/*
 * Creates menu entries, separators and picture buttons, and holds the handlers that serve them:
 * quick help, bitmap drawing and checks on typed text. Labelled entries store their catalogue id
 * as userData, and CoQuickHelpEnterHandler reads it back to fill the help line. CoFormEnterHandler
 * uses the same resource differently, as the help line widget of a form. Bitmap buttons share one
 * GC, made on first use; DrawBitmapCb relies on it being there, which holds because
 * CoCreateBitmapButton makes it before it registers the callback.
 */
#include "foundation/menukit.h"

#include "foundation/catalogue.h"
#include "foundation/kittext.h"
#include "foundation/quickhelp.h"

#include <Xm/CascadeB.h>
#include <Xm/DrawnB.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Separator.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/Form.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

/* One GC for every bitmap button of the process. */
GC g_bitmap_gc = nullptr;

// Widened through intptr_t so that the int fits a pointer; CoQuickHelpEnterHandler takes the same
// way back.
XtPointer IdData(int id) { return reinterpret_cast<XtPointer>(static_cast<intptr_t>(id)); }

void AddEnterHelp(Widget w) {
  XtAddEventHandler(w, EnterWindowMask, False, CoQuickHelpEnterHandler, nullptr);
}

void AddLeaveHelp(Widget w) {
  XtAddEventHandler(w, LeaveWindowMask, False, CoQuickHelpLeaveHandler, nullptr);
}

// Motif sets the help widget of a menu bar apart at its far end, so the entry with this id has to
// be made known to `menu`.
void ApplyHelpRule(Widget menu, Widget entry, int id) {
  if (id == HELP_MENU) XtVaSetValues(menu, XmNmenuHelpWidget, entry, nullptr);
}

/* Labels are Latin-1, whose characters are their own keysyms. */
bool IsLetterOrDigit(unsigned char c) {
  if (c < 0x80) return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  // From 0xC0 upwards Latin-1 holds letters, apart from the multiplication sign 0xD7 and the
  // division sign 0xF7.
  return c >= 0xC0 && c != 0xD7 && c != 0xF7;
}

// A keysym without a keycode has no key on this keyboard, so a mnemonic made of it could not be
// pressed. Without a display the answer is false.
bool CanType(Display *dpy, unsigned char c) { return dpy && XKeysymToKeycode(dpy, c) != 0; }

/* A cascade labelled from the catalogue; mnemonicAt < 0 sets no mnemonic. */
Widget MakeCascade(Widget menu, Widget submenu, int id, int mnemonicAt) {
  std::string text = KitMessage(id);
  XmString label = KitString(text);
  // Room for the three fixed arguments and the optional mnemonic; a further one needs a larger
  // array.
  Arg args[4];
  Cardinal n = 0;
  XtSetArg(args[n], XmNsubMenuId, submenu); n++;
  XtSetArg(args[n], XmNlabelString, label); n++;
  XtSetArg(args[n], XmNuserData, IdData(id)); n++;
  // CoMnemonicFor may answer 0 even for a valid position, and then the cascade gets no mnemonic.
  KeySym mnemonic =
      mnemonicAt >= 0 ? CoMnemonicFor(menu, text.c_str(), static_cast<size_t>(mnemonicAt)) : 0;
  if (mnemonic) {
    XtSetArg(args[n], XmNmnemonic, mnemonic);
    n++;
  }
  Widget w = XtCreateManagedWidget("menu", xmCascadeButtonWidgetClass, menu, args, n);
  // The button has its own copy of the label by now, so this one is released.
  XmStringFree(label);
  AddEnterHelp(w);
  AddLeaveHelp(w);
  return w;
}

Widget MakeLabelled(Widget menu, WidgetClass cls, const char *name, int id, bool withSet,
                    Boolean set) {
  XmString label = KitLabel(id);
  Arg args[3];
  Cardinal n = 0;
  XtSetArg(args[n], XmNlabelString, label); n++;
  XtSetArg(args[n], XmNuserData, IdData(id)); n++;
  if (withSet) {
    XtSetArg(args[n], XmNset, set); n++;
  }
  Widget w = XtCreateManagedWidget(name, cls, menu, args, n);
  XmStringFree(label);
  // Only the enter handler is added, so leaving such an entry does not blank the help line, as
  // leaving a cascade does.
  AddEnterHelp(w);
  return w;
}

// Null parts count as empty. "/opt/q", "box" and the suffix "a" give "/opt/q/data/bitmaps/boxa".
std::string BitmapPath(const char *installDir, const char *bitmap, const char *suffix = "") {
  return std::string(installDir ? installDir : "") + "/data/bitmaps/" + (bitmap ? bitmap : "") +
         suffix;
}

void ReadColours(Widget w, Pixel *fg, Pixel *bg) {
  XtVaGetValues(w, XmNforeground, fg, XmNbackground, bg, nullptr);
}

// The GC belongs to the screen of the first widget that asks and is kept from then on. Later
// callers get the same one, so a colour set on it holds for the others too.
GC SharedGC(Widget w) {
  if (!g_bitmap_gc) {
    Screen *scr = XtScreenOfObject(w);
    g_bitmap_gc = XCreateGC(DisplayOfScreen(scr), RootWindowOfScreen(scr), 0, nullptr);
  }
  return g_bitmap_gc;
}

void ReportMissing(const std::string &path, const char *warning) {
  printf("Try to load: %s\n", path.c_str());
  fflush(stdout);
  // XtWarning reports and returns, so the caller still has to deal with the missing picture.
  XtWarning(warning);
}

/* Size of a pixmap; 0 by 0 when it cannot be asked. */
void PixmapSize(Display *dpy, Pixmap pm, unsigned *w, unsigned *h) {
  Window root;
  int x, y;
  unsigned border, depth;
  *w = *h = 0;
  // The sizes are cleared again on failure, so that callers can test for 0.
  if (!XGetGeometry(dpy, pm, &root, &x, &y, w, h, &border, &depth)) *w = *h = 0;
}

/* Draws the bitmap inside the button's highlight and shadow. */
void DrawBitmapCb(Widget w, XtPointer clientData, XtPointer) {
  // The resize callback can come before the button has a window, and XtWindow would then give
  // nothing to draw on.
  if (!XtIsRealized(w)) return;
  Pixmap pm = static_cast<Pixmap>(reinterpret_cast<uintptr_t>(clientData));
  Dimension width = 0, height = 0, ht = 0, st = 0;
  XtVaGetValues(w, XmNwidth, &width, XmNheight, &height, XmNhighlightThickness, &ht,
                XmNshadowThickness, &st, nullptr);
  unsigned pw, ph;
  PixmapSize(XtDisplay(w), pm, &pw, &ph);
  // The frame is taken off both sides: a button 40 wide with highlight 2 and shadow 2 leaves 40 -
  // 8 = 32. A picture 24 wide then limits the copy to 24, placed at offset 4.
  int off = ht + st;
  int cw = static_cast<int>(width) - 2 * off;
  int ch = static_cast<int>(height) - 2 * off;
  if (cw > static_cast<int>(pw)) cw = pw;
  if (ch > static_cast<int>(ph)) ch = ph;
  // A button smaller than its frame has no room inside; a negative size must not reach XCopyArea,
  // whose sizes are unsigned.
  if (cw <= 0 || ch <= 0) return;
  XCopyArea(XtDisplay(w), pm, XtWindow(w), g_bitmap_gc, 0, 0, cw, ch, off, off);
}

}  // namespace

void CoQuickHelpEnterHandler(Widget w, XtPointer, XEvent *, Boolean *) {
  // A widget without userData comes out as id 0, so the handler belongs on widgets that carry an
  // id.
  int id = static_cast<int>(reinterpret_cast<intptr_t>(KitGetUserData(w)));
  std::string help = KitHelp(id);
  SetQuickHelpText(GetQuickHelpLine(), help.c_str());
}

void CoQuickHelpLeaveHandler(Widget, XtPointer, XEvent *, Boolean *) {
  Widget line = GetQuickHelpLine();
  // The old text is overwritten with blanks, and only while the line can still be used.
  if (IsQuickHelpLineUsable(line)) SetQuickHelpText(line, "                    ");
}

// Here userData is the help line widget and not an id, so a form with this handler must not get
// CoQuickHelpEnterHandler as well. A line that is unset, unmanaged or insensitive leaves the
// current one in force.
void CoFormEnterHandler(Widget w, XtPointer, XEvent *, Boolean *) {
  Widget line = static_cast<Widget>(KitGetUserData(w));
  if (line && XtIsManaged(line) && XtIsSensitive(line)) SetQuickHelpLine(line);
}

Widget CoCreateMenuBarEntry(Widget menu, int labelId) {
  Widget w = MakeLabelled(menu, xmCascadeButtonWidgetClass, "menu", labelId, false, False);
  ApplyHelpRule(menu, w, labelId);
  return w;
}

Widget CoCreateMenuPush(Widget menu, int labelId, const char *name) {
  Widget w = MakeLabelled(menu, xmPushButtonWidgetClass, name, labelId, false, False);
  ApplyHelpRule(menu, w, labelId);
  return w;
}

Widget CoCreateProjectNameEntry(Widget menu, const char *text) {
  XmString label = KitString(text ? text : "");
  Widget w = XtVaCreateManagedWidget("ProjectName", xmPushButtonWidgetClass, menu,
                                     XmNlabelString, label, XmNuserData,
                                     IdData(ABMENU_LOAD_EXIST), nullptr);
  XmStringFree(label);
  return w;
}

Widget CoCreateMenuToggle(Widget menu, int labelId, Boolean set, const char *name) {
  return MakeLabelled(menu, xmToggleButtonWidgetClass, name, labelId, true, set);
}

Widget CoCreateMenuBarToggle(Widget menu, int labelId, Boolean set) {
  Widget w = MakeLabelled(menu, xmToggleButtonWidgetClass, "menu", labelId, true, set);
  ApplyHelpRule(menu, w, labelId);
  return w;
}

Widget CoCreateCascade(Widget menu, Widget submenu, int labelId) {
  // -1 asks for no mnemonic, and the help rule is not applied, unlike in the two cascade builders
  // below.
  return MakeCascade(menu, submenu, labelId, -1);
}

Widget CoCreateCascadeMnemonic(Widget menu, Widget submenu, int labelId) {
  Widget w = MakeCascade(menu, submenu, labelId, 0);
  ApplyHelpRule(menu, w, labelId);
  return w;
}

Widget CoCreateCascadeAt(Widget menu, Widget submenu, int labelId, int position) {
  Widget w = MakeCascade(menu, submenu, labelId, position);
  ApplyHelpRule(menu, w, labelId);
  return w;
}

// Prefers the character at `position` and otherwise takes the first letter or digit of the label
// that the keyboard has. For an "Ändern" in Latin-1 at position 0, with no key for Ä, the loop
// passes over Ä and answers "n". A position beyond the text, an empty label or a null widget gives
// 0, meaning no mnemonic.
KeySym CoMnemonicFor(Widget w, const char *label, size_t position) {
  std::string text = label ? label : "";
  if (position >= text.size()) return 0;
  Display *dpy = w ? XtDisplayOfObject(w) : nullptr;
  unsigned char at = static_cast<unsigned char>(text[position]);
  if (CanType(dpy, at)) return at;
  for (unsigned char c : text)
    if (IsLetterOrDigit(c) && CanType(dpy, c)) return c;
  return 0;
}

// The menu is returned unmanaged; a cascade button that has it as its submenu posts it when
// needed.
Widget CoCreatePulldown(Widget parent) {
  return XmCreatePulldownMenu(parent, const_cast<char *>("menu"), nullptr, 0);
}

Widget CoCreateTearOffMenu(Widget parent) {
  Arg args[1];
  XtSetArg(args[0], XmNtearOffModel, XmTEAR_OFF_ENABLED);
  return XmCreatePulldownMenu(parent, const_cast<char *>("menu"), args, 1);
}

Widget CoCreateSeparator(Widget parent) {
  return XtCreateManagedWidget("Separator", xmSeparatorWidgetClass, parent, nullptr, 0);
}

Widget CoCreateSeparatorAt(Widget form, int left, int right, int top) {
  // Two arguments for each of three sides; the bottom is left to the form's default.
  Arg args[6];
  Cardinal n = 0;
  if (left != -1) {
    XtSetArg(args[n], XmNleftAttachment, XmATTACH_POSITION); n++;
    XtSetArg(args[n], XmNleftPosition, left); n++;
  }
  if (right != -1) {
    XtSetArg(args[n], XmNrightAttachment, XmATTACH_POSITION); n++;
    XtSetArg(args[n], XmNrightPosition, right); n++;
  }
  if (top != -1) {
    XtSetArg(args[n], XmNtopAttachment, XmATTACH_POSITION); n++;
    XtSetArg(args[n], XmNtopPosition, top); n++;
  }
  return XtCreateManagedWidget("Separator", xmSeparatorWidgetClass, form, args, n);
}

Widget CoCreateDrawnButton(Widget parent, int, int height, const char *bitmap,
                           const char *installDir, const char *label) {
  std::string path = BitmapPath(installDir, bitmap);
  Screen *scr = XtScreenOfObject(parent);
  Pixel fg = WhitePixelOfScreen(scr), bg = BlackPixelOfScreen(scr);
  ReadColours(parent, &fg, &bg);
  GC gc = SharedGC(parent);
  XSetForeground(XtDisplayOfObject(parent), gc, fg);
  XSetBackground(XtDisplayOfObject(parent), gc, bg);
  Pixmap pm = XmGetPixmap(scr, const_cast<char *>(path.c_str()), fg, bg);
  // The picture is looked up before the button is made, so a null answer leaves no widget behind
  // in `parent`.
  if (pm == XmUNSPECIFIED_PIXMAP) {
    ReportMissing(path, "CoCreateDrawnButton: Cannot find pixmap");
    return nullptr;
  }
  XmString text = KitString(label ? label : "");
  Widget w = XtVaCreateManagedWidget(
      "DButton", xmDrawnButtonWidgetClass, parent, XmNheight,
      static_cast<Dimension>(height), XmNpushButtonEnabled, True, XmNrecomputeSize, False,
      XmNlabelString, text, XmNshadowType, XmSHADOW_ETCHED_OUT, nullptr);
  XmStringFree(text);
  return w;
}

// The first two arguments are ignored. `kind` decides the widget name alone, by which resource
// files can tell 11 and 12 from the rest. A missing picture is reported, yet the toggle is still
// returned.
Widget CoCreateBitmapToggle(int, int, int width, int height, const char *bitmap,
                            const char *installDir, Widget parent, int kind) {
  std::string path = BitmapPath(installDir, bitmap);
  std::string selectPath = BitmapPath(installDir, bitmap, "a");
  Pixel fg = 0, bg = 0;
  ReadColours(parent, &fg, &bg);
  const char *name = kind == 11 ? "PrimitiveToggle" : kind == 12 ? "ContainerToggle"
                                                                 : "BitmapToggle";
  // The indicator is off, so the pictures and the shadow show the state. XmNrecomputeSize is False
  // to keep the given size when the pixmaps are set.
  Widget t = XtVaCreateManagedWidget(
      name, xmToggleButtonWidgetClass, parent, XmNwidth, static_cast<Dimension>(width),
      XmNheight, static_cast<Dimension>(height), XmNrecomputeSize, False, XmNborderWidth, 0,
      XmNalignment, XmALIGNMENT_CENTER, XmNlabelType, XmPIXMAP, XmNindicatorOn, False,
      XmNshadowThickness, 3, nullptr);
  Screen *scr = XtScreen(t);
  Pixmap pm = XmGetPixmap(scr, const_cast<char *>(path.c_str()), fg, bg);
  if (pm != XmUNSPECIFIED_PIXMAP)
    XtVaSetValues(t, XmNlabelPixmap, pm, nullptr);
  else
    ReportMissing(path, "CoCreateBitmapToggle: Cannot find pixmap");
  // The picture for the set state is a separate file, named like the plain one with "a" added.
  Pixmap sel = XmGetPixmap(scr, const_cast<char *>(selectPath.c_str()), fg, bg);
  if (sel != XmUNSPECIFIED_PIXMAP)
    XtVaSetValues(t, XmNselectPixmap, sel, nullptr);
  else
    ReportMissing(selectPath, "CoCreateBitmapToggle: Cannot find pixmap");
  return t;
}

Widget CoCreateBitmapButton(int x, int y, int width, int height, const char *bitmap,
                            const char *installDir, Widget parent) {
  std::string path = BitmapPath(installDir, bitmap);
  Widget w = XtVaCreateManagedWidget(
      "DButton", xmDrawnButtonWidgetClass, parent, XmNx, static_cast<Position>(x), XmNy,
      static_cast<Position>(y), XmNwidth, static_cast<Dimension>(width), XmNheight,
      static_cast<Dimension>(height), XmNrecomputeSize, False, XmNpushButtonEnabled, True,
      XmNshadowType, XmSHADOW_ETCHED_OUT, nullptr);
  Pixel fg = 0, bg = 0;
  ReadColours(w, &fg, &bg);
  // The colours are set just when the GC is made here. XCopyArea takes its pixels from the pixmap,
  // which XmGetPixmap has already coloured, so later buttons need no change to the GC.
  if (!g_bitmap_gc) {
    GC gc = SharedGC(w);
    XSetForeground(XtDisplay(w), gc, fg);
    XSetBackground(XtDisplay(w), gc, bg);
  }
  Pixmap pm = XmGetPixmap(XtScreen(w), const_cast<char *>(path.c_str()), fg, bg);
  if (pm == XmUNSPECIFIED_PIXMAP) {
    ReportMissing(path, "CoCreateBitmapButton: Cannot find pixmap");
    return nullptr;
  }
  // The button is fitted to its picture once, here; the drawing callback
  // only draws, so a resize never feeds another resize.
  unsigned pw, ph;
  PixmapSize(XtDisplay(w), pm, &pw, &ph);
  Dimension ht = 0, st = 0;
  XtVaGetValues(w, XmNhighlightThickness, &ht, XmNshadowThickness, &st, nullptr);
  // A picture of 24 by 20 with highlight 2 and shadow 2 makes the button 32 by 28, which is the
  // room DrawBitmapCb needs to show it whole. When the size could not be asked, the caller's width
  // and height stay.
  if (pw && ph)
    XtVaSetValues(w, XmNwidth, static_cast<Dimension>(pw + 2 * (ht + st)), XmNheight,
                  static_cast<Dimension>(ph + 2 * (ht + st)), nullptr);
  // The pixmap id itself travels as client data, so the pixmap must last as long as the button.
  XtPointer data = reinterpret_cast<XtPointer>(static_cast<uintptr_t>(pm));
  XtAddCallback(w, XmNexposeCallback, DrawBitmapCb, data);
  XtAddCallback(w, XmNresizeCallback, DrawBitmapCb, data);
  return w;
}

namespace {

// Plain range tests, so the result does not depend on the locale and bytes above 0x7F are refused.
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsIdentChar(char c) { return IsAsciiDigit(c) || IsAsciiLetter(c) || c == '_'; }

}  // namespace

// Runs before the change is made. One wrong character refuses the whole insertion, so pasting
// "12a" enters nothing. A deletion brings no text and passes.
void CoDigitsVerifyCb(Widget, XtPointer, XtPointer callData) {
  auto *cbs = static_cast<XmTextVerifyCallbackStruct *>(callData);
  if (!cbs || !cbs->text || !cbs->text->ptr) return;
  for (int i = 0; i < cbs->text->length; i++) {
    if (!IsAsciiDigit(cbs->text->ptr[i])) {
      cbs->doit = False;
      return;
    }
  }
}

void CoIdentifierVerifyCb(Widget w, XtPointer, XtPointer callData) {
  auto *cbs = static_cast<XmTextVerifyCallbackStruct *>(callData);
  if (!cbs) return;
  // A deletion arrives without text and is treated as an empty insertion, which the loop lets
  // through.
  const char *ins = (cbs->text && cbs->text->ptr) ? cbs->text->ptr : "";
  int len = (cbs->text && cbs->text->ptr) ? cbs->text->length : 0;
  for (int i = 0; i < len; i++) {
    if (!IsIdentChar(ins[i])) {
      cbs->doit = False;
      return;
    }
  }
  // The first character can change only when the edit begins at 0; elsewhere a digit is fine.
  if (cbs->startPos != 0) return;
  if (len > 0) {
    // The inserted text supplies the new first character: "9ab" is refused at the start, "ab9" is
    // accepted.
    if (IsAsciiDigit(ins[0])) cbs->doit = False;
    return;
  }
  if (cbs->endPos <= cbs->startPos) return;
  // A deletion from the start: the character after the range becomes first.
  char *text = XmIsTextField(w) ? XmTextFieldGetString(w) : XmTextGetString(w);
  if (text) {
    size_t end = static_cast<size_t>(cbs->endPos);
    // The string still holds the old contents. Deleting the "a" of "a1b" (range 0 to 1) would
    // leave "1b" and is refused; deleting the whole text has `end` equal to its length and passes.
    if (end < strlen(text) && IsAsciiDigit(text[end])) cbs->doit = False;
    XtFree(text);
  }
}

// Blocks input to the application's other windows while the dialog is up. XmNdialogStyle belongs
// to bulletin boards and their subclasses, such as forms, so `w` is the dialog's content widget
// and not its shell.
void CoSetFullModal(Widget w) {
  XtVaSetValues(w, XmNdialogStyle, XmDIALOG_FULL_APPLICATION_MODAL, nullptr);
}
