#include "browser/helpbrowser.h"

#include <Xm/Form.h>

static Widget g_browser = nullptr;

static void BrowserGone(Widget, XtPointer, XtPointer) { g_browser = nullptr; }

Widget ShowHelpBrowser(Widget parent, const char *path, const char *anchor) {
  (void)anchor;
  if (g_browser && path) return nullptr; /* pages are not shown yet */
  if (!parent) return nullptr;
  g_browser = XmCreateForm(parent, const_cast<char *>("HelpBrowser"), nullptr, 0);
  XtAddCallback(g_browser, XmNdestroyCallback, BrowserGone, nullptr);
  return g_browser;
}

Widget GetHelpBrowserForm(void) { return g_browser; }
