#include "browser/helpbrowser.h"

#include <Xm/Form.h>

#include <string>

static Widget g_browser = nullptr;
static std::string g_path;
static std::string g_anchor;

static void BrowserGone(Widget, XtPointer, XtPointer) { g_browser = nullptr; }

Widget ShowHelpBrowser(Widget parent, const char *path, const char *anchor) {
  if (g_browser && path) {
    /* Pages are not drawn yet; the browser keeps what it was asked for. */
    g_path = path;
    g_anchor = anchor ? anchor : "";
    return nullptr;
  }
  if (!parent) return nullptr;
  g_browser = XmCreateForm(parent, const_cast<char *>("HelpBrowser"), nullptr, 0);
  XtAddCallback(g_browser, XmNdestroyCallback, BrowserGone, nullptr);
  return g_browser;
}

const char *GetHelpBrowserPath(void) { return g_path.c_str(); }
const char *GetHelpBrowserAnchor(void) { return g_anchor.c_str(); }

Widget GetHelpBrowserForm(void) { return g_browser; }
