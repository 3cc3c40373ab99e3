/*
 * Keeps a project's font and alias pairs in one heap array at prj->Fonts, ended by a pair whose
 * Font is NULL. Adding swaps in a larger array, removing closes the gap in place, and lookups scan
 * from the front, so the first match wins. Strings handed out still belong to the table.
 */
#include "model/fonttable.h"

#include "foundation/dbg.h"

#include <cstring>

#define AT __FILE__, __LINE__

namespace {

int CountPairs(const FontAliasRec *table) {
  int n = 0;
  if (table)
    while (table[n].Font) n++;
  return n;
}

}  // namespace

int AddFontAlias(PrjRec *prj, const char *font, const char *alias) {
  if (!prj || !font || !alias) return 0;
  int n = CountPairs(prj->Fonts);
  // With 3 pairs this makes 5 slots: the old three, the new one and the end mark.
  auto *table = static_cast<FontAliasRec *>(DbgMalloc((n + 2) * sizeof(FontAliasRec), AT));
  if (!table) return 0;
  // Copies pointers, not texts, so only the old array is freed below.
  for (int i = 0; i < n; i++) table[i] = prj->Fonts[i];
  table[n].Font = DBG_STRDUP(font);
  table[n].Alias = DBG_STRDUP(alias);
  table[n + 1] = FontAliasRec{nullptr, nullptr};
  DBG_FREE(prj->Fonts);
  prj->Fonts = table;
  return 1;
}

int RemoveFontAlias(PrjRec *prj, const char *font, const char *alias) {
  if (!prj || !prj->Fonts || (!font && !alias)) return 0;
  FontAliasRec *table = prj->Fonts;
  int found = -1;
  for (int i = 0; table[i].Font && found < 0; i++) {
    // A given font decides alone; alias counts only when font is NULL.
    if (font ? strcmp(table[i].Font, font) == 0
             : table[i].Alias && strcmp(table[i].Alias, alias) == 0)
      found = i;
  }
  if (found < 0) return 0;
  DBG_FREE(table[found].Font);
  DBG_FREE(table[found].Alias);
  int i = found;
  // Removing B from A, B, C, end copies C, then the end mark, and stops there.
  do {
    table[i] = table[i + 1];
  } while (table[i++].Font);
  if (!table[0].Font) {
    DBG_FREE(prj->Fonts);
    prj->Fonts = nullptr;
  }
  return 1;
}

char *GetFontTag(PrjRec *prj, const char *font) {
  if (!prj || !font || !prj->Fonts) return nullptr;
  for (FontAliasRec *pair = prj->Fonts; pair->Font; pair++)
    if (strcmp(pair->Font, font) == 0) return pair->Alias;
  return nullptr;
}

char *GetFontByTag(PrjRec *prj, const char *alias) {
  if (!prj || !alias || !prj->Fonts) return nullptr;
  for (FontAliasRec *pair = prj->Fonts; pair->Font; pair++)
    if (pair->Alias && strcmp(pair->Alias, alias) == 0) return pair->Font;
  return nullptr;
}

// The caller owns the returned array, but not its strings.
char **GetFontTags(PrjRec *prj, int *count) {
  if (count) *count = 0;
  int n = prj ? CountPairs(prj->Fonts) : 0;
  if (n == 0) return nullptr;
  auto **tags = static_cast<char **>(DbgMalloc(n * sizeof(char *), AT));
  if (!tags) return nullptr;
  for (int i = 0; i < n; i++) tags[i] = prj->Fonts[i].Alias;
  if (count) *count = n;
  return tags;
}
