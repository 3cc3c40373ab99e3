/* The designer window of one dialog. */
#ifndef QUON_DESIGNER_VIS_H
#define QUON_DESIGNER_VIS_H

/*
 * Rebuilds the live preview of the current dialog from the model: the live
 * widgets of its root container tree are destroyed and built anew in the
 * widget that holds the first root's frame. Nothing when the dialog has no
 * live root.
 */
void VisRefreshDialog(void);

#endif
