// The "RowColGeo" resource of the XsTable widget: its String converter with
// destructor, and freeing and sorting geometry lists.
#include "tableint.h"

#include <cstdio>
#include <cstring>
#include <string>

extern "C" {

void XsFreeRowColGeoList(XsRowColGeoList *list) {
  if (!list) return;
  for (XsRowColGeoList *entry = list; *entry; entry++) XtFree(reinterpret_cast<char *>(*entry));
  XtFree(reinterpret_cast<char *>(list));
}

// Stable insertion sort by number; of neighbours with the same number the
// earlier is freed, so each number stays once with the size given last.
void XsSortRowColGeo(XsRowColGeoList *list) {
  if (!list) return;
  int count = 0;
  while (list[count]) count++;
  for (int i = 1; i < count; i++) {
    XsRowColGeoList entry = list[i];
    int j = i;
    while (j > 0 && list[j - 1]->number > entry->number) {
      list[j] = list[j - 1];
      j--;
    }
    list[j] = entry;
  }
  int i = 0;
  while (list[i] && list[i + 1]) {
    if (list[i]->number == list[i + 1]->number) {
      XtFree(reinterpret_cast<char *>(list[i]));
      memmove(&list[i], &list[i + 1], (count - i) * sizeof(XsRowColGeoList));
      count--;
    } else {
      i++;
    }
  }
}

// Segments "index,size" separated by ";"; a final ";" adds nothing. A
// segment that does not hold two numbers separated by a comma adds no entry.
Boolean XsCvtStringToRowColGeo(Display *display, XrmValue *args, Cardinal *num_args, XrmValue *from,
                               XrmValue *to, XtPointer *converter_data) {
  (void)args;
  (void)num_args;
  (void)converter_data;
  static XsRowColGeoList *holder;
  const char *text = from ? static_cast<const char *>(static_cast<void *>(from->addr)) : nullptr;
  if (!text) {
    XtAppWarningMsg(XtDisplayToApplicationContext(display), "Resourcestring is empty",
                    "cvtStringToRowColGeo", "XtToolkitError", "erster Test", nullptr, nullptr);
    return False;
  }
  const size_t length = strlen(text);
  size_t entries = 0;
  for (size_t i = 0; i < length; i++)
    if (text[i] == ';') entries++;
  if (length > 0 && text[length - 1] != ';') entries++;
  XsRowColGeoList *list = reinterpret_cast<XsRowColGeoList *>(
      XtCalloc(static_cast<Cardinal>(entries + 1), sizeof(XsRowColGeoList)));
  if (!list) {
    XtWarning("cvtStringToRowColGeo: can't alloc memory\n");
    return False;
  }
  size_t filled = 0;
  size_t start = 0;
  while (start < length && filled < entries) {
    size_t end = start;
    while (end < length && text[end] != ';') end++;
    const std::string segment(text + start, end - start);
    int number = 0;
    short size = 0;
    if (sscanf(segment.c_str(), "%d,%hd", &number, &size) == 2) {
      XsRowColGeoList entry = reinterpret_cast<XsRowColGeoList>(XtMalloc(sizeof(XsRowColGeo)));
      entry->number = number;
      entry->dimension = static_cast<Dimension>(size);
      list[filled++] = entry;
    }
    start = end + 1;
  }
  list[filled] = nullptr;
  XsSortRowColGeo(list);

  if (!to->addr) {
    holder = list;
    to->addr = reinterpret_cast<XPointer>(&holder);
  } else if (to->size < sizeof(XsRowColGeoList *)) {
    to->size = sizeof(XsRowColGeoList *);
    XsFreeRowColGeoList(list);
    return False;
  } else {
    *reinterpret_cast<XsRowColGeoList **>(to->addr) = list;
  }
  to->size = sizeof(XsRowColGeoList *);
  return True;
}

void XsCvtStringToRowColGeoDestructor(XtAppContext app, XrmValue *to, XtPointer converter_data,
                                      XrmValue *args, Cardinal *num_args) {
  (void)app;
  (void)converter_data;
  (void)args;
  (void)num_args;
  if (to && to->addr) XsFreeRowColGeoList(*reinterpret_cast<XsRowColGeoList **>(to->addr));
}

}  // extern "C"
