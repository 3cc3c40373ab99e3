/*
 * The project commands of the File menu, the toolbar and the close box:
 * New, Open (from the open box or a recent-project entry), Close, Save,
 * Save as, Save and quit and Quit. Status texts go into the current
 * quick-help line. Every save of the project at its own name (Save, Save
 * and quit, and Save in the questions of Close, Quit, New, Open and a
 * recent project) first asks, naming its owner, where another user's file
 * stands there that this builder neither read the project from nor saved
 * it to (OthersFileAtProjectName): Save goes on, Save as opens the save-as
 * box instead, Cancel saves nothing.
 */
#ifndef QUON_SHELL_PRJCMDS_H
#define QUON_SHELL_PRJCMDS_H

#include <X11/Intrinsic.h>

struct PrjRec;

/* The target of Save as: two owned texts, the full path of the new file
   and the directory chosen in the box. Made by SaveAsOkCb, consumed and
   freed by SaveProjectAs. */
struct SaveAsRequest {
  char *path;
  char *dir;
};

/* New: asks first when a project is open, then opens the create box. */
void NewProjectCb(Widget w, XtPointer client, XtPointer call);
/* OK of the create box: creates the new project (not written yet), or
   opens the named file when it exists. */
void CreateProjectOkCb(Widget w, XtPointer client, XtPointer call);

/* Opens the project file at the full path (client data) and makes it
   current; a failed read keeps the current project. */
void OpenProject(Widget w, XtPointer path, XtPointer call);
/* A recent-project entry (client data: its path); asks first when a project
   is open. */
void RecentProjectCb(Widget w, XtPointer path, XtPointer call);
/* OK of the open box. */
void OpenProjectOkCb(Widget w, XtPointer client, XtPointer call);

/* Before New, Open or a recent project replaces the current project: where
   that project exists nowhere else (it was read from or saved to its file,
   and the file at its name no longer holds what was read or saved there:
   removed, replaced, no project, or cut short with the backup opened in
   its place), a question offers to save it first (Save, Discard, Cancel)
   with the command's own warning text `warning_id`, and answers true;
   Save, once it succeeded, and Discard run `go_on` with `path` (may be
   NULL) as client data. Answers false, asking nothing, otherwise. */
bool AskToSaveBeforeReplacing(long warning_id, XtCallbackProc go_on, const char *path = nullptr);

/* Close with its question (Save, Close, Cancel), which says why it asks
   where the project exists nowhere else. */
void CloseProjectCb(Widget w, XtPointer client, XtPointer call);
void SaveAndCloseCb(Widget w, XtPointer client, XtPointer call);
void CloseProject(Widget w, XtPointer client, XtPointer call);

/* Save; client data: the widget that shows the busy cursor, or none for
   the main window. */
void SaveProjectCb(Widget w, XtPointer cursor_widget, XtPointer call);

/* OK of the save-as box, and the save itself (client data: a
   SaveAsRequest, freed here). */
void SaveAsOkCb(Widget w, XtPointer client, XtPointer call);
void SaveProjectAs(Widget w, XtPointer request, XtPointer call);

/* Save and quit: quits only when the project was saved. */
void SaveAndQuitCb(Widget w, XtPointer client, XtPointer call);

/* Quit: the main window's close box, the File menu's Quit entry and the
   toolbar's quit button. Asks first (saying why where the project exists
   nowhere else); leaves through QuitBuilder. */
void QuitCb(Widget w, XtPointer client, XtPointer call);

/* Takes the widget (a shell with its children) off the screen at once and
   destroys it once the callbacks that are running have returned, so that a
   box may end itself from its own callback. */
void DestroyWhenIdle(Widget w);

/* Button callback of a message box: the box goes (unmanaged at once, then
   destroyed with its dialog shell once the running callbacks returned). */
void CloseBoxCb(Widget w, XtPointer client, XtPointer call);

/* Developer aid: saves the current project in the text layout as "TEST"
   in its directory; answers the save result (0 without a project). */
int DumpProjectText(void);

/*
 * Closes every source-editor window bound to a text of the project before
 * the project is freed. An editor whose text was changed asks first whether
 * to keep the change; "Save" stores the editor's text into the project's
 * record, the other answer drops it. The question waits for its answer.
 */
void CloseProjectEditors(PrjRec *prj);

/*
 * The dialog that asks about one changed editor; tests answer it. Answers
 * the box while one is up, else NULL.
 */
Widget GetEditorQuestionBox(void);

#endif
