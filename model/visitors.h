/*
 * Whole-tree questions and bulk changes, each one walk of the traversal
 * engine: name checks, finders, renaming in code texts, live-widget
 * back-references, editor references, event handlers and resource names,
 * and the pixmap include lines of the generated program.
 */
#ifndef QUON_MODEL_VISITORS_H
#define QUON_MODEL_VISITORS_H

#include "model/namecheck.h"
#include "model/records.h"
#include <stdio.h>

/* Finders. */
WidRec *FindWidgetInDialog(DlgRec *dlg, const char *name);
WidRec *FindWidgetOfCallback(PrjRec *prj, CbRec *cb);
DlgRec *GetDialogByWidget(PrjRec *prj, WidRec *w);
int HasMainDialog(PrjRec *prj);
/* The pointer field through which the object hangs in the tree: a list
   head inside its parent or the previous sibling's next field. */
WidRec **FindWidgetLink(PrjRec *prj, WidRec *w);
CtRec **FindContainerLink(PrjRec *prj, CtRec *ct);
DlgRec **FindDialogLink(PrjRec *prj, DlgRec *dlg);

/* Renaming an identifier in every code text below the object. */
int RenameInWidgetCode(WidRec *w, const char *oldId, const char *newId);
int RenameInContainerCode(CtRec *ct, const char *oldId, const char *newId);
void RenameInDialogCode(DlgRec *dlg, const char *oldId, const char *newId);
void RenameInProjectCode(PrjRec *prj, const char *oldId, const char *newId);

/* Points the live widgets back at their records (userData). */
void SetUserDataWidget(PrjRec *prj, WidRec *w);
void SetUserDataContainer(PrjRec *prj, CtRec *ct);
void SetUserDataDialog(PrjRec *prj, DlgRec *dlg);
void SetUserDataMenu(PrjRec *prj, MenuRec *menu);

/* Clears every editor reference below the object whose editor has the id
   (every reference for id -1). The editors stay open. */
void DetachEditorsProject(PrjRec *prj, int id);
void DetachEditorsDialog(DlgRec *dlg, int id);
void DetachEditorsContainer(CtRec *ct, int id);
void DetachEditorsWidget(WidRec *w, int id);
void DetachEditorsMenu(MenuRec *menu, int id);
void DetachEditorsCallbacks(CbRec *cb, int id);

/* Makes the owner of every open callback editor the callback's widget. */
void RelinkEditorsProject(PrjRec *prj);
void RelinkEditorsDialog(DlgRec *dlg);
void RelinkEditorsContainer(CtRec *ct);
void RelinkEditorsWidget(WidRec *w);
void RelinkEditorsMenu(MenuRec *menu);
void RelinkEditorsCallbacks(CbRec *cb);

/* Ends the project search in every editor of the project it opened. */
void CloseSearchEditors(PrjRec *prj);

/* Event handlers and resource names over a whole project. */
void RemoveEventHandlerEverywhere(PrjRec *prj, const char *name);
void RenameEventHandler(PrjRec *prj, const char *oldName, const char *newName);
int EventHandlerUsed(PrjRec *prj, const char *name);
int ResNameUsedInProject(PrjRec *prj, const char *name);
int ResNameFreeInMenu(MenuRec *menu, const char *name);
int ResNameFreeInContainer(WidRec *w, const char *name);

/* Writes "#include" lines for the pixmap files compiled into the generated
   program, each file once, in the order of first use. */
void WritePixmapIncludes(PrjRec *prj, FILE *out);

#endif
