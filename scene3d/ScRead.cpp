// The scene file reader.
#include <X11/Intrinsic.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "ScFile.h"
#include "runtime/replacefile.h"
#include "ScGeo.h"
#include "ScParse.h"
#include "ScText.h"

namespace zelv {

namespace {

// Reads a scene through a table of parser states: SceneTable gives a state its keyword, handler
// and possible successors, and the handlers share one Reader as their context. Settings are
// gathered there and applied at the END line of their block, while knots, elements and values go
// into the scene line by line. A FILE line makes ScReadScene suspend the parser and read another
// file into the same geometry through IncludeTable. A failure reports the queued messages and
// removes the geometry or text still being read; finished blocks stay.
constexpr int kArgument = 1024;
constexpr int kMaxMessages = 10;
// The length of kSettingIds, of kGeoSettings and of the setting arrays in Reader; these grow
// together.
constexpr int kSettings = 9;
// Geometry settings in the order END_GEOMETRY applies them.
const int kSettingIds[kSettings] = {ScGeoMODE, ScGeoALLOW_FLIP, ScGeoFLIP_NORMALS, ScGeoSHOW_BOUNDING_BOX,
                                    ScGeoSHOW_ELEMENT_BORDER, ScGeoSHOW_ELEMENT_LABEL, ScGeoSHOW_KNOT_LABEL,
                                    ScGeoHUE, ScGeoSHRINK};

// What the handlers remember between lines. Most fields hold for one block and are reset by its
// BEGIN or END handler.
struct Reader {
  ScScene *scene = nullptr;
  // True from BEGIN_GEOMETRY until END_GEOMETRY succeeds; _ReadCleanup destroys the geometry only
  // in that time.
  bool has_set = false;
  std::string set;
  // Null until KNOTS or FILE supplies the object, which is why settings read earlier have to wait
  // in the arrays below.
  void *geo = nullptr;
  // Marks and values by slot, the index into kSettingIds: slots 0 to 6 use words, 7 and 8 use
  // numbers.
  bool given[kSettings] = {};
  int words[kSettings] = {};
  double numbers[kSettings] = {};
  bool has_matrix = false;
  // The product of the transformations read so far, valid when has_matrix is set, and the matrix
  // whose rows are arriving.
  VxMatrix product, rows;
  // The numbers after an opening brace. The first is handed to the line parsers by address, so it
  // lives on from line to line.
  long long first = 0, step = 0;
  int block_type = 0;
  // Set between BEGIN_TEXT and a successful END_TEXT; a text still here on failure is destroyed.
  void *text = nullptr;
  std::string text_name;
  // Which text settings the block gave; EndText leaves the others as the object has them.
  bool t_font_name = false, t_size = false, t_style = false, t_gravity = false, t_ptype = false,
       t_position = false, t_string = false, t_visible = false;
  ScFontSpec font = {};
  int gravity = 0, ptype = 0, visible = 0;
  VxVector position = {};
  std::string string;
  bool has_value = false;
  std::string value_name;
  int value_type = 0;
  void *value_geo = nullptr;
  // The line that opens the wanted geometry in an included file, as its table's keyword.
  std::string include_key;
  std::vector<std::string> messages;
};

// Queues a message and shows the queue when asked to report or when it reaches kMaxMessages, so
// the tenth unreported message forces the output. The position added at the end is that of the
// moment of output, not of the older messages.
void _ReadMessage(Reader *r, const std::string &message, bool report) {
  r->messages.push_back(message);
  if (!report && static_cast<int>(r->messages.size()) < kMaxMessages) return;
  std::string text;
  // Newest first, so the general failure stands above the detail that led to it. A message is cut
  // to 64 characters.
  for (auto m = r->messages.rbegin(); m != r->messages.rend(); ++m) text += m->substr(0, 64) + "\n";
  const char *line = ParseCurrentLine();
  std::string set = r->has_set ? r->set : " - ";
  std::string quoted = std::string(line ? line : " - ").substr(0, 24);
  std::string tail = "\tSetname\t: " + set + "\n\tZeile\t: " + std::to_string(ParseLineNumber()) +
                     "\n\tText\t: '" + quoted + "...'";
  text += tail.substr(0, 384);
  r->messages.clear();
  XtWarning(const_cast<char *>(text.c_str()));
}

// The refusal of a handler: the reason waits in the queue until a later message is reported, as
// Failed does.
int Reject(Reader *r, const char *message) {
  _ReadMessage(r, message, false);
  return 0;
}

void Unknown(Reader *r, const char *line) {
  _ReadMessage(r, std::string("Warnung: Unbekannte Dateikomponente\n\t") + line + "\n", true);
}

// Takes back the block under way. The names are needed to destroy the objects, so they are cleared
// afterwards.
void _ReadCleanup(Reader *r) {
  if (r->has_set && r->geo) ScDestroyObject(r->scene, ScGEOMETRY, r->set.c_str());
  r->geo = nullptr;
  r->has_set = false;
  r->set.clear();
  r->has_value = false;
  r->value_name.clear();
  r->value_geo = nullptr;
  if (r->text) ScDestroyObject(r->scene, ScTEXT, r->text_name.c_str());
  r->text = nullptr;
}

std::string Argument(const char *line, const char *keyword) {
  // One byte more than the limit passed on. Callers take an empty result for a missing argument.
  char buffer[kArgument + 1];
  ParseArgument(line, keyword, buffer, kArgument);
  return buffer;
}

// Compares whole words with case. A word not found leaves *value as it was.
int Lookup(const std::string &word, const std::vector<std::pair<const char *, int>> &words, int *value) {
  for (const auto &w : words)
    if (word == w.first) {
      *value = w.second;
      return 1;
    }
  return 0;
}

const std::vector<std::pair<const char *, int>> kBool = {{"TRUE", 1}, {"FALSE", 0}};

// Geometry settings: the keyword, where its mark is kept, its messages.
struct Setting {
  const char *keyword;
  // Index into given, words, numbers and kSettingIds, independent of the entry's place in the
  // table.
  int slot;
  // The invalid message is null for the two numeric settings, which are not refused for a bad
  // number.
  const char *missing, *invalid;
};
// Entry i belongs to state 4 + i. MODE, for example, is entry 2 and state 6 but slot 0, so it is
// applied first.
const Setting kGeoSettings[] = {
    {"ALLOW_FLIP", 1, "ALLOW_FLIP fehlt!", "ALLOW_FLIP ungueltig!"},
    {"FLIP_NORMALS", 2, "FLIP_NORM fehlt!", "FLIP_NORMAL ungueltig!"},
    {"MODE", 0, "Display - Mode fehlt!", "Display - Mode ungueltig!"},
    {"HUE", 7, "HUE fehlt!", nullptr},
    {"SHRINK_ELEMENTS", 8, "SHRINK_ELE fehlt!", nullptr},
    {"SHOW_BOUNDING_BOX", 3, "SHOW_BBOX fehlt!", "SHOW_BBOX ungueltig!"},
    {"SHOW_ELEMENT_BORDER", 4, "SHOW_ELE_BORDER fehlt!", "SHOW_ELE_BORDER ungueltig!"},
    {"SHOW_ELEMENT_LABEL", 5, "ELE_LABELS fehlt!", "ELE_LABELS ungueltig!"},
    {"SHOW_KNOT_LABEL", 6, "KNOT_LABELS fehlt!", "KNOT_LABELS ungueltig!"},
};

int GeoSetting(void *context, char *line) {
  Reader *r = static_cast<Reader *>(context);
  const Setting &s = kGeoSettings[ParseCurrentState() - 4];
  std::string arg = Argument(line, s.keyword);
  if (arg.empty()) return Reject(r, s.missing);
  if (s.slot >= 7) {
    const char *p = arg.c_str();
    double v = 0;
    // An unreadable number counts as 0 and the setting still as given.
    if (!ParseDouble(&p, &v)) v = 0;
    r->numbers[s.slot] = v;
  } else if (s.slot == 0) {
    static const std::vector<std::pair<const char *, int>> modes = {
        {"OFF", 1}, {"OUTLINE", 2}, {"LINE", 3}, {"FILLED", 4}, {"HIDDEN", 5}, {"FLAT", 6}, {"SHADE", 7}, {"PHONG", 8}};
    if (!Lookup(arg, modes, &r->words[0])) return Reject(r, s.invalid);
  } else if (!Lookup(arg, kBool, &r->words[s.slot])) {
    return Reject(r, s.invalid);
  }
  // Marked after the argument has passed, so a refused word does not set it. A repeated setting
  // overwrites the earlier one.
  r->given[s.slot] = true;
  return 1;
}

// Creates no object yet: whether the name may exist already depends on whether KNOTS or FILE
// follows.
int BeginGeometry(void *context, char *line) {
  Reader *r = static_cast<Reader *>(context);
  std::string arg = Argument(line, "BEGIN_GEOMETRY");
  if (arg.empty()) return Reject(r, "Setname fehlt!");
  r->set = arg;
  r->has_set = true;
  r->geo = nullptr;
  // Clearing the marks is enough, since the stored values are read only where a mark is set.
  for (bool &g : r->given) g = false;
  r->has_matrix = false;
  return 1;
}

int TransformationRow(void *context, char *line) {
  Reader *r = static_cast<Reader *>(context);
  // States 14 to 17 stand for rows 0 to 3.
  int row = ParseCurrentState() - 14;
  double v[3];
  if (!ParseDoubles(line, v, 3)) return Reject(r, "Syntaxfehler in Transformation");
  // The file gives three numbers per row; column 0 is filled in as 1, 0, 0, 0, with row 0 holding
  // the translation.
  r->rows[row][0] = row == 0 ? 1 : 0;
  for (int i = 0; i < 3; ++i) r->rows[row][i + 1] = v[i];
  // The product changes once the fourth row is in, so an incomplete matrix has no effect.
  if (row == 3) {
    if (r->has_matrix) {
      VxMatrix combined;
      // The newer matrix is the left factor and acts on the points first. An included file's
      // transformation thus comes before the one given ahead of the FILE line.
      VxMatrixMul(r->rows, r->product, combined);
      VxMatrixCpy(combined, r->product);
    } else {
      VxMatrixCpy(r->rows, r->product);
    }
    r->has_matrix = true;
  }
  return 1;
}

int UnknownLine(void *context, char *line) {
  Unknown(static_cast<Reader *>(context), line);
  return 1;
}

int Knots(void *context, char *) {
  Reader *r = static_cast<Reader *>(context);
  // Knots written in the scene file do not replace a geometry, unlike FILE. Refusing while geo is
  // still null also keeps _ReadCleanup from destroying the existing object of that name.
  if (ScFindObject(r->scene, ScGEOMETRY, r->set.c_str())) return Reject(r, "Setname existert bereits!");
  r->geo = ScCreateObject(r->scene, ScGEOMETRY, r->set.c_str());
  return r->geo ? 1 : Reject(r, "Setname existert bereits!");
}

int Brace(void *context, char *line) {
  Reader *r = static_cast<Reader *>(context);
  const char *p = line + 1;
  int v[3] = {0, 0, 0};
  // Stops at the first number that cannot be read; the rest stay 0. With 100 and 10 after the
  // brace, first is 100, step 10 and the block type 0.
  for (int i = 0; i < 3 && ParseInt(&p, &v[i]); ++i) {
  }
  r->first = v[0];
  r->step = v[1];
  r->block_type = v[2];
  return 1;
}

int KnotLine(void *context, char *line) {
  Reader *r = static_cast<Reader *>(context);
  ScKnotData k = {};
  double v[3];
  // The knot number comes from the line parser together with the three coordinates, with the
  // block's first number and step at its disposal.
  if (!ParseNumbered(line, &k.address.number, v, 3, &r->first, r->step))
    return Reject(r, "Syntaxfehler in Knotendaten");
  k.x = v[0], k.y = v[1], k.z = v[2];
  return ScSetValue(r->geo, ScGeoKNOT, &k) ? 1 : Reject(r, "Knotennumer ungueltig");
}

int ElementLine(void *context, char *line) {
  Reader *r = static_cast<Reader *>(context);
  ScEleData e = {};
  // Accepts at most 32 corners, or fewer if kScMaxEleKnots is lower. The block type from the brace
  // is passed along for the element's type.
  if (!ParseElementLine(line, &e.address.number, &e.type, e.knot_numbers, &e.n_knot_number,
                        kScMaxEleKnots < 32 ? kScMaxEleKnots : 32, &r->first, r->step, r->block_type))
    return Reject(r, "Syntaxfehler Elementdaten");
  if (e.n_knot_number < 2) return Reject(r, "Ungueltige Elementdaten");
  return ScSetValue(r->geo, ScGeoELEMENT, &e) ? 1 : Reject(r, "Ungueltige Elementdaten");
}

// Takes over or creates the geometry that a file will fill. A geometry already read from the same
// reference is kept as it is, one from another reference is rebuilt with its display settings, and
// a new name gets a new object.
int FileLine(void *context, char *line) {
  Reader *r = static_cast<Reader *>(context);
  std::string arg = Argument(line, "FILE");
  // The file name ends at the first blank or tab and the rest names the set: from "rad.dat wheel
  // 2" come the file rad.dat and the set "wheel 2".
  size_t cut = arg.find_first_of(" \t");
  std::string name = arg.substr(0, cut), set;
  if (cut != std::string::npos) {
    size_t from = arg.find_first_not_of(" \t", cut);
    if (from != std::string::npos) set = arg.substr(from);
  }
  if (name.empty()) return Reject(r, "Dateiname fehlt!");
  std::string reference = set.empty() ? name : name + " " + set;
  void *old = ScFindObject(r->scene, ScGEOMETRY, r->set.c_str());
  if (old) {
    char *file = nullptr;
    ScGetValue(old, ScGeoFILE_NAME, &file);
    // The same file and set were loaded before, so no include is requested and the knots and
    // elements stay.
    if (file && reference == file) {
      VxMatrix identity;
      VxMatrixInit(identity);
      // EndGeometry multiplies onto the current matrix; without this reset, a repeated read would
      // apply the transformation twice.
      ScSetValue(old, ScGeoTRANSFORMATION, identity);
      r->geo = old;
      return 1;
    }
    // Settings carried over to the rebuilt geometry. They must be fetched before the old object is
    // destroyed, and those given in the files still win because EndGeometry applies them later.
    static const int kept[] = {ScGeoALLOW_FLIP, ScGeoFLIP_NORMALS, ScGeoMODE, ScGeoSELECTED,
                               ScGeoSHOW_BOUNDING_BOX, ScGeoELEMENT_MARKERS, ScGeoSHOW_ELEMENT_BORDER,
                               ScGeoSHOW_ELEMENT_LABEL, ScGeoGEOMETRY_MARKER, ScGeoKNOT_MARKERS,
                               ScGeoSHOW_KNOT_LABEL};
    int words[sizeof kept / sizeof kept[0]];
    double hue = 0, shrink = 0;
    for (size_t i = 0; i < sizeof kept / sizeof kept[0]; ++i) ScGetValue(old, kept[i], &words[i]);
    ScGetValue(old, ScGeoHUE, &hue);
    ScGetValue(old, ScGeoSHRINK, &shrink);
    ScDestroyObject(r->scene, ScGEOMETRY, r->set.c_str());
    r->geo = ScCreateObject(r->scene, ScGEOMETRY, r->set.c_str());
    if (!r->geo) return Reject(r, "Setname existert bereits!");
    // The first three entries go in before the hue and the others after it, so the split depends
    // on the order of kept.
    for (size_t i = 0; i < 3; ++i) ScSetValue(r->geo, kept[i], ScWord(words[i]));
    ScSetValue(r->geo, ScGeoHUE, &hue);
    for (size_t i = 3; i < sizeof kept / sizeof kept[0]; ++i) ScSetValue(r->geo, kept[i], ScWord(words[i]));
    ScSetValue(r->geo, ScGeoSHRINK, &shrink);
  } else {
    r->geo = ScCreateObject(r->scene, ScGEOMETRY, r->set.c_str());
    if (!r->geo) return Reject(r, "Setname existert bereits!");
  }
  // Stored for the comparison above when the scene is read again.
  ScSetValue(r->geo, ScGeoFILE_NAME, const_cast<char *>(reference.c_str()));
  // Without a set name, the included file is searched for a geometry with this one's own name.
  r->include_key = "BEGIN_GEOMETRY " + (set.empty() ? r->set : set);
  // Requested last, when the object and key are ready, because ScReadScene goes on to read the
  // file into r->geo.
  ParseRequestInclude();
  return 1;
}

int EndGeometry(void *context, char *) {
  Reader *r = static_cast<Reader *>(context);
  if (r->geo) {
    if (r->has_matrix) {
      VxMatrix current, combined;
      ScGetValue(r->geo, ScGeoTRANSFORMATION, current);
      // The object's present matrix acts first, then the product read from the file.
      VxMatrixMul(current, r->product, combined);
      // Returning with has_set and geo still in place lets _ReadCleanup remove the geometry.
      if (!ScSetValue(r->geo, ScGeoTRANSFORMATION, combined)) return Reject(r, "Ungueltige Transformationsmatrix");
    }
    // Settings go in by slot, whatever their order in the file; those not given are left alone.
    for (int i = 0; i < kSettings; ++i) {
      if (!r->given[i]) continue;
      if (i >= 7)
        ScSetValue(r->geo, kSettingIds[i], &r->numbers[i]);
      else
        ScSetValue(r->geo, kSettingIds[i], ScWord(r->words[i]));
    }
  }
  // From here on the geometry is finished and a later failure no longer removes it.
  r->has_set = false;
  r->set.clear();
  r->geo = nullptr;
  return 1;
}

int BeginText(void *context, char *line) {
  Reader *r = static_cast<Reader *>(context);
  std::string arg = Argument(line, "BEGIN_TEXT");
  if (arg.empty()) return Reject(r, "Textname fehlt!");
  r->text_name = arg;
  r->text = ScFindObject(r->scene, ScTEXT, arg.c_str());
  // A text of the same name is reused, so its block changes just the settings it names.
  if (!r->text) r->text = ScCreateObject(r->scene, ScTEXT, arg.c_str());
  if (!r->text) return Reject(r, "Textname fehlt!");
  r->t_font_name = r->t_size = r->t_style = r->t_gravity = r->t_ptype = r->t_position = r->t_string =
      r->t_visible = false;
  return 1;
}

int TextSetting(void *context, char *line) {
  Reader *r = static_cast<Reader *>(context);
  // Entry i belongs to state 101 + i. POSITION_TYPE stands before POSITION, with which it begins.
  static const char *const keywords[] = {"FONT_NAME", "FONT_STYLE", "FONT_SIZE", "GRAVITY",
                                         "POSITION_TYPE", "POSITION", "STRING", "VISIBLE"};
  int which = ParseCurrentState() - 101;
  std::string arg = Argument(line, keywords[which]);
  switch (which) {
    case 0:
      if (arg.empty()) return Reject(r, "Font-Name fehlt!");
      if (!Lookup(arg, {{"TIMES_ROMAN", 1}, {"HELVETICA", 2}, {"COURIER", 3}, {"SYMBOL", 4}, {"DEFAULT", 0}},
                  &r->font.name))
        return Reject(r, "Font-Name ungueltig!");
      r->t_font_name = true;
      return 1;
    case 1:
      if (arg.empty()) return Reject(r, "Font-Attribut fehlt!");
      if (!Lookup(arg, {{"NORMAL", 0}, {"BOLD", 1}, {"ITALIC", 2}, {"BOLD_ITALIC", 3}, {"DEFAULT", 4}},
                  &r->font.style))
        return Reject(r, "Font-Attribut ungueltig!");
      r->t_style = true;
      return 1;
    case 2: {
      if (arg.empty()) return Reject(r, "Font-Groesse fehlt!");
      const char *p = arg.c_str();
      // An unreadable size becomes 0 rather than a refusal.
      if (!ParseInt(&p, &r->font.size)) r->font.size = 0;
      r->t_size = true;
      return 1;
    }
    case 3:
      if (arg.empty()) return Reject(r, "Gravity fehlt!");
      if (!Lookup(arg,
                  {{"NORTH_WEST", 1}, {"NORTH", 2}, {"NORTH_EAST", 3}, {"WEST", 4}, {"CENTER", 5}, {"EAST", 6},
                   {"SOUTH_WEST", 7}, {"SOUTH", 8}, {"SOUTH_EAST", 9}},
                  &r->gravity))
        return Reject(r, "Gravity ungueltig!");
      r->t_gravity = true;
      return 1;
    case 4:
      // A missing argument needs no check of its own, as an empty word is not found either.
      if (!Lookup(arg, {{"RELATIVE_2D", 1}, {"ABSOLUTE_3D", 2}}, &r->ptype))
        return Reject(r, "Ungueltiger Textpositionierung");
      r->t_ptype = true;
      return 1;
    case 5: {
      double v[3] = {0, 0, 0};
      // Two coordinates are required and the third is optional. The text is then walked again past
      // the first two numbers, stepping over one separator after each, to reach it: "0.5 0.1"
      // gives (0.5, 0.1, 0).
      if (!ParseDoubles(arg.c_str(), v, 2)) return Reject(r, "Syntaxfehler in Textposition");
      const char *p = arg.c_str();
      double ignored;
      ParseDouble(&p, &ignored);
      if (*p) ++p;
      ParseDouble(&p, &ignored);
      if (*p) ++p;
      if (!ParseDouble(&p, &v[2])) v[2] = 0;
      r->position = {v[0], v[1], v[2]};
      r->t_position = true;
      return 1;
    }
    case 6:
      if (arg.empty()) return Reject(r, "Text fehlt!");
      r->string = arg;
      r->t_string = true;
      return 1;
    default:
      if (arg.empty()) return Reject(r, "Text-visible fehlt!");
      if (!Lookup(arg, kBool, &r->visible)) return Reject(r, "Text-visible ungueltig!");
      r->t_visible = true;
      return 1;
  }
}

int EndText(void *context, char *) {
  Reader *r = static_cast<Reader *>(context);
  if (r->t_ptype) ScSetValue(r->text, ScTextPOSITION_TYPE, ScWord(r->ptype));
  // On refusal r->text is still set, so the cleanup that follows a failure finds it.
  if (r->t_position && !ScSetValue(r->text, ScTextPOSITION, &r->position))
    return Reject(r, "Ungueltige Textposition");
  if (r->t_string && !ScSetValue(r->text, ScTextSTRING, const_cast<char *>(r->string.c_str())))
    return Reject(r, "Ungueltiger Text");
  // The font is set as one value, so the current one is fetched and just the given parts are
  // replaced.
  if (r->t_font_name || r->t_size || r->t_style) {
    ScFontSpec font;
    ScGetValue(r->text, ScTextFONT, &font);
    if (r->t_font_name) font.name = r->font.name;
    if (r->t_size) font.size = r->font.size;
    if (r->t_style) font.style = r->font.style;
    ScSetValue(r->text, ScTextFONT, &font);
  }
  if (r->t_gravity) ScSetValue(r->text, ScTextGRAVITY, ScWord(r->gravity));
  if (r->t_visible) ScSetValue(r->text, ScTextVISIBLE, ScWord(r->visible));
  r->text = nullptr;
  return 1;
}

int BeginValue(void *context, char *line) {
  Reader *r = static_cast<Reader *>(context);
  std::string arg = Argument(line, "BEGIN_VALUE");
  if (arg.empty()) return Reject(r, "Value-Name fehlt!");
  r->value_name = arg;
  r->has_value = true;
  return 1;
}

int ValueType(void *context, char *line) {
  Reader *r = static_cast<Reader *>(context);
  std::string arg = Argument(line, "TYPE");
  if (arg.empty()) return Reject(r, "Type der Postgroesse fehlt!");
  // The type decides in ValueLine how many numbers a line holds. The table asks for it before the
  // first GEOMETRY line.
  if (!Lookup(arg, {{"ELEMENT_CENTRAL", 2}, {"ELEMENT_SCALAR", 3}, {"KNOT_SCALAR", 4}, {"KNOT_VECTOR", 5}},
              &r->value_type))
    return Reject(r, "Postgroesse Typ ungueltig!");
  return 1;
}

// This exact name turns the block into knot displacements, whatever TYPE it gave.
bool Displacements(const Reader *r) { return r->value_name == "Verschiebungen"; }

// Directs the following lines to one geometry. A value block may hold several such sections, and a
// new one replaces the target.
int ValueGeometry(void *context, char *line) {
  Reader *r = static_cast<Reader *>(context);
  std::string arg = Argument(line, "GEOMETRY");
  if (arg.empty()) return Reject(r, "Geometry der Postgroesse fehlt!");
  r->value_geo = ScFindObject(r->scene, ScGEOMETRY, arg.c_str());
  if (!r->value_geo) return Reject(r, "Geometry in Postgroesse unbekannt!");
  // The entry is made before its numbers arrive. Displacements are stored through their own
  // setting and get none.
  if (!Displacements(r)) {
    ScValEntryData entry = {r->value_type, r->value_name.c_str()};
    ScSetValue(r->value_geo, ScGeoVALUE_ENTRY, &entry);
  }
  return 1;
}

int ValueLine(void *context, char *line) {
  Reader *r = static_cast<Reader *>(context);
  if (Displacements(r)) {
    ScDisplaceData d = {};
    double v[3];
    if (!ParseNumbered(line, &d.address.number, v, 3, &r->first, r->step))
      return Reject(r, "Syntaxfehler in Verschiebung!");
    d.dx = v[0], d.dy = v[1], d.dz = v[2];
    return ScSetValue(r->value_geo, ScGeoDISPLACEMENT, &d) ? 1 : Reject(r, "Knotennummer ungueltig!");
  }
  ScValData data = {};
  const char *syntax, *refused;
  int ok;
  // The type picks the parser call and the two messages, one for a line that cannot be read and
  // one for data the geometry refuses.
  switch (r->value_type) {
    case ScKNOT_VECTOR:
      syntax = "Syntaxfehler vektorielle Groessen", refused = "Nummer ungueltig in vektorieller Groesse";
      ok = ParseNumbered(line, &data.address.number, data.values, 3, &r->first, r->step);
      // The count is 1 although three numbers are filled.
      data.count = 1;
      break;
    case ScELEMENT_SCALAR:
      syntax = "Syntaxfehler Element Groessen", refused = "Ungueltige skalare Elementgroesse";
      // The one type with a varying number of values; the parser reports how many it found, up to
      // kScMaxValData.
      ok = ParseNumberedList(line, &data.address.number, data.values, &data.count, kScMaxValData, &r->first,
                             r->step);
      break;
    // Element-central and knot scalar values both carry one number per line.
    default:
      syntax = "Syntaxfehler Skalare Groessen", refused = "Nummer ungueltig in skalaren Groessen";
      ok = ParseNumbered(line, &data.address.number, data.values, 1, &r->first, r->step);
      data.count = 1;
      break;
  }
  if (!ok) return Reject(r, syntax);
  return ScSetValue(r->value_geo, ScGeoVALUES, &data) ? 1 : Reject(r, refused);
}

int EndValue(void *context, char *) {
  Reader *r = static_cast<Reader *>(context);
  r->has_value = false;
  r->value_name.clear();
  r->value_geo = nullptr;
  return 1;
}

int UnknownBlock(void *context, char *line) { return UnknownLine(context, line); }

// The highest state, 302, plus one, since states index the table directly.
constexpr int kRows = 303;

// Fills a row or replaces it whole, which IncludeTable relies on. The list of successors ends with
// 0, so state 0 cannot be one.
void Row(std::vector<ParseState> &t, int state, const char *keyword, ParseHandler handler,
         std::initializer_list<int> next) {
  ParseState &row = t[state];
  row.keyword = keyword;
  row.handler = handler;
  int i = 0;
  for (int n : next) row.next[i++] = n;
  row.next[i] = 0;
}

// The row for unknown lines stands last, behind the keywords. END_GEOMETRY is absent: a geometry
// needs FILE or KNOTS before it can end.
const std::initializer_list<int> kGeoNext = {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 50, 51, 18};
// END_TEXT comes before the row without a keyword, which would otherwise take it for an unknown
// line.
const std::initializer_list<int> kTextNext = {101, 102, 103, 104, 105, 106, 107, 108, 199, 109};

std::vector<ParseState> SceneTable() {
  // Rows not filled below stay empty. Among them is state 2, which has no successors and can
  // follow a closed block.
  std::vector<ParseState> t(kRows, ParseState{nullptr, nullptr, {0}});
  Row(t, 1, nullptr, nullptr, {3, 100, 200, 300});
  Row(t, 3, "BEGIN_GEOMETRY", BeginGeometry, kGeoNext);
  for (int i = 0; i < 9; ++i) Row(t, 4 + i, kGeoSettings[i].keyword, GeoSetting, kGeoNext);
  Row(t, 13, "TRANSFORMATION", nullptr, {14});
  // Four rows without keywords in a chain, so exactly four lines belong to a TRANSFORMATION.
  Row(t, 14, nullptr, TransformationRow, {15});
  Row(t, 15, nullptr, TransformationRow, {16});
  Row(t, 16, nullptr, TransformationRow, {17});
  Row(t, 17, nullptr, TransformationRow, kGeoNext);
  Row(t, 18, nullptr, UnknownLine, kGeoNext);
  Row(t, 50, "FILE", FileLine, {99, 59});
  Row(t, 51, "KNOTS", Knots, {52});
  Row(t, 52, "{", Brace, {53});
  // The closing brace is listed before the next knot line, so that it is not read as a knot.
  Row(t, 53, nullptr, KnotLine, {54, 53});
  Row(t, 54, "}", nullptr, {55, 99, 59});
  Row(t, 55, "ELEMENTS", nullptr, {56});
  Row(t, 56, "{", Brace, {57});
  Row(t, 57, nullptr, ElementLine, {58, 57});
  Row(t, 58, "}", nullptr, {99, 59});
  // An unknown part after the geometry's data is reported once, then skipped from its opening to
  // its closing brace.
  Row(t, 59, nullptr, UnknownLine, {60});
  Row(t, 60, "{", nullptr, {61});
  Row(t, 61, nullptr, nullptr, {62, 61});
  Row(t, 62, "}", nullptr, {99, 59});
  Row(t, 99, "END_GEOMETRY", EndGeometry, {3, 100, 200, 300, 2});
  Row(t, 100, "BEGIN_TEXT", BeginText, kTextNext);
  const char *text_keys[] = {"FONT_NAME", "FONT_STYLE", "FONT_SIZE", "GRAVITY", "POSITION_TYPE", "POSITION",
                             "STRING", "VISIBLE"};
  for (int i = 0; i < 8; ++i) Row(t, 101 + i, text_keys[i], TextSetting, kTextNext);
  Row(t, 109, nullptr, UnknownLine, kTextNext);
  Row(t, 199, "END_TEXT", EndText, {3, 100, 200, 300, 2});
  Row(t, 200, "BEGIN_VALUE", BeginValue, {201});
  Row(t, 201, "TYPE", ValueType, {203, 202});
  Row(t, 202, nullptr, UnknownLine, {203, 202});
  Row(t, 203, "GEOMETRY", ValueGeometry, {204});
  Row(t, 204, "{", Brace, {205});
  Row(t, 205, nullptr, ValueLine, {206, 205});
  Row(t, 206, "}", nullptr, {203, 299});
  Row(t, 299, "END_VALUE", EndValue, {3, 100, 200, 300, 2});
  // Other blocks are reported and skipped up to a line with END_. BEGIN_ also starts the known
  // keywords, so this state follows them in the lists.
  Row(t, 300, "BEGIN_", UnknownBlock, {301});
  Row(t, 301, nullptr, nullptr, {302, 301});
  Row(t, 302, "END_", nullptr, {3, 100, 200, 300, 2});
  return t;
}

// The scene table changed to pick one geometry out of an included file. The rows not replaced keep
// their handlers, so settings, transformations, knots and elements reach the same Reader.
std::vector<ParseState> IncludeTable(const std::vector<ParseState> &scene, const char *key) {
  std::vector<ParseState> t = scene;
  Row(t, 1, nullptr, nullptr, {3, 100});
  // The key contains the set's name. With no handler, the outer name, marks and geometry stay in
  // force.
  Row(t, 3, key, nullptr, kGeoNext);
  // Neither handler nor successors, so an included file cannot include another.
  Row(t, 50, "FILE", nullptr, {});
  // FileLine has created the object already; the usual handler would refuse its name as existing.
  Row(t, 51, "KNOTS", nullptr, {52});
  // Finishing is left to the outer END_GEOMETRY, which still needs r->geo and the collected
  // settings.
  Row(t, 99, "END_GEOMETRY", nullptr, {3, 100, 2});
  // Other blocks, further geometries among them, are skipped silently. States 100 to 102 take new
  // roles here in place of the text rows.
  Row(t, 100, "BEGIN_", nullptr, {101});
  Row(t, 101, nullptr, nullptr, {102, 101});
  Row(t, 102, "END_", nullptr, {3, 100, 2});
  return t;
}

const char kComments[] = "!#%";

int Failed(Reader *r, int result) {
  const char *message = result == ParseUNEXPECTED_END ? "Unerwartetes Ende der Datei!"
                        : result == ParseREAD_ERROR    ? "Lesefehler!"
                        : result == ParseREJECTED      ? "Fehler beim Einlesen!"
                                                       : "Zeile zu lang!";
  // Reported before the cleanup, because the message quotes the set name that the cleanup clears.
  _ReadMessage(r, message, true);
  _ReadCleanup(r);
  return 0;
}

// Reads on until the file ends or fails. On failure the message and cleanup are done already, so
// the caller merely returns; closing the descriptor is the caller's part too.
int _ReadInclude(Reader *r, int fd, const std::vector<ParseState> &table) {
  for (;;) {
    int result = ParseBlock(fd, table.data(), kComments, r);
    if (result == ParseEND) return 1;
    if (result == ParseUNEXPECTED_END || result == ParseREAD_ERROR || result == ParseREJECTED ||
        result == ParseLINE_TOO_LONG)
      return Failed(r, result);
  }
}

}  // namespace

// Returns 1 at the end of the file and 0 after a failure, with the message already shown.
int ScReadScene(ScScene *scene, FILE *stream) {
  SC_ASSERT("ScReadScene", scene && stream);
  Reader r;
  r.scene = scene;
  const std::vector<ParseState> table = SceneTable();
  // Reading goes through the descriptor, so data the stream has already buffered would be missed.
  int fd = fileno(stream);
  ParseInit(kParseMaxBlock);
  for (;;) {
    int result = ParseBlock(fd, table.data(), kComments, &r);
    if (result == ParseEND) return 1;
    if (result == ParseCONTINUE) continue;
    if (result != ParseINCLUDE) return Failed(&r, result);
    // The parser still holds the FILE line. The name is taken from it now, before ParseInit starts
    // on the other file.
    const char *line = ParseCurrentLine();
    std::string arg = Argument(line ? line : "", "FILE");
    std::string name = arg.substr(0, arg.find_first_of(" \t"));
    char *prefix = nullptr;
    ScGetValue(scene, ScSceneFILE_PATH, &prefix);
    // The prefix is joined without a separator and has to bring its own.
    std::string path = (prefix ? std::string(prefix) : std::string()) + name;
    // Only a plain file, and without waiting on a FIFO or device.
    int include = quonfile::OpenPlainFile(path.c_str());
    if (include < 0) {
      _ReadMessage(&r, path + " kann nicht geoffnet werden!", true);
      _ReadCleanup(&r);
      return 0;
    }
    // Saved before ParseInit, so that reading can resume behind the FILE line of the outer file.
    ParseSaveState();
    ParseInit(kParseMaxBlock);
    int ok = _ReadInclude(&r, include, IncludeTable(table, r.include_key.c_str()));
    // Closed before the result is looked at, so a failed include releases the descriptor too.
    close(include);
    if (!ok) return 0;
    // Not reached after a failure: the whole read ends there, and the next one starts with its own
    // ParseInit.
    ParseRestoreState();
  }
}

}  // namespace zelv
