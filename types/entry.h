/*
 * The text-field type (WT_TEXTFIELD) and the text payload it shares with
 * the scrolled text (types/s_entry.h).
 */
#ifndef QUON_TYPES_ENTRY_H
#define QUON_TYPES_ENTRY_H

#include "types/classmessage.h"
#include "types/payload.h"

/* Words of the text payload, shared by the text field and the scrolled
   text; both write them under the key prefix "Ent". */
enum {
  TEXT_TXT_WORD = 0,        /* initial text, owned (may be null) */
  TEXT_MAXL_WORD = 1,       /* maximum length, 0 for none */
  TEXT_SINGLELINE_WORD = 2, /* text field: resizeWidth */
  TEXT_EDITABLE_WORD = 3,
  TEXT_WRAP_WORD = 4, /* scrolled text: word wrap */
  TEXT_HOR_WORD = 5,  /* scrolled text: horizontal scroll bar */
  TEXT_VER_WORD = 6,  /* scrolled text: vertical scroll bar */
  TEXT_QHELP_WORD = TEXTFIELD_QHELP_WORD, /* text field: shows the quick help */
  TEXT_CHECK_WORD = 8, /* text field: input-check kind 0..7 */
  TEXT_WORDS = 9
};

/* Input-check kinds of the text field (TEXT_CHECK_WORD). */
enum { TEXT_CHECK_NONE = 0, TEXT_CHECK_KINDS = 8 };

int EntryClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m);

/* "Ent.Txt", "Ent.MaxL", "Ent.SingleLine", "Ent.Editable", "Ent.Qhelp",
   "Ent.Check", in file order. */
extern const PayloadTable kEntryPayload;

/*
 * The callback vocabulary of both text types: MSG_GET_CALLBACKS,
 * MSG_GET_CALLBACK_COUNT, MSG_GET_CBS_TYPE, MSG_GET_CBS_MEMBERS,
 * MSG_GET_CBS_MEMBER and MSG_GET_CBS_MEMBER_COUNT. Answers -1 for any
 * other message.
 */
int EntryVocabulary(int msg, MsgRec *m);

/* The runtime filter that a check kind attaches, or null for none. */
const char *EntryCheckFilter(int32_t check);

/* The maximum length typed into a page's length field: its decimal number,
   0 for text that is not one. */
int32_t EntryLengthOf(Widget field);

#endif
