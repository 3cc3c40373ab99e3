/*
 * Pieces that the row-column, radio-box, paned-window and scrolled-window
 * containers share: the live container inside its frame record, the frame
 * group of their pages, and the frame, parent and manage lines of their
 * generated code.
 */
#ifndef QUON_TYPES_CONTKIT_H
#define QUON_TYPES_CONTKIT_H

#include "types/classmessage.h"
#include "types/typekit.h"

#include <vector>

/* The container's own CtRec (null for a record that is not one). */
CtRec *ContOwnCt(const WidRec *w);
/* Whether the container has a holding container (false for a root). */
bool ContHasParent(const WidRec *w);

/*
 * Full rebuild: MSG_ADD_WIDGET with the parent to the container's frame
 * record (on failure the warning, null), then the live widget under the
 * frame's live widget with the arguments and the record's resource-editor
 * settings. The record's live and outer widget, or null.
 */
Widget ContAddInFrame(Widget parent, WidRec *w, MsgRec *m, const char *warning, const char *name,
                      TypeCreateFn create, std::vector<Arg> &args);
/* Bare container while it is drawn: ManagerCreateFrame under the parent,
   then the live widget with exactly the arguments (not managed). */
Widget ContCreateInFrame(Widget parent, WidRec *w, MsgRec *m, const char *name,
                         TypeCreateFn create, std::vector<Arg> &args);

/*
 * The frame group of a container page: the frame "Frame" (1, 16, 13, 17)
 * with a form of fraction base 100 holding the show-frame toggle (set,
 * stored as the level's PageToggle) and the "Options" button, which opens
 * the frame record's page. The group.
 */
Widget ContFrameGroup(AttrDialogRec *r, Widget form, WidRec *w);
/* The common callbacks of a container page: OK, Enter in the name field
   moves the focus to OK, Help shows the page. */
void ContPageCallbacks(AttrDialogRec *r, MsgRec *m, WidRec *w, const char *help);
/* The show-frame toggle shows the container's flag (editing). */
void ContShowFrameFlag(AttrDialogRec *r, WidRec *w);
/* Stores the show-frame toggle as the container's flag; the live frame
   gets the shadow 2 when set, 0 when not. */
void ContReadShowFrame(AttrDialogRec *r, WidRec *w);

/* Variable the container is created under in generated code: the holding
   container's, else "parent" in the main dialog's creation (state 7) and
   "MainShell" otherwise. */
const char *ContParentVariable(const WidRec *w, int state);
/* The frame record's code (a warning when it has none), then "  n=0;\n".
   The frame's variable. */
const char *ContGenerateFrame(WidRec *w, MsgRec *m);
/* The container's own position lines inside its holding container. */
void ContGeneratePosition(WidRec *w, MsgRec *m);
/* The manage line unless the generator manages the container itself
   (`manage` 4). */
void ContGenerateManage(WidRec *w, MsgRec *m);
/* Width and height lines of a child that its container stacks itself. */
void ContGenerateSize(WidRec *child, MsgRec *m);

#endif
