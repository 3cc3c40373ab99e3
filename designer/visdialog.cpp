#include "designer/visdialog.h"

#include "designer/attrpage.h"
#include "designer/vis.h"
#include "foundation/dbg.h"
#include "model/destroy.h"
#include "model/geometry.h"
#include "model/panes.h"
#include "model/project.h"
#include "shell/services.h"
#include "types/classmessage.h"
#include <Xm/ToggleB.h>

#include <stdint.h>

#define AT __FILE__, __LINE__

void VisCrossingCb(Widget w, XtPointer clientData, XEvent *event, Boolean *) {
  if (!event || GetWidgetStatus(w) == 0 || !XtIsObject(w)) return;
  if (event->type != EnterNotify && event->type != LeaveNotify) return;
  int kind = static_cast<int>(reinterpret_cast<intptr_t>(clientData));
  DispDispatch(w, event->xcrossing.x, event->xcrossing.y, 0, kind);
}

void VisAddCrossingHandlers(Widget w) {
  if (!w) return;
  XtAddEventHandler(w, EnterWindowMask, False, VisCrossingCb,
                    reinterpret_cast<XtPointer>(static_cast<intptr_t>(DISP_ENTER)));
  XtAddEventHandler(w, LeaveWindowMask, False, VisCrossingCb,
                    reinterpret_cast<XtPointer>(static_cast<intptr_t>(DISP_LEAVE)));
}

namespace {

/* The field's text as a new string; null without a field. */
char *FieldText(Widget field) {
  return IsLiveWidget(field, AT) ? TextGetStringDup(field, AT) : nullptr;
}

/* Gives *slot the field's text when the field is there and not empty. */
void TakeField(char **slot, Widget field) {
  OwnedText text(FieldText(field));
  if (text && *text) DBG_REPLACE(slot, text.get());
}

}  // namespace

void VisDialog_OkCb(Widget button, XtPointer client, XtPointer) {
  AttrDialogRec *rec = VisDialog_TopRec();
  if (!rec) return;
  WidRec *w = static_cast<WidRec *>(client);
  if (!w) {
    XtWarning("Error in VisDialog_OkCb: No WIDGETS.");
    return;
  }
  TakeField(&w->ID, rec->IdField);
  MsgGuard m;
  if (!m.get()) return;
  m->page = rec;
  m->widget = w->Live;
  ClassMessageOrWarn(MSG_SET_WIDGET, button, w, m.get());
  if (IsLiveWidget(rec->GlobalToggle, AT)) w->GlobVar = XmToggleButtonGetState(rec->GlobalToggle);
  if (IsLiveWidget(rec->SensitiveToggle, AT))
    w->Active = XmToggleButtonGetState(rec->SensitiveToggle);
  w->FrameW = 0;
  TakeField(&w->ResName, rec->ResNameField);
  if (!w->ID || !*w->ID) {
    XtWarning("Error in VisDialog_OkCb: No w->ID.");
    return;
  }
  ClassMessageOrWarn(MSG_SET_DATA, button, w, m.get());
}

/* The nested attribute dialog comes with the attribute dialog itself; until
   then the frame's page is reached through its messages only. */
void VisDialog_EditFrameCb(Widget, XtPointer, XtPointer) {}

/* The attribute dialog itself comes with its own window; until then no
   level opens. */
int VisDialog_Open(Widget, WidRec *) { return 0; }

void VisDialog_Edit(WidRec *w) {
  if (!w) return;
  VisCancelMapRaise();
  /* Nothing opened: the busy mark of the button-2 press goes again. */
  if (!VisDialog_Open(VisGetDialogParent(), w)) ClearAttrDialogBusy();
}

namespace {

/* The project option "Edit by create", never for an option menu. */
bool EditWhileCreating(const WidRec *w) {
  PrjRec *prj = GetCurrentProject();
  return prj && prj->Options && prj->Options->EdWC && w->Typ != WT_OPTION;
}

void DestroyLive(Widget w) {
  if (GetWidgetStatus(w) == 1 || GetWidgetStatus(w) == -4) XtDestroyWidget(w);
}

void ManageNew(Widget w) {
  if (!(GetWidgetStatus(w) == 1 || GetWidgetStatus(w) == -4)) return;
  if (!XtIsManaged(w)) XtManageChild(w);
}

void AppendPane(CtRec *owner, WidRec *pane) {
  if (owner && owner->Self && owner->Self->Typ == WT_PANED) PanedAppend(owner->Self, pane);
}

}  // namespace

void VisDialog_NewWidget(DesignState *s) {
  CtRec *owner = s ? s->targetContainer : nullptr;
  if (!owner || !owner->Self) return;
  WidRec *w = NewWidget(nullptr);
  if (!w) return;
  w->Left = s->left;
  w->Top = s->top;
  w->Right = s->right;
  w->Bottom = s->bottom;
  w->Typ = s->newType;
  w->Owner = owner;
  {
    MsgGuard m;
    ClassMessageOrWarn(MSG_CREATE_WIDGET, owner->Self->Live, w, m.get());
  }
  if (!w->Live) {
    FreeWidget(w);
    return;
  }
  if (EditWhileCreating(w)) {
    if (!VisDialog_Open(VisGetDialogParent(), w)) {
      DestroyLive(w->Outer ? w->Outer : w->Live);
      FreeWidget(w);
      return;
    }
  } else {
    MsgGuard m;
    ClassMessageOrWarn(MSG_NEW, nullptr, w, m.get());
    AddWidget(w);
    AppendPane(owner, w);
  }
  if (w->Outer && w->Outer != w->Live) ManageNew(w->Outer);
  ManageNew(w->Live);
  VisAddCrossingHandlers(w->Live);
}

void VisDialog_NewContainer(DesignState *s) {
  CtRec *parent = s ? s->targetContainer : nullptr;
  if (!parent || !parent->Self) return;
  CtRec *ct = NewContainer();
  WidRec *self = ct ? NewWidget(nullptr) : nullptr;
  if (!self) {
    DbgFree(ct, AT);
    return;
  }
  ct->Parent = parent;
  ct->Self = self;
  self->Owner = ct;
  self->Left = s->left;
  self->Top = s->top;
  self->Right = s->right;
  self->Bottom = s->bottom;
  self->Typ = s->newType;
  Widget parentLive = parent->Self->Live;
  {
    MsgGuard m;
    ClassMessageOrWarn(MSG_NEW, parentLive, self, m.get());
    ClassMessageOrWarn(MSG_CREATE_WIDGET, parentLive, self, m.get());
  }
  Widget frame = ct->Frame ? ct->Frame->Live : nullptr;
  if (!self->Live) {
    DestroyLive(frame);
    FreeContainer(ct);
    return;
  }
  if (EditWhileCreating(self)) {
    if (!VisDialog_Open(VisGetDialogParent(), self)) {
      DestroyLive(frame ? frame : self->Live);
      FreeContainer(ct);
      return;
    }
  } else {
    MsgGuard m;
    ClassMessageOrWarn(MSG_NEW, nullptr, self, m.get());
    AddContainer(ct);
    AppendPane(parent, self);
  }
  ManageNew(frame);
  ManageNew(self->Live);
  VisAddCrossingHandlers(self->Live);
}
