#include "foundation/dbg.h"

#include <Xm/Xm.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <Xm/XmP.h>
#include <cstdlib>
#include <cstring>

void *DbgMalloc(size_t size, const char *, int) {
  void *p = malloc(size ? size : 1);
  if (p) memset(p, 0, size);
  return p;
}

void *DbgMallocNoClear(size_t size) { return malloc(size ? size : 1); }

void DbgFree(void *block, const char *, int) { free(block); }

void DbgRelease(void *block) { free(block); }

char *DbgStrdup(const char *text, const char *, int) {
  if (!text) return nullptr;
  return strdup(text);
}

char *DbgStrcpy(char *dest, const char *src, const char *, int) { return strcpy(dest, src); }

int DbgStrcmp(const char *a, const char *b, const char *, int) { return strcmp(a, b); }

size_t DbgStrlen(const char *text, const char *, int) { return strlen(text); }

void DbgExit(int status, const char *, int) { exit(status); }

char *TextGetStringDup(Widget w, const char *file, int line) {
  char *s = XmTextGetString(w);
  char *copy = DbgStrdup(s ? s : "", file, line);
  XtFree(s);
  return copy;
}

char *TextFieldGetStringDup(Widget w, const char *file, int line) {
  char *s = XmTextFieldGetString(w);
  char *copy = DbgStrdup(s ? s : "", file, line);
  XtFree(s);
  return copy;
}

namespace {
struct KeptSlot {
  Widget *slot;
  Widget widget;
};
void ForgetKeptCb(Widget, XtPointer client, XtPointer) {
  auto *kept = static_cast<KeptSlot *>(client);
  if (*kept->slot == kept->widget) *kept->slot = nullptr;
  delete kept;
}
}  // namespace

void KeepWidget(Widget *slot, Widget w) {
  *slot = w;
  if (w) XtAddCallback(w, XtNdestroyCallback, ForgetKeptCb, new KeptSlot{slot, w});
}

int IsLiveWidget(Widget w, const char *, int) {
  if (!w) return 0;
  if (!XtIsObject(w)) return 0;
  if (w->core.being_destroyed) return 0;
  if (XtIsWidget(w)) return 1;
  return XmIsGadget(w) ? 1 : 0;
}
