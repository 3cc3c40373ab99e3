/*
 * Creates, edits and generates containers whose widget sits inside a separate frame record. The
 * frame is handled first in both building and generation, because the container is then created as
 * its child. The frame is found through the CtRec that the container owns, and the caller's
 * message record is passed on to the frame's own handler. On the attribute page, the helpers share
 * the level's PageToggle: ContFrameGroup creates it, and the show-frame helpers set or read it.
 */
#include "types/contkit.h"

#include "types/host.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/formrows.h"
#include "model/codenames.h"
#include "model/codewriter.h"
#include "model/geometry.h"
#include "types/manager.h"
#include "types/pagekit.h"
#include <Xm/ToggleB.h>
#include <Xm/XQuon.h>

#define AT __FILE__, __LINE__

// A child's Owner is the container that holds it, while a container's own record is the Self of
// its Owner; the comparison tells the two apart.
CtRec *ContOwnCt(const WidRec *w) {
  return w && w->Owner && w->Owner->Self == w ? w->Owner : nullptr;
}

bool ContHasParent(const WidRec *w) {
  CtRec *ct = ContOwnCt(w);
  return ct && ct->Parent;
}

Widget ContAddInFrame(Widget parent, WidRec *w, MsgRec *m, const char *warning, const char *name,
                      TypeCreateFn create, std::vector<Arg> &args) {
  CtRec *ct = ContOwnCt(w);
  WidRec *frame = ct ? ct->Frame : nullptr;
  // Live is tested after the message, because a handler can answer 1 and still leave no widget to
  // build under.
  if (!frame || !ClassMessage(MSG_ADD_WIDGET, parent, frame, m) || !frame->Live) {
    XtWarning(warning);
    return nullptr;
  }
  Widget live = TypeCreateWithResources(frame->Live, w, name, create, args);
  w->Outer = live;
  return live;
}

Widget ContCreateInFrame(Widget parent, WidRec *w, MsgRec *m, const char *name,
                         TypeCreateFn create, std::vector<Arg> &args) {
  Widget frame = ManagerCreateFrame(parent, w, m);
  if (!frame) return nullptr;
  w->Live = create(frame, const_cast<char *>(name), args.data(),
                   static_cast<Cardinal>(args.size()));
  w->Outer = w->Live;
  return w->Live;
}

Widget ContFrameGroup(AttrDialogRec *r, Widget form, WidRec *w) {
  Widget group = CreateFrameAt(form, 1, 16, 13, 17, FRAME);
  Widget inner = CreateFormAt(group, -1, -1, -1, -1, 100);
  r->PageToggle = CreateToggleAt(inner, 1, 1, SHOW_FRAME, True);
  Widget options = CreatePushAt(inner, 50, 95, 1, 80, FRAME_OPTIONS);
  XtAddCallback(options, XmNactivateCallback, HostEditFrameCb(), w);
  return group;
}

// Xt keeps only the help pointer, not a copy, so the text must outlive the page's widgets; a
// string literal does.
void ContPageCallbacks(AttrDialogRec *r, MsgRec *m, WidRec *w, const char *help) {
  if (!m) return;
  if (m->widget) XtAddCallback(m->widget, XmNactivateCallback, HostOkCb(), w);
  if (r && r->IdField && m->widget)
    XtAddCallback(r->IdField, XmNactivateCallback, HostSetFocusCb(), m->widget);
  if (m->helpButton)
    XtAddCallback(m->helpButton, XmNactivateCallback, HostHelpPageCb(), const_cast<char *>(help));
}

void ContShowFrameFlag(AttrDialogRec *r, WidRec *w) {
  CtRec *ct = ContOwnCt(w);
  // The last False keeps the toggle's value-changed callbacks from running.
  if (r && IsLiveWidget(r->PageToggle, AT))
    XmToggleButtonSetState(r->PageToggle, ct && ct->ShowFrame ? True : False, False);
}

void ContReadShowFrame(AttrDialogRec *r, WidRec *w) {
  CtRec *ct = ContOwnCt(w);
  if (!r || !ct) return;
  ct->ShowFrame = PageToggleState(r->PageToggle);
  ManagerSetFrameShadow(w, ct->ShowFrame ? 2 : 0);
}

const char *ContParentVariable(const WidRec *w, int state) {
  CtRec *ct = ContOwnCt(w);
  if (ct && ct->Parent && ct->Parent->Self)
    return ct->Parent->Self->ID ? ct->Parent->Self->ID : "";
  return state == GEN_MAIN_ROOT ? "parent" : "MainShell";
}

const char *ContGenerateFrame(WidRec *w, MsgRec *m) {
  CtRec *ct = ContOwnCt(w);
  WidRec *frame = ct ? ct->Frame : nullptr;
  if (!frame || !ClassMessage(MSG_GENERATE_WIDGET, nullptr, frame, m))
    XtWarning("Undef Function in MSG_GENERATE_WIDGET");
  // Restarts the generated argument count, so the container's arguments begin at args[0] again;
  // written even when the frame gave no code.
  WriteCode(m->file, "  n=0;\n");
  return frame && frame->ID ? frame->ID : "";
}

void ContGeneratePosition(WidRec *w, MsgRec *m) {
  // The message goes out with state 0; the old value is put back because the caller goes on using
  // the same record.
  int state = m->state;
  m->state = 0;
  ClassMessage(MSG_GENERATE_POSITION, nullptr, w, m);
  m->state = state;
}

void ContGenerateManage(WidRec *w, MsgRec *m) {
  if (m->manage != 4) WriteCode(m->file, "  XtManageChild(%s);\n\n", w->ID ? w->ID : "");
}

void ContGenerateSize(WidRec *child, MsgRec *m) {
  WriteCode(m->file, "  XtSetArg(args[n], XmNwidth, %s); n++;\n",
            FormatXPos(m->dialog, child, static_cast<int>(GetWidgetWidth(child))));
  WriteCode(m->file, "  XtSetArg(args[n], XmNheight, %s); n++;\n",
            FormatYPos(m->dialog, child, static_cast<int>(GetWidgetHeight(child))));
}
