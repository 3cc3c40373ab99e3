/*
 * Small pieces shared by the resource, colour and font editors, the
 * workbench and the search dialogs: fixed-geometry controls, compound
 * strings, text-field access, list items by text and the press of a button
 * by program.
 */
#ifndef QUON_EDITORS_EDITKIT_H
#define QUON_EDITORS_EDITKIT_H

#include <X11/Intrinsic.h>
#include <Xm/Xm.h>

#include <string>

/* Dialog shell "form_Dialog" with the title and size holding the form
   "form" (autoUnmanage off, no resizing; full-application modal when asked),
   returned unmanaged. The window manager's close box runs `close` with
   `closeData`, the callback of the window's Cancel or Close button (NULL:
   the close box does nothing); by itself the dialog shell would only hide
   the window. */
Widget EdDialog(Widget parent, const char *title, int width, int height, bool modal,
                XtCallbackProc close, XtPointer closeData = nullptr);
/* A compound string of the text in the default tag (null: empty). */
XmString EdText(const char *text);
/* A multi-line compound string of the text (its newlines break lines;
   null: empty). */
XmString EdLines(const char *text);
/* The text field's text ("" for none); sets it (null: empty). Fields that
   are gone are left alone. */
std::string EdFieldText(Widget field);
void EdSetField(Widget field, const char *text);
/* Label "label" and push button of the given name with a catalogue text. */
Widget EdLabel(Widget form, long id, int x, int y);
Widget EdPush(Widget parent, const char *name, long id, int x, int y, int width, int height);
/* A horizontal separator across the form, y from the top. */
Widget EdSeparator(Widget form, int y);
/* Option menu "rowColumn" labelled with the catalogue text, its pulldown
   "OptionSubmenu" still empty. */
Widget EdOptionMenu(Widget form, long labelId, int x, int y);
/* Scrolled single-selection list of that name with its window at x, y. */
Widget EdScrolledList(Widget form, const char *name, int x, int y, int width, int height);
/* Position (from 1) of the list item with that text, 0 when none. */
int EdItemPosition(Widget list, const char *text);
/* Presses the button ("ArmAndActivate") with the event of the callback
   data (may be null). */
void EdPress(Widget button, XtPointer call);

#endif
