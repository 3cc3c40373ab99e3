/*
 * The help browser's bookmark table: 30 named slots, each naming a page
 * file and an anchor in it ("#name", or none for the top of the page),
 * kept in step with the per-user defaults under the keys BOOKMARK_NAME_n,
 * BOOKMARK_FILE_n and BOOKMARK_LOC_n so that bookmarks outlive the run.
 *
 * A slot is free exactly when its name is absent. Names are compared byte
 * for byte; every search runs from slot 0 upwards and takes the first
 * match. The table is read from the defaults on the first use; each change
 * is written to the defaults for the changed slot only.
 */
#ifndef QUON_BROWSER_HELPBROWSER_BOOKMARKS_H
#define QUON_BROWSER_HELPBROWSER_BOOKMARKS_H

enum { BOOKMARK_SLOTS = 30 };

/* Reads the table from the defaults once per process. */
void InitBookmarks(void);

/* 0: no name, or an occupied slot has it; 1: the table is full; 2: stored in
   the lowest free slot (file and location may be NULL). */
int AddBookmark(const char *name, const char *file, const char *location);

/* Frees the first slot with this name. */
void RemoveBookmark(const char *name);

/* 0: no such slot; 1: free; 2: occupied, with new copies (DbgFree) of its
   texts, NULL where absent. All three outputs are set to NULL first. */
int GetBookmark(int slot, char **name, char **file, char **location);

/* 1 when the first slot with the old name now bears the new one, else 0. */
int RenameBookmark(const char *old_name, const char *new_name);

/* 1 when the name is NULL or an occupied slot has it, else 0. */
int BookmarkExists(const char *name);

/* Reads all slots from the defaults: a missing or empty name is free. */
void ReadBookmarks(void);

/* Writes one slot (0 .. 29) into the defaults; a free slot as the empty
   text under its three keys. */
void StoreBookmark(int slot);

/* -1 writes all slots, any other number that one. */
void StoreBookmarks(int slot);

/* Frees the table; the next use reads it from the defaults again. */
void ForgetBookmarks(void);

#endif
