// The drawing front end: the active device and the primitive buffers.
#include "ScDraw.h"

#include <cstring>

#include "Sc.h"

namespace zelv {

// Static storage starts the counts at zero. A producer fills rec[count] and then increments, so a
// buffer has to be flushed as soon as its count reaches the capacity; with _bufText the 63rd text
// goes into rec[62], and the next one would fall outside the array.
ScDrawBuffer<DevSegment2d, 2500> _buf2dLine;
ScDrawBuffer<DevLine, 1000> _buf3dLine;
ScDrawBuffer<DevDot, 2000> _bufPoint;
ScDrawBuffer<DevTriangle, 1000> _bufFlat;
ScDrawBuffer<DevTriangle, 1000> _bufTria;
ScDrawBuffer<DevPoint2d, 16383> _buf2dMarkerR;
ScDrawBuffer<DevPoint2d, 16383> _buf2dMarkerG;
ScDrawBuffer<DevPoint, 3276> _buf3dMarkerR;
ScDrawBuffer<DevPoint, 3276> _buf3dMarkerG;
ScDrawBuffer<DevText, 63> _bufText;

namespace {

// The flushes draw on this device. ScDrawReset sets it, and ScDrawDestroy clears it when that very
// device goes.
Dev _actDev = nullptr;
int foreground_value = 0;
// Hand sets this to 1, and the refresh in ScDrawFlush clears it, so it carries output from
// ScDrawFlushBuffers over to the next ScDrawFlush.
int drawn = 0;
// While this is 0, current_font says nothing about the device, and the next text sets the font
// whatever it is.
int has_font = 0;
ScFontSpec current_font;
int target_saturation = 65535;

// A third of the full range 65535, which is where green lies on a hue circle that starts at red.
const int kGreenHue = 21845;

// The twelve colour-space attributes of a colour table, in the order of
// ids 13 to 24.
struct ColorSpace {
  int hue_max, hue_min, hue_first, hue_last;
  int sat_max, sat_min, sat_first, sat_last;
  int val_max, val_min, val_first, val_last;
};

int Fraction(double f) { return static_cast<int>(f * 65535.0 + 0.5); }

ColorSpace ColorSpaceOf(const ScColorTable *t) {
  ColorSpace c;
  c.hue_max = t->hue.max_levels;
  c.hue_min = t->hue.min_levels;
  // The hue ends are put in ascending order, so a table running from 0.7 to 0.0 yields hue_first
  // 0. Saturation and value keep the direction the table gives them.
  int h1 = Fraction(t->hue.first), h2 = Fraction(t->hue.last);
  c.hue_first = h1 < h2 ? h1 : h2;
  c.hue_last = h1 < h2 ? h2 : h1;
  c.sat_max = t->saturation.max_levels;
  c.sat_min = t->saturation.min_levels;
  c.sat_first = Fraction(t->saturation.first);
  c.sat_last = Fraction(t->saturation.last);
  c.val_max = t->value.max_levels;
  c.val_min = t->value.min_levels;
  c.val_first = Fraction(t->value.first);
  c.val_last = Fraction(t->value.last);
  // A side effect that outlives the call: ScDrawTargetSaturation answers this value until the next
  // colour table is converted, whichever device that table is for.
  target_saturation = c.sat_last;
  return c;
}

// Appends the colour-space attributes to a list at `n`; answers the new n.
int PutColorSpace(DevArg *args, int n, const ColorSpace &c) {
  const int values[12] = {c.hue_max, c.hue_min, c.hue_first, c.hue_last,
                          c.sat_max, c.sat_min, c.sat_first, c.sat_last,
                          c.val_max, c.val_min, c.val_first, c.val_last};
  // The ids are formed by counting up from devColorspaceHueMax, so the order of `values` must stay
  // the order of the ids. The caller provides room for twelve entries and writes the terminator
  // itself.
  for (int i = 0; i < 12; i++) args[n++] = {devColorspaceHueMax + i, values[i]};
  return n;
}

// Hue and saturation come from the flush, while the value is the one given to ScDrawReset. With
// saturation 0 the hue has no influence and the result is a grey, white at value 65535 and black
// at 0.
void SetForeground(int hue, int saturation) {
  const DevArg args[] = {{devForegroundHue, hue},
                         {devForegroundSat, saturation},
                         {devForegroundVal, foreground_value},
                         {0, 0}};
  DevSetValues(_actDev, args);
}

// The count is reset only after DevDraw has received the records; afterwards producers start again
// at rec[0].
template <typename Buffer>
void FlushBuffer(Buffer &buf, int kind) {
  DevDraw(_actDev, kind, buf.rec, buf.count);
  buf.count = 0;
}

// Drops the records without drawing them. Only the counts change, since nothing reads a record at
// or beyond its count.
void EmptyBuffers() {
  _buf2dLine.count = 0;
  _buf3dLine.count = 0;
  _bufPoint.count = 0;
  _bufFlat.count = 0;
  _bufTria.count = 0;
  _buf2dMarkerR.count = 0;
  _buf2dMarkerG.count = 0;
  _buf3dMarkerR.count = 0;
  _buf3dMarkerG.count = 0;
  _bufText.count = 0;
}

// Flushes a buffer that holds records and notes that something was drawn.
template <typename Buffer>
void Hand(Buffer &buf, void (*flush)()) {
  // An empty buffer is passed over, so it neither costs a device call nor causes a refresh.
  if (buf.count > 0) {
    drawn = 1;
    flush();
  }
}

}  // namespace

// ---- the ten flushes
void _Flush2dLine() {
  SC_ASSERT("_Flush2dLine", _actDev);
  SetForeground(0, 0);
  FlushBuffer(_buf2dLine, DevSEGMENTS_2D);
}

void _Flush3dLine() {
  SC_ASSERT("_Flush3dLine", _actDev);
  FlushBuffer(_buf3dLine, DevLINES_3D);
}

void _FlushPoint() {
  SC_ASSERT("_FlushPoint", _actDev);
  FlushBuffer(_bufPoint, DevPOINTS);
}

void _FlushFlat() {
  SC_ASSERT("_FlushFlat", _actDev);
  SetForeground(0, 0);
  FlushBuffer(_bufFlat, DevFLAT_TRIANGLES);
}

void _FlushTria() {
  SC_ASSERT("_FlushTria", _actDev);
  SetForeground(0, 0);
  FlushBuffer(_bufTria, DevSHADED_TRIANGLES);
}

// The colour is a device attribute set once per flush and not part of a DevPoint2d record, which
// is why red and green markers need separate buffers.
void _Flush2dMarkerR() {
  SC_ASSERT("_Flush2dMarkerR", _actDev);
  SetForeground(0, 65535);
  FlushBuffer(_buf2dMarkerR, DevMARKERS_2D);
}

void _Flush2dMarkerG() {
  SC_ASSERT("_Flush2dMarkerG", _actDev);
  SetForeground(kGreenHue, 65535);
  FlushBuffer(_buf2dMarkerG, DevMARKERS_2D);
}

void _Flush3dMarkerR() {
  SC_ASSERT("_Flush3dMarkerR", _actDev);
  SetForeground(0, 65535);
  FlushBuffer(_buf3dMarkerR, DevMARKERS_3D);
}

void _Flush3dMarkerG() {
  SC_ASSERT("_Flush3dMarkerG", _actDev);
  SetForeground(kGreenHue, 65535);
  FlushBuffer(_buf3dMarkerG, DevMARKERS_3D);
}

void _FlushText() {
  SC_ASSERT("_FlushText", _actDev);
  SetForeground(0, 0);
  FlushBuffer(_bufText, DevTEXTS);
}

// ---- devices
Dev ScDrawCreate(const ScDrawInfo *info, int *foreground, const ScSize *size,
                 const ScColorTable *color_table) {
  SC_ASSERT("ScDrawCreate", info && foreground);
  SC_ASSERT("ScDrawCreate", size && color_table);
  // This runs before the target is examined, so the target saturation changes even when no device
  // results.
  const ColorSpace space = ColorSpaceOf(color_table);
  DevArg args[24];
  int n = 0;
  DevClass dev_class = nullptr;
  // Background and foreground are opposites: 0 behind 65535 on a window, 65535 behind 0 on a file
  // device.
  int background_value = 65535;
  switch (info->target) {
    case ScTARGET_X:
      dev_class = devXwClass;
      args[n++] = {xwDisplay, reinterpret_cast<intptr_t>(info->display)};
      args[n++] = {xwWindow, static_cast<intptr_t>(info->window)};
      background_value = 0;
      *foreground = 65535;
      break;
    case ScTARGET_EPS:
      dev_class = devEpsClass;
      args[n++] = {psStream, reinterpret_cast<intptr_t>(info->stream)};
      *foreground = 0;
      break;
    case ScTARGET_PPM:
      dev_class = devPpmClass;
      args[n++] = {ppmStream, reinterpret_cast<intptr_t>(info->stream)};
      *foreground = 0;
      break;
    // An unknown target leaves dev_class null and *foreground unwritten; the caller gets the
    // warning and a null device.
    default:
      break;
  }
  Dev dev = nullptr;
  if (dev_class) {
    args[n++] = {devWidth, size->width};
    args[n++] = {devHeight, size->height};
    args[n++] = {devBackgroundHue, 0};
    args[n++] = {devBackgroundSat, 0};
    args[n++] = {devBackgroundVal, background_value};
    n = PutColorSpace(args, n, space);
    if (info->target == ScTARGET_EPS) args[n++] = {psTransformXY, 1};
    if (info->target == ScTARGET_PPM) args[n++] = {ppmTransformXY, 0};
    // The list ends at the first zero id. The longest list has 2 target entries, 5 common ones, 12
    // for the colour space and this terminator, 20 of the 24 places.
    args[n] = {0, 0};
    dev = DevCreate(dev_class, args);
  }
  if (!dev) ScWarning("ScDrawCreate", "Raster - Ausgabe nicht verfuegbar");
  return dev;
}

void ScDrawDestroy(Dev dev) {
  SC_ASSERT("ScDrawDestroy", dev);
  // The refresh has to come while the device still exists, and it covers only what was already
  // handed over, because the buffers are not flushed here.
  DevRefresh(dev, 0, 0, 0, 0);
  if (dev == _actDev) {
    // The pass ends with its device: nothing of it is left to show.
    _actDev = nullptr;
    EmptyBuffers();
    drawn = 0;
  }
  DevDestroy(dev);
}

void ScDrawSetSize(Dev dev, int /*target*/, const ScSize *size) {
  SC_ASSERT("ScDrawSetSize", dev && size);
  SC_ASSERT("ScDrawSetSize", (size->width > 0) && (size->width <= 65535));
  SC_ASSERT("ScDrawSetSize", (size->height > 0) && (size->height <= 65535));
  const DevArg args[] = {{devWidth, size->width}, {devHeight, size->height}, {0, 0}};
  DevSetValues(dev, args);
  // The new size is set first, so that clearing and refreshing work on the resized device. Both
  // leave nothing outstanding, hence drawn becomes 0.
  DevClear(dev, 0, 0, 0, 0);
  DevRefresh(dev, 0, 0, 0, 0);
  drawn = 0;
}

void ScDrawSetColors(Dev dev, const ScColorTable *color_table) {
  SC_ASSERT("ScDrawSetColors", dev && color_table);
  const ColorSpace space = ColorSpaceOf(color_table);
  DevClear(dev, 0, 0, 0, 0);
  DevRefresh(dev, 0, 0, 0, 0);
  drawn = 0;
  DevArg args[13];
  // PutColorSpace fills entries 0 to 11 and returns 12, the last place of the array, which takes
  // the terminator.
  args[PutColorSpace(args, 0, space)] = {0, 0};
  DevSetValues(dev, args);
}

void ScDrawRefresh(Dev dev, const ScArea *area) {
  SC_ASSERT("ScDrawRefresh", dev && area);
  SC_ASSERT("ScDrawRefresh", (area->x >= 0) && (area->x <= 65535));
  SC_ASSERT("ScDrawRefresh", (area->y >= 0) && (area->y <= 65535));
  // The far edge is limited as well as the origin: at x = 65000 the width may be 535 at most.
  SC_ASSERT("ScDrawRefresh", (area->width > 0) && ((area->x + area->width) <= 65535));
  SC_ASSERT("ScDrawRefresh", (area->height > 0) && ((area->y + area->height) <= 65535));
  DevRefresh(dev, area->x, area->y, area->width, area->height);
}

void ScDrawReset(Dev dev, int target, int dimension, int foreground, int copies,
                 const ScSize *size) {
  SC_ASSERT("ScDrawReset", dev && size);
  SC_ASSERT("ScDrawReset", (foreground >= 0) && (foreground <= 65535));
  SC_ASSERT("ScDrawReset", (size->width > 0) && (size->width <= 65535));
  SC_ASSERT("ScDrawReset", (size->height > 0) && (size->height <= 65535));
  // Device and foreground value must be in place before the first flush of the pass. Records still
  // waiting from an earlier pass are discarded, so they cannot appear on this device.
  _actDev = dev;
  foreground_value = foreground;
  EmptyBuffers();
  // The remembered font may have been set on another device, so the first text of the pass has to
  // set it again.
  has_font = 0;
  DevArg args[2] = {{0, 0}, {0, 0}};
  if (target == ScTARGET_EPS)
    args[0] = {psCopies, copies};
  else
    args[0] = {xwUse2DBuffer, dimension == 1 ? 0 : 1};
  DevSetValues(dev, args);
  DevClear(dev, 0, 0, 0, 0);
}

// ---- texts and markers
int ScDrawFontId(int family, int style) {
  // Families 1 to 3 each own four consecutive ids, to which the style adds 0 to 3: family 2 with
  // style 3 gives 4 + 3 = 7. Family 4 has the single id 12, and an unknown family gets 4; both
  // ignore the style.
  int base;
  switch (family) {
    case 1:
      base = 0;
      break;
    case 2:
      base = 4;
      break;
    case 3:
      base = 8;
      break;
    case 4:
      return 12;
    default:
      return 4;
  }
  switch (style) {
    case 1:
      return base + 2;
    case 2:
      return base + 1;
    case 3:
      return base + 3;
    default:
      return base;
  }
}

namespace {

unsigned char Alignment(int gravity) {
  static const unsigned char kAlign[9] = {0x11, 0x21, 0x31, 0x12, 0x22, 0x32, 0x13, 0x23, 0x33};
  // Gravity counts from 1 and the table from 0. Values outside 1 to 9 get the same alignment as
  // gravity 5.
  return gravity >= 1 && gravity <= 9 ? kAlign[gravity - 1] : 0x22;
}

}  // namespace

void ScDrawText(const char *text, const VxPoint2d *position, int gravity, const ScFontSpec *font) {
  SC_ASSERT("ScDrawText", text && position);
  SC_ASSERT("ScDrawText", font);
  if (!text[0]) return;
  if (!has_font || font->name != current_font.name || font->size != current_font.size ||
      font->style != current_font.style) {
    // The font is a device attribute that applies to a whole flush, so texts already waiting must
    // go out before it changes. Alternating fonts therefore cost one flush per change.
    _FlushText();
    current_font = *font;
    has_font = 1;
    const DevArg args[] = {
        {devFontID, ScDrawFontId(font->name, font->style)}, {devFontSize, font->size}, {0, 0}};
    DevSetValues(_actDev, args);
  }
  DevText &t = _bufText.rec[_bufText.count];
  // Longer texts are cut to DevTEXT_MAX characters. strnlen stops there too, so the text is not
  // read any further.
  size_t length = strnlen(text, DevTEXT_MAX);
  memcpy(t.text, text, length);
  t.text[length] = '\0';
  // The casts keep 16 bits, so positions are expected within 0 to 65535.
  t.x = static_cast<uint16_t>(position->x);
  t.y = static_cast<uint16_t>(position->y);
  t.alignment = Alignment(gravity);
  if (++_bufText.count >= _bufText.kCapacity) _FlushText();
}

void ScDrawMarker2d(const VxPoint2d *position, int red) {
  SC_ASSERT("ScDrawMarker2d", position);
  auto &buf = red ? _buf2dMarkerR : _buf2dMarkerG;
  buf.rec[buf.count] = {static_cast<uint16_t>(position->x), static_cast<uint16_t>(position->y)};
  // Flushing on the last free place keeps rec[count] valid for the next marker.
  if (++buf.count >= buf.kCapacity) red ? _Flush2dMarkerR() : _Flush2dMarkerG();
}

void ScDrawMarker3d(const VxPoint3d *position, int red) {
  SC_ASSERT("ScDrawMarker3d", position);
  auto &buf = red ? _buf3dMarkerR : _buf3dMarkerG;
  DevPoint &p = buf.rec[buf.count];
  p.flags = DevVALID;
  p.xy_offset = 0;
  p.x = position->x;
  p.y = position->y;
  p.z = position->z;
  if (++buf.count >= buf.kCapacity) red ? _Flush3dMarkerR() : _Flush3dMarkerG();
}

// ---- handing over
int ScDrawFlush(int force) {
  if (!_actDev) return 0;
  Hand(_buf2dLine, _Flush2dLine);
  Hand(_buf3dLine, _Flush3dLine);
  Hand(_bufPoint, _FlushPoint);
  Hand(_bufFlat, _FlushFlat);
  Hand(_bufTria, _FlushTria);
  Hand(_buf2dMarkerR, _Flush2dMarkerR);
  Hand(_buf2dMarkerG, _Flush2dMarkerG);
  Hand(_buf3dMarkerR, _Flush3dMarkerR);
  Hand(_buf3dMarkerG, _Flush3dMarkerG);
  Hand(_bufText, _FlushText);
  // When nothing was drawn, the device is left alone unless forced. A forced call refreshes even
  // if all buffers were empty.
  if (!drawn && !force) return 0;
  DevRefresh(_actDev, 0, 0, 0, 0);
  drawn = 0;
  return 1;
}

// Hand notes what goes out here, so a later ScDrawFlush still refreshes even if it finds the
// buffers empty.
void ScDrawFlushBuffers() {
  if (!_actDev) return;
  Hand(_buf3dLine, _Flush3dLine);
  Hand(_bufPoint, _FlushPoint);
  Hand(_bufFlat, _FlushFlat);
  Hand(_bufTria, _FlushTria);
  Hand(_bufText, _FlushText);
  Hand(_buf2dMarkerR, _Flush2dMarkerR);
  Hand(_buf2dMarkerG, _Flush2dMarkerG);
  Hand(_buf3dMarkerR, _Flush3dMarkerR);
  Hand(_buf3dMarkerG, _Flush3dMarkerG);
}

int ScDrawTargetSaturation() { return target_saturation; }

Dev ScDrawActiveDevice() { return _actDev; }

}  // namespace zelv
