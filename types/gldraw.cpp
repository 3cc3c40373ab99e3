/*
 * Supplies the builder's OpenGL area type: defaults for a new record, preview widgets, the
 * attribute page and the generated C code. GldrawClassMessage hands a message and kHandlers to
 * ExtraDispatch, and the handlers meet through the record's five payload words. AddDialog shows
 * those words as toggles, SetData stores the toggles back, and Generate writes them out as
 * resource settings. The preview does not read them: its switches are constants, and CreateArea
 * asks GldrawDisplayFits before it makes a GL widget.
 */
#include "types/gldraw.h"

#include "types/host.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/formrows.h"
#include "model/codewriter.h"
#include "model/resources.h"
#include "types/extrakit.h"
#include "types/glw.h"
#include "types/pagekit.h"
#include "types/typekit.h"
#include "types/typetable.h"
#include <Xm/DrawingA.h>
#include <Xm/ToggleB.h>

#include <cstring>
#include <vector>

#define AT __FILE__, __LINE__

namespace {

const PayloadField kGldrawFields[] = {
    {"GLDraw.Rgba", GLDRAW_RGBA_WORD, PAYLOAD_FLAG, 1},
    {"GLDraw.DBuff", GLDRAW_DBUFFER_WORD, PAYLOAD_FLAG, 1},
    {"GLDraw.InstC", GLDRAW_INST_CMAP_WORD, PAYLOAD_FLAG, 0},
    {"GLDraw.AllocBg", GLDRAW_ALLOC_BG_WORD, PAYLOAD_FLAG, 1},
    {"GLDraw.InstBg", GLDRAW_INST_BG_WORD, PAYLOAD_FLAG, 1},
};

const char *const kCallbacks[] = {"destroyCallback", "helpCallback",   "exposeCallback",
                                  "inputCallback",   "resizeCallback", "ginitCallback"};
const char *const kMembers[] = {"int reason", "XEvent *event", "Dimension width",
                                "Dimension height"};
const char *const kAccess[] = {"cbs->reason", "cbs->event", "cbs->width", "cbs->height"};

// The counts 6 and 4 are written by hand and must follow the arrays. kMembers and kAccess run in
// parallel: entry 2 declares width and entry 2 of the other reads cbs->width.
const ExtraTables kTables = {
    kCallbacks, 6, "GLwDrawingAreaCallbackStruct", "exposeCallback", kMembers, kAccess, 4,
    nullptr,    0};

/* The five flags: payload word, page label, resource name in generated
   code, value of a new area. */
struct Flag {
  int word;
  int label;
  const char *resource;
  int fresh;
};
// The row index matters as well as the word: AddDialog and SetData use it for the toggle slot, and
// AddDialog for kFlagTops. Row 4, for instance, sits at top 32 and lives in PageExtraToggle.
const Flag kFlags[GLDRAW_WORDS] = {
    {GLDRAW_RGBA_WORD, GLDRAW_RGBA, "GLwNrgba", 1},
    {GLDRAW_DBUFFER_WORD, GLDRAW_DBUFFER, "GLwNdoublebuffer", 1},
    {GLDRAW_INST_CMAP_WORD, GLDRAW_INST_CMAP, "GLwNinstallColormap", 0},
    {GLDRAW_ALLOC_BG_WORD, GLDRAW_ALLOC_BG, "GLwNallocateBackground", 1},
    {GLDRAW_INST_BG_WORD, GLDRAW_INST_BG, "GLwNinstallBackground", 1},
};
const int kFlagTops[GLDRAW_WORDS] = {20, 23, 26, 29, 32};

// A new record's words become 1, 1, 0, 1, 1, the same numbers that end the rows of kGldrawFields.
int New(WidRec *w) {
  ExtraNameRecord(w, "glxDrawingArea");
  w->FrameW = 1;
  for (const Flag &f : kFlags) SetPayloadInt(w, f.word, f.fresh);
  return 1;
}

/* The value of the last argument of that name, or `fallback`. */
bool ArgFlag(ArgList args, Cardinal count, const char *name, bool fallback) {
  // The loop does not stop at the first match, so a list with GLwNrgba True and later GLwNrgba
  // False yields false. Names are compared as text because equal names may sit at different
  // addresses.
  bool value = fallback;
  for (Cardinal i = 0; i < count; i++)
    if (args[i].name && strcmp(args[i].name, name) == 0) value = args[i].value != 0;
  return value;
}

/*
 * Creates the GL area, or where the display cannot show one with the
 * switches of the list a plain drawing area with the same arguments (the
 * GL resources mean nothing to it) and one warning.
 */
Widget CreateArea(Widget parent, String name, ArgList args, Cardinal count) {
  bool rgba = ArgFlag(args, count, GLwNrgba, false);
  bool dbuf = ArgFlag(args, count, GLwNdoublebuffer, false);
  if (GldrawDisplayFits(XtDisplay(parent), rgba, dbuf))
    return XtCreateWidget(name, glwMDrawingAreaWidgetClass, parent, args, count);
  XtWarning(
      "The display offers no OpenGL visual: the OpenGL area is shown as a plain drawing area");
  return XmCreateDrawingArea(parent, name, args, count);
}

void AddPlace(std::vector<Arg> &args, WidRec *w) {
  TypeAddGeometry(args, w, true);
  TypeAddArg(args, XmNborderWidth, 1);
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
}

/* The bare area is created managed, under the class's own name. */
int CreateBare(Widget parent, WidRec *w) {
  if (!parent) return 0;
  std::vector<Arg> args;
  AddPlace(args, w);
  // CreateArea takes the switches from this list; without these two entries it would test the
  // display for a visual with neither RGBA nor double buffering.
  TypeAddArg(args, GLwNrgba, True);
  TypeAddArg(args, GLwNdoublebuffer, True);
  w->Live = CreateArea(parent, const_cast<char *>("glxDrawingArea"), args.data(),
                       static_cast<Cardinal>(args.size()));
  if (w->Live) XtManageChild(w->Live);
  return w->Live ? 1 : 0;
}

/* The preview's switches are fixed, whatever the record holds. */
int AddFull(Widget parent, WidRec *w) {
  if (!parent) return 0;
  std::vector<Arg> args;
  AddPlace(args, w);
  TypeAddArg(args, GLwNinstallColormap, False);
  TypeAddArg(args, GLwNrgba, True);
  TypeAddArg(args, GLwNdoublebuffer, True);
  TypeAddArg(args, GLwNinstallBackground, True);
  TypeAddArg(args, GLwNallocateBackground, True);
  // CreateArea goes in as the creation function so that the full preview gets the same display
  // test and fallback. Success is then read from w->Live.
  TypeCreateWithResources(parent, w, "glxarea", CreateArea, args);
  return w->Live ? 1 : 0;
}

/* ---- the attribute page ------------------------------------------------ */

/* Page slots: the flags in PageFlags[0..3] and PageExtraToggle. */
Widget &FlagToggle(AttrDialogRec *r, int i) { return i < 4 ? r->PageFlags[i] : r->PageExtraToggle; }

int AddDialog(Widget form, WidRec *w, MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!form || !r) return 0;
  int purpose = HostGetCommand();
  for (int i = 0; i < GLDRAW_WORDS; i++) {
    Boolean set = False;
    if (purpose == PURPOSE_NEW) set = kFlags[i].fresh ? True : False;
    if (purpose == PURPOSE_EDIT) set = PayloadInt(w, kFlags[i].word) ? True : False;
    FlagToggle(r, i) = CreateToggleAt(form, 22, kFlagTops[i], kFlags[i].label, set);
  }
  // On this message m->widget is the button that confirms the page; in SetWidget the same member
  // is the live area.
  if (m->widget) XtAddCallback(m->widget, XmNactivateCallback, HostOkCb(), w);
  if (r->IdField && m->widget)
    XtAddCallback(r->IdField, XmNactivateCallback, HostSetFocusCb(), m->widget);
  if (m->helpButton)
    XtAddCallback(m->helpButton, XmNactivateCallback, HostHelpPageCb(),
                  const_cast<char *>("Widgets_New.html#4359"));
  if (purpose == PURPOSE_NEW) PageShowNewNames(r, w, "glxDrawingArea");
  if (purpose == PURPOSE_EDIT) PageShowText(r->ResNameField, w->ResName);
  return 1;
}

int SetWidget(MsgRec *m) {
  Widget live = m ? m->widget : nullptr;
  if (!m || !IsLiveWidget(live, AT)) return 1;
  // The GL switches are not applied here; the page's toggles reach the record through SetData and
  // take effect in generated code.
  XtVaSetValues(live, XmNborderWidth, 1, nullptr);
  return 1;
}

int SetData(WidRec *w, MsgRec *m) {
  if (!m || !m->page) return 1;
  for (int i = 0; i < GLDRAW_WORDS; i++)
    SetPayloadInt(w, kFlags[i].word, PageToggleState(FlagToggle(m->page, i)));
  return 1;
}

/* ---- generated code ----------------------------------------------------- */

/* Every flag writes its line, TRUE or FALSE. */
int Generate(WidRec *w, MsgRec *m) {
  if (!m) return 1;
  FILE *f = m->file;
  // With GLDRAW_INST_CMAP_WORD at 0 the line reads XtSetArg(args[n], GLwNinstallColormap, FALSE);
  // n++; and it must come before the create call, which passes args and n.
  for (const Flag &flag : kFlags)
    WriteCode(f, "  XtSetArg(args[n], %s, %s); n++;\n", flag.resource,
              PayloadInt(w, flag.word) ? "TRUE" : "FALSE");
  GenerateResourceCode(f, w);
  WriteCode(f, "  %s = XtCreateManagedWidget(\"%s\", glwMDrawingAreaWidgetClass, %s, args, n);\n",
            w->ID ? w->ID : "", CStringLiteralText(w->ResName).c_str(), TypeParentVariable(w));
  WriteCode(f, "  XtManageChild(%s);\n\n", w->ID ? w->ID : "");
  return 1;
}

const ExtraHandlers kHandlers = {WT_GLDRAW, New,     CreateBare, AddFull, AddDialog,
                                 SetWidget, SetData, Generate,   &kTables};

}  // namespace

const PayloadTable kGldrawPayload = {"gldraw", GLDRAW_WORDS, kGldrawFields,
                                     PayloadFieldCount(kGldrawFields)};

bool GldrawDisplayFits(Display *dpy, bool rgba, bool doubleBuffer) {
  if (!dpy) return false;
  int opcode, event, error;
  if (!XQueryExtension(dpy, "GLX", &opcode, &event, &error)) return false;
  // Both switches are boolean GLX attributes, where presence alone means true. At most three slots
  // are used: rgba without doubleBuffer gives GLX_RGBA, None, and None must end the list.
  int attributes[4];
  int n = 0;
  if (rgba) attributes[n++] = GLX_RGBA;
  if (doubleBuffer) attributes[n++] = GLX_DOUBLEBUFFER;
  attributes[n] = None;
  XVisualInfo *visual = glXChooseVisual(dpy, DefaultScreen(dpy), attributes);
  if (!visual) return false;
  // Only the visual's existence counts, and the caller of glXChooseVisual has to release the
  // result.
  XFree(visual);
  return true;
}

/* Save, load and copy go through the payload table (base handler); the
   payload owns nothing, so freeing is the base's as well. */
int GldrawClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m) {
  return ExtraDispatch(kHandlers, msg, parent, w, m);
}
