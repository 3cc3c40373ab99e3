/*
 * Holds the bookmarks in one file-wide array and mirrors it slot by slot in the defaults. The
 * calls that add, remove, rename, look up or fetch a bookmark load the array first, so their
 * callers need no set-up step; direct reading and storing work on the array as it stands. A change
 * is made in memory first, then the slot is written out. Texts are copied from and to callers, so
 * the array stays the owner of its strings.
 */
#include "browser/helpbrowser_bookmarks.h"

#include "foundation/dbg.h"
#include "model/defaults.h"

#include <cstring>
#include <string>

namespace {

struct Bookmark {
  char *name;
  char *file;
  char *location;
};

struct BookmarkTable {
  Bookmark slots[BOOKMARK_SLOTS];
  bool loaded;
};

BookmarkTable g_table;

std::string Key(const char *kind, int slot) {
  // Key("LOC", 3) gives "BOOKMARK_LOC_3".
  return std::string("BOOKMARK_") + kind + "_" + std::to_string(slot);
}

void Clear(Bookmark &b) {
  DBG_FREE(b.name);
  DBG_FREE(b.file);
  DBG_FREE(b.location);
  b = Bookmark{};
}

/* The first occupied slot with this name, or -1. */
int Find(const char *name) {
  if (!name) return -1;
  for (int i = 0; i < BOOKMARK_SLOTS; i++)
    if (g_table.slots[i].name && strcmp(g_table.slots[i].name, name) == 0) return i;
  return -1;
}

void Store(const char *key, const char *text) {
  // The length counts the closing NUL: "abc" is stored with 4, the empty text with 1.
  StoreDefault(key, static_cast<int>(strlen(text)) + 1, text);
}

}  // namespace

void InitBookmarks(void) {
  if (g_table.loaded) return;
  for (Bookmark &b : g_table.slots) Clear(b);
  ReadBookmarks();
  g_table.loaded = true;
}

int AddBookmark(const char *name, const char *file, const char *location) {
  InitBookmarks();
  if (!name || Find(name) >= 0) return 0;
  for (int i = 0; i < BOOKMARK_SLOTS; i++) {
    Bookmark &b = g_table.slots[i];
    if (b.name) continue;
    b.name = DBG_STRDUP(name);
    b.file = DBG_STRDUP(file);
    b.location = DBG_STRDUP(location);
    StoreBookmarks(i);
    return 2;
  }
  return 1;
}

void RemoveBookmark(const char *name) {
  InitBookmarks();
  int slot = Find(name);
  if (slot < 0) return;
  Clear(g_table.slots[slot]);
  StoreBookmarks(slot);
}

int GetBookmark(int slot, char **name, char **file, char **location) {
  InitBookmarks();
  if (name) *name = nullptr;
  if (file) *file = nullptr;
  if (location) *location = nullptr;
  if (slot < 0 || slot >= BOOKMARK_SLOTS) return 0;
  const Bookmark &b = g_table.slots[slot];
  // A free slot answers 1, not 0, so loops that run until 0 pass over gaps and end at slot 30.
  if (!b.name) return 1;
  if (name) *name = DBG_STRDUP(b.name);
  if (file) *file = DBG_STRDUP(b.file);
  if (location) *location = DBG_STRDUP(b.location);
  return 2;
}

int RenameBookmark(const char *old_name, const char *new_name) {
  InitBookmarks();
  int slot = Find(old_name);
  if (slot < 0) return 0;
  // Just the name changes: the bookmark keeps its page and its place in the slot order.
  DBG_REPLACE(&g_table.slots[slot].name, new_name ? new_name : "");
  StoreBookmarks(slot);
  return 1;
}

int BookmarkExists(const char *name) {
  InitBookmarks();
  return !name || Find(name) >= 0 ? 1 : 0;
}

void ReadBookmarks(void) {
  for (int i = 0; i < BOOKMARK_SLOTS; i++) {
    Bookmark &b = g_table.slots[i];
    Clear(b);
    char *name = GetDefaultText(Key("NAME", i).c_str());
    if (!name || !*name) {
      DBG_FREE(name);
      continue;
    }
    // The slot takes over the texts from the defaults without a further copy; Clear frees them
    // later.
    b.name = name;
    b.file = GetDefaultText(Key("FILE", i).c_str());
    b.location = GetDefaultText(Key("LOC", i).c_str());
  }
}

void StoreBookmark(int slot) {
  if (slot < 0 || slot >= BOOKMARK_SLOTS) return;
  const Bookmark &b = g_table.slots[slot];
  if (!b.name) {
    for (const char *kind : {"NAME", "FILE", "LOC"}) Store(Key(kind, slot).c_str(), "");
    return;
  }
  Store(Key("NAME", slot).c_str(), b.name);
  if (b.file) Store(Key("FILE", slot).c_str(), b.file);
  if (b.location) Store(Key("LOC", slot).c_str(), b.location);
}

void StoreBookmarks(int slot) {
  if (slot != -1) {
    StoreBookmark(slot);
    return;
  }
  for (int i = 0; i < BOOKMARK_SLOTS; i++) StoreBookmark(i);
}

void ForgetBookmarks(void) {
  for (Bookmark &b : g_table.slots) Clear(b);
  g_table.loaded = false;
}
