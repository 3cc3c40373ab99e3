#include "shell/prjload.h"

#include "foundation/catalogue.h"
#include "foundation/msgbox.h"
#include "foundation/windows.h"
#include "model/saveload.h"

long ReadStatusMessageId(int status) {
  switch (status) {
    case 8:
      return AB_INTERN_ERROR;
    case 9:
      return AB_NEWER_PROJECT;
    case 10:
      return AB_BAD_PROJECT;
    case 11:
      return AB_WRONG_PROJECT;
    case 12:
      return OLD_PROJECT;
    case 13:
      return AB_OPEN_ERROR;
    case LOAD_LOCKED:
      return -2;
    default:
      return -1;
  }
}

int LoadProjectChecked(const char *path, const char *dir, PrjRec *prj) {
  Widget main = GetMainWindow();
  BusyCursorScope busy(main);
  long id = ReadStatusMessageId(LoadProject(path, dir, prj, LOAD_ALL, 0));
  if (id == -1) {
    busy.Keep(); /* loaded: the caller's busy cursor stays until it is done */
    return 1;
  }
  if (id >= 0 && main) ErrorBox(main, id);
  return 0;
}
