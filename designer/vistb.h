/*
 * The widget toolbox: a small window beside the designer with one picture
 * toggle per widget type. Picking a toggle sets the type to place and the
 * design command MODE_NEW. Its geometry and visibility are kept in the
 * current dialog's record (TBX, TBY, TBWidth, TBHeight, TBVisible).
 */
#ifndef QUON_DESIGNER_VISTB_H
#define QUON_DESIGNER_VISTB_H

#include <X11/Intrinsic.h>

struct DlgRec;

/* The toolbox's kinds of toggles (they name the toggle widgets). */
enum { TB_KIND_PRIMITIVE = 11, TB_KIND_CONTAINER = 12, TB_KIND_SELECTION = 15 };

/*
 * Where the toolbox of the dialog goes for a preview at (px, py) on a
 * screen of the given size: the stored place (where its window's frame
 * was), or 185 pixels left of the preview (right of it when that is not
 * above 0), kept inside the screen; a toolbox larger than the screen is
 * shrunk to it (the dialog's TBWidth and TBHeight change). Sets TBVisible.
 * 16-bit arithmetic as the record stores it.
 */
void VisTb_Place(DlgRec *dlg, int px, int py, int screenWidth, int screenHeight, int *x, int *y);
/* Builds and shows the toolbox for the current dialog beside the preview;
   answers its shell. The first argument is the designer window's shell. */
Widget VisTb_Create(Widget designer, Widget preview);
/* Closes the toolbox at the user's request: geometry stored, TBVisible 0,
   the designer's Toolbox toggle off. Nothing when it is not open. */
void VisTb_Close(void);
/* Destroys the toolbox as the designer closes: geometry stored, TBVisible
   kept. Nothing when it is not open. */
void VisTb_Destroy(void);
/* Stores the open toolbox's place (its window frame's, see
   WindowFramePosition) and size in the current dialog, as closing it does:
   a project saved while the designer is open holds them. Nothing when it
   is not open. */
void VisTb_StoreGeometry(void);
/* 1 while the toolbox is open. */
int VisTb_IsOpen(void);
/* The open toolbox's shell, or null. */
Widget VisTb_GetShell(void);
/* Raises the open toolbox's window. */
void VisTb_Raise(void);
/* valueChanged callback of the toolbox toggles (client data: type code). */
void VisTb_ToggleCb(Widget toggle, XtPointer type, XtPointer call);
/* activate callback of the designer's type menu entries (client data: type
   code): the new type, then MODE_NEW. */
void VisTb_PickCb(Widget w, XtPointer type, XtPointer call);
/* The toolbox's window-manager close. */
void VisTb_WmCloseCb(Widget w, XtPointer client, XtPointer call);

#endif
