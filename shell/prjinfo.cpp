#include "shell/prjinfo.h"

void ProjectInfo_Create(Widget, PrjRec *) {
  /* The dialog is not built yet. */
}
