/* The design-area controller. */
#ifndef QUON_DESIGNER_DISP_H
#define QUON_DESIGNER_DISP_H

struct WidRec;

/*
 * Called while the model frees a widget record: clears every reference of
 * the controller's state to the record (and, for a container widget, to its
 * container). Nothing without a state.
 */
void DispForgetWidget(WidRec *w);

#endif
