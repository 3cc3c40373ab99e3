#include "shell/thumbnails.h"

#include "model/records.h"

void CreateDialogThumbnail(DlgRec *) {}

void DestroyDialogThumbnails(DlgRec *first) {
  for (DlgRec *dlg = first; dlg; dlg = dlg->Next) {
    if (!dlg->Thumb) continue;
    Widget thumb = dlg->Thumb;
    dlg->Thumb = nullptr;
    XtDestroyWidget(thumb);
  }
}

void SetThumbScaleValue(PrjRec *) {}

void ThumbScaleCb(Widget, XtPointer, XtPointer) {}
