#include "types/anim_but.h"

#include "types/host.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/formrows.h"
#include "foundation/menukit.h"
#include "foundation/uihelpers.h"
#include "model/codewriter.h"
#include "model/resources.h"
#include "types/extrakit.h"
#include "types/pagekit.h"
#include "types/pix_but.h"
#include "types/typekit.h"
#include "types/typetable.h"
#include <Xm/DrawnB.h>
#include <Xm/ToggleB.h>
#include <Xm/XQuon.h>

#include <cstdint>
#include <string>
#include <vector>

#define AT __FILE__, __LINE__

namespace {

const PayloadField kAnimButFields[] = {
    {"Animbutton.FileName", ANIMBUT_FILE_WORD, PAYLOAD_TEXT, 0, ANIMBUT_READ_CODE},
    {"Animbutton.ShadowType", ANIMBUT_SHADOW_WORD, PAYLOAD_INT, 0, ANIMBUT_READ_CODE},
    {"Animbutton.Loop", ANIMBUT_LOOP_WORD, PAYLOAD_INT, 0, ANIMBUT_READ_CODE},
    {"Animbutton.Intervall", ANIMBUT_INTERVAL_WORD, PAYLOAD_INT, 0, ANIMBUT_READ_CODE},
    {"Animbutton.PixmapNum", ANIMBUT_FRAMES_WORD, PAYLOAD_INT, 0, ANIMBUT_READ_CODE},
    {"Animbutton.Size", ANIMBUT_SIZE_WORD, PAYLOAD_FLAG, 0},
};

const char *const kCallbacks[] = {"activateCallback", "armCallback", "destroyCallback",
                                  "disarmCallback", "helpCallback"};
const char *const kMembers[] = {"int reason", "XEvent *event", "int click_count"};
const char *const kAccess[] = {"cbs->reason", "cbs->event", "cbs->click_count"};

/* The default callback is the base's ("activateCallback"). */
const ExtraTables kTables = {kCallbacks, 5,       "XmDrawnButtonCallbackStruct",
                             nullptr,    kMembers, kAccess,
                             3,          nullptr,  0};

const char *File(const WidRec *w) { return PayloadText(w, ANIMBUT_FILE_WORD); }

/* ---- the first frame on the preview -------------------------------------- */

/* A frame the preview draws; it goes with the button. */
struct Frame {
  Screen *screen;
  Pixmap pixmap;
  bool cached; /* from the image cache (released there), else the builder's */
};

Frame *NewFrame(Screen *screen, Pixmap pixmap, bool cached) {
  Frame *frame = DBG_NEW(Frame);
  frame->screen = screen;
  frame->pixmap = pixmap;
  frame->cached = cached;
  return frame;
}

void ReleaseFrame(Frame *frame) {
  if (frame->cached)
    XmDestroyPixmap(frame->screen, frame->pixmap);
  else
    XFreePixmap(DisplayOfScreen(frame->screen), frame->pixmap);
  DbgFree(frame, AT);
}

/* Expose and resize: the frame inside the shadow, cut off where larger. */
void FrameExposeCb(Widget w, XtPointer client, XtPointer call) {
  auto *frame = static_cast<Frame *>(client);
  QDrawnButtonExposeCb(w, reinterpret_cast<XtPointer>(static_cast<uintptr_t>(frame->pixmap)),
                       call);
}

void FrameGoneCb(Widget, XtPointer client, XtPointer) {
  ReleaseFrame(static_cast<Frame *>(client));
}

/* The button draws the frame from now on, instead of any it drew before. */
void ShowFrame(Widget button, Frame *frame) {
  XtCallbackList list = nullptr;
  XtVaGetValues(button, XmNexposeCallback, &list, nullptr);
  std::vector<XtPointer> earlier;
  for (XtCallbackList c = list; c && c->callback; c++)
    if (c->callback == FrameExposeCb) earlier.push_back(c->closure);
  for (XtPointer old : earlier) {
    XtRemoveCallback(button, XmNexposeCallback, FrameExposeCb, old);
    XtRemoveCallback(button, XmNresizeCallback, FrameExposeCb, old);
    XtRemoveCallback(button, XmNdestroyCallback, FrameGoneCb, old);
    ReleaseFrame(static_cast<Frame *>(old));
  }
  XtAddCallback(button, XmNexposeCallback, FrameExposeCb, frame);
  XtAddCallback(button, XmNresizeCallback, FrameExposeCb, frame);
  XtAddCallback(button, XmNdestroyCallback, FrameGoneCb, frame);
}

int New(WidRec *w) {
  TypeNameRecord(w, "drawnButton");
  SetPayloadText(w, ANIMBUT_FILE_WORD, nullptr);
  SetPayloadInt(w, ANIMBUT_SHADOW_WORD, XmSHADOW_ETCHED_IN);
  SetPayloadInt(w, ANIMBUT_LOOP_WORD, 0);
  SetPayloadInt(w, ANIMBUT_INTERVAL_WORD, 0);
  SetPayloadInt(w, ANIMBUT_FRAMES_WORD, 0);
  SetPayloadInt(w, ANIMBUT_SIZE_WORD, 0);
  return 1;
}

/* The first frame: "<name>.0" through the image cache, else the XPM file
   "<name>_0"; 0 when neither is found or no name is set, and the status
   line names the one that stands there (the first when neither does) and
   why it is left out. */
Frame *FirstFrame(Widget parent, const char *name) {
  if (!TypeTextSet(name)) return nullptr;
  Screen *screen = XtScreen(parent);
  std::string cached = std::string(name) + ".0";
  if (Pixmap pixmap = TypeCachedPicture(parent, cached.c_str(), false))
    return NewFrame(screen, pixmap, true);
  std::string xpm = std::string(name) + "_0";
  if (Pixmap pixmap = TypeLoadPicture(parent, xpm.c_str(), false))
    return NewFrame(screen, pixmap, false);
  if (quonpicture::ImageCacheVerdict(XtDisplay(parent), cached) == quonpicture::Verdict::kMissing &&
      quonpicture::XpmVerdict(xpm) != quonpicture::Verdict::kMissing)
    TypeReportXpmLeftOut(xpm.c_str());
  else
    TypeReportCachedLeftOut(parent, cached.c_str());
  return nullptr;
}

int AddFull(Widget parent, WidRec *w) {
  if (!parent) return 0;
  std::vector<Arg> args;
  TypeAddGeometry(args, w, true);
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  TypeAddArg(args, XmNpushButtonEnabled, True);
  TypeAddArg(args, XmNshadowType, PayloadInt(w, ANIMBUT_SHADOW_WORD));
  w->Outer = nullptr;
  if (!TypeCreateWithResources(parent, w, "drawnButton", XmCreateDrawnButton, args)) return 0;
  XtOverrideTranslations(w->Live, XtParseTranslationTable("<Btn2Down>:   ArmAndActivate()"));
  if (Frame *frame = FirstFrame(parent, File(w))) ShowFrame(w->Live, frame);
  return 1;
}

/* ---- the attribute page ------------------------------------------------ */

/* Page slots: the animation name and the numbers of frames and loops and
   the interval in PageFields[0..3], "Recompute size" in PageFlags[0], the
   shadow toggles in StyleToggles[0..3]. */
Widget &NameField(AttrDialogRec *r) { return r->PageFields[0]; }
Widget &SizeToggle(AttrDialogRec *r) { return r->PageFlags[0]; }

/* The number fields: payload word and label, top to bottom. */
struct NumberRow {
  int word;
  int label;
  int top;
};
const NumberRow kNumbers[3] = {{ANIMBUT_FRAMES_WORD, ANIM_FRAME_COUNT, 11},
                               {ANIMBUT_LOOP_WORD, ANIM_LOOP, 13},
                               {ANIMBUT_INTERVAL_WORD, ANIM_INTERVALL, 15}};

int AddDialog(Widget form, WidRec *w, MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!form || !r) return 0;
  CreateLabelAt(form, 17, 8, DRAWN_NAME);
  NameField(r) = CreateTextAt(form, 24, 38, 8, 70);
  for (int i = 0; i < 3; i++) {
    CreateLabelAt(form, 17, kNumbers[i].top, kNumbers[i].label);
    r->PageFields[i + 1] = CreateTextAt(form, 24, 38, kNumbers[i].top, 30);
    XtAddCallback(r->PageFields[i + 1], XmNmodifyVerifyCallback, CoDigitsVerifyCb, nullptr);
  }
  SizeToggle(r) = CreateToggleAt(form, 1, 14, RECOMPUTE_SIZE, False);
  PicButShadowBox(form, r);

  if (m->widget) XtAddCallback(m->widget, XmNactivateCallback, HostOkCb(), w);
  if (m->helpButton)
    XtAddCallback(m->helpButton, XmNactivateCallback, HostHelpPageCb(),
                  const_cast<char *>("Widgets_New.html#2345"));
  /* Return walks identifier, name, frames, loops, interval, OK. */
  Widget chain[6] = {r->IdField,      r->PageFields[0], r->PageFields[1],
                     r->PageFields[2], r->PageFields[3], m->widget};
  for (int i = 0; i < 5; i++)
    if (chain[i] && chain[i + 1])
      XtAddCallback(chain[i], XmNactivateCallback, HostSetFocusCb(), chain[i + 1]);

  switch (HostGetCommand()) {
    case PURPOSE_NEW:
      PageShowNewNames(r, w, "drawnButton");
      XmToggleButtonSetState(SizeToggle(r), True, False);
      PicButShowShadow(r, XmSHADOW_ETCHED_IN);
      break;
    case PURPOSE_EDIT:
      PicButShowShadow(r, PayloadInt(w, ANIMBUT_SHADOW_WORD));
      XmToggleButtonSetState(SizeToggle(r), PayloadInt(w, ANIMBUT_SIZE_WORD) ? True : False,
                             False);
      for (int i = 0; i < 3; i++)
        if (PayloadInt(w, kNumbers[i].word))
          SetTextInt(r->PageFields[i + 1], PayloadInt(w, kNumbers[i].word));
      PageShowText(r->ResNameField, w->ResName);
      PageShowText(NameField(r), File(w));
      break;
    default:
      break;
  }
  return 1;
}

/* OK onto the live widget: the shadow at once, the first frame of the
   named animation ("<name>.0" through the image cache) drawn from now on,
   and with "Recompute size" the button and the record sized to it. */
int SetWidget(Widget parent, WidRec *w, MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  Widget live = m ? m->widget : nullptr;
  if (!r || !IsLiveWidget(live, AT)) return 1;
  std::vector<Arg> args;
  TypeAddArg(args, XmNshadowType, PicButShadowType(r, XmSHADOW_OUT));
  OwnedText name(PageFieldText(NameField(r)));
  Frame *frame = nullptr;
  if (TypeTextSet(name.get())) {
    Widget ref = parent ? parent : live;
    std::string first = std::string(name.get()) + ".0";
    if (Pixmap pixmap = TypeCachedPicture(ref, first.c_str(), false))
      frame = NewFrame(XtScreen(ref), pixmap, true);
  }
  unsigned width = 0, height = 0;
  if (frame && PageToggleState(SizeToggle(r)) &&
      PicButPixmapSize(XtDisplay(live), frame->pixmap, &width, &height)) {
    TypeAddArg(args, XmNwidth, static_cast<Dimension>(width + 8));
    TypeAddArg(args, XmNheight, static_cast<Dimension>(height + 8));
    w->Right = w->Left + static_cast<int32_t>(width) + 8;
    w->Bottom = w->Top + static_cast<int32_t>(height) + 8;
  }
  XtSetValues(live, args.data(), static_cast<Cardinal>(args.size()));
  if (frame) ShowFrame(live, frame);
  return 1;
}

int SetData(WidRec *w, MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!r) return 1;
  SetPayloadInt(w, ANIMBUT_SIZE_WORD, PageToggleState(SizeToggle(r)));
  SetPayloadInt(w, ANIMBUT_SHADOW_WORD, PicButShadowType(r, XmSHADOW_OUT));
  for (int i = 0; i < 3; i++)
    SetPayloadInt(w, kNumbers[i].word, ExtraFieldNumber(r->PageFields[i + 1]));
  SetPayloadText(w, ANIMBUT_FILE_WORD, PageFieldText(NameField(r)));
  return 1;
}

/* ---- generated code ----------------------------------------------------- */

/* An animation without a name is created with NULL: a plain button. */
int Generate(WidRec *w, MsgRec *m) {
  if (!m) return 1;
  FILE *f = m->file;
  if (PayloadInt(w, ANIMBUT_SHADOW_WORD) != XmSHADOW_ETCHED_IN)
    WriteCode(f, "  XtSetArg(args[n], XmNshadowType, %d); n++;\n",
              PayloadInt(w, ANIMBUT_SHADOW_WORD));
  GenerateResourceCode(f, w);
  std::string name =
      TypeTextSet(File(w)) ? NameCast() + ("\"" + CStringLiteralText(File(w)) + "\"")
                           : std::string("NULL");
  WriteCode(f, "  %s = QCreateAnimButton(%s, %s\"%s\", %s, %d, %d, %d, args, n);\n",
            w->ID ? w->ID : "", TypeParentVariable(w), NameCast(),
            CStringLiteralText(w->ResName).c_str(),
            name.c_str(), PayloadInt(w, ANIMBUT_FRAMES_WORD), PayloadInt(w, ANIMBUT_LOOP_WORD),
            PayloadInt(w, ANIMBUT_INTERVAL_WORD));
  WriteCode(f, "  XtManageChild(%s);\n\n", w->ID ? w->ID : "");
  return 1;
}

const ExtraHandlers kHandlers = {WT_ANIM_BUT, New,     PicButCreateBare, AddFull, AddDialog,
                                 nullptr,     SetData, Generate,         &kTables};

}  // namespace

const PayloadTable kAnimButPayload = {"anim_but", ANIMBUT_WORDS, kAnimButFields,
                                      PayloadFieldCount(kAnimButFields)};

/* Save, load, copy and free go through the payload table (base handler). */
int AnimButClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m) {
  if (!w) return 0;
  if (msg == MSG_SET_WIDGET) return SetWidget(parent, w, m);
  return ExtraDispatch(kHandlers, msg, parent, w, m);
}
