#include "editors/font_util.h"

#include <cstring>

char *GetFontTag(PrjRec *prj, const char *font) {
  if (!prj || !font || !prj->Fonts) return nullptr;
  for (FontAliasRec *pair = prj->Fonts; pair->Font; pair++)
    if (strcmp(pair->Font, font) == 0) return pair->Alias;
  return nullptr;
}
