#include "designer/menu.h"

#include "designer/disp.h"
#include "designer/vis.h"
#include "designer/visdialog.h"
#include "foundation/dbg.h"
#include "model/destroy.h"
#include "model/menus.h"
#include "model/modelhelpers.h"
#include "model/project.h"
#include "shell/queries.h"
#include "types/classmessage.h"
#include "types/payload.h"
#include <Xm/CascadeB.h>
#include <Xm/CascadeBG.h>
#include <Xm/RowColumn.h>

#define AT __FILE__, __LINE__

namespace {

MenuRec *g_current = nullptr;
WidRec *g_parentItem = nullptr;

/* The label is the first payload word of menu buttons and menu toggles. */
constexpr int kLabelWord = 0;

/* A new item of the type with a copy of the label, named by MSG_NEW. */
WidRec *NewItem(int typ, const char *label, WidRec *parentItem, int context) {
  WidRec *item = NewWidget(nullptr);
  if (!item) return nullptr;
  item->Typ = typ;
  if (label) SetPayloadText(item, kLabelWord, DbgStrdup(label, AT));
  MsgGuard m;
  if (m.get()) {
    m->parentItem = parentItem;
    m->context = context;
  }
  if (!m.get() || !ClassMessage(MSG_NEW, nullptr, item, m.get())) {
    XtWarning("Undef Function in MSG_NEW");
    FreeWidget(item);
    return nullptr;
  }
  return item;
}

/* Opens the item's attribute dialog for editing over the designer (over
   the dialog's preview while no designer window is there). */
void EditItem(WidRec *item) {
  if (!item) return;
  Widget parent = VisGetDialogParent();
  DlgRec *dlg = GetCurrentDialog();
  if (!parent && dlg) parent = dlg->Shell;
  DispSetCommand(PURPOSE_EDIT);
  VisDialog_Open(parent, item);
}

bool PulldownPosted(Widget w) {
  if (!XmIsCascadeButton(w) && !XmIsCascadeButtonGadget(w)) return false;
  Widget sub = nullptr;
  XtVaGetValues(w, XmNsubMenuId, &sub, nullptr);
  return sub && XtIsManaged(sub);
}

}  // namespace

MenuRec *MenuGetCurrent(void) { return g_current; }
void MenuSetCurrent(MenuRec *menu) { g_current = menu; }
WidRec *MenuGetParentItem(void) { return g_parentItem; }
void MenuSetParentItem(WidRec *item) { g_parentItem = item; }

int MenuAppendItem(WidRec *optionMenu, const char *label) {
  WidRec *item = NewItem(WT_MENUBUTTON, label, optionMenu, WT_OPTION);
  if (!item) return 0;
  item->Owner = optionMenu ? optionMenu->Owner : nullptr;
  int linked = AddCascadeItem(optionMenu, item);
  if (linked != 0) {
    XtWarning(linked == 1 ? "Error in AddMenuWidget" : "Unknown error in AddMenuWidget");
    /* Not linked anywhere: nothing else would free it. */
    FreeWidget(item);
  }
  return 1;
}

int MenuSetItemText(Widget, const char *text, WidRec *item) {
  if (!item) return 0;
  SetPayloadText(item, kLabelWord, text ? DbgStrdup(text, AT) : nullptr);
  return 1;
}

void MenuItemEditCb(Widget w, XtPointer, XtPointer call) {
  auto *cbs = static_cast<XmAnyCallbackStruct *>(call);
  XEvent *event = cbs ? cbs->event : nullptr;
  if (event && (event->type == ButtonPress || event->type == ButtonRelease) &&
      event->xbutton.button == Button2)
    return;
  XtPointer data = nullptr;
  XtVaGetValues(w, XmNuserData, &data, nullptr);
  EditItem(static_cast<WidRec *>(data));
}

void MenuItemPressCb(Widget w, XtPointer client, XEvent *event, Boolean *) {
  WidRec *item = static_cast<WidRec *>(client);
  if (!event || event->type != ButtonPress || event->xbutton.button != Button2 || !item) return;
  DlgRec *dlg = GetCurrentDialog();
  if (IsMenuBarItem(dlg, item) || MenuHasManagedSubmenu(dlg) || PulldownPosted(w)) return;
  EditItem(item);
}
