/*
 * Takes XLFD font names apart at their dashes and gathers the distinct families, weights, slants
 * and sizes for choosers. GetXlfdFieldLists drives the rest: IsXlfdName filters the names,
 * XlfdField cuts out a field, AddUniqueText collects it and the two sort functions order the
 * results.
 */
#include "editors/font_util.h"

#include "foundation/dbg.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#define AT __FILE__, __LINE__

namespace {

/* The leading decimal number of the text as "%d" reads it; 0 without one. */
long LeadingNumber(const char *text) {
  char *end = nullptr;
  long value = strtol(text, &end, 10);
  if (end == text) return 0;
  // Clamped to the range of int. "12x" gives 12 and "*" gives 0.
  return std::max<long>(INT_MIN, std::min<long>(INT_MAX, value));
}

}  // namespace

int IsXlfdName(const char *name) {
  if (!name) return 0;
  int dashes = 0;
  for (const char *s = name; *s; s++)
    if (*s == '-') dashes++;
  return dashes == 14 ? 1 : 0;
}

int XlfdField(const char *name, int k, const char **first, const char **last) {
  if (!name || k < 1) return 0;
  const char *dash = strchr(name, '-');
  for (int i = 1; dash && i < k; i++) dash = strchr(dash + 1, '-');
  if (!dash) return 0;
  const char *start = dash + 1;
  const char *next = strchr(start, '-');
  // Both ends are inclusive. In "-adobe-courier-bold", k = 2 gives offsets 7 to 13, "courier". An
  // empty field puts end before start and returns 0, leaving the outputs alone.
  const char *end = next ? next - 1 : start + strlen(start) - 1;
  if (end < start) return 0;
  if (first) *first = start;
  if (last) *last = end;
  return 1;
}

void AddUniqueText(char **list, int *count, const char *text) {
  if (!list || !count || !text) return;
  for (int i = 0; i < *count; i++)
    if (strcmp(list[i], text) == 0) return;
  // The list must have room for one more entry; it owns the copy.
  list[(*count)++] = DBG_STRDUP(text);
}

void SortTexts(char **list, int count) {
  if (!list || count < 2) return;
  std::stable_sort(list, list + count,
                   [](const char *a, const char *b) { return strcmp(a, b) < 0; });
}

void SortSizeTexts(char **list, int count) {
  if (!list || count < 2) return;
  std::stable_sort(list, list + count, [](const char *a, const char *b) {
    // Numeric order puts "20" before "100", which plain text order would reverse.
    return LeadingNumber(a) < LeadingNumber(b);
  });
}

int GetXlfdFieldLists(char **names, int count, char ***families, int *familyCount,
                      char ***weights, int *weightCount, char ***slants, int *slantCount,
                      char ***sizes, int *sizeCount) {
  char ***lists[4] = {families, weights, slants, sizes};
  int *counts[4] = {familyCount, weightCount, slantCount, sizeCount};
  // Cleared first, so an early return leaves null lists and zero counts.
  for (int f = 0; f < 4; f++) {
    if (lists[f]) *lists[f] = nullptr;
    if (counts[f]) *counts[f] = 0;
  }
  if (!names || count < 1) return 0;
  const int fields[4] = {2, 3, 4, 7};
  char **made[4];
  int n[4] = {0, 0, 0, 0};
  for (int f = 0; f < 4; f++)
    made[f] = static_cast<char **>(DbgMalloc(count * sizeof(char *), AT));
  for (int i = 0; i < count; i++) {
    if (!IsXlfdName(names[i])) continue;
    for (int f = 0; f < 4; f++) {
      const char *first = nullptr, *last = nullptr;
      if (!made[f] || !XlfdField(names[i], fields[f], &first, &last)) continue;
      size_t length = std::min<size_t>(static_cast<size_t>(last - first + 1), XLFD_FIELD_MAX);
      AddUniqueText(made[f], &n[f], std::string(first, length).c_str());
    }
  }
  SortTexts(made[0], n[0]);
  SortTexts(made[1], n[1]);
  SortTexts(made[2], n[2]);
  SortSizeTexts(made[3], n[3]);
  for (int f = 0; f < 4; f++) {
    if (lists[f]) {
      *lists[f] = made[f];
    } else {
      // A list the caller did not ask for is freed here; the others pass to the caller, texts
      // included.
      for (int i = 0; i < n[f]; i++) DBG_FREE(made[f][i]);
      DBG_FREE(made[f]);
    }
    if (counts[f]) *counts[f] = n[f];
  }
  return 1;
}
