#include "shell/sortlist.h"

#include <cctype>
#include <cstring>

namespace {

/* Byte comparison of the texts of two compound strings; a string without
   a text counts as the empty text. */
int CompareXmStrings(XmString a, XmString b) {
  char *ta = nullptr;
  char *tb = nullptr;
  if (a) XmStringGetLtoR(a, const_cast<char *>(XmFONTLIST_DEFAULT_TAG), &ta);
  if (b) XmStringGetLtoR(b, const_cast<char *>(XmFONTLIST_DEFAULT_TAG), &tb);
  int r = strcmp(ta ? ta : "", tb ? tb : "");
  XtFree(ta);
  XtFree(tb);
  return r;
}

}  // namespace

void SortXmStrings(XmString *items, int count) {
  if (!items || count < 2) return;
  /* Bubble sort: stable, and the lists are short. */
  for (int i = 0; i < count; i++) {
    bool swapped = false;
    for (int j = 0; j < count - i - 1; j++) {
      if (CompareXmStrings(items[j], items[j + 1]) > 0) {
        XmString t = items[j];
        items[j] = items[j + 1];
        items[j + 1] = t;
        swapped = true;
      }
    }
    if (!swapped) break;
  }
}

int CompareNoCase(const void *a, const void *b) {
  const unsigned char *x = *static_cast<const unsigned char *const *>(a);
  const unsigned char *y = *static_cast<const unsigned char *const *>(b);
  for (;; x++, y++) {
    int cx = toupper(*x), cy = toupper(*y);
    if (cx != cy || !cx) return cx - cy;
  }
}
