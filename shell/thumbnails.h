/* The dialog thumbnails of the main window's dialog row. */
#ifndef QUON_SHELL_THUMBNAILS_H
#define QUON_SHELL_THUMBNAILS_H

#include <X11/Intrinsic.h>

struct DlgRec;
struct PrjRec;

/* Creates the dialog's thumbnail at the end of the dialog row: the form
   "PreviewForm" with the drawn button "DButton" and the title "label".
   Nothing without a current project or dialog row. */
void CreateDialogThumbnail(DlgRec *dlg);
/* The caption under the thumbnail shows the dialog's current title. */
void RelabelDialogThumbnail(DlgRec *dlg);
/* Destroys the dialog's thumbnail and its picture, when it has one. */
void DestroyDialogThumbnail(DlgRec *dlg);
/* Destroys the thumbnail of every dialog of the list that starts at the
   dialog, before a project is replaced or closed. */
void DestroyDialogThumbnails(DlgRec *first);
/* Frees the dialog's rendered picture; its thumbnail is drawn anew from
   the model at its next exposure (the designer changed the dialog). */
void DropThumbnailPicture(DlgRec *dlg);

/* The current project's Prj.ScaleFactor; 4 without a project or for a
   factor outside 2 .. 16. */
int GetThumbScaleFactor(void);
/* Sets the thumbnail scale to the project's Prj.ScaleFactor; nothing
   without a project. */
void SetThumbScaleValue(PrjRec *prj);
/* valueChangedCallback of the scale "scale1": stores the new factor and
   builds every thumbnail anew. */
void ThumbScaleCb(Widget w, XtPointer client, XtPointer call);

/* Event handlers of a thumbnail's button. A press makes the dialog current
   and opens it: button 1 in the designer, 2 in the dialog options, 3 its
   documentation in the source editor. The last Expose of a series draws
   the picture. */
void ThumbnailPressCb(Widget button, XtPointer dlg, XEvent *event, Boolean *go_on);
void ThumbnailExposeCb(Widget button, XtPointer dlg, XEvent *event, Boolean *go_on);
/* Draws the dialog's picture (rendered once, then cached) into the button. */
void DrawThumbnail(Widget button, DlgRec *dlg);

#endif
