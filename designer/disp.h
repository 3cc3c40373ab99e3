/* The design-area controller. */
#ifndef QUON_DESIGNER_DISP_H
#define QUON_DESIGNER_DISP_H

struct WidRec;

/* Creates the controller's state, or resets it when it exists (flag 1 with
   an existing state clears only the selection). */
void DispInit(int flag);
/* Frees the controller's state; nothing without one. */
void DispFree(void);
/* 1 while the controller's state exists. */
int DispHasState(void);

/*
 * Called while the model frees a widget record: clears every reference of
 * the controller's state to the record (and, for a container widget, to its
 * container). Nothing without a state.
 */
void DispForgetWidget(WidRec *w);

#endif
