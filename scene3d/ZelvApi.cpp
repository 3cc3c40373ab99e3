// Building and changing the model of a viewer widget's scene by object
// name: geometry and text attributes through mask bits, geometries and
// texts added, written and deleted, knots, elements and values added. Every
// change that succeeds ends in starting the incremental drawing.
#include <cstring>

#include "KelmoP.h"
#include "ScFile.h"
#include "ScGeo.h"
#include "ScText.h"

using namespace zelv;

namespace {

// The viewer part and the named object of a type, or false.
template <typename T>
bool Find(Widget w, int type, const char *name, KelmoPart **k, T **object) {
  *k = KelmoPartOf(w);
  // A null name, or a widget that yields no viewer part, ends here without a lookup and leaves
  // *object unset, so callers touch the object only after a true answer.
  if (!*k || !name) return false;
  *object = static_cast<T *>(ScFindObject((*k)->scene, type, name));
  return *object != nullptr;
}

// Adding, writing and deleting a named object of the viewer's scene; a
// change brings the viewer's list of that kind up to date and redraws.
int AddObject(Widget w, int type, const char *name, void (*update)(Widget)) {
  // A refused creation returns 0 before the list or the drawing is touched, so the widget's name
  // list changes only together with the scene.
  KelmoPart *k = KelmoPartOf(w);
  if (!k || !name || !ScCreateObject(k->scene, type, name)) return 0;
  // The name list is rebuilt, and its callback called, before the drawing starts; the callback
  // therefore already sees the new name.
  update(w);
  ZelvDrawStart(w);
  return 1;
}

// The answer is the one ScWriteObject gives. Writing leaves the model as it is, so no list is
// rebuilt and no drawing started.
int WriteObject(Widget w, int type, const char *name, FILE *stream) {
  KelmoPart *k = KelmoPartOf(w);
  if (!k || !name || !stream) return 0;
  return ScWriteObject(k->scene, type, name, stream);
}

int DeleteObject(Widget w, int type, const char *name, void (*update)(Widget)) {
  KelmoPart *k;
  void *object;
  // The object pointer serves only as proof that the name exists, which is why void is enough as
  // its type; the destruction itself goes by type and name again.
  if (!Find(w, type, name, &k, &object)) return 0;
  ScDestroyObject(k->scene, type, name);
  update(w);
  ZelvDrawStart(w);
  return 1;
}

// The geometry resource of each mask bit, in the order they are applied.
const int kGeoIds[] = {ScGeoALLOW_FLIP,
                       ScGeoFLIP_NORMALS,
                       ScGeoMODE,
                       ScGeoHUE,
                       ScGeoSHRINK,
                       ScGeoSHOW_BOUNDING_BOX,
                       ScGeoSHOW_ELEMENT_BORDER,
                       ScGeoGEOMETRY_MARKER,
                       ScGeoELEMENT_MARKERS,
                       ScGeoKNOT_MARKERS,
                       ScGeoSHOW_ELEMENT_LABEL,
                       ScGeoSHOW_KNOT_LABEL,
                       ScGeoTRANSFORMATION};

// The boolean field of a bit, or null for the others.
Boolean *FlagOf(ZelvGeometryAttributes *a, int bit) {
  // The bits missing here are 2, 3, 4 and 12 (display mode, hue, shrink and transformation), whose
  // fields are no Booleans. The pointer leads into the caller's record, so the setter reads
  // through it and the getter writes through it.
  switch (bit) {
    case 0:
      return &a->allow_flip;
    case 1:
      return &a->flip_normals;
    case 5:
      return &a->show_bounding_box;
    case 6:
      return &a->show_element_border;
    case 7:
      return &a->geometry_marker;
    case 8:
      return &a->element_markers;
    case 9:
      return &a->knot_markers;
    case 10:
      return &a->show_element_label;
    case 11:
      return &a->show_knot_label;
    default:
      return nullptr;
  }
}

}  // namespace

extern "C" {

// Walks the mask from bit 0 upward and uses the bit number as index into kGeoIds. A mask of 0x48
// has bits 3 and 6: hue is set first, from the address of its double, then the element border, as
// a word of 0 or 1. Bits from 13 on are ignored.
int ZelvSetGeometryAttributes(Widget w, const char *name, unsigned int mask,
                              ZelvGeometryAttributes *a) {
  KelmoPart *k;
  ScGeo *g;
  if (!Find(w, ScGEOMETRY, name, &k, &g) || !a) return 0;
  // The bound is the number of entries in kGeoIds. A further attribute needs an entry at the
  // position of its mask bit, a higher bound here and in the getter, and a case in FlagOf if it is
  // a Boolean; otherwise it would fall through to the transformation branch.
  for (int bit = 0; bit < 13; bit++) {
    if (!(mask & (1u << bit))) continue;
    const int id = kGeoIds[bit];
    if (Boolean *flag = FlagOf(a, bit))
      ScSetValue(g, id, ScWord(*flag ? 1 : 0));
    else if (id == ScGeoMODE)
      ScSetValue(g, id, ScWord(a->display_mode));
    else if (id == ScGeoHUE)
      ScSetValue(g, id, &a->hue);
    else if (id == ScGeoSHRINK)
      ScSetValue(g, id, &a->shrink);
    else
      ScSetValue(g, id, a->transformation);
  }
  ZelvDrawStart(w);
  return 1;
}

// Mirrors the setter with the same table and the same bit order. Fields whose bit is not in the
// mask keep what the caller had in them, and no drawing starts because the scene is only read.
int ZelvGetGeometryAttributes(Widget w, const char *name, unsigned int mask,
                              ZelvGeometryAttributes *a) {
  KelmoPart *k;
  ScGeo *g;
  if (!Find(w, ScGEOMETRY, name, &k, &g) || !a) return 0;
  for (int bit = 0; bit < 13; bit++) {
    if (!(mask & (1u << bit))) continue;
    const int id = kGeoIds[bit];
    if (Boolean *flag = FlagOf(a, bit)) {
      // Flags are fetched into an int and then reduced to 0 or 1, since the Boolean field can be
      // narrower than the word and must not be the target itself.
      int word = 0;
      ScGetValue(g, id, &word);
      *flag = word ? 1 : 0;
    } else if (id == ScGeoMODE) {
      ScGetValue(g, id, &a->display_mode);
    } else if (id == ScGeoHUE) {
      ScGetValue(g, id, &a->hue);
    } else if (id == ScGeoSHRINK) {
      ScGetValue(g, id, &a->shrink);
    } else {
      ScGetValue(g, id, a->transformation);
    }
  }
  return 1;
}

int ZelvAddGeometry(Widget w, const char *name) { return AddObject(w, ScGEOMETRY, name, ZelvUpdateGeometries); }

int ZelvWriteGeometry(Widget w, const char *name, FILE *stream) {
  return WriteObject(w, ScGEOMETRY, name, stream);
}

int ZelvDeleteGeometry(Widget w, const char *name) {
  return DeleteObject(w, ScGEOMETRY, name, ZelvUpdateGeometries);
}

int ZelvAddElement(Widget w, const char *geometry, int number, int type, int *knots, int count) {
  KelmoPart *k;
  ScGeo *g;
  if (!Find(w, ScGEOMETRY, geometry, &k, &g)) return 0;
  // The count limits the copy into the fixed array knot_numbers below; kScMaxEleKnots itself is
  // still allowed. A null list is accepted only with a count of 0.
  if (count < 0 || count > kScMaxEleKnots || (count > 0 && !knots)) return 0;
  ScEleData d;
  memset(&d, 0, sizeof d);
  d.address.mode = 2;
  d.address.number = number;
  d.type = type;
  d.n_knot_number = count;
  for (int i = 0; i < count; i++) d.knot_numbers[i] = knots[i];
  if (!ScSetValue(g, ScGeoELEMENT, &d)) return 0;
  // The number is read back from the record after the call, because it is the function's answer.
  // If it is 0, no drawing starts, and the caller gets the same 0 as for a refusal.
  if (d.address.number) ZelvDrawStart(w);
  return d.address.number;
}

// Follows the same course as ZelvAddElement: a zeroed record with mode 2 and the wanted number,
// then the number found in the record afterwards as the answer.
int ZelvAddKnot(Widget w, const char *geometry, int number, double x, double y, double z) {
  KelmoPart *k;
  ScGeo *g;
  if (!Find(w, ScGEOMETRY, geometry, &k, &g)) return 0;
  ScKnotData d;
  memset(&d, 0, sizeof d);
  d.address.mode = 2;
  d.address.number = number;
  d.x = x;
  d.y = y;
  d.z = z;
  if (!ScSetValue(g, ScGeoKNOT, &d)) return 0;
  if (d.address.number) ZelvDrawStart(w);
  return d.address.number;
}

// Stores one record of numbers under a value name. The name "Verschiebungen" is special: its first
// three numbers become a displacement of the geometry instead of an ordinary value. Unlike the
// element and knot functions it answers 1, not the record's number.
int ZelvAddValues(Widget w, const char *geometry, const char *value, int number, int type,
                  double *data, int count) {
  KelmoPart *k;
  ScGeo *g;
  if (!Find(w, ScGEOMETRY, geometry, &k, &g) || !value) return 0;
  if (count < 0 || count > kScMaxValData || (count > 0 && !data)) return 0;
  // Taken before anything is stored, so that the comparison at the end can tell whether this call
  // brought a new value name into the scene.
  const int names_before = ScNumberOf(k->scene, ScVALUE);
  if (strcmp(value, "Verschiebungen") == 0) {
    // A displacement needs the vector type and at least three numbers; with a count of 5, the last
    // two are not used.
    if (type != ScKNOT_VECTOR || count < 3) return 0;
    ScDisplaceData d;
    memset(&d, 0, sizeof d);
    d.address.mode = 2;
    d.address.number = number;
    d.dx = data[0];
    d.dy = data[1];
    d.dz = data[2];
    if (!ScSetValue(g, ScGeoDISPLACEMENT, &d)) return 0;
  } else {
    // The values record below is given neither name nor type, so the entry that holds both has to
    // be set first. If the entry is refused, the numbers are not passed on.
    ScValEntryData entry = {type, value};
    if (!ScSetValue(g, ScGeoVALUE_ENTRY, &entry)) return 0;
    ScValData d;
    memset(&d, 0, sizeof d);
    d.address.mode = 2;
    d.address.number = number;
    d.count = count;
    for (int i = 0; i < count; i++) d.values[i] = data[i];
    if (!ScSetValue(g, ScGeoVALUES, &d)) return 0;
  }
  // A value name the scene did not have before goes into the widget's list.
  if (ScNumberOf(k->scene, ScVALUE) != names_before) ZelvUpdateValues(w);
  ZelvDrawStart(w);
  return 1;
}

int ZelvSetTextAttributes(Widget w, const char *name, unsigned int mask, ZelvTextAttributes *a) {
  KelmoPart *k;
  ScText *t;
  if (!Find(w, ScTEXT, name, &k, &t) || !a) return 0;
  const int fields[] = {a->font_name, a->font_style, a->font_size};
  for (int bit = 0; bit < 3; bit++) {
    if (!(mask & (1u << bit))) continue;
    ScFontSpec font;
    // Name, style and size share one font resource, so each round reads the whole font, replaces
    // one part and writes it back. With a mask of 0x5 the first round changes the name, and the
    // third reads that font again and changes the size; the style stays.
    ScGetValue(t, ScTextFONT, &font);
    if (bit == 0) font.name = fields[0];
    if (bit == 1) font.style = fields[1];
    if (bit == 2) font.size = fields[2];
    ScSetValue(t, ScTextFONT, &font);
  }
  if (mask & ZelvTA_GRAVITY) ScSetValue(t, ScTextGRAVITY, ScWord(a->gravity));
  if (mask & ZelvTA_POSITION) {
    VxVector position = a->position;
    ScSetValue(t, ScTextPOSITION, &position);
  }
  if (mask & ZelvTA_POSITION_TYPE) ScSetValue(t, ScTextPOSITION_TYPE, ScWord(a->position_type));
  if (mask & ZelvTA_MARKER) ScSetValue(t, ScTextMARKER, ScWord(a->marker ? 1 : 0));
  // A null string is skipped even when its bit is set; the other attributes of the mask are still
  // applied.
  if ((mask & ZelvTA_STRING) && a->string) ScSetValue(t, ScTextSTRING, a->string);
  if (mask & ZelvTA_VISIBLE) ScSetValue(t, ScTextVISIBLE, ScWord(a->visible ? 1 : 0));
  ZelvDrawStart(w);
  return 1;
}

int ZelvGetTextAttributes(Widget w, const char *name, unsigned int mask, ZelvTextAttributes *a) {
  KelmoPart *k;
  ScText *t;
  if (!Find(w, ScTEXT, name, &k, &t) || !a) return 0;
  // One read of the font serves all three of its bits, and only the parts asked for are copied
  // out.
  if (mask & (ZelvTA_FONT_NAME | ZelvTA_FONT_STYLE | ZelvTA_FONT_SIZE)) {
    ScFontSpec font;
    ScGetValue(t, ScTextFONT, &font);
    if (mask & ZelvTA_FONT_NAME) a->font_name = font.name;
    if (mask & ZelvTA_FONT_STYLE) a->font_style = font.style;
    if (mask & ZelvTA_FONT_SIZE) a->font_size = font.size;
  }
  if (mask & ZelvTA_GRAVITY) ScGetValue(t, ScTextGRAVITY, &a->gravity);
  if (mask & ZelvTA_POSITION) ScGetValue(t, ScTextPOSITION, &a->position);
  if (mask & ZelvTA_POSITION_TYPE) ScGetValue(t, ScTextPOSITION_TYPE, &a->position_type);
  int word = 0;
  if (mask & ZelvTA_MARKER) {
    ScGetValue(t, ScTextMARKER, &word);
    a->marker = word ? 1 : 0;
  }
  if (mask & ZelvTA_STRING) ScGetValue(t, ScTextSTRING, &a->string);
  if (mask & ZelvTA_VISIBLE) {
    ScGetValue(t, ScTextVISIBLE, &word);
    a->visible = word ? 1 : 0;
  }
  return 1;
}

int ZelvAddText(Widget w, const char *name) { return AddObject(w, ScTEXT, name, ZelvUpdateText); }

int ZelvWriteText(Widget w, const char *name, FILE *stream) {
  return WriteObject(w, ScTEXT, name, stream);
}

// Passing ZelvUpdateText makes the text list, not the geometry list, the one that is rebuilt after
// the deletion.
int ZelvDeleteText(Widget w, const char *name) {
  return DeleteObject(w, ScTEXT, name, ZelvUpdateText);
}

}  // extern "C"
