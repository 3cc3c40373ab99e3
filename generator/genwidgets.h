/*
 * The widget-tree code inside each dialog's creation function and the code
 * at the end of the program source. Every widget, container and menu writes
 * its own code when it answers the generation messages (MSG_GENERATE_POSITION,
 * then MSG_GENERATE_WIDGET); a type that does not answer draws an Xt warning
 * and the run goes on. After the tree come the callback and event-handler
 * registrations and the attachments between widgets.
 */
#ifndef QUON_GENERATOR_GENWIDGETS_H
#define QUON_GENERATOR_GENWIDGETS_H

#include "model/records.h"
#include <stdio.h>
#include <string>
#include <vector>

/* The code of every container of the sibling list from `first` on, each
   with its widgets and sub-containers and managed after them; a paned
   window's panes in pane order. The list of a paned window's pane ends
   after that pane; a box's work-area list is left out when the box has no
   work area. */
void GenerateContainers(FILE *file, CtRec *first, DlgRec *dlg);
/* The menu bar and the popup menu of the dialog, through the menu types. */
void GenerateMenus(FILE *file, DlgRec *dlg);

/* The XtAddCallback lines of the container tree (own widget, widget list,
   sub-containers, next container) or of a widget list. A callback without
   client data passes NULL. */
void GenAddCallbacks(FILE *file, CtRec *ct);
void GenAddCallbacksList(FILE *file, WidRec *w);
/* The XtAddEventHandler lines, in the same order. */
void GenEventHandlers(FILE *file, CtRec *ct);
void GenEventHandlersList(FILE *file, WidRec *w);
/* The attachments to other widgets, set once every widget exists
   (sub-containers first, then the own widget and the widget list). */
void GenAdditionalAttachments(FILE *file, CtRec *ct);
void GenAdditionalAttachmentsList(FILE *file, WidRec *w);

/* The bodies of the callbacks that are not external, with their line
   ranges: a stub for a callback without code, else its code with the head
   of the function that bears the callback's name rebuilt for the project's
   language (RewriteCallbackCode). A function used at several widgets gets
   one body. Answers the names of the callbacks whose code holds no such
   function with a body: their code is written unchanged. */
std::vector<std::string> GenCallbackBodies(FILE *file, PrjRec *prj);

/* The project functions: for each function with a non-empty code text its
   documentation text (when non-empty) and its code text, each followed by a
   newline (the code by its own line end), with their line ranges; the code
   text without what went up with its prototype (SplitFunctionCode), each
   line where it stood; its macros reach the functions after it. A project
   without functions keeps its range arrays; otherwise the code and
   documentation ranges are replaced by zero-filled arrays of function
   count + 1 entries. */
void GenProjectFunctions(FILE *file, PrjRec *prj);

#endif
