// The PPM image device: its instance record and operations.
#pragma once
#include <cstdio>

#include "Dev.h"
#include "XwColor.h"
#include "ZBuffer.h"

namespace zelv {

// The PPM part of the device record.
struct PpmPart {
  const char *file_name;  // attribute 47
  FILE *stream;           // attribute 48; the caller's, never closed here
  const char *converter;  // attribute 49; "intern" copies to the file name
  int transform;          // attribute 50: x and y span 0..65535
  int antialias;          // attribute 51: 0 or 1 (2 x 2 average)
  unsigned char *raster;  // width x height x (red, green, blue), top row first
  ZBuffer zbuffer;
  int hue_step;  // 65536 / hue levels
  // The last colour converted (its hue as given) and its bytes.
  int cache_valid;
  int32_t cache_hue;
  uint16_t cache_sat, cache_val;
  unsigned char cache_rgb[3];
  // The channel factors of recent hues (as given) and saturations, by a
  // hash of the two.
  struct Factors {
    int valid;
    int32_t hue;
    uint16_t sat;
    double k[3];
  } factors[16];
};

struct PpmDevice {
  DevRec dev;
  PpmPart ppm;
};

int PpmInitialize(Dev dev, DevArgList args);
void PpmSetValues(Dev dev, DevArgList args);
void PpmGetValues(Dev dev, DevArgList args);
void PpmDraw(Dev dev, int kind, void *data, int count);
// Writes and hands over the image; the class's destroy operation.
void PpmWriteImage(Dev dev);
// The z-buffer's pixel handler: the device is the client, the data a
// DevColor.
void PpmPutPixel(void *client, DevPoint *point, void *data);

}  // namespace zelv
