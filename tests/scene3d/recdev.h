// A recording device class for the 3-D renderer tests: a Generic-based
// class that stores the generic attributes it is given and logs every
// operation that reaches it.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "scene3d/Dev.h"

namespace scenetest {

struct RecEvent {
  std::string op;  // "set", "get", "draw", "refresh", "clear", "destroy"
  std::vector<std::pair<int, intptr_t>> args;  // set: the list
  int kind = -1, count = 0;                    // draw
  std::string first_text;                      // draw of texts: the first
  std::vector<int> values;                     // draw: the first record's
};

inline std::vector<RecEvent> &RecLog() {
  static std::vector<RecEvent> log;
  return log;
}

inline void RecSetValues(zelv::Dev dev, zelv::DevArgList args) {
  RecEvent e;
  e.op = "set";
  for (; args && args->id; args++) {
    e.args.emplace_back(args->id, args->value);
    zelv::DevSetGenericValue(dev, args->id, args->value, 1);
  }
  RecLog().push_back(e);
}

inline int RecInitialize(zelv::Dev dev, zelv::DevArgList args) {
  if (!zelv::devGenericClass->initialize(dev, args)) return 0;
  RecSetValues(dev, args);
  return 1;
}

inline void RecDraw(zelv::Dev, int kind, void *data, int count) {
  RecEvent e;
  e.op = "draw";
  e.kind = kind;
  e.count = count;
  if (count > 0 && kind == zelv::DevTEXTS) {
    const auto *t = static_cast<const zelv::DevText *>(data);
    e.first_text = t->text;
    e.values = {t->x, t->y, t->alignment};
  }
  RecLog().push_back(e);
}

inline void RecArea(const char *op) {
  RecEvent e;
  e.op = op;
  RecLog().push_back(e);
}

inline zelv::DevClassRec &RecClassRec() {
  static zelv::DevClassRec rec = {
      "Recording",
      sizeof(zelv::DevRec),
      RecInitialize,
      [](zelv::Dev) { RecArea("destroy"); },
      RecSetValues,
      nullptr,
      RecDraw,
      [](zelv::Dev, int, int, int, int) { RecArea("refresh"); },
      [](zelv::Dev, int, int, int, int) { RecArea("clear"); },
  };
  return rec;
}

// The value of the last pair with `id` in a set event, or -1.
inline intptr_t ArgOf(const RecEvent &e, int id) {
  intptr_t value = -1;
  for (const auto &a : e.args)
    if (a.first == id) value = a.second;
  return value;
}

// The operations of the log in order, draws as "draw<kind>/<count>".
inline std::vector<std::string> Ops() {
  std::vector<std::string> ops;
  for (const RecEvent &e : RecLog())
    ops.push_back(e.op == "draw" ? "draw" + std::to_string(e.kind) + "/" + std::to_string(e.count)
                                 : e.op);
  return ops;
}

}  // namespace scenetest
