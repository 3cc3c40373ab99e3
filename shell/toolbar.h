/*
 * The main window's toolbar of twelve icon buttons, and the Enter and Leave
 * handlers that icon buttons (also the main window's project buttons) share.
 */
#ifndef QUON_SHELL_TOOLBAR_H
#define QUON_SHELL_TOOLBAR_H

#include <X11/Intrinsic.h>

enum { TOOLBAR_BUTTONS = 12, TOOLBAR_RUN_BUTTON = 8 };

/* Fills the toolbar row "iconContainer" with the toolbar's buttons: their
   pictures from "<installation>/data/xpm/toolbar", their commands, and
   buttons 2 to 10 insensitive. */
void CreateToolbar(Widget row);

/*
 * A push button "IconButton" showing the XPM picture at the path (also as
 * its insensitive picture), with the catalogue id's quick help on Enter and,
 * when "<path without .xpm>_a.xpm" can be read, that hover picture. A
 * picture that cannot be read gives a text button labelled with the file's
 * base name, after "Unable to load icon <path>" on standard error.
 */
Widget CreateIconButton(Widget parent, const char *path, long id);

/* Button i (0 .. 11) of the toolbar, or NULL when it was not made. */
Widget GetToolbarButton(int i);
/* The Run button (toolbar button 8), or NULL. */
Widget GetRunButton(void);

/* Enter and Leave handler of icon buttons: with a picture (Leave) that
   picture becomes the label; without one (Enter) the hover picture kept in
   the button's userData does, when there is one. Only for a live, realised,
   sensitive button. */
void IconHoverCb(Widget button, XtPointer picture, XEvent *event, Boolean *go_on);

/* Enter handler: shows the text of the catalogue id (client data) in the
   current quick-help line. */
void IconQuickHelpCb(Widget w, XtPointer id, XEvent *event, Boolean *go_on);

#endif
