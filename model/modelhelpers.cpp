#include "model/modelhelpers.h"

#include "foundation/dbg.h"
#include "foundation/nestedindex.h"
#include "foundation/texthelp.h"
#include "foundation/widgettimer.h"
#include "foundation/windows.h"
#include "model/project.h"
#include "model/visitors.h"
#include <Xm/XQuon.h>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

bool Same(const char *a, const char *b) { return a && b && strcmp(a, b) == 0; }

bool WidgetTreeUsesType(WidRec *w, int type) {
  for (; w; w = w->Next) {
    if (w->Typ == type) return true;
    if (WidgetTreeUsesType(w->Children, type)) return true;
  }
  return false;
}

bool ContainersUseType(CtRec *ct, int type) {
  for (; ct; ct = ct->Next) {
    if (ct->Self && ct->Self->Typ == type) return true;
    if (WidgetTreeUsesType(ct->Widgets, type)) return true;
    if (ContainersUseType(ct->Subs, type)) return true;
  }
  return false;
}

/* The dialog of the current project whose root container list holds the
   container. */
DlgRec *DialogOfRoot(CtRec *root) {
  PrjRec *prj = GetCurrentProject();
  if (!prj || !root) return nullptr;
  for (DlgRec *d = prj->Dialogs; d; d = d->Next)
    for (CtRec *c = d->Containers; c; c = c->Next)
      if (c == root) return d;
  return nullptr;
}

void FreeAtt(WidRec *w, int side) {
  AttRec *a = w->Att[side];
  if (!a) return;
  DbgFree(a->WidId, __FILE__, __LINE__);
  DbgFree(a, __FILE__, __LINE__);
  w->Att[side] = nullptr;
}

/* The widgets whose attachments can name a widget of the container: its
   child widgets and the own widgets of its sub-containers. */
template <class Fn>
void ForEachSibling(CtRec *ct, Fn fn) {
  for (WidRec *w = ct->Widgets; w; w = w->Next) fn(w);
  for (CtRec *s = ct->Subs; s; s = s->Next)
    if (s->Self) fn(s->Self);
}

int ToDialogUnits(DlgRec *dlg, int pixels, int orientation) {
  if (!dlg || dlg->Unit < 1 || dlg->Unit > 4) return pixels;
  Widget w = GetMainWindow();
  if (!w) return pixels;
  return XmConvertUnits(w, orientation, XmPIXELS, pixels, dlg->Unit);
}

}  // namespace

int ProjectUsesWidgetType(PrjRec *prj, int type) {
  if (!prj) return 0;
  for (DlgRec *d = prj->Dialogs; d; d = d->Next)
    if (ContainersUseType(d->Containers, type)) return 1;
  return 0;
}

XmString *GetSiblingNameList(WidRec *wid, int *count, int withMenu) {
  if (count) *count = 0;
  if (!wid || !wid->Owner) return nullptr;
  CtRec *scope = wid->Owner;
  if (scope->Self == wid) scope = scope->Parent;
  if (!scope) return nullptr;

  DlgRec *dlg = nullptr;
  if (!scope->Parent && withMenu) {
    dlg = DialogOfRoot(scope);
    if (!dlg) return nullptr;
  }

  std::vector<const char *> names;
  if (dlg && dlg->MenuBar && !Same(wid->ID, "PulldownMenu")) names.push_back("PulldownMenu");
  ForEachSibling(scope, [&](WidRec *w) {
    if (w->ID && !Same(w->ID, wid->ID)) names.push_back(w->ID);
  });
  if (names.empty()) return nullptr;

  XmString *list = static_cast<XmString *>(
      DbgMalloc(names.size() * sizeof(XmString), __FILE__, __LINE__));
  if (!list) return nullptr;
  for (size_t i = 0; i < names.size(); i++) list[i] = QStringCreate(const_cast<char *>(names[i]));
  SortXmStrings(list, static_cast<int>(names.size()));
  if (count) *count = static_cast<int>(names.size());
  return list;
}

MenuRec *FindMenuBarById(CtRec *ct, const char *id) {
  if (!ct || !id || ct->Parent) return nullptr;
  DlgRec *dlg = DialogOfRoot(ct);
  return dlg && dlg->MenuBar && Same(dlg->MenuBar->ID, id) ? dlg->MenuBar : nullptr;
}

namespace {

/* Per container, each identifier with what FindChildById answers for it;
   set while a ChildIdIndexScope lives. */
using ChildIds = std::unordered_map<std::string, WidRec *>;
NestedIndex<std::unordered_map<const CtRec *, ChildIds>> g_childIds;

/* The answers of the walk below for every identifier at once: the first
   one met wins, as there. */
void GatherChildIds(CtRec *ct, ChildIds &ids) {
  /* A root container's menu bar answers no widget, and hides a widget of
     its name; a root in no dialog has no bar. */
  DlgRec *dlg = ct->Parent ? nullptr : DialogOfRoot(ct);
  if (dlg && dlg->MenuBar && dlg->MenuBar->ID) ids.emplace(dlg->MenuBar->ID, nullptr);
  for (WidRec *w = ct->Widgets; w; w = w->Next)
    if (w->ID) ids.emplace(w->ID, w);
  for (CtRec *s = ct->Subs; s; s = s->Next)
    if (s->Self && s->Self->ID) ids.emplace(s->Self->ID, s->Self);
}

}  // namespace

ChildIdIndexScope::ChildIdIndexScope() {
  g_childIds.Enter([] { return new std::unordered_map<const CtRec *, ChildIds>; });
}

ChildIdIndexScope::~ChildIdIndexScope() { g_childIds.Leave(); }

WidRec *FindChildById(CtRec *ct, const char *id) {
  if (!ct || !id) return nullptr;
  if (g_childIds) {
    auto known = g_childIds->find(ct);
    if (known == g_childIds->end()) {
      known = g_childIds->emplace(ct, ChildIds()).first;
      GatherChildIds(ct, known->second);
    }
    auto found = known->second.find(id);
    return found == known->second.end() ? nullptr : found->second;
  }
  /* The menu bar is no child widget: its entries are not what a widget
     attached to the bar is attached to. */
  if (FindMenuBarById(ct, id)) return nullptr;
  for (WidRec *w = ct->Widgets; w; w = w->Next)
    if (Same(w->ID, id)) return w;
  for (CtRec *s = ct->Subs; s; s = s->Next)
    if (s->Self && Same(s->Self->ID, id)) return s->Self;
  return nullptr;
}

int AttachmentHasWidget(const AttRec *att) { return att && QStringNonEmpty(att->WidId); }

void DropAttachmentsTo(WidRec *wid) {
  if (!wid || !wid->Owner || wid->Owner->Self == wid || !wid->ID) return;
  /* The identifier may be freed with the first attachment that names it
     if a caller passed an attachment's own text; keep a private copy. */
  std::string id(wid->ID);
  ForEachSibling(wid->Owner, [&](WidRec *w) {
    for (int side = 0; side < 4; side++)
      if (AttachmentHasWidget(w->Att[side]) && Same(w->Att[side]->WidId, id.c_str()))
        FreeAtt(w, side);
  });
}

void RenameAttachmentRefs(PrjRec *prj, WidRec *wid, const char *newId) {
  if (!wid || !newId) return;
  if (wid->ID) RenameInProjectCode(prj, wid->ID, newId);
  if (!wid->Owner || wid->Owner->Self == wid || !wid->ID) return;
  std::string id(wid->ID);
  ForEachSibling(wid->Owner, [&](WidRec *w) {
    for (int side = 0; side < 4; side++) {
      AttRec *a = w->Att[side];
      if (AttachmentHasWidget(a) && Same(a->WidId, id.c_str())) {
        DbgFree(a->WidId, __FILE__, __LINE__);
        a->WidId = DbgStrdup(newId, __FILE__, __LINE__);
      }
    }
  });
}

void FreeAttachments(WidRec *wid, int side) {
  if (!wid) return;
  switch (side) {
    case FREE_ATT_ALL:
      for (int s = 0; s < 4; s++) FreeAtt(wid, s);
      break;
    case FREE_ATT_RIGHT:
      FreeAtt(wid, ATT_RIGHT);
      break;
    case FREE_ATT_TOP:
      FreeAtt(wid, ATT_TOP);
      break;
    case FREE_ATT_BOTTOM:
      FreeAtt(wid, ATT_BOTTOM);
      break;
    default:
      break;
  }
}

void FreeWidgetAttachments(WidRec *wid) {
  if (!wid) return;
  for (int side = 0; side < 4; side++)
    if (wid->Att[side] &&
        (wid->Att[side]->Type == ATTACH_WIDGET || wid->Att[side]->Type == ATTACH_OPPOSITE_WIDGET))
      FreeAtt(wid, side);
}

int MenuHasManagedSubmenu(DlgRec *dlg) {
  if (!dlg || !dlg->MenuBar) return 0;
  for (WidRec *item = dlg->MenuBar->Items; item; item = item->Next) {
    if (!item->Live) continue;
    Widget sub = nullptr;
    XtVaGetValues(item->Live, XmNsubMenuId, &sub, NULL);
    if (sub && XtIsManaged(sub)) return 1;
  }
  return 0;
}

int PixelsToDialogUnitsX(DlgRec *dlg, int pixels) { return ToDialogUnits(dlg, pixels, XmHORIZONTAL); }

int PixelsToDialogUnitsY(DlgRec *dlg, int pixels) { return ToDialogUnits(dlg, pixels, XmVERTICAL); }

namespace {

const int kBlinkSwaps = 4;
const unsigned long kBlinkInterval = 260;

// One swap of the colours; the client value counts the swaps still to come.
// The widget timer never runs for a destroyed widget.
void BlinkTimeout(Widget w, XtPointer client) {
  intptr_t swaps_left = reinterpret_cast<intptr_t>(client);
  Pixel fg = 0, bg = 0;
  XtVaGetValues(w, XmNforeground, &fg, XmNbackground, &bg, nullptr);
  XtVaSetValues(w, XmNforeground, bg, XmNbackground, fg, nullptr);
  if (--swaps_left > 0)
    AddWidgetTimerData(w, kBlinkInterval, BlinkTimeout, reinterpret_cast<XtPointer>(swaps_left));
}

void BlinkStart(WidRec *rec, unsigned long first) {
  if (!rec || !IsLiveWidget(rec->Live, __FILE__, __LINE__)) return;
  AddWidgetTimerData(rec->Live, first, BlinkTimeout,
                     reinterpret_cast<XtPointer>(intptr_t{kBlinkSwaps}));
}

}  // namespace

void BlinkWidgets(WidRec *a, WidRec *b) {
  BlinkStart(a, 0);
  BlinkStart(b, kBlinkInterval / 2);
}
