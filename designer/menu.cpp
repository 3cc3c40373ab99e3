#include "designer/menu.h"

#include "designer/disp.h"
#include "designer/vis.h"
#include "designer/visdialog.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/msgbox.h"
#include "foundation/texthelp.h"
#include "model/delete.h"
#include "model/destroy.h"
#include "model/geometry.h"
#include "model/menus.h"
#include "model/modelhelpers.h"
#include "model/project.h"
#include "shell/queries.h"
#include "types/classmessage.h"
#include "types/payload.h"
#include "types/manager.h"
#include "types/menubutton.h"
#include "types/pulldown.h"
#include <X11/IntrinsicP.h>
#include <Xm/CascadeB.h>
#include <Xm/CascadeBG.h>
#include <Xm/List.h>
#include <Xm/RowColumn.h>
#include <algorithm>
#include <vector>

#define AT __FILE__, __LINE__

namespace {

MenuRec *g_current = nullptr;
WidRec *g_parentItem = nullptr;

/* The label is the first payload word of menu buttons and menu toggles. */
constexpr int kLabelWord = 0;

/* A new item of the type with a copy of the label, named by MSG_NEW. */
WidRec *NewItem(int typ, const char *label, WidRec *parentItem, int context, bool topOfBar) {
  WidRec *item = NewWidget(nullptr);
  if (!item) return nullptr;
  item->Typ = typ;
  if (label) SetPayloadText(item, kLabelWord, DbgStrdup(label, AT));
  MsgGuard m;
  if (m.get()) {
    m->parentItem = parentItem;
    m->context = context;
    /* Every item but a menu bar's own entry goes into a pulldown. */
    if (!topOfBar) m->state = MENU_STATE_IN_PULLDOWN;
  }
  if (!m.get() || !ClassMessage(MSG_NEW, nullptr, item, m.get())) {
    XtWarning("Undef Function in MSG_NEW");
    FreeWidget(item);
    return nullptr;
  }
  return item;
}

/* Appends a new item with the link operation; on a link error the item is
   freed again (it hangs nowhere) and the answer is 0. */
template <typename Link>
int CreateAndLink(int typ, const char *label, WidRec *parentItem, int context, Link link,
                  bool topOfBar = false) {
  WidRec *item = NewItem(typ, label, parentItem, context, topOfBar);
  if (!item) return 0;
  int linked = link(item);
  if (linked == 0) return 1;
  XtWarning(linked == 1 ? "Error in AddMenuWidget" : "Unknown error in AddMenuWidget");
  FreeWidget(item);
  return 0;
}

/* An item in the cascade's submenu, or at the current menu's top level. */
int AppendTo(int typ, const char *label, WidRec *parentItem) {
  return CreateAndLink(typ, label, parentItem, 0, [parentItem](WidRec *item) {
    return parentItem ? AddSubmenuItem(g_current, parentItem, item)
                      : AddMenuItem(g_current, item);
  });
}

/* The live widget goes (unless it is already on its way). */
void DestroyLiveWidget(Widget w) {
  if (!w || !IsLiveWidget(w, AT) || w->core.being_destroyed) return;
  XmUpdateDisplay(w);
  XtDestroyWidget(w);
}

/* The entries' live widgets, a cascade's submenu before its entry; no entry
   keeps a reference. */
void DestroyLiveItems(WidRec *item) {
  for (; item; item = item->Next) {
    DestroyLiveItems(item->Children);
    Widget live = item->Live;
    item->Live = nullptr;
    DestroyLiveWidget(live);
  }
}

/* Clears the references without destroying anything. */
void ForgetLiveItems(WidRec *item) {
  for (; item; item = item->Next) {
    item->Live = nullptr;
    ForgetLiveItems(item->Children);
  }
}

/* The dialog's slot of the kind takes the current menu; the menu it held
   is freed, a menu without items leaves the slot empty. */
MenuRec *TakeCurrentInto(DlgRec *dlg, int kind) {
  MenuRec **slot = kind == MENU_KIND_BAR ? &dlg->MenuBar : &dlg->Popup;
  AcceptMenuCopy(slot, g_current);
  if (!g_current->Items) {
    DeleteDialogMenu(dlg, kind);
    g_current = nullptr;
  }
  return *slot;
}

/* MSG_ADD_WIDGET for the menu of the kind, through a scratch record. */
void SendAddWidget(int kind, MenuRec *menu, Widget parent) {
  WidRec scratch{};
  scratch.Typ = kind;
  MsgGuard m;
  if (m.get()) m->menu = menu;
  if (!m.get() || !ClassMessage(MSG_ADD_WIDGET, parent, &scratch, m.get()))
    XtWarning("Undef Function in MSG_ADD_WIDGET");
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

int MenuAddTopButton(const char *label) {
  return CreateAndLink(
      WT_MENUBUTTON, label, nullptr, 0, [](WidRec *item) { return AddMenuItem(g_current, item); },
      true);
}

int MenuAddButton(const char *label, WidRec *parentItem) {
  return AppendTo(WT_MENUBUTTON, label, parentItem);
}

int MenuAddSubButton(const char *label, WidRec *cascade) {
  return CreateAndLink(WT_MENUBUTTON, label, cascade, 0,
                       [cascade](WidRec *item) { return AddCascadeItem(cascade, item); });
}

int MenuAddSubToggle(const char *label, WidRec *cascade) {
  return CreateAndLink(WT_MENUTOGGLE, label, cascade, 0,
                       [cascade](WidRec *item) { return AddCascadeItem(cascade, item); });
}

int MenuAddSeparator(WidRec *parentItem) { return AppendTo(WT_MENUSEP, nullptr, parentItem); }

int MenuAppendItem(WidRec *optionMenu, const char *label) {
  return CreateAndLink(WT_MENUBUTTON, label, optionMenu, WT_OPTION, [optionMenu](WidRec *item) {
    item->Owner = optionMenu ? optionMenu->Owner : nullptr;
    return AddCascadeItem(optionMenu, item);
  });
}

int MenuSetEntryLabel(const char *text, WidRec *item, int) {
  return MenuSetItemText(nullptr, text, item);
}

bool MenuItemListText(WidRec *item, std::string *text) {
  if (!item) return false;
  MsgGuard m;
  XmString slot[1] = {nullptr};
  if (!m.get()) return false;
  m->items = slot;
  m->count = 1;
  bool answered = ClassMessage(MSG_GET_MENU_NAME, nullptr, item, m.get()) != 0;
  m->items = nullptr;
  if (answered && text) *text = XmStringPlainText(slot[0]);
  if (slot[0]) XmStringFree(slot[0]);
  return answered;
}

void MenuFillItems(WidRec *first, Widget list, const char *warning) {
  for (WidRec *item = first; item; item = item->Next) {
    std::string text;
    if (!MenuItemListText(item, &text)) {
      XtWarning(warning);
      continue;
    }
    XmString line = XmStringCreate(const_cast<char *>(text.c_str()),
                                   const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
    XmListAddItemUnselected(list, line, 0);
    XmStringFree(line);
  }
}

void MenuFillList(MenuRec *menu, Widget list) {
  if (menu && list) MenuFillItems(menu->Items, list, "Undef Function in MSG_GET_MENU_NAME");
}

/* The bar lies over the top of the root form, in the preview and in the
   generated program alike. Root widgets placed by position move down
   together until the highest one lies below the bar, and the dialog grows
   by as much, so the program shows what the preview shows; a widget held
   at the top by an attachment cannot be moved so, and the user is told. */
static void KeepBelowBar(DlgRec *dlg, CtRec *root, Widget bar) {
  if (!dlg || !root || !root->Self || !IsLiveWidget(bar, AT)) return;
  Dimension height = 0;
  XtVaGetValues(bar, XmNheight, &height, nullptr);
  std::vector<WidRec *> placed;
  bool heldUnder = false;
  for (WidRec *w = root->Widgets; w; w = w->Next) placed.push_back(w);
  for (CtRec *ct = root->Subs; ct; ct = ct->Next)
    if (ct->Self) placed.push_back(ct->Self);
  int top = height;
  for (WidRec *w : placed) {
    if (w->Att[ATT_TOP])
      heldUnder = heldUnder || GetWidgetTop(w) < static_cast<int>(height);
    else
      top = std::min(top, GetWidgetTop(w));
  }
  int shift = static_cast<int>(height) - top;
  if (shift > 0) {
    for (WidRec *w : placed) {
      if (w->Att[ATT_TOP]) continue;
      int wTop = GetWidgetTop(w), wBottom = GetWidgetBottom(w);
      SetWidgetTop(w, wTop + shift);
      SetWidgetBottom(w, wBottom + shift);
    }
    dlg->Height = static_cast<uint16_t>(dlg->Height + shift);
    SetWidgetBottom(root->Self, GetWidgetBottom(root->Self) + shift);
    /* The preview shows the new places as the program will. */
    VisRefreshDialog();
  }
  if (heldUnder)
    AttentionBox(root->Self->Live, MENU_BAR_COVERS, nullptr, nullptr, nullptr);
}

int MenuApplyMenuBar(void) {
  DlgRec *dlg = GetCurrentDialog();
  if (!dlg || !g_current) return 0;
  /* The live bar was built from the dialog's menu; the working copy only
     shares its widget references. Both let go before the menu is freed. */
  if (dlg->MenuBar && dlg->MenuBar != g_current) {
    MenuDestroyLive(dlg->MenuBar);
    ForgetLiveItems(g_current->Items);
    g_current->Live = nullptr;
  }
  MenuDestroyLive(g_current);
  MenuRec *menu = TakeCurrentInto(dlg, MENU_KIND_BAR);
  if (!menu) return 1;
  CtRec *root = dlg->Containers;
  Widget parent = root && root->Self ? root->Self->Live : nullptr;
  if (!parent) return 1; /* no preview: the bar shows when it is built */
  g_parentItem = nullptr;
  SendAddWidget(MENU_KIND_BAR, menu, parent);
  /* Root widgets may be attached to the bar. */
  ManagerApplyAttachments(root->Self);
  KeepBelowBar(dlg, root, menu->Live);
  return 1;
}

int MenuApplyPopup(void) {
  DlgRec *dlg = GetCurrentDialog();
  if (!dlg || !g_current) return 0;
  MenuRec *menu = TakeCurrentInto(dlg, MENU_KIND_POPUP);
  if (menu) SendAddWidget(MENU_KIND_POPUP, menu, nullptr);
  return 1;
}

void MenuDestroyLive(MenuRec *menu) {
  if (!menu) return;
  Widget bar = menu->Live;
  if (!bar) {
    ForgetLiveItems(menu->Items);
    return;
  }
  DestroyLiveItems(menu->Items);
  menu->Live = nullptr;
  DestroyLiveWidget(bar);
}

void MenuDestroyLiveBar(void) {
  DlgRec *dlg = GetCurrentDialog();
  if (dlg) MenuDestroyLive(dlg->MenuBar);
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
