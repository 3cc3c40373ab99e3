/*
 * The file-selection box as a dialog's root (2001) and what every box root
 * (2001-2004) shares: the live box inside its container's frame and the
 * work area, a dynamic form that is the box's one sub-container.
 */
#ifndef QUON_TYPES_FILECONT_H
#define QUON_TYPES_FILECONT_H

#include "types/classmessage.h"
#include "types/filebox.h"
#include "types/payload.h"

#include <vector>

int FilecontClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m);

/* "Filecont.Size", "Filecont.Min", "Filecont.RePo", "Filecont.GenA",
   "Filecont.Work". */
extern const PayloadTable kFilecontPayload;

/* Gives the box root its work area: a new dynamic form (100 x 100) as the
   box container's sub-container, created live under the box; shown when
   the root shows its work area, else its frame is hidden. */
void FilecontCreateWorkArea(WidRec *w);

/* Returns a box's child widget (XmFileSelectionBoxGetChild and kin). */
typedef Widget (*BoxChildFn)(Widget box, unsigned char child);

/*
 * MSG_ADD_WIDGET of a box root: the container's frame record under the
 * parent (on failure the warning "ERROR IN MSG_ADD_WIDGET (filebox)" and
 * 0), the box under the frame with the arguments, "userData" and the
 * resource-editor settings, its text child read-only (when `child` is
 * given), the container's children and sub-containers; the work area's
 * frame is hidden unless the root shows it. 1.
 */
int BoxRootAdd(Widget parent, WidRec *w, MsgRec *m, const BoxKind &k, const char *name,
               TypeCreateFn create, std::vector<Arg> &args, BoxChildFn child);
/* MSG_CREATE_WIDGET of a box root: the frame record, the box with the
   arguments and "userData", the read-only text child, the work area. */
int BoxRootCreate(Widget parent, WidRec *w, MsgRec *m, const BoxKind &k, const char *name,
                  TypeCreateFn create, std::vector<Arg> &args, BoxChildFn child);

/* Value-changed callback of "Generate as dialog" on a box root's page;
   client data: the record. */
void FilecontDialogToggleCb(Widget toggle, XtPointer client, XtPointer call);

#endif
