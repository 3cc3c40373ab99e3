/* The design-area controller. */
#ifndef QUON_DESIGNER_DISP_H
#define QUON_DESIGNER_DISP_H

struct WidRec;

/* Purposes of the design command, read by the type pages to decide how
   to fill themselves. */
enum {
  PURPOSE_NEW = 1,
  PURPOSE_EDIT = 4,
  PURPOSE_MODE = 7,
  PURPOSE_MENU_ITEM = 9,
  PURPOSE_OPTION_ITEM = 10
};

/* Design commands that set a purpose of their own. */
enum { MODE_EDIT = 1005, MODE_NEW = 1007 };

/* Creates the controller's state, or resets it when it exists (flag 1 with
   an existing state clears only the selection). */
void DispInit(int flag);
/* Frees the controller's state; nothing without one. */
void DispFree(void);
/* 1 while the controller's state exists. */
int DispHasState(void);

/*
 * Issues a design command: the purpose becomes the code, or the purpose the
 * command stands for (MODE_EDIT: edit, MODE_NEW: new). Answers 1 for a
 * command the controller knows, else 0 (the purpose is set either way).
 */
int DispSetCommand(int code);
/* The purpose of the current design command (0 before any). */
int DispGetCommand(void);

/*
 * Called while the model frees a widget record: clears every reference of
 * the controller's state to the record (and, for a container widget, to its
 * container). Nothing without a state.
 */
void DispForgetWidget(WidRec *w);

#endif
