/*
 * Shows a project's objects as a tree in a window, with buttons for layout and labels and a radio
 * box for marks. BrCreateWindow builds window and tree, and the first exposure lays the tree out;
 * later the buttons change bits in g_flags and redraw. Moving the pointer names the node under it
 * in the bottom line, and a click on a node can open an editor on its callbacks or functions. The
 * callbacks share b, whose exists member tells whether there is a window to work on. A second
 * dialog saves the drawing as a pixmap file.
 */
#include "browser/objbrowser.h"

#include "browser/brgraphics.h"
#include "browser/brtree.h"
#include "designer/editor.h"
#include "foundation/catalogue.h"
#include "foundation/kittext.h"
#include "foundation/msgbox.h"
#include "foundation/quickhelp.h"
#include "foundation/texthelp.h"
#include "foundation/windows.h"
#include "model/project.h"
#include "model/records.h"
#include "shell/helppages.h"
#include "shell/queries.h"

#include <Xm/DrawingA.h>
#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/MwmUtil.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/ScrolledW.h>
#include <Xm/Separator.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/XQuon.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Browser {
  PrjRec *prj = nullptr;
  // building stops a second opening while the window is being made. exists is true from the end of
  // building until the window closes, and laidOut turns true at the first exposure.
  bool building = false, exists = false, laidOut = false;
  // Guards against re-entry: an event that arrives while its own handler is still at work is
  // dropped.
  bool inMotion = false, inButton = false;
  Widget shell = nullptr, form = nullptr, scroll = nullptr, draw = nullptr, line = nullptr,
         radio = nullptr;
  std::string programName; /* as it was when the window was built */
};
Browser b;
int g_flags = BR_L2R | BR_MARK_CALLBACKS; /* kept for the whole run */

enum { OPEN_CALLBACK = 1, OPEN_FUNCTION = 2 };

// Replaces one group of bits and leaves the others. The mask clears the whole group before the new
// choice is set, so bits of 0 means none of that group. bits is not masked itself and must lie
// within mask.
void SetFlags(int mask, int bits) { g_flags = (g_flags & ~mask) | bits; }

std::string LineText() {
  char *v = XmTextFieldGetString(b.line);
  std::string s = v ? v : "";
  XtFree(v);
  return s;
}

void SetLine(const std::string &text) {
  XmTextFieldSetString(b.line, const_cast<char *>(text.c_str()));
}

// The client data is the line the handler was added for. If that is no longer the current one, the
// widget belongs to an earlier window and nothing is written.
void LeaveHandler(Widget, XtPointer line, XEvent *, Boolean *) {
  if (b.exists && static_cast<Widget>(line) == b.line) SetLine(GetMessage(QUICKHELP_STD_MSG));
}

void QuickHelp(Widget w, long id) {
  AddCatalogueQuickHelp(w, id, b.line);
  XtAddEventHandler(w, LeaveWindowMask, False, LeaveHandler, b.line);
}

// A new arrangement needs new positions, so the layout comes before the redraw. LabelCb and MarkCb
// change only how nodes are drawn and skip it.
void LayoutCb(Widget, XtPointer bits, XtPointer) {
  SetFlags(BR_LAYOUT_MASK, static_cast<int>(reinterpret_cast<intptr_t>(bits)));
  BrLayout(b.draw, g_flags);
  BrRedraw(g_flags);
}

void LabelCb(Widget, XtPointer bits, XtPointer) {
  SetFlags(BR_LABEL_MASK, static_cast<int>(reinterpret_cast<intptr_t>(bits)));
  BrRedraw(g_flags);
}

void MarkCb(Widget, XtPointer bits, XtPointer call) {
  auto *cbs = static_cast<XmToggleButtonCallbackStruct *>(call);
  // A choice in a radio box fires twice, once for the toggle going off and once for the one going
  // on. Only the second carries the new bits; acting on the first would set the old ones again and
  // draw once too often.
  if (!cbs || !cbs->set) return;
  SetFlags(BR_MARK_MASK, static_cast<int>(reinterpret_cast<intptr_t>(bits)));
  BrRedraw(g_flags);
}

void Forget() {
  b.exists = b.laidOut = false;
  b.shell = b.form = b.scroll = b.draw = b.line = b.radio = nullptr;
}

// Covers the form being destroyed from elsewhere, for instance along with its parent. After
// CloseCb exists is already false and this returns at once, so tree and images are not freed
// twice.
void GoneCb(Widget, XtPointer, XtPointer) {
  if (!b.exists) return;
  BrDestroyTree();
  BrFreeNodeImages();
  Forget();
}

void CloseCb(Widget, XtPointer, XtPointer) {
  if (!b.exists) return;
  // Kept aside because Forget clears b.form. The state is dropped before the dialog is closed, so
  // that GoneCb finds nothing left to free.
  Widget form = b.form;
  BrDestroyTree();
  BrFreeNodeImages();
  Forget();
  QCloseDialog(form);
}

void HelpCb(Widget, XtPointer, XtPointer) { ShowHelpPage("Class_Browser.html", nullptr, b.form); }

void PrintCb(Widget, XtPointer, XtPointer) { BrPrintDialog_Create(b.form, b.programName.c_str()); }

void OpenName(int mode, const std::string &name) {
  if (mode == OPEN_CALLBACK) {
    // A callback may already have an editor in CodeEd. That one is raised, and a new one is made
    // only if there is none or the raise fails. A name the project does not know is ignored, while
    // function names go to EditCreate without a lookup.
    CbRec *cb = FindProjectCallback(GetCurrentProject(), name.c_str());
    if (!cb) return;
    if (cb->CodeEd && EditRaise(cb->CodeEd)) return;
    EditCreate(GetMainWindow(), name.c_str(), nullptr, EDIT_CALLBACK_NAMED, 0, EDIT_CONTEXT_MAIN);
  } else {
    EditCreate(GetMainWindow(), name.c_str(), nullptr, EDIT_FUNCTION, 0, EDIT_CONTEXT_MAIN);
  }
}

void ListChosenCb(Widget list, XtPointer mode, XtPointer call) {
  auto *cbs = static_cast<XmListCallbackStruct *>(call);
  // The name is copied out first, since the item belongs to the list. The list's parent is the
  // scrolled window made with it, so destroying that removes both before an editor comes up.
  std::string name = cbs && cbs->item ? XmStringPlainText(cbs->item) : std::string();
  XtDestroyWidget(XtParent(list));
  if (!name.empty()) OpenName(static_cast<int>(reinterpret_cast<intptr_t>(mode)), name);
}

// Without names nothing happens, and a single name opens at once. From two on, a list is laid over
// the top left corner of the form and ListChosenCb opens the chosen one.
void Offer(int mode, const std::vector<std::string> &names) {
  if (names.empty()) return;
  if (names.size() == 1) {
    OpenName(mode, names[0]);
    return;
  }
  Arg args[8];
  Cardinal n = 0;
  XtSetArg(args[n], XmNx, 0);
  n++;
  XtSetArg(args[n], XmNy, 0);
  n++;
  XtSetArg(args[n], XmNwidth, 360);
  n++;
  XtSetArg(args[n], XmNheight, 144);
  n++;
  XtSetArg(args[n], XmNselectionPolicy, XmSINGLE_SELECT);
  n++;
  XtSetArg(args[n], XmNlistSizePolicy, XmCONSTANT);
  n++;
  XtSetArg(args[n], XmNvisibleItemCount, static_cast<int>(names.size()));
  n++;
  Widget list = XmCreateScrolledList(b.form, const_cast<char *>("list"), args, n);
  for (const std::string &name : names) {
    XmString s = KitString(name);
    XmListAddItemUnselected(list, s, 0);
    XmStringFree(s);
  }
  XtAddCallback(list, XmNsingleSelectionCallback, ListChosenCb,
                reinterpret_cast<XtPointer>(static_cast<intptr_t>(mode)));
  XtManageChild(list);
  // The form is already on screen, so the new list could come up beneath its siblings; raising its
  // scrolled window puts it on top.
  XRaiseWindow(XtDisplay(list), XtWindow(XtParent(list)));
}

void ExposeCb(Widget, XtPointer, XtPointer) {
  if (!b.exists) return;
  // An exposure shows that the window is on screen, so layout and first drawing wait for it. Later
  // exposures only copy the finished picture back.
  if (!b.laidOut) {
    b.laidOut = true;
    BrLayout(b.draw, g_flags);
    BrRedraw(g_flags);
  } else {
    BrCopyToWindow();
  }
}

void ResizeCb(Widget, XtPointer, XtPointer) {
  if (b.exists && BrGraphicsResize()) BrRedraw(g_flags);
}

void MotionHandler(Widget, XtPointer, XEvent *event, Boolean *) {
  if (!b.exists || b.inMotion || event->type != MotionNotify) return;
  b.inMotion = true;
  int x = event->xmotion.x, y = event->xmotion.y;
  int hit = BrHitTest(x, y);
  std::string text;
  if (hit >= 0) {
    const BrNode &node = BrTreeNodes()[static_cast<size_t>(hit)];
    text = node.name + ", Ressource=" + node.resource + ", Klasse=" + node.cls;
  } else {
    text = GetMessage(QUICKREF_NO_OBJECT);
  }
  // The line itself serves as the memory of what was last shown. While the pointer stays on one
  // node the text is equal and the highlight is left alone, however many motion events arrive. On
  // a change the old highlight goes first, and bare ground gets none.
  if (text != LineText()) {
    SetLine(text);
    BrUnhighlightAll();
    if (hit >= 0) BrHighlight(x, y);
  }
  b.inMotion = false;
}

void InputCb(Widget, XtPointer, XtPointer call) {
  auto *cbs = static_cast<XmDrawingAreaCallbackStruct *>(call);
  // The drawing area reports presses as well as releases; acting on the release alone makes one
  // click count once.
  if (!b.exists || b.inButton || !cbs || !cbs->event || cbs->event->type != ButtonRelease) return;
  b.inButton = true;
  int x = cbs->event->xbutton.x, y = cbs->event->xbutton.y;
  if (cbs->event->xbutton.button == Button3) {
    BrToggleShrink(b.draw, x, y);
  } else if (cbs->event->xbutton.button == Button1) {
    int hit = BrHitTest(x, y);
    if (hit >= 0) {
      BrUnhighlightAll();
      /* A copy: opening an editor may not touch the tree, but be safe. */
      BrNode node = BrTreeNodes()[static_cast<size_t>(hit)];
      // Positions count from 1 in the order in which BrCreateWindow adds the toggles: 1 is
      // callbacks, 2 is functions. The third, Nothing, matches neither test, so a click then only
      // highlights the node.
      int mode = QRadioGetIndex(b.radio);
      if (mode == 1) Offer(OPEN_CALLBACK, node.callbacks);
      if (mode == 2) Offer(OPEN_FUNCTION, node.functionRefs);
      // Tested again in case the browser was closed while the editor was opening.
      if (b.exists) BrHighlight(x, y);
    }
  }
  b.inButton = false;
}

Widget Button(const char *name, const std::string &label, int x, int y, int w, int h) {
  XmString s = KitString(label);
  Widget button = XtVaCreateManagedWidget(name, xmPushButtonWidgetClass, b.form, XmNlabelString, s,
                                          XmNx, x, XmNy, y, XmNwidth, w, XmNheight, h, nullptr);
  XmStringFree(s);
  return button;
}

Widget Separator(int y) {
  return XtVaCreateManagedWidget("Separator", xmSeparatorWidgetClass, b.form, XmNx, 0, XmNy, y,
                                 XmNwidth, 731, XmNshadowThickness, 2, nullptr);
}

Widget BrCreateWindow(Widget parent, PrjRec *prj) {
  b.shell =
      XtVaCreatePopupShell("Dialog", topLevelShellWidgetClass, parent, XmNtitle, "ObjectBrowser",
                           XmNallowShellResize, False, XmNwidth, 719, XmNheight, 607, nullptr);
  b.form = XtVaCreateWidget("Dynamic", xmFormWidgetClass, b.shell, XmNwidth, 719, XmNheight, 607,
                            XmNresizePolicy, XmRESIZE_NONE, nullptr);
  XtAddCallback(b.form, XmNdestroyCallback, GoneCb, nullptr);
  b.programName = prj && prj->ProName ? prj->ProName : "";

  // Made before the buttons, because QuickHelp hands b.line to each widget it serves.
  b.line = XtVaCreateManagedWidget("Entry", xmTextFieldWidgetClass, b.form, XmNvalue,
                                   "Schnelle Hilfe", XmNeditable, False, XmNcursorPositionVisible,
                                   False, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
                                   XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM, nullptr);
  XmString s = KitLabel(CURRENT_PROJECT);
  Widget label = XtVaCreateManagedWidget("Label", xmLabelWidgetClass, b.form, XmNlabelString, s,
                                         XmNx, 21, XmNy, 12, nullptr);
  XmStringFree(s);
  Separator(36);
  Widget l2r = Button("Push", "L2R", 14, 48, 84, 42);
  Widget fm = Button("Push", "FM-Like", 14, 102, 84, 42);
  Widget td = Button("Push", "TopDown", 14, 156, 84, 42);
  Widget id = Button("pushButton", "ID", 14, 228, 84, 30);
  Widget res = Button("pushButton", GetMessage(BR_RESOURCE), 14, 270, 84, 30);
  Widget cls = Button("pushButton", GetMessage(RES_CLASS), 14, 312, 84, 30);
  b.radio = XtVaCreateManagedWidget("rowColumn", xmRowColumnWidgetClass, b.form, XmNx, 14, XmNy,
                                    372, XmNwidth, 98, XmNheight, 96, XmNorientation, XmVERTICAL,
                                    XmNradioBehavior, True, XmNradioAlwaysOne, True,
                                    XmNshadowThickness, 0, nullptr);
  struct Mark {
    std::string label;
    int bits;
    long qh;
  } marks[3] = {{GetMessage(VIS_CALLBACKS), BR_MARK_CALLBACKS, QUICKHELP_CB_MSG},
                {GetMessage(WB_FUNCTIONS_FUNCTION), BR_MARK_FUNCTIONS, QUICKHELP_FUNC_MSG},
                {"Nothing", 0, 0}};
  // Since g_flags outlives the window, the toggle chosen last time is set again. Setting it at
  // creation runs no callback, and none is needed, as the flags already agree.
  int chosen = (g_flags & BR_MARK_CALLBACKS) ? 0 : (g_flags & BR_MARK_FUNCTIONS) ? 1 : 2;
  for (int i = 0; i < 3; i++) {
    s = KitString(marks[i].label);
    Widget t =
        XtVaCreateManagedWidget("toggleButton", xmToggleButtonWidgetClass, b.radio, XmNlabelString,
                                s, XmNset, i == chosen ? True : False, nullptr);
    XmStringFree(s);
    XtAddCallback(t, XmNvalueChangedCallback, MarkCb,
                  reinterpret_cast<XtPointer>(static_cast<intptr_t>(marks[i].bits)));
    if (marks[i].qh) QuickHelp(t, marks[i].qh);
  }
  b.scroll = XtVaCreateManagedWidget("Scroll", xmScrolledWindowWidgetClass, b.form, XmNx, 114, XmNy,
                                     48, XmNwidth, 593, XmNheight, 420, XmNscrollingPolicy,
                                     XmAUTOMATIC, nullptr);
  b.draw = XtVaCreateManagedWidget("Draw", xmDrawingAreaWidgetClass, b.scroll, XmNwidth, 592,
                                   XmNheight, 419, XmNresizePolicy, XmRESIZE_NONE, nullptr);
  XtVaSetValues(b.scroll, XmNworkWindow, b.draw, nullptr);
  Separator(480);
  Widget ok = Button("Push", GetMessage(OK), 17, 510, 114, 45);
  Widget print = Button("pushButton", GetMessage(PELK_PRINT), 289, 510, 119, 45);
  Widget help = Button("pushButton", GetMessage(HELP), 578, 510, 112, 45);

  struct Layout {
    Widget w;
    int bits;
    long qh;
  } layouts[3] = {{l2r, BR_L2R, QUICKHELP_L2R_MSG},
                  {fm, BR_FM_LIKE, QUICKHELP_FM_MSG},
                  {td, BR_TOP_DOWN, QUICKHELP_TD_MSG}};
  for (const Layout &l : layouts) {
    XtAddCallback(l.w, XmNactivateCallback, LayoutCb,
                  reinterpret_cast<XtPointer>(static_cast<intptr_t>(l.bits)));
    QuickHelp(l.w, l.qh);
  }
  Layout labels[3] = {{id, 0, QUICKHELP_ID_MSG},
                      {res, BR_LABEL_RESOURCE, QUICKHELP_RESSOURCE_MSG},
                      {cls, BR_LABEL_CLASS, QUICKHELP_CLASS_MSG}};
  for (const Layout &l : labels) {
    XtAddCallback(l.w, XmNactivateCallback, LabelCb,
                  reinterpret_cast<XtPointer>(static_cast<intptr_t>(l.bits)));
    QuickHelp(l.w, l.qh);
  }
  QuickHelp(ok, QUICKHELP_QUIT_MSG);
  QuickHelp(help, QUICKHELP_HELP_MSG);
  QuickHelp(b.draw, QUICKREF_NO_OBJECT);
  AddTextQuickHelp(print, "Hierarchie in Datei ausdrucken", b.line);
  XtAddCallback(ok, XmNactivateCallback, CloseCb, nullptr);
  XtAddCallback(help, XmNactivateCallback, HelpCb, nullptr);
  XtAddCallback(print, XmNactivateCallback, PrintCb, nullptr);

  std::string icon = std::string(GetInstallDir()) + "/data/xpm/class_browser_ico.xpm";
  if (Pixmap p = QLoadXPM(b.shell, const_cast<char *>(icon.c_str())))
    XtVaSetValues(b.shell, XmNiconPixmap, p, nullptr);

  BrInitNodeImages(b.draw);
  BrBuildTree(prj);
  std::string text = "Aktuelles Project : " + b.programName;
  s = KitString(text);
  XtVaSetValues(label, XmNlabelString, s, nullptr);
  XmStringFree(s);
  XtAddCallback(b.draw, XmNexposeCallback, ExposeCb, nullptr);
  XtAddCallback(b.draw, XmNinputCallback, InputCb, nullptr);
  XtAddCallback(b.draw, XmNresizeCallback, ResizeCb, nullptr);
  XtAddEventHandler(b.draw, PointerMotionMask, False, MotionHandler, nullptr);
  InstallCloseHandler(b.shell, CloseCb, nullptr);
  // From here on the handlers accept events. The first exposure depends on it, since ExposeCb
  // returns without laying out the tree while exists is false.
  b.exists = true;
  XtManageChild(b.form);
  XtPopup(b.shell, XtGrabNone);
  return b.form;
}

/* The print-into-file dialog. */
void BrPrintOkCb(Widget w, XtPointer field, XtPointer) {
  char *value = XmTextFieldGetString(static_cast<Widget>(field));
  std::string file = value ? value : "";
  XtFree(value);
  /* A relative name is taken in the project directory: the builder keeps
     its own working directory. */
  if (!file.empty() && file[0] != '/' && b.prj && b.prj->ProDir && *b.prj->ProDir)
    file = std::string(b.prj->ProDir) + file;
  // Without a browser there is no picture to write, and the dialog just closes. An empty name is
  // caught before QSaveXPM is called and reported like a failed save. The dialog closes after a
  // failure too.
  if (b.exists) {
    if (file.empty() || !QSaveXPM(b.draw, const_cast<char *>(file.c_str()), BrGetOffscreen()))
      ErrorBox(b.form, BR_XPM_FAILED);
    BrRedraw(g_flags);
  }
  QCloseDialog(w);
}

void BrPrintCancelCb(Widget w, XtPointer, XtPointer) { QCloseDialog(w); }

void BrPrintHelpCb(Widget w, XtPointer, XtPointer) {
  ShowHelpPage("Class_Browser.html", "#1127", w);
}

}  // namespace

Widget GetObjectBrowser(void) { return b.exists ? b.form : nullptr; }
int GetObjectBrowserFlags(void) { return g_flags; }

void OpenObjectBrowser(PrjRec *prj) {
  if (b.building) return;
  b.prj = prj;
  if (b.exists) {
    XMapRaised(XtDisplay(b.shell), XtWindow(b.shell));
    return;
  }
  Widget parent = GetMainWindow();
  if (!parent) return;
  // Set only once the parent is known, so that an attempt without a main window does not block the
  // next one.
  b.building = true;
  BrCreateWindow(parent, prj);
  b.building = false;
}

Widget BrPrintDialog_Create(Widget parent, const char *defaultName) {
  // With MWM_FUNC_ALL present, the other bits name functions to take away, so the window manager
  // is asked for all but resizing.
  Widget shell = XtVaCreatePopupShell("Dialog", topLevelShellWidgetClass, parent, XmNtitle, "Print",
                                      XmNallowShellResize, False, XmNwidth, 498, XmNheight, 258,
                                      XmNmwmFunctions, MWM_FUNC_ALL | MWM_FUNC_RESIZE, nullptr);
  Widget form = XtVaCreateWidget("form", xmFormWidgetClass, shell, XmNwidth, 498, XmNheight, 258,
                                 XmNresizePolicy, XmRESIZE_NONE, nullptr);
  auto button = [&](const std::string &label, int x, int h) {
    XmString s = KitString(label);
    Widget w = XtVaCreateManagedWidget("pushButton", xmPushButtonWidgetClass, form, XmNlabelString,
                                       s, XmNx, x, XmNy, 168, XmNwidth, 120, XmNheight, h, nullptr);
    XmStringFree(s);
    return w;
  };
  Widget ok = button("OK", 12, 42);
  Widget cancel = button(GetMessage(CANCEL), 192, 42);
  Widget help = button(GetMessage(HELP), 360, 40);
  Widget line = XtVaCreateManagedWidget("textField", xmTextFieldWidgetClass, form, XmNeditable,
                                        False, XmNcursorPositionVisible, False, XmNleftAttachment,
                                        XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
                                        XmNbottomAttachment, XmATTACH_FORM, nullptr);
  XmString s = KitLabel(BR_FILENAME);
  XtVaCreateManagedWidget("label", xmLabelWidgetClass, form, XmNlabelString, s, XmNx, 12, XmNy, 44,
                          nullptr);
  XmStringFree(s);
  // A null defaultName is allowed and leaves just .pix; the name demo proposes demo.pix.
  std::string name = std::string(defaultName ? defaultName : "") + ".pix";
  Widget field = XtVaCreateManagedWidget("textField", xmTextFieldWidgetClass, form, XmNx, 96, XmNy,
                                         36, XmNwidth, 384, XmNvalue, name.c_str(), nullptr);
  XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, form, XmNx, 0, XmNy, 150, XmNwidth,
                          504, XmNshadowThickness, 2, nullptr);
  AddTextQuickHelp(ok, "Druck in Datei ausl\xf6sen", line);
  AddTextQuickHelp(cancel, "Druck in Datei abbrechen", line);
  AddTextQuickHelp(help, "Hilfe zum Drucken", line);
  // OK gets the file name field as client data and reads it when pressed, so what the user typed
  // counts and not the proposed name.
  XtAddCallback(ok, XmNactivateCallback, BrPrintOkCb, field);
  XtAddCallback(cancel, XmNactivateCallback, BrPrintCancelCb, nullptr);
  XtAddCallback(help, XmNactivateCallback, BrPrintHelpCb, nullptr);
  XtManageChild(form);
  XtPopup(shell, XtGrabNone);
  return form;
}
