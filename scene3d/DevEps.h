// The EPS device: its instance record and operations.
#pragma once
#include <cstdio>
#include <string>

#include "Dev.h"
#include "Ps.h"

namespace zelv {

// The texts of a device, each a copy of the value last given.
struct EpsTexts {
  std::string file_name;  // attribute 36
  std::string title;      // attribute 38
  std::string logo;       // attribute 39
  std::string converter;  // attribute 46; "intern" copies to the file name
};

// The EPS part of the device record.
struct EpsPart {
  EpsTexts *texts;
  FILE *stream;  // attribute 37; the caller's, never closed here
  int logo_width, logo_height;  // 42, 43
  int logo_x, logo_y;           // 40, 41: from the right and top edges
  int copies;                   // 44
  int transform;                // 45: x and y span 0..65535
  PSContext *context;
};

struct EpsDevice {
  DevRec dev;
  EpsPart eps;
};

int EpsInitialize(Dev dev, DevArgList args);
void EpsSetValues(Dev dev, DevArgList args);
void EpsGetValues(Dev dev, DevArgList args);
void EpsDraw(Dev dev, int kind, void *data, int count);
// Writes and hands over the page; the class's destroy operation.
void EpsWriteFile(Dev dev);
// The creation date of the file: day and month padded by blanks.
std::string EpsDate(int day, int month, int year);

}  // namespace zelv
