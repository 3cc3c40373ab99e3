#include "model/destroy.h"

#include "foundation/dbg.h"
#include "model/notify.h"
#include "model/project.h"
#include "model/saveload.h"
#include "model/traverse.h"
#include "types/classmessage.h"

namespace {

/* The editor of a record being freed closes and goes with it. */
void DiscardEditor(EditorRec *ed) {
  if (ed) ModelNotify(MODEL_EDITOR_DISCARDED, ed);
}

void FreeProjectFields(PrjRec *prj) {
  DBG_FREE(prj->Path);
  DBG_FREE(prj->Docu);
  DBG_FREE(prj->Designer);
  DBG_FREE(prj->ProName);
  DBG_FREE(prj->ProResName);
  DBG_FREE(prj->ProDir);
  DBG_FREE(prj->ProVersion);
  DBG_FREE(prj->ProDate);
  DBG_FREE(prj->InstallDir);
  DBG_FREE(prj->Header);
  DBG_FREE(prj->HObj);
  DBG_FREE(prj->HFile);
  DBG_FREE(prj->ResCont);
  DBG_FREE(prj->FbCont);
  DBG_FREE(prj->Options);

  for (int i = 0; i < prj->FuncCount; i++) {
    if (prj->FuncCode) DBG_FREE(prj->FuncCode[i]);
    if (prj->FuncDoku) DBG_FREE(prj->FuncDoku[i]);
    if (prj->FuncCodeEd) DiscardEditor(prj->FuncCodeEd[i]);
    if (prj->FuncDokuEd) DiscardEditor(prj->FuncDokuEd[i]);
  }
  DBG_FREE(prj->FuncCode);
  DBG_FREE(prj->FuncDoku);
  DBG_FREE(prj->Func_IE);
  DBG_FREE(prj->FuncCodeEd);
  DBG_FREE(prj->FuncDokuEd);
  DBG_FREE(prj->FuncCodeGeom);
  DBG_FREE(prj->FuncDokuGeom);
  for (LineRange *lines : prj->FuncLines) DBG_FREE(lines);

  DiscardEditor(prj->HeaderEd);
  DiscardEditor(prj->FbContEd);
  DiscardEditor(prj->ResContEd);

  if (prj->Fonts) {
    for (FontAliasRec *f = prj->Fonts; f->Font; f++) {
      DBG_FREE(f->Font);
      DBG_FREE(f->Alias);
    }
    DBG_FREE(prj->Fonts);
  }

  for (LinkPrjRec *link = prj->Links; link;) {
    LinkPrjRec *next = link->Next;
    DBG_FREE(link->Path);
    if (link->DlgNames)
      for (int i = 0; i < link->DlgCount; i++) DBG_FREE(link->DlgNames[i]);
    DBG_FREE(link->DlgNames);
    DBG_FREE(link);
    link = next;
  }
  DBG_FREE(prj);
}

void FreeDialogFields(DlgRec *dlg) {
  DBG_FREE(dlg->Title);
  DBG_FREE(dlg->Name);
  DBG_FREE(dlg->Par);
  DBG_FREE(dlg->Init);
  DBG_FREE(dlg->Finit);
  DBG_FREE(dlg->Doku);
  DBG_FREE(dlg->HObj);
  DBG_FREE(dlg->HFile);
  DiscardEditor(dlg->InitEd);
  DiscardEditor(dlg->FinitEd);
  DiscardEditor(dlg->DokuEd);
  if (DcRec *dc = dlg->Dc) {
    if (dc->Labels) {
      for (int i = 0; i < FSB_LABEL_COUNT; i++) DBG_FREE(dc->Labels[i]);
      DBG_FREE(dc->Labels);
    }
    DBG_FREE(dc);
  }
  DBG_FREE(dlg);
}

void FreeWidgetFields(WidRec *w) {
  ModelNotify(MODEL_WIDGET_FREED, w);
  DBG_FREE(w->ID);
  DBG_FREE(w->ResName);
  DBG_FREE(w->Qhelp_name);
  DBG_FREE(w->Hyper_object);
  DBG_FREE(w->Hyper_file);
  for (AttRec *att : w->Att) {
    if (!att) continue;
    DBG_FREE(att->WidId);
    DBG_FREE(att);
  }
  DBG_FREE(w->BgPixmap);
  for (ResRec *res = w->Resources; res;) {
    ResRec *next = res->Next;
    DBG_FREE(res->Name);
    DBG_FREE(res->Class);
    DBG_FREE(res->Prefix);
    DBG_FREE(res->Value);
    DBG_FREE(res);
    res = next;
  }
  for (EvRec *ev = w->Events; ev;) {
    EvRec *next = ev->Next;
    DBG_FREE(ev->Name);
    DBG_FREE(ev->Data);
    DBG_FREE(ev->Mask);
    DBG_FREE(ev);
    ev = next;
  }
  ClassMessage(MSG_FREE_DATA, nullptr, w, nullptr);
  DBG_FREE(w);
}

void FreeCallbackFields(CbRec *cb) {
  DiscardEditor(cb->CodeEd);
  DiscardEditor(cb->DokuEd);
  DBG_FREE(cb->Name);
  DBG_FREE(cb->Type);
  DBG_FREE(cb->Data);
  DBG_FREE(cb->CbTyp);
  DBG_FREE(cb->Code);
  DBG_FREE(cb->Doku);
  DBG_FREE(cb);
}

/* The destructor hook: frees the object the engine presents. The walk runs
   in reverse order, so this is the last hook for the object and the engine
   reads nothing of it afterwards. */
void DestroyHook(StepVisitor *v) {
  switch (v->level) {
    case TRAV_LEVEL_PROJECT:
      FreeProjectFields(v->project);
      break;
    case TRAV_LEVEL_DIALOG:
      FreeDialogFields(v->dialog);
      break;
    case TRAV_LEVEL_CONTAINER:
      DBG_FREE(v->container);
      break;
    case TRAV_LEVEL_WIDGET:
      FreeWidgetFields(v->widget);
      break;
    case TRAV_LEVEL_CALLBACK:
      FreeCallbackFields(v->callback);
      break;
    case TRAV_LEVEL_MENU:
      DBG_FREE(v->menu->ID);
      DBG_FREE(v->menu);
      break;
    default:
      break;
  }
}

template <class T>
void Destroy(T *object, int (*walk)(T *, StepVisitor *), int kind = TRAV_ALL) {
  if (!object) return;
  StepVisitor *v = TravCreate(kind);
  if (!v) return;
  v->onEach = DestroyHook;
  v->reverse = 1;
  walk(object, v);
  TravFree(v);
}

}  // namespace

void FreeCallbacks(CbRec *cb) { Destroy(cb, TravCallback); }

void FreeWidget(WidRec *w) { Destroy(w, TravWidget); }

void FreeContainer(CtRec *ct) { Destroy(ct, TravContainer); }

void FreeMenu(MenuRec *menu) { Destroy(menu, TravMenu); }

void FreeDialog(DlgRec *dlg) { Destroy(dlg, TravDialog); }

namespace {

// A project that goes is no longer the current one; when its dialogs go
// with it, none of them stays the current dialog.
void ForgetIfCurrent(PrjRec *prj, bool dialogs) {
  if (!prj) return;
  if (dialogs)
    for (DlgRec *d = prj->Dialogs; d; d = d->Next)
      if (d == GetCurrentDialog()) SetCurrentDialog(nullptr);
  if (prj == GetCurrentProject()) SetCurrentProject(nullptr);
}

}  // namespace

void FreeProject(PrjRec *prj) {
  ForgetIfCurrent(prj, true);
  ForgetProjectFile(prj);
  Destroy(prj, TravProject);
}

void FreeProjectRecord(PrjRec *prj) {
  ForgetIfCurrent(prj, false);
  ForgetProjectFile(prj);
  Destroy(prj, TravProject, TRAV_NODESCEND);
}
