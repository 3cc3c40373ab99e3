// The scene file writer. Settings that equal those of a new object are
// left out, so that a file read into an empty scene rebuilds the objects.
#include <cstdlib>
#include <cstring>
#include <string>

#include "ScFile.h"
#include "ScGeo.h"
#include "ScText.h"

namespace zelv {

namespace {

// Writes the texts, geometries and values of a scene to a stdio stream as keyword blocks.
// ScWriteScene puts the banner first and lets WriteAll run one writer per object name, while
// ScWriteObject writes a single object without the banner. The writers read objects through
// ScGetValue and keep no state between calls, apart from the mark flag that _WriteValue hands from
// geometry to geometry. Results share one convention: a negative number is a failed write and
// travels up, 0 means the object was not found, a positive number is success.
const char kBanner[] = "!@(#)Q3D Widget Set Version 1.0";

// Passes up a failed write: the macros return its negative result.
#define SC_PUT(call)              \
  do {                            \
    int written_ = (call);        \
    if (written_ < 0) return written_; \
  } while (0)

const char *Bool(int value) { return value ? "TRUE" : "FALSE"; }

// Used as a temporary inside an fprintf call, where it lives until the end of the full expression;
// its text pointer must not be kept beyond that statement.
struct Number {
  char text[32];
  explicit Number(double v) { ScFormatDouble(v, text); }
};

int _WriteBanner(FILE *f) { return fprintf(f, "%s\n", kBanner); }

// Ids start at 1, so 3 picks names[2], COURIER; an id outside 1..4 gives DEFAULT.
const char *FontName(int id) {
  static const char *const names[] = {"TIMES_ROMAN", "HELVETICA", "COURIER", "SYMBOL"};
  return id >= 1 && id <= 4 ? names[id - 1] : "DEFAULT";
}

// Styles count from 0, unlike the font ids, so the index is used unshifted.
const char *FontStyle(int style) {
  static const char *const names[] = {"NORMAL", "BOLD", "ITALIC", "BOLD_ITALIC"};
  return style >= 0 && style <= 3 ? names[style] : "DEFAULT";
}

const char *Gravity(int gravity) {
  static const char *const names[] = {"NORTH_WEST", "NORTH", "NORTH_EAST", "WEST", "CENTER",
                                      "EAST",       "SOUTH_WEST", "SOUTH",  "SOUTH_EAST"};
  return gravity >= 1 && gravity <= 9 && gravity != 5 ? names[gravity - 1] : "CENTER";
}

// Compares the text with a fresh one made in the same scene under the name _default, so writing
// briefly changes the scene.
int _WriteText(ScScene *scene, const char *name, FILE *f) {
  void *t = ScFindObject(scene, ScTEXT, name);
  if (!t) return 0;
  void *d = ScCreateObject(scene, ScTEXT, "_default");
  if (!d) return 0;
  ScFontSpec dfont;
  int dgravity = 0, dvisible = 0;
  ScGetValue(d, ScTextFONT, &dfont);
  ScGetValue(d, ScTextGRAVITY, &dgravity);
  ScGetValue(d, ScTextVISIBLE, &dvisible);
  // The defaults are copied out and the helper is destroyed before the first SC_PUT, since that
  // macro may return and would leave the helper behind in the scene.
  ScDestroyObject(scene, ScTEXT, "_default");

  SC_PUT(fprintf(f, "\n%s %s\n", "BEGIN_TEXT", name));
  int type = 0;
  VxVector p;
  ScGetValue(t, ScTextPOSITION_TYPE, &type);
  ScGetValue(t, ScTextPOSITION, &p);
  // A 2D position is written without z; a type other than ScRELATIVE_2D is written as ABSOLUTE_3D.
  if (type == ScRELATIVE_2D)
    SC_PUT(fprintf(f, "%s %s\n%s %s,%s\n", "POSITION_TYPE", "RELATIVE_2D", "POSITION", Number(p.x).text,
                   Number(p.y).text));
  else
    SC_PUT(fprintf(f, "%s %s\n%s %s,%s,%s\n", "POSITION_TYPE", "ABSOLUTE_3D", "POSITION", Number(p.x).text,
                   Number(p.y).text, Number(p.z).text));
  char *string = nullptr;
  ScGetValue(t, ScTextSTRING, &string);
  if (string) SC_PUT(fprintf(f, "%s %s\n", "STRING", string));
  ScFontSpec font;
  int gravity = 0, visible = 0;
  ScGetValue(t, ScTextFONT, &font);
  ScGetValue(t, ScTextGRAVITY, &gravity);
  ScGetValue(t, ScTextVISIBLE, &visible);
  if (font.name != dfont.name) SC_PUT(fprintf(f, "%s %s\n", "FONT_NAME", FontName(font.name)));
  if (font.size != dfont.size) SC_PUT(fprintf(f, "%s %d\n", "FONT_SIZE", font.size));
  if (font.style != dfont.style) SC_PUT(fprintf(f, "%s %s\n", "FONT_STYLE", FontStyle(font.style)));
  if (gravity != dgravity) SC_PUT(fprintf(f, "%s %s\n", "GRAVITY", Gravity(gravity)));
  if (visible != dvisible) SC_PUT(fprintf(f, "%s %s\n", "VISIBLE", Bool(visible)));
  SC_PUT(fprintf(f, "%s\n", "END_TEXT"));
  return 1;
}

// Mode 2 maps to names[0], OUTLINE, and 8 to PHONG; other values become OFF.
const char *Mode(int mode) {
  static const char *const names[] = {"OUTLINE", "LINE", "FILLED", "HIDDEN", "FLAT", "SHADE", "PHONG"};
  return mode >= 2 && mode <= 8 ? names[mode - 2] : "OFF";
}

// Writes the settings that differ from those of a helper geometry. If the helper cannot be made
// the result is 1, so the settings are skipped and the geometry block goes on.
int _WriteGeoSettings(ScScene *scene, void *geo, FILE *f) {
  void *d = ScCreateObject(scene, ScGEOMETRY, "_default");
  if (!d) return 1;
  static const struct {
    int id;
    const char *keyword;
  } words[] = {{ScGeoALLOW_FLIP, "ALLOW_FLIP"}, {ScGeoFLIP_NORMALS, "FLIP_NORMALS"}, {ScGeoMODE, "MODE"},
               {ScGeoHUE, "HUE"},
               {ScGeoSHOW_BOUNDING_BOX, "SHOW_BOUNDING_BOX"}, {ScGeoSHOW_ELEMENT_BORDER, "SHOW_ELEMENT_BORDER"},
               {ScGeoSHOW_ELEMENT_LABEL, "SHOW_ELEMENT_LABEL"}, {ScGeoSHOW_KNOT_LABEL, "SHOW_KNOT_LABEL"},
               {ScGeoSHRINK, "SHRINK_ELEMENTS"}};
  int result = 1;
  for (const auto &w : words) {
    int written = 0;
    // ScGetValue writes through an untyped address, so the variable must have the resource's own
    // type: these two are doubles, the rest of the table ints. A further double resource has to be
    // added to this test too.
    if (w.id == ScGeoHUE || w.id == ScGeoSHRINK) {
      double v = 0, dv = 0;
      ScGetValue(geo, w.id, &v);
      ScGetValue(d, w.id, &dv);
      if (VxCompareDouble(v, dv) != 0) written = fprintf(f, "%s %s\n", w.keyword, Number(v).text);
    } else {
      int v = 0, dv = 0;
      ScGetValue(geo, w.id, &v);
      ScGetValue(d, w.id, &dv);
      if (v != dv) written = fprintf(f, "%s %s\n", w.keyword, w.id == ScGeoMODE ? Mode(v) : Bool(v));
    }
    // Leaves the loop instead of returning, so that the helper is still destroyed after a failed
    // write.
    if (written < 0) {
      result = written;
      break;
    }
  }
  ScDestroyObject(scene, ScGEOMETRY, "_default");
  return result;
}

int _WriteTransformation(void *geo, FILE *f) {
  VxMatrix m;
  ScGetValue(geo, ScGeoTRANSFORMATION, m);
  bool identity = true;
  // The off-diagonal places of rows 0 to 3 in columns 1 to 3, which are 0 in an identity. Column 0
  // is neither tested nor written.
  const int off[][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 1}, {2, 3}, {3, 1}, {3, 2}};
  for (const auto &o : off)
    if (std::abs(m[o[0]][o[1]]) > kVxEpsilon) identity = false;
  for (int i = 1; i <= 3; ++i)
    if (VxCompareDouble(m[i][i], 1.0) != 0) identity = false;
  if (identity) return 1;
  SC_PUT(fprintf(f, "TRANSFORMATION\n"));
  // One line per row, row 0 first. An identity changed only by m[0][1] = 5 gives 5,0,0 then 1,0,0
  // then 0,1,0 then 0,0,1.
  for (int i = 0; i < 4; ++i)
    SC_PUT(fprintf(f, "%s,%s,%s\n", Number(m[i][1]).text, Number(m[i][2]).text, Number(m[i][3]).text));
  return 1;
}

int Count(void *geo, int id) {
  int n = 0;
  ScGetValue(geo, id, &n);
  return n;
}

// Opens a data block. A first number above 0 goes into the header with the step, as in "{ 10 5",
// and the records then carry no numbers; otherwise the header is bare.
int Brace(FILE *f, int first, int step) {
  return first > 0 ? fprintf(f, "{ %d %d\n", first, step) : fprintf(f, "{\n");
}

int _WriteKnots(void *geo, FILE *f) {
  SC_PUT(fprintf(f, "KNOTS\n"));
  int first = Count(geo, ScGeoFIRST_KNOT), step = Count(geo, ScGeoKNOT_STEP);
  SC_PUT(Brace(f, first, step));
  int n = Count(geo, ScGeoKNOT_COUNT);
  for (int i = 0; i < n; ++i) {
    ScKnotData k = {};
    // Mode 1 addresses the knot by its index; the call fills in the knot's number and coordinates.
    k.address.mode = 1;
    k.address.index = i;
    ScGetValue(geo, ScGeoKNOT, &k);
    if (first == 0) SC_PUT(fprintf(f, "%d,", k.address.number));
    SC_PUT(fprintf(f, "%s,%s,%s\n", Number(k.x).text, Number(k.y).text, Number(k.z).text));
  }
  return fprintf(f, "}\n");
}

// Writes one line per element: its number if the header has no numbering, its type if several
// types occur, then its knot numbers. Without elements the block is left out.
int _WriteElements(void *geo, FILE *f) {
  int n = Count(geo, ScGeoELEMENT_COUNT);
  if (n < 1) return 1;
  SC_PUT(fprintf(f, "ELEMENTS\n"));
  int first = Count(geo, ScGeoFIRST_ELEMENT), step = Count(geo, ScGeoELEMENT_STEP);
  int *present = nullptr;
  ScGetValue(geo, ScGeoELEMENT_TYPES, &present);
  int types = 0, type = 0;
  // Counts the types that occur; type ends up as the last one found, which is the only one when
  // the count is 1.
  for (int t = 1; t <= 5; ++t)
    if (present && present[t - 1]) ++types, type = t;
  // A single type moves into the header. With first 1, step 1 and only type 3 present it reads "{
  // 1 1 3"; without regular numbering the first two places are filled with zeros, "{ 0 0 3".
  if (first > 0 && types == 1)
    SC_PUT(fprintf(f, "{ %d %d %d\n", first, step, type));
  else if (first > 0)
    SC_PUT(fprintf(f, "{ %d %d\n", first, step));
  else if (types == 1)
    SC_PUT(fprintf(f, "{ 0 0 %d\n", type));
  else
    SC_PUT(fprintf(f, "{\n"));
  for (int i = 0; i < n; ++i) {
    ScEleData e = {};
    e.address.mode = 1;
    e.address.index = i;
    ScGetValue(geo, ScGeoELEMENT, &e);
    if (first <= 0) SC_PUT(fprintf(f, "%d,", e.address.number));
    if (types > 1) SC_PUT(fprintf(f, "%d,", e.type));
    for (int k = 0; k < e.n_knot_number; ++k)
      SC_PUT(fprintf(f, k ? ",%d" : "%d", e.knot_numbers[k]));
    SC_PUT(fprintf(f, "\n"));
  }
  return fprintf(f, "}\n");
}

int _WriteGeometry(ScScene *scene, const char *name, FILE *f) {
  void *geo = ScFindObject(scene, ScGEOMETRY, name);
  if (!geo) return 0;
  SC_PUT(fprintf(f, "\n%s %s\n", "BEGIN_GEOMETRY", name));
  SC_PUT(_WriteGeoSettings(scene, geo, f));
  SC_PUT(_WriteTransformation(geo, f));
  char *file = nullptr;
  ScGetValue(geo, ScGeoFILE_NAME, &file);
  // A geometry with a file name is written as a reference to that file; its knots and elements are
  // not repeated here. The settings and the transformation are already out by then.
  if (file) return fprintf(f, "%s %s\n%s %s\n", "FILE", file, "END_GEOMETRY", name);
  if (Count(geo, ScGeoKNOT_COUNT) < 1) return fprintf(f, "%s\n", "END_GEOMETRY");
  SC_PUT(_WriteKnots(geo, f));
  SC_PUT(_WriteElements(geo, f));
  return fprintf(f, "%s\n", "END_GEOMETRY");
}

// Accepts types 2 to 5 only and does not check; _WriteGeoValue tests the range before it calls.
const char *ValueType(int type) {
  static const char *const names[] = {"ELEMENT_CENTRAL", "ELEMENT_SCALAR", "KNOT_SCALAR", "KNOT_VECTOR"};
  return names[type - 2];
}

// Opens the value block on the first geometry that has something to write. The mark is set after
// both lines are out, so later geometries join the same block and _WriteValue knows whether to
// close it.
int Header(FILE *f, const char *value, const char *type, bool *mark) {
  if (*mark) return 1;
  SC_PUT(fprintf(f, "\n%s %s\n", "BEGIN_VALUE", value));
  SC_PUT(fprintf(f, "%s %s\n", "TYPE", type));
  *mark = true;
  return 1;
}

int _WriteGeoValue(void *geo, const char *geo_name, const char *value, bool *mark, FILE *f) {
  ScValEntryData entry = {ScNO_VALUE, value};
  ScGetValue(geo, ScGeoVALUE_ENTRY, &entry);
  int type = entry.type;
  // The entry starts as ScNO_VALUE, so a geometry without this value falls out here with nothing
  // written.
  if (type < ScELEMENT_CENTRAL || type > ScKNOT_VECTOR) return 1;
  SC_PUT(Header(f, value, ValueType(type), mark));
  SC_PUT(fprintf(f, "%s %s\n", "GEOMETRY", geo_name));
  // Element values follow the numbering and count of the elements, knot values those of the knots.
  bool elements = type == ScELEMENT_CENTRAL || type == ScELEMENT_SCALAR;
  int first = Count(geo, elements ? ScGeoFIRST_ELEMENT : ScGeoFIRST_KNOT);
  int step = Count(geo, elements ? ScGeoELEMENT_STEP : ScGeoKNOT_STEP);
  int n = Count(geo, elements ? ScGeoELEMENT_COUNT : ScGeoKNOT_COUNT);
  SC_PUT(Brace(f, first, step));
  for (int i = 0; i < n; ++i) {
    ScValData d = {};
    d.address.mode = 1;
    d.address.index = i;
    ScGetValue(geo, ScGeoVALUES, &d);
    if (first <= 0) SC_PUT(fprintf(f, "%d,", d.address.number));
    if (type == ScKNOT_VECTOR) {
      SC_PUT(fprintf(f, "%s,%s,%s\n", Number(d.values[0]).text, Number(d.values[1]).text,
                     Number(d.values[2]).text));
    } else if (type == ScELEMENT_SCALAR) {
      // An element can hold several scalars; d.count tells how many go on its line.
      for (int k = 0; k < d.count; ++k) SC_PUT(fprintf(f, k ? ",%s" : "%s", Number(d.values[k]).text));
      SC_PUT(fprintf(f, "\n"));
    } else {
      SC_PUT(fprintf(f, "%s\n", Number(d.values[0]).text));
    }
  }
  return fprintf(f, "}\n");
}

// Writes the displacements of a geometry as a knot vector value. A first pass looks for a
// displacement longer than kVxEpsilon and stops at the first hit; if there is none, no block is
// opened, so an undeformed geometry leaves no rows of zeros.
int _WriteDisplacements(void *geo, const char *geo_name, bool *mark, FILE *f) {
  int first = Count(geo, ScGeoFIRST_KNOT), step = Count(geo, ScGeoKNOT_STEP);
  int n = Count(geo, ScGeoKNOT_COUNT);
  auto displacement = [&](int i) {
    ScDisplaceData d = {};
    d.address.mode = 1;
    d.address.index = i;
    ScGetValue(geo, ScGeoDISPLACEMENT, &d);
    return d;
  };
  bool any = false;
  for (int i = 0; i < n && !any; ++i) {
    ScDisplaceData d = displacement(i);
    VxVector v = {d.dx, d.dy, d.dz};
    any = VxLength(&v) > kVxEpsilon;
  }
  if (!any) return 1;
  SC_PUT(Header(f, "Verschiebungen", "KNOT_VECTOR", mark));
  SC_PUT(fprintf(f, "%s %s\n", "GEOMETRY", geo_name));
  SC_PUT(Brace(f, first, step));
  for (int i = 0; i < n; ++i) {
    ScDisplaceData d = displacement(i);
    if (first <= 0) SC_PUT(fprintf(f, "%d,", d.address.number));
    SC_PUT(fprintf(f, "%s,%s,%s\n", Number(d.dx).text, Number(d.dy).text, Number(d.dz).text));
  }
  return fprintf(f, "}\n");
}

// The caller owns both the array and its strings, so both are freed.
void FreeNames(char **names, int count) {
  for (int i = 0; i < count; ++i) free(names[i]);
  free(names);
}

// Collects one value from the geometries of the scene into a single block. The loop keeps the
// result in a variable rather than using SC_PUT, because the name list must be freed before
// returning.
int _WriteValue(ScScene *scene, const char *value, FILE *f) {
  // These four names write nothing and still count as success.
  for (const char *derived : {"X-Koordinate", "Y-Koordinate", "Z-Koordinate", "Normalen"})
    if (strcmp(value, derived) == 0) return 1;
  int count = 0;
  char **names = ScGetNames(scene, ScGEOMETRY, &count);
  bool mark = false;
  int result = 1;
  for (int i = 0; i < count && result >= 0; ++i) {
    void *geo = ScFindObject(scene, ScGEOMETRY, names[i]);
    if (!geo) continue;
    result = strcmp(value, "Verschiebungen") == 0 ? _WriteDisplacements(geo, names[i], &mark, f)
                                                  : _WriteGeoValue(geo, names[i], value, &mark, f);
  }
  FreeNames(names, count);
  if (result < 0) return result;
  // The block is closed only if Header opened it; a value that no geometry holds leaves no trace
  // in the stream.
  if (mark) return fprintf(f, "%s\n", "END_VALUE");
  return 1;
}

// Runs the writer for each name of one type and stops at the first negative result; a 0 does not
// stop it. The name list is fetched before the writers create their _default helpers, so the
// helpers do not turn up in it.
int WriteAll(ScScene *scene, int type, FILE *f) {
  int count = 0;
  char **names = ScGetNames(scene, type, &count);
  int result = 1;
  for (int i = 0; i < count && result >= 0; ++i) {
    int r = type == ScTEXT ? _WriteText(scene, names[i], f)
            : type == ScGEOMETRY ? _WriteGeometry(scene, names[i], f)
                                 : _WriteValue(scene, names[i], f);
    if (r < 0) result = r;
  }
  FreeNames(names, count);
  return result;
}

}  // namespace

int ScWriteScene(ScScene *scene, FILE *stream) {
  SC_ASSERT("ScWriteScene", scene && stream);
  SC_PUT(_WriteBanner(stream));
  SC_PUT(WriteAll(scene, ScTEXT, stream));
  // Value blocks refer to geometries by name, so the geometries are written before them.
  SC_PUT(WriteAll(scene, ScGEOMETRY, stream));
  SC_PUT(WriteAll(scene, ScVALUE, stream));
  return 1;
}

int ScWriteObject(ScScene *scene, int type, const char *name, FILE *stream) {
  SC_ASSERT("ScWriteObject", scene && name && stream);
  int result = type == ScGEOMETRY ? _WriteGeometry(scene, name, stream)
               : type == ScTEXT   ? _WriteText(scene, name, stream)
               : type == ScVALUE  ? _WriteValue(scene, name, stream)
                                  : 0;
  // The writers may return a character count from fprintf; it is reduced to 1, while 0 and
  // negative results pass unchanged.
  return result > 0 ? 1 : result;
}

// The buffer must hold 32 characters and is also the return value. Six significant digits are
// kept, so 1234567 becomes 1.23457E+06.
char *ScFormatDouble(double value, char *buffer) {
  snprintf(buffer, 32, "%.6g", value);
  char *e = strchr(buffer + 1, 'e');
  if (e) {
    *e = 'E';
    // Shortens the exponent by one leading zero: 1e-05 becomes 1E-5. An exponent with a plus sign
    // stays as it is.
    if (e[1] == '0')
      memmove(e + 1, e + 2, strlen(e + 2) + 1);
    else if (e[1] == '-' && e[2] == '0')
      memmove(e + 2, e + 3, strlen(e + 3) + 1);
  }
  // Drops the zero before the point: 0.5 becomes .5 and -0.25 becomes -.25. The lengths passed to
  // memmove include the terminating null.
  if (strncmp(buffer, "0.", 2) == 0 && buffer[2] != 'E')
    memmove(buffer, buffer + 1, strlen(buffer));
  else if (strncmp(buffer, "-0.", 3) == 0)
    memmove(buffer + 1, buffer + 2, strlen(buffer + 1));
  return buffer;
}

#undef SC_PUT

}  // namespace zelv
