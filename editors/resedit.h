/*
 * The resource editor: sets any Xt resource of one designed widget beyond
 * its attribute page. It lists the resources of the widget's class chain,
 * looks each chosen one up in the resource catalogue and stores the setting
 * in the widget record's resource list together with where generation puts
 * it. OK keeps every change made while it was open; Cancel restores the list
 * as it was at opening. The colour and font editors hand their choice back
 * by writing the value field and pressing the take button.
 */
#ifndef QUON_EDITORS_RESEDIT_H
#define QUON_EDITORS_RESEDIT_H

#include <X11/Intrinsic.h>

struct WidRec;
struct ResRec;

/* Builds and shows the editor for the record and locks the attribute
   dialog; its form, or null at once when the record has no live widget. */
Widget ResEdit_Open(Widget parent, WidRec *w);
/* The open editor's form and its TAKE NEW VALUES button (null when none). */
Widget ResEdit_GetForm(void);
Widget ResEdit_GetTakeButton(void);

/* The next class of the chain: null after Core and at a class without
   superclass. */
WidgetClass ResEdit_SuperClass(WidgetClass cls);
/* Location of a Generate-into entry (1 to 4 in menu order) and back. */
int ResEdit_LocOfEntry(int entry);
int ResEdit_EntryOfLoc(int loc);
/* Tests the setting's conversion and stores it (the record then belongs to
   the widget) or refuses it with an error box (the record is freed). An
   empty value is dropped without a message. 1 when stored. */
int ResEdit_Apply(Widget parent, WidRec *w, ResRec *res);

#endif
