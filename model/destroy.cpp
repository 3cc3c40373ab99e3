#include "model/destroy.h"

#include "designer/disp.h"
#include "designer/editor.h"
#include "foundation/dbg.h"
#include "model/traverse.h"
#include "types/classmessage.h"

namespace {

void Free(void *p) { DbgFree(p, __FILE__, __LINE__); }

void FreeProjectFields(PrjRec *prj) {
  Free(prj->Path);
  Free(prj->Docu);
  Free(prj->Designer);
  Free(prj->ProName);
  Free(prj->ProResName);
  Free(prj->ProDir);
  Free(prj->ProVersion);
  Free(prj->ProDate);
  Free(prj->InstallDir);
  Free(prj->Header);
  Free(prj->HObj);
  Free(prj->HFile);
  Free(prj->ResCont);
  Free(prj->FbCont);
  Free(prj->Options);

  for (int i = 0; i < prj->FuncCount; i++) {
    if (prj->FuncCode) Free(prj->FuncCode[i]);
    if (prj->FuncDoku) Free(prj->FuncDoku[i]);
    if (prj->FuncCodeEd) EditDiscard(prj->FuncCodeEd[i]);
    if (prj->FuncDokuEd) EditDiscard(prj->FuncDokuEd[i]);
  }
  Free(prj->FuncCode);
  Free(prj->FuncDoku);
  Free(prj->Func_IE);
  Free(prj->FuncCodeEd);
  Free(prj->FuncDokuEd);
  Free(prj->FuncCodeGeom);
  Free(prj->FuncDokuGeom);
  for (LineRange *lines : prj->FuncLines) Free(lines);

  EditDiscard(prj->HeaderEd);
  EditDiscard(prj->FbContEd);
  EditDiscard(prj->ResContEd);

  if (prj->Fonts) {
    for (FontAliasRec *f = prj->Fonts; f->Font; f++) {
      Free(f->Font);
      Free(f->Alias);
    }
    Free(prj->Fonts);
  }

  for (LinkPrjRec *link = prj->Links; link;) {
    LinkPrjRec *next = link->Next;
    Free(link->Path);
    if (link->DlgNames)
      for (int i = 0; i < link->DlgCount; i++) Free(link->DlgNames[i]);
    Free(link->DlgNames);
    Free(link);
    link = next;
  }
  Free(prj);
}

void FreeDialogFields(DlgRec *dlg) {
  Free(dlg->Title);
  Free(dlg->Name);
  Free(dlg->Par);
  Free(dlg->Init);
  Free(dlg->Finit);
  Free(dlg->Doku);
  Free(dlg->HObj);
  Free(dlg->HFile);
  EditDiscard(dlg->InitEd);
  EditDiscard(dlg->FinitEd);
  EditDiscard(dlg->DokuEd);
  if (DcRec *dc = dlg->Dc) {
    if (dc->Labels) {
      for (int i = 0; i < FSB_LABEL_COUNT; i++) Free(dc->Labels[i]);
      Free(dc->Labels);
    }
    Free(dc);
  }
  Free(dlg);
}

void FreeWidgetFields(WidRec *w) {
  DispForgetWidget(w);
  Free(w->ID);
  Free(w->ResName);
  Free(w->Qhelp_name);
  Free(w->Hyper_object);
  Free(w->Hyper_file);
  for (AttRec *att : w->Att) {
    if (!att) continue;
    Free(att->WidId);
    Free(att);
  }
  Free(w->BgPixmap);
  for (ResRec *res = w->Resources; res;) {
    ResRec *next = res->Next;
    Free(res->Name);
    Free(res->Class);
    Free(res->Prefix);
    Free(res->Value);
    Free(res);
    res = next;
  }
  for (EvRec *ev = w->Events; ev;) {
    EvRec *next = ev->Next;
    Free(ev->Name);
    Free(ev->Data);
    Free(ev->Mask);
    Free(ev);
    ev = next;
  }
  ClassMessage(MSG_FREE_DATA, nullptr, w, nullptr);
  Free(w);
}

void FreeCallbackFields(CbRec *cb) {
  EditDiscard(cb->CodeEd);
  EditDiscard(cb->DokuEd);
  Free(cb->Name);
  Free(cb->Type);
  Free(cb->Data);
  Free(cb->CbTyp);
  Free(cb->Code);
  Free(cb->Doku);
  Free(cb);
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
      Free(v->container);
      break;
    case TRAV_LEVEL_WIDGET:
      FreeWidgetFields(v->widget);
      break;
    case TRAV_LEVEL_CALLBACK:
      FreeCallbackFields(v->callback);
      break;
    case TRAV_LEVEL_MENU:
      Free(v->menu->ID);
      Free(v->menu);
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

void FreeProject(PrjRec *prj) { Destroy(prj, TravProject); }

void FreeProjectRecord(PrjRec *prj) { Destroy(prj, TravProject, TRAV_NODESCEND); }
