/*
 * The resource catalogues: the resource types ("RESOURCETYPE.DAT") and the
 * Xt/Motif resources a user may set on a widget class ("RESOURCE.DAT"), both
 * read once from the data directory and kept for the whole run.
 */
#ifndef QUON_MODEL_RESCATALOG_H
#define QUON_MODEL_RESCATALOG_H

#include <X11/Intrinsic.h>
#include <stdint.h>

/* One row of the type table. */
struct ResTypeEntry {
  int32_t Used;       /* 1 holds a type, 0 a cleared row */
  int32_t Id;         /* the number by which resources refer to the type */
  char *Name;         /* e.g. "XmString" */
  char **Values;      /* ValueCount texts, or NULL */
  int32_t ValueCount;
  int32_t Extra1;     /* kept and written back, not interpreted */
  int32_t Extra2;
};

/* Editor kinds of a catalogue row. */
enum { RES_EDITOR_COLOUR = 3, RES_EDITOR_FONT = 4 };

/* Advice the resource editor shows before it takes a value. */
enum {
  RES_ADVICE_KEEP_OUT = 4,   /* not to be modified here */
  RES_ADVICE_CALLBACK = 5,   /* use the callback editor */
  RES_ADVICE_ATTRIBUTE = 6,  /* the attribute editor covers it */
  RES_ADVICE_CRASH = 7,      /* setting it may crash the program */
  RES_ADVICE_NO_PREVIEW = 8, /* the change is not seen in the preview */
  RES_ADVICE_READ_ONLY = 9
};

/* One row of the resource catalogue. */
struct ResCatEntry {
  int32_t Used;
  char *Name;         /* resource name, e.g. "labelString" */
  char *Class;        /* widget class name, e.g. "XmLabel" */
  char *Prefix;       /* written before the name in code, e.g. "XmN" */
  int32_t Type;       /* an id of the type table */
  char **Values;      /* allowed values offered as a choice list */
  int32_t ValueCount;
  char *Extra;        /* kept and written back, not interpreted */
  int32_t EditorKind; /* RES_EDITOR_* or 0 */
  int32_t EditAdvice; /* RES_ADVICE_* or 0 */
};

/*
 * Loads both tables once from "<dir>/data/" (null: the installation
 * directory). 0 when done (also when already loaded, and after falling back
 * to the built-in type table or an empty catalogue for a missing or
 * unreadable file), 1 when "RESOURCETYPE.DAT" exists but cannot be opened
 * (nothing loaded), 2 when "RESOURCE.DAT" exists but cannot be opened (the
 * type table is loaded).
 */
int LoadResourceCatalogue(const char *dir);

/* The first used row of that resource name and, when cls is neither null
   nor empty, of that widget class; null when none or name is null. */
ResCatEntry *FindResourceEntry(const char *name, const char *cls);
/* The first used type row with that id, or null. */
ResTypeEntry *FindResourceType(int id);

/* Row access by slot index (0 .. slot count - 1); null outside. */
ResCatEntry *ResourceEntryAt(int index);
ResTypeEntry *ResourceTypeAt(int index);
int ResourceEntrySlots(void);
int ResourceTypeSlots(void);

/* ---- editing (a catalogue editor; the builder only reads) ---- */

/* Switches editing mode on for the rest of the run. */
void EnableResourceEditing(void);
/* Text widgets in which loading in editing mode shows its progress. */
void SetTypeProgressField(Widget field);
void SetEntryProgressField(Widget field);

int AddResourceEntry(const ResCatEntry *row);
int ReplaceResourceEntry(int index, const ResCatEntry *row);
int DeleteResourceEntry(int index);
int AddResourceType(const ResTypeEntry *row);
int ReplaceResourceType(int index, const ResTypeEntry *row);
int DeleteResourceType(int index);
/* "<class>.<name>" of the row that refused the last DeleteResourceType. */
const char *GetTypeConflictText(void);

int NextResourceTypeId(void);
int NextHigherTypeId(int id);
int NextLowerTypeId(int id);
int NextUsedEntryIndex(int index);
int PrevUsedEntryIndex(int index);
ResCatEntry *NearestResourceEntry(int *position);
int CountResourceEntries(void);
int CountResourceTypes(void);

/* Releases both tables; a later LoadResourceCatalogue loads again. 1. */
int FreeResourceCatalogues(void);

/*
 * Writes both files into "<dir>/data/" (null: the built-in installation
 * directory), the resource rows sorted by class and name. The two are
 * replaced together (CommitTogether): both new, or after any failure both
 * as they were. 0 on success, 1/2 when the type or resource file cannot be
 * created, 3/4 when writing or placing it fails.
 */
int SaveResourceCatalogues(const char *dir);

#endif
