/* The HTML help browser. */
#ifndef QUON_BROWSER_HELPBROWSER_H
#define QUON_BROWSER_HELPBROWSER_H

#include <X11/Intrinsic.h>

/*
 * When a browser exists and a path is given, shows the file (at the anchor,
 * else at the top) and answers NULL. Otherwise builds a new browser inside
 * the given shell or parent, without using the path, and answers its form
 * (unmanaged; the caller manages it).
 */
Widget ShowHelpBrowser(Widget parent, const char *path, const char *anchor);

/* The path and anchor ("" for none) the browser was last asked to show. */
const char *GetHelpBrowserPath(void);
const char *GetHelpBrowserAnchor(void);

/* The browser's form, or NULL before one is built (or after it is gone). */
Widget GetHelpBrowserForm(void);

#endif
