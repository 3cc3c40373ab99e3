/*
 * Answers questions about the project tree and makes bulk changes to it by running short-lived
 * visitors through the traversal engine. A public function rejects null arguments, here or in a
 * shared template, picks the walk function for its kind of object and passes a setup lambda that
 * installs hooks and parameters in a StepVisitor. The engine calls the hooks with the current
 * records in the visitor; a hook leaves its answer there and may set stop to end the walk. Walk
 * reads that answer before it frees the visitor, so nothing is kept between calls. Texts given to
 * a visitor are borrowed and must last until the walk returns.
 */
#include "model/visitors.h"

#include "model/pictureinclude.h"

#include "foundation/dbg.h"
#include "model/codewriter.h"
#include "model/project.h"
#include "model/menus.h"
#include "model/notify.h"
#include "model/traverse.h"
#include <Xm/XQuon.h>
#include <Xm/XsNumberEntry.h>
#include <Xm/Xm.h>
#include <cstring>
#include <string>

namespace {

/* A set text of a record equals the name; unset texts never match. */
bool Same(const char *text, const char *name) {
  return text && name && *text && strcmp(text, name) == 0;
}

bool IsSet(const char *text) { return QStringNonEmpty(const_cast<char *>(text)) != nullptr; }

// The visitor's text fields are plain char pointers, so the const has to go. The text is not
// copied, which is enough because the walk is over before the caller's string can go away.
char *Mutable(const char *text) { return const_cast<char *>(text); }

/* Answers the hook's result and stops the walk. */
void Answer(StepVisitor *v, int result) {
  v->result = result;
  v->stop = 1;
}

/* Makes a visitor, lets the caller set it up, runs one walk, answers the
   visitor's result and frees it. */
template <class T, class Setup, class Read>
auto Walk(T *object, int (*walk)(T *, StepVisitor *), int kind, Setup setup, Read read) {
  // Without a visitor no walk takes place and the reader gets a zero-filled one: finders then
  // answer null and result walks answer 0, whatever starting result the setup would have stored.
  StepVisitor *v = TravCreate(kind);
  if (!v) {
    StepVisitor none{};
    return read(&none);
  }
  setup(v);
  walk(object, v);
  // The answer has to be taken out before TravFree, because it lives in the visitor.
  auto answer = read(v);
  TravFree(v);
  return answer;
}

template <class T, class Setup>
int WalkResult(T *object, int (*walk)(T *, StepVisitor *), int kind, Setup setup) {
  return Walk(object, walk, kind, setup, [](StepVisitor *v) { return v->result; });
}

/* ---- name checks ---------------------------------------------------------- */

void NameCheckHook(StepVisitor *v) {
  // text1 is the name to test, targetWidget the widget left out and number the switch for ignoring
  // external callbacks, all stored by CheckName. The hook writes a result only on a clash.
  const char *name = v->text1;
  switch (v->level) {
    case TRAV_LEVEL_DIALOG: {
      const char *dlgName = v->dialog->Name;
      // A dialog occupies two names: one called Login clashes with both "Login" and
      // "Login_Create". The IsSet test keeps an unnamed dialog from claiming the bare "_Create".
      if (Same(dlgName, name) || (IsSet(dlgName) && std::string(dlgName) + "_Create" == name))
        Answer(v, NAME_DIALOG);
      break;
    }
    case TRAV_LEVEL_WIDGET:
      // The skipped widget may keep its own ID when it is checked again. With a null skip no
      // widget is left out.
      if (v->widget != v->targetWidget && Same(v->widget->ID, name)) Answer(v, NAME_WIDGET_ID);
      break;
    case TRAV_LEVEL_CALLBACK:
      // An external callback clashes too, unless the caller asked to ignore those; then its name
      // may be used again.
      if (Same(v->callback->Name, name) && !(v->callback->ExternCb && v->number))
        Answer(v, NAME_CALLBACK);
      break;
    case TRAV_LEVEL_MENU:
      if (Same(v->menu->ID, name)) Answer(v, NAME_MENU_ID);
      break;
    case TRAV_LEVEL_FUNCTION: {
      PrjRec *prj = v->project;
      // The function texts hang in a separate array, which may be absent.
      if (!prj->FuncCode) break;
      char *funcName = GetFuncName(prj->FuncCode[v->functionIndex]);
      // GetFuncName hands over a text that is released here, so the comparison must be finished
      // before the DbgFree.
      const bool clash = Same(funcName, name);
      DbgFree(funcName, __FILE__, __LINE__);
      if (clash) Answer(v, NAME_FUNCTION);
      break;
    }
    default:
      break;
  }
}

// Answers the first clash met as a NAME_ value, or NAME_FREE.
template <class T>
int CheckName(T *object, int (*walk)(T *, StepVisitor *), WidRec *skip, const char *name,
              int ignoreExtern) {
  // Reserved names come first, so they are refused even when there is no object to search.
  if (int reserved = IsReservedName(name)) return reserved;
  if (!object || !name) return NAME_FREE;
  return WalkResult(object, walk, TRAV_ALL, [&](StepVisitor *v) {
    v->onEach = NameCheckHook;
    v->text1 = Mutable(name);
    v->targetWidget = skip;
    v->number = ignoreExtern;
    // The hook is silent when nothing clashes, so the answer for a free name must be in place
    // before the walk.
    v->result = NAME_FREE;
  });
}

// Narrower than NameCheckHook: only the names of dialogs, widgets and menus count. Reserved words,
// callbacks, functions and the "_Create" form of a dialog name do not.
void NameUsedHook(StepVisitor *v) {
  const char *name = v->text1;
  if ((v->level == TRAV_LEVEL_DIALOG && Same(v->dialog->Name, name)) ||
      (v->level == TRAV_LEVEL_WIDGET && Same(v->widget->ID, name)) ||
      (v->level == TRAV_LEVEL_MENU && Same(v->menu->ID, name)))
    Answer(v, 1);
}

template <class T>
int NameUsed(T *object, int (*walk)(T *, StepVisitor *), const char *name) {
  if (!object || !name) return 0;
  return WalkResult(object, walk, TRAV_ALL, [&](StepVisitor *v) {
    v->intoCallbacks = 0;
    v->onEach = NameUsedHook;
    v->text1 = Mutable(name);
  });
}

/* ---- finders -------------------------------------------------------------- */

void FindWidgetByIdHook(StepVisitor *v) {
  if (v->level == TRAV_LEVEL_WIDGET && Same(v->widget->ID, v->text1)) {
    v->foundWidget = v->widget;
    v->stop = 1;
  }
}

// Compares addresses, not names, so it finds the owner of exactly this record even if other
// callbacks have the same name.
void FindCallbackHook(StepVisitor *v) {
  if (v->callback == v->targetCallback) {
    v->foundWidget = v->widget;
    v->stop = 1;
  }
}

// Relies on the engine keeping the enclosing dialog in the visitor while it presents that dialog's
// widgets.
void DialogOfWidgetHook(StepVisitor *v) {
  if (v->level == TRAV_LEVEL_WIDGET && v->widget == v->targetWidget) {
    v->foundDialog = v->dialog;
    v->stop = 1;
  }
}

void MainDialogHook(StepVisitor *v) {
  if (v->dialog->Main) Answer(v, 1);
}

/* ---- renaming ------------------------------------------------------------- */

void RenameHook(StepVisitor *v) {
  char **text = v->codeTextSlot;
  if (!text || !IsSet(*text)) return;
  *text = CodeReplaceIdentifier(*text, v->text1, v->text2);
  if (v->codeEditorSlot && *v->codeEditorSlot) printf("UpdateCodeEda\n");
}

template <class T>
void Rename(T *object, int (*walk)(T *, StepVisitor *), const char *oldId, const char *newId) {
  if (!object || !oldId) return;
  // Equal names would change nothing, so no text is touched for them.
  if (newId && strcmp(oldId, newId) == 0) return;
  WalkResult(object, walk, TRAV_ALL, [&](StepVisitor *v) {
    v->onCode = RenameHook;
    v->text1 = Mutable(oldId);
    v->text2 = Mutable(newId);
  });
}

/* ---- live widget back-references ------------------------------------------ */

void SetUserDataHook(StepVisitor *v) {
  WidRec *w = v->widget;
  // Records without a live widget are normal here and are passed over.
  if (!w->Live || !XtIsObject(w->Live)) return;
  // Direct children of an option widget are left with the userData they already have.
  if (v->parentWidget && v->parentWidget->Typ == WT_OPTION) return;
  // The cast and the nullptr matter: XtVaSetValues takes variable arguments and expects
  // pointer-sized values and a null pointer at the end of the list.
  XtVaSetValues(w->Live, XmNuserData, static_cast<XtPointer>(w), nullptr);
  // A number entry has a text field of its own as an inner widget. It gets the same record, so
  // that code starting from the field finds the entry's record too.
  if (w->Typ == WT_NUM_ENTRY) {
    if (Widget field = XsNumberEntryGetTextField(w->Live))
      XtVaSetValues(field, XmNuserData, static_cast<XtPointer>(w), nullptr);
  }
}

void SetUserDataMenuHook(StepVisitor *v) {
  MenuRec *menu = v->menu;
  if (menu->Live && XtIsObject(menu->Live))
    XtVaSetValues(menu->Live, XmNuserData, static_cast<XtPointer>(menu), nullptr);
}

// Menu records are pointed at only on request; in this code only SetUserDataMenu asks. The other
// walks install no menu hook.
template <class T>
void SetUserData(T *object, int (*walk)(T *, StepVisitor *), bool menu = false) {
  if (!object) return;
  WalkResult(object, walk, TRAV_ALL, [&](StepVisitor *v) {
    v->intoCallbacks = 0;
    v->onWidget = SetUserDataHook;
    if (menu) v->onMenu = SetUserDataMenuHook;
  });
}

/* ---- editor references ---------------------------------------------------- */

void Detach(EditorRec **slot, int id) {
  if (!slot || !*slot) return;
  ModelEditorMatch match = {*slot, id, id == -1};
  if (!match.same) ModelNotify(MODEL_EDITOR_MATCH, &match);
  if (match.same) *slot = nullptr;
}

/* Clears every editor reference of the object presented: a deep copy that
   shares them must not close a live object's editors when it is freed. */
void DetachHook(StepVisitor *v) {
  const int id = v->number;
  switch (v->level) {
    case TRAV_LEVEL_PROJECT: {
      PrjRec *prj = v->project;
      Detach(&prj->HeaderEd, id);
      Detach(&prj->FbContEd, id);
      Detach(&prj->ResContEd, id);
      for (int i = 0; i < prj->FuncCount; i++) {
        // The two editor arrays are tested separately, as either may be absent while the project
        // has functions.
        if (prj->FuncCodeEd) Detach(&prj->FuncCodeEd[i], id);
        if (prj->FuncDokuEd) Detach(&prj->FuncDokuEd[i], id);
      }
      break;
    }
    case TRAV_LEVEL_DIALOG:
      Detach(&v->dialog->InitEd, id);
      Detach(&v->dialog->FinitEd, id);
      Detach(&v->dialog->DokuEd, id);
      break;
    case TRAV_LEVEL_CALLBACK:
      Detach(&v->callback->CodeEd, id);
      Detach(&v->callback->DokuEd, id);
      break;
    default:
      break;
  }
}

template <class T>
void DetachEditors(T *object, int (*walk)(T *, StepVisitor *), int id) {
  if (!object) return;
  WalkResult(object, walk, TRAV_ALL, [&](StepVisitor *v) {
    v->onEach = DetachHook;
    v->number = id;
  });
}

void RelinkHook(StepVisitor *v) {
  CbRec *cb = v->callback;
  if (!cb->CodeEd && !cb->DokuEd) return;
  // A walk that starts at a bare callback list may present no widget. The owner is then searched
  // for with a second walk, which has its own visitor and covers the current project. A callback
  // that does not hang in that project gets a null owner.
  WidRec *owner = v->widget ? v->widget : FindWidgetOfCallback(GetCurrentProject(), cb);
  for (EditorRec *ed : {cb->CodeEd, cb->DokuEd}) {
    ModelEditorOwner follow = {ed, owner};
    if (ed) ModelNotify(MODEL_EDITOR_OWNER, &follow);
  }
}

template <class T>
void RelinkEditors(T *object, int (*walk)(T *, StepVisitor *)) {
  if (!object) return;
  WalkResult(object, walk, TRAV_ALL, [](StepVisitor *v) { v->onCallback = RelinkHook; });
}

// Only announces the editor; the slot keeps its reference.
void CloseSearchHook(StepVisitor *v) {
  if (EditorRec *ed = v->editorSlot ? *v->editorSlot : nullptr)
    ModelNotify(MODEL_SEARCH_EDITOR_CLOSING, ed);
}

/* ---- event handlers and resource names ------------------------------------ */

void RemoveHandlerHook(StepVisitor *v) { RemoveEventHandler(v->widget, v->text1, nullptr); }

void RenameHandlerHook(StepVisitor *v) {
  RenameWidgetEventHandler(v->widget, v->text1, v->text2);
}

void HandlerUsedHook(StepVisitor *v) {
  for (EvRec *ev = v->widget->Events; ev; ev = ev->Next)
    if (Same(ev->Name, v->text1)) {
      Answer(v, 1);
      return;
    }
}

/* Answers `number` when a widget carries the resource name. */
void ResNameHook(StepVisitor *v) {
  if (Same(v->widget->ResName, v->text1)) Answer(v, v->number);
}

// Shared walk for hooks that look at widgets only. The result stays at initial unless the hook
// answers.
template <class T>
int WidgetWalk(T *object, int (*walk)(T *, StepVisitor *), TravHook hook, const char *text1,
               const char *text2, int initial, int number = 0) {
  return WalkResult(object, walk, TRAV_ALL, [&](StepVisitor *v) {
    v->intoCallbacks = 0;
    v->onWidget = hook;
    v->text1 = Mutable(text1);
    v->text2 = Mutable(text2);
    v->result = initial;
    v->number = number;
  });
}

/* ---- pixmap includes ------------------------------------------------------ */

size_t CountNames(char **names) {
  size_t n = 0;
  if (names)
    while (names[n]) n++;
  return n;
}

bool HasName(char **names, const char *name) {
  for (size_t i = 0, n = CountNames(names); i < n; i++)
    if (strcmp(names[i], name) == 0) return true;
  return false;
}

// Frees the texts as well as the array, since AddName made copies. Resetting the field to null
// lets the start and end hooks both call this and leaves a valid empty list behind.
void FreeNames(StepVisitor *v) {
  for (size_t i = 0, n = CountNames(v->names); i < n; i++)
    DbgFree(v->names[i], __FILE__, __LINE__);
  DbgFree(v->names, __FILE__, __LINE__);
  v->names = nullptr;
}

// Appends a copy of the name by building a new array. Both allocations come before any change, so
// on failure the old list is intact and the answer is false.
bool AddName(StepVisitor *v, const char *name) {
  const size_t n = CountNames(v->names);
  // Two slots more than there are names: with two names stored, four slots hold the old pair, the
  // new name at index 2 and the closing null at index 3.
  char **grown = static_cast<char **>(DbgMalloc((n + 2) * sizeof(char *), __FILE__, __LINE__));
  if (!grown) return false;
  char *copy = DbgStrdup(name, __FILE__, __LINE__);
  if (!copy) {
    DbgFree(grown, __FILE__, __LINE__);
    return false;
  }
  if (n) memcpy(grown, v->names, n * sizeof(char *));
  grown[n] = copy;
  grown[n + 1] = nullptr;
  // Only the old array is released. Its texts now belong to the new one, which took over the
  // pointers.
  DbgFree(v->names, __FILE__, __LINE__);
  v->names = grown;
  return true;
}

void IncludeStartHook(StepVisitor *v) { FreeNames(v); }

// The list has to be released here, while the visitor still exists; Walk frees the visitor right
// after the walk.
void IncludeEndHook(StepVisitor *v) { FreeNames(v); }

// Widget data is stored as integer words, so a file name arrives as a word holding its pointer.
void Include(StepVisitor *v, intptr_t word) {
  const char *file = reinterpret_cast<const char *>(word);
  if (!IsSet(file) || HasName(v->names, file) || !PictureIncluded(v->project, file)) return;
  // The name is recorded before the line is written. If it cannot be recorded, no line is written,
  // so a file never appears twice.
  if (AddName(v, file)) WriteCode(v->outFile, "#include \"%s\"\n", file);
}

void IncludeHook(StepVisitor *v) {
  // Widgets of a linked dialog add no include lines.
  if (v->dialog && v->dialog->Linked) return;
  WidRec *w = v->widget;
  // The background pixmap is open to every widget type and has its own switch, apart from the
  // switch word in the type's data.
  if (w->IncPix) Include(v, reinterpret_cast<intptr_t>(w->BgPixmap));
  const intptr_t *d = w->Data;
  switch (w->Typ) {
    case WT_PUSH:
      if (d[PUSH_INCL_WORD]) {
        Include(v, d[PUSH_PIXNAME_WORD]);
        Include(v, d[PUSH_SELNAME_WORD]);
        Include(v, d[PUSH_INSNAME_WORD]);
      }
      break;
    // Both toggle types keep these words at the same positions in their data.
    case WT_TOGGLE:
    case WT_MENUTOGGLE:
      if (d[TOGGLE_INCL_WORD]) {
        Include(v, d[TOGGLE_PIXNAME_WORD]);
        Include(v, d[TOGGLE_SELNAME_WORD]);
        Include(v, d[TOGGLE_INSNAME_WORD]);
      }
      break;
    case WT_LISTTREE:
      if (d[LTREE_INCL_WORD]) {
        Include(v, d[LTREE_BRANCH_WORD]);
        Include(v, d[LTREE_BRANCHO_WORD]);
        Include(v, d[LTREE_LEAF_WORD]);
        Include(v, d[LTREE_LEAFO_WORD]);
      }
      break;
    default:
      break;
  }
}

}  // namespace

/* ---- name checks ---------------------------------------------------------- */

int CheckNameInProject(PrjRec *prj, WidRec *skip, const char *name) {
  return CheckName(prj, TravProject, skip, name, 0);
}

int CheckNameInDialog(DlgRec *dlg, const char *name) {
  return CheckName(dlg, TravDialog, nullptr, name, 0);
}

// As CheckNameInProject, but a name held only by an external callback counts as free.
int CheckNameInProjectNoExtern(PrjRec *prj, const char *name) {
  return CheckName(prj, TravProject, nullptr, name, 1);
}

int CheckNameInMenu(WidRec *skip, MenuRec *menu, const char *name) {
  return CheckName(menu, TravMenu, skip, name, 0);
}

int NameUsedInProject(PrjRec *prj, const char *name) { return NameUsed(prj, TravProject, name); }

int NameUsedInDialog(DlgRec *dlg, const char *name) { return NameUsed(dlg, TravDialog, name); }

/* ---- finders -------------------------------------------------------------- */

WidRec *FindWidgetInDialog(DlgRec *dlg, const char *name) {
  if (!dlg || !name) return nullptr;
  return Walk(
      dlg, TravDialog, TRAV_ALL,
      [&](StepVisitor *v) {
        v->intoCallbacks = 0;
        v->onEach = FindWidgetByIdHook;
        v->text1 = Mutable(name);
      },
      [](StepVisitor *v) { return v->foundWidget; });
}

// Callbacks must stay part of this walk, so intoCallbacks is not switched off as in the other
// finders by widget.
WidRec *FindWidgetOfCallback(PrjRec *prj, CbRec *cb) {
  if (!prj || !cb) return nullptr;
  return Walk(
      prj, TravProject, TRAV_ALL,
      [&](StepVisitor *v) {
        v->onCallback = FindCallbackHook;
        v->targetCallback = cb;
      },
      [](StepVisitor *v) { return v->foundWidget; });
}

DlgRec *GetDialogByWidget(PrjRec *prj, WidRec *w) {
  if (!prj || !w) return nullptr;
  return Walk(
      prj, TravProject, TRAV_ALL,
      [&](StepVisitor *v) {
        v->intoCallbacks = 0;
        v->onEach = DialogOfWidgetHook;
        v->targetWidget = w;
      },
      [](StepVisitor *v) { return v->foundDialog; });
}

// Uses the dialog walk and the hook for a finished dialog, as only the dialog's own flag matters.
int HasMainDialog(PrjRec *prj) {
  if (!prj) return 0;
  return WalkResult(prj, TravProject, TRAV_DIALOGS,
                    [](StepVisitor *v) { v->onDialogDone = MainDialogHook; });
}

// No hook is installed: the engine itself compares the links when findWidgetLink is set and leaves
// the address of the matching field. That address points into the tree, so it holds only as long
// as the record or parent containing the field does.
WidRec **FindWidgetLink(PrjRec *prj, WidRec *w) {
  if (!prj || !w) return nullptr;
  return Walk(
      prj, TravProject, TRAV_ALL,
      [&](StepVisitor *v) {
        v->intoCallbacks = 0;
        v->findWidgetLink = 1;
        v->targetWidget = w;
      },
      [](StepVisitor *v) { return v->foundWidgetLink; });
}

CtRec **FindContainerLink(PrjRec *prj, CtRec *ct) {
  if (!prj || !ct) return nullptr;
  return Walk(
      prj, TravProject, TRAV_ALL,
      [&](StepVisitor *v) {
        // The search counts on containers being reachable without entering callbacks, menus or a
        // container's widgets, and leaves those branches out.
        v->intoCallbacks = 0;
        v->intoPopupMenu = 0;
        v->intoMenuBar = 0;
        v->intoMenuItems = 0;
        v->intoContainerWidgets = 0;
        v->findContainerLink = 1;
        v->targetContainer = ct;
      },
      [](StepVisitor *v) { return v->foundContainerLink; });
}

DlgRec **FindDialogLink(PrjRec *prj, DlgRec *dlg) {
  if (!prj || !dlg) return nullptr;
  return Walk(
      prj, TravProject, TRAV_ALL,
      [&](StepVisitor *v) {
        v->intoPopupMenu = 0;
        v->intoMenuBar = 0;
        // Dialog links lie above the containers, so the walk need not go down into them.
        v->intoContainers = 0;
        v->findDialogLink = 1;
        v->targetDialog = dlg;
      },
      [](StepVisitor *v) { return v->foundDialogLink; });
}

/* ---- renaming ------------------------------------------------------------- */

int RenameInWidgetCode(WidRec *w, const char *oldId, const char *newId) {
  Rename(w, TravWidget, oldId, newId);
  return 0;
}

int RenameInContainerCode(CtRec *ct, const char *oldId, const char *newId) {
  Rename(ct, TravContainer, oldId, newId);
  return 0;
}

void RenameInDialogCode(DlgRec *dlg, const char *oldId, const char *newId) {
  Rename(dlg, TravDialog, oldId, newId);
}

void RenameInProjectCode(PrjRec *prj, const char *oldId, const char *newId) {
  Rename(prj, TravProject, oldId, newId);
}

/* ---- live widget back-references ------------------------------------------ */

void SetUserDataWidget(PrjRec *, WidRec *w) { SetUserData(w, TravWidget); }

void SetUserDataContainer(PrjRec *, CtRec *ct) { SetUserData(ct, TravContainer); }

void SetUserDataDialog(PrjRec *, DlgRec *dlg) { SetUserData(dlg, TravDialog); }

void SetUserDataMenu(PrjRec *, MenuRec *menu) { SetUserData(menu, TravMenu, true); }

/* ---- editor references ---------------------------------------------------- */

void DetachEditorsProject(PrjRec *prj, int id) { DetachEditors(prj, TravProject, id); }

void DetachEditorsDialog(DlgRec *dlg, int id) { DetachEditors(dlg, TravDialog, id); }

void DetachEditorsContainer(CtRec *ct, int id) { DetachEditors(ct, TravContainer, id); }

void DetachEditorsWidget(WidRec *w, int id) { DetachEditors(w, TravWidget, id); }

void DetachEditorsMenu(MenuRec *menu, int id) { DetachEditors(menu, TravMenu, id); }

void DetachEditorsCallbacks(CbRec *cb, int id) { DetachEditors(cb, TravCallback, id); }

void RelinkEditorsProject(PrjRec *prj) { RelinkEditors(prj, TravProject); }

void RelinkEditorsDialog(DlgRec *dlg) { RelinkEditors(dlg, TravDialog); }

void RelinkEditorsContainer(CtRec *ct) { RelinkEditors(ct, TravContainer); }

void RelinkEditorsWidget(WidRec *w) { RelinkEditors(w, TravWidget); }

void RelinkEditorsMenu(MenuRec *menu) { RelinkEditors(menu, TravMenu); }

void RelinkEditorsCallbacks(CbRec *cb) { RelinkEditors(cb, TravCallback); }

void CloseSearchEditors(PrjRec *prj) {
  if (!prj) return;
  WalkResult(prj, TravProject, TRAV_ALL, [](StepVisitor *v) { v->onEditor = CloseSearchHook; });
}

/* ---- event handlers and resource names ------------------------------------ */

void RemoveEventHandlerEverywhere(PrjRec *prj, const char *name) {
  if (!prj || !name) return;
  WidgetWalk(prj, TravProject, RemoveHandlerHook, name, nullptr, 0);
}

void RenameEventHandler(PrjRec *prj, const char *oldName, const char *newName) {
  if (!prj || !oldName || !newName) return;
  WidgetWalk(prj, TravProject, RenameHandlerHook, oldName, newName, 0);
}

int EventHandlerUsed(PrjRec *prj, const char *name) {
  if (!prj || !name) return 0;
  return WidgetWalk(prj, TravProject, HandlerUsedHook, name, nullptr, 0);
}

int ResNameUsedInProject(PrjRec *prj, const char *name) {
  if (!prj || !name) return 0;
  return WidgetWalk(prj, TravProject, ResNameHook, name, nullptr, 0, 1);
}

// A missing menu or name counts as free, the opposite of the 0 that ResNameUsedInProject gives.
int ResNameFreeInMenu(MenuRec *menu, const char *name) {
  if (!menu || !name) return 1;
  return WidgetWalk(menu, TravMenu, ResNameHook, name, nullptr, 1, 0);
}

// Searches the container that owns the widget, not the widget's own subtree. The hook makes no
// exception for w, so a name that w itself carries there counts as taken.
int ResNameFreeInContainer(WidRec *w, const char *name) {
  if (!w || !w->Owner || !name) return 1;
  return WidgetWalk(w->Owner, TravContainer, ResNameHook, name, nullptr, 1, 0);
}

/* ---- pixmap includes ------------------------------------------------------ */

void WritePixmapIncludes(PrjRec *prj, FILE *out) {
  if (!prj || !out) return;
  WalkResult(prj, TravProject, TRAV_ALL, [&](StepVisitor *v) {
    v->intoCallbacks = 0;
    // The start hook empties the name list and the end hook frees it, so the check for repeated
    // files covers exactly one walk.
    v->onStart = IncludeStartHook;
    v->onEnd = IncludeEndHook;
    v->onWidget = IncludeHook;
    v->outFile = out;
  });
}
