/*
 * Builds the records of a project tree, links them into their lists and searches them, and holds
 * the current project and dialog in two file-level pointers. A record comes from a New function,
 * gets its owner or parent set by the caller and is then linked by the matching Add function.
 * Dialogs go to the current project and callback owners are searched from it, so one has to be set
 * first. Both pointers are plain references: replacing one frees nothing.
 */
#include "model/project.h"

#include "foundation/dbg.h"
#include "model/notify.h"
#include <Xm/XQuon.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

PrjRec *g_project = nullptr;
DlgRec *g_dialog = nullptr;

// NULL equals nothing here, not even another NULL, so records without a name never match.
bool Same(const char *a, const char *b) { return a && b && strcmp(a, b) == 0; }

void ForgetWidgetList(WidRec *w) {
  for (; w; w = w->Next) {
    w->Live = nullptr;
    w->Outer = nullptr;
    // The word holds a live widget pointer that would dangle once the dialog's widgets are gone;
    // the title text in its own word stays.
    if (w->Typ == WT_FRAME) w->Data[FRAME_TITLE_WORD] = 0;
    ForgetWidgetList(w->Children);
  }
}

void ForgetContainers(CtRec *ct) {
  for (; ct; ct = ct->Next) {
    if (ct->Self) {
      ct->Self->Live = nullptr;
      ct->Self->Outer = nullptr;
    }
    // A container's frame is in no child list, so the walk over Widgets would miss it.
    if (ct->Frame) {
      ct->Frame->Live = nullptr;
      ct->Frame->Outer = nullptr;
      ct->Frame->Data[FRAME_TITLE_WORD] = 0;
    }
    ForgetWidgetList(ct->Widgets);
    ForgetContainers(ct->Subs);
  }
}

void ForgetMenu(MenuRec *menu) {
  if (!menu) return;
  menu->Live = nullptr;
  ForgetWidgetList(menu->Items);
}

/* Depth first: the widget, its children, then its following siblings. */
WidRec *FindCbInWidgets(WidRec *w, CbRec *cb) {
  for (; w; w = w->Next) {
    for (CbRec *c = w->Callbacks; c; c = c->Next)
      if (c == cb) return w;
    if (WidRec *found = FindCbInWidgets(w->Children, cb)) return found;
  }
  return nullptr;
}

// Looks at one widget and its children but not at its siblings, because a container's own widget
// is not part of a list.
WidRec *FindCbInOne(WidRec *w, CbRec *cb) {
  if (!w) return nullptr;
  for (CbRec *c = w->Callbacks; c; c = c->Next)
    if (c == cb) return w;
  return FindCbInWidgets(w->Children, cb);
}

WidRec *FindCbInContainers(CtRec *ct, CbRec *cb) {
  for (; ct; ct = ct->Next) {
    if (WidRec *w = FindCbInOne(ct->Self, cb)) return w;
    if (WidRec *w = FindCbInWidgets(ct->Widgets, cb)) return w;
    if (WidRec *w = FindCbInContainers(ct->Subs, cb)) return w;
  }
  return nullptr;
}

// Frees the record with its texts; the caller has to unlink it first.
void FreeEvRec(EvRec *ev) {
  DbgFree(ev->Name, __FILE__, __LINE__);
  DbgFree(ev->Data, __FILE__, __LINE__);
  DbgFree(ev->Mask, __FILE__, __LINE__);
  DbgFree(ev, __FILE__, __LINE__);
}

bool ListHolds(WidRec *list, WidRec *item) {
  for (; list; list = list->Next)
    if (list == item) return true;
  return false;
}

// Answers the direct parent: for an item in a submenu of a submenu, the inner cascade and not the
// outer one.
WidRec *FindCascadeIn(WidRec *w, WidRec *item) {
  for (; w; w = w->Next) {
    if (ListHolds(w->Children, item)) return w;
    if (WidRec *found = FindCascadeIn(w->Children, item)) return found;
  }
  return nullptr;
}

}  // namespace

void SetNewProjectOptions(PrjOptions *o) {
  // UseFvwmWorkaround gets no assignment below and keeps the zero from here.
  memset(o, 0, sizeof *o);
  o->ILan = 2;
  o->UseLXquon = 1;
  o->Lan = 2;
  o->FF = 0;
  o->Debug = 1;
  o->GenLan = 1;
  o->GenMain = 1;
  o->MaSt = 6;
  o->SimpleB = 0;
  o->TBOpen = 1;
  o->USeG = 0;
  o->Refr = 1;
  o->EdWC = 0;
  o->GenXm = 1;
  o->GenZelv = 1;
  o->GenMath = 1;
  o->GenXpm = 1;
  o->HtmlIndex = 1;
  o->HtmlCont = 1;
  o->GenResLink = 1;
  o->FirstTime = 1;
  o->SaveTime = 5;
  o->AutoSaveOn = 0;
  o->AutoSaveLocked = 0;
  // Receivers can adjust the values set so far; the four options below are assigned afterwards and
  // overwrite whatever a receiver put there.
  ModelNotify(MODEL_NEW_OPTIONS, o);
  o->AutoHtml = 0;
  o->GenOneHtmlFile = 0;
  o->ScaleFactor = 4;
  o->FreeLabelStrings = 1;
}

PrjRec *NewProject(const char *path) {
  PrjRec *prj = DBG_NEW(PrjRec);
  if (!prj) return nullptr;
  prj->Path = DbgStrdup(QStringNonEmpty(const_cast<char *>(path)), __FILE__, __LINE__);
  prj->Docu = DbgStrdup("", __FILE__, __LINE__);
  prj->Designer = DbgStrdup("", __FILE__, __LINE__);
  prj->ProName = DbgStrdup("", __FILE__, __LINE__);
  prj->ProDir = DbgStrdup("", __FILE__, __LINE__);
  prj->InstallDir = DbgStrdup("", __FILE__, __LINE__);
  prj->Options = DBG_NEW(PrjOptions);
  if (prj->Options) SetNewProjectOptions(prj->Options);
  // The new project becomes current without MODEL_PROJECT_SET; only SetCurrentProject sends that.
  // If the record cannot be allocated, the former project stays current.
  g_project = prj;
  return prj;
}

PrjRec *GetCurrentProject(void) { return g_project; }

const char *GetCurrentProjectPath(void) { return g_project ? g_project->Path : nullptr; }

const char *GetInstallDir(void) {
  PrjRec *prj = GetCurrentProject();
  if (prj && QStringNonEmpty(prj->InstallDir)) return prj->InstallDir;
  const char *env = getenv("QUON");
  if (env && *env) return env;
  return QUON_DEFAULT_INSTALL_DIR;
}

void SetCurrentProject(PrjRec *prj) {
  g_project = prj;
  if (prj) ModelNotify(MODEL_PROJECT_SET, prj);
}

DlgRec *GetCurrentDialog(void) { return g_dialog; }

void SetCurrentDialog(DlgRec *dlg) { g_dialog = dlg; }

void SetAutoSaveLocked(int value) {
  if (g_project && g_project->Options) g_project->Options->AutoSaveLocked = value;
}

// Clears the references to live widgets throughout the dialog without destroying any widget. The
// thumbnail fields are left as they are.
void ForgetLiveWidgets(DlgRec *dlg) {
  if (!dlg) return;
  dlg->Shell = nullptr;
  ForgetContainers(dlg->Containers);
  ForgetMenu(dlg->MenuBar);
  ForgetMenu(dlg->Popup);
}

void PrintError(const char *module, const char *function, const char *message) {
  printf("ERROR IN FILE: %s, FUNCTION: %s\n", module ? module : "", function ? function : "");
  // Flushed so that this line comes out before perror writes to stderr. perror adds the text for
  // the current errno, which need not relate to the message.
  fflush(stdout);
  perror(message ? message : "");
}

DlgRec *NewDialog(const char *name) {
  DlgRec *dlg = DBG_NEW(DlgRec);
  if (!dlg) return nullptr;
  dlg->Name = DbgStrdup(name, __FILE__, __LINE__);
  dlg->TBVisible = 1;
  dlg->TBWidth = 175;
  dlg->TBHeight = 445;
  return dlg;
}

// Appends at the end, so the list keeps the order of adding. The dialog must not be in the list
// already: with Next cleared, the walk would end at the dialog itself and link it to itself.
int AddDialog(DlgRec *dlg) {
  if (!g_project) {
    PrintError("Abdata", "AddDialog", "No project selected");
    return 0;
  }
  if (!dlg) return 0;
  dlg->Next = nullptr;
  DlgRec **link = &g_project->Dialogs;
  while (*link) link = &(*link)->Next;
  *link = dlg;
  return 1;
}

DlgRec *FindDialog(const char *name) {
  if (!g_project || !name) return nullptr;
  for (DlgRec *d = g_project->Dialogs; d; d = d->Next)
    if (Same(d->Name, name)) return d;
  return nullptr;
}

CtRec *NewContainer(void) { return DBG_NEW(CtRec); }

int AddContainer(CtRec *ct) {
  // A root container has no Parent and is refused; it belongs in the dialog's Containers list
  // instead.
  if (!ct || !ct->Parent) return 0;
  ct->Next = nullptr;
  CtRec **link = &ct->Parent->Subs;
  while (*link) link = &(*link)->Next;
  *link = ct;
  return 1;
}

WidRec *NewWidget(Widget live) {
  WidRec *w = DBG_NEW(WidRec);
  if (w) w->Live = live;
  return w;
}

int AddWidget(WidRec *wid) {
  if (!wid) {
    PrintError("data_widgets", "AddWidget", "WIDGET TO ADD IS ZERO!");
    return 0;
  }
  if (!wid->Owner) {
    PrintError("data_widgets", "AddWidget", "No Parent for Widget");
    return 0;
  }
  // A frame hangs on its container's Frame field, so it counts as added without entering the
  // Widgets list.
  if (wid->Typ == WT_FRAME) return 1;
  wid->Next = nullptr;
  WidRec **link = &wid->Owner->Widgets;
  while (*link) link = &(*link)->Next;
  *link = wid;
  return 1;
}

CbRec *NewCallback(const char *name) {
  CbRec *cb = DBG_NEW(CbRec);
  if (cb) cb->Name = DbgStrdup(name, __FILE__, __LINE__);
  return cb;
}

int AddCallback(WidRec *wid, CbRec *cb) {
  if (!wid) {
    PrintError("Abdata", "AddCallback", "No widget selected");
    return 0;
  }
  if (!cb) return 0;
  cb->Next = nullptr;
  CbRec **link = &wid->Callbacks;
  while (*link) link = &(*link)->Next;
  *link = cb;
  ModelNotify(MODEL_CALLBACKS_CHANGED);
  return 1;
}

// Compares record addresses, not names, so two callbacks with the same name are told apart. Each
// dialog is searched in the order popup, menu bar, containers.
WidRec *FindCallbackOwner(CbRec *cb) {
  if (!cb || !g_project) return nullptr;
  for (DlgRec *d = g_project->Dialogs; d; d = d->Next) {
    if (d->Popup)
      if (WidRec *w = FindCbInWidgets(d->Popup->Items, cb)) return w;
    if (d->MenuBar)
      if (WidRec *w = FindCbInWidgets(d->MenuBar->Items, cb)) return w;
    if (WidRec *w = FindCbInContainers(d->Containers, cb)) return w;
  }
  return nullptr;
}

// Answers 0 when added, 1 when the widget already has this name and mask, 2 for a missing argument
// or no memory. Data and ctd are not part of the comparison, so a second call with the same name
// and mask but other data leaves the first record unchanged.
int AddEventHandler(WidRec *wid, const char *name, const char *data, const char *mask, int ctd) {
  if (!wid || !name || !mask) return 2;
  if (FindEventHandler(wid, name, mask)) return 1;
  EvRec *ev = DBG_NEW(EvRec);
  if (!ev) return 2;
  ev->Name = DbgStrdup(name, __FILE__, __LINE__);
  ev->Mask = DbgStrdup(mask, __FILE__, __LINE__);
  ev->Data = DbgStrdup(QStringNonEmpty(const_cast<char *>(data)), __FILE__, __LINE__);
  ev->CTD = ctd;
  // New handlers go in front, unlike callbacks, which are appended.
  ev->Next = wid->Events;
  wid->Events = ev;
  return 0;
}

// A NULL mask removes the handlers of that name for every mask. The name must not be the text of
// one of the widget's own records, as it is still compared after a match is freed.
void RemoveEventHandler(WidRec *wid, const char *name, const char *mask) {
  if (!wid || !name) return;
  EvRec **link = &wid->Events;
  while (*link) {
    EvRec *ev = *link;
    // After a removal the link already points at the next record, so it advances only past records
    // that are kept.
    if (Same(ev->Name, name) && (!mask || Same(ev->Mask, mask))) {
      *link = ev->Next;
      FreeEvRec(ev);
    } else {
      link = &ev->Next;
    }
  }
}

// Renames every handler of the old name, whatever its mask.
void RenameWidgetEventHandler(WidRec *wid, const char *oldName, const char *newName) {
  if (!wid || !oldName || !newName) return;
  for (EvRec *ev = wid->Events; ev; ev = ev->Next) {
    if (Same(ev->Name, oldName)) {
      DbgFree(ev->Name, __FILE__, __LINE__);
      ev->Name = DbgStrdup(newName, __FILE__, __LINE__);
    }
  }
}

EvRec *FindEventHandler(WidRec *wid, const char *name, const char *mask) {
  if (!wid || !name || !mask) return nullptr;
  for (EvRec *ev = wid->Events; ev; ev = ev->Next)
    if (Same(ev->Name, name) && Same(ev->Mask, mask)) return ev;
  return nullptr;
}

int CountEventHandlers(WidRec *wid) {
  int n = 0;
  if (wid)
    for (EvRec *ev = wid->Events; ev; ev = ev->Next) n++;
  return n;
}

WidRec *FindOwningCascade(MenuRec *menu, WidRec *item) {
  if (!menu || !item) return nullptr;
  // A top-level item has no cascade above it; NULL therefore means either that or an item not
  // found in this menu.
  if (ListHolds(menu->Items, item)) return nullptr;
  return FindCascadeIn(menu->Items, item);
}
