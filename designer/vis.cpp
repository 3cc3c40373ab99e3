#include "designer/vis.h"

#include "designer/disp.h"
#include "designer/visdialog.h"
#include "model/geometry.h"
#include "model/project.h"
#include "types/manager.h"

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
