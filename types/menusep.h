/* The menu-separator type (WT_MENUSEP): a line between the entries of a
   menu. */
#ifndef QUON_TYPES_MENUSEP_H
#define QUON_TYPES_MENUSEP_H

#include "types/classmessage.h"
#include "types/payload.h"

/* Payload words: the three before the gadget flag are not used. */
enum {
  MENUSEP_GADGET_WORD = 3, /* "MSep.IsGadget" */
  MENUSEP_WORDS = 4
};

/* How the menu editors list every separator. */
#define MENUSEP_LIST_TEXT "---------------"

int MenusepClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m);

extern const PayloadTable kMenusepPayload;

#endif
