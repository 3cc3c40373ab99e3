// The scene object of the 3-D library and the reporting helpers that every
// module of the library uses: warnings, fatal errors and assertions.
//
// A scene owns the geometries, views and texts of one model, maps the model
// into the unit cube and draws it step by step into its views: ScUpdate
// draws one step per call until it answers 1.
#pragma once
#include <cstdio>

#include "Vx.h"

namespace zelv {

struct ScScene;
struct ScList;
struct ScView;

// Object types of a scene; values only count them.
enum ScObjectType { ScGEOMETRY = 1, ScVIEW = 2, ScTEXT = 3, ScSCENE = 4, ScVALUE = 5 };

// The head with which every geometry, view, text and the scene begin.
struct ScObject {
  ScScene *scene;  // owning scene; null for the scene itself
  int type;        // ScObjectType
  char *name;      // own copy
  long user_1;     // resource 1, initially 0
  long user_2;     // resource 2, initially 1
};

// The root of the model.
struct ScScene {
  ScObject head;
  ScList *geometries, *views, *texts;
  VxMatrix norm;      // world to the normalised model
  int restart;        // a new drawing cycle must start
  int views_changed;  // every view is drawn in the next cycle
  int pending;        // views still to visit in this cycle
  ScView *current;    // the view being drawn
  ScView *active;     // drawn first in every cycle (resource 4000)
  int value_known;    // the value range below holds
  double value_min, value_max;
  int first_pass;   // the current view is the active view of this cycle
  char *file_path;  // resource 4001: prefix of included geometry files
};

// Resource ids of the scene and of every object.
enum ScSceneResource {
  ScUSER_1 = 1,
  ScUSER_2 = 2,
  ScNAME = 3,
  ScSceneACTIVE_VIEW = 4000,
  ScSceneFILE_PATH = 4001,
};

ScScene *ScCreate();
void ScDestroy(ScScene *scene);
// A new geometry, view or text (types 1-3) of that name; null when the name
// is taken or for another type.
void *ScCreateObject(ScScene *scene, int type, const char *name);
void ScDestroyObject(ScScene *scene, int type, const char *name);
// Types 1-3: the number of objects; 5: the number of value names.
int ScNumberOf(ScScene *scene, int type);
// New copies of the names (values: "---" first); the caller frees every
// text and the array.
char **ScGetNames(ScScene *scene, int type, int *count);
void *ScFindObject(ScScene *scene, int type, const char *name);
// Sets a resource of a scene, geometry, view or text and marks what must be
// drawn again; 1 done, 0 refused. Words go by value, records by address.
int ScSetValue(void *object, int resource, void *value);
// Writes a resource through `out`; an unknown scene id writes nothing.
void ScGetValue(void *object, int resource, void *out);
// Sets the resource on every object of a type; the AND of the results.
int ScTypeSetValue(ScScene *scene, int type, int resource, void *value);
// One drawing step: 0 while work remains, 1 when nothing is left to draw.
int ScUpdate(ScScene *scene);
// Draws the scene once through a temporary view named "printer" with the
// print settings of `view` into `stream`; 1 done, 0 not possible.
int ScPrint(ScScene *scene, ScView *view, FILE *stream);

// A word passed by value through a resource argument, and back.
inline void *ScWord(long value) { return reinterpret_cast<void *>(value); }
inline int ScWordInt(void *arg) { return static_cast<int>(reinterpret_cast<long>(arg)); }

// Prints "scene warning: <operation>: <message>" to standard error.
void ScWarning(const char *operation, const char *message);

// Prints "scene fatal error: <operation>: <message>" to standard error and
// ends the program with status 1.
[[noreturn]] void ScFatal(const char *operation, const char *message);

// A violated precondition: prints the operation and the condition to
// standard error and aborts. Reached only through SC_ASSERT.
[[noreturn]] void ScAssertFailed(const char *operation, const char *condition);

// The library's message for a constructor that finds no memory.
extern const char kScNoMemory[];

}  // namespace zelv

// Checks a precondition of `operation` in every build type; the message
// names the operation and the condition as written.
#define SC_ASSERT(operation, condition) \
  ((condition) ? (void)0 : ::zelv::ScAssertFailed(operation, #condition))
