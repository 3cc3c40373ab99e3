/*
 * The message box placed as a widget (204) and what the message box root
 * (2004) shares with it: the message text, the seven Motif dialog types and
 * their names in generated code and on the page.
 */
#ifndef QUON_TYPES_MESSAGEBOX_H
#define QUON_TYPES_MESSAGEBOX_H

#include "types/classmessage.h"
#include "types/filebox.h"
#include "types/payload.h"

enum {
  MESB_STR_WORD = 0,  /* the message, owned; null when empty */
  MESB_TYP_WORD = 1,  /* XmDIALOG_TEMPLATE .. XmDIALOG_WORKING */
  MESB_REPO_WORD = 2,
  MESB_GENA_WORD = 3,
  MESB_WORK_WORD = 4 /* 2004 only */
};

int MessageboxClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m);

/* "MesB.Str", "MesB.Typ" (absent: 3), "MesB.RePo", "MesB.GenA". */
extern const PayloadTable kMessageboxPayload;

/* The four mappings of the dialog type: its name in generated code, the
   word of its dialog creation call, its entry of the page's option menu
   (from 0), and the type of an entry (-1: none). A type outside 0-6 is a
   message dialog. */
const char *MessageboxTypeName(int32_t typ);
const char *MessageboxTypeWord(int32_t typ);
int MessageboxTypeEntry(int32_t typ);
int32_t MessageboxEntryType(int entry);

/* The live message box's arguments: resize policy, message, dialog type.
   The message's compound string goes to `message` for the caller to free
   once the box exists (null without a message). */
void MessageboxAddArgs(std::vector<Arg> &args, WidRec *w, XmString *message);

/* The messages both message box types answer alike. */
bool MessageboxAnswer(int msg, Widget parent, WidRec *w, MsgRec *m, const BoxKind &k,
                      int *answer);

#endif
