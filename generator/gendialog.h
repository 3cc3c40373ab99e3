/*
 * The creation function of each dialog and the program's main function:
 * documentation, head, local declarations, the dialog's initialisation and
 * finalisation code, the shell, the root container, the widget tree
 * (generator/genwidgets.h) and the quick-help block. Nothing is written for
 * a dialog brought in from a linked project.
 */
#ifndef QUON_GENERATOR_GENDIALOG_H
#define QUON_GENERATOR_GENDIALOG_H

#include "model/records.h"
#include <X11/Intrinsic.h>
#include <stdio.h>

/* The main function, written before the main dialog's creation function:
   it opens the display with the project's application class (and the
   fallback resources when the source has them), creates the main dialog,
   realises the top-level shell and runs the event loop. */
void GenMainFunction(FILE *file, PrjRec *prj, DlgRec *mainDialog);
/* The creation function of the main dialog: its root container is created
   on "parent". */
void MakeFirstDialog(FILE *file, DlgRec *dlg);
/* The creation function of every other dialog: a dialog or top-level shell
   (none with NoShell) around the root container, or for a box dialog the
   box as a Motif dialog of its own. */
void MakeDialog(FILE *file, DlgRec *dlg);

/* 1 when the dialog is created by its Motif dialog box type: the root
   container's first sub-container is a box root (type above 2000), or
   without sub-containers its first widget is a box (201 to 999), and the
   box answers MSG_AS_DIALOG with 1. */
int IsBoxDialog(DlgRec *dlg);
/* 1 when the root container's first sub-container is a box root. */
int HasBoxRootContainer(DlgRec *dlg);

/* The declarations of the dialog's local widget variables (the container
   tree, then the menus). */
void GenLocalWidgets(FILE *file, DlgRec *dlg);
/* The dialog's initialisation and finalisation code and a newline, with
   their line ranges; (-1, -1) when the dialog has none. */
void GenInit(FILE *file, DlgRec *dlg);
void GenFinit(FILE *file, DlgRec *dlg);

/* The block that gives every widget with a quick-help text its quick-help
   record in the generated program; only when the dialog has a text field
   that shows the quick help. */
void GenQuickhelpHandlers(FILE *file, DlgRec *dlg);

/* ---- quick help of the builder's own dialogs --------------------------------- */

/* The quick help of one control of a builder dialog: an owned copy of its
   text and the field that shows it. */
struct QuickhelpRec {
  char *Text;
  Widget Field;
};

/* EnterWindowMask event handler (client data the record): shows the text
   in the field. */
void QuickhelpEnterCb(Widget w, XtPointer client, XEvent *event, Boolean *cont);
/* Destroy callback (client data the record): frees the text and the record;
   a null record is ignored. */
void QuickhelpFreeCb(Widget w, XtPointer client, XtPointer call);
/* Gives the control a record with a copy of the text for the field and
   registers both callbacks; the record, or null for no control. */
QuickhelpRec *QuickhelpAttach(Widget control, Widget field, const char *text);
/* Shows in the field the catalogue text whose id is the widget's userData
   plus 2000. */
void QuickhelpShowUserData(Widget w, Widget field);

#endif
