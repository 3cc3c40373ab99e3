/*
 * Names and text fragments of the generated code: the header of a dialog's
 * creation function and Motif unit types. The names and fragments the widget
 * types write too (variable names, menu-entry identifiers, string literals,
 * positions) are the model's (model/codenames.h), as are reserved names,
 * identifiers and project function names (model/namecheck.h).
 *
 * Returned texts are allocated with DbgMalloc/DbgStrdup and freed by the
 * caller with DbgFree, unless noted otherwise.
 */
#ifndef QUON_SHELL_NAMES_H
#define QUON_SHELL_NAMES_H

#include "model/codenames.h"
#include "model/records.h"

/* The header of the dialog's creation function for the project's language
   (Prj.Lan 1 K&R, else ANSI), "static " first for a static dialog, with the
   extra parameter of Dlg.Par; the K&R form of a definition declares its
   parameters on lines of their own, a K&R prototype has no parameters.
   Callers append ";" or the body. A new string of any length. */
char *MakeDialogCreateHeader(DlgRec *dlg, PrjRec *prj, int prototype);

/* The Motif unit-type constant of a unit type: 0 "XmPIXELS",
   1 "Xm100TH_MILLIMETERS", 2 "Xm1000TH_INCHES", 3 "Xm100TH_POINTS",
   4 "Xm100TH_FONT_UNITS", others "XmPIXELS". Static text. */
const char *GetUnitTypeName(int unit);
/* The unit type when it is 1 to 4, else 0. */
int GetUnitType(int unit);

#endif
