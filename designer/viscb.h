/*
 * The callback editor ("Callbacks"): creates, edits, renames and deletes
 * the callbacks of one designed widget and opens the source editor on a
 * callback's code or documentation. One editor is open at a time.
 */
#ifndef QUON_DESIGNER_VISCB_H
#define QUON_DESIGNER_VISCB_H

#include "model/records.h"
#include <X11/Intrinsic.h>
#include <stdint.h>

/* Modes of the editor. */
enum { VISCB_NEW = 1, VISCB_EDIT = 4 };

/*
 * Opens the editor over the parent (the attribute dialog's form) for the
 * widget of that type; in VISCB_EDIT mode on its callback of that name.
 * `cbList` is the attribute dialog's list of callback names, kept in step
 * (may be NULL). The dialog shell; NULL when an editor is open already or
 * without a widget.
 */
Widget VisCb_Create(Widget parent, int32_t type, int mode, Widget cbList, WidRec *w,
                    const char *name);
/* The OK action; also taken by the source editor's Save & Return. */
void VisCb_OkCb(Widget w, XtPointer client, XtPointer call);
/* Closes the editor (asks the callback's source editors first). */
void VisCb_Close(void);
/* The open editor's dialog shell, NULL while none is open. */
Widget VisCb_GetShell(void);
/* A saved callback code declares another function name: the callback takes
   it, and the open editor's list and name field follow. 0 for no record. */
int VisCb_RenameFromEditor(CbRec *cb, const char *name);
/* Fills the controls from the widget's callback of that name; 0 when there
   is none. */
int VisCb_InsertData(const char *name);

/* The controls of the open editor, for the designer's own tests. */
enum {
  VISCB_TYPE_LIST,
  VISCB_TYPE_FIELD,
  VISCB_DATA_TYPE_FIELD,
  VISCB_DATA_FIELD,
  VISCB_ARROW,
  VISCB_NAME_FIELD,
  VISCB_EXTERN_TOGGLE,
  VISCB_PROTOTYPE_TOGGLE,
  VISCB_EDIT_CODE,
  VISCB_DOKU,
  VISCB_OK,
  VISCB_CANCEL,
  VISCB_DELETE,
  VISCB_HELP,
  VISCB_CONTROL_COUNT
};
Widget VisCb_GetControl(int which);

#endif
