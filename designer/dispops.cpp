/* The Modify-menu operations of the design area that work on whole widgets
   (delete, hide, duplicate, clipboard, paste, selection band) and the
   design undo. */
#include "designer/dispint.h"

#include "designer/vis.h"
#include "foundation/catalogue.h"
#include "model/project.h"
#include "model/undo.h"
#include "model/visitors.h"

#include <string>

/* ---- operations still to come: they leave the design as it is ----------- */

int DeleteWidget(WidRec *) { return 0; }
int DispHideWidget(WidRec *) { return 0; }
int DispBeginSelect(int, int) { return 0; }
int DispEndSelect(void) { return 1; }
int DispClipWidget(WidRec *) { return 0; }
int DispBeginCopy(int, int) { return 0; }
int DispEndCopy(void) { return 1; }
int DispBeginPaste(void) { return 0; }
int DispPaste(void) { return 1; }
int DispMovePaste(int, int) { return 1; }

/* ---- undo --------------------------------------------------------------- */

std::string DispUndoLabel(int kind, const char *id) {
  std::string label = GetMessage(VIS_UNDO);
  long what = 0;
  switch (kind) {
    case MODE_POSITION: what = VIS_POSITION; break;
    case MODE_SIZE: what = VIS_SIZE; break;
    case MODE_KILL: what = VIS_DELETE; break;
    case MODE_SELECT: what = ALIGNMENT; break;
    default: return label;
  }
  label += std::string(" ") + GetMessage(what);
  if (kind != MODE_SELECT) label += std::string(" ") + (id ? id : "");
  return label;
}

void DispSetUndoLabel(int kind, const char *id) {
  VisSetUndoEntry(DispUndoLabel(kind, id).c_str());
}

void DispTakeSnapshot(int kind, const char *id) {
  DesignState *s = DispState();
  PrjRec *prj = GetCurrentProject();
  DlgRec *dlg = GetCurrentDialog();
  if (!s || !prj || !dlg || !dlg->Containers) return;
  if (s->pendingUndo) UndoDiscard(prj, s->pendingUndo);
  s->pendingUndo = nullptr;
  CtRec **link = FindContainerLink(prj, dlg->Containers);
  if (!link) return;
  int flags = kind == MODE_KILL ? UNDO_FREE_OLD : UNDO_KEEP_LIVE | UNDO_FREE_OLD;
  s->pendingUndo = RememberContainer(prj, link, flags);
  DispSetUndoLabel(kind, id);
}

void DispClearUndo(void) {
  DesignState *s = DispState();
  VisSetUndoEntry(nullptr);
  if (!s || !s->pendingUndo) return;
  if (PrjRec *prj = GetCurrentProject()) UndoDiscard(prj, s->pendingUndo);
  s->pendingUndo = nullptr;
}

void DispUndo(void) {
  DesignState *s = DispState();
  PrjRec *prj = GetCurrentProject();
  if (!s || !s->pendingUndo || !prj) return;
  UndoRestore(prj, s->pendingUndo);
  s->pendingUndo = nullptr;
  VisRefreshDialog();
  DispClearUndo();
}

void DispRememberBeforeListDelete(void) {
  DlgRec *dlg = GetCurrentDialog();
  if (!DispState() || !GetCurrentProject() || !dlg || !dlg->Containers) return;
  WidRec *root = dlg->Containers->Self;
  DispTakeSnapshot(MODE_KILL, root ? root->ID : nullptr);
}
