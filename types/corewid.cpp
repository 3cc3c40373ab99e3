/*
 * Handles a user widget, whose class is named by the developer and which the designer draws as a
 * bordered XmPrimitive placeholder. CorewidClassMessage answers a message here or hands it to
 * ClassFallback. The class name is the record's one payload field: the page shows and stores it,
 * and Generate writes it into the XtCreateWidget line. The live widget does not depend on it, so a
 * new class changes the generated code but not the drawing.
 */
#include "types/corewid.h"

#include "types/host.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/formrows.h"
#include "model/codewriter.h"
#include "model/geometry.h"
#include "model/resources.h"
#include "types/pagekit.h"
#include "types/typekit.h"
#include "types/typetable.h"
#include <Xm/Form.h>
#include <Xm/Primitive.h>

#include <vector>

#define AT __FILE__, __LINE__

namespace {

/* The class of a user widget whose record names none. */
constexpr const char *kPrimitiveClass = "xmPrimitiveWidgetClass";

const PayloadField kCorewidFields[] = {
    {"CWid.Cpoint", COREWID_CLASS_WORD, PAYLOAD_TEXT, 0, 0, kPrimitiveClass},
};

const char *const kCallbacks[] = {"destroyCallback"};
const char *const kMembers[] = {"int reason", "XEvent *event"};
// Entry i reads the member declared at entry i of kMembers, so both lists must keep the same order
// and length; an index of 2 answers "cbs->event".
const char *const kAccess[] = {"cbs->reason", "cbs->event"};

// Puts XtCreateWidget's arguments into the order of Motif's create functions, so that it can be
// passed where a TypeCreateFn is expected.
Widget CreatePrimitive(Widget parent, String name, ArgList args, Cardinal count) {
  return XtCreateWidget(name, xmPrimitiveWidgetClass, parent, args, count);
}

/* The placeholder of the designer: a primitive with a border, whatever
   class the record names. */
void AddGeometry(std::vector<Arg> &args, WidRec *w) {
  TypeAddArg(args, XmNx, w->Left);
  TypeAddArg(args, XmNy, w->Top);
  // X refuses a window of zero width or height, so a record without a size still gets 1 by 1.
  TypeAddArg(args, XmNwidth, GetWidgetWidth(w) ? GetWidgetWidth(w) : 1);
  TypeAddArg(args, XmNheight, GetWidgetHeight(w) ? GetWidgetHeight(w) : 1);
  TypeAddArg(args, XmNborderWidth, 2);
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
}

int CreateBare(Widget parent, WidRec *w) {
  if (!parent) return 0;
  std::vector<Arg> args;
  AddGeometry(args, w);
  w->Live = CreatePrimitive(parent, const_cast<char *>("userWidget"), args.data(),
                            static_cast<Cardinal>(args.size()));
  // With Outer null, ManagerPlacedWidget falls back to Live when an attachment is applied.
  w->Outer = nullptr;
  return w->Live ? 1 : 0;
}

int AddFull(Widget parent, WidRec *w) {
  if (!parent) return 0;
  std::vector<Arg> args;
  // This is capacity only: a count of 3 reserves 3 * 2 + 30 = 36 slots, and the vector can still
  // grow beyond that.
  args.reserve(static_cast<size_t>(CountResources(w)) * 2 + 30);
  AddGeometry(args, w);
  TypeCreateWithResources(parent, w, "userWidget", CreatePrimitive, args);
  w->Outer = nullptr;
  return w->Live ? 1 : 0;
}

Widget &ClassField(AttrDialogRec *r) { return r->PageText; }

int AddDialog(Widget form, WidRec *w, MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!form || !r) return 0;
  CreateLabelAt(form, 17, 11, CLASS_POINTER);
  ClassField(r) = CreateTextAt(form, 24, 38, 11, 255);
  // Enter leads from the name field to the class field, and from there to the OK button when there
  // is one.
  if (r->IdField) XtAddCallback(r->IdField, XmNactivateCallback, HostSetFocusCb(), ClassField(r));
  if (m->widget) {
    XtAddCallback(ClassField(r), XmNactivateCallback, HostSetFocusCb(), m->widget);
    XtAddCallback(m->widget, XmNactivateCallback, HostOkCb(), w);
  }
  if (m->helpButton)
    XtAddCallback(m->helpButton, XmNactivateCallback, HostHelpPageCb(),
                  const_cast<char *>("Widgets_New.html#4700"));
  switch (HostGetCommand()) {
    case PURPOSE_NEW:
      PageShowNewNames(r, w, "userWidget");
      break;
    case PURPOSE_EDIT:
      PageShowText(ClassField(r), PayloadText(w, COREWID_CLASS_WORD));
      PageShowText(r->ResNameField, w->ResName);
      break;
    default:
      break;
  }
  return 1;
}

/* The class pointer is C code of the developer's, like a callback body:
   written as it stands. */
int Generate(WidRec *w, MsgRec *m) {
  if (!m) return 1;
  FILE *f = m->file;
  // A missing class is filled in on the record itself, not just in the output, so the page shows
  // the default when it is next opened for editing.
  if (!TypeTextSet(PayloadText(w, COREWID_CLASS_WORD)))
    SetPayloadText(w, COREWID_CLASS_WORD, DbgStrdup(kPrimitiveClass, AT));
  // Must come before the create line, which passes the generated args and n as they stand at that
  // point.
  GenerateResourceCode(f, w);
  WriteCode(f, "  %s = XtCreateWidget(\"%s\", %s, %s, args, n);\n", w->ID ? w->ID : "",
            CStringLiteralText(w->ResName).c_str(), PayloadText(w, COREWID_CLASS_WORD),
            TypeParentVariable(w));
  WriteCode(f, "  XtManageChild(%s);\n\n", w->ID ? w->ID : "");
  return 1;
}

}  // namespace

const PayloadTable kCorewidPayload = {"corewid", COREWID_WORDS, kCorewidFields,
                                      PayloadFieldCount(kCorewidFields)};

/* Save, load, copy and free go through the payload table (base handler). */
int CorewidClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m) {
  if (!w) return 0;
  switch (msg) {
    case MSG_NONE:
      return 0;
    case MSG_NEW:
      TypeNameRecord(w, "userWidget");
      return 1;
    case MSG_CREATE_WIDGET:
      return CreateBare(parent, w);
    case MSG_ADD_WIDGET:
      return AddFull(parent, w);
    case MSG_ADD_DIALOG:
      return AddDialog(parent, w, m);
    case MSG_SET_WIDGET:
      /* The placeholder stays as it is, whatever class was named. */
      if (m && IsLiveWidget(m->widget, AT)) XtSetValues(m->widget, nullptr, 0);
      return 1;
    case MSG_SET_DATA:
      if (m && m->page) SetPayloadText(w, COREWID_CLASS_WORD, PageFieldText(ClassField(m->page)));
      return 1;
    case MSG_GENERATE_WIDGET:
      return Generate(w, m);
    case MSG_GET_CALLBACKS:
      return MsgAnswerItems(m, kCallbacks, 1);
    case MSG_GET_CALLBACK_COUNT:
      return MsgAnswerCount(m, 1);
    case MSG_GET_CBS_TYPE:
      return MsgAnswerText(m, "XmAnyCallbackStruct");
    case MSG_GET_CBS_MEMBERS:
      return MsgAnswerItems(m, kMembers, 2);
    case MSG_GET_CBS_MEMBER:
      return MsgAnswerIndexed(m, kAccess, 2);
    case MSG_GET_CBS_MEMBER_COUNT:
      return MsgAnswerCount(m, 2);
    default:
      // ClassFallback skips this type's own handler; sending the message through ClassMessage
      // again would come straight back here.
      return ClassFallback(WT_USER_WIDGET, msg, parent, w, m);
  }
}
