/* The dialog thumbnails of the main window's dialog row. */
#ifndef QUON_SHELL_THUMBNAILS_H
#define QUON_SHELL_THUMBNAILS_H

#include <X11/Intrinsic.h>

struct DlgRec;
struct PrjRec;

/* Creates the dialog's thumbnail at the end of the dialog row. */
void CreateDialogThumbnail(DlgRec *dlg);
/* Destroys the thumbnail of every dialog of the list that starts at the
   dialog, before a project is replaced or closed. */
void DestroyDialogThumbnails(DlgRec *first);
/* Sets the thumbnail scale to the project's Prj.ScaleFactor; nothing
   without a project. */
void SetThumbScaleValue(PrjRec *prj);
/* valueChangedCallback of the scale "scale1". */
void ThumbScaleCb(Widget w, XtPointer client, XtPointer call);

#endif
