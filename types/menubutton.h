/* The menu-button type (WT_MENUBUTTON): an entry of a menu bar, popup menu,
   pulldown or option menu; with children a cascade to its submenu. */
#ifndef QUON_TYPES_MENUBUTTON_H
#define QUON_TYPES_MENUBUTTON_H

#include "types/classmessage.h"
#include "types/payload.h"

/* Payload words. */
enum {
  MENUBUTTON_TEXT_WORD = 0,     /* "Menubutton.Text": the label */
  MENUBUTTON_MNEMONIC_WORD = 1, /* "Menubutton.Mnemonic": its first character */
  MENUBUTTON_ACC_WORD = 2,      /* "Menubutton.Acc": the accelerator resource */
  MENUBUTTON_ACCTEXT_WORD = 3,  /* "Menubutton.AccText": shown beside the label */
  MENUBUTTON_HELP_WORD = 4,     /* "Menubutton.Help": the menu bar's help entry;
                                   in an option menu the current choice */
  MENUBUTTON_RESOURCE_WORD = 5, /* "Menubutton.Resource": kept in the file only */
  MENUBUTTON_TEAROFF_WORD = 6,  /* "Menubutton.TearOff": its pulldown tears off */
  MENUBUTTON_WORDS = 7
};

/* The message context of an entry of an option menu. */
enum { MENU_CONTEXT_OPTION = 506 };
/* The generation state of an entry inside a cascade's pulldown. */
enum { MENU_STATE_IN_PULLDOWN = 33 };

int MenubuttonClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m);

/* The menu item's label (the first word of menu buttons and menu toggles)
   becomes a copy of the text (the first argument is not used); 0 for a null
   item, else 1. */
int MenuSetItemText(Widget ignored, const char *text, WidRec *item);

extern const PayloadTable kMenubuttonPayload;

#endif
