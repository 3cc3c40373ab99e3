#include "foundation/dbg.h"

#include <Xm/Xm.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <Xm/XmP.h>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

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

void PreferLargeHeapPages(void) {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
  static bool done = false;
  if (done) return;
  done = true;
  /* The heap grows with brk; a region of it grown later is a mapping of its
     own without the huge-page advice, so the heap is made to grow by a
     large step now and the advice is given for the whole step. Blocks
     above malloc's mmap threshold are mapped apart and stay as they are. */
  constexpr size_t kStep = size_t{64} << 20;
  constexpr uintptr_t kHuge = uintptr_t{2} << 20;
  if (mallopt(M_TOP_PAD, static_cast<int>(kStep)) != 1) return;
  char *before = static_cast<char *>(sbrk(0));
  std::vector<void *> probes;
  while (static_cast<char *>(sbrk(0)) == before && probes.size() < 64) {
    void *p = malloc(32 * 1024);
    if (!p) break;
    probes.push_back(p);
  }
  char *after = static_cast<char *>(sbrk(0));
  const uintptr_t from = (reinterpret_cast<uintptr_t>(before) + kHuge - 1) & ~(kHuge - 1);
  const uintptr_t to = reinterpret_cast<uintptr_t>(after) & ~(kHuge - 1);
  if (after != before && to > from)
    madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE); /* advice only */
  for (void *p : probes) free(p);
#endif
}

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
