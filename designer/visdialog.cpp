#include "designer/visdialog.h"

#include "designer/attrpage.h"
#include "foundation/dbg.h"
#include "types/classmessage.h"
#include <Xm/ToggleB.h>

#include <stdint.h>

#define AT __FILE__, __LINE__

/* The design-area controller does not follow the pointer yet: crossings are
   accepted and dropped. */
void VisCrossingCb(Widget, XtPointer, XEvent *, Boolean *) {}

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
