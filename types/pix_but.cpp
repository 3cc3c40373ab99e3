/*
 * Runs a DrawnButton that shows an XWD picture through the editor's messages: new records, live
 * previews, the attribute page and generated C code. PixButClassMessage answers MSG_SET_WIDGET
 * itself and hands the other messages to ExtraDispatch with kHandlers. The record's payload words
 * are the shared state: New and SetData write them, and AddFull, AddDialog and Generate read them.
 * SetWidget works from the page's fields instead, so it does not depend on SetData having run. The
 * PicBut helpers at the end keep the shadow toggles and the XmSHADOW_* values in step through one
 * common index.
 */
#include "types/pix_but.h"

#include "types/host.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/formrows.h"
#include "foundation/uihelpers.h"
#include "model/codewriter.h"
#include "model/geometry.h"
#include "model/resources.h"
#include "runtime/xwdfile.h"
#include "types/extrakit.h"
#include "types/pagekit.h"
#include "types/typekit.h"
#include "types/typetable.h"
#include <Xm/DrawnB.h>
#include <Xm/Form.h>
#include <Xm/ToggleB.h>
#include <Xm/XQuon.h>

#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

// Expands to two arguments, the source file and line of the place that uses it, as the Dbg calls
// and IsLiveWidget expect.
#define AT __FILE__, __LINE__

namespace {

// The fourth value is what a load takes for an absent key, so a file without PushEnabled loads as
// 1 although New leaves that word alone.
const PayloadField kPixButFields[] = {
    {"Pixmapbutton.PushEnabled", PIXBUT_PUSH_WORD, PAYLOAD_FLAG, 1},
    {"Pixmapbutton.FileName", PIXBUT_FILE_WORD, PAYLOAD_TEXT, 0, PIXBUT_READ_CODE},
    {"Pixmapbutton.ShadowType", PIXBUT_SHADOW_WORD, PAYLOAD_INT, 0, PIXBUT_READ_CODE},
    {"Pixmapbutton.Size", PIXBUT_SIZE_WORD, PAYLOAD_FLAG, 0},
};

const char *const kCallbacks[] = {"activateCallback", "armCallback",    "destroyCallback",
                                  "disarmCallback",   "exposeCallback", "helpCallback",
                                  "resizeCallback"};
// Pairs with kAccess by index, such as "Window window" with "cbs->window". kTables states the
// lengths as plain numbers, 7 callbacks and 4 members, so a new entry needs its count raised there
// too.
const char *const kMembers[] = {"int reason", "XEvent *event", "Window window", "int click_count"};
const char *const kAccess[] = {"cbs->reason", "cbs->event", "cbs->window", "cbs->click_count"};

/* The default callback is the base's ("activateCallback"). */
const ExtraTables kTables = {kCallbacks, 7,       "XmDrawnButtonCallbackStruct",
                             nullptr,    kMembers, kAccess,
                             4,          nullptr,  0};

const ExtraChooserKind kChooser = {"Load_Pixmap", PIXBUT_DIR_DEFAULT, true, LOAD_PIX};

/* The shadow toggles of the page in creation order and their types. */
const int kShadows[4] = {XmSHADOW_IN, XmSHADOW_OUT, XmSHADOW_ETCHED_IN, XmSHADOW_ETCHED_OUT};
// Entry i is the label for kShadows[i]. The box, the setter and the reader of the toggles use the
// same i, so changing the order of one array alone would store a shadow other than the one
// labelled.
const int kShadowLabels[4] = {SHADOW_IN, SHADOW_OUT, SHADOW_ETCHED_IN, SHADOW_ETCHED_OUT};

const char *File(const WidRec *w) { return PayloadText(w, PIXBUT_FILE_WORD); }

/* PushEnabled stays as it is: a button placed without the page has none. */
int New(WidRec *w) {
  TypeNameRecord(w, "drawnButton");
  SetPayloadInt(w, PIXBUT_SIZE_WORD, 1);
  // Size on and etched in are also what AddDialog shows for PURPOSE_NEW; keep the two places
  // alike, or a button placed without the page differs from one confirmed unchanged.
  SetPayloadInt(w, PIXBUT_SHADOW_WORD, XmSHADOW_ETCHED_IN);
  return 1;
}

/* The status line names the XWD picture the button is to show when its
   reader refuses it, and why; with `orZero` the runtime's button reads
   "<file>.0" where the file itself cannot be read. A picture that passes
   the check and does not load holds no picture the reader takes. */
void ReportPictureRefused(const char *file, bool orZero) {
  if (!TypeTextSet(file)) return;
  std::string path = file;
  // The suffix is tried only when the plain name is unreadable: with no "logo.xwd" but a readable
  // "logo.xwd.0", the check and the message both use "logo.xwd.0".
  if (orZero && access(path.c_str(), R_OK) != 0 && access((path + ".0").c_str(), R_OK) == 0)
    path += ".0";
  const quonpicture::Verdict why = XwdFileVerdict(path.c_str());
  // After AddFull (orZero true) a fitting picture is no news and nothing is reported. The expose
  // callback passes false after a failed load, so even a verdict of kFits is reported there, as
  // kNotPicture.
  if (why != quonpicture::Verdict::kFits || !orZero)
    ReportPictureLeftOut(
        path.c_str(), why == quonpicture::Verdict::kFits ? quonpicture::Verdict::kNotPicture : why);
}

int AddFull(Widget parent, WidRec *w) {
  if (!parent) return 0;
  std::vector<Arg> args;
  TypeAddGeometry(args, w, true);
  // Stores the record's address in the widget, so the record has to stay at that address while the
  // preview exists.
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  /* The preview always shows the push-button shadow. */
  TypeAddArg(args, XmNpushButtonEnabled, True);
  TypeAddArg(args, XmNshadowType, PayloadInt(w, PIXBUT_SHADOW_WORD));
  // Marks where this function's own arguments end. The user's resources are appended from here,
  // and FreeResourceArgs gets both bounds to tell them from the fixed ones. With three resources
  // the array grows by 2 * 3 + 2 = 8 slots.
  Cardinal fixed = static_cast<Cardinal>(args.size());
  Cardinal count = fixed;
  /* room for the user's resources and the one QCreatePixmapButton adds */
  args.resize(fixed + 2 * static_cast<size_t>(CountResources(w)) + 2);
  SetResourceArgs(w, args.data(), &count);
  w->Live = QCreatePixmapButton(parent, const_cast<char *>("Pixmapbutton"), PayloadText(w, PIXBUT_FILE_WORD), args.data(),
                                count);
  // Released after the widget is created, because creation still reads these values.
  FreeResourceArgs(w, args.data(), fixed, count);
  w->Outer = nullptr;
  if (!w->Live) return 0;
  /* The runtime's reader leaves a picture it refuses out quietly. */
  ReportPictureRefused(PayloadText(w, PIXBUT_FILE_WORD), true);
  // Overrides the button's own binding for a press of mouse button 2 with one that has no actions.
  XtOverrideTranslations(w->Live, XtParseTranslationTable("<Btn2Down>:   "));
  return 1;
}

/* ---- the attribute page ------------------------------------------------ */

/* Page slots: "Pushbutton Enabled" and "Recompute size" in PageFlags[0..1],
   the file name in PageFields[0], the shadow toggles in StyleToggles. */
Widget &PushToggle(AttrDialogRec *r) { return r->PageFlags[0]; }
Widget &SizeToggle(AttrDialogRec *r) { return r->PageFlags[1]; }
Widget &FileField(AttrDialogRec *r) { return r->PageFields[0]; }

int AddDialog(Widget form, WidRec *w, MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  // A page implies a message, so past this test m is used without a check; its widget and
  // helpButton may still be null.
  if (!form || !r) return 0;
  PushToggle(r) = CreateToggleAt(form, 1, 14, PUSH_ENABLED, True);
  SizeToggle(r) = CreateToggleAt(form, 17, 14, RECOMPUTE_SIZE, False);
  Widget choose = CreatePushAt(form, 17, 23, 8, 11, LOAD_PIX);
  FileField(r) = CreateTextAt(form, 24, 38, 8, 300);
  // Ties the chooser button's top and bottom to the text field, so both share one height. This has
  // to wait until the field exists, which is why it is not part of creating the button.
  XtVaSetValues(choose, XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, FileField(r),
                XmNbottomAttachment, XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget, FileField(r),
                nullptr);
  PicButShadowBox(form, r);

  // Here m->widget is the page's OK button, whereas in SetWidget the same member is the live
  // preview.
  if (m->widget) XtAddCallback(m->widget, XmNactivateCallback, HostOkCb(), w);
  ExtraChooserButton(choose, FileField(r), &kChooser);
  // Return moves the focus from the identifier to the file name and from there to OK; a missing
  // identifier field or OK button just drops its link.
  if (r->IdField) XtAddCallback(r->IdField, XmNactivateCallback, HostSetFocusCb(), FileField(r));
  if (m->widget) XtAddCallback(FileField(r), XmNactivateCallback, HostSetFocusCb(), m->widget);
  if (m->helpButton)
    XtAddCallback(m->helpButton, XmNactivateCallback, HostHelpPageCb(),
                  const_cast<char *>("Grafik.html"));

  switch (HostGetCommand()) {
    case PURPOSE_NEW:
      // The push toggle is not touched for a new button and keeps the state it was created with.
      PicButShowShadow(r, XmSHADOW_ETCHED_IN);
      XmToggleButtonSetState(SizeToggle(r), True, False);
      PageShowNewNames(r, w, "drawnButton");
      break;
    case PURPOSE_EDIT:
      PicButShowShadow(r, PayloadInt(w, PIXBUT_SHADOW_WORD));
      PageShowText(FileField(r), File(w));
      PageShowText(r->ResNameField, w->ResName);
      XmToggleButtonSetState(PushToggle(r), PayloadInt(w, PIXBUT_PUSH_WORD) ? True : False, True);
      XmToggleButtonSetState(SizeToggle(r), PayloadInt(w, PIXBUT_SIZE_WORD) ? True : False, False);
      break;
    default:
      break;
  }
  return 1;
}


/* OK onto the live widget: size (the picture's plus 8 with "Recompute
   size"), shadow and push-button shadow in one go; the preview then draws
   the named file, with one drawing callback however often it is edited. */
int SetWidget(Widget parent, WidRec *w, MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  Widget live = m ? m->widget : nullptr;
  // Without a page or a live preview there is nothing to update, and that counts as success.
  if (!r || !IsLiveWidget(live, AT)) return 1;
  // Gives the code below and the expose callback a string in every case, so *file can be read
  // without a null test.
  char *file = PageFieldText(FileField(r));
  if (!file) file = DbgStrdup("", AT);
  std::vector<Arg> args;
  unsigned width = 0, height = 0;
  // Stays 0 when "Recompute size" is off or no file is named, which leads to the branch that keeps
  // the record's size.
  Pixmap picture = 0;
  if (PageToggleState(SizeToggle(r)) && *file)
    picture = QLoadXWD(parent ? parent : live, file);
  if (picture && PicButPixmapSize(XtDisplay(live), picture, &width, &height)) {
    // The 8 leaves 4 pixels on each side if the picture is centred. A 32 by 24 picture gives a 40
    // by 32 button, and a record with Left 10 gets Right 50, so widget and record change together.
    TypeAddArg(args, XmNwidth, static_cast<Dimension>(width + 8));
    TypeAddArg(args, XmNheight, static_cast<Dimension>(height + 8));
    w->Right = w->Left + static_cast<int32_t>(width) + 8;
    w->Bottom = w->Top + static_cast<int32_t>(height) + 8;
  } else {
    // A width or height of 0 becomes 1, since X does not allow windows without extent.
    TypeAddArg(args, XmNwidth, static_cast<Dimension>(GetWidgetWidth(w) ? GetWidgetWidth(w) : 1));
    TypeAddArg(args, XmNheight,
               static_cast<Dimension>(GetWidgetHeight(w) ? GetWidgetHeight(w) : 1));
  }
  // The pixmap was loaded just to be measured; the expose callback loads its own.
  if (picture) XFreePixmap(XtDisplay(live), picture);
  // SetData uses the same fallback, so preview and record agree when no toggle is set.
  TypeAddArg(args, XmNshadowType, PicButShadowType(r, XmSHADOW_IN));
  TypeAddArg(args, XmNpushButtonEnabled, PageToggleState(PushToggle(r)) ? True : False);
  XtSetValues(live, args.data(), static_cast<Cardinal>(args.size()));
  TypeExposeWithFile(live, PixButPreviewExposeCb, file);
  return 1;
}

int SetData(WidRec *w, MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!r) return 1;
  SetPayloadInt(w, PIXBUT_SIZE_WORD, PageToggleState(SizeToggle(r)));
  SetPayloadInt(w, PIXBUT_PUSH_WORD, PageToggleState(PushToggle(r)));
  SetPayloadInt(w, PIXBUT_SHADOW_WORD, PicButShadowType(r, XmSHADOW_IN));
  char *file = PageFieldText(FileField(r));
  // An empty field is stored as null, the form in which the file word counts as unset; the empty
  // string is freed here because nothing else would hold it.
  if (file && !*file) {
    DbgFree(file, AT);
    file = nullptr;
  }
  SetPayloadText(w, PIXBUT_FILE_WORD, file);
  return 1;
}

/* ---- generated code ----------------------------------------------------- */

int Generate(WidRec *w, MsgRec *m) {
  if (!m) return 1;
  FILE *f = m->file;
  // Etched in is the DrawnButton's own default and needs no line. Any other type is written as its
  // number, so XmSHADOW_IN gives "XmNshadowType, 7". Push-button shadow is likewise written only
  // when on.
  if (PayloadInt(w, PIXBUT_SHADOW_WORD) != XmSHADOW_ETCHED_IN)
    WriteCode(f, "  XtSetArg(args[n], XmNshadowType, %d); n++;\n",
              PayloadInt(w, PIXBUT_SHADOW_WORD));
  if (PayloadInt(w, PIXBUT_PUSH_WORD))
    WriteCode(f, "  XtSetArg(args[n], XmNpushButtonEnabled, TRUE); n++;\n");
  GenerateResourceCode(f, w);
  // Without a file the generated call gets a bare NULL; otherwise the name is written as a quoted,
  // escaped literal with the cast in front.
  std::string file =
      TypeTextSet(File(w)) ? NameCast() + ("\"" + CStringLiteralText(File(w)) + "\"")
                           : std::string("NULL");
  WriteCode(f, "  %s = QCreatePixmapButton(%s, %s\"%s\", %s, args, n);\n", w->ID ? w->ID : "",
            TypeParentVariable(w), NameCast(), CStringLiteralText(w->ResName).c_str(),
            file.c_str());
  WriteCode(f, "  XtManageChild(%s);\n\n", w->ID ? w->ID : "");
  return 1;
}

// The null entry is the set-widget slot, which PixButClassMessage fills by calling SetWidget
// directly.
const ExtraHandlers kHandlers = {WT_PIX_BUT, New,     PicButCreateBare, AddFull, AddDialog,
                                 nullptr,    SetData, Generate,         &kTables};

}  // namespace

const PayloadTable kPixButPayload = {"pix_but", PIXBUT_WORDS, kPixButFields,
                                     PayloadFieldCount(kPixButFields)};

/* The picture is read again at each exposure and its pixmap freed once
   drawn. */
void PixButPreviewExposeCb(Widget w, XtPointer client, XtPointer call) {
  auto *file = static_cast<char *>(client);
  if (!w) return;
  // Before the widget is realized it has no window to draw in.
  if (!XtWindow(w)) {
    XtWarning("PixmapButtonCb: Parent not realized");
    return;
  }
  if (!XtIsManaged(w)) {
    XtWarning("PixmapButtonCb: Parent is not managed");
    return;
  }
  if (!TypeTextSet(file)) return;
  Pixmap picture = QLoadXWD(w, file);
  if (!picture) {
    ReportPictureRefused(file, false);
    return;
  }
  // The pointer carries the pixmap's id itself, not the address of a variable. The pixmap has to
  // live until this call returns, so it is freed after it.
  QDrawnButtonExposeCb(w, reinterpret_cast<XtPointer>(static_cast<uintptr_t>(picture)), call);
  XFreePixmap(XtDisplay(w), picture);
}

// Adds neither picture nor shadow settings, so it works for a record whose payload is still empty.
// The widget comes back unmanaged, as XmCreate functions leave it.
int PicButCreateBare(Widget parent, WidRec *w) {
  if (!parent || !w) return 0;
  std::vector<Arg> args;
  TypeAddGeometry(args, w, true);
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  w->Live = XmCreateDrawnButton(parent, const_cast<char *>("drawnButton"), args.data(),
                                static_cast<Cardinal>(args.size()));
  w->Outer = nullptr;
  return w->Live ? 1 : 0;
}

// Fills StyleToggles in the order of kShadows, with tops 23, 26, 29 and 32. PicButShowShadow and
// PicButShadowType read these slots, so the box has to be built before either is called.
void PicButShadowBox(Widget form, AttrDialogRec *r) {
  Widget frame = CreateFrameAt(form, 22, 38, 23, 33, SHADOW);
  Widget box = CreateRadioBoxAt(frame, 22, 38, 23, -1);
  for (int i = 0; i < 4; i++)
    r->StyleToggles[i] = CreateToggleAt(box, 22, 23 + 3 * i, kShadowLabels[i], False);
}

// The notify argument is True so that the radio box hears of the change and clears the toggle set
// before; setting it silently could leave two set.
void PicButShowShadow(AttrDialogRec *r, int shadow) {
  for (int i = 0; i < 4; i++)
    if (shadow == kShadows[i]) XmToggleButtonSetState(r->StyleToggles[i], True, True);
}

int PicButShadowType(AttrDialogRec *r, int none) {
  for (int i = 0; i < 4; i++)
    if (PageToggleState(r->StyleToggles[i])) return kShadows[i];
  return none;
}

// XGetGeometry serves pixmaps as well as windows but insists on filling the root, position, border
// and depth, which are dropped here. Rely on width and height only when the result is true.
bool PicButPixmapSize(Display *dpy, Pixmap pixmap, unsigned *width, unsigned *height) {
  Window root;
  int x, y;
  unsigned border, depth;
  return XGetGeometry(dpy, pixmap, &root, &x, &y, width, height, &border, &depth) != 0;
}

/* Save, load, copy and free go through the payload table (base handler). */
int PixButClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m) {
  if (!w) return 0;
  // Handled ahead of the table because SetWidget needs the parent, for loading the picture, and
  // the record, for its new bounds.
  if (msg == MSG_SET_WIDGET) return SetWidget(parent, w, m);
  return ExtraDispatch(kHandlers, msg, parent, w, m);
}
