/*
 * Implements the drawn button: its creation in the designer, its attribute page, its generated
 * code and the drawing of its picture. DrawButClassMessage hands each message to one of the static
 * functions, which share the four payload words for file, shadow, push flag and size flag. The
 * page's values reach the live widget through SetWidget and the record through SetData, though
 * SetWidget may also change the record's right and bottom edges. After an edit the picture is
 * drawn by DrawButExposeCb, which gets the file name as client data and loads the picture anew on
 * each expose.
 */
#include "types/draw_but.h"

#include "types/host.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/formrows.h"
#include "foundation/uihelpers.h"
#include "model/codewriter.h"
#include "model/geometry.h"
#include "model/resources.h"
#include "types/pagekit.h"
#include "types/toggle.h"
#include "types/typekit.h"
#include "types/typetable.h"
#include <Xm/DrawnB.h>
#include <Xm/Form.h>
#include <Xm/ToggleB.h>
#include <Xm/XQuon.h>

#include <string>
#include <vector>

#define AT __FILE__, __LINE__

namespace {

const PayloadField kDrawButFields[] = {
    {"Drawbutton.PushEnabled", DRAWBUT_PUSH_WORD, PAYLOAD_FLAG, 1},
    {"Drawbutton.FileName", DRAWBUT_FILE_WORD, PAYLOAD_TEXT, 0, 1},
    {"Drawbutton.ShadowType", DRAWBUT_SHADOW_WORD, PAYLOAD_INT, 0, 1},
    {"Drawbutton.Size", DRAWBUT_SIZE_WORD, PAYLOAD_FLAG, 0},
};

const char *const kCallbacks[] = {"activateCallback", "armCallback", "destroyCallback",
                                  "disarmCallback", "helpCallback"};
const char *const kMembers[] = {"int reason", "XEvent *event", "int click_count"};
// Parallel to kMembers: entry i is the expression that reads member i. Both lengths are passed as
// a literal 3 in DrawButClassMessage and must change with the arrays.
const char *const kAccess[] = {"cbs->reason", "cbs->event", "cbs->click_count"};

/* The shadow toggles of the page in creation order and their types. */
const unsigned char kShadows[4] = {XmSHADOW_IN, XmSHADOW_OUT, XmSHADOW_ETCHED_IN,
                                   XmSHADOW_ETCHED_OUT};
// Same order as kShadows and StyleToggles, so index 2 is the etched-in shadow in each of them.
const int kShadowLabels[4] = {SHADOW_IN, SHADOW_OUT, SHADOW_ETCHED_IN, SHADOW_ETCHED_OUT};

/* The graphics context of every drawn picture, made on the first expose. */
GC g_gc = nullptr;

// Can be null when the record has no file; Generate tests for that.
const char *File(const WidRec *w) { return PayloadText(w, DRAWBUT_FILE_WORD); }


// Sets geometry and push flag but leaves out shadow, picture and the record's resources, which
// AddFull adds.
int CreateBare(Widget parent, WidRec *w) {
  if (!parent) return 0;
  std::vector<Arg> args;
  TypeAddGeometry(args, w, true);
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  TypeAddArg(args, XmNpushButtonEnabled, PayloadInt(w, DRAWBUT_PUSH_WORD) ? True : False);
  w->Live = XmCreateDrawnButton(parent, const_cast<char *>("drawnButton"), args.data(),
                                static_cast<Cardinal>(args.size()));
  w->Outer = nullptr;
  return w->Live ? 1 : 0;
}

int AddFull(Widget parent, WidRec *w) {
  if (!parent) return 0;
  std::vector<Arg> args;
  TypeAddGeometry(args, w, true);
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  TypeAddArg(args, XmNpushButtonEnabled, PayloadInt(w, DRAWBUT_PUSH_WORD) ? True : False);
  // A stored 0 means no choice was made, so the argument is left out and Motif's default applies.
  if (PayloadInt(w, DRAWBUT_SHADOW_WORD))
    TypeAddArg(args, XmNshadowType, PayloadInt(w, DRAWBUT_SHADOW_WORD));
  // Marks where the arguments built here end and those of SetResourceArgs begin; FreeResourceArgs
  // needs both bounds to release just the second group.
  Cardinal fixed = static_cast<Cardinal>(args.size());
  Cardinal count = fixed;
  // Resized and not merely reserved, because SetResourceArgs writes through the raw pointer. With
  // 7 fixed arguments and 3 resources the vector grows to 15 entries. From here on `count`, not
  // args.size(), tells how many are in use.
  args.resize(fixed + 2 * static_cast<size_t>(CountResources(w)) + 2);
  SetResourceArgs(w, args.data(), &count);
  w->Live = QCreateDrawnButton(parent, const_cast<char *>("Drawbutton"),
                               PayloadText(w, DRAWBUT_FILE_WORD), args.data(), count);
  // Runs before the test of w->Live, so the resource values are released when creation fails too.
  FreeResourceArgs(w, args.data(), fixed, count);
  if (!w->Live) return 0;
  /* The runtime leaves a picture it refuses out quietly: the button then
     draws nothing. */
  if (XtHasCallbacks(w->Live, XmNexposeCallback) != XtCallbackHasSome)
    TypeReportCachedLeftOut(parent, File(w));
  w->Outer = nullptr;
  // Overriding merges this one binding into the button's translations and leaves the others in
  // place: pressing button 2 arms and activates it.
  XtOverrideTranslations(w->Live, XtParseTranslationTable("<Btn2Down>:   ArmAndActivate()"));
  return 1;
}

/* ---- the attribute page ------------------------------------------------ */

Widget &PushToggle(AttrDialogRec *r) { return r->PageFlags[0]; }
// These accessors return references, so AddDialog stores the new widgets through them and
// SetWidget and SetData later read the same slots.
Widget &SizeToggle(AttrDialogRec *r) { return r->PageFlags[1]; }
Widget &FileField(AttrDialogRec *r) { return r->PageFields[0]; }

// Builds the page, connects its callbacks and then fills it by the design purpose. For this
// message `form` is what DrawButClassMessage received as parent.
int AddDialog(Widget form, WidRec *w, MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!form || !r) return 0;
  PushToggle(r) = CreateToggleAt(form, 1, 14, PUSH_ENABLED, False);
  SizeToggle(r) = CreateToggleAt(form, 17, 14, RECOMPUTE_SIZE, False);
  Widget choose = CreatePushAt(form, 17, 23, 8, 11, LOAD_DRAW);
  FileField(r) = CreateTextAt(form, 24, 38, 8, 30);
  // Ties the button's top and bottom to those of the file field, so both have the same height. The
  // field must exist by now, which is why this is not done when the button is created.
  XtVaSetValues(choose, XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, FileField(r),
                XmNbottomAttachment, XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget, FileField(r),
                nullptr);
  Widget frame = CreateFrameAt(form, 22, 38, 23, 33, SHADOW);
  Widget box = CreateRadioBoxAt(frame, 22, 38, 23, -1);
  for (int i = 0; i < 4; i++)
    r->StyleToggles[i] = CreateToggleAt(box, 22, 23 + 3 * i, kShadowLabels[i], False);

  if (m->widget) XtAddCallback(m->widget, XmNactivateCallback, HostOkCb(), w);
  XtAddCallback(choose, XmNactivateCallback, DrawButChooseBitmapCb, FileField(r));
  // Return in the ID field moves the focus to the file field, and Return there moves it to the OK
  // button.
  if (r->IdField) XtAddCallback(r->IdField, XmNactivateCallback, HostSetFocusCb(), FileField(r));
  if (m->widget) XtAddCallback(FileField(r), XmNactivateCallback, HostSetFocusCb(), m->widget);
  if (m->helpButton)
    XtAddCallback(m->helpButton, XmNactivateCallback, HostHelpPageCb(),
                  const_cast<char *>("Widgets.html"));

  switch (HostGetCommand()) {
    case PURPOSE_NEW:
      XmToggleButtonSetState(SizeToggle(r), True, False);
      // Index 2 is XmSHADOW_ETCHED_IN, the shadow proposed for a new button. Notification is on,
      // so the radio box clears a toggle that was set before.
      XmToggleButtonSetState(r->StyleToggles[2], True, True);
      XmToggleButtonSetState(PushToggle(r), True, True);
      PageShowNewNames(r, w, "drawnButton");
      break;
    case PURPOSE_EDIT:
      // A stored 0 equals none of the four types (5 to 8), so the loop then leaves the toggles as
      // they were created.
      for (int i = 0; i < 4; i++)
        if (PayloadInt(w, DRAWBUT_SHADOW_WORD) == kShadows[i])
          XmToggleButtonSetState(r->StyleToggles[i], True, True);
      PageShowText(FileField(r), File(w));
      PageShowText(r->ResNameField, w->ResName);
      XmToggleButtonSetState(PushToggle(r), PayloadInt(w, DRAWBUT_PUSH_WORD) ? True : False, True);
      XmToggleButtonSetState(SizeToggle(r), PayloadInt(w, DRAWBUT_SIZE_WORD) ? True : False, False);
      break;
    default:
      break;
  }
  return 1;
}

// Shows the page's values on the live button. Without a page or a live widget it changes nothing
// and still answers 1.
int SetWidget(Widget parent, WidRec *w, MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  Widget live = m ? m->widget : nullptr;
  if (!r || !IsLiveWidget(live, AT)) return 1;
  char *file = PageFieldText(FileField(r));
  // A missing text is replaced by an allocated empty one, so the calls below get a string and not
  // null. The string is not freed here, because it is handed on to TypeExposeWithFile as the
  // callback's data.
  if (!file) file = DbgStrdup("", AT);
  Widget ref = parent ? parent : live;
  Pixmap picture = TypeCachedPicture(ref, file);
  std::vector<Arg> args;
  // The button follows the picture just when the size toggle is set and the picture loaded;
  // otherwise it keeps the record's extent, at least 1 by 1.
  if (PageToggleState(SizeToggle(r)) && picture) {
    Window root;
    int x, y;
    unsigned int width = 0, height = 0, border, depth;
    XGetGeometry(XtDisplay(ref), picture, &root, &x, &y, &width, &height, &border, &depth);
    // The 8 extra pixels match the margins of DrawButExposeCb at a shadow thickness of 2: a
    // picture 32 wide gives a button 40 wide, and 40 - 4 * 2 leaves 32 to draw in.
    TypeAddArg(args, XmNwidth, static_cast<Dimension>(width + 8));
    TypeAddArg(args, XmNheight, static_cast<Dimension>(height + 8));
    // The record is resized along with the widget. With Left 10 and a picture 32 wide, Right
    // becomes 50.
    w->Right = w->Left + static_cast<int32_t>(width) + 8;
    w->Bottom = w->Top + static_cast<int32_t>(height) + 8;
  } else {
    TypeAddArg(args, XmNwidth, static_cast<Dimension>(GetWidgetWidth(w) ? GetWidgetWidth(w) : 1));
    TypeAddArg(args, XmNheight,
               static_cast<Dimension>(GetWidgetHeight(w) ? GetWidgetHeight(w) : 1));
  }
  // The picture was needed for its size alone. This gives back the reference to Motif's pixmap
  // cache; the expose callback takes its own.
  if (picture) XmDestroyPixmap(XtScreen(ref), picture);
  TypeAddArg(args, XmNshadowType, DrawButGetShadowType(m));
  TypeAddArg(args, XmNpushButtonEnabled, PageToggleState(PushToggle(r)) ? True : False);
  XtSetValues(live, args.data(), static_cast<Cardinal>(args.size()));
  TypeExposeWithFile(live, DrawButExposeCb, file);
  return 1;
}

int SetData(WidRec *w, MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!r) return 1;
  SetPayloadInt(w, DRAWBUT_PUSH_WORD, PageToggleState(PushToggle(r)));
  // DrawButGetShadowType answers one of the four types, so after this the word is no longer 0.
  SetPayloadInt(w, DRAWBUT_SHADOW_WORD, DrawButGetShadowType(m));
  SetPayloadText(w, DRAWBUT_FILE_WORD, PageFieldText(FileField(r)));
  SetPayloadInt(w, DRAWBUT_SIZE_WORD, PageToggleState(SizeToggle(r)));
  return 1;
}

/* ---- generated code ----------------------------------------------------- */

int Generate(WidRec *w, MsgRec *m) {
  if (!m) return 1;
  FILE *f = m->file;
  // In numeric order, unlike kShadows, because the index is the distance from XmSHADOW_ETCHED_IN:
  // XmSHADOW_IN is 7, and 7 - 5 picks entry 2.
  static const char *const kShadowNames[] = {"XmSHADOW_ETCHED_IN", "XmSHADOW_ETCHED_OUT",
                                             "XmSHADOW_IN", "XmSHADOW_OUT"};
  int shadow = PayloadInt(w, DRAWBUT_SHADOW_WORD);
  // The range test guards the table index; a stored 0 writes no line and leaves Motif's default.
  if (shadow >= XmSHADOW_ETCHED_IN && shadow <= XmSHADOW_OUT)
    WriteCode(f, "  XtSetArg(args[n], XmNshadowType, %s); n++;\n",
              kShadowNames[shadow - XmSHADOW_ETCHED_IN]);
  // FALSE is Motif's default, so a cleared flag needs no line.
  if (PayloadInt(w, DRAWBUT_PUSH_WORD))
    WriteCode(f, "  XtSetArg(args[n], XmNpushButtonEnabled, TRUE); n++;\n");
  GenerateResourceCode(f, w);
  /* A button without a file is written with the text (null) on purpose:
     the runtime takes it for no picture. */
  std::string file = File(w) ? CStringLiteralText(File(w)) : std::string("(null)");
  WriteCode(f, "  %s = (Widget) QCreateDrawnButton(%s, %s\"%s\", %s\"%s\", args, n);\n",
            w->ID ? w->ID : "", TypeParentVariable(w), NameCast(),
            CStringLiteralText(w->ResName).c_str(), NameCast(), file.c_str());
  WriteCode(f, "  XtManageChild(%s);\n\n", w->ID ? w->ID : "");
  return 1;
}

}  // namespace

const PayloadTable kDrawButPayload = {"draw_but", DRAWBUT_WORDS, kDrawButFields,
                                      PayloadFieldCount(kDrawButFields)};

int DrawButGetShadowType(MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (r)
    for (int i = 0; i < 4; i++)
      if (PageToggleState(r->StyleToggles[i])) return kShadows[i];
  return XmSHADOW_OUT;
}

// The file field passes unchanged through both callbacks as client data, and both name the same
// directory default, so the directory kept on OK is the one the next opening starts in.
void DrawButChooseBitmapCb(Widget button, XtPointer field, XtPointer) {
  OpenPixmapChooser(button, field, DRAWBUT_DIR_DEFAULT, DrawButChooseBitmapOkCb);
}

void DrawButChooseBitmapOkCb(Widget dialog, XtPointer field, XtPointer call) {
  PixmapChooserOk(dialog, field, call, DRAWBUT_DIR_DEFAULT);
}

// Each call that loads a picture also releases it at the end, which keeps the cache's reference
// count balanced. Without a file it returns silently.
void DrawButExposeCb(Widget w, XtPointer file, XtPointer call) {
  auto *cbs = static_cast<XmDrawnButtonCallbackStruct *>(call);
  if (!w || !file) return;
  Pixmap picture = TypeCachedPicture(w, static_cast<char *>(file));
  if (!picture) {
    XtWarning("Unable to load pixmap!");
    return;
  }
  Dimension width = 0, height = 0, thick = 0;
  XtVaGetValues(w, XmNwidth, &width, XmNheight, &height, XmNshadowThickness, &thick, nullptr);
  // Created once and then shared by all drawn buttons. X accepts it just for drawables with the
  // root window's screen and depth.
  if (!g_gc) g_gc = XCreateGC(XtDisplay(w), RootWindowOfScreen(XtScreen(w)), 0, nullptr);
  // Leaves twice the shadow thickness free on each side: a button 100 wide with thickness 2 draws
  // 92 pixels from x 4. The sum is done in int, so a tiny button gives a negative value, which the
  // test below catches, and not a huge unsigned one.
  int cw = width - 4 * thick, ch = height - 4 * thick;
  // Prefers the window named by the expose call; XtWindow can still be 0 for an unrealized widget,
  // hence the test of `target`.
  Window target = cbs && cbs->window ? cbs->window : XtWindow(w);
  if (cw > 0 && ch > 0 && target)
    XCopyArea(XtDisplay(w), picture, target, g_gc, 0, 0, static_cast<unsigned>(cw),
              static_cast<unsigned>(ch), 2 * thick, 2 * thick);
  XmDestroyPixmap(XtScreen(w), picture);
}

/* Save, load, copy and free go through the payload table (base handler);
   a new record takes the base handler's names. */
int DrawButClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m) {
  if (!w) return 0;
  switch (msg) {
    case MSG_NONE:
      return 0;
    case MSG_ADD_WIDGET:
      return AddFull(parent, w);
    case MSG_CREATE_WIDGET:
      return CreateBare(parent, w);
    case MSG_GET_CALLBACKS:
      return MsgAnswerItems(m, kCallbacks, 5);
    case MSG_GET_CALLBACK_COUNT:
      return MsgAnswerCount(m, 5);
    case MSG_ADD_DIALOG:
      return AddDialog(parent, w, m);
    case MSG_SET_WIDGET:
      return SetWidget(parent, w, m);
    case MSG_SET_DATA:
      return SetData(w, m);
    case MSG_GET_CBS_TYPE:
      return MsgAnswerText(m, "XmDrawnButtonCallbackStruct");
    case MSG_GENERATE_WIDGET:
      return Generate(w, m);
    case MSG_GET_CBS_MEMBERS:
      return MsgAnswerItems(m, kMembers, 3);
    case MSG_GET_CBS_MEMBER:
      return MsgAnswerIndexed(m, kAccess, 3);
    case MSG_GET_CBS_MEMBER_COUNT:
      return MsgAnswerCount(m, 3);
    default:
      return ClassFallback(WT_DRAWN_BUTTON, msg, parent, w, m);
  }
}
