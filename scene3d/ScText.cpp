// Text objects of a scene.
#include "ScText.h"

#include <cstdlib>
#include <cstring>

#include "ScDraw.h"

namespace zelv {

namespace {

// Keeps a text as one heap record and draws it on request. ScTextCreate fills in the defaults,
// ScTextSet and ScTextGet write and read one field per resource id, and ScTextDraw combines the
// record with the view's font and matrices without changing it. The record owns its name and its
// string, and ScTextDestroy frees both with it.
const char kBadId[] = "Ungueltiger Resource - Id";

}  // namespace

void *ScTextCreate(const char *name) {
  SC_ASSERT("ScTextCreate", name);
  // The zeroed memory leaves the string null, so a new text draws its name, at position zero and
  // without a marker.
  ScText *t = static_cast<ScText *>(calloc(1, sizeof(ScText)));
  if (!t) ScFatal("ScTextCreate", kScNoMemory);
  t->head.type = ScTEXT;
  t->head.user_2 = 1;
  t->head.name = strdup(name);
  if (!t->head.name) ScFatal("ScTextCreate", kScNoMemory);
  t->font = {ScFONT_FROM_VIEW, 0, ScSTYLE_FROM_VIEW};
  t->gravity = 7;
  t->position_type = ScRELATIVE_2D;
  t->visible = 1;
  return t;
}

void ScTextDestroy(void *text) {
  SC_ASSERT("ScTextDestroy", text);
  ScText *t = static_cast<ScText *>(text);
  free(t->string);
  free(t->head.name);
  free(t);
}

const char *ScTextGetName(void *t) {
  SC_ASSERT("ScTextGetName", t);
  return static_cast<ScText *>(t)->head.name;
}

int ScTextSet(ScText *t, int resource, void *value) {
  SC_ASSERT("ScTextSet", t && resource);
  switch (resource) {
    case ScTextFONT:
      SC_ASSERT("ScTextSet", value);
      t->font = *static_cast<const ScFontSpec *>(value);
      return 1;
    case ScTextGRAVITY:
      t->gravity = ScWordInt(value);
      return 1;
    case ScTextPOSITION:
      SC_ASSERT("ScTextSet", value);
      t->position = *static_cast<const VxVector *>(value);
      return 1;
    case ScTextPOSITION_TYPE:
      t->position_type = ScWordInt(value);
      return 1;
    case ScTextMARKER:
      t->marker = ScWordInt(value);
      return 1;
    case ScTextSTRING: {
      SC_ASSERT("ScTextSet", value);
      free(t->string);
      t->string = strdup(static_cast<const char *>(value));
      if (!t->string) {
        // The old string is already gone here, so after a failed copy the text falls back to
        // drawing its name.
        ScWarning("ScTextSet", kScNoMemory);
        return 0;
      }
      return 1;
    }
    case ScTextVISIBLE:
      t->visible = ScWordInt(value);
      return 1;
    default:
      ScWarning("ScTextSet", kBadId);
      return 0;
  }
}

void ScTextGet(ScText *t, int resource, void *data) {
  SC_ASSERT("ScTextGet", t && resource && data);
  int *word = static_cast<int *>(data);
  switch (resource) {
    case ScTextFONT:
      *static_cast<ScFontSpec *>(data) = t->font;
      return;
    case ScTextGRAVITY:
      *word = t->gravity;
      return;
    case ScTextPOSITION:
      *static_cast<VxVector *>(data) = t->position;
      return;
    case ScTextPOSITION_TYPE:
      *word = t->position_type;
      return;
    case ScTextMARKER:
      *word = t->marker;
      return;
    // Hands out the text's own pointer, not a copy: the caller must not free it, and it ends with
    // the next ScTextSTRING set or ScTextDestroy.
    case ScTextSTRING:
      *static_cast<char **>(data) = t->string;
      return;
    case ScTextVISIBLE:
      *word = t->visible;
      return;
    default:
      ScWarning("ScTextGet", kBadId);
      return;
  }
}

void ScTextDraw(ScText *t, const VxMatrix wc_npc, const VxMatrix npc_dc, const ScFontSpec *font) {
  SC_ASSERT("ScTextDraw", t && wc_npc && npc_dc && font);
  if (!t->visible) return;
  const char *text = t->string ? t->string : t->head.name;
  ScFontSpec f = t->font;
  // Name, style and size fall back to the view one by one: {0, 20, 4} with a view font {2, 14, 0}
  // draws as {2, 20, 0}.
  if (f.name == ScFONT_FROM_VIEW) f.name = font->name;
  if (f.style == ScSTYLE_FROM_VIEW) f.style = font->style;
  if (f.size == 0) f.size = font->size;
  VxPoint2d point = {0, 0};
  if (t->position_type == ScABSOLUTE_3D) {
    VxHomogen h;
    VxTransformToHom(wc_npc, &t->position, &h);
    // The clip test looks at the anchor point alone; if that is outside, the whole text and its
    // marker are dropped.
    if (VxClipCode(&h) != 0) return;
    VxHomogenTo2d(npc_dc, &h, &point);
  } else {
    // Every position type other than ScABSOLUTE_3D lands here, where wc_npc plays no part.
    VxTransformTo2d(npc_dc, &t->position, &point);
  }
  ScDrawText(text, &point, t->gravity, &f);
  if (t->marker) ScDrawMarker2d(&point, 0);
}

}  // namespace zelv
