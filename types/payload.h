/*
 * The type payload of a widget record (WidRec::Data): typed access to its
 * words and the payload tables that save, load, copy and free it.
 *
 * How a type module handles its payload:
 *
 *  1. Name its words once (enum { kSpacingWord = 4, ... }); words that the
 *     model itself reads are named in model/records.h. Read and write them
 *     only through the accessors below, never through Data[] and casts.
 *  2. Declare its fields once, in project-file order, in a table:
 *
 *       const PayloadField kFooFields[] = {
 *           {"Foo.Width", kWidthWord, PAYLOAD_INT, 100},       // optional, 100
 *           {"Foo.Wrap", kWrapWord, PAYLOAD_FLAG, 1, 1},       // required: code 1
 *           {"Foo.Label", kLabelWord, PAYLOAD_TEXT},           // optional, null
 *           {"Foo.Class", kClassWord, PAYLOAD_TEXT, 0, 0, "x"}, // optional, "x"
 *           {nullptr, kTitleWord, PAYLOAD_WIDGET},             // not in the file
 *       };
 *       const PayloadTable kFooPayload = {"foo", kFooWords, kFooFields,
 *                                         PayloadFieldCount(kFooFields)};
 *
 *  3. Name the table in the type's line of the type table (types/typetable.h).
 *     The base handler then answers MSG_SAVE_WIDGETS, MSG_LOAD_WIDGETS,
 *     MSG_COPY_DATA and MSG_FREE_DATA through it, so the writer and the
 *     reader cannot drift apart and a copy or free misses no text. A type's
 *     handler answers one of these itself only for what a table cannot say
 *     (the pane order of a paned window, PAYLOAD_OWNED) and passes the
 *     message on afterwards for the rest.
 */
#ifndef QUON_TYPES_PAYLOAD_H
#define QUON_TYPES_PAYLOAD_H

#include "model/records.h"
#include <X11/Intrinsic.h>
#include <stddef.h>
#include <stdint.h>

/* ---- typed access to payload words -------------------------------------- */

inline int32_t PayloadInt(const WidRec *w, int word) { return static_cast<int32_t>(w->Data[word]); }
inline void SetPayloadInt(WidRec *w, int word, int32_t value) { w->Data[word] = value; }

/* An owned text of the record (null when not set). */
inline char *PayloadText(const WidRec *w, int word) {
  return reinterpret_cast<char *>(w->Data[word]);
}
/* Gives the word the text (taking ownership) and frees the text it held. */
void SetPayloadText(WidRec *w, int word, char *text);

/* A live widget the record refers to (not owned). */
inline Widget PayloadWidget(const WidRec *w, int word) {
  return reinterpret_cast<Widget>(w->Data[word]);
}
inline void SetPayloadWidget(WidRec *w, int word, Widget widget) {
  w->Data[word] = reinterpret_cast<intptr_t>(widget);
}

/* Any other block or record a word points to; ownership is the type's. */
template <typename T>
T *PayloadPointer(const WidRec *w, int word) {
  return reinterpret_cast<T *>(w->Data[word]);
}
template <typename T>
void SetPayloadPointer(WidRec *w, int word, T *pointer) {
  w->Data[word] = reinterpret_cast<intptr_t>(pointer);
}

/* ---- payload tables ------------------------------------------------------ */

enum PayloadKind {
  PAYLOAD_INT,    /* 32-bit integer (WriteInt, ReadInt) */
  PAYLOAD_FLAG,   /* 0 or 1 (WriteFlag, ReadFlag) */
  PAYLOAD_TEXT,   /* owned text (WriteString, ReadString); a copy gets its own
                     copy, freeing the record frees it */
  PAYLOAD_WIDGET, /* live widget, never in the file; a copy keeps it only
                     when it keeps live references */
  PAYLOAD_OWNED   /* a block the type's handler copies and frees itself; a
                     copy made by the table holds null there */
};

struct PayloadField {
  const char *key; /* project-file key; null: the word is not in the file */
  int word;
  PayloadKind kind;
  int32_t absent = 0; /* integer and flag: the value a load stores when the key
                         is absent (an absent text is null) */
  int required = 0;   /* 0: optional; else the code with which a load ends the
                         whole read when the key is absent */
  const char *absentText = nullptr; /* text: a copy of it is what a load stores
                                       when the key is absent (null: none) */
  const char *readKey = nullptr; /* the key a load asks for when it differs from
                                    the written one (the reader compares only
                                    the length of the key it is given) */
};

struct PayloadTable {
  const char *module; /* the type's module, named when a load ends the read */
  int words;          /* words of the payload: a copy takes all of them */
  const PayloadField *fields;
  size_t count;
};

template <size_t N>
constexpr size_t PayloadFieldCount(const PayloadField (&)[N]) {
  return N;
}

/* Writes the keyed fields in table order at the current place of the
   project file being written. */
void SavePayload(const PayloadTable *table, WidRec *w);
/* Reads the keyed fields in the same order: an absent optional key stores
   its default, an absent required key ends the read (AbortProjectRead). */
void LoadPayload(const PayloadTable *table, WidRec *w);
/* Copies the payload words into `to`, giving it its own texts; widget
   references stay only when keepLive is set; owned blocks become null. */
void CopyPayload(const PayloadTable *table, const WidRec *from, WidRec *to, int keepLive);
/* Frees the payload's texts and sets them null. */
void FreePayload(const PayloadTable *table, WidRec *w);

#endif
