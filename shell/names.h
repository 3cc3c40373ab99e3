/*
 * Names and text fragments of the generated code: default menu-entry
 * identifiers, widget variable names, the header of a dialog's creation
 * function, string literals, position values and Motif unit types.
 * Reserved names, identifiers and project function names are the model's
 * (model/namecheck.h).
 *
 * Returned texts are allocated with DbgMalloc/DbgStrdup and freed by the
 * caller with DbgFree, unless noted otherwise.
 */
#ifndef QUON_SHELL_NAMES_H
#define QUON_SHELL_NAMES_H

#include "model/records.h"
#include <stdio.h>

/* A default identifier for a new menu entry `wid` of `menu` (none for an
   entry outside a menu), below the cascade entry `parent` (or none): from
   the parent's ID, else the current dialog's name and the menu's ID, and the
   entry's label ("SEP" for a separator), made an identifier and numbered
   "_1", "_2" ... until CheckNameInMenu accepts it (the entry itself is
   skipped). Any length. */
char *MakeWidgetId(MenuRec *menu, WidRec *parent, WidRec *wid);

/* The variable name of the widget in generated creation code: the enclosing
   container's identifier (the dialog's name for a root container), the
   widget's resource name and the container's counter, which goes up by one
   on every call ("Main_pushButton0", then "Main_pushButton1"); white space
   removed. Without a current dialog the text of two double quotes. A widget
   without an enclosing container (which callers should not pass) is
   numbered in the dialog's first root container. Any length. */
char *MakeVarName(WidRec *wid);

/* The header of the dialog's creation function for the project's language
   (Prj.Lan 1 K&R, else ANSI), "static " first for a static dialog, with the
   extra parameter of Dlg.Par; the K&R form of a definition declares its
   parameters on lines of their own, a K&R prototype has no parameters.
   Callers append ";" or the body. A new string of any length. */
char *MakeDialogCreateHeader(DlgRec *dlg, PrjRec *prj, int prototype);

/* Writes the text as the inside of a C string literal through WriteCode,
   escaped as CStringLiteralText does (model/resources.h); in a text of 256
   characters or more each newline's escape is followed by backslash and a
   real newline, so that the literal goes on over source lines. No text
   writes nothing. */
void WriteEscapedString(const char *text, FILE *file);

/* 1 when the text holds a newline, else 0 (also for no text). */
int HasNewline(const char *text);

/* The value printed with "%d" into a static buffer of each function's own
   (one x and one y value may stand in the same statement); the dialog and
   widget are not used. */
const char *FormatXPos(DlgRec *dlg, WidRec *wid, int value);
const char *FormatYPos(DlgRec *dlg, WidRec *wid, int value);

/* The Motif unit-type constant of a unit type: 0 "XmPIXELS",
   1 "Xm100TH_MILLIMETERS", 2 "Xm1000TH_INCHES", 3 "Xm100TH_POINTS",
   4 "Xm100TH_FONT_UNITS", others "XmPIXELS". Static text. */
const char *GetUnitTypeName(int unit);
/* The unit type when it is 1 to 4, else 0. */
int GetUnitType(int unit);

#endif
