// The EPS device class ("EPS"): records every primitive with its depth and
// attributes in a PostScript context and, when destroyed, writes one
// Encapsulated PostScript page, painted far to near, and hands it to an
// output stream, a converter program or a plain file.
#include "DevEps.h"

#include <X11/Intrinsic.h>
#include <X11/StringDefs.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <ctime>

#include "Sc.h"
#include "XwRes.h"

namespace zelv {

namespace {

const char kNoDriver[] = "Initialisierung des Treibers fehlgeschlagen.";
const char kNoConverter[] = "Aufruf des Konverters nicht moeglich.";
const char kNoFile[] = "Datei kann nicht angelegt werden.";

// The alarm is re-armed every few seconds while a file is written.
const unsigned kAlarmSeconds = 5;

void Warn(const char *text) { XtWarning(const_cast<char *>(text)); }

// The cast relies on DevRec being the first member of EpsDevice, so that a Dev and its device
// share one address. Keep it first, and keep sizeof(EpsDevice) in the class record so that there
// is room for the EPS part.
EpsDevice *Eps(Dev dev) { return reinterpret_cast<EpsDevice *>(dev); }

// PostScript font names by device font id.
const char *const kFontNames[] = {
    "Times-Roman",  "Times-Italic",       "Times-Bold",       "Times-BoldItalic",
    "Helvetica",    "Helvetica-Oblique",  "Helvetica-Bold",   "Helvetica-BoldOblique",
    "Courier",      "Courier-Oblique",    "Courier-Bold",     "Courier-BoldOblique",
    "Symbol"};

// ---- application resources
struct EpsResources {
  // DevReadResources fills these pointers in through the offsets in kEpsResources. EpsInitialize
  // copies the texts into EpsTexts rather than keeping the pointers.
  String file_name, title, logo, converter;
  int logo_width, logo_height, logo_x, logo_y, copies;
  Boolean transform;
};

#define EPS_STRING(name, cls, field, value)                                                 \
  {                                                                                         \
    const_cast<char *>(name), const_cast<char *>(cls), const_cast<char *>(XtRString),       \
        sizeof(String), offsetof(EpsResources, field), const_cast<char *>(XtRString),       \
        const_cast<char *>(value)                                                           \
  }
// With XtRImmediate the default's address field carries the number itself, so the value is widened
// to pointer size before the cast. EPS_STRING instead gives the address of its text.
#define EPS_INT(name, cls, field, value)                                                    \
  {                                                                                         \
    const_cast<char *>(name), const_cast<char *>(cls), const_cast<char *>(XtRInt),          \
        sizeof(int), offsetof(EpsResources, field), const_cast<char *>(XtRImmediate),       \
        reinterpret_cast<XtPointer>(static_cast<intptr_t>(value))                           \
  }

// EpsInitialize repeats these defaults for devices made without a resource widget, so change both
// places together.
XtResource kEpsResources[] = {
    EPS_STRING("psFileName", "PsFileName", file_name, "out.ps"),
    EPS_STRING("psTitle", "PsTitle", title, "NUDOR-PostScript"),
    EPS_STRING("psLogoFileName", "PsLogoFileName", logo, "logo.eps"),
    EPS_INT("psLogoWidth", "PsLogoWidth", logo_width, 50),
    EPS_INT("psLogoHeight", "PsLogoHeight", logo_height, 10),
    EPS_INT("psLogoX", "PsLogoX", logo_x, 50),
    EPS_INT("psLogoY", "PsLogoY", logo_y, 50),
    EPS_INT("psCopies", "PsCopies", copies, 1),
    {const_cast<char *>("psTransformXY"), const_cast<char *>("PsTransformXY"),
     const_cast<char *>(XtRBoolean), sizeof(Boolean), offsetof(EpsResources, transform),
     const_cast<char *>(XtRImmediate), reinterpret_cast<XtPointer>(False)},
    EPS_STRING("psConverter", "PsConverter", converter, "intern"),
};

#undef EPS_STRING
#undef EPS_INT

// A null pointer becomes the empty string, since building a std::string from null is undefined.
// The result is a copy, so the caller's text need not outlive the call.
std::string Text(intptr_t value) {
  const char *text = reinterpret_cast<const char *>(value);
  return text ? text : "";
}

// ---- follow-up steps of set_values
void SetLevels(EpsDevice *d) {
  const DevGenericPart &g = d->dev.generic;
  // Saturation and value counts are capped at 64, while the hue count goes through unchanged: 128,
  // 100 and 32 are sent as 128, 64 and 32.
  const int levels[3] = {g.hue_min, g.sat_min > 64 ? 64 : g.sat_min,
                         g.val_min > 64 ? 64 : g.val_min};
  PSSetAttributes(d->eps.context, PS_LEVELS, levels, 0);
}

void SetColour(EpsDevice *d) {
  const DevGenericPart &g = d->dev.generic;
  // The order is hue, value, saturation, as in Colour(). Dividing by 65535 maps the 16-bit range
  // onto 0 to 1 with both ends reached.
  const double color[3] = {g.fg_hue / 65535.0, g.fg_val / 65535.0, g.fg_sat / 65535.0};
  PSSetAttributes(d->eps.context, PS_COLOR, color, 0);
}

void SetFont(EpsDevice *d) {
  const DevGenericPart &g = d->dev.generic;
  const int count = static_cast<int>(sizeof kFontNames / sizeof kFontNames[0]);
  // The id indexes kFontNames directly, so it must lie in 0..12. A font added to the table extends
  // the range through count.
  SC_ASSERT("EpsSetFont", (g.font_id >= 0) && (g.font_id < count));
  // The size is handed over by address as a double, so it needs a local variable of that type; the
  // font name is passed as the pointer itself.
  const double size = g.font_size;
  PSSetAttributes(d->eps.context, PS_FONT_NAME, kFontNames[g.font_id], PS_FONT_SIZE, &size, 0);
}

// ---- drawing
struct Mapper {
  // With transform set, x and y are fractions of the page in 65536ths; otherwise they are taken as
  // page units. For a width of 400, x = 32768 gives 200 with transform and 32768 without.
  int transform, width, height;
  double X(int32_t v) const {
    // Only the low 16 bits count, so -1 is read as 65535. Y() and the depth in Point() do the
    // same.
    const uint16_t u = static_cast<uint16_t>(v);
    return transform ? u / 65536.0 * width : u;
  }
  double Y(int32_t v) const {
    const uint16_t u = static_cast<uint16_t>(v);
    return transform ? u / 65536.0 * height : u;
  }
  VxVector Point(const DevPoint &p) const {
    return {X(p.x), Y(p.y), static_cast<double>(static_cast<uint16_t>(p.z))};
  }
  // Flat primitives get 65535, the largest depth that Point() can produce for a 3-D vertex.
  VxVector Point2d(uint16_t x, uint16_t y) const { return {X(x), Y(y), 65535.0}; }
};

PSColor Colour(const DevColor &c) {
  return {c.hue / 65535.0, c.value / 65535.0, c.saturation / 65535.0};
}

void DrawLines(PSContext *ps, const DevLine *lines, int count, const Mapper &map) {
  // The first line's colour is read before the loop, so an empty list has to leave here.
  if (count < 1) return;
  DevColor last = lines[0].color;
  const PSColor first = Colour(last);
  const double start[3] = {first.hue, first.value, first.saturation};
  PSSetAttributes(ps, PS_COLOR, start, 0);
  for (int n = 0; n < count; n++) {
    const DevColor &c = lines[n].color;
    // The colour attribute is sent again only when it differs from the previous line's. Three
    // lines coloured red, red, blue need two settings: one before the loop and one at the third
    // line.
    if (c.hue != last.hue || c.value != last.value || c.saturation != last.saturation) {
      const PSColor next = Colour(c);
      const double v[3] = {next.hue, next.value, next.saturation};
      PSSetAttributes(ps, PS_COLOR, v, 0);
      last = c;
    }
    const VxVector a = map.Point(lines[n].start), b = map.Point(lines[n].end);
    PSLine(ps, &a, &b);
  }
}

// ---- writing the file
volatile sig_atomic_t alarms = 0;

// An alarm fires once, so the handler arms the next one itself to keep the signals coming until
// the scope ends.
void EpsAlarmHandler(int) {
  alarms = alarms + 1;
  alarm(kAlarmSeconds);
}

// While a file is written SIGALRM is caught and re-armed; afterwards the
// program's own action and any alarm it had pending are back.
class AlarmScope {
 public:
  AlarmScope() : start_(time(nullptr)) {
    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_handler = EpsAlarmHandler;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls that can be restarted resume after the signal instead of
    // failing with EINTR in the middle of the output.
    action.sa_flags = SA_RESTART;
    installed_ = sigaction(SIGALRM, &action, &previous_) == 0;
    // alarm() answers the seconds left on an alarm the program had set, or 0 if there was none.
    // The destructor needs that number and start_ to put it back.
    pending_ = alarm(kAlarmSeconds);
  }
  ~AlarmScope() {
    // The scope's own alarm is cancelled before the old action returns. The other way round, a
    // late SIGALRM could reach the program's action, and the default one ends the process.
    alarm(0);
    if (installed_) sigaction(SIGALRM, &previous_, nullptr);
    if (pending_) {
      const time_t spent = time(nullptr) - start_;
      // The time spent here is taken off the old alarm: 30 seconds pending and 12 spent leave 18.
      // If it is already overdue, as with 40 spent, 1 is used, because alarm(0) would cancel it
      // instead of letting it fire.
      const unsigned left =
          spent >= static_cast<time_t>(pending_) ? 1 : pending_ - static_cast<unsigned>(spent);
      alarm(left);
    }
  }
  AlarmScope(const AlarmScope &) = delete;
  AlarmScope &operator=(const AlarmScope &) = delete;

 private:
  time_t start_;
  struct sigaction previous_;
  bool installed_ = false;
  unsigned pending_ = 0;
};

// A temporary file that cannot be made: a warning, and no file.
void NoFile(void *, int, const char *) { Warn(kNoFile); }

// An output stream takes precedence over the converter, and the converter over the plain copy to
// file_name. The temporary file still belongs to EpsWriteFile, which removes it afterwards.
void HandOver(EpsDevice *d, const char *temp) {
  EpsPart &p = d->eps;
  const EpsTexts &t = *p.texts;
  if (p.stream) {
    XwAppendFile(p.stream, temp);
    // The stream serves for one page and is then forgotten; it is not closed, since it belongs to
    // the caller.
    p.stream = nullptr;
  } else if (t.converter != "intern") {
    if (XwSystem(t.converter.c_str(), temp, t.file_name.c_str()) != 0) Warn(kNoConverter);
  } else if (!XwCopyFile(t.file_name.c_str(), temp)) {
    Warn(kNoFile);
  }
}

}  // namespace

std::string EpsDate(int day, int month, int year) {
  char text[64];
  // Blanks pad the short fields, so 5, 3, 1998 gives " 5- 3-1998".
  snprintf(text, sizeof text, "%2d-%2d-%4d", day, month, year);
  return text;
}

int EpsInitialize(Dev dev, DevArgList args) {
  if (!GenericInitialize(dev, args)) return 0;
  EpsPart &p = Eps(dev)->eps;
  // Zeroing also sets context to null, which is how EpsSetValues recognises its first call. It
  // must come before texts is allocated, or the pointer would be lost.
  memset(&p, 0, sizeof p);
  // This object lives until EpsWriteFile deletes it, and EpsSetValues stores into it without a
  // check, so attributes can be set only between those two calls.
  p.texts = new EpsTexts{"out.ps", "NUDOR-PostScript", "logo.eps", "intern"};
  p.logo_width = 50;
  p.logo_height = 10;
  p.logo_x = 50;
  p.logo_y = 50;
  p.copies = 1;
  // Values come from three sources, the later overriding the earlier: the built-in defaults, the
  // application resources if a widget is set, and finally the caller's arguments.
  if (devResourceWidget) {
    EpsResources r = {const_cast<char *>("out.ps"),
                      const_cast<char *>("NUDOR-PostScript"),
                      const_cast<char *>("logo.eps"),
                      const_cast<char *>("intern"),
                      50,
                      10,
                      50,
                      50,
                      1,
                      False};
    DevReadResources(&r, kEpsResources, XtNumber(kEpsResources));
    *p.texts = {Text(reinterpret_cast<intptr_t>(r.file_name)),
                Text(reinterpret_cast<intptr_t>(r.title)), Text(reinterpret_cast<intptr_t>(r.logo)),
                Text(reinterpret_cast<intptr_t>(r.converter))};
    p.logo_width = r.logo_width;
    p.logo_height = r.logo_height;
    p.logo_x = r.logo_x;
    p.logo_y = r.logo_y;
    p.copies = r.copies;
    p.transform = r.transform ? 1 : 0;
  }
  // This call also creates the PostScript context, so it has to be made even when args is empty.
  EpsSetValues(dev, args);
  return 1;
}

void EpsSetValues(Dev dev, DevArgList args) {
  EpsDevice *d = Eps(dev);
  EpsPart &p = d->eps;
  const bool first = !p.context;
  // On the first call all drawing attributes are sent to the new context, whether given or not.
  // The size is left out because PSCreate receives it.
  bool levels = first, colour = first, font = first, size = false;
  // The list ends at an id of 0 and may be null. The loop just stores values and notes what
  // changed; the context is touched afterwards, so several changes to one group cost one update.
  for (; args && args->id; args++) {
    const int id = args->id;
    const intptr_t value = args->value;
    // The generic attributes form one unbroken range of ids. The device's own ids must stay
    // outside it, or they would never reach the switch.
    if (id >= devWidth && id <= devFontSize) {
      DevSetGenericValue(dev, id, value, 0);
      if (id == devWidth || id == devHeight) size = !first;
      if (id >= devColorspaceHueMax && id <= devColorspaceValLast) levels = true;
      if (id >= devForegroundHue && id <= devForegroundVal) colour = true;
      if (id == devFontID || id == devFontSize) font = true;
      continue;
    }
    switch (id) {
      case psFileName:
        p.texts->file_name = Text(value);
        break;
      case psStream:
        p.stream = reinterpret_cast<FILE *>(value);
        break;
      case psTitle:
        p.texts->title = Text(value);
        break;
      case psLogoFileName:
        p.texts->logo = Text(value);
        break;
      case psLogoX:
        p.logo_x = static_cast<int>(value);
        break;
      case psLogoY:
        p.logo_y = static_cast<int>(value);
        break;
      case psLogoWidth:
        p.logo_width = static_cast<int>(value);
        break;
      case psLogoHeight:
        p.logo_height = static_cast<int>(value);
        break;
      case psCopies:
        p.copies = static_cast<int>(value);
        break;
      case psTransformXY:
        p.transform = static_cast<int>(value);
        break;
      case psConverter:
        p.texts->converter = Text(value);
        break;
      default:
        break;
    }
  }
  const DevGenericPart &g = d->dev.generic;
  if (first) {
    // The context is created after the loop so that it gets the width and height from args rather
    // than the generic defaults.
    p.context = PSCreate(g.width, g.height, 0);
    if (!p.context) {
      XtError(const_cast<char *>(kNoDriver));
      return;
    }
    PSSetErrorHandler(p.context, NoFile, d);
  }
  if (levels) SetLevels(d);
  if (colour) SetColour(d);
  if (font) SetFont(d);
  if (size) PSSetSize(p.context, g.width, g.height, 0);
}

void EpsGetValues(Dev dev, DevArgList args) {
  for (; args && args->id; args++) {
    // The transform flag is the one attribute that can be read back. Its value field holds the
    // address of an int that receives the answer.
    SC_ASSERT("GetValues", args->id == psTransformXY);
    *reinterpret_cast<int *>(args->value) = Eps(dev)->eps.transform;
  }
}

void EpsDraw(Dev dev, int kind, void *data, int count) {
  SC_ASSERT("Draw", (kind >= 0) && (kind <= 9));
  EpsDevice *d = Eps(dev);
  PSContext *ps = d->eps.context;
  const DevGenericPart &g = d->dev.generic;
  // The mapper is built anew for each call, so a changed size or transform flag takes effect with
  // the next primitives.
  const Mapper map = {d->eps.transform, g.width, g.height};
  switch (kind) {
    case DevSHADED_TRIANGLES:
    case DevFLAT_TRIANGLES: {
      const DevTriangle *t = static_cast<const DevTriangle *>(data);
      for (int n = 0; n < count; n++) {
        const DevVertex *v = t[n].vertex;
        const VxVector a = map.Point(v[0].point), b = map.Point(v[1].point),
                       c = map.Point(v[2].point);
        // A flat triangle takes the colour of its first vertex; the other two colours are not
        // read.
        const PSColor c0 = Colour(v[0].color);
        if (kind == DevSHADED_TRIANGLES) {
          const PSColor c1 = Colour(v[1].color), c2 = Colour(v[2].color);
          PSTriangleShaded(ps, &a, &b, &c, &c0, &c1, &c2, t[n].edges);
        } else {
          PSTriangleFlat(ps, &a, &b, &c, &c0, t[n].edges);
        }
      }
      break;
    }
    case DevPOLYLINE_3D: {
      const DevPoint *pts = static_cast<const DevPoint *>(data);
      // Neighbouring points are joined, so 5 points give 4 lines, and a list of 0 or 1 points
      // draws nothing.
      for (int n = 0; n + 1 < count; n++) {
        const VxVector a = map.Point(pts[n]), b = map.Point(pts[n + 1]);
        PSLine(ps, &a, &b);
      }
      break;
    }
    case DevLINES_3D:
      DrawLines(ps, static_cast<const DevLine *>(data), count, map);
      break;
    case DevPOLYLINE_2D: {
      const DevPoint2d *pts = static_cast<const DevPoint2d *>(data);
      for (int n = 0; n + 1 < count; n++) {
        const VxVector a = map.Point2d(pts[n].x, pts[n].y);
        const VxVector b = map.Point2d(pts[n + 1].x, pts[n + 1].y);
        PSLine(ps, &a, &b);
      }
      break;
    }
    case DevSEGMENTS_2D: {
      const DevSegment2d *segs = static_cast<const DevSegment2d *>(data);
      for (int n = 0; n < count; n++) {
        const VxVector a = map.Point2d(segs[n].x1, segs[n].y1);
        const VxVector b = map.Point2d(segs[n].x2, segs[n].y2);
        PSLine(ps, &a, &b);
      }
      break;
    }
    case DevTEXTS: {
      const DevText *texts = static_cast<const DevText *>(data);
      for (int n = 0; n < count; n++) {
        const VxVector at = map.Point2d(texts[n].x, texts[n].y);
        PSText(ps, &at, texts[n].alignment, 0.0, texts[n].text);
      }
      break;
    }
    default:  // points and markers are not drawn on paper
      break;
  }
}

void EpsWriteFile(Dev dev) {
  EpsDevice *d = Eps(dev);
  EpsPart &p = d->eps;
  const DevGenericPart &g = d->dev.generic;
  // A null context means that there is nothing to write, and a second call ends here.
  if (!p.context) return;
  // The logo is placed from the right edge: on a page 500 wide with the default offsets and size,
  // it spans x 400 to 450 and y 50 to 60. Its depth of 65536 lies one beyond the largest depth of
  // a drawn primitive.
  const VxVector from = {static_cast<double>(g.width - p.logo_x - p.logo_width),
                         static_cast<double>(p.logo_y), 65536.0};
  const VxVector to = {static_cast<double>(g.width - p.logo_x),
                       static_cast<double>(p.logo_y + p.logo_height), 65536.0};
  // The logo is imported at this point because its position depends on the final width and logo
  // attributes.
  PSImportEPS(p.context, &from, &to, p.texts->logo.c_str());
  const time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  // In struct tm months count from 0 and years from 1900, hence the two corrections.
  const PSHeader header = {"NUDOR 1.0",
                           EpsDate(local.tm_mday, local.tm_mon + 1, local.tm_year + 1900),
                           p.texts->title, p.copies};
  std::string temp;
  {
    // The inner block ends the scope as soon as the file is written, so the program's own alarm
    // handling is back before a converter is started.
    AlarmScope alarm_scope;
    temp = PSWrite(p.context, &header);
  }
  // An empty name means there is no temporary file, so there is nothing to hand over or remove.
  if (!temp.empty()) {
    HandOver(d, temp.c_str());
    unlink(temp.c_str());
  }
  PSFree(p.context);
  p.context = nullptr;
  delete p.texts;
  p.texts = nullptr;
}

namespace {

// EpsWriteFile stands in the destroy slot, so destroying a device is what produces its page. The
// size entry must cover the whole EpsDevice, not just DevRec.
DevClassRec epsClassRec = {
    "EPS",        sizeof(EpsDevice), EpsInitialize, EpsWriteFile, EpsSetValues,
    EpsGetValues, EpsDraw,           nullptr,       nullptr,
};

}  // namespace

DevClass devEpsClass = &epsClassRec;

}  // namespace zelv
