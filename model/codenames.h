/*
 * Names and text fragments that the creation code of every widget type
 * uses: default menu-entry identifiers, widget variable names, string
 * literals and position values. Reserved names, identifiers and project
 * function names are in model/namecheck.h.
 *
 * Returned texts are allocated with DbgMalloc/DbgStrdup and freed by the
 * caller with DbgFree, unless noted otherwise.
 */
#ifndef QUON_MODEL_CODENAMES_H
#define QUON_MODEL_CODENAMES_H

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

#endif
