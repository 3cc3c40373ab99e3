/*
 * The base of the builder's UI kit: quick-help event handlers, menu entries
 * labelled from the message catalogue, buttons and toggles on the bitmaps of
 * the installation, and text filters for digits and identifiers.
 */
#ifndef QUON_FOUNDATION_MENUKIT_H
#define QUON_FOUNDATION_MENUKIT_H

#include <X11/Intrinsic.h>

/* Event handlers, registered without client data. Enter shows the quick
   help of the widget's catalogue id (its userData) in the current line,
   leave blanks that line; the form handler makes the line in the widget's
   userData current when it is managed and sensitive. */
void CoQuickHelpEnterHandler(Widget w, XtPointer clientData, XEvent *event, Boolean *cont);
void CoQuickHelpLeaveHandler(Widget w, XtPointer clientData, XEvent *event, Boolean *cont);
void CoFormEnterHandler(Widget w, XtPointer clientData, XEvent *event, Boolean *cont);

/* Menu entries: label from the catalogue, userData the id. Id HELP_MENU
   becomes the menu's help entry where noted. */
Widget CoCreateMenuBarEntry(Widget menu, int labelId);                    /* help rule */
Widget CoCreateMenuPush(Widget menu, int labelId, const char *name);      /* help rule */
Widget CoCreateProjectNameEntry(Widget menu, const char *text);
Widget CoCreateMenuToggle(Widget menu, int labelId, Boolean set, const char *name);
Widget CoCreateMenuBarToggle(Widget menu, int labelId, Boolean set);      /* help rule */
Widget CoCreateCascade(Widget menu, Widget submenu, int labelId);
Widget CoCreateCascadeMnemonic(Widget menu, Widget submenu, int labelId); /* help rule */
Widget CoCreateCascadeAt(Widget menu, Widget submenu, int labelId, int position); /* help rule */
/* The mnemonic of a label (Latin-1, as the catalogue's texts are) for a
   menu entry on the widget's display: its character at `position` when the
   display's keyboard can type it, else the first letter or digit of the
   label that the keyboard can type; 0 when the position lies at or after
   the end of the label or no letter of it can be typed. A key the keyboard
   lacks would make the toolkit warn "Illegal mnemonic character" and could
   never be pressed. */
KeySym CoMnemonicFor(Widget w, const char *label, size_t position);

Widget CoCreatePulldown(Widget parent);
Widget CoCreateTearOffMenu(Widget parent);
Widget CoCreateSeparator(Widget parent);
/* Sides given as -1 stay unattached. */
Widget CoCreateSeparatorAt(Widget form, int left, int right, int top);

/* Bitmaps are read from "<installDir>/data/bitmaps/<name>". */
Widget CoCreateDrawnButton(Widget parent, int width, int height, const char *bitmap,
                           const char *installDir, const char *label);
/* Kind 11 names the toggle "PrimitiveToggle", 12 "ContainerToggle", any
   other "BitmapToggle"; the select bitmap is the name with "a" appended. */
Widget CoCreateBitmapToggle(int x, int y, int width, int height, const char *bitmap,
                            const char *installDir, Widget parent, int kind);
/* A drawn button showing the bitmap, sized to it; null when the bitmap
   cannot be read. */
Widget CoCreateBitmapButton(int x, int y, int width, int height, const char *bitmap,
                            const char *installDir, Widget parent);

/* modifyVerifyCallback filters of text and text-field widgets. */
void CoDigitsVerifyCb(Widget w, XtPointer clientData, XtPointer callData);
void CoIdentifierVerifyCb(Widget w, XtPointer clientData, XtPointer callData);

void CoSetFullModal(Widget w);

#endif
