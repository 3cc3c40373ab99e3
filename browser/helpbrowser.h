/*
 * The HTML help browser: one window per process on the builder's second
 * display connection, with a menu bar, the history buttons Back, Forward,
 * Home, Contents and Index, a Bookmarks button with the read-only location
 * field, and the HTML view. Every help button of the builder ends here.
 *
 * The builder's working directory never changes: the browser keeps the
 * directory of the page it shows as the base against which relative pages,
 * links and bookmarked files are taken. A page's pictures are taken against
 * the directory of that page, which the view is loading when it asks for
 * them.
 */
#ifndef QUON_BROWSER_HELPBROWSER_H
#define QUON_BROWSER_HELPBROWSER_H

#include <X11/Intrinsic.h>

/* The browser of the process. The three texts are owned (DbgFree). */
struct HelpBrowserRec {
  Widget shell;
  Widget form;
  Widget view;
  Widget location;
  Widget back;
  Widget forward;
  Widget popup;
  char *file;   /* the current page file, or NULL */
  char *anchor; /* its anchor with the leading '#', or NULL */
  char *title;  /* its title, or NULL */
};

/* The browser record; its view is NULL before the browser is built. */
HelpBrowserRec *GetHelpBrowserRec(void);

/*
 * When a browser exists and a path is given, shows the file (at the anchor,
 * else at the top), maps and raises the browser and answers NULL.
 * Otherwise builds a new browser inside the given shell, without using the
 * path, and answers its form (unmanaged; the caller manages it).
 */
Widget ShowHelpBrowser(Widget parent, const char *path, const char *anchor);

/* The path and anchor ("" for none) the browser was last asked to show. */
const char *GetHelpBrowserPath(void);
const char *GetHelpBrowserAnchor(void);

/* The browser's form, or NULL before one is built (or after it is gone). */
Widget GetHelpBrowserForm(void);

/* The directory of the page shown last (with its final '/'), or "". */
const char *HelpBrowser_BasePath(void);
/* Makes the directory of the page path the base path. */
void HelpBrowser_SetBasePath(const char *page);

/* Shows a file in the view at the anchor (NULL: the top), a relative path
   taken against base (NULL: the working directory); a file that cannot be
   read gives a page that names it. Answers the absolute path shown (free),
   or NULL before the browser is built. */
char *HelpBrowser_ShowFile(const char *base, const char *path, const char *anchor);

/* Makes "file#anchor" the current page; nothing for an empty file part. */
void HelpBrowser_SetCurrent(const char *location);
/* Splits "file#anchor": new texts (DbgFree), NULL where a part is empty
   (the anchor keeps its '#'). */
void HelpBrowser_SplitLocation(const char *location, char **file, char **anchor);
/* Takes the title of the document in the view into the window. */
void HelpBrowser_UpdateTitle(void);
/* Labels the menus, the Bookmarks button and the location's label in the
   catalogue's current language. The browser does so each time it shows a
   page, and the builder when its language changes, so that the window
   speaks the builder's language although it is built before the language
   is read. */
void HelpBrowser_Relabel(void);

/* Buttons and menu entries of the window. */
void HelpBrowser_BackCb(Widget w, XtPointer forward, XtPointer call);
void HelpBrowser_ForwardCb(Widget w, XtPointer back, XtPointer call);
void HelpBrowser_HomeCb(Widget w, XtPointer client, XtPointer call);
void HelpBrowser_IndexCb(Widget w, XtPointer client, XtPointer call);
void HelpBrowser_ContentsCb(Widget w, XtPointer client, XtPointer call);
void HelpBrowser_LoadCb(Widget w, XtPointer client, XtPointer call);
void HelpBrowser_LoadOkCb(Widget w, XtPointer client, XtPointer call);
void HelpBrowser_CloseCb(Widget w, XtPointer client, XtPointer call);
void HelpBrowser_HelpCb(Widget w, XtPointer client, XtPointer call);
void HelpBrowser_LinkCb(Widget w, XtPointer back, XtPointer call);

/* ---- bookmarks ------------------------------------------------------------ */

/* Fills the popup: "Add Bookmark", "Edit Bookmark", a separator and one
   entry per bookmark in slot order. Rebuild hides the earlier entries. */
void BookmarkMenu_Build(Widget popup);
void BookmarkMenu_Rebuild(Widget popup);
void BookmarkDialog_OpenCb(Widget w, XtPointer client, XtPointer call);
void BookmarkMenu_AddCb(Widget w, XtPointer client, XtPointer call);
void BookmarkMenu_ShowNameCb(Widget w, XtPointer name, XtPointer call);
/* Shows the bookmark of the slot and records it in the history. */
void HelpBrowser_ShowBookmark(int slot);
Widget BookmarkDialog_Create(Widget parent);
Widget AddBookmarkDialog_Create(Widget parent);
Widget RenameBookmarkDialog_Create(Widget parent, const char *old_name);
/* The path a page is bookmarked under: a relative file (with or without
   folders) is taken against the directory of the page it was reached from,
   and "." and ".." steps are dropped. A new text (DbgFree). */
char *HelpBrowser_AbsolutePath(const char *file);

#endif
