#include "model/traverse.h"

#include "foundation/dbg.h"
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

void Call(StepVisitor *v, TravHook hook, int level) {
  if (!hook) return;
  v->level = level;
  hook(v);
}

void Editor(StepVisitor *v, int level, EditorRec **slot) {
  if (!v->onEditor) return;
  v->editorSlot = slot;
  Call(v, v->onEditor, level);
}

void Code(StepVisitor *v, int level, EditorRec **ed, EdGeom *geom, char **text) {
  if (!v->onCode) return;
  v->codeEditorSlot = ed;
  v->codeGeometrySlot = geom;
  v->codeTextSlot = text;
  Call(v, v->onCode, level);
}

void Doc(StepVisitor *v, int level, EditorRec **ed, EdGeom *geom, char **text, char **code) {
  if (!v->onDoc) return;
  v->docEditorSlot = ed;
  v->docGeometrySlot = geom;
  v->docTextSlot = text;
  v->docCodeSlot = code;
  Call(v, v->onDoc, level);
}

void ClearLeave(StepVisitor *v) {
  v->leaveList = 0;
  v->leaveWidget = 0;
  v->leaveContainer = 0;
  v->leaveDialog = 0;
}

/* Link search: when the slot holds the object looked for, remember the
   slot's address and stop the walk. */
bool LinkWidget(StepVisitor *v, WidRec **slot) {
  if (!v->findWidgetLink || !*slot || *slot != v->targetWidget) return false;
  v->foundWidgetLink = slot;
  v->stop = 1;
  return true;
}

bool LinkContainer(StepVisitor *v, CtRec **slot) {
  if (!v->findContainerLink || !*slot || *slot != v->targetContainer) return false;
  v->foundContainerLink = slot;
  v->stop = 1;
  return true;
}

bool LinkDialog(StepVisitor *v, DlgRec **slot) {
  if (!v->findDialogLink || !*slot || *slot != v->targetDialog) return false;
  v->foundDialogLink = slot;
  v->stop = 1;
  return true;
}

/* Requests that end the current object of a level and travel further up. */
bool EndsCallback(const StepVisitor *v) {
  return v->stop || v->leaveList || v->leaveWidget || v->leaveContainer || v->leaveDialog;
}
bool EndsWidgetList(const StepVisitor *v) {
  return v->stop || v->leaveList || v->leaveContainer || v->leaveDialog;
}
bool EndsContainerList(const StepVisitor *v) {
  return v->stop || v->leaveList || v->leaveDialog;
}
bool EndsDialogList(const StepVisitor *v) { return v->stop || v->leaveList; }

/* After a hook of a widget (or a descent below it): true when the rest of
   the widget is skipped. A leave-widget request ends here. */
bool WidgetDone(StepVisitor *v) {
  if (EndsWidgetList(v)) return true;
  if (v->leaveWidget) {
    v->leaveWidget = 0;
    return true;
  }
  return false;
}

bool ContainerDone(StepVisitor *v) {
  if (EndsContainerList(v)) return true;
  v->leaveWidget = 0;
  if (v->leaveContainer) {
    v->leaveContainer = 0;
    return true;
  }
  return false;
}

bool DialogDone(StepVisitor *v) {
  if (EndsDialogList(v)) return true;
  v->leaveWidget = 0;
  v->leaveContainer = 0;
  if (v->leaveDialog) {
    v->leaveDialog = 0;
    return true;
  }
  return false;
}

/* A menu is in no list: a request from its items ends the menu; the dialog
   above ends what it names. */
bool MenuDone(const StepVisitor *v) {
  return v->stop || v->leaveList || v->leaveContainer || v->leaveDialog;
}

/*
 * One list of siblings, from `head` to its end (the outermost entry: `head`
 * alone). Siblings are walked in a loop, so that a list of any length needs
 * no deeper stack; only nesting recurses.
 *
 * First to last: each object is entered (leave flags cleared, counted) and
 * visited; then the link search looks at its next field and the walk goes
 * on with the next sibling, whose first-flag is 0.
 *
 * Last to first: every object is entered and its next field searched before
 * any is visited, as far as the list goes; then the objects are visited from
 * the last to the first, each with its own first-flag. The engine has read
 * every next field before the first hook runs, so a hook may free the
 * object it is called for.
 */
template <class T>
void WalkList(T *head, StepVisitor *v, bool outermost, int32_t StepVisitor::*entered,
              int32_t StepVisitor::*firstFlag, bool (*link)(StepVisitor *, T **),
              void (*visit)(T *, StepVisitor *), bool (*ends)(const StepVisitor *),
              void (*enter)(StepVisitor *) = nullptr) {
  auto enterOne = [&] {
    ClearLeave(v);
    (v->*entered)++;
    if (enter) enter(v);
  };
  if (!head || v->stop) return;

  if (!v->reverse || outermost) {
    for (T *o = head; o;) {
      if (v->stop) return;
      enterOne();
      visit(o, v);
      if (ends(v) || outermost) return;
      if (link && link(v, &o->Next)) return;
      v->*firstFlag = 0;
      o = o->Next;
    }
    return;
  }

  std::vector<T *> chain;
  const int32_t first = v->*firstFlag;
  for (T *o = head; o; o = o->Next) {
    enterOne();
    chain.push_back(o);
    if (link && link(v, &o->Next)) break;
    v->*firstFlag = 0;
  }
  for (size_t i = chain.size(); i-- > 0;) {
    v->*firstFlag = i == 0 ? first : 0;
    if (ends(v)) {
      v->*firstFlag = first;
      return;
    }
    visit(chain[i], v);
  }
  v->*firstFlag = first;
}

void WalkCallbacks(CbRec *cb, StepVisitor *v, bool outermost);
void WalkWidgets(WidRec *w, StepVisitor *v, bool outermost);
void WalkContainers(CtRec *ct, StepVisitor *v, bool outermost);
void WalkDialogs(DlgRec *dlg, StepVisitor *v, bool outermost);
void VisitMenu(MenuRec *menu, StepVisitor *v);

void VisitCallback(CbRec *cb, StepVisitor *v) {
  v->callback = cb;
  v->lastCallback = cb->Next == nullptr;
  const int level = TRAV_LEVEL_CALLBACK;
  Call(v, v->onEach, level);
  if (EndsCallback(v)) return;
  /* After onEach a destructor may have freed the callback: the slots below
     are formed only for hooks that are set. */
  if (v->onCallback) {
    Call(v, v->onCallback, level);
    if (EndsCallback(v)) return;
  }
  if (v->onCode) {
    Code(v, level, &cb->CodeEd, &cb->CodeGeom, &cb->Code);
    if (EndsCallback(v)) return;
  }
  if (v->onEditor) {
    Editor(v, level, &cb->CodeEd);
    if (EndsCallback(v)) return;
    Editor(v, level, &cb->DokuEd);
    if (EndsCallback(v)) return;
  }
  if (v->onDoc) Doc(v, level, &cb->DokuEd, &cb->DokuGeom, &cb->Doku, &cb->Code);
}

void WalkCallbacks(CbRec *cb, StepVisitor *v, bool outermost) {
  WalkList<CbRec>(cb, v, outermost, &StepVisitor::callbacksEntered, &StepVisitor::firstCallback,
                  nullptr, VisitCallback, EndsCallback);
}

void VisitWidget(WidRec *w, StepVisitor *v) {
  v->widget = w;
  v->lastWidget = w->Next == nullptr;
  const int first = v->firstWidget;
  const int last = v->lastWidget;
  if (v->intoCallbacks) {
    v->firstCallback = 1;
    WalkCallbacks(w->Callbacks, v, false);
    v->widget = w;
    v->leaveList = 0;
    if (WidgetDone(v)) return;
  }
  if (v->intoChildWidgets) {
    if (LinkWidget(v, &w->Children)) return;
    WidRec *parent = v->parentWidget;
    v->parentWidget = w;
    v->firstWidget = 1;
    WalkWidgets(w->Children, v, false);
    v->parentWidget = parent;
    v->widget = w;
    v->firstWidget = first;
    v->lastWidget = last;
    v->leaveList = 0;
    if (WidgetDone(v)) return;
  }
  Call(v, v->onEach, TRAV_LEVEL_WIDGET);
  if (WidgetDone(v)) return;
  Call(v, v->onWidget, TRAV_LEVEL_WIDGET);
  WidgetDone(v);
}

void WalkWidgets(WidRec *w, StepVisitor *v, bool outermost) {
  WalkList<WidRec>(w, v, outermost, &StepVisitor::widgetsEntered, &StepVisitor::firstWidget,
                   LinkWidget, VisitWidget, EndsWidgetList);
}

void VisitMenu(MenuRec *menu, StepVisitor *v) {
  if (!menu || v->stop) return;
  ClearLeave(v);
  v->menu = menu;
  if (v->intoMenuItems) {
    if (LinkWidget(v, &menu->Items)) return;
    WidRec *parent = v->parentWidget;
    v->parentWidget = nullptr;
    v->firstWidget = 1;
    WalkWidgets(menu->Items, v, false);
    v->parentWidget = parent;
    v->menu = menu;
    v->leaveList = 0;
    v->leaveWidget = 0;
    if (MenuDone(v)) return;
  }
  Call(v, v->onEach, TRAV_LEVEL_MENU);
  if (MenuDone(v)) return;
  Call(v, v->onMenu, TRAV_LEVEL_MENU);
}

void VisitContainer(CtRec *ct, StepVisitor *v) {
  v->container = ct;
  v->lastContainer = ct->Next == nullptr;
  const int first = v->firstContainer;
  const int last = v->lastContainer;
  if (v->intoContainerWidgets) {
    WidRec **slots[] = {&ct->Self, &ct->Frame, &ct->Widgets};
    for (WidRec **slot : slots) {
      if (LinkWidget(v, slot)) return;
      v->firstWidget = 1;
      WalkWidgets(*slot, v, false);
      v->parentWidget = nullptr;
      v->leaveList = 0;
      if (ContainerDone(v)) return;
    }
  }
  if (v->intoSubContainers) {
    if (LinkContainer(v, &ct->Subs)) return;
    v->firstContainer = 1;
    WalkContainers(ct->Subs, v, false);
    v->container = ct;
    v->firstContainer = first;
    v->lastContainer = last;
    v->parentWidget = nullptr;
    v->leaveList = 0;
    if (ContainerDone(v)) return;
  }
  Call(v, v->onEach, TRAV_LEVEL_CONTAINER);
  if (ContainerDone(v)) return;
  Call(v, v->onContainer, TRAV_LEVEL_CONTAINER);
  ContainerDone(v);
}

void WalkContainers(CtRec *ct, StepVisitor *v, bool outermost) {
  WalkList<CtRec>(ct, v, outermost, &StepVisitor::containersEntered, &StepVisitor::firstContainer,
                  LinkContainer, VisitContainer, EndsContainerList,
                  [](StepVisitor *sv) { sv->parentWidget = nullptr; });
}

void VisitDialog(DlgRec *dlg, StepVisitor *v) {
  v->dialog = dlg;
  v->lastDialog = dlg->Next == nullptr;
  Code(v, TRAV_LEVEL_CODE, &dlg->InitEd, &dlg->InitGeom, &dlg->Init);
  if (DialogDone(v)) return;
  Code(v, TRAV_LEVEL_CODE, &dlg->FinitEd, &dlg->FinitGeom, &dlg->Finit);
  if (DialogDone(v)) return;
  Doc(v, TRAV_LEVEL_DOC, &dlg->DokuEd, &dlg->DokuGeom, &dlg->Doku, nullptr);
  if (DialogDone(v)) return;
  if (v->intoPopupMenu && dlg->Popup) {
    VisitMenu(dlg->Popup, v);
    v->leaveList = 0;
    if (DialogDone(v)) return;
  }
  if (v->intoMenuBar && dlg->MenuBar) {
    VisitMenu(dlg->MenuBar, v);
    v->leaveList = 0;
    if (DialogDone(v)) return;
  }
  if (v->intoContainers) {
    if (LinkContainer(v, &dlg->Containers)) return;
    v->firstContainer = 1;
    WalkContainers(dlg->Containers, v, false);
    v->parentWidget = nullptr;
    v->leaveList = 0;
    if (DialogDone(v)) return;
  }
  Call(v, v->onEach, TRAV_LEVEL_DIALOG);
  if (DialogDone(v)) return;
  /* After onEach a destructor may have freed the dialog: the slots below are
     formed only for hooks that are set. */
  if (v->onEditor) {
    Editor(v, TRAV_LEVEL_DIALOG, &dlg->InitEd);
    if (DialogDone(v)) return;
    Editor(v, TRAV_LEVEL_DIALOG, &dlg->FinitEd);
    if (DialogDone(v)) return;
    Editor(v, TRAV_LEVEL_DIALOG, &dlg->DokuEd);
    if (DialogDone(v)) return;
  }
  Call(v, v->onDialogDone, TRAV_LEVEL_DIALOG);
  DialogDone(v);
}

void WalkDialogs(DlgRec *dlg, StepVisitor *v, bool outermost) {
  WalkList<DlgRec>(dlg, v, outermost, &StepVisitor::dialogsEntered, &StepVisitor::firstDialog,
                   LinkDialog, VisitDialog, EndsDialogList);
}

/* Address of entry i of a per-function array, or null without the array. */
template <class T>
T *Slot(T *array, int i) {
  return array ? &array[i] : nullptr;
}

/* In a per-function loop: true when the loop ends. A leave-list request
   ends only the loop. */
bool LoopDone(StepVisitor *v) {
  if (v->leaveList) {
    v->leaveList = 0;
    return true;
  }
  return v->stop != 0;
}

/* After a hook of the project itself: stop and leave-list end the walk. */
bool ProjectDone(const StepVisitor *v) { return v->stop || v->leaveList; }

void VisitProject(PrjRec *prj, StepVisitor *v) {
  v->firstProject = 1;
  v->lastProject = 1;
  v->project = prj;
  const int n = prj->FuncCount > 0 ? prj->FuncCount : 0;

  if (v->onFunction) {
    for (int i = 0; i < n; i++) {
      v->functionIndex = i;
      v->firstFunction = i == 0;
      v->lastFunction = i == n - 1;
      Call(v, v->onFunction, TRAV_LEVEL_FUNCTION);
      if (LoopDone(v)) break;
    }
    if (v->stop) return;
  }

  if (v->onEditor) {
    Editor(v, TRAV_LEVEL_CODE, &prj->HeaderEd);
    if (ProjectDone(v)) return;
    Editor(v, TRAV_LEVEL_CODE, &prj->FbContEd);
    if (ProjectDone(v)) return;
    Editor(v, TRAV_LEVEL_CODE, &prj->ResContEd);
    if (ProjectDone(v)) return;
    for (int i = 0; i < n; i++) {
      Editor(v, TRAV_LEVEL_FUNCTION, Slot(prj->FuncCodeEd, i));
      if (LoopDone(v)) break;
      Editor(v, TRAV_LEVEL_FUNCTION, Slot(prj->FuncDokuEd, i));
      if (LoopDone(v)) break;
    }
    if (v->stop) return;
  }

  if (v->onCode) {
    Code(v, TRAV_LEVEL_CODE, &prj->HeaderEd, &prj->HeaderGeom, &prj->Header);
    if (ProjectDone(v)) return;
    for (int i = 0; i < n; i++) {
      Code(v, TRAV_LEVEL_CODE, Slot(prj->FuncCodeEd, i), Slot(prj->FuncCodeGeom, i),
           Slot(prj->FuncCode, i));
      if (LoopDone(v)) break;
    }
    if (v->stop) return;
  }

  if (v->onDoc) {
    for (int i = 0; i < n; i++) {
      Doc(v, TRAV_LEVEL_DOC, Slot(prj->FuncDokuEd, i), Slot(prj->FuncDokuGeom, i),
          Slot(prj->FuncDoku, i), Slot(prj->FuncCode, i));
      if (LoopDone(v)) break;
    }
    if (v->stop) return;
  }

  if (v->intoDialogs) {
    if (LinkDialog(v, &prj->Dialogs)) return;
    v->firstDialog = 1;
    WalkDialogs(prj->Dialogs, v, false);
    ClearLeave(v);
    if (v->stop) return;
  }

  if (v->onEach) {
    for (int i = 0; i < n; i++) {
      v->functionIndex = i;
      v->firstFunction = i == 0;
      v->lastFunction = i == n - 1;
      Call(v, v->onEach, TRAV_LEVEL_FUNCTION);
      if (LoopDone(v)) break;
    }
    if (v->stop) return;
    Call(v, v->onEach, TRAV_LEVEL_PROJECT);
    if (ProjectDone(v)) return;
  }
  Call(v, v->onProjectDone, TRAV_LEVEL_PROJECT);
}

/* Steps common to every entry before its walk: true for the walk's
   outermost entry, which starts the walk. */
bool BeginEntry(StepVisitor *v) {
  if (v->started) return false;
  v->started = 1;
  v->firstProject = v->firstDialog = v->firstContainer = 1;
  v->firstWidget = v->firstCallback = v->firstFunction = 1;
  v->lastProject = v->lastDialog = v->lastContainer = 0;
  v->lastWidget = v->lastCallback = v->lastFunction = 0;
  Call(v, v->onStart, v->level);
  return true;
}

void EndEntry(StepVisitor *v, bool outermost) {
  if (outermost) Call(v, v->onEnd, v->level);
}

}  // namespace

StepVisitor *TravCreate(int kind) {
  if (kind == TRAV_NEVER_USE || kind == TRAV_NEVER_USE2) {
    printf("Trav Called with TRAV_NEVER_USE or TRAV_NEVER_USE2. Exit...\n");
    fflush(stdout);
    abort();
  }
  StepVisitor *v = DBG_NEW(StepVisitor);
  if (!v) return nullptr;
  if (kind == TRAV_ALL) {
    v->intoDialogs = v->intoPopupMenu = v->intoMenuBar = v->intoContainers = 1;
    v->intoMenuItems = v->intoSubContainers = v->intoContainerWidgets = 1;
    v->intoChildWidgets = v->intoCallbacks = 1;
  } else if (kind == TRAV_DIALOGS) {
    v->intoDialogs = 1;
  }
  return v;
}

void TravFree(StepVisitor *v) { DbgFree(v, __FILE__, __LINE__); }

int TravProject(PrjRec *prj, StepVisitor *v) {
  if (!v) return 0;
  if (!prj || v->stop) return v->result;
  const bool outermost = BeginEntry(v);
  if (!v->stop) {
    ClearLeave(v);
    v->projectsEntered++;
    VisitProject(prj, v);
  }
  EndEntry(v, outermost);
  return v->result;
}

int TravDialog(DlgRec *dlg, StepVisitor *v) {
  if (!v) return 0;
  if (!dlg || v->stop) return v->result;
  const bool outermost = BeginEntry(v);
  WalkDialogs(dlg, v, outermost);
  EndEntry(v, outermost);
  return v->result;
}

int TravContainer(CtRec *ct, StepVisitor *v) {
  if (!v) return 0;
  if (!ct || v->stop) return v->result;
  const bool outermost = BeginEntry(v);
  WalkContainers(ct, v, outermost);
  EndEntry(v, outermost);
  return v->result;
}

int TravWidget(WidRec *w, StepVisitor *v) {
  if (!v) return 0;
  if (!w || v->stop) return v->result;
  const bool outermost = BeginEntry(v);
  WalkWidgets(w, v, outermost);
  EndEntry(v, outermost);
  return v->result;
}

int TravMenu(MenuRec *menu, StepVisitor *v) {
  if (!v) return 0;
  if (!menu || v->stop) return v->result;
  const bool outermost = BeginEntry(v);
  VisitMenu(menu, v);
  EndEntry(v, outermost);
  return v->result;
}

int TravCallback(CbRec *cb, StepVisitor *v) {
  if (!v) return 0;
  if (!cb || v->stop) return v->result;
  const bool outermost = BeginEntry(v);
  WalkCallbacks(cb, v, outermost);
  EndEntry(v, outermost);
  return v->result;
}
