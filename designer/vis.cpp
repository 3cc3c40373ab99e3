#include "designer/vis.h"

#include "designer/disp.h"
#include "designer/visdialog.h"
#include "model/geometry.h"
#include "model/project.h"
#include "types/manager.h"

#include <map>

namespace {

bool IsLive(Widget w) {
  int status = GetWidgetStatus(w);
  return status == 1 || status == -4;
}

}  // namespace

void VisRefreshDialog(void) {
  DlgRec *dlg = GetCurrentDialog();
  CtRec *root = dlg ? dlg->Containers : nullptr;
  if (!root || !root->Self || !root->Frame || !IsLive(root->Frame->Live)) return;
  if (DispHasState()) DispInit(1); /* the selection goes with the old widgets */
  Widget holder = XtParent(root->Frame->Live);
  {
    MsgGuard m;
    ManagerDestroyContainer(root->Self, m.get());
  }
  if (!ClassMessage(MSG_ADD_WIDGET, holder, root->Self, nullptr)) {
    XtWarning("Undef Function in MSG_ADD_WIDGET");
    return;
  }
  if (root->Self->Live) {
    XtManageChild(root->Self->Live);
    VisAddCrossingHandlers(root->Self->Live);
  }
}

void VisSetModeCursor(int mode) {
  CtRec *root = GetCurrentDialog() ? GetCurrentDialog()->Containers : nullptr;
  Widget shell = root && root->Self ? root->Self->Live : nullptr;
  while (shell && IsLive(shell) && !XtIsShell(shell)) shell = XtParent(shell);
  if (!shell || GetWidgetStatus(shell) != 1) return;
  /* One cursor per glyph, kept for the builder's life. */
  static std::map<unsigned, Cursor> cursors;
  unsigned glyph = DispCursorGlyph(mode);
  Cursor &cursor = cursors[glyph];
  if (!cursor) cursor = XCreateFontCursor(XtDisplay(shell), glyph);
  XDefineCursor(XtDisplay(shell), XtWindow(shell), cursor);
}

/* The Control window with its status line and Undo entry comes with the
   designer window; until then there is nothing to write to. */
void VisShowStatus(const char *) {}

void VisSetUndoEntry(const char *) {}

Widget VisGetDialogParent(void) { return nullptr; }

void VisCancelMapRaise(void) {}
