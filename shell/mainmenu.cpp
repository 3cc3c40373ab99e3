#include "shell/mainmenu.h"

#include "foundation/catalogue.h"
#include "foundation/menukit.h"
#include "foundation/recent.h"
#include "shell/prjcmds.h"

#include <Xm/Xm.h>

/* The File menu: the recent projects after a separator, then a separator
   and Quit. */
static void CreateFileMenu(Widget menubar) {
  Widget pane = CoCreatePulldown(menubar);
  CoCreateCascadeMnemonic(menubar, pane, AB_FILE);
  int count = CountRecentProjects();
  if (count > 0) {
    CoCreateSeparator(pane);
    for (int i = 0; i < count; ++i) {
      const char *path = GetRecentProject(i);
      if (path) CoCreateProjectNameEntry(pane, path);
    }
  }
  CoCreateSeparator(pane);
  Widget quit = CoCreateMenuPush(pane, AB_QUIT, "QuitQuon");
  XtAddCallback(quit, XmNactivateCallback, QuitCb, nullptr);
}

void CreateMainMenus(Widget menubar) { CreateFileMenu(menubar); }
