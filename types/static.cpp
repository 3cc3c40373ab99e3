/*
 * Provides the static container, a Motif form whose children are placed by left and top offsets,
 * and the form-container code it is built on. StaticClassMessage passes a FormType table to
 * StaticFormClassMessage, which calls the table's functions for creating and placing and the
 * Static functions for new records, the page and generated code. Settings live in the payload, in
 * the record's pixmap fields and in the container's CtRec, which leads to the frame and the
 * parent. StaticAddFormPage leaves the option menu in g_option for StaticReadFormPage, so the page
 * must be built before it is read.
 */
#include "types/static.h"

#include "types/host.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/formrows.h"
#include "model/codenames.h"
#include "model/codewriter.h"
#include "model/geometry.h"
#include "model/resname.h"
#include "model/resources.h"
#include "types/manager.h"
#include "types/pagekit.h"
#include "types/toggle.h"
#include "types/typekit.h"
#include "types/typetable.h"
#include <Xm/Form.h>
#include <Xm/Scale.h>
#include <Xm/ToggleB.h>
#include <Xm/XQuon.h>

#include <vector>

#define AT __FILE__, __LINE__

// Stands outside the unnamed namespace because the header declares it extern. Its length must stay
// equal to FORM_CALLBACK_COUNT, 5, which is sent along with it.
const char *const kFormCallbacks[] = {"focusCallback", "destroyCallback", "helpCallback",
                                      "mapCallback", "unmapCallback"};

namespace {

enum { kGridWord = 0, kStaticWords = 1 };

const PayloadField kStaticFields[] = {
    {"Static.Grid", kGridWord, PAYLOAD_INT, 0, 1},
};

// The scale runs to 100 and there is no resize toggle. The second 0 is the resize word; it is not
// used while withResize is 0, and would otherwise name the grid word.
const FormPage kStaticPage = {kGridWord, 100, 0, 0, "Widgets_Container.html#1102"};

/* The option menu of the open page, read back on OK. */
Widget g_option = nullptr;

/* The container's own CtRec. */
CtRec *OwnCt(const WidRec *w) { return w && w->Owner && w->Owner->Self == w ? w->Owner : nullptr; }

// XtSetArg stores the name pointer and does not copy the text, so `name` has to outlive the
// argument list; the XmN names do.
void AddArg(std::vector<Arg> &args, const char *name, XtArgVal value) {
  Arg a;
  XtSetArg(a, const_cast<char *>(name), value);
  args.push_back(a);
}

// Dimension is unsigned, so a negative size would wrap to a huge one: -3 gives 1 here instead of
// 65533.
Dimension AtLeastOne(int value) { return static_cast<Dimension>(value > 0 ? value : 1); }

/* The bare frame and form while the container is placed. */
int CreateBare(Widget parent, WidRec *w, MsgRec *m) {
  // The frame comes first because it is the parent of the form. If it cannot be made, the record's
  // Live and Outer are left as they were.
  Widget frame = ManagerCreateFrame(parent, w, m);
  if (!frame) return 0;
  std::vector<Arg> args;
  /* The frame takes the drawn rectangle: the form fills it within its
     shadow. */
  Dimension width = 0, height = 0;
  ManagerInnerSize(w, &width, &height);
  AddArg(args, XmNwidth, width);
  AddArg(args, XmNheight, height);
  AddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  // With XmRESIZE_NONE the form keeps its size when children are added or changed, so the drawn
  // rectangle stays in force.
  AddArg(args, XmNresizePolicy, XmRESIZE_NONE);
  w->Live = XmCreateForm(frame, const_cast<char *>("form"), args.data(),
                         static_cast<Cardinal>(args.size()));
  w->Outer = w->Live;
  return w->Live ? 1 : 0;
}

/* The full preview: frame, form, children, next sibling, first sub. */
int AddFull(Widget parent, WidRec *w, MsgRec *m) {
  CtRec *ct = OwnCt(w);
  WidRec *frame = ct ? ct->Frame : nullptr;
  // The frame's record is built through its own class message, which must succeed first:
  // frame->Live is the parent of the form below.
  if (!frame || !ClassMessage(MSG_ADD_WIDGET, parent, frame, m)) {
    XtWarning("ERROR IN MSG_ADD_WIDGET (static)");
    return 0;
  }
  // The size is measured from the frame's upper left corner and then reduced by 4. With the
  // frame's left at 10 and the right edge at 210, the width is 200 and the form gets 196.
  int width = w->Right - frame->Left;
  int height = w->Bottom - frame->Top;
  std::vector<Arg> args;
  AddArg(args, XmNwidth, AtLeastOne(width - 4));
  AddArg(args, XmNheight, AtLeastOne(height - 4));
  AddArg(args, XmNresizePolicy, XmRESIZE_NONE);
  AddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  // `fixed` marks the end of the four arguments set here. SetResourceArgs writes through a raw
  // pointer that cannot grow the vector, so room is made first: 3 resources give 4 + 6 + 30 = 40
  // slots.
  Cardinal fixed = static_cast<Cardinal>(args.size());
  Cardinal count = fixed;
  args.resize(fixed + 2 * static_cast<size_t>(CountResources(w)) + 30);
  SetResourceArgs(w, args.data(), &count);
  w->Live = XmCreateForm(frame->Live, const_cast<char *>("form"), args.data(), count);
  // The resource values must stay valid until XmCreateForm has returned. Freeing them before the
  // check of w->Live releases them when creation fails too; `fixed` keeps the form's own arguments
  // out of it.
  FreeResourceArgs(w, args.data(), fixed, count);
  if (!w->Live) return 0;
  w->Outer = w->Live;
  ManagerSetBackgroundPixmap(w);
  return ManagerAddContainer(w);
}

/* MSG_STATIC_POSITION for a child: offsets first, then the size (one call
   that sets both moves a form child but keeps its old size). */
int PlaceChild(WidRec *child, MsgRec *m) {
  Widget target = ManagerPlacedWidget(child);
  if (!IsLiveWidget(target, AT)) return 0;
  // Without a message the child gets both position and size. POS_XY stops after the offsets,
  // POS_XYW adds the width, and the remaining states set width and height.
  int state = m ? m->state : POS_XYWH;
  XtVaSetValues(target, XmNleftOffset, GetWidgetLeft(child), XmNtopOffset, GetWidgetTop(child),
                nullptr);
  if (state == POS_XY) return 1;
  if (state == POS_XYW)
    XtVaSetValues(target, XmNwidth, AtLeastOne(static_cast<int>(GetWidgetWidth(child))), nullptr);
  else
    XtVaSetValues(target, XmNwidth, AtLeastOne(static_cast<int>(GetWidgetWidth(child))), XmNheight,
                  AtLeastOne(static_cast<int>(GetWidgetHeight(child))), nullptr);
  return 1;
}

/* MSG_STATIC_GENERATE_POSITION for a child. */
int GenerateChildPosition(WidRec *child, MsgRec *m) {
  if (!m) return 0;
  FILE *f = m->file;
  int state = m->state;
  int x = GetWidgetLeft(child), y = GetWidgetTop(child);
  // A default button is written 5 pixels further left and up than drawn: 20, 30 becomes 15, 25.
  // Its width and height follow unchanged.
  if (state == POS_DEFAULT_BUTTON) {
    x -= 5;
    y -= 5;
  }
  WriteCode(f, "  XtSetArg(args[n], XmNx, %d); n++;\n", x);
  WriteCode(f, "  XtSetArg(args[n], XmNy, %d); n++;\n", y);
  if (state == POS_XY) return 1;
  // POS_XYH drops the width and POS_XYW drops the height; the remaining states write both.
  if (state != POS_XYH)
    WriteCode(f, "  XtSetArg(args[n], XmNwidth, %d); n++;\n", GetWidgetWidth(child));
  if (state != POS_XYW)
    WriteCode(f, "  XtSetArg(args[n], XmNheight, %d); n++;\n", GetWidgetHeight(child));
  return 1;
}

/* The frame group's toggle and the grid scale of the open page. */
Widget &ShowFrameToggle(AttrDialogRec *r) { return r->PageToggle; }
Widget &GridScale(AttrDialogRec *r) { return r->PageField; }
Widget &PixmapField(AttrDialogRec *r) { return r->PageFields[0]; }
// Filled only for pages with withResize, so code that uses it tests that flag first.
Widget &ResizeToggle(AttrDialogRec *r) { return r->PageExtraToggle; }

}  // namespace

const PayloadTable kStaticPayload = {"static", kStaticWords, kStaticFields,
                                     PayloadFieldCount(kStaticFields)};

int StaticNewForm(WidRec *w, int gridWord, int grid) {
  if (!w) return 0;
  // Each edge is tested on its own, so a container that already has a right edge of 300 but no
  // bottom becomes 300 by 500 when it starts at 0, 0.
  if (w->Right == 0) w->Right = 500;
  if (w->Bottom == 0) w->Bottom = 500;
  TypeNameIfUnnamed(w, "form");
  w->IncPix = 1;
  if (PayloadInt(w, gridWord) == 0) SetPayloadInt(w, gridWord, grid);
  if (CtRec *ct = OwnCt(w)) ct->ShowFrame = ct->Parent ? 1 : 0;
  w->Active = 1;
  return 1;
}

int StaticAddFormPage(Widget form, WidRec *w, MsgRec *m, const FormPage &page) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!form || !r) return 0;
  CtRec *ct = OwnCt(w);
  // A record without a CtRec of its own is treated as a root too. For a root the frame group is
  // greyed out, in line with StaticNewForm, which shows a frame only for containers that have a
  // parent.
  bool root = !ct || !ct->Parent;
  GridScale(r) = CreateScaleAt(form, 24, 26, 0, page.scaleMaximum, 20, STATIC_SCALE_LABEL);
  Widget group = CreateFrameAt(form, 1, 16, 13, 17, FRAME);
  Widget inner = CreateFormAt(group, -1, -1, -1, -1, 100);
  ShowFrameToggle(r) = CreateToggleAt(inner, 1, 1, SHOW_FRAME, True);
  Widget options = CreatePushAt(inner, 50, 95, 1, 80, FRAME_OPTIONS);
  if (root) XtSetSensitive(group, False);
  Widget pixButton = CreatePushAt(form, 17, 23, 8, 10, CONTAINER_PIXMAP);
  PixmapField(r) = CreateTextAt(form, 24, 38, 8, 255);
  // Tying top and bottom to the same edges of the text field gives the button the field's height.
  // The field must therefore be created before this call.
  XtVaSetValues(pixButton, XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, PixmapField(r),
                XmNbottomAttachment, XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget, PixmapField(r),
                nullptr);
  KeepWidget(&g_option, PagePixmapOptionMenu(form, 22, 38, 19, 1));
  if (page.withResize) {
    ResizeToggle(r) = CreateToggleAt(form, 17, 14, DYNA_RESIZE, False);
    // The toggle is shown but greyed out when the parent's type number is above 2000, as with the
    // selection box root, 2002.
    if (ct && ct->Parent && ct->Parent->Self && ct->Parent->Self->Typ > 2000)
      XtSetSensitive(ResizeToggle(r), False);
  }

  if (m->widget) XtAddCallback(m->widget, XmNactivateCallback, HostOkCb(), w);
  XtAddCallback(options, XmNactivateCallback, HostEditFrameCb(), w);
  if (r->IdField && m->widget)
    XtAddCallback(r->IdField, XmNactivateCallback, HostSetFocusCb(), m->widget);
  if (m->helpButton)
    XtAddCallback(m->helpButton, XmNactivateCallback, HostHelpPageCb(), const_cast<char *>(page.help));
  XtAddCallback(pixButton, XmNactivateCallback, ToggleChoosePixmapCb, PixmapField(r));

  switch (HostGetCommand()) {
    case PURPOSE_NEW:
      TypeNameIfUnnamed(w, "form");
      PageShowText(r->ResNameField, w->ResName);
      PageShowText(r->IdField, w->ID);
      break;
    case PURPOSE_EDIT: {
      int value = PayloadInt(w, page.gridWord);
      // The value is clamped to the scale's range before it is shown. A stored 150 appears as 100
      // on the static page, and 100 is what StaticReadFormPage then stores.
      if (value < 0) value = 0;
      if (value > page.scaleMaximum) value = page.scaleMaximum;
      XmScaleSetValue(GridScale(r), value);
      XmToggleButtonSetState(ShowFrameToggle(r), ct && ct->ShowFrame ? True : False, False);
      PageShowText(r->ResNameField, w->ResName);
      PageShowText(PixmapField(r), w->BgPixmap);
      if (!w->IncPix) QOptionSetIndex(g_option, 2);
      if (page.withResize)
        XmToggleButtonSetState(ResizeToggle(r), PayloadInt(w, page.resizeWord) ? True : False,
                               False);
      break;
    }
    default:
      break;
  }
  return 1;
}

int StaticReadFormPage(WidRec *w, MsgRec *m, const FormPage &page) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!r) return 1;
  int value = 0;
  if (IsLiveWidget(GridScale(r), AT)) XmScaleGetValue(GridScale(r), &value);
  SetPayloadInt(w, page.gridWord, value);
  if (page.withResize) SetPayloadInt(w, page.resizeWord, PageToggleState(ResizeToggle(r)));
  if (CtRec *ct = OwnCt(w)) {
    // The flag is kept in the CtRec for the generator, while the live frame is changed at once
    // through its shadow: 2 when shown, 0 when hidden.
    ct->ShowFrame = PageToggleState(ShowFrameToggle(r));
    ManagerSetFrameShadow(w, ct->ShowFrame ? 2 : 0);
  }
  w->IncPix = PagePixmapIncluded(g_option);
  OwnedText pixmap(PageFieldText(PixmapField(r)));
  DBG_REPLACE(&w->BgPixmap, pixmap.get());
  return 1;
}

int StaticGenerateForm(WidRec *w, MsgRec *m) {
  if (!m) return 1;
  FILE *f = m->file;
  CtRec *ct = OwnCt(w);
  bool root = !ct || !ct->Parent;
  // The context is saved because the frame branch lends m->state to the position message and has
  // to put it back.
  int context = m->state;
  const char *parentVar = "";
  // A nested form is created in its parent's variable. A root uses "parent" in the GEN_MAIN_ROOT
  // context and "MainShell" otherwise. The frame branch below replaces either choice with the
  // frame's variable.
  if (!root)
    parentVar = ct->Parent->Self && ct->Parent->Self->ID ? ct->Parent->Self->ID : "";
  else
    parentVar = context == GEN_MAIN_ROOT ? "parent" : "MainShell";
  // XmNnoResize belongs to XmBulletinBoard, from which XmForm derives, so the root form itself can
  // carry it.
  bool noResize = root && m->dialog && m->dialog->ResD == 0;
  // With a frame, its code is written first and uses up the arguments gathered so far. The n=0
  // line then starts a new list for the form, so that the frame's arguments do not reach it.
  if (ct && ct->ShowFrame && context != GEN_MAIN_ROOT && ct->Frame) {
    if (!ClassMessage(MSG_GENERATE_WIDGET, nullptr, ct->Frame, m))
      XtWarning("Undef Function in MSG_GENERATE_WIDGET");
    WriteCode(f, "  n=0;\n");
    if (noResize) WriteCode(f, "  XtSetArg(args[n], XmNnoResize, TRUE); n++;\n");
    m->state = 0;
    ClassMessage(MSG_GENERATE_POSITION, nullptr, w, m);
    m->state = context;
    ManagerGenerateBackgroundPixmap(m, w);
    GenerateResourceCode(f, w);
    parentVar = ct->Frame->ID ? ct->Frame->ID : "";
  } else {
    // Without a frame, n is not reset and no position is written here, so arguments the generated
    // code has already gathered go to the form itself.
    if (noResize) WriteCode(f, "  XtSetArg(args[n], XmNnoResize, TRUE); n++;\n");
    ManagerGenerateBackgroundPixmap(m, w);
    GenerateResourceCode(f, w);
  }
  WriteCode(f, "  %s = XmCreateForm(%s, %s\"%s\", args, n);\n", w->ID ? w->ID : "", parentVar, NameCast(),
            CStringLiteralText(w->ResName).c_str());
  // A manage value of 4 leaves the form created but unmanaged in the generated code.
  if (m->manage != 4) WriteCode(f, "  XtManageChild(%s);\n\n", w->ID ? w->ID : "");
  return 1;
}

int StaticFormClassMessage(const FormType &type, int msg, Widget parent, WidRec *w, MsgRec *m) {
  if (!w) return 0;
  // These two message numbers come from the type's table at run time, so they cannot be case
  // labels. They are tested before the switch and therefore win over the cases below.
  if (msg == type.positionMsg) return type.place(w, m);
  if (msg == type.generatePositionMsg) return type.generatePosition(w, m);
  switch (msg) {
    case MSG_NONE:
      return 0;
    case MSG_ADD_WIDGET:
      return type.add(parent, w, m);
    case MSG_CREATE_WIDGET:
      return type.create(parent, w, m);
    case MSG_GET_CALLBACKS:
      return MsgAnswerItems(m, kFormCallbacks, FORM_CALLBACK_COUNT);
    case MSG_GET_CALLBACK_COUNT:
      return MsgAnswerCount(m, FORM_CALLBACK_COUNT);
    case MSG_ADD_DIALOG:
      return StaticAddFormPage(parent, w, m, *type.page);
    case MSG_SET_WIDGET:
      ManagerSetBackgroundPixmap(w);
      return 1;
    case MSG_SET_DATA:
      return StaticReadFormPage(w, m, *type.page);
    case MSG_GET_CBS_TYPE:
      return MsgAnswerText(m, "XmAnyCallbackStruct");
    case MSG_GENERATE_WIDGET:
      return StaticGenerateForm(w, m);
    case MSG_GET_DEFAULT_CALLBACK:
      return MsgAnswerText(m, "destroyCallback");
    case MSG_NEW:
      return StaticNewForm(w, type.page->gridWord, type.newGrid);
    default:
      return ClassFallback(type.type, msg, parent, w, m);
  }
}

int StaticClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m) {
  // The values follow the member order of FormType. Swapping AddFull with CreateBare, or
  // PlaceChild with GenerateChildPosition, would still compile, because each pair has the same
  // signature. The 10 is the grid a new container gets when its word is 0.
  static const FormType kStaticType = {WT_STATIC, &kStaticPage,         10,
                                       MSG_STATIC_POSITION, MSG_STATIC_GENERATE_POSITION,
                                       AddFull,    CreateBare,          PlaceChild,
                                       GenerateChildPosition};
  return StaticFormClassMessage(kStaticType, msg, parent, w, m);
}
