// A recording device class for the 3-D renderer tests: a Generic-based
// class that stores the generic attributes it is given and logs every
// operation that reaches it.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "scene3d/Dev.h"
#include "scene3d/ScDraw.h"
#include "scene3d/ScLight.h"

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

// A drawing pass on a recording device that stands in for the PPM class,
// with hidden-surface drawing (dimension 3) or flat 2-D drawing (1), the
// lighting reset for a viewer far out on +z and every front-end buffer
// empty; the log starts empty. Undone when it goes.
class RecordingPass {
 public:
  explicit RecordingPass(zelv::ScSize size = {400, 400}, int target = zelv::ScTARGET_PPM,
                         int dimension = 3)
      : saved_{zelv::devPpmClass, zelv::devEpsClass} {
    static const zelv::ScColorTable kTable = {
        16, {1, 8, 0.0, 1.0}, {1, 2, 0.5, 1.0}, {1, 4, 0.25, 1.0}};
    zelv::devPpmClass = zelv::devEpsClass = &RecClassRec();
    zelv::ScDrawInfo info{};
    info.target = target;
    int foreground = -1;
    dev_ = zelv::ScDrawCreate(&info, &foreground, &size, &kTable);
    if (dev_) zelv::ScDrawReset(dev_, target, dimension, 0, 1, &size);
    VxMatrix identity;
    zelv::VxMatrixInit(identity);
    const VxVector vp = {0, 0, 1000}, vrp = {0, 0, 0};
    zelv::ScLightReset(target, 0.0, 1.0, &vp, &vrp, identity, identity);
    Empty();
    RecLog().clear();
  }
  ~RecordingPass() {
    Empty();
    if (dev_) zelv::ScDrawDestroy(dev_);
    zelv::devPpmClass = saved_[0];
    zelv::devEpsClass = saved_[1];
  }
  RecordingPass(const RecordingPass &) = delete;
  RecordingPass &operator=(const RecordingPass &) = delete;
  zelv::Dev device() const { return dev_; }
  static void Empty() {
    using namespace zelv;
    _buf2dLine.count = _buf3dLine.count = _bufPoint.count = 0;
    _bufFlat.count = _bufTria.count = _bufText.count = 0;
  }

 private:
  zelv::DevClass saved_[2];
  zelv::Dev dev_ = nullptr;
};

}  // namespace scenetest
