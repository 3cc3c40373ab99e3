/*
 * The selection box placed as a widget (202) and what the selection box
 * root (2002) shares with it: the item list, its editor on the page, its
 * project-file keys and its generated items.
 */
#ifndef QUON_TYPES_SELBOX_H
#define QUON_TYPES_SELBOX_H

#include "types/classmessage.h"
#include "types/filebox.h"
#include "types/list.h"
#include "types/payload.h"

/* Payload words of both selection box types. */
enum {
  SELBOX_ICOUNT_WORD = 0, /* number of items */
  SELBOX_ITEMS_WORD = 1,  /* XmString[ICount], owned; null without items */
  SELBOX_REPO_WORD = 2,
  SELBOX_GENA_WORD = 3,
  SELBOX_WORK_WORD = 4 /* 2002 only */
};

int SelboxClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m);

/* "SBox.RePo", "SBox.GenA", "SBox.ICount" (required, code 1); the items
   "SBox.I" follow, written by the handler. */
extern const PayloadTable kSelboxPayload;

/*
 * The messages that both selection box types answer alike, with the item
 * editor state of the type; true when the message is one of them, with the
 * answer in `answer`.
 */
bool SelboxAnswer(int msg, Widget parent, WidRec *w, MsgRec *m, const BoxKind &k,
                  ListPageState *state, int *answer);

/* The live selection box's arguments: resize policy and the items. */
void SelboxAddItemArgs(std::vector<Arg> &args, WidRec *w);

#endif
