/*
 * The prompt box placed as a widget (203): a selection box of the prompt
 * dialog type, and what the prompt box root (2003) shares with it.
 */
#ifndef QUON_TYPES_PROMPT_H
#define QUON_TYPES_PROMPT_H

#include "types/classmessage.h"
#include "types/filebox.h"
#include "types/payload.h"

enum { PROMPT_REPO_WORD = 0, PROMPT_GENA_WORD = 1, PROMPT_WORK_WORD = 2 };

int PromptClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m);

/* "PBox.RePo", "PBox.GenA". */
extern const PayloadTable kPromptPayload;

/* The messages both prompt box types answer alike, with the type's key
   table; true when the message is one of them, with the answer. */
bool PromptAnswer(int msg, Widget parent, WidRec *w, MsgRec *m, const BoxKind &k,
                  const PayloadTable *keys, int *answer);

#endif
