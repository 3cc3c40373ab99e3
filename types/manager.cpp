/*
 * Supplies the base behaviour for manager records: ManagerClassMessage answers the generic
 * messages and sends the rest of the work to the functions below it. Positions are not computed
 * here but forwarded to the handler of the type that holds the record. OwnCt and HoldingCt
 * separate a container's own record from a record merely placed in it, and most decisions about
 * parents rest on them. ManagerAddContainer builds the live preview along the Widgets, Next and
 * Subs links, and ManagerDestroyContainer takes it down along the same links. The last functions
 * write code that creates pixmaps.
 */
#include "types/manager.h"

#include "types/host.h"
#include "foundation/windows.h"
#include "foundation/dbg.h"
#include "model/codenames.h"
#include "model/codewriter.h"
#include "model/geometry.h"
#include "model/namecheck.h"
#include "model/pictureinclude.h"
#include "model/project.h"
#include "model/resources.h"
#include "types/typekit.h"
#include "types/typetable.h"
#include <Xm/XQuon.h>

#include <string>

#define AT __FILE__, __LINE__

namespace {

// Runs parallel to kCbsAccess: the same index gives a member's declaration and the expression that
// reads it. The count 2 is repeated in the three answers of ManagerClassMessage.
const char *const kCbsMembers[] = {"int reason", "XEvent *event"};
const char *const kCbsAccess[] = {"cbs->reason", "cbs->event"};

/* A live Xt object, realized or not, that is not being destroyed. */
bool IsLive(Widget w) {
  int status = GetWidgetStatus(w);
  return status == 1 || status == -4;
}

/* The container's own CtRec when the record is a container's own record. */
CtRec *OwnCt(const WidRec *w) {
  // Owner alone does not tell the cases apart, because a container's record points to its own
  // CtRec and a plain child points to its holder's. The test Owner->Self == w decides which of the
  // two it is.
  return w && IsContainerType(w->Typ) && w->Owner && w->Owner->Self == w ? w->Owner : nullptr;
}

/* The container that holds the record (null for a dialog's root). */
CtRec *HoldingCt(const WidRec *w) {
  if (!w) return nullptr;
  // For a container's own record Owner would be the container itself, so the holder is one step
  // further up.
  if (CtRec *own = OwnCt(w)) return own->Parent;
  return w->Owner;
}

/* The live widget, managed, with the designer's crossing handlers. */
void ManageLive(WidRec *w) {
  if (!w || !w->Live) return;
  XtManageChild(w->Live);
  HostAddCrossingHandlers(w->Live);
}

/* MSG_ADD_WIDGET under the parent, then managed; false after the warning. */
bool AddManaged(WidRec *w, Widget parent) {
  // The message goes out with a null MsgRec, so the handlers reached this way get no page, file or
  // state.
  if (!ClassMessage(MSG_ADD_WIDGET, parent, w, nullptr)) {
    XtWarning("ERROR IN ADD WIDGETS (FROM: STATIC)");
    return false;
  }
  ManageLive(w);
  return true;
}

}  // namespace

std::string ManagerPixmapDataName(const char *path) { return PictureDataName(path); }

namespace {

/* The live widget that holds the container's next sibling: the parent
   container's, or for a dialog's roots the one that holds this root's
   frame. */
Widget SiblingParent(WidRec *w) {
  // Not checked for null: the caller must already know that OwnCt(w) succeeds, as
  // ManagerAddContainer does.
  CtRec *ct = OwnCt(w);
  if (ct->Parent && ct->Parent->Self) return ct->Parent->Self->Live;
  // With a frame around the container, the live widget's parent would be taken from inside the
  // frame. The sibling belongs next to the frame, so the frame's parent is used.
  Widget held = ct->Frame && ct->Frame->Live ? ct->Frame->Live : w->Live;
  return held ? XtParent(held) : nullptr;
}

}  // namespace

// Answers 0 for a record without a holder, such as a dialog's root.
int32_t ManagerParentType(const WidRec *w) {
  CtRec *ct = HoldingCt(w);
  return ct && ct->Self ? ct->Self->Typ : 0;
}

int ManagerClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m) {
  // Has to come before the type lookup, which reads w->Typ.
  if (!w) return 0;
  /* The payload fields of the record's own type, when it has a table. */
  const TypeEntry *e = FindTypeEntry(w->Typ);
  const PayloadTable *payload = e ? e->payload : nullptr;
  switch (msg) {
    case MSG_SAVE_WIDGETS:
      SavePayload(payload, w);
      return 1;
    case MSG_LOAD_WIDGETS:
      LoadPayload(payload, w);
      return 1;
    case MSG_GENERATE_WIDGET:
      // The base writes no code of its own but reports the message as handled.
      return 1;
    case MSG_GET_DEFAULT_CALLBACK:
      return MsgAnswerText(m, "activateCallback");
    case MSG_GET_CBS_MEMBERS:
      return MsgAnswerItems(m, kCbsMembers, 2);
    case MSG_GET_CBS_MEMBER:
      return MsgAnswerIndexed(m, kCbsAccess, 2);
    case MSG_GET_CBS_MEMBER_COUNT:
      return MsgAnswerCount(m, 2);
    case MSG_GET_CLASS_NAME:
      return MsgAnswerText(m, "manager");
    case MSG_SET_POSITION:
      return ManagerSetPosition(w, m);
    case MSG_NEW:
      return ManagerNew(w, m);
    case MSG_GENERATE_POSITION:
      return ManagerGeneratePosition(w, m);
    case MSG_FREE_DATA:
      FreePayload(payload, w);
      return 1;
    case MSG_DESTROY_WIDGET:
      return ManagerDestroyWidget(w);
    case MSG_REDISPLAY:
      return ManagerRedisplay(parent, w, m);
    case MSG_COPY_DATA:
      /* Without a table the sender copies the plain words itself. */
      if (!payload) return 0;
      // A message without a copy target copies nothing and still answers 1, because the type does
      // have a table.
      if (m && m->copy) CopyPayload(payload, w, m->copy, m->copyKeepLive ? 1 : 0);
      return 1;
    default:
      return 0;
  }
}

int ManagerSetPosition(WidRec *w, MsgRec *m) {
  if (!m) {
    XtWarning("ManagerSetPosition: MSG is NULL !!!");
    return 0;
  }
  // The default is written into the caller's message and stays there after the call.
  if (m->state == 0) m->state = POS_XYWH;
  // The holder's type picks the handler, not the record's own: a button in a 1005 container goes
  // to the 1005 handler.
  int32_t parentType = ManagerParentType(w);
  switch (parentType) {
    case 1002:
    case 1008:
      return ClassSendToType(parentType, MSG_STATIC_POSITION, nullptr, w, m);
    case 1003:
      return ClassSendToType(1003, MSG_DYNAMIC_POSITION, nullptr, w, m);
    case 2001:
    case 2002:
    case 2003:
    case 2004:
      // Overrides whatever state the caller asked for, since children of these four types are
      // placed by the 1003 handler in its box-child mode.
      m->state = POS_BOX_CHILD;
      return ClassSendToType(1003, MSG_DYNAMIC_POSITION, nullptr, w, m);
    case 1005:
      return ClassSendToType(1005, MSG_ROWCOL_POSITION, nullptr, w, m);
    case WT_PANED:
      return ClassSendToType(WT_PANED, MSG_PANED_POSITION, nullptr, w, m);
    case 1004:
    case 1009:
      // For these holders no position message is sent, and the request counts as done.
      return 1;
    default:
      return 0;
  }
}

int ManagerGeneratePosition(WidRec *w, MsgRec *m) {
  if (!w || !m) return 0;
  if (m->state == 0) m->state = POS_XYWH;
  int32_t parentType = ManagerParentType(w);
  // A root has no holder, so ManagerParentType gave 0 and the switch would end in the warning. Its
  // own type is used instead: a root of type 1003 gets MSG_DYNAMIC_GENERATE_POSITION.
  if (!HoldingCt(w) && OwnCt(w)) parentType = w->Typ; /* a dialog's root */
  switch (parentType) {
    case 1002:
    case 1007:
    case 1008:
      return ClassSendToType(parentType, MSG_STATIC_GENERATE_POSITION, nullptr, w, m);
    case 1003:
    case 2001:
    case 2002:
    case 2003:
    case 2004:
      // The box types share the 1003 handler here too, but the state stays as the message had it;
      // ManagerSetPosition replaces it.
      return ClassSendToType(1003, MSG_DYNAMIC_GENERATE_POSITION, nullptr, w, m);
    case 1005:
      return ClassSendToType(1005, MSG_ROWCOL_GENERATE_POSITION, nullptr, w, m);
    case WT_PANED:
      return ClassSendToType(WT_PANED, MSG_PANED_GENERATE_POSITION, nullptr, w, m);
    case 1004:
    case 1009:
      return 1;
    default:
      XtWarning("ERROR IN ManagerGeneratePosition");
      return 0;
  }
}

int ManagerNew(WidRec *w, MsgRec *m) {
  if (!w) return 0;
  // Stands in when the caller has no message, because the class name query needs somewhere to put
  // its answer.
  MsgRec local{};
  MsgRec *msg = m ? m : &local;
  // The caller's text is set aside and cleared, so that an old value cannot pass for the class
  // name, and it is put back after the query.
  char *before = msg->text;
  msg->text = nullptr;
  char *name = nullptr;
  if (ClassMessage(MSG_GET_CLASS_NAME, nullptr, w, msg) && msg->text) {
    name = msg->text; /* the record takes the answer over */
    msg->text = nullptr;
  }
  msg->text = before;
  DbgFree(w->ResName, AT);
  w->ResName = name ? name : DbgStrdup("Quon", AT);
  // An ID that is already set is kept; only a missing or empty one is replaced. MakeVarName still
  // sees the record with its old ID, which is freed afterwards.
  if (!w->ID || !*w->ID) {
    char *fresh = MakeVarName(w);
    DbgFree(w->ID, AT);
    w->ID = fresh;
  }
  w->Active = 1;
  return 1;
}

int ManagerAddContainer(WidRec *w) {
  CtRec *ct = OwnCt(w);
  if (!ct) return 0;
  // The first child that cannot be added ends the build with 0. Children added before it stay, and
  // the container itself is not managed.
  for (WidRec *child = ct->Widgets; child; child = child->Next)
    if (!AddManaged(child, w->Live)) return 0;
  CtRec *parent = ct->Parent;
  // Under a paned parent the next sibling is not added from here. ManagerDestroyContainer makes
  // the same test, and the two must stay in step.
  bool inPaned = parent && parent->Self && parent->Self->Typ == WT_PANED;
  if (!inPaned && ct->Next && ct->Next->Self && !AddManaged(ct->Next->Self, SiblingParent(w)))
    return 0;
  if (ct->Subs && ct->Subs->Self) {
    WidRec *sub = ct->Subs->Self;
    // AddManaged is not used here because the work window has to be set between adding the
    // sub-container and managing it.
    if (!ClassMessage(MSG_ADD_WIDGET, w->Live, sub, nullptr)) {
      XtWarning("ERROR IN ADD WIDGETS (FROM: STATIC)");
      return 0;
    }
    // The frame is passed, not the widget inside it, because the frame is the outer one of the
    // two.
    if (w->Typ == 1007 && w->Live && ct->Subs->Frame && ct->Subs->Frame->Live)
      XtVaSetValues(w->Live, XmNworkWindow, ct->Subs->Frame->Live, nullptr);
    ManageLive(sub);
  }
  // Runs after the children were added, so that their live widgets exist when attachments are
  // applied.
  if (w->Typ == 1003) ManagerApplyAttachments(w);
  // Managing the container last lets it lay out its children together rather than once per child.
  ManageLive(w);
  return 1;
}

Widget ManagerCreateFrame(Widget parent, WidRec *w, MsgRec *m) {
  CtRec *ct = OwnCt(w);
  if (!ct) return nullptr;
  WidRec *frame = DBG_NEW(WidRec);
  if (!frame) return nullptr;
  frame->Left = w->Left;
  frame->Top = w->Top;
  frame->Typ = WT_FRAME;
  // Owner->Self is the container's record and not this one, so OwnCt answers null for the frame
  // and HoldingCt answers the container it surrounds.
  frame->Owner = ct;
  // On failure only the new record is freed, and ct->Frame keeps what it had.
  if (!ClassMessage(MSG_CREATE_WIDGET, parent, frame, nullptr)) {
    XtWarning("Undef Function in MSG_CREATE_WIDGET");
    DbgFree(frame, AT);
    return nullptr;
  }
  ClassMessage(MSG_NEW, parent, frame, m);
  if (ct->Frame && ct->Frame != frame) {
    /* A container has one frame record: the one it had goes. */
    ClassMessage(MSG_FREE_DATA, nullptr, ct->Frame, nullptr);
    DbgFree(ct->Frame->ID, AT);
    DbgFree(ct->Frame->ResName, AT);
    DbgFree(ct->Frame, AT);
  }
  ct->Frame = frame;
  return frame->Live;
}

namespace {

// Never goes below 1, since Dimension is unsigned and Xt rejects a zero size: 100 by 8 gives 92, 5
// by 8 gives 1. A negative `by` enlarges the size.
Dimension Shrunk(int size, int by) { return static_cast<Dimension>(size - by > 0 ? size - by : 1); }

}  // namespace

void ManagerInnerSize(WidRec *w, Dimension *width, Dimension *height) {
  CtRec *ct = OwnCt(w);
  Widget frame = ct && ct->Frame ? ct->Frame->Live : nullptr;
  // The zeros stand when there is no live frame, and the size then comes out unreduced. With a
  // shadow of 2 and a margin width of 3, a width of 200 becomes 200 - 2 * 5 = 190.
  Dimension shadow = 0, marginWidth = 0, marginHeight = 0;
  if (IsLive(frame))
    XtVaGetValues(frame, XmNshadowThickness, &shadow, XmNmarginWidth, &marginWidth,
                  XmNmarginHeight, &marginHeight, nullptr);
  *width = Shrunk(static_cast<int>(GetWidgetWidth(w)), 2 * (shadow + marginWidth));
  *height = Shrunk(static_cast<int>(GetWidgetHeight(w)), 2 * (shadow + marginHeight));
}

void ManagerSetFrameShadow(WidRec *w, int shadow) {
  CtRec *ct = OwnCt(w);
  Widget frame = ct && ct->Frame ? ct->Frame->Live : nullptr;
  if (!IsLive(frame)) return;
  Dimension old = 0;
  XtVaGetValues(frame, XmNshadowThickness, &old, nullptr);
  if (old == shadow) return;
  XtVaSetValues(frame, XmNshadowThickness, shadow, nullptr);
  if (!IsLive(w->Live)) return;
  Dimension width = 0, height = 0;
  XtVaGetValues(w->Live, XmNwidth, &width, XmNheight, &height, nullptr);
  // Keeps the outer size steady by giving the inner widget what the shadow loses on both sides.
  // From 5 to 2 `grow` is 6 and a width of 100 becomes 106; from 2 to 5 it is -6 and 100 becomes
  // 94.
  int grow = 2 * (static_cast<int>(old) - shadow);
  XtVaSetValues(w->Live, XmNwidth, Shrunk(width, -grow), XmNheight, Shrunk(height, -grow), nullptr);
}

int ManagerDestroyWidget(WidRec *w) {
  // An unmanaged widget is left alone as well, and the answer 0 says that nothing was destroyed.
  if (!w || !IsLive(w->Live) || !XtIsManaged(w->Live)) return 0;
  XtUnmanageChild(w->Live);
  XtDestroyWidget(w->Live);
  CtRec *ct = OwnCt(w);
  // The frame goes after the widget it surrounds. Neither Live pointer is cleared, so later code
  // has to ask IsLive; a null test would not notice the destruction.
  if (ct && ct->Frame && IsLive(ct->Frame->Live)) {
    if (XtIsManaged(ct->Frame->Live)) XtUnmanageChild(ct->Frame->Live);
    XtDestroyWidget(ct->Frame->Live);
  }
  return 1;
}

int ManagerRedisplay(Widget parent, WidRec *w, MsgRec *m) {
  if (!w) return 0;
  if (IsContainerType(w->Typ)) {
    /* The whole preview of the open dialog is torn down and built anew.
       The container is not destroyed on its own first: the walk over the
       tree would then meet its freed widget. */
    HostRefreshDialog();
    return 1;
  }
  // The answer is ignored on purpose of the next step: a record whose widget was not live gets a
  // new one all the same.
  ClassMessage(MSG_DESTROY_WIDGET, parent, w, m);
  if (ClassMessage(MSG_ADD_WIDGET, parent, w, m))
    ManageLive(w);
  else
    XtWarning("Error in ManagerRedisplay: Unable to add widget");
  return 1;
}

void ManagerDestroyContainer(WidRec *w, MsgRec *m) {
  CtRec *ct = OwnCt(w);
  if (!ct) return;
  // Children go first, while w->Live can still be passed as their parent; destroying the container
  // would take its descendants along. The container's own record therefore comes last.
  for (WidRec *child = ct->Widgets; child; child = child->Next)
    ClassMessage(MSG_DESTROY_WIDGET, w->Live, child, m);
  bool inPaned = ct->Parent && ct->Parent->Self && ct->Parent->Self->Typ == WT_PANED;
  if (!inPaned && ct->Next && ct->Next->Self)
    ClassMessage(MSG_DESTROY_WIDGET, w->Live, ct->Next->Self, m);
  if (ct->Subs && ct->Subs->Self) ClassMessage(MSG_DESTROY_WIDGET, w->Live, ct->Subs->Self, m);
  ClassMessage(MSG_DESTROY_WIDGET, w->Live, w, m);
}

void ManagerSetBackgroundPixmap(WidRec *w) {
  if (!w || !w->BgPixmap || !*w->BgPixmap || !IsLive(w->Live)) return;
  // If the picture cannot be loaded, the widget keeps the background it has.
  Pixmap pixmap = TypeLoadPicture(w->Live, w->BgPixmap);
  if (pixmap) XtVaSetValues(w->Live, XmNbackgroundPixmap, pixmap, nullptr);
}

void ManagerGenIncludedPixmaps(FILE *f, const std::vector<IncludedPixmap> &pictures) {
  PrjRec *prj = GetCurrentProject();
  // The generated `status` variable is declared only if at least one picture will use it, which
  // spares the generated program an unused variable.
  bool any = false;
  for (const IncludedPixmap &p : pictures)
    any = any || (TypeTextSet(p.file) && PictureIncluded(prj, p.file));
  if (any)
    WriteCode(f, "    int status;            %s XPM return status              %s\n\n",
              CommentOpen(), CommentClose());
  for (const IncludedPixmap &p : pictures) {
    if (!TypeTextSet(p.file)) continue;
    if (p.comment) WriteCode(f, "    /* Create %s pixmap */\n", p.comment);
    // The variable is still assigned, as null, so the check the caller writes after this block
    // takes its warning branch instead of reading an unset pixmap.
    if (!PictureIncluded(prj, p.file)) {
      WriteCode(f, "    %s = (Pixmap) NULL;\n", p.var);
      continue;
    }
    WriteCode(f,
              "    status = XpmCreatePixmapFromData(XtDisplay(parent), "
              "RootWindowOfScreen(XtScreen(parent)), \n");
    WriteCode(f, "                                     %s%s, &%s, NULL, NULL);\n", PixmapDataCast(),
              ManagerPixmapDataName(p.file).c_str(), p.var);
    // A failed creation ends in the same null value, so one check covers both cases.
    WriteCode(f, "    if (status != XpmSuccess) %s = (Pixmap) NULL;\n", p.var);
  }
}

void ManagerGenerateBackgroundPixmap(MsgRec *m, WidRec *w) {
  if (!m || !w || !w->BgPixmap || !*w->BgPixmap) return;
  FILE *f = m->file;
  // The braces give the generated variables their own scope, so `status` and BackgroundPixmap
  // cannot clash with the same names in another block of the function.
  WriteCode(f, "  {\n    Pixmap BackgroundPixmap;\n\n");
  if (w->IncPix) {
    ManagerGenIncludedPixmaps(f, {{w->BgPixmap, nullptr, "BackgroundPixmap"}});
  } else {
    WriteCode(f, "    BackgroundPixmap = QLoadXPM(parent,%s\"%s\");\n\n", NameCast(),
              CStringLiteralText(w->BgPixmap).c_str());
  }
  WriteCode(f, "    if (!(BackgroundPixmap)) XtWarning(\"Wrong pixmap\");\n");
  WriteCode(f, "    else {\n");
  // Written into the else branch, so args grows only when the pixmap exists. The generated
  // function must already have args and n.
  WriteCode(f, "      XtSetArg(args[n], XmNbackgroundPixmap, BackgroundPixmap); n++;\n");
  WriteCode(f, "    }\n");
  WriteCode(f, "  }\n");
}

void ScratchEditorCb(Widget, XtPointer, XtPointer) { HostOpenScratchEditor(0); }
