/* Constructors, list operations and the current project and dialog. */
#ifndef QUON_MODEL_PROJECT_H
#define QUON_MODEL_PROJECT_H

#include "model/records.h"

/* Current project and dialog. */
PrjRec *NewProject(const char *path);
PrjRec *GetCurrentProject(void);
const char *GetCurrentProjectPath(void);
/* The installation directory under which "data/" lies: the current project's
   recorded directory when it is set, else $QUON, else the built-in default.
   Not a copy. */
const char *GetInstallDir(void);
void SetCurrentProject(PrjRec *prj);
DlgRec *GetCurrentDialog(void);
void SetCurrentDialog(DlgRec *dlg);
void SetAutoSaveLocked(int value);
void ForgetLiveWidgets(DlgRec *dlg);
void PrintError(const char *module, const char *function, const char *message);

/* Option values of a new project. */
void SetNewProjectOptions(PrjOptions *opt);

/* Dialogs. */
DlgRec *NewDialog(const char *name);
int AddDialog(DlgRec *dlg);
DlgRec *FindDialog(const char *name);

/* Containers. */
CtRec *NewContainer(void);
int AddContainer(CtRec *ct);

/* Widgets. */
WidRec *NewWidget(Widget live);
int AddWidget(WidRec *wid);

/* Callbacks. */
CbRec *NewCallback(const char *name);
int AddCallback(WidRec *wid, CbRec *cb);
WidRec *FindCallbackOwner(CbRec *cb);

/* Event handlers. */
int AddEventHandler(WidRec *wid, const char *name, const char *data, const char *mask, int ctd);
void RemoveEventHandler(WidRec *wid, const char *name, const char *mask);
void RenameWidgetEventHandler(WidRec *wid, const char *oldName, const char *newName);
EvRec *FindEventHandler(WidRec *wid, const char *name, const char *mask);
int CountEventHandlers(WidRec *wid);

/* Menu items. */
WidRec *FindOwningCascade(MenuRec *menu, WidRec *item);

#endif
