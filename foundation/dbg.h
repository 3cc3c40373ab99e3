/*
 * Tracked allocation and string helpers. The trailing (file, line)
 * arguments mark the call site; they are not used.
 */
#ifndef QUON_FOUNDATION_DBG_H
#define QUON_FOUNDATION_DBG_H

#include <X11/Intrinsic.h>
#include <stddef.h>

void *DbgMalloc(size_t size, const char *file, int line);
void *DbgMallocNoClear(size_t size);
void DbgFree(void *block, const char *file, int line);
void DbgRelease(void *block);
char *DbgStrdup(const char *text, const char *file, int line);
char *DbgStrcpy(char *dest, const char *src, const char *file, int line);
int DbgStrcmp(const char *a, const char *b, const char *file, int line);
size_t DbgStrlen(const char *text, const char *file, int line);
void DbgExit(int status, const char *file, int line);

char *TextGetStringDup(Widget w, const char *file, int line);
char *TextFieldGetStringDup(Widget w, const char *file, int line);
int IsLiveWidget(Widget w, const char *file, int line);

/* Allocates a zero-filled record of the given type. */
#define DBG_NEW(T) static_cast<T *>(DbgMalloc(sizeof(T), __FILE__, __LINE__))

#endif
