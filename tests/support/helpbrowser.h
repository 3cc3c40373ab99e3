// The help browser of a test program, built once as start-up builds it: in
// a top-level shell of its own, unmapped until it shows a page.
#pragma once
#include "browser/helpbrowser.h"
#include "support/xtest.h"

#include <X11/Shell.h>
#include <Xm/Xm.h>

namespace quontest {

inline HelpBrowserRec *HelpBrowserOfProgram() {
  if (!GetHelpBrowserForm()) {
    Widget shell = XtVaAppCreateShell("Quon", "Quon", topLevelShellWidgetClass, Dpy(),
                                      XmNmappedWhenManaged, False, nullptr);
    Widget form = ShowHelpBrowser(shell, "ignored", nullptr);
    if (!form) {
      ADD_FAILURE() << "the help browser was not built";
      return GetHelpBrowserRec();
    }
    XtManageChild(form);
    XtRealizeWidget(shell);
  }
  return GetHelpBrowserRec();
}

}  // namespace quontest
