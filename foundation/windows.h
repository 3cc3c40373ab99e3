/*
 * Frames of the builder's own windows: a form (fractionBase 100) holding an
 * optional menu bar, the caller's work area, a separator and the window's
 * quick-help line. The caller creates menu bar and work area in builder
 * callbacks; the builder attaches and manages them. Also the main window's
 * body and quick-help line once built, and the window scale (SizeValue)
 * that sizes the builder's dialogs.
 */
#ifndef QUON_FOUNDATION_WINDOWS_H
#define QUON_FOUNDATION_WINDOWS_H

#include <X11/Intrinsic.h>

/* Creates one child of the form (menu bar or work area) and returns it, or
   null for none. */
typedef Widget (*FormBuilderProc)(Widget form, XtPointer data);
typedef Widget (*RootBuilderProc)(Widget form);

/* Modeless dialog shell "Dialog" titled with the title ("Quon" when it is
   empty); sizes are scaled by the application's size factor. Returns the
   shell; *form receives the form before the work area is built. */
Widget CreateFormDialog(Widget parent, const char *title, int width, int height, int minWidth,
                        int minHeight, Widget *form, FormBuilderProc workArea, XtPointer data);

/* Top-level window for a source editor; sizes and position unscaled. */
Widget CreateEditorWindow(Widget parent, const char *title, int x, int y, int width, int height,
                          int minWidth, int minHeight, Widget *form, FormBuilderProc menuBar,
                          FormBuilderProc workArea, XtPointer data);

/* Modeless dialog shell with a menu bar; sizes and position unscaled. */
Widget CreateMenuFormDialog(Widget parent, const char *title, int x, int y, int width,
                            int height, int minWidth, int minHeight, Widget *form,
                            FormBuilderProc menuBar, FormBuilderProc workArea, XtPointer data);

/* Takes a window of the builder down and destroys it. A shell that is up
   is popped down first (a dialog shell by unmanaging its child), so that
   the toolkit lifts its grab while the shell is whole: a shell destroyed
   while up gives its grab back only in the destroy phase at the end of the
   callback, by which time other windows popped down or up in the same
   callback have changed the grab list beneath it, and the toolkit's account
   of the grabs no longer matches the list ("XtRemoveGrab asked to remove a
   widget not on the list"). */
void DestroyShell(Widget shell);

/* The main window's body: the form "RootParent" in the application shell,
   returned unmanaged. Its line becomes the main window's quick-help line. */
Widget CreateRootParent(Widget parent, const char *title, int width, int height,
                        RootBuilderProc menuBar, RootBuilderProc workArea);

/* Where the window of a shell shows on the screen: the top-left corner of
   the frame a window manager put around it (found by walking the window
   tree up to the root's child that holds it), or of the window itself
   when no window manager framed it. Under a window manager with a virtual
   desktop the walk ends at the child of its virtual root (the window
   marked __SWM_VROOT), and the corner is given in the virtual root's
   coordinates, where that manager places windows. A window asked for at
   that place (x and y of its shell) comes back there, so windows that
   reopen where they were left store this place. A shell without a window
   answers its x and y. */
void WindowFramePosition(Widget shell, Position *x, Position *y);

/* A rectangle on the screen. */
struct ScreenRect {
  int x, y, width, height;
};

/* The outer rectangle of a shell's window as it shows on the screen: that
   of the frame a window manager put around it (its corner as
   WindowFramePosition gives it), or of the window itself, borders
   included. False for a shell whose window is not shown. */
bool WindowFrameRect(Widget shell, ScreenRect *rect);

/* Where a window of the given outer size goes on a screen of the given
   size so that it covers none of the rectangles to keep in sight: right
   of, left of, below or above the rectangle that holds them all (the
   first of these that lies whole on the screen), else beside one of them;
   when every such place covers some of them, the place on the screen that
   covers the least. Answers the window's corner. */
void PlaceBesideRects(const ScreenRect *keep, int count, int width, int height, int screenWidth,
                      int screenHeight, int *x, int *y);

/* Where a window of the given size (without a frame) goes beside the shown
   windows of the shells to keep in sight, on their screen, by
   PlaceBesideRects. A window manager's frame around it is taken as large
   as the one around the first of them. False, with nothing answered, when
   none of them is shown. */
bool PlaceBesideShells(const Widget *keep, int count, int width, int height, int *x, int *y);

/* The form that holds the main window's body; parent of the builder's
   message boxes and source of display and application context. Forgotten
   (NULL again) when it is destroyed. */
Widget GetMainWindow(void);
/* Records the main window's body form (set once while it is built). */
void SetMainWindow(Widget form);

/* The main window's quick-help (status) line; forgotten when destroyed. */
Widget GetMainQuickHelpLine(void);
void SetMainQuickHelpLine(Widget line);

/* Defaults and bounds of SizeValue (window scale in tenths). */
enum { SIZE_VALUE_DEFAULT = 14, SIZE_VALUE_MAX = 50 };

/* Window scale in tenths (SizeValue), SIZE_VALUE_DEFAULT until start-up sets it. */
unsigned GetSizeValue(void);
void SetSizeValue(unsigned value);

/* Scales a window dimension (its low 16 bits) by SizeValue / 10, truncated
   toward zero and reduced to 16 bits; SizeValue 0 leaves it unchanged.
   With 14: 405 gives 567, 300 gives 420, 7 gives 9. */
Dimension ScaleSize(unsigned size);

#endif
