// Helpers of the viewer widget tests: a small scene file, widgets created
// under the test form, and the callbacks they count.
#pragma once
#include <X11/StringDefs.h>
#include <Zelv/Scene.h>

#include <cstring>
#include <string>
#include <vector>

#include "scene3d/KelmoP.h"
#include "support/files.h"
#include "support/xtest.h"

namespace viewertest {

// A quadrilateral and a triangle with a value and a text.
constexpr char kScene[] =
    "BEGIN_GEOMETRY plate\nMODE FILLED\nHUE .3\nKNOTS\n{\n1,0,0,0\n2,1,0,0\n3,1,1,0\n4,0,1,0\n}\n"
    "ELEMENTS\n{\n1,2,1,2,3,4\n}\nEND_GEOMETRY\n"
    "BEGIN_GEOMETRY tri\nKNOTS\n{\n1,0,0,1\n2,1,0,1\n3,0,1,1\n}\nELEMENTS\n{\n1,2,1,2,3\n}\n"
    "END_GEOMETRY\n"
    "BEGIN_VALUE T\nTYPE ELEMENT_SCALAR\nGEOMETRY plate\n{\n1,5,6,7,8\n}\nEND_VALUE\n"
    "BEGIN_TEXT title\nSTRING Plate\nEND_TEXT\n";

inline std::string WriteScene(const quontest::TempDir &dir, const std::string &name,
                              const std::string &text = kScene) {
  quontest::WriteBytes(dir.File(name), quontest::Bytes(text.begin(), text.end()));
  return dir.File(name);
}

inline zelv::ScScene *SceneOf(Widget w) { return zelv::KelmoPartOf(w)->scene; }

inline long DrawingOf(Widget w) {
  long id = 0;
  zelv::ScGetValue(SceneOf(w), zelv::ScUSER_1, &id);
  return id;
}

inline double GetDouble(Widget w, const char *name) {
  double d = 0;
  XtVaGetValues(w, name, &d, nullptr);
  return d;
}

// A double resource travels in the argument's own bits (it has the size
// of an XtArgVal).
inline Arg DoubleArg(const char *name, double d) {
  static_assert(sizeof(double) == sizeof(XtArgVal), "double in an XtArgVal");
  Arg a;
  a.name = const_cast<char *>(name);
  memcpy(&a.value, &d, sizeof d);
  return a;
}

inline void SetDouble(Widget w, const char *name, double d) {
  Arg a = DoubleArg(name, d);
  XtSetValues(w, &a, 1);
}

// Counts the calls of a callback with their reasons.
struct Counter {
  std::vector<int> reasons;
  std::vector<ZelvKelmoCallbackStruct> calls;
  static void Note(Widget, XtPointer client, XtPointer call) {
    Counter *c = static_cast<Counter *>(client);
    ZelvKelmoCallbackStruct *cbs = static_cast<ZelvKelmoCallbackStruct *>(call);
    c->reasons.push_back(cbs->reason);
    c->calls.push_back(*cbs);
  }
  void Watch(Widget w, const char *name) { XtAddCallback(w, name, Note, this); }
  size_t Count() const { return reasons.size(); }
};

// Processes events, timers and work procedures (the drawing runs in one)
// until the predicate holds or `max_ms` passed on the tests' wait clock;
// answers the predicate. A
// short timer keeps every wait bounded.
template <class Pred>
bool RunUntil(Pred pred, int max_ms = 5000) {
  XtAppContext app = quontest::App();
  quontest::WaitClock clock(max_ms);
  for (int waited = 0; clock.GoesOn(waited); waited += 10) {
    if (pred()) return true;
    XtIntervalId timer = XtAppAddTimeOut(
        app, 10, [](XtPointer, XtIntervalId *) {}, nullptr);
    XtAppProcessEvent(app, XtIMAll);
    XtRemoveTimeOut(timer);
  }
  return pred();
}

}  // namespace viewertest
