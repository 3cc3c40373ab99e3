/*
 * The list type (2) and what the scrolled list (types/s_list.h) shares with
 * it: the payload, the attribute page with its item editor, the project
 * file keys "Lst.*" and the callback vocabulary.
 */
#ifndef QUON_TYPES_LIST_H
#define QUON_TYPES_LIST_H

#include "types/classmessage.h"
#include "types/payload.h"

#include <string>

enum { WT_LIST = 2, WT_SCROLLED_LIST = 501 };

/* Payload words of both list types. */
enum {
  LIST_SBPOL_WORD = 0,   /* scrolled list: 0 XmSTATIC, 1 XmAS_NEEDED */
  LIST_SELPOL_WORD = 1,  /* XmSINGLE_SELECT .. XmBROWSE_SELECT */
  LIST_ICOUNT_WORD = 2,  /* number of items */
  LIST_VICOUNT_WORD = 3, /* kept as read, never set */
  LIST_SIZEPOL_WORD = 4, /* kept as read, never set */
  LIST_ITEMS_WORD = 5,   /* XmString[ICount], owned; null without items */
  LIST_WORDS = 6
};

/* Entry modes of the item editor. */
enum { LIST_MODE_APPEND = 1, LIST_MODE_REPLACE = 4 };

/* The controls of the page built last and the entry mode; one set per
   type module, kept from page to page. */
struct ListPageState {
  Widget list, field, up, del, down;
  int mode;
};

int ListClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m);

/* "Lst.SelPol", "Lst.ICount", "Lst.VICount", "Lst.SizePol" ("Lst.I" per
   item follows, written by the handler). */
extern const PayloadTable kListPayload;

/*
 * Builds the attribute page of a list type on the page form: the item
 * editor working on `state`, the selection policy and, for the scrolled
 * list, the scroll-bar policy; presets by the design command. 1, or 0
 * without a form or an open level.
 */
int ListAddDialog(Widget form, WidRec *w, MsgRec *m, ListPageState *state, bool scrolled);

/*
 * The item editor of a page on the form: the item list (24, 38, 8, 14),
 * "Item" with the item text, "Up", "Delete", "Down", all working on
 * `state`; the level's ItemList and ItemEntry.
 */
void ListAddItemEditor(Widget form, AttrDialogRec *r, ListPageState *state);

/* Frees an item array (tracked) and its compound strings. */
void ListFreeItemArray(XmString *items, int32_t count);
/* A new tracked array of `count` copies, or null for none. */
XmString *ListCopyItemArray(const XmString *items, int32_t count);
/* ListWriteItemArray for any item array. */
void ListWriteItemArrayOf(FILE *f, XmString *items, int32_t count);

/* The record's items. */
inline XmString *ListItems(const WidRec *w) { return PayloadPointer<XmString>(w, LIST_ITEMS_WORD); }
inline int32_t ListItemCount(const WidRec *w) { return PayloadInt(w, LIST_ICOUNT_WORD); }

/* Gives the record the items of the open page (a new array of copies) in
   place of the ones it had. */
void ListStorePageItems(WidRec *w);

/* Opens the generated block that makes the record's items: "  {", the
   array ListItems (XtMalloc) and one XmStringCreate line per item, the
   texts escaped. The caller hands the array over and closes the block. */
void ListWriteItemArray(FILE *f, WidRec *w);

/* The plain text of an item (default font-list tag). */
std::string ListItemText(XmString item);

#endif
