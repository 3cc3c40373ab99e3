/*
 * Tracked allocation and string helpers. The trailing (file, line)
 * arguments mark the call site; they are not used.
 */
#ifndef QUON_FOUNDATION_DBG_H
#define QUON_FOUNDATION_DBG_H

#include <X11/Intrinsic.h>
#include <stddef.h>

#include <memory>
#include <string>

void *DbgMalloc(size_t size, const char *file, int line);
void *DbgMallocNoClear(size_t size);
void DbgFree(void *block, const char *file, int line);
void DbgRelease(void *block);
char *DbgStrdup(const char *text, const char *file, int line);
char *DbgStrcpy(char *dest, const char *src, const char *file, int line);
int DbgStrcmp(const char *a, const char *b, const char *file, int line);
size_t DbgStrlen(const char *text, const char *file, int line);
void DbgExit(int status, const char *file, int line);

/* Lets the heap grow in large steps backed by huge pages where the system
   offers them on request, so that building the records of a large project
   takes a page fault per two megabytes instead of one per four kilobytes.
   Called once, first thing at start-up; elsewhere it changes nothing. */
void PreferLargeHeapPages(void);

char *TextGetStringDup(Widget w, const char *file, int line);
char *TextFieldGetStringDup(Widget w, const char *file, int line);
int IsLiveWidget(Widget w, const char *file, int line);
/* Keeps the widget in *slot; when the widget is destroyed, *slot becomes
   NULL (if it still holds that widget), so a kept widget is never read
   after its memory has gone. */
void KeepWidget(Widget *slot, Widget w);

/* DbgStrdup of a string's text. */
inline char *DbgStrdup(const std::string &text, const char *file, int line) {
  return DbgStrdup(text.c_str(), file, line);
}

/* Allocates a zero-filled record of the given type. */
#define DBG_NEW(T) static_cast<T *>(DbgMalloc(sizeof(T), __FILE__, __LINE__))
/* A tracked copy of a text (char * or std::string); NULL stays NULL. */
#define DBG_STRDUP(text) DbgStrdup((text), __FILE__, __LINE__)
/* Releases a tracked block; NULL is ignored. */
#define DBG_FREE(block) DbgFree((block), __FILE__, __LINE__)

/* Replaces the tracked text in *slot by a tracked copy of text (NULL stays
   NULL); the copy is made first, so text may be the old value itself. */
inline void DbgReplaceText(char **slot, const char *text, const char *file, int line) {
  char *copy = DbgStrdup(text, file, line);
  DbgFree(*slot, file, line);
  *slot = copy;
}
#define DBG_REPLACE(slot, text) DbgReplaceText((slot), (text), __FILE__, __LINE__)

/* Releases a tracked block when its owner goes. */
struct DbgDeleter {
  void operator()(void *block) const { DbgFree(block, __FILE__, __LINE__); }
};

/* Owner of a tracked text (or block) handed out by DbgStrdup, DbgMalloc,
   GetDefault and their kin: freed with DbgFree at the end of its scope,
   or handed on with release(). */
using OwnedText = std::unique_ptr<char, DbgDeleter>;

#endif
