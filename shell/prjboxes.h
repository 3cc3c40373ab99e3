/*
 * The project file boxes: "LoadProject" (open a project, or pick one to
 * link), "CreateProject" (name a new project) and "Save_As", and the info
 * preview of the open box, which shows a project's name, designer, version,
 * date and information text without loading it.
 */
#ifndef QUON_SHELL_PRJBOXES_H
#define QUON_SHELL_PRJBOXES_H

#include <X11/Intrinsic.h>

/* Client data of LoadProjectCb that picks a project to link. */
enum { LOAD_BOX_LINK_MODE = 16 };

/* Order of the preview fields. */
enum {
  PREVIEW_NAME = 0,
  PREVIEW_DESIGNER = 1,
  PREVIEW_VERSION = 2,
  PREVIEW_DATE = 3,
  PREVIEW_INFO = 4,
  PREVIEW_FIELDS = 5
};

/* Open (any client data but 16): asks first while a project is open, then
   builds the "LoadProject" box. Client data 16 builds the box in link mode
   at once. */
void LoadProjectCb(Widget w, XtPointer client, XtPointer call);
/* OK of that question: the "LoadProject" box in open mode. */
void LoadProjectBoxCb(Widget w, XtPointer client, XtPointer call);
/* Cancel of "LoadProject": destroys the box's dialog shell. */
void LoadProjectCancelCb(Widget w, XtPointer client, XtPointer call);
/* The "CreateProject" box of New. */
void CreateProjectBox_Create(void);
/* Save as: the "Save_As" box, or AB_LOAD_FIRST without a project. */
void SaveAsCb(Widget w, XtPointer client, XtPointer call);
/* Destroys the widget given as client data. */
void DestroyClientWidgetCb(Widget w, XtPointer widget, XtPointer call);

/* The preview form as the box's work area; sets the preview fields. */
void ProjectPreviewForm_Create(Widget box);
/* Single-selection callback of the box's file list; client data: the box's
   directory list. Fills the preview fields from the selected project. */
void ProjectPreviewCb(Widget w, XtPointer dir_list, XtPointer call);

/* The dialog shell of the current "LoadProject" or "CreateProject" box,
   NULL when none is up; destroying it forgets it. */
Widget GetFileBoxShell(void);
void DestroyFileBoxShell(void);
/* A preview field (PREVIEW_*), NULL before a preview was built. */
Widget GetPreviewField(int index);

#endif
