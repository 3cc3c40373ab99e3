// The drawing front end: creates and resizes the output devices of the
// views, makes one device the active device of a drawing pass and batches
// the pass's primitives in fixed buffers, which it hands to the device.
//
// Producers write a record at buf.rec[buf.count], set the flags of every
// DevPoint and DevColor they write to DevVALID, increment the count and
// call the buffer's flush when the count exceeds the capacity minus one.
#pragma once
#include <X11/Intrinsic.h>

#include <cstdio>

#include "Dev.h"
#include "ScView.h"
#include "Vx.h"

namespace zelv {

// The drawing targets.
enum ScDrawTarget { ScTARGET_X = 1, ScTARGET_EPS = 2, ScTARGET_PPM = 3 };

// Where a view draws: an X window (display and window) or a file device
// (its output stream).
struct ScDrawInfo {
  int target;  // ScDrawTarget
  union {
    Display *display;  // ScTARGET_X
    FILE *stream;      // ScTARGET_EPS, ScTARGET_PPM
  };
  char *name;  // the view's own
  Window window;
};
// The device description that a view keeps.
typedef ScDrawInfo ScDeviceInfo;

// A buffer of the front end: a fixed array and its count of used records.
template <typename Record, int Capacity>
struct ScDrawBuffer {
  enum { kCapacity = Capacity };
  int count;
  Record rec[Capacity];
};

extern ScDrawBuffer<DevSegment2d, 2500> _buf2dLine;
extern ScDrawBuffer<DevLine, 1000> _buf3dLine;
extern ScDrawBuffer<DevDot, 2000> _bufPoint;
extern ScDrawBuffer<DevTriangle, 1000> _bufFlat;
extern ScDrawBuffer<DevTriangle, 1000> _bufTria;
extern ScDrawBuffer<DevPoint2d, 16383> _buf2dMarkerR;
extern ScDrawBuffer<DevPoint2d, 16383> _buf2dMarkerG;
extern ScDrawBuffer<DevPoint, 3276> _buf3dMarkerR;
extern ScDrawBuffer<DevPoint, 3276> _buf3dMarkerG;
extern ScDrawBuffer<DevText, 63> _bufText;

// Each draws its buffer on the active device and empties it.
void _Flush2dLine();
void _Flush3dLine();
void _FlushPoint();
void _FlushFlat();
void _FlushTria();
void _Flush2dMarkerR();
void _Flush2dMarkerG();
void _Flush3dMarkerR();
void _Flush3dMarkerG();
void _FlushText();

// A device for the target, or null (with a warning). *foreground becomes
// the value in which the target draws: 65535 on an X window, 0 on files.
Dev ScDrawCreate(const ScDrawInfo *info, int *foreground, const ScSize *size,
                 const ScColorTable *color_table);
void ScDrawDestroy(Dev dev);
// The target kind has no effect.
void ScDrawSetSize(Dev dev, int target, const ScSize *size);
void ScDrawSetColors(Dev dev, const ScColorTable *color_table);
void ScDrawRefresh(Dev dev, const ScArea *area);
// Starts a pass on the device: dimension 1 draws flat 2-D, any other value
// with hidden-surface removal; copies is the EPS copy count.
void ScDrawReset(Dev dev, int target, int dimension, int foreground, int copies,
                 const ScSize *size);
// Gravity 1 north-west ... 9 south-east; others centre.
void ScDrawText(const char *text, const VxPoint2d *position, int gravity, const ScFontSpec *font);
void ScDrawMarker2d(const VxPoint2d *position, int red);
void ScDrawMarker3d(const VxPoint3d *position, int red);
// Hands every buffer to the device and refreshes it when anything was drawn
// since the last refresh, or when forced; 1 when it refreshed.
int ScDrawFlush(int force);
// Hands every buffer but the 2-D segments to the device, without refresh.
void ScDrawFlushBuffers();
// The device font id of a font family and style.
int ScDrawFontId(int family, int style);

// The saturation "last" of the latest device creation or recolouring: the
// lighting's target saturation.
int ScDrawTargetSaturation();
// The active device, or null.
Dev ScDrawActiveDevice();

}  // namespace zelv
