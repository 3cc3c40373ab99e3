/*
 * Per-user defaults: a table of 500 named values kept in ".quonrc" in the
 * home directory (HOME; without HOME in the working directory).
 *
 * The table is read on the first StoreDefault or GetDefault and written
 * back by WriteDefaults at exit, only when it was read in this run.
 *
 * File layout (little-endian): format byte 4, magic 0xFF00FF00, 500 slot
 * records of 32 bytes (name in 24 bytes with its NUL, value length as a
 * signed 32-bit number, 4 zero bytes), then the values of the used slots in
 * slot order. A foreign or damaged file (wrong head, cut slot area, a
 * negative length or one above DEFAULT_VALUE_MAX) loads as an empty table.
 * The file is replaced whole or not at all (ReplacingFile): written to a
 * hidden file in the same directory and renamed over the old one.
 */
#ifndef QUON_MODEL_DEFAULTS_H
#define QUON_MODEL_DEFAULTS_H

#include <stdint.h>

enum {
  DEFAULT_SLOTS = 500,
  DEFAULT_NAME_MAX = 20,     /* longer names are cut to this length */
  DEFAULT_NAME_FIELD = 24,
  DEFAULT_SLOT_SIZE = 32,
  DEFAULT_FILE_HEAD = 5,
  DEFAULT_VALUE_MAX = 65536  /* largest value stored or read */
};

/* One slot; an empty name marks a free slot. */
struct DefaultSlot {
  char Name[DEFAULT_NAME_FIELD];
  int32_t Length;
  unsigned char *Value; /* Length owned bytes, or NULL */
};

/*
 * Stores a copy of `length` bytes at data under the name (cut to 20
 * characters). With length 1 and data not NULL the data is a text and its
 * length becomes strlen + 1. A 501st name is refused with
 * "StoreDefault() : Error : To many defaults (>500)" on stderr. Empty
 * names, negative lengths and values above DEFAULT_VALUE_MAX are refused.
 */
void StoreDefault(const char *name, int length, const void *data);

/* A new copy (DbgFree) of the value stored under the name, or NULL. */
char *GetDefault(const char *name);

/* The value stored under the name as a text: a new copy (DbgFree) that
   always ends in a zero byte, also when the stored bytes lack theirs; NULL
   when nothing is stored. Texts are read through this, never through
   GetDefault. */
char *GetDefaultText(const char *name);

/* The length in bytes of the value stored under the name (a text counts its
   terminating zero byte), or 0 when there is none. */
int GetDefaultLength(const char *name);

/* Reads the table from the file once; later calls return at once. */
void LoadDefaults(const char *fileName);

/* Writes the table to ".quonrc" when it was loaded in this run. */
void WriteDefaults(void);

/* Frees all values and marks the table as not loaded. */
void ForgetDefaults(void);

#endif
