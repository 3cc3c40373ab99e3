// The viewer widget Kelmo: a Core subclass that shows a scene through its
// own view, shares the scene with the widgets that name it as their source,
// loads a scene file named by a resource and draws step by step in a work
// procedure; and the functions that work on any viewer widget.
#include "KelmoP.h"

#include <X11/StringDefs.h>

#include <cinttypes>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Dev.h"
#include "ScDraw.h"
#include "ScFile.h"
#include "runtime/replacefile.h"

using namespace zelv;

namespace {

// Representation type names that Xt matches as strings. ClassInitialize registers the string
// converters under these two names, and the resource table names them as field types, so both
// sides must use the same constants.
const char kRDouble[] = "Double";
const char kREnum[] = "EnumType";

// Gives a field's byte offset within the whole widget record, not within the viewer part, because
// Xt writes each resource at an offset from the start of the widget. The macro is undefined again
// after the table.
#define Offset(field) XtOffsetOf(KelmoRec, kelmo.field)
// Defaults for doubles are strings such as "0.7" because an immediate default travels in an
// XtPointer, which is no double; Xt passes them through CvtStringToDouble. Enumerated defaults are
// immediate integers from kEnumWords: font name 3 is COURIER, font style 0 is NORMAL, arrow type 1
// is LINE and printer type 1 is EPS. The string and list defaults are not owned by the widget
// until Initialize copies the texts and builds the lists.
XtResource g_resources[] = {
    {(String)ZelvNsource, (String) "Source", (String)XtRWidget, sizeof(Widget), Offset(source),
     (String)XtRImmediate, nullptr},
    {(String)ZelvNuserData, (String) "UserData", (String)XtRPointer, sizeof(XtPointer),
     Offset(user_data), (String)XtRImmediate, nullptr},
    {(String)ZelvNfilePath, (String) "FilePath", (String)XtRString, sizeof(String),
     Offset(file_path), (String)XtRString, (XtPointer) "./"},
    {(String)ZelvNgeometryFile, (String) "GeometryFile", (String)XtRString, sizeof(String),
     Offset(geometry_file), (String)XtRString, (XtPointer) ""},
    {(String)ZelvNmonochrome, (String) "Monochrome", (String)XtRBoolean, sizeof(Boolean),
     Offset(monochrome), (String)XtRImmediate, (XtPointer)False},
    {(String)ZelvNreaction, (String) "Reaction", (String)kRDouble, sizeof(double), Offset(reaction),
     (String)XtRString, (XtPointer) "0.0"},
    {(String)ZelvNgeometries, (String) "Geometries", (String)XtRStringTable, sizeof(String *),
     Offset(geometries), (String)XtRImmediate, nullptr},
    {(String)ZelvNgeometryCount, (String) "GeometryCount", (String)XtRInt, sizeof(int),
     Offset(geometry_count), (String)XtRImmediate, (XtPointer)0},
    {(String)ZelvNvalues, (String) "Values", (String)XtRStringTable, sizeof(String *),
     Offset(values), (String)XtRImmediate, nullptr},
    {(String)ZelvNvalueCount, (String) "ValueCount", (String)XtRInt, sizeof(int),
     Offset(value_count), (String)XtRImmediate, (XtPointer)0},
    {(String)ZelvNtext, (String) "Text", (String)XtRStringTable, sizeof(String *), Offset(text),
     (String)XtRImmediate, nullptr},
    {(String)ZelvNtextCount, (String) "TextCount", (String)XtRInt, sizeof(int), Offset(text_count),
     (String)XtRImmediate, (XtPointer)0},
    {(String)ZelvNviewPointX, (String) "ViewPointX", (String)kRDouble, sizeof(double),
     Offset(view_point_x), (String)XtRString, (XtPointer) "0.0"},
    {(String)ZelvNviewPointY, (String) "ViewPointY", (String)kRDouble, sizeof(double),
     Offset(view_point_y), (String)XtRString, (XtPointer) "0.0"},
    {(String)ZelvNviewPointZ, (String) "ViewPointZ", (String)kRDouble, sizeof(double),
     Offset(view_point_z), (String)XtRString, (XtPointer) "1.0"},
    {(String)ZelvNviewUpPointX, (String) "ViewUpPointX", (String)kRDouble, sizeof(double),
     Offset(view_up_point_x), (String)XtRString, (XtPointer) "0.0"},
    {(String)ZelvNviewUpPointY, (String) "ViewUpPointY", (String)kRDouble, sizeof(double),
     Offset(view_up_point_y), (String)XtRString, (XtPointer) "1.0"},
    {(String)ZelvNviewUpPointZ, (String) "ViewUpPointZ", (String)kRDouble, sizeof(double),
     Offset(view_up_point_z), (String)XtRString, (XtPointer) "0.0"},
    {(String)ZelvNviewReferencePointX, (String) "ViewReferencePointX", (String)kRDouble,
     sizeof(double), Offset(view_reference_point_x), (String)XtRString, (XtPointer) "0.0"},
    {(String)ZelvNviewReferencePointY, (String) "ViewReferencePointY", (String)kRDouble,
     sizeof(double), Offset(view_reference_point_y), (String)XtRString, (XtPointer) "0.0"},
    {(String)ZelvNviewReferencePointZ, (String) "ViewReferencePointZ", (String)kRDouble,
     sizeof(double), Offset(view_reference_point_z), (String)XtRString, (XtPointer) "0.0"},
    {(String)ZelvNviewWindowMinX, (String) "ViewWindowMinX", (String)kRDouble, sizeof(double),
     Offset(view_window_min_x), (String)XtRString, (XtPointer) "-0.5"},
    {(String)ZelvNviewWindowMinY, (String) "ViewWindowMinY", (String)kRDouble, sizeof(double),
     Offset(view_window_min_y), (String)XtRString, (XtPointer) "-0.5"},
    {(String)ZelvNviewWindowMaxX, (String) "ViewWindowMaxX", (String)kRDouble, sizeof(double),
     Offset(view_window_max_x), (String)XtRString, (XtPointer) "0.5"},
    {(String)ZelvNviewWindowMaxY, (String) "ViewWindowMaxY", (String)kRDouble, sizeof(double),
     Offset(view_window_max_y), (String)XtRString, (XtPointer) "0.5"},
    {(String)ZelvNfrontPlane, (String) "FrontPlane", (String)kRDouble, sizeof(double),
     Offset(front_plane), (String)XtRString, (XtPointer) "0.5"},
    {(String)ZelvNbackPlane, (String) "BackPlane", (String)kRDouble, sizeof(double),
     Offset(back_plane), (String)XtRString, (XtPointer) "-0.5"},
    {(String)ZelvNhueRegionCount, (String) "HueRegionCount", (String)XtRInt, sizeof(int),
     Offset(hue_region_count), (String)XtRImmediate, (XtPointer)8},
    {(String)ZelvNfirstHue, (String) "FirstHue", (String)kRDouble, sizeof(double),
     Offset(first_hue), (String)XtRString, (XtPointer) "0.0"},
    {(String)ZelvNlastHue, (String) "LastHue", (String)kRDouble, sizeof(double), Offset(last_hue),
     (String)XtRString, (XtPointer) "0.7"},
    {(String)ZelvNsaturation, (String) "Saturation", (String)kRDouble, sizeof(double),
     Offset(saturation), (String)XtRString, (XtPointer) "1.0"},
    {(String)ZelvNfontName, (String) "FontName", (String)kREnum, sizeof(int), Offset(font_name),
     (String)XtRImmediate, (XtPointer)3},
    {(String)ZelvNfontStyle, (String) "FontStyle", (String)kREnum, sizeof(int), Offset(font_style),
     (String)XtRImmediate, (XtPointer)0},
    {(String)ZelvNfontSize, (String) "FontSize", (String)XtRInt, sizeof(int), Offset(font_size),
     (String)XtRImmediate, (XtPointer)10},
    {(String)ZelvNactiveValue, (String) "ActiveValue", (String)XtRString, sizeof(String),
     Offset(active_value), (String)XtRString, (XtPointer) ""},
    {(String)ZelvNarrowType, (String) "ArrowType", (String)kREnum, sizeof(int), Offset(arrow_type),
     (String)XtRImmediate, (XtPointer)1},
    {(String)ZelvNminArrowLength, (String) "MinArrowLength", (String)kRDouble, sizeof(double),
     Offset(min_arrow_length), (String)XtRString, (XtPointer) "0.0"},
    {(String)ZelvNmaxArrowLength, (String) "MaxArrowLength", (String)kRDouble, sizeof(double),
     Offset(max_arrow_length), (String)XtRString, (XtPointer) "1.0"},
    {(String)ZelvNprinterType, (String) "PrinterType", (String)kREnum, sizeof(int),
     Offset(printer_type), (String)XtRImmediate, (XtPointer)1},
    {(String)ZelvNprinterWidth, (String) "PrinterWidth", (String)XtRInt, sizeof(int),
     Offset(printer_width), (String)XtRImmediate, (XtPointer)598},
    {(String)ZelvNprinterHeight, (String) "PrinterHeight", (String)XtRInt, sizeof(int),
     Offset(printer_height), (String)XtRImmediate, (XtPointer)842},
    {(String)ZelvNprinterCopies, (String) "PrinterCopies", (String)XtRInt, sizeof(int),
     Offset(printer_copies), (String)XtRImmediate, (XtPointer)1},
    {(String)ZelvNprinterLandscape, (String) "PrinterLandscape", (String)XtRBoolean,
     sizeof(Boolean), Offset(printer_landscape), (String)XtRImmediate, (XtPointer)True},
    {(String)ZelvNprinterAntialiasing, (String) "PrinterAntialiasing", (String)XtRInt, sizeof(int),
     Offset(printer_antialiasing), (String)XtRImmediate, (XtPointer)1},
    {(String)ZelvNshowHistory, (String) "ShowHistory", (String)XtRBoolean, sizeof(Boolean),
     Offset(show_history), (String)XtRImmediate, (XtPointer)False},
    {(String)ZelvNhistoryLabelCount, (String) "HistoryLabelCount", (String)XtRInt, sizeof(int),
     Offset(history_label_count), (String)XtRImmediate, (XtPointer)0},
    {(String)ZelvNhistorySignificance, (String) "HistorySignificance", (String)XtRInt, sizeof(int),
     Offset(history_significance), (String)XtRImmediate, (XtPointer)0},
    {(String)ZelvNlabel1, (String) "Label1", (String)XtRString, sizeof(String), Offset(label1),
     (String)XtRString, (XtPointer) ""},
    {(String)ZelvNlabel2, (String) "Label2", (String)XtRString, sizeof(String), Offset(label2),
     (String)XtRString, (XtPointer) ""},
    {(String)ZelvNshowText, (String) "ShowText", (String)XtRBoolean, sizeof(Boolean),
     Offset(show_text), (String)XtRImmediate, (XtPointer)True},
    {(String)ZelvNshowBase, (String) "ShowBase", (String)XtRBoolean, sizeof(Boolean),
     Offset(show_base), (String)XtRImmediate, (XtPointer)False},
    {(String)ZelvNshowValueName, (String) "ShowValueName", (String)XtRBoolean, sizeof(Boolean),
     Offset(show_value_name), (String)XtRImmediate, (XtPointer)False},
    {(String)ZelvNresizeCallback, XtCCallback, (String)XtRCallback, sizeof(XtCallbackList),
     Offset(resize_callback), (String)XtRImmediate, nullptr},
    {(String)ZelvNexposeCallback, XtCCallback, (String)XtRCallback, sizeof(XtCallbackList),
     Offset(expose_callback), (String)XtRImmediate, nullptr},
    {(String)ZelvNgeometriesChangedCallback, XtCCallback, (String)XtRCallback,
     sizeof(XtCallbackList), Offset(geometries_changed_callback), (String)XtRImmediate, nullptr},
    {(String)ZelvNvaluesChangedCallback, XtCCallback, (String)XtRCallback, sizeof(XtCallbackList),
     Offset(values_changed_callback), (String)XtRImmediate, nullptr},
    {(String)ZelvNtextChangedCallback, XtCCallback, (String)XtRCallback, sizeof(XtCallbackList),
     Offset(text_changed_callback), (String)XtRImmediate, nullptr},
    {(String)ZelvNdrawReadyCallback, XtCCallback, (String)XtRCallback, sizeof(XtCallbackList),
     Offset(draw_ready_callback), (String)XtRImmediate, nullptr},
};
#undef Offset

// Every live viewer widget, oldest first.
std::vector<Widget> &Viewers() {
  // A function-local static is constructed on first use, so the list does not depend on the order
  // in which static objects are initialised.
  static std::vector<Widget> viewers;
  return viewers;
}

// A plain cast without a check: the widget must be a viewer. Entry points that can receive some
// other widget go through KelmoPartOf instead.
KelmoPart &K(Widget w) { return reinterpret_cast<KelmoWidget>(w)->kelmo; }

// ---- resource converters

struct EnumWord {
  const char *word;
  int value;
};
// One table serves all the enumerated resources, so a number repeats under different words: EPS,
// LINE, TIMES_ROMAN and BOLD are all 1. The words themselves must stay unique, since the converter
// takes the first match and does not know which resource it is converting for.
const EnumWord kEnumWords[] = {
    {"EPS", 1},         {"PPM", 2},       {"LINE", 1},        {"BORDER", 2}, {"SHADE", 3},
    {"TIMES_ROMAN", 1}, {"HELVETICA", 2}, {"COURIER", 3},     {"SYMBOL", 4}, {"NORMAL", 0},
    {"BOLD", 1},        {"ITALIC", 2},    {"BOLD_ITALIC", 3},
};

// Hands a converted value back by the rules of Xt's new-style converters. If the caller supplies
// space, the value is written there; if that space is too small, the needed size is reported and
// the conversion fails. Without caller space the address of a static is returned.
template <typename T>
Boolean Deliver(XrmValuePtr to, T value) {
  // There is one static per type T, so a result delivered by address lasts only until the next
  // such conversion to the same type; the caller must copy it before then.
  static T result;
  if (to->addr) {
    if (to->size < sizeof(T)) {
      to->size = sizeof(T);
      return False;
    }
    *reinterpret_cast<T *>(to->addr) = value;
  } else {
    result = value;
    to->addr = reinterpret_cast<XPointer>(&result);
  }
  // Reached on both successful paths, so the caller learns the real size even when it offered a
  // larger buffer.
  to->size = sizeof(T);
  return True;
}

// Text that does not start with a number becomes 0.0, because atof reports no error, and so does a
// null address. The conversion therefore fails only when the destination is too small.
Boolean CvtStringToDouble(Display *, XrmValuePtr, Cardinal *, XrmValuePtr from, XrmValuePtr to,
                          XtPointer *) {
  const char *text = reinterpret_cast<const char *>(from->addr);
  return Deliver<double>(to, text ? atof(text) : 0.0);
}

// The comparison is exact and case-sensitive: "EPS" gives 1, while "eps" matches nothing. An
// unknown word or a null address raises a warning and returns False, which makes Xt fall back to
// the resource's default when it is filling a new widget.
Boolean CvtStringToEnum(Display *display, XrmValuePtr, Cardinal *, XrmValuePtr from, XrmValuePtr to,
                        XtPointer *) {
  const char *text = reinterpret_cast<const char *>(from->addr);
  for (const EnumWord &e : kEnumWords)
    if (text && strcmp(text, e.word) == 0) return Deliver<int>(to, e.value);
  XtAppWarning(XtDisplayToApplicationContext(display), (String) "cannot convert enum");
  return False;
}

// ---- helpers

char *CopyText(const char *text) { return text ? XtNewString(const_cast<char *>(text)) : nullptr; }

// Null equals only null here; a null text and an empty one count as different.
bool SameText(const char *a, const char *b) {
  if (!a || !b) return a == b;
  return strcmp(a, b) == 0;
}

// The view's name: the widget's address as an unsigned decimal number.
std::string ViewName(Widget w) {
  // A 64-bit address has at most 20 decimal digits, so 32 bytes hold it with its terminator. The
  // name is unique among live widgets and stays the same for a widget's whole life, which lets
  // DetachScene find the view that AttachScene made in a scene shared by several widgets.
  char buffer[32];
  snprintf(buffer, sizeof buffer, "%" PRIuPTR, reinterpret_cast<uintptr_t>(w));
  return buffer;
}

// Runs the callbacks registered under a resource name. The list argument is only tested for null;
// Xt finds the procedures by name, so the field and the name passed in must belong to the same
// resource.
void Call(Widget w, XtCallbackList list, const char *name, ZelvKelmoCallbackStruct *cbs) {
  if (list && XtHasCallbacks(w, const_cast<char *>(name)) == XtCallbackHasSome)
    XtCallCallbacks(w, const_cast<char *>(name), cbs);
}

// Whole-number settings are packed by ScWord into the pointer argument itself, while SetViewDouble
// passes the address of its value. A resource must be set through the form that the view expects
// for it.
void SetViewWord(Widget w, int resource, long value) {
  ScSetValue(K(w).view, resource, ScWord(value));
}

void SetViewDouble(Widget w, int resource, double value) {
  ScSetValue(K(w).view, resource, &value);
}

Boolean DrawWork(XtPointer client);

// The id of the scene's drawing procedure is kept in the scene rather than only in a widget, so
// widgets that share the scene see the same procedure and do not start a second one. Zero means
// that none is registered.
long WorkOf(ScScene *scene) {
  long id = 0;
  ScGetValue(scene, ScUSER_1, &id);
  return id;
}

// Removes the scene's drawing procedure whichever widget registered it. The registering widget's
// own work_id is left as it was, so that field alone does not prove that a procedure is still
// running; compare it with WorkOf first.
void RemoveWork(ScScene *scene) {
  const long id = WorkOf(scene);
  if (!id) return;
  XtRemoveWorkProc(static_cast<XtWorkProcId>(id));
  ScSetValue(scene, ScUSER_1, ScWord(0));
}

// A live viewer widget other than `w` that shows the scene, or null.
Widget OtherViewer(Widget w, ScScene *scene) {
  for (Widget v : Viewers())
    if (v != w && K(v).scene == scene && !v->core.being_destroyed) return v;
  return nullptr;
}

// Takes the widget's view out of its scene; the scene goes with its last
// view. A drawing procedure that this widget registered never outlives it:
// another widget of the scene takes the drawing over.
void DetachScene(Widget w) {
  KelmoPart &k = K(w);
  if (!k.scene) return;
  // A work_id can be left over from a procedure that another widget of the scene has since removed
  // or replaced. Only when it equals the id stored in the scene does the running procedure carry
  // this widget as its client data.
  const bool owned_work = k.work_id && WorkOf(k.scene) == static_cast<long>(k.work_id);
  if (owned_work) RemoveWork(k.scene);
  k.work_id = 0;
  ScDestroyObject(k.scene, ScVIEW, ViewName(w).c_str());
  k.view = nullptr;
  // The count is taken after this widget's view has gone. At zero no other view uses the scene, so
  // it is destroyed, and its procedure is removed first because DrawWork would otherwise call
  // ScUpdate on a scene that no longer exists.
  if (ScNumberOf(k.scene, ScVIEW) == 0) {
    RemoveWork(k.scene);
    ScDestroy(k.scene);
  } else if (owned_work) {
    // ZelvDrawStart does nothing while the scene still records a procedure, so this works only
    // because RemoveWork has already cleared the id above.
    if (Widget other = OtherViewer(w, k.scene)) ZelvDrawStart(other);
  }
  // Cleared last, since the search for another viewer compares against this pointer. A second call
  // then returns at once.
  k.scene = nullptr;
}

// Passes the widget's size to the view and reads the view's window back into the resource fields,
// so XtGetValues reports the window the view really uses. The view must exist already.
void SetSize(Widget w) {
  KelmoPart &k = K(w);
  ScSize size = {w->core.width, w->core.height};
  ScSetValue(k.view, ScViewSIZE, &size);
  ScWindow window;
  ScGetValue(k.view, ScViewWINDOW, &window);
  k.view_window_min_x = window.xmin;
  k.view_window_min_y = window.ymin;
  k.view_window_max_x = window.xmax;
  k.view_window_max_y = window.ymax;
}

// Gives the widget a scene and a fresh view in it. The scene of the source is shared when the
// source is another viewer that already has one; a null source, the widget itself or a widget of
// another class leads to a new scene. Detaching first does not endanger a shared scene, because
// the source's own view keeps it alive.
void AttachScene(Widget w) {
  KelmoPart &k = K(w);
  DetachScene(w);
  Widget source = k.source;
  if (source && source != w && XtIsSubclass(source, kelmoWidgetClass) && K(source).scene)
    k.scene = K(source).scene;
  else
    k.scene = ScCreate();
  k.view = static_cast<ScView *>(ScCreateObject(k.scene, ScVIEW, ViewName(w).c_str()));
  if (!k.view) ScFatal("Kelmo", "the widget's view cannot be made");
  // The new view has no X device yet. Clearing the flag makes the next Redisplay open one for it.
  k.device_opened = False;
  SetSize(w);
}

// Builds the view's colour table from the hue and saturation resources, then reads it back so that
// the fields hold what the view accepted. With the defaults the hue range is {8, 1, 0.0, 0.7} and
// the saturation range {1, 1, 1.0, 1.0}. Saturation has a single value, used as both first and
// last, so reading back its last is enough.
void SetColorTable(Widget w) {
  KelmoPart &k = K(w);
  ScColorTable t;
  t.levels = 256;
  t.hue = {k.hue_region_count, 1, k.first_hue, k.last_hue};
  t.saturation = {1, 1, k.saturation, k.saturation};
  t.value = {256, 1, 0.4, 1.0};
  ScSetValue(k.view, ScViewCOLOR_TABLE, &t);
  ScGetValue(k.view, ScViewCOLOR_TABLE, &t);
  k.hue_region_count = t.hue.min_levels;
  k.first_hue = t.hue.first;
  k.last_hue = t.hue.last;
  k.saturation = t.saturation.last;
}

void SetFont(Widget w) {
  KelmoPart &k = K(w);
  ScFontSpec font = {k.font_name, k.font_size, k.font_style};
  ScSetValue(k.view, ScViewFONT, &font);
}

// A name list the widget made, freed.
void FreeList(String **list, int *count) {
  // The count must be the one that came with the list, since each name is freed separately before
  // the array. A null list is accepted, and the null and zero left behind make a repeated call
  // harmless.
  for (int i = 0; *list && i < *count; i++) free((*list)[i]);
  free(*list);
  *list = nullptr;
  *count = 0;
}

// Rebuilds one name list from the scene: the widget frees only the lists
// it made itself.
void RebuildList(Widget w, int type, String **list, int *count, String **own, int *own_count) {
  // The public field and the private one end up with the same pointer, so this also frees the
  // array that a caller got earlier from XtGetValues or from a callback. Such a list must not be
  // used after the next rebuild. A list that the caller set as a resource is merely replaced, not
  // freed.
  FreeList(own, own_count);
  *own = ScGetNames(K(w).scene, type, own_count);
  *list = *own;
  *count = *own_count;
}

void KelmoClear(Widget w);
int KelmoRead(Widget w, FILE *stream);

// Loads the scene file named by `geometryFile`; one that does not open is
// ignored, and so is a place that holds no plain file (a FIFO is never
// waited on).
void LoadGeometryFile(Widget w) {
  KelmoPart &k = K(w);
  if (!k.geometry_file || !k.geometry_file[0]) return;
  // The file is opened before anything is cleared, so a name that cannot be opened leaves the
  // present scene untouched.
  FILE *f = quonfile::FopenPlainFile(k.geometry_file);
  if (!f) return;
  // While the file is read, the scene's file path is the directory of the file, with its slash.
  // For "scenes/box.dat" the slash is at index 6, so 7 characters are kept, giving "scenes/". A
  // name without a slash leaves the current path in force.
  if (const char *slash = strrchr(k.geometry_file, '/')) {
    std::string dir(k.geometry_file, slash + 1 - k.geometry_file);
    ScSetValue(k.scene, ScSceneFILE_PATH, const_cast<char *>(dir.c_str()));
  }
  KelmoClear(w);
  KelmoRead(w, f);
  // Puts the path of the resource back, so later reads through ZelvRead do not go on using this
  // file's directory.
  ScSetValue(k.scene, ScSceneFILE_PATH, k.file_path);
  fclose(f);
}

// ---- class methods

void KelmoClear(Widget w) {
  KelmoPart &k = K(w);
  // The lists change while objects go: work on copies of the names.
  std::vector<std::string> geometries, texts;
  // Null entries and a null list are skipped, because these fields can hold a list that the caller
  // supplied.
  for (int i = 0; k.geometries && i < k.geometry_count; i++)
    if (k.geometries[i]) geometries.push_back(k.geometries[i]);
  for (int i = 0; k.text && i < k.text_count; i++)
    if (k.text[i]) texts.push_back(k.text[i]);
  for (const std::string &name : geometries) ScDestroyObject(k.scene, ScGEOMETRY, name.c_str());
  for (const std::string &name : texts) ScDestroyObject(k.scene, ScTEXT, name.c_str());
  // The lists are rebuilt before drawing starts again, so the changed callbacks report the emptied
  // scene. Objects are removed from the scene itself, hence from every widget that shares it, but
  // only this widget's lists are refreshed here.
  ZelvUpdateGeometries(w);
  ZelvUpdateValues(w);
  ZelvUpdateText(w);
  ZelvDrawPreview(w);
  ZelvDrawStart(w);
}

// The lists are rebuilt and the drawing restarted whatever the result, so they match the scene
// even if the read stopped part way. The caller keeps ownership of the stream.
int KelmoRead(Widget w, FILE *stream) {
  const int result = ScReadScene(K(w).scene, stream);
  ZelvUpdateGeometries(w);
  ZelvUpdateValues(w);
  ZelvUpdateText(w);
  ZelvDrawPreview(w);
  ZelvDrawStart(w);
  return result;
}

int KelmoWrite(Widget w, FILE *stream) { return ScWriteScene(K(w).scene, stream); }

// Copies the printer resources to the view just before printing, which is why SetValues has no
// branch for them: a change takes effect at the next print. Printer type 1 selects EPS and any
// other value PPM.
int KelmoPrint(Widget w, FILE *stream) {
  KelmoPart &k = K(w);
  ScPrinterSettings settings;
  settings.target = k.printer_type == 1 ? ScTARGET_EPS : ScTARGET_PPM;
  settings.width = k.printer_width;
  settings.height = k.printer_height;
  settings.landscape = k.printer_landscape ? 1 : 0;
  settings.antialias = k.printer_antialiasing;
  settings.copies = k.printer_copies;
  ScSetValue(k.view, ScViewPRINTER, &settings);
  return ScPrint(k.scene, k.view, stream);
}

// ---- core methods

void ClassInitialize() {
  XtSetTypeConverter(XtRString, kRDouble, CvtStringToDouble, nullptr, 0, XtCacheNone, nullptr);
  XtSetTypeConverter(XtRString, kREnum, CvtStringToEnum, nullptr, 0, XtCacheNone, nullptr);
}

// Xt calls this for the class itself and again for each subclass, superclass first. A subclass
// that puts the inherit token in a method slot gets its superclass's procedure, which is already
// resolved by then. A null slot stays null, and the public functions test for that.
void ClassPartInitialize(WidgetClass wc) {
  KelmoClassPart &c = reinterpret_cast<KelmoClassRec *>(wc)->kelmo_class;
  // The superclass here is Core, whose class record has no viewer part to copy from.
  if (wc == kelmoWidgetClass) return;
  const KelmoClassPart &super =
      reinterpret_cast<KelmoClassRec *>(wc->core_class.superclass)->kelmo_class;
  const XtProc inherit = _XtInherit;
  if (reinterpret_cast<XtProc>(c.clear) == inherit) c.clear = super.clear;
  if (reinterpret_cast<XtProc>(c.read) == inherit) c.read = super.read;
  if (reinterpret_cast<XtProc>(c.write) == inherit) c.write = super.write;
  if (reinterpret_cast<XtProc>(c.print) == inherit) c.print = super.print;
}

// Every view setting of the widget, in the order the view takes them.
void ApplyViewSettings(Widget w) {
  KelmoPart &k = K(w);
  SetViewWord(w, ScViewDRAW_MODE, k.monochrome ? 1 : 3);
  SetViewDouble(w, ScViewREACTION, k.reaction);
  ZelvSetView(w);
  SetColorTable(w);
  SetFont(w);
  ScSetValue(k.view, ScViewVALUE_NAME, k.active_value);
  SetViewWord(w, ScViewARROW_TYPE, k.arrow_type);
  SetViewDouble(w, ScViewMIN_ARROW, k.min_arrow_length);
  SetViewDouble(w, ScViewMAX_ARROW, k.max_arrow_length);
  SetViewWord(w, ScViewSHOW_HISTORY, k.show_history ? 1 : 0);
  SetViewWord(w, ScViewLABEL_COUNT, k.history_label_count);
  SetViewWord(w, ScViewSIGNIFICANCE, k.history_significance);
  ScSetValue(k.view, ScViewLABEL_1, k.label1);
  ScSetValue(k.view, ScViewLABEL_2, k.label2);
  SetViewWord(w, ScViewSHOW_TEXT, k.show_text ? 1 : 0);
  SetViewWord(w, ScViewSHOW_BASE, k.show_base ? 1 : 0);
  SetViewWord(w, ScViewSHOW_VALUE_NAME, k.show_value_name ? 1 : 0);
}

// Sets up the record in an order the later steps rely on: private fields are cleared, the scene
// and view are made, the file path is set before the scene file is read, and the settings and name
// lists follow once there is a scene to work on.
void Initialize(Widget request, Widget neww, ArgList, Cardinal *) {
  KelmoPart &k = K(neww);
  // A zero size means that nobody asked for one; 100 is used because X does not allow a window of
  // zero width or height.
  if (request->core.width == 0) neww->core.width = 100;
  if (request->core.height == 0) neww->core.height = 100;
  Display *display = XtDisplay(neww);
  neww->core.background_pixel = BlackPixelOfScreen(ScreenOfDisplay(display, 0));
  // The widget keeps copies of its texts.
  k.file_path = CopyText(k.file_path);
  k.geometry_file = CopyText(k.geometry_file);
  k.active_value = CopyText(k.active_value);
  k.label1 = CopyText(k.label1);
  k.label2 = CopyText(k.label2);
  // AttachScene begins by detaching, and DetachScene takes a null scene to mean that there is
  // nothing to undo. Without this the uninitialised pointer would be followed.
  k.scene = nullptr;
  k.view = nullptr;
  k.work_id = 0;
  // These must be null before the first rebuild, because RebuildList frees the previous own list
  // before it fetches a new one.
  k.own_geometries = k.own_values = k.own_text = nullptr;
  k.own_geometry_count = k.own_value_count = k.own_text_count = 0;
  Viewers().push_back(neww);
  DevViewerInitialized(neww);
  AttachScene(neww);
  ScSetValue(k.scene, ScSceneFILE_PATH, k.file_path);
  LoadGeometryFile(neww);
  ApplyViewSettings(neww);
  ZelvUpdateGeometries(neww);
  ZelvUpdateValues(neww);
  ZelvUpdateText(neww);
}

void Destroy(Widget w) {
  KelmoPart &k = K(w);
  // Comes first, while the view and the viewer list are still intact, because it may hand the
  // drawing over to another widget from that list.
  DetachScene(w);
  std::vector<Widget> &viewers = Viewers();
  // Erasing moves the next element into the freed place, so the index steps back to look at that
  // place again. At index 0 the unsigned value wraps round and the loop's increment brings it back
  // to 0.
  for (size_t i = 0; i < viewers.size(); i++)
    if (viewers[i] == w) viewers.erase(viewers.begin() + static_cast<long>(i--));
  // The devices never read resources through a destroyed widget.
  if (devResourceWidget == w) DevSetResourceWidget(viewers.empty() ? nullptr : viewers.back());
  FreeList(&k.own_geometries, &k.own_geometry_count);
  FreeList(&k.own_values, &k.own_value_count);
  FreeList(&k.own_text, &k.own_text_count);
  // These are the widget's own copies, made in Initialize or TakeText. XtFree accepts null, so
  // texts that were null need no test.
  XtFree(k.file_path);
  XtFree(k.geometry_file);
  XtFree(k.active_value);
  XtFree(k.label1);
  XtFree(k.label2);
}

// Xt calls this after the widget's size has changed. The view gets the new size first, so the
// preview and the callbacks that follow see the adjusted window.
void Resize(Widget w) {
  SetSize(w);
  ZelvDrawPreview(w);
  ZelvKelmoCallbackStruct cbs;
  memset(&cbs, 0, sizeof cbs);
  cbs.reason = ZelvCR_RESIZE;
  cbs.width = w->core.width;
  cbs.height = w->core.height;
  Call(w, K(w).resize_callback, ZelvNresizeCallback, &cbs);
}

void Redisplay(Widget w, XEvent *event, Region) {
  KelmoPart &k = K(w);
  // Before realisation XtWindow gives no window that the device could be opened on.
  if (!XtIsRealized(w) || w->core.being_destroyed) return;
  // The device is opened once for each view, at its first exposure. This comes before the
  // visibility test, so even a fully covered widget gets its device.
  if (!k.device_opened) {
    ScDeviceInfo info;
    memset(&info, 0, sizeof info);
    info.target = ScTARGET_X;
    info.display = XtDisplay(w);
    info.name = DisplayString(XtDisplay(w));
    info.window = XtWindow(w);
    ScSetValue(k.view, ScViewDEVICE, &info);
    k.device_opened = True;
  }
  // Xt keeps this flag up to date because the class record sets visible_interest.
  if (!w->core.visible) return;
  // Without an Expose event the whole widget is refreshed. With one, only the exposed rectangle
  // is; since the class compresses series of exposures, Xt passes an event whose rectangle
  // encloses the whole series.
  ScArea area = {0, 0, w->core.width, w->core.height};
  if (event && event->type == Expose)
    area = {event->xexpose.x, event->xexpose.y, event->xexpose.width, event->xexpose.height};
  ScSetValue(k.view, ScViewREFRESH_AREA, &area);
  ScSetValue(k.scene, ScSceneACTIVE_VIEW, k.view);
  // Only registers the procedure. Xt runs work procedures when no input is waiting, so the expose
  // callbacks below are called before the first drawing step.
  ZelvDrawStart(w);
  ZelvKelmoCallbackStruct cbs;
  memset(&cbs, 0, sizeof cbs);
  cbs.reason = ZelvCR_EXPOSE;
  cbs.event = event;
  cbs.x = area.x;
  cbs.y = area.y;
  cbs.width = area.width;
  cbs.height = area.height;
  Call(w, k.expose_callback, ZelvNexposeCallback, &cbs);
}

// A text resource that Xt replaced with the caller's: the widget takes a
// copy and lets its old one go; answers whether the contents changed.
bool TakeText(String *old_text, String *new_text) {
  // The same pointer means that the caller did not set this resource, so the widget's copy simply
  // stays.
  if (*new_text == *old_text) return false;
  // Compared before the old copy is freed. Setting a text to an equal one still swaps the storage
  // but answers false, so for instance the same geometry file name does not load the file again.
  const bool changed = !SameText(*old_text, *new_text);
  *new_text = CopyText(*new_text);
  XtFree(*old_text);
  return changed;
}

// Xt passes the previous values in old, a copy of the record, and the live widget in neww. Each
// difference is passed on to the view, and a True result makes Xt clear the window, which brings
// an exposure and so Redisplay.
Boolean SetValues(Widget old, Widget request, Widget neww, ArgList, Cardinal *) {
  (void)request;
  KelmoPart &o = K(old);
  KelmoPart &k = K(neww);
  Boolean redisplay = False;
  // All five texts are taken over before any is used. Otherwise the record would keep pointers to
  // the caller's memory, which Destroy would later free. The old copies may be gone after this, so
  // the code below tests these flags and never the texts in the old record.
  const bool path_changed = TakeText(&o.file_path, &k.file_path);
  const bool file_changed = TakeText(&o.geometry_file, &k.geometry_file);
  const bool value_changed = TakeText(&o.active_value, &k.active_value);
  const bool label1_changed = TakeText(&o.label1, &k.label1);
  const bool label2_changed = TakeText(&o.label2, &k.label2);

  if (old->core.width != neww->core.width || old->core.height != neww->core.height) SetSize(neww);
  if (o.source != k.source) {
    AttachScene(neww);
    redisplay = True;
  }
  if (path_changed) ScSetValue(k.scene, ScSceneFILE_PATH, k.file_path);
  if (file_changed) {
    LoadGeometryFile(neww);
    redisplay = True;
  }
  if (o.monochrome != k.monochrome) {
    SetViewWord(neww, ScViewDRAW_MODE, k.monochrome ? 1 : 3);
    redisplay = True;
  }
  if (o.reaction != k.reaction) SetViewDouble(neww, ScViewREACTION, k.reaction);
  // Walks the view settings as one array, starting at view_point_x. This needs that field and the
  // fourteen after it to be doubles declared in a row; a field of another type put among them
  // would break the comparison.
  const double *od = &o.view_point_x, *nd = &k.view_point_x;
  bool view_changed = false;
  for (int i = 0; i < 15; i++) view_changed = view_changed || od[i] != nd[i];
  // A changed view is drawn at once as a preview and then completed by the work procedure, instead
  // of asking Xt for a redisplay.
  if (view_changed) {
    ZelvSetView(neww);
    ZelvDrawPreview(neww);
    ZelvDrawStart(neww);
  }
  if (o.hue_region_count != k.hue_region_count || o.first_hue != k.first_hue ||
      o.last_hue != k.last_hue || o.saturation != k.saturation) {
    SetColorTable(neww);
    redisplay = True;
  }
  if (o.font_name != k.font_name || o.font_style != k.font_style || o.font_size != k.font_size) {
    SetFont(neww);
    redisplay = True;
  }
  if (value_changed) {
    ScSetValue(k.view, ScViewVALUE_NAME, k.active_value);
    redisplay = True;
  }
  // Settings that fit in a word and need nothing more than a redisplay. A new one of this kind
  // takes a single row here, plus its line in ApplyViewSettings for the initial value.
  struct {
    bool changed;
    int resource;
    long value;
  } const words[] = {
      {o.arrow_type != k.arrow_type, ScViewARROW_TYPE, k.arrow_type},
      {o.show_history != k.show_history, ScViewSHOW_HISTORY, k.show_history ? 1 : 0},
      {o.history_label_count != k.history_label_count, ScViewLABEL_COUNT, k.history_label_count},
      {o.history_significance != k.history_significance, ScViewSIGNIFICANCE,
       k.history_significance},
      {o.show_text != k.show_text, ScViewSHOW_TEXT, k.show_text ? 1 : 0},
      {o.show_base != k.show_base, ScViewSHOW_BASE, k.show_base ? 1 : 0},
      {o.show_value_name != k.show_value_name, ScViewSHOW_VALUE_NAME, k.show_value_name ? 1 : 0},
  };
  for (const auto &word : words)
    if (word.changed) {
      SetViewWord(neww, word.resource, word.value);
      redisplay = True;
    }
  if (o.min_arrow_length != k.min_arrow_length) {
    SetViewDouble(neww, ScViewMIN_ARROW, k.min_arrow_length);
    redisplay = True;
  }
  if (o.max_arrow_length != k.max_arrow_length) {
    SetViewDouble(neww, ScViewMAX_ARROW, k.max_arrow_length);
    redisplay = True;
  }
  if (label1_changed) {
    ScSetValue(k.view, ScViewLABEL_1, k.label1);
    redisplay = True;
  }
  if (label2_changed) {
    ScSetValue(k.view, ScViewLABEL_2, k.label2);
    redisplay = True;
  }
  // Another source or another file can change all the names in the scene, so all three lists are
  // then rebuilt. Otherwise a list is rebuilt only if the caller set it or its count, which
  // replaces the caller's value with the scene's real names.
  const bool scene_changed = o.source != k.source || file_changed;
  if (scene_changed || o.geometries != k.geometries || o.geometry_count != k.geometry_count)
    ZelvUpdateGeometries(neww);
  if (scene_changed || o.values != k.values || o.value_count != k.value_count)
    ZelvUpdateValues(neww);
  if (scene_changed || o.text != k.text || o.text_count != k.text_count) ZelvUpdateText(neww);
  return redisplay;
}

// The drawing procedure of a scene: one step per call.
Boolean DrawWork(XtPointer client) {
  Widget w = static_cast<Widget>(client);
  KelmoPart &k = K(w);
  if (w->core.being_destroyed) {
    // The scene's record is cleared only if it still names this procedure, so that the id of a
    // procedure registered by another widget is not lost.
    if (k.scene && WorkOf(k.scene) == static_cast<long>(k.work_id))
      ScSetValue(k.scene, ScUSER_1, ScWord(0));
    k.work_id = 0;
    return True;
  }
  if (ScUpdate(k.scene) == 0) return False;
  // Both ids are cleared before the callbacks run, so a callback that calls ZelvDrawStart finds no
  // procedure recorded and can register a new one. No RemoveWork is needed, since returning True
  // removes this one.
  ScSetValue(k.scene, ScUSER_1, ScWord(0));
  k.work_id = 0;
  ZelvKelmoCallbackStruct cbs;
  memset(&cbs, 0, sizeof cbs);
  cbs.reason = ZelvCR_DRAW_READY;
  Call(w, k.draw_ready_callback, ZelvNdrawReadyCallback, &cbs);
  return True;
}

}  // namespace

extern "C" {

// Null entries in the Core part mean that the class adds nothing there, and the XtInherit values
// take over Core's procedures. The second part holds the four methods that a subclass can replace
// or inherit; the public functions reach them through the class of the widget.
KelmoClassRec kelmoClassRec = {
    {
        /* superclass */ (WidgetClass)&widgetClassRec,
        /* class_name */ (String) "Kelmo",
        /* widget_size */ sizeof(KelmoRec),
        /* class_initialize */ ClassInitialize,
        /* class_part_initialize */ ClassPartInitialize,
        /* class_inited */ False,
        /* initialize */ Initialize,
        /* initialize_hook */ nullptr,
        /* realize */ XtInheritRealize,
        /* actions */ nullptr,
        /* num_actions */ 0,
        /* resources */ g_resources,
        /* num_resources */ XtNumber(g_resources),
        /* xrm_class */ NULLQUARK,
        /* compress_motion */ True,
        /* compress_exposure */ XtExposeCompressSeries,
        /* compress_enterleave */ True,
        /* visible_interest */ True,
        /* destroy */ Destroy,
        /* resize */ Resize,
        /* expose */ Redisplay,
        /* set_values */ SetValues,
        /* set_values_hook */ nullptr,
        /* set_values_almost */ XtInheritSetValuesAlmost,
        /* get_values_hook */ nullptr,
        /* accept_focus */ nullptr,
        /* version */ XtVersion,
        /* callback_private */ nullptr,
        /* tm_table */ nullptr,
        /* query_geometry */ nullptr,
        /* display_accelerator */ nullptr,
        /* extension */ nullptr,
    },
    {
        /* clear */ KelmoClear,
        /* read */ KelmoRead,
        /* write */ KelmoWrite,
        /* print */ KelmoPrint,
    },
};

WidgetClass kelmoWidgetClass = (WidgetClass)&kelmoClassRec;

// The widget is created unmanaged, as XtCreateWidget does, so the caller still has to manage it
// before it appears.
Widget ZelvCreateKelmo(Widget parent, char *name, ArgList args, Cardinal num_args) {
  return XtCreateWidget(name, kelmoWidgetClass, parent, args, num_args);
}

// Looks in the record of the widget's actual class, so a subclass's own method is the one called.
// Null, or a widget that is no viewer, gives null, and the functions below then do nothing or
// return 0.
static KelmoClassPart *MethodsOf(Widget w) {
  if (!KelmoPartOf(w)) return nullptr;
  return &reinterpret_cast<KelmoClassRec *>(XtClass(w))->kelmo_class;
}

void ZelvClear(Widget w) {
  KelmoClassPart *c = MethodsOf(w);
  if (c && c->clear) c->clear(w);
}

int ZelvRead(Widget w, FILE *stream) {
  KelmoClassPart *c = MethodsOf(w);
  return c && c->read ? c->read(w, stream) : 0;
}

int ZelvWrite(Widget w, FILE *stream) {
  KelmoClassPart *c = MethodsOf(w);
  return c && c->write ? c->write(w, stream) : 0;
}

int ZelvPrint(Widget w, FILE *stream) {
  KelmoClassPart *c = MethodsOf(w);
  return c && c->print ? c->print(w, stream) : 0;
}

// Draws the scene at once with a single update in draw mode 1, then restores the mode that the
// view had. The drawing procedure is removed first and not put back, so the scene is not drawn in
// its own mode until ZelvDrawStart is called.
void ZelvDrawPreview(Widget w) {
  KelmoPart *k = KelmoPartOf(w);
  if (!k) return;
  RemoveWork(k->scene);
  int mode = 0;
  ScGetValue(k->view, ScViewDRAW_MODE, &mode);
  ScSetValue(k->view, ScViewDRAW_MODE, ScWord(1));
  ScUpdate(k->scene);
  ScSetValue(k->view, ScViewDRAW_MODE, ScWord(mode));
}

void ZelvDrawStop(Widget w) {
  if (KelmoPart *k = KelmoPartOf(w)) RemoveWork(k->scene);
}

// Does nothing if the scene already has a procedure, even one that another widget registered: a
// single procedure updates the scene for all its views. The id is recorded in the widget and in
// the scene, so that DetachScene can tell whose it is.
void ZelvDrawStart(Widget w) {
  KelmoPart *k = KelmoPartOf(w);
  if (!k || WorkOf(k->scene) != 0) return;
  k->work_id = XtAppAddWorkProc(XtWidgetToApplicationContext(w), DrawWork, w);
  ScSetValue(k->scene, ScUSER_1, ScWord(static_cast<long>(k->work_id)));
}

// Finishes the drawing before returning, running the steps that DrawWork would have spread over
// idle time. The procedure is removed first, as nothing is left for it to do. The draw-ready
// callbacks are not called from here; only DrawWork calls them.
void ZelvDrawComplete(Widget w) {
  KelmoPart *k = KelmoPartOf(w);
  if (!k) return;
  RemoveWork(k->scene);
  while (ScUpdate(k->scene) == 0) {
  }
}

// Copies the view point, up vector, reference point and window to the view, and reads the window
// back in case the view adjusted it. It draws nothing itself; SetValues follows it with a preview
// and ZelvDrawStart.
void ZelvSetView(Widget w) {
  KelmoPart *k = KelmoPartOf(w);
  if (!k) return;
  VxVector vp = {k->view_point_x, k->view_point_y, k->view_point_z};
  VxVector up = {k->view_up_point_x, k->view_up_point_y, k->view_up_point_z};
  VxVector ref = {k->view_reference_point_x, k->view_reference_point_y, k->view_reference_point_z};
  ScWindow window = {k->view_window_min_x, k->view_window_min_y, k->view_window_max_x,
                     k->view_window_max_y};
  ScSetValue(k->view, ScViewVIEW_POINT, &vp);
  ScSetValue(k->view, ScViewUP, &up);
  ScSetValue(k->view, ScViewREFERENCE_POINT, &ref);
  ScSetValue(k->view, ScViewWINDOW, &window);
  ScGetValue(k->view, ScViewWINDOW, &window);
  k->view_window_min_x = window.xmin;
  k->view_window_min_y = window.ymin;
  k->view_window_max_x = window.xmax;
  k->view_window_max_y = window.ymax;
}

// Refreshes the list of this widget only and then tells its callbacks; another widget sharing the
// scene needs a call of its own. The callbacks receive the widget's own array, not a copy, and
// must not free it.
void ZelvUpdateGeometries(Widget w) {
  KelmoPart *k = KelmoPartOf(w);
  if (!k) return;
  RebuildList(w, ScGEOMETRY, &k->geometries, &k->geometry_count, &k->own_geometries,
              &k->own_geometry_count);
  ZelvKelmoCallbackStruct cbs;
  memset(&cbs, 0, sizeof cbs);
  cbs.reason = ZelvCR_GEOMETRIES_CHANGED;
  cbs.geometries = k->geometries;
  cbs.geometry_count = k->geometry_count;
  Call(w, k->geometries_changed_callback, ZelvNgeometriesChangedCallback, &cbs);
}

void ZelvUpdateValues(Widget w) {
  KelmoPart *k = KelmoPartOf(w);
  if (!k) return;
  RebuildList(w, ScVALUE, &k->values, &k->value_count, &k->own_values, &k->own_value_count);
  ZelvKelmoCallbackStruct cbs;
  memset(&cbs, 0, sizeof cbs);
  cbs.reason = ZelvCR_VALUES_CHANGED;
  cbs.values = k->values;
  cbs.value_count = k->value_count;
  Call(w, k->values_changed_callback, ZelvNvaluesChangedCallback, &cbs);
}

void ZelvUpdateText(Widget w) {
  KelmoPart *k = KelmoPartOf(w);
  if (!k) return;
  RebuildList(w, ScTEXT, &k->text, &k->text_count, &k->own_text, &k->own_text_count);
  ZelvKelmoCallbackStruct cbs;
  memset(&cbs, 0, sizeof cbs);
  cbs.reason = ZelvCR_TEXT_CHANGED;
  cbs.text = k->text;
  cbs.text_count = k->text_count;
  Call(w, k->text_changed_callback, ZelvNtextChangedCallback, &cbs);
}

}  // extern "C"

namespace zelv {

// The checked way from any widget to its viewer part. Null is tested first because XtIsSubclass
// needs a real widget, and instances of subclasses are accepted too.
KelmoPart *KelmoPartOf(Widget w) {
  if (!w || !XtIsSubclass(w, kelmoWidgetClass)) return nullptr;
  return &K(w);
}

}  // namespace zelv
