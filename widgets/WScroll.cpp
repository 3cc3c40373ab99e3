// XwScroll: a strip chart. Curves are drawn into a plot pixmap several views
// long; the window shows one view of it. When a point reaches the far end of
// the pixmap, the last view is copied to its start and the rest cleared, so
// a new point costs one line and one copy of the view, whatever came before.
#include "WScrollP.h"
#include "xspixmap.h"

#include <Xm/XmP.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using quonwidgets::Warn;

namespace {

// "destroyCallback" is Core's resource: a second entry of that name here
// would take the callbacks that the toolkit itself adds by the name (this Xt
// resolves XtAddCallback to the subclass's entry) and hand them to the
// destroy method at the wrong time. The widget's own destroy list
// (destroy_callback) therefore has no resource entry; callbacks added by the
// name are Core's and are called by Xt without call data.
#define OFF(field) XtOffsetOf(XwScrollRec, scroll.field)
// With XmRImmediate the last field is itself the default value. Several defaults only mark "not
// set" and are resolved in Initialize: null scales become the default arrays, a colour of pixel 0
// is taken from another colour, and a history size of 0 becomes two plot lengths. The annotation
// default 18 is 2 + 16, which in direction 0 puts value labels on the left and time labels at the
// bottom.
XtResource g_resources[] = {
    {(String)XwNinputCallback, nullptr, (String)XmRCallback, sizeof(XtCallbackList),
     OFF(input_callback), (String)XmRImmediate, nullptr},
    {(String)XwNexposeCallback, (String)XwCExposeCallback, (String)XmRCallback,
     sizeof(XtCallbackList), OFF(expose_callback), (String)XmRImmediate, nullptr},
    {(String)XwNresizeCallback, (String)XwCResizeCallback, (String)XmRCallback,
     sizeof(XtCallbackList), OFF(resize_callback), (String)XmRImmediate, nullptr},
    {(String)XwNscrolldirection, (String)XwCScrolldirection, (String)XmRInt, sizeof(int),
     OFF(direction), (String)XmRImmediate, (XtPointer)0},
    {(String)XwNscrollBorder, (String)XwCScrollBorder, (String)XtRBool, sizeof(Bool), OFF(border),
     (String)XmRImmediate, (XtPointer)False},
    {(String)XwNscrollGridScale, (String)XwCScrollGridScale, (String)XmRFloat, sizeof(float *),
     OFF(grid_scale), (String)XmRImmediate, nullptr},
    {(String)XwNscrollScale, (String)XwCScrollScale, (String)XmRFloat, sizeof(float *),
     OFF(scale), (String)XmRImmediate, nullptr},
    {(String)XwNscrollAnnotColor, (String)XwCScrollAnnotColor, (String)XmRPixel, sizeof(Pixel),
     OFF(annot_color), (String)XmRImmediate, (XtPointer)0},
    {(String)XwNscrollGridColor, (String)XwCScrollGridColor, (String)XmRPixel, sizeof(Pixel),
     OFF(grid_color), (String)XmRImmediate, (XtPointer)0},
    {(String)XwNscrollCUcolor, (String)XwCScrollCUcolor, (String)XmRPixel, sizeof(Pixel),
     OFF(cu_color), (String)XmRImmediate, (XtPointer)0},
    {(String)XwNscrollAnnotXNdec, (String)XwCScrollAnnotXNdec, (String)XmRInt, sizeof(int),
     OFF(annot_x_ndec), (String)XmRImmediate, (XtPointer)0},
    {(String)XwNscrollAnnotYNdec, (String)XwCScrollAnnotYNdec, (String)XmRInt, sizeof(int),
     OFF(annot_y_ndec), (String)XmRImmediate, (XtPointer)0},
    {(String)XwNscrollAnnotXNgrid, (String)XwCScrollAnnotXNgrid, (String)XmRInt, sizeof(int),
     OFF(annot_x_ngrid), (String)XmRImmediate, (XtPointer)0},
    {(String)XwNscrollAnnotYNgrid, (String)XwCScrollAnnotYNgrid, (String)XmRInt, sizeof(int),
     OFF(annot_y_ngrid), (String)XmRImmediate, (XtPointer)0},
    {(String)XwNscrollNcurves, (String)XwCScrollNcurves, (String)XmRInt, sizeof(int),
     OFF(ncurves), (String)XmRImmediate, (XtPointer)10},
    {(String)XwNscrollAnnotation, (String)XwCScrollAnnotation, (String)XmRInt, sizeof(int),
     OFF(annotation), (String)XmRImmediate, (XtPointer)18},
    {(String)XwNscrollAddvalue, (String)XwCScrollAddvalue, (String)XtRBool, sizeof(Bool),
     OFF(add_value), (String)XmRImmediate, (XtPointer)False},
    {(String)XwNscrollCurve, (String)XwCScrollCurve, (String)XmRPixel, sizeof(Pixel),
     OFF(curve_color), (String)XmRImmediate, (XtPointer)0},
    {(String)XwNscrollAddtext, (String)XwCScrollAddtext, (String)XmRString, sizeof(String),
     OFF(add_text), (String)XmRImmediate, nullptr},
    {(String)XwNfontList, (String)XwCFontList, (String)XmRFontList, sizeof(XmFontList),
     OFF(font_list), (String)XmRImmediate, nullptr},
    {(String)XwNscrollHistory, (String)XwCScrollHistory, (String)XtRBool, sizeof(Bool),
     OFF(history), (String)XmRImmediate, (XtPointer)False},
    {(String)XwNscrollHistorysize, (String)XwCScrollHistorysize, (String)XmRInt, sizeof(int),
     OFF(history_size), (String)XmRImmediate, (XtPointer)0},
};
#undef OFF

void Initialize(Widget request, Widget w, ArgList, Cardinal *);
void Destroy(Widget w);
void Resize(Widget w);
void Redisplay(Widget w, XEvent *event, Region region);
Boolean SetValues(Widget current, Widget request, Widget w, ArgList, Cardinal *);
XtGeometryResult QueryGeometry(Widget w, XtWidgetGeometry *request, XtWidgetGeometry *reply);
void SelectAction(Widget w, XEvent *event, String *, Cardinal *);

XtActionsRec g_actions[] = {{(String) "select_action", SelectAction}};
// A translation table can bind the action to other events too; SelectAction then uses position 0,0
// for events that are not button presses.
char g_translations[] = "<Btn1Down>:\tselect_action()";

}  // namespace

extern "C" {

// Exposures are compressed, so Xt hands Redisplay a merged series of events; Redisplay copies the
// whole view and ignores the region. The window itself comes from the inherited realize method,
// which runs after Initialize, so Initialize has to work without a window.
XwScrollClassRec xwScrollClassRec = {
    {
        /* superclass */ (WidgetClass)&xmPrimitiveClassRec,
        /* class_name */ (String) "XwScroll",
        /* widget_size */ sizeof(XwScrollRec),
        /* class_initialize */ nullptr,
        /* class_part_initialize */ nullptr,
        /* class_inited */ False,
        /* initialize */ Initialize,
        /* initialize_hook */ nullptr,
        /* realize */ XtInheritRealize,
        /* actions */ g_actions,
        /* num_actions */ XtNumber(g_actions),
        /* resources */ g_resources,
        /* num_resources */ XtNumber(g_resources),
        /* xrm_class */ NULLQUARK,
        /* compress_motion */ True,
        /* compress_exposure */ XtExposeCompressMultiple,
        /* compress_enterleave */ True,
        /* visible_interest */ False,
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
        /* tm_table */ g_translations,
        /* query_geometry */ QueryGeometry,
        /* display_accelerator */ XtInheritDisplayAccelerator,
        /* extension */ nullptr,
    },
    {
        /* border_highlight */ nullptr,
        /* border_unhighlight */ nullptr,
        /* translations */ XtInheritTranslations,
        /* arm_and_activate */ nullptr,
        /* syn_resources */ nullptr,
        /* num_syn_resources */ 0,
        /* extension */ nullptr,
    },
    {
        /* unused */ 0,
    },
};

WidgetClass xwScrollWidgetClass = (WidgetClass)&xwScrollClassRec;

}  // extern "C"

namespace {

// Four floats: first time, time span, first value, value span. ComputeMapping adds elements 0 and
// 1, and 2 and 3, so the second of each pair is a length and not an end.
const float kDefaultScale[4] = {0, 100, 0, 100};
// Four floats: time origin of the grid, time step, first value line, value step. A step that is
// not above zero turns off the lines of that axis.
const float kDefaultGrid[4] = {0, 10, 0, 10};
// Value of shown_offset that stands for "the window shows no usable view"; Redisplay stores it so
// that ShowChart does not skip the copy.
const unsigned short kNoOffset = 0xffff;
// Grid passes never run longer than this, whatever the scales say.
const int kMaxGridLines = 1 << 17;

XwScrollPart &S(Widget w) { return reinterpret_cast<XwScrollWidget>(w)->scroll; }
Pixel Foreground(Widget w) { return reinterpret_cast<XwScrollWidget>(w)->primitive.foreground; }
// Direction 0 runs the time axis along x. In direction 1 newer points lie further down, in
// direction 2 further up; other values are laid out as vertical too, but ScrollPixmaps does
// nothing for them.
bool Horizontal(const XwScrollPart &s) { return s.direction == 0; }

// Text height: the font's ascent minus its descent.
int TextHeight(const XwScrollPart &s) {
  // Without a font the height is 0, so layout and label positions can still be computed.
  return s.font ? s.font->ascent - s.font->descent : 0;
}

int TextWidth(const XwScrollPart &s, const std::string &text) {
  return s.font ? XTextWidth(s.font, text.c_str(), (int)text.size()) : 0;
}

// printf of one double with a precision; precisions beyond 100 are cut.
std::string Format(const char *format, int decimals, double v) {
  // The longest double has 309 digits before the point; with 100 decimals, a point and a sign that
  // is 411 characters, which fits the 512 byte buffer. A negative precision counts as omitted for
  // printf and gives six decimals.
  decimals = std::min(decimals, 100);
  char buf[512];
  snprintf(buf, sizeof buf, format, decimals, v);
  return buf;
}

// trunc() to an int, safe for values beyond the int range and for NaN.
long Trunc(double v) {
  // NaN is the one value that is not equal to itself. The limits of one thousand million keep the
  // result within an int, since converting an out-of-range double to an integer is undefined.
  if (!(v == v)) return 0;
  if (v > 1e9) return 1000000000L;
  if (v < -1e9) return -1000000000L;
  return (long)v;
}

// Layout fields are unsigned short: -5 becomes 0 and 70000 becomes 65535, where a plain cast would
// wrap.
unsigned short Clamp16(long v) { return (unsigned short)std::max(0L, std::min(v, 65535L)); }

// ---- mapping ---------------------------------------------------------------

long PlotLength(const XwScrollPart &s) { return Horizontal(s) ? s.plot_width : s.plot_height; }

// Position of a time along the time axis of the plot pixmap. With a plot 200 wide and scale {0,
// 100}, x_factor is 2 and x_offset 200, so time 0 falls on pixel 200 and time 100 on 400.
// Direction 2 counts from the far end: with plot height 100 and pixmap height 500, time 0 is at
// 400 and time 100 at 300.
long TimePixel(const XwScrollPart &s, double x) {
  long raw = Trunc(x * s.x_factor + s.x_offset);
  if (s.direction == 0 || s.direction == 1) return raw - s.scroll_offset;
  return (long)s.pixmap_height + s.scroll_offset - raw;
}

// X counts y downwards, so the horizontal chart flips the value: with plot height 100 and values 0
// to 100, value 30 lies at y 70. In a vertical chart the value runs along x and needs no flip.
long ValuePixel(const XwScrollPart &s, double v) {
  long raw = Trunc(v * s.y_factor + s.y_offset);
  return s.direction == 0 ? (long)s.pixmap_height - raw : raw;
}

// Start of the view whose newest edge lies at time x. In directions 0 and 1 that edge is the end
// of the view, so one plot length is taken off: pixel 400 with a plot of 200 gives offset 200. In
// direction 2 the newest edge is the top, which is the offset itself.
unsigned short ViewOffset(const XwScrollPart &s, double x) {
  long tp = TimePixel(s, x);
  if (s.direction == 0) return (unsigned short)(tp - s.plot_width);
  if (s.direction == 1) return (unsigned short)(tp - s.plot_height);
  return (unsigned short)tp;
}

// The time at position p along the time axis of the plot pixmap.
double TimeAt(const XwScrollPart &s, double p) {
  // A time span of 0 leaves a factor of 0, which cannot be inverted. Otherwise this undoes
  // TimePixel, apart from the truncation, and must change together with it.
  if (s.x_factor == 0) return 0;
  if (s.direction == 0 || s.direction == 1) return (p + s.scroll_offset - s.x_offset) / s.x_factor;
  return (s.pixmap_height + s.scroll_offset - p - s.x_offset) / s.x_factor;
}

// Needs the plot size from ComputeLayout, so it has to run again after each new layout or scale.
// The x_offset places scale[0] one plot length into the pixmap and scale[0] + scale[1] at two
// lengths, so the first view, which ends at scale[0], starts at pixel 0. Values map scale[2] to 0
// and scale[2] + scale[3] to the full plot size. A span of 0 gives factor 0 instead of a division
// by zero.
void ComputeMapping(Widget w) {
  XwScrollPart &s = S(w);
  double L = PlotLength(s);
  double V = Horizontal(s) ? s.plot_height : s.plot_width;
  s.x_factor = s.scale[1] != 0 ? L / s.scale[1] : 0;
  s.x_offset = 2 * L - ((double)s.scale[0] + s.scale[1]) * s.x_factor;
  s.y_factor = s.scale[3] != 0 ? V / s.scale[3] : 0;
  s.y_offset = V - ((double)s.scale[2] + s.scale[3]) * s.y_factor;
}

// ---- layout ------------------------------------------------------------------

void ComputeLayout(Widget w) {
  // The annotation bits as used here: 1 draws time labels inside the plot, 2 and 4 reserve a strip
  // at the left or right, 8 and 16 one at the top or bottom. The font must be set before, since
  // the strips are sized from its text. The border takes one pixel on each side.
  XwScrollPart &s = S(w);
  int b = s.border ? 2 : 0;
  int h = TextHeight(s);
  long pw = (long)w->core.width - b, ph = (long)w->core.height - b;
  long px = b / 2, py = b / 2;
  long annot = 0;
  if (s.annotation > 1) {
    if (s.direction == 0) {
      // Time labels inside the plot replace the time strip, so its bits are dropped from the
      // resource field itself. In a horizontal chart the time strip is at the top or bottom.
      if (s.annotation & 1) s.annotation &= ~(8 | 16);
      if (s.annotation & (8 | 16)) ph -= h + 2;
      long lw = 0;
      if (s.annotation & (2 | 4)) {
        // Width for the widest value label, estimated from ten times the top value: for 0 to 100
        // without decimals the text is " 1000". The space flag keeps room for a sign, and two
        // pixels are added as a gap.
        lw = TextWidth(s, Format("% .*f", s.annot_y_ndec, ((double)s.scale[2] + s.scale[3]) * 10)) + 2;
        pw -= lw;
      }
      if (s.annotation & 2) px = lw + b / 2;
      if (s.annotation & 8) py = h + 2 + b / 2;
      if (s.annotation & (2 | 4)) {
        // Value labels are centred on their grid lines, so the outermost one sticks out by half
        // its height. With the time strip at the bottom the plot moves down to make that room
        // above; otherwise the shorter plot leaves it below.
        if (s.annotation & 16) py += h / 2;
        ph -= h / 2;
      }
      annot = h + 2;
    } else {
      // In a vertical chart the time strip is at the side, so here bit 1 drops the left and right
      // bits.
      if (s.annotation & 1) s.annotation &= ~(2 | 4);
      if (s.annotation & (8 | 16)) ph -= h + 2;
      long lw = 0;
      if (s.annotation & (2 | 4)) {
        // The side strip now holds times, so its width comes from the end of the time scale, again
        // multiplied by ten for one more digit.
        lw = TextWidth(s, Format("% .*f", s.annot_x_ndec, ((double)s.scale[0] + s.scale[1]) * 10)) + 2;
        pw -= lw;
      }
      if (s.annotation & 2) px = lw + b / 2;
      if (s.annotation & 8) py = h + 2 + b / 2;
      // Without a label strip at the side there is no time strip.
      annot = lw;
    }
  }
  // A chart smaller than its strips keeps a plot of one pixel.
  s.plot_width = Clamp16(std::max(pw, 1L));
  s.plot_height = Clamp16(std::max(ph, 1L));
  s.plot_x = Clamp16(px);
  s.plot_y = Clamp16(py);
  s.annot_size = Clamp16(annot);
  // Five views along the time axis, fewer (at least two) when five would
  // pass the largest pixmap side.
  long L = PlotLength(s);
  // A plot 200 long gives five views and a pixmap 1000 long, if the side limit allows it. Two
  // views are the minimum because ScrollPixmaps moves by the pixmap length less one view, which
  // would be 0 with a single view.
  s.views = (int)std::max(2L, std::min(5L, (long)quonwidgets::kMaxPixmapSide / L));
  if (Horizontal(s)) {
    s.pixmap_width = Clamp16(s.views * L);
    s.pixmap_height = s.plot_height;
  } else {
    s.pixmap_width = s.plot_width;
    s.pixmap_height = Clamp16(s.views * L);
  }
}

// ---- pixmaps and graphics contexts ------------------------------------------------

void AnnotExtent(const XwScrollPart &s, unsigned *width, unsigned *height) {
  if (Horizontal(s)) {
    *width = s.pixmap_width;
    *height = s.annot_size;
  } else {
    *width = s.annot_size;
    *height = s.pixmap_height;
  }
}

// The root window serves as the reference drawable because the widget has no window yet when
// Initialize runs. Callers must be ready for a result of 0.
Pixmap NewPixmap(Widget w, unsigned width, unsigned height) {
  Display *dpy = XtDisplay(w);
  return quonwidgets::TryCreatePixmap(dpy, RootWindow(dpy, DefaultScreen(dpy)), width, height,
                                      w->core.depth);
}

void WarnTooLarge(Widget w) { Warn(w, "XwScroll: widget too large for a pixmap (nothing drawn)."); }

// The plot pixmap of the current layout; `with_annotation` also makes the
// annotation pixmap when annotation > 1 and its extent is not empty.
void MakePlotPixmaps(Widget w, bool with_annotation) {
  // Overwrites both handles without freeing them: the caller frees the old pixmaps first, as
  // Rebuild does, or keeps their handles, as Resize does.
  XwScrollPart &s = S(w);
  s.annot_pixmap = 0;
  // One pixel more than the layout each way, because XDrawRectangle with width w covers w + 1
  // pixels and ShowChart copies plot_width + 1 by plot_height + 1.
  s.plot_pixmap = NewPixmap(w, s.pixmap_width + 1u, s.pixmap_height + 1u);
  if (!s.plot_pixmap) {
    WarnTooLarge(w);
    return;
  }
  if (with_annotation && s.annotation > 1) {
    unsigned aw, ah;
    AnnotExtent(s, &aw, &ah);
    // X refuses a pixmap with a side of 0, and a vertical chart without a side strip has an
    // annotation width of 0.
    if (aw && ah) {
      s.annot_pixmap = NewPixmap(w, aw, ah);
      if (!s.annot_pixmap) WarnTooLarge(w);
    }
  }
}

void FreePixmaps(Widget w) {
  XwScrollPart &s = S(w);
  if (s.plot_pixmap) XFreePixmap(XtDisplay(w), s.plot_pixmap);
  if (s.annot_pixmap) XFreePixmap(XtDisplay(w), s.annot_pixmap);
  // The zeroed handles are what the drawing methods test, so that they skip a missing pixmap.
  s.plot_pixmap = s.annot_pixmap = 0;
}

// Fills the pixmaps with their backgrounds, or with fresh_only all but the view that ScrollPixmaps
// has just kept. It leaves gc_curve with the fill or border colour, so code that draws a curve
// must set the foreground afterwards.
void ClearPixmaps(Widget w, bool fresh_only) {
  XwScrollPart &s = S(w);
  if (!s.gc_curve) return;
  Display *dpy = XtDisplay(w);
  XSetForeground(dpy, s.gc_curve, s.cu_color);
  // gc_annot borrows the background colour for filling; the last line of this method gives it back
  // its text colour.
  XSetForeground(dpy, s.gc_annot, w->core.background_pixel);
  unsigned aw, ah;
  AnnotExtent(s, &aw, &ah);
  Pixmap plot = s.plot_pixmap, annot = s.annot_pixmap;
  if (!fresh_only) {
    if (plot) {
      XFillRectangle(dpy, plot, s.gc_curve, 0, 0, s.pixmap_width, s.pixmap_height);
      if (s.border) {
        XSetForeground(dpy, s.gc_curve, Foreground(w));
        XDrawRectangle(dpy, plot, s.gc_curve, 0, 0, s.pixmap_width, s.pixmap_height);
      }
    }
    if (annot) XFillRectangle(dpy, annot, s.gc_annot, 0, 0, aw, ah);
  } else if (plot) {
    // In directions 0 and 1 the kept view is at the start of the pixmap: with a plot of 200 and a
    // pixmap of 1000, pixels 200 to 999 are cleared.
    if (s.direction == 0) {
      XFillRectangle(dpy, plot, s.gc_curve, s.plot_width, 0, s.pixmap_width - s.plot_width,
                     s.pixmap_height);
      if (annot)
        XFillRectangle(dpy, annot, s.gc_annot, s.plot_width, 0, s.pixmap_width - s.plot_width,
                       s.annot_size);
    } else if (s.direction == 1) {
      XFillRectangle(dpy, plot, s.gc_curve, 0, s.plot_height, s.pixmap_width,
                     s.pixmap_height - s.plot_height);
      if (annot)
        XFillRectangle(dpy, annot, s.gc_annot, 0, s.plot_height, s.annot_size,
                       s.pixmap_height - s.plot_height);
    } else if (s.direction == 2) {
      // In direction 2 the kept view is at the bottom, so all above it is cleared.
      XFillRectangle(dpy, plot, s.gc_curve, 0, 0, s.pixmap_width, s.pixmap_height - s.plot_height);
      if (annot)
        XFillRectangle(dpy, annot, s.gc_annot, 0, 0, s.annot_size, s.pixmap_height - s.plot_height);
    }
  }
  XSetForeground(dpy, s.gc_annot, s.annot_color);
}

void FreeGCs(Widget w) {
  XwScrollPart &s = S(w);
  for (GC *gc : {&s.gc_curve, &s.gc_annot, &s.gc_grid}) {
    // The handles are set to null because a null gc_curve marks the widget as not usable for the
    // drawing methods and for Usable.
    if (*gc) XFreeGC(XtDisplay(w), *gc);
    *gc = nullptr;
  }
}

GC NewGC(Widget w, Pixel fg, Pixel bg) {
  XwScrollPart &s = S(w);
  XGCValues v;
  // The widget copies only from its own pixmaps: no exposure events.
  unsigned long mask = GCForeground | GCBackground | GCGraphicsExposures;
  v.foreground = fg;
  v.background = bg;
  v.graphics_exposures = False;
  // Without a font the GC keeps the server's default font, and the fid of a null font is not read.
  if (s.font) {
    v.font = s.font->fid;
    mask |= GCFont;
  }
  return quonwidgets::CreateGCForWidget(w, s.plot_pixmap, mask, &v);
}

// The pixmaps must exist first, since the GCs are made against the plot pixmap. The clear at the
// end is needed because the contents of a new X pixmap are undefined.
void MakeGCs(Widget w) {
  XwScrollPart &s = S(w);
  FreeGCs(w);
  s.gc_curve = NewGC(w, Foreground(w), s.cu_color);
  s.gc_annot = NewGC(w, s.annot_color, w->core.background_pixel);
  s.gc_grid = NewGC(w, s.grid_color, s.cu_color);
  ClearPixmaps(w, false);
}

// ---- fonts -------------------------------------------------------------------

void TakeFont(Widget w, XmFontList given) {
  // Sets either font_list, with font pointing into it, or a font loaded by name with font_list
  // null. ReleaseFont relies on this to choose what to free. It does not release an earlier font;
  // the caller does that.
  XwScrollPart &s = S(w);
  s.font = nullptr;
  s.font_loaded = False;
  XmFontList list = given ? given : XmeGetDefaultRenderTable(w, XmLABEL_FONTLIST);
  // The widget keeps its own copy, so the caller's list stays the caller's to free.
  s.font_list = list ? XmFontListCopy(list) : nullptr;
  XFontStruct *font = nullptr;
  if (s.font_list && XmeRenderTableGetDefaultFont(s.font_list, &font) && font) s.font = font;
  if (!s.font) {
    if (s.font_list) XmFontListFree(s.font_list);
    s.font_list = nullptr;
    // The load can fail and leave font null although font_loaded is set; the text methods and
    // ReleaseFont test the pointer as well.
    s.font = XLoadQueryFont(XtDisplay(w), "fixed");
    s.font_loaded = True;
  }
}

void ReleaseFont(Widget w) {
  // A font that came from the list belongs to the list and must not be freed separately; one
  // loaded by name is freed by itself.
  XwScrollPart &s = S(w);
  if (s.font_list)
    XmFontListFree(s.font_list);
  else if (s.font_loaded && s.font)
    XFreeFont(XtDisplay(w), s.font);
  s.font_list = nullptr;
  s.font = nullptr;
  s.font_loaded = False;
}

// ---- drawing into the pixmaps ------------------------------------------------------

void DrawString(Display *dpy, Drawable d, GC gc, long x, long y, const std::string &text) {
  XDrawString(dpy, d, gc, (int)x, (int)y, text.c_str(), (int)text.size());
}

// Draws grid lines over the whole pixmap and time labels into the plot or the strip. It needs a
// current mapping and scroll offset, and should come after the pixmaps are cleared. Value labels
// are not drawn here, as they stay in place on the window.
void DrawGrid(Widget w) {
  XwScrollPart &s = S(w);
  if (!s.plot_pixmap || !s.gc_grid) return;
  Display *dpy = XtDisplay(w);
  Pixmap plot = s.plot_pixmap;
  // This can be 0 when there is no strip; the lines are drawn all the same and the label countdown
  // goes on.
  Drawable target = (s.annotation & 1) ? plot : s.annot_pixmap;
  // Lines left until the next label. With annot_x_ngrid 1 and a count of 1, the first line takes k
  // to 0 and gets a label, k becomes 2, the second line gets none and the third does. The count
  // before the last drawn line is stored and starts the next pass.
  int k = s.grid_label_count;
  int h = TextHeight(s);
  double ystep = s.grid_scale[3], xstep = s.grid_scale[1];
  long pw = s.pixmap_width, ph = s.pixmap_height;
  if (s.direction == 0) {
    // The step must be positive for the position to move towards the end of the loop. If the value
    // span is 0, all lines fall on one pixel, and the line limit ends the loop.
    if (ystep > 0) {
      double v = s.grid_scale[2];
      long p;
      int n = 0;
      do {
        p = ValuePixel(s, v);
        // The loop walks upwards from the first value; lines below the plot are passed over and
        // the first one above pixel 0 ends it.
        if (p >= 0 && p <= s.plot_height) XDrawLine(dpy, plot, s.gc_grid, 0, (int)p, (int)pw, (int)p);
        v += ystep;
      } while (p >= 0 && ++n < kMaxGridLines);
    }
    if (xstep > 0) {
      // Starts one time span before the grid origin, because the pixmap begins one view before
      // scale[0]. With scale {0, 100}, a plot of 200 and origin 0, it starts at time -100, which
      // is pixel 0.
      double v = (double)s.grid_scale[0] - s.scale[1];
      long baseline = (s.annotation & 1) ? w->core.height : s.annot_size;
      long p;
      int n = 0;
      do {
        p = TimePixel(s, v);
        if (p >= 0 && p < pw) {
          XDrawLine(dpy, plot, s.gc_grid, (int)p, 0, (int)p, (int)ph);
          s.grid_last_x = (float)v;
          s.grid_label_count = k;
          if (--k <= 0 && target) {
            k = s.annot_x_ngrid + 1;
            std::string text = Format("%.*f", s.annot_x_ndec, v);
            DrawString(dpy, target, s.gc_annot, p - TextWidth(s, text) / 2, baseline, text);
          }
          // Restarts the countdown when there was no target to label; the lower bound of 1 covers
          // a negative annot_x_ngrid.
          if (k <= 0) k = std::max(s.annot_x_ngrid + 1, 1);
        }
        v += xstep;
      } while (p < pw && ++n < kMaxGridLines);
    }
  } else {
    if (ystep > 0) {
      double v = s.grid_scale[2];
      long p;
      int n = 0;
      do {
        p = ValuePixel(s, v);
        if (p >= 0 && p <= s.plot_width) XDrawLine(dpy, plot, s.gc_grid, (int)p, 0, (int)p, (int)ph);
        v += ystep;
      } while (p <= pw && ++n < kMaxGridLines);
    }
    if (xstep > 0) {
      double v = (double)s.grid_scale[0] - s.scale[1];
      long p;
      int n = 0;
      for (;;) {
        p = TimePixel(s, v);
        if (p > 0 && p < ph) {
          XDrawLine(dpy, plot, s.gc_grid, 0, (int)p, (int)pw, (int)p);
          s.grid_last_x = (float)v;
          s.grid_label_count = k;
          if (--k <= 0 && target) {
            k = s.annot_x_ngrid + 1;
            DrawString(dpy, target, s.gc_annot, 0, p + h / 2, Format("%.*f", s.annot_x_ndec, v));
          }
          if (k <= 0) k = std::max(s.annot_x_ngrid + 1, 1);
        }
        v += xstep;
        if (++n >= kMaxGridLines) break;
        // Direction 1 runs down to the end of the pixmap and direction 2 up to its start. Another
        // direction value has no known end and stops after one line.
        if (s.direction == 1 ? !(p < ph) : s.direction == 2 ? !(p > 0) : true) break;
      }
    }
  }
  // The last line drawn becomes the grid origin at the next scroll, so the new lines continue the
  // same spacing.
  s.grid_restart_x = s.grid_last_x;
}

// Shifts the pixmaps by whole steps of (views - 1) plot lengths until time x
// lies inside them; with `copy`, keeps the last view and draws the grid on.
void ScrollPixmaps(Widget w, double x, bool copy) {
  // TimePixel subtracts scroll_offset in directions 0 and 1 and adds it in direction 2, so raising
  // the offset moves older points out in all three. Without `copy` only the offset changes, and
  // the caller has to redraw the pixmaps.
  XwScrollPart &s = S(w);
  if (s.direction != 0 && s.direction != 1 && s.direction != 2) return;
  long L = PlotLength(s);
  long len = Horizontal(s) ? s.pixmap_width : s.pixmap_height;
  long step = len - L;
  if (step <= 0) return;
  long tp = TimePixel(s, x);
  long steps = 0;
  if (s.direction == 2) {
    // In direction 2 new points move towards 0. With a step of 800, a point at 0 needs one step
    // and lands on 800, the top of the last view.
    if (tp <= 0) steps = (-tp) / step + 1;
  } else if (tp >= len) {
    // With a pixmap of 1000 and a plot of 200 the step is 800: a point at 1000 needs one step and
    // lands on 200, one at 1799 lands on 999, and one at 1800 needs two steps.
    steps = (tp - len) / step + 1;
  }
  if (steps == 0) return;
  long offset = (long)s.scroll_offset + steps * step;
  // Limited so that the sum still fits the int field.
  s.scroll_offset = (int)std::max(-2000000000L, std::min(offset, 2000000000L));
  if (!copy || !s.plot_pixmap || !s.gc_curve) return;
  Display *dpy = XtDisplay(w);
  Pixmap plot = s.plot_pixmap, annot = s.annot_pixmap;
  if (s.direction == 0) {
    // Moves the last view, here pixels 800 to 999, to the start. The two areas do not overlap,
    // since there are at least two views.
    XCopyArea(dpy, plot, plot, s.gc_curve, (int)step, 0, s.plot_width, s.plot_height, 0, 0);
    if (annot)
      XCopyArea(dpy, annot, annot, s.gc_annot, (int)step, 0, s.plot_width, s.annot_size, 0, 0);
  } else if (s.direction == 1) {
    XCopyArea(dpy, plot, plot, s.gc_curve, 0, (int)step, s.plot_width, s.plot_height, 0, 0);
    if (annot)
      XCopyArea(dpy, annot, annot, s.gc_annot, 0, (int)step, s.annot_size, s.plot_height, 0, 0);
  } else {
    // In direction 2 the newest view is at the top and moves to the bottom, which leaves the space
    // above it for new points.
    XCopyArea(dpy, plot, plot, s.gc_curve, 0, 0, s.plot_width, s.plot_height, 0, (int)step);
    if (annot)
      XCopyArea(dpy, annot, annot, s.gc_annot, 0, 0, s.annot_size, s.plot_height, 0, (int)step);
  }
  // The order matters: clear the rest, move the grid origin, then draw the grid. grid_scale is the
  // widget's own block, so moving its origin leaves the client's array as it was.
  ClearPixmaps(w, true);
  s.grid_scale[0] = s.grid_restart_x;
  DrawGrid(w);
}

// ---- drawing on the window ---------------------------------------------------------

void DrawFrameAndValueLabels(Widget w) {
  // Draws what stays in place while the chart scrolls, directly on the window and outside the plot
  // area that ShowChart overwrites. It therefore has to be repeated after the window was cleared
  // or exposed, but not for each new point.
  XwScrollPart &s = S(w);
  if (!XtIsRealized(w) || !s.gc_curve || !s.plot_pixmap) return;
  Display *dpy = XtDisplay(w);
  Window win = XtWindow(w);
  if (s.border) {
    XSetForeground(dpy, s.gc_curve, Foreground(w));
    // One pixel outside the plot on each side, in the room that ComputeLayout leaves for the
    // border.
    XDrawRectangle(dpy, win, s.gc_curve, s.plot_x - 1, s.plot_y - 1, s.plot_width + 1u,
                   s.plot_height + 1u);
  }
  // Written as a negated comparison so that a NaN step is turned away along with zero and negative
  // ones.
  if (s.annotation <= 0 || !(s.grid_scale[3] > 0)) return;
  int h = TextHeight(s);
  // The countdown starts full, so with annot_y_ngrid 1 the second, fourth and sixth visible lines
  // get labels; with 0 each visible line does.
  int reset = std::max(s.annot_y_ngrid + 1, 1);
  int k = reset;
  double v = s.grid_scale[2];
  long p;
  int n = 0;
  if (s.direction == 0) {
    if (!(s.annotation & (2 | 4))) return;
    do {
      p = ValuePixel(s, v) + s.plot_y;
      if (p >= 0 && p <= (long)s.plot_height + s.plot_y && --k <= 0) {
        k = reset;
        std::string text = Format("%.*f", s.annot_y_ndec, v);
        // Labels end at the left edge of the plot or at the right edge of the window.
        long x = (s.annotation & 2) ? (long)s.plot_x - TextWidth(s, text)
                                    : (long)w->core.width - TextWidth(s, text);
        DrawString(dpy, win, s.gc_annot, x, p + h / 2, text);
      }
      v += s.grid_scale[3];
    } while (p >= 0 && ++n < kMaxGridLines);
  } else {
    if (!(s.annotation & (8 | 16))) return;
    long right = (long)s.plot_width + s.plot_x;
    do {
      // Window position of the value: the vertical mapping of ValuePixel plus the left edge of the
      // plot.
      p = Trunc(v * s.y_factor + s.y_offset) + s.plot_x;
      if (p >= s.plot_x && p <= right && --k <= 0) {
        k = reset;
        std::string text = Format("% .*f", s.annot_y_ndec, v);
        long baseline = (s.annotation & 8) ? h + 1 : w->core.height;
        DrawString(dpy, win, s.gc_annot, p - TextWidth(s, text) / 2, baseline, text);
      }
      v += s.grid_scale[3];
    } while (p <= right && ++n < kMaxGridLines);
  }
}

void CopyAnnotation(Widget w, unsigned short offset) {
  // The strip is copied from the same offset as the plot, which keeps the time labels beside their
  // grid lines.
  XwScrollPart &s = S(w);
  if (!s.annot_pixmap) return;
  Display *dpy = XtDisplay(w);
  if (s.direction == 0) {
    // The bottom strip starts one pixel below the plot, which leaves the border line visible.
    int y = (s.annotation & 16) ? s.plot_y + s.plot_height + 1 : 0;
    XCopyArea(dpy, s.annot_pixmap, XtWindow(w), s.gc_annot, offset, 0, s.plot_width, s.annot_size,
              s.plot_x, y);
  } else {
    int x = (s.annotation & 4) ? s.plot_x + s.plot_width + 1 : 0;
    XCopyArea(dpy, s.annot_pixmap, XtWindow(w), s.gc_annot, 0, offset, s.annot_size,
              s.plot_height, x, s.plot_y);
  }
}

void DrawValues(Widget w) {
  // Writes the latest value of the curves on the window, over the copied view. The pixmap stays
  // free of this text, so the next copy wipes it out.
  XwScrollPart &s = S(w);
  Display *dpy = XtDisplay(w);
  for (int i = 0; i < s.curve_count; i++) {
    XwScrollCurve &c = s.curves[i];
    if (!s.add_value && !c.show_value) continue;
    // One decimal more than the value labels of the axis.
    std::string text = Format("%.*f", s.annot_y_ndec + 1, c.y);
    XSetForeground(dpy, s.gc_curve, c.color);
    long x, y;
    if (s.direction == 0) {
      // The value ends at the right edge, where the newest point is; the vertical charts put it at
      // the bottom for direction 1 and at the top for direction 2.
      x = (long)s.plot_x + s.plot_width - TextWidth(s, text);
      y = ValuePixel(s, c.y);
    } else {
      x = (long)s.plot_x + Trunc(c.y * s.y_factor + s.y_offset);
      y = s.direction == 1 ? (long)s.plot_y + s.plot_height : (long)s.plot_y + TextHeight(s) + 1;
    }
    DrawString(dpy, XtWindow(w), s.gc_curve, x, y, text);
  }
}

void DrawTexts(Widget w) {
  XwScrollPart &s = S(w);
  Display *dpy = XtDisplay(w);
  // Texts run down from the top, except in direction 2, where the newest points are at the top and
  // the lines are stacked upwards from the bottom.
  int step = TextHeight(s) + 2;
  if (s.direction == 2) step = -step;
  long y = (s.direction == 0 || s.direction == 1) ? (long)s.plot_y + TextHeight(s) + 2
                                                  : (long)s.plot_height;
  if (s.add_text) {
    XSetForeground(dpy, s.gc_curve, Foreground(w));
    DrawString(dpy, XtWindow(w), s.gc_curve, s.plot_x, y, s.add_text);
    y += step;
  }
  for (int i = 0; i < s.curve_count; i++) {
    XwScrollCurve &c = s.curves[i];
    // A curve without text takes up no line, so the following texts move up.
    if (!c.text || !*c.text) continue;
    XSetForeground(dpy, s.gc_curve, c.color);
    DrawString(dpy, XtWindow(w), s.gc_curve, s.plot_x, y, c.text);
    y += step;
  }
}

void ShowChart(Widget w, unsigned short offset) {
  XwScrollPart &s = S(w);
  // A point that does not move the view by a whole pixel costs no copy. To force a redraw at the
  // same offset, set shown_offset to kNoOffset first, as Redisplay does.
  if (offset == s.shown_offset) return;
  if (!XtIsRealized(w) || !s.plot_pixmap || !s.gc_curve) return;
  Display *dpy = XtDisplay(w);
  int sx = Horizontal(s) ? offset : 0, sy = Horizontal(s) ? 0 : offset;
  // The plot copy must come before the values and texts, because it erases the old ones and would
  // cover new ones.
  XCopyArea(dpy, s.plot_pixmap, XtWindow(w), s.gc_curve, sx, sy, s.plot_width + 1u,
            s.plot_height + 1u, s.plot_x, s.plot_y);
  CopyAnnotation(w, offset);
  DrawValues(w);
  DrawTexts(w);
  s.shown_offset = offset;
}

// A segment of a curve into the plot pixmap.
void DrawSegment(Widget w, double x0, double y0, double x1, double y1) {
  // Uses the foreground that gc_curve has at the time, so the caller sets the curve's colour
  // first. Both ends go through the current mapping, so any scrolling must be done before.
  XwScrollPart &s = S(w);
  if (!s.plot_pixmap) return;
  long a = TimePixel(s, x0), b = TimePixel(s, x1);
  long va = ValuePixel(s, y0), vb = ValuePixel(s, y1);
  if (Horizontal(s))
    XDrawLine(XtDisplay(w), s.plot_pixmap, s.gc_curve, (int)a, (int)va, (int)b, (int)vb);
  else
    XDrawLine(XtDisplay(w), s.plot_pixmap, s.gc_curve, (int)va, (int)a, (int)vb, (int)b);
}

// ---- history -----------------------------------------------------------------------

void EmptyRing(XwScrollCurve &c) {
  // A start of -1 means the ring has not been full yet: its points are then at 0 up to hist_pos -
  // 1. The arrays are kept for reuse.
  c.hist_start = -1;
  c.hist_pos = 0;
  if (c.hist_size > 0) {
    memset(c.hist_x, 0, sizeof(float) * (size_t)c.hist_size);
    memset(c.hist_y, 0, sizeof(float) * (size_t)c.hist_size);
  }
}

void FreeRing(XwScrollCurve &c) {
  free(c.hist_x);
  free(c.hist_y);
  c.hist_x = c.hist_y = nullptr;
  c.hist_size = 0;
  c.hist_start = -1;
  c.hist_pos = 0;
}

// Two zero-filled arrays of the widget's history size; false when they
// cannot be had. A history size of 0 gives a curve without a ring.
bool AllocRing(XwScrollCurve &c, int size) {
  // Overwrites the array pointers, so the curve must have none: CreateHistory frees them first and
  // AddHistory calls this only when hist_x is null.
  c.hist_size = 0;
  c.hist_start = -1;
  c.hist_pos = 0;
  if (size <= 0) return true;
  c.hist_x = (float *)calloc((size_t)size, sizeof(float));
  c.hist_y = (float *)calloc((size_t)size, sizeof(float));
  if (!c.hist_x || !c.hist_y) {
    // One of the two arrays may exist; FreeRing frees it and ignores the null one.
    FreeRing(c);
    return false;
  }
  c.hist_size = size;
  return true;
}

void CreateHistory(Widget w) {
  XwScrollPart &s = S(w);
  for (int i = 0; i < s.curve_count; i++) {
    XwScrollCurve &c = s.curves[i];
    // Points stored so far are dropped, and the new ring gets the current history_size.
    FreeRing(c);
    if (!AllocRing(c, s.history_size)) {
      Warn(w, "WScroll  create_history    cannot XtMalloc, history OFF");
      s.history = False;
    }
  }
}

void AddHistory(Widget w, XwScrollCurve &c) {
  XwScrollPart &s = S(w);
  if (!c.hist_x) {
    // New arrays come zero-filled: the ring is empty.
    if (!AllocRing(c, s.history_size)) {
      Warn(w, "WScroll  add_history    cannot XtMalloc, history OFF");
      s.history = False;
    }
    return;
  }
  if (s.history) EmptyRing(c);
}

// With size 3, the third point wraps hist_pos to 0 and sets hist_start to 0. The fourth overwrites
// index 0 and moves both to 1, where the oldest point now is. Once the ring is full, the next slot
// to write is also the oldest one.
void PushHistory(XwScrollCurve &c, float x, float y) {
  if (c.hist_size <= 0) return;
  c.hist_x[c.hist_pos] = x;
  c.hist_y[c.hist_pos] = y;
  c.hist_pos++;
  bool wrapped = c.hist_pos >= c.hist_size;
  if (wrapped) c.hist_pos = 0;
  if (wrapped || c.hist_start != -1) c.hist_start = c.hist_pos;
}

// The stored points of a ring, oldest first: count and the index of the i-th.
int RingCount(const XwScrollCurve &c) { return c.hist_start == -1 ? c.hist_pos : c.hist_size; }
// With size 3 and start 1, the points 0, 1 and 2 are at the indices 1, 2 and 0.
int RingIndex(const XwScrollCurve &c, int i) {
  return c.hist_start == -1 ? i : (c.hist_start + i) % c.hist_size;
}

// ---- checks of the public functions ------------------------------------------------------

bool Usable(Widget w, const char *function) {
  // The order of the tests matters: the scroll part may be read only after the class is known. The
  // last two tests fail for a widget whose curve table or GCs are missing, as after Destroy.
  bool ok = w && XtIsObject(w) && XtIsSubclass(w, xwScrollWidgetClass) && S(w).curves &&
            S(w).gc_curve;
  if (!ok) {
    std::string text = std::string("BAD widget id in ") + function;
    if (w && XtIsObject(w))
      Warn(w, text.c_str());
    else
      XtWarning((String)text.c_str());
  }
  return ok;
}

bool ValidId(const XwScrollPart &s, int id) { return id >= 0 && id < s.curve_count; }

void CallCallbacks(Widget w, XtCallbackList list, int reason, XEvent *event, float value) {
  if (!list) return;
  XwScrollPart &s = S(w);
  XwScrollCallbackStruct cbs;
  cbs.reason = reason;
  cbs.event = event;
  // No file is involved, so the descriptor is -1.
  cbs.fd = -1;
  cbs.value = value;
  cbs.width = s.plot_width;
  cbs.height = s.plot_height;
  XtCallCallbackList(w, list, &cbs);
}

// A block of four floats filled from `from`; the widget's own store when no
// block can be had.
float *CopyBlock(Widget w, const float *from, float *store, const char *failure) {
  float *block = (float *)malloc(4 * sizeof(float));
  if (!block) {
    Warn(w, failure);
    // The store inside the widget record takes over, so the scale pointer is valid even when
    // memory runs out. FreeBlock recognises this case by the address.
    block = store;
  }
  memmove(block, from, 4 * sizeof(float));
  return block;
}

void FreeBlock(float *block, const float *store) {
  if (block != store) free(block);
}

// Grows the curve table to `capacity` zero-filled records.
bool GrowCurves(Widget w, int capacity) {
  XwScrollPart &s = S(w);
  // May move the table, so references to curves taken before the call are invalid after it. On
  // failure the old table is still in place. ncurves is read as the old size and is left for the
  // caller to raise after success.
  XwScrollCurve *grown =
      (XwScrollCurve *)realloc(s.curves, sizeof(XwScrollCurve) * (size_t)std::max(capacity, 1));
  if (!grown) return false;
  int old = std::max(s.ncurves, 0);
  if (capacity > old)
    memset(grown + old, 0, sizeof(XwScrollCurve) * (size_t)(capacity - old));
  s.curves = grown;
  return true;
}

// ---- class procedures ----------------------------------------------------------

void Initialize(Widget, Widget w, ArgList, Cardinal *) {
  // The order of the steps is fixed by what each needs: the font before the layout, the layout
  // before the pixmaps, the pixmaps before the GCs, and the mapping before the grid.
  XwScrollPart &s = S(w);
  reinterpret_cast<XwScrollWidget>(w)->primitive.highlight_thickness = 0;
  // The resource still points to the client's string; SetValues and Destroy free this copy with
  // XtFree.
  if (s.add_text) s.add_text = XtNewString(s.add_text);
  s.scale = CopyBlock(w, s.scale ? s.scale : kDefaultScale, s.scale_store,
                      "WScroll   create   cannot XtMalloc");
  s.grid_scale = CopyBlock(w, s.grid_scale ? s.grid_scale : kDefaultGrid, s.grid_store,
                           "WScroll   create   cannot XtMalloc");
  s.expose_count = 0;
  // A count of 1 gives the first grid line a label.
  s.grid_label_count = 1;
  s.grid_last_x = 0;
  s.grid_restart_x = 0;
  if (s.ncurves < 0) s.ncurves = 0;
  if (s.history_size < 0) s.history_size = 0;
  s.curves = (XwScrollCurve *)calloc((size_t)std::max(s.ncurves, 1), sizeof(XwScrollCurve));
  if (!s.curves) Warn(w, "WScroll   create   cannot XtMalloc for curves");
  s.scroll_offset = 0;
  s.shown_offset = kNoOffset;
  s.gc_curve = s.gc_annot = s.gc_grid = nullptr;
  TakeFont(w, s.font_list);
  // Pixel 0 counts as not set. The grid colour must be settled before the annotation colour, which
  // falls back to it.
  if (s.cu_color == 0) s.cu_color = w->core.background_pixel;
  if (s.grid_color == 0) s.grid_color = Foreground(w);
  if (s.annot_color == 0) s.annot_color = s.grid_color;
  // A size of 0 means that none was given, and a window cannot be realized with it.
  if (w->core.width == 0) w->core.width = 200;
  if (w->core.height == 0) w->core.height = 100;
  s.annot_pixmap = 0;
  ComputeLayout(w);
  s.current_x = s.scale[0];
  // The strip is made below instead, because here an empty strip that was asked for also turns the
  // annotation off.
  MakePlotPixmaps(w, false);
  if (s.annotation > 1 && s.plot_pixmap) {
    unsigned aw, ah;
    AnnotExtent(s, &aw, &ah);
    if (aw && ah) {
      s.annot_pixmap = NewPixmap(w, aw, ah);
      if (!s.annot_pixmap) WarnTooLarge(w);
    } else if (Horizontal(s) || (s.annotation & (2 | 4))) {
      Warn(w, "Bad size, Annotation set to XwScrollNoAnno");
      s.annotation = 0;
    }
  }
  // Possible only after the layout: a plot 200 long gets a history of 400 points for each curve.
  if (s.history_size == 0) s.history_size = 2 * (int)PlotLength(s);
  s.curve_count = 0;
  if (s.curve_color != 0 && s.curves) {
    s.curves[0].color = s.curve_color;
    s.curves[0].id = 0;
    s.curve_count = 1;
    if (s.history) CreateHistory(w);
  }
  MakeGCs(w);
  ComputeMapping(w);
  DrawGrid(w);
}

void Destroy(Widget w) {
  XwScrollPart &s = S(w);
  // XtFree accepts null, so a widget without text needs no test.
  XtFree(s.add_text);
  s.add_text = nullptr;
  FreeGCs(w);
  ReleaseFont(w);
  FreePixmaps(w);
  FreeBlock(s.scale, s.scale_store);
  FreeBlock(s.grid_scale, s.grid_store);
  // Points back to the built-in stores, so the fields do not refer to freed memory when the
  // destroy callbacks run at the end.
  s.scale = s.scale_store;
  s.grid_scale = s.grid_store;
  if (s.curves) {
    for (int i = 0; i < s.curve_count; i++) {
      FreeRing(s.curves[i]);
      free(s.curves[i].text);
      s.curves[i].text = nullptr;
    }
  }
  free(s.curves);
  s.curves = nullptr;
  CallCallbacks(w, s.destroy_callback, 0, nullptr, s.current_x);
}

void Redisplay(Widget w, XEvent *event, Region) {
  if (!XtIsRealized(w)) return;
  XwScrollPart &s = S(w);
  // The view is worked out from current_x, the time last shown, so an exposure brings back the
  // same view without drawing any curve again.
  unsigned short offset = ViewOffset(s, s.current_x);
  s.shown_offset = kNoOffset;
  ShowChart(w, offset);
  // Resize and SetValues read this as "the window has been shown" before they clear it.
  s.expose_count++;
  DrawFrameAndValueLabels(w);
  CallCallbacks(w, s.expose_callback, XmCR_EXPOSE, event, s.current_x);
}

void Resize(Widget w) {
  XwScrollPart &s = S(w);
  Display *dpy = XtDisplay(w);
  // The old pixmaps stay alive until the end, because without history their picture is copied into
  // the new ones.
  Pixmap old_plot = s.plot_pixmap, old_annot = s.annot_pixmap;
  long old_pw = s.plot_width, old_ph = s.plot_height;
  // Has to be taken before the new layout and mapping, which would give a different pixel for the
  // same time.
  unsigned short old_p = (unsigned short)TimePixel(s, s.current_x);
  s.annot_pixmap = 0;
  ComputeLayout(w);
  MakePlotPixmaps(w, true);
  ClearPixmaps(w, false);
  ComputeMapping(w);
  s.scroll_offset = 0;
  // Only sets the offset that brings the first curve's last point into the pixmap; the new pixmaps
  // hold nothing worth copying yet.
  ScrollPixmaps(w, s.curve_count > 0 && s.curves ? s.curves[0].x : 0.0, false);
  DrawGrid(w);
  bool exposed = s.expose_count != 0 && XtIsRealized(w);
  if (exposed) XClearArea(dpy, XtWindow(w), 0, 0, 0, 0, False);
  // With history the curves are drawn again from their rings in the new scale. Replaying the
  // points leaves c.x and c.y at the newest stored one, so the next point joins on to it.
  if (s.history && s.curves && s.plot_pixmap) {
    for (int i = 0; i < s.curve_count; i++) {
      XwScrollCurve &c = s.curves[i];
      int n = RingCount(c);
      if (c.hist_size <= 0 || n == 0) continue;
      XSetForeground(dpy, s.gc_curve, c.color);
      int first = RingIndex(c, 0);
      c.x = c.hist_x[first];
      c.y = c.hist_y[first];
      for (int j = 1; j < n; j++) {
        int at = RingIndex(c, j);
        DrawSegment(w, c.x, c.y, c.hist_x[at], c.hist_y[at]);
        c.x = c.hist_x[at];
        c.y = c.hist_y[at];
      }
    }
  } else if (exposed && old_plot && s.plot_pixmap) {
    long p = TimePixel(s, s.current_x);
    long aw = (long)w->core.width - s.plot_width, ah = (long)w->core.height - s.plot_height;
    // Without history the old picture is reused, but pixels cannot be rescaled, so this is done
    // only when the size along the value axis changed little: from 10 pixels less to 20 more.
    if (s.direction == 0 && s.plot_height >= old_ph - 10 && s.plot_height <= old_ph + 20) {
      // Lines up the newest edges. When the plot grows from 200 to 300 with scale {0, 100} and
      // current time 100, the point moves from pixel 400 to 600, so old pixels 200 to 399 go to
      // 400 to 599.
      XCopyArea(dpy, old_plot, s.plot_pixmap, s.gc_curve, (int)(old_p - old_pw), 0,
                (unsigned)old_pw, s.plot_height, (int)(p - old_pw), 0);
      if (old_annot && s.annot_pixmap && ah > 0)
        XCopyArea(dpy, old_annot, s.annot_pixmap, s.gc_annot, (int)(old_p - old_pw), 0,
                  (unsigned)old_pw, (unsigned)ah, (int)(p - old_pw), 0);
    } else if (s.direction != 0 && s.plot_width >= old_pw - 10 && s.plot_width <= old_pw + 20) {
      // In direction 1 the old view ends at the current point, in direction 2 it starts there.
      int from = s.direction == 1 ? (int)(old_p - old_ph) : old_p;
      int to = s.direction == 1 ? (int)(p - old_ph) : (int)p;
      XCopyArea(dpy, old_plot, s.plot_pixmap, s.gc_curve, 0, from, s.plot_width, (unsigned)old_ph,
                0, to);
      if (old_annot && s.annot_pixmap && aw > 0)
        XCopyArea(dpy, old_annot, s.annot_pixmap, s.gc_annot, 0, from, (unsigned)aw,
                  (unsigned)old_ph, 0, to);
    }
  }
  if (old_plot) XFreePixmap(dpy, old_plot);
  if (old_annot) XFreePixmap(dpy, old_annot);
  CallCallbacks(w, s.resize_callback, XmCR_RESIZE, nullptr, s.current_x);
}

// New pixmaps for the current layout (direction, annotation or label
// decimals changed).
void Rebuild(Widget w) {
  // The GCs stay valid, as the new pixmaps have the same root and depth. The new pixmaps are
  // undefined until the caller has run ComputeMapping, ClearPixmaps and DrawGrid, which SetValues
  // does through `redraw`.
  FreePixmaps(w);
  ComputeLayout(w);
  MakePlotPixmaps(w, true);
}

Boolean SetValues(Widget cur, Widget, Widget w, ArgList, Cardinal *) {
  // `cur` is a copy of the record before the change. Pointers that are equal in both are still the
  // widget's own; a different one comes from the client and must be copied, and the old one freed.
  XwScrollPart &s = S(w);
  XwScrollPart &old = S(cur);
  if (!old.curves || !old.gc_curve) {
    Warn(w, "BAD widget id in XwScroll SetValues");
    return False;
  }
  bool redraw = false;
  if (s.history_size < 0) s.history_size = 0;
  if (s.direction != old.direction || s.annotation != old.annotation) {
    Rebuild(w);
    s.current_x = s.scale[0];
    redraw = true;
  } else if (s.annot_y_ndec != old.annot_y_ndec) {
    Rebuild(w);
    redraw = true;
  }
  if (s.history && !old.history) CreateHistory(w);
  Display *dpy = XtDisplay(w);
  XSetForeground(dpy, s.gc_curve, Foreground(w));
  XSetBackground(dpy, s.gc_curve, s.cu_color);
  XSetForeground(dpy, s.gc_annot, s.annot_color);
  XSetBackground(dpy, s.gc_annot, w->core.background_pixel);
  XSetForeground(dpy, s.gc_grid, s.grid_color);
  XSetBackground(dpy, s.gc_grid, s.cu_color);
  // The field holds the widget's own block unless the client passed a pointer. Passing the same
  // client array again therefore counts as a change, and its floats are read anew.
  if (s.scale != old.scale) {
    const float *given = s.scale ? s.scale : kDefaultScale;
    s.current_x = 0;
    for (int i = 0; i < s.curve_count; i++) {
      // With a count of 0 the next point only sets a start, so no line joins it to a point of the
      // old scale.
      s.curves[i].points = 0;
      if (s.history) EmptyRing(s.curves[i]);
    }
    float *block = (float *)malloc(4 * sizeof(float));
    // The new block is filled before the old one is freed, and if memory runs out the old scale
    // stays in use.
    if (block) {
      memmove(block, given, 4 * sizeof(float));
      FreeBlock(old.scale, s.scale_store);
      s.scale = block;
    } else {
      Warn(w, "WScroll   SetValues   cannot XtMalloc");
      s.scale = old.scale;
    }
    redraw = true;
  }
  bool new_grid_origin = false;
  if (s.grid_scale != old.grid_scale) {
    const float *given = s.grid_scale ? s.grid_scale : kDefaultGrid;
    // Must be compared before the old block is freed below. The old origin may have been moved on
    // by ScrollPixmaps since the client set it.
    new_grid_origin = given[0] != old.grid_scale[0];
    float *block = (float *)malloc(4 * sizeof(float));
    if (block) {
      memmove(block, given, 4 * sizeof(float));
      FreeBlock(old.grid_scale, s.grid_store);
      s.grid_scale = block;
    } else {
      Warn(w, "WScroll   SetValues   cannot XtMalloc");
      s.grid_scale = old.grid_scale;
      new_grid_origin = false;
    }
    redraw = true;
  }
  if (s.ncurves < 0) s.ncurves = 0;
  if (s.ncurves > old.ncurves) {
    int wanted = s.ncurves;
    // GrowCurves reads ncurves as the old size to know which records to clear, so the old number
    // is put back until the table has grown. A smaller number is ignored, because the curves may
    // be in use.
    s.ncurves = old.ncurves;
    if (GrowCurves(w, wanted))
      s.ncurves = wanted;
    else
      Warn(w, "WScroll   SetValues   cannot XtRealloc");
  } else {
    s.ncurves = old.ncurves;
  }
  if (s.font_list != old.font_list) {
    XmFontList given = s.font_list;
    // Released through `cur`, which still holds the old list and font; `w` already has the
    // client's list.
    ReleaseFont(cur);
    TakeFont(w, given);
    if (s.font) {
      // The GCs must get the new font id, since the old font may be gone.
      XSetFont(dpy, s.gc_curve, s.font->fid);
      XSetFont(dpy, s.gc_annot, s.font->fid);
      XSetFont(dpy, s.gc_grid, s.font->fid);
    }
  }
  if (s.add_text != old.add_text) {
    String copy = s.add_text ? XtNewString(s.add_text) : nullptr;
    XtFree(old.add_text);
    s.add_text = copy;
  }
  if (redraw) {
    ComputeMapping(w);
    ClearPixmaps(w, false);
    // Reset before the grid is drawn, because TimePixel uses the offset. A new grid origin beyond
    // the pixmap then scrolls to where it is visible.
    s.scroll_offset = 0;
    if (new_grid_origin) ScrollPixmaps(w, s.grid_scale[0], false);
    DrawGrid(w);
    if (s.expose_count != 0 && XtIsRealized(w)) {
      XClearArea(dpy, XtWindow(w), 0, 0, 0, 0, False);
      DrawFrameAndValueLabels(w);
    }
  }
  // Makes Xt clear the window and send an exposure, so Redisplay brings the view back.
  return True;
}

XtGeometryResult QueryGeometry(Widget w, XtWidgetGeometry *request, XtWidgetGeometry *reply) {
  Warn(w, "XwScroll: query Geometry.");
  // Agrees to any size: a side that was asked for is returned as it came, the other is the current
  // one.
  reply->request_mode = CWWidth | CWHeight;
  reply->width = (request->request_mode & CWWidth) ? request->width : w->core.width;
  reply->height = (request->request_mode & CWHeight) ? request->height : w->core.height;
  return XtGeometryYes;
}

void SelectAction(Widget w, XEvent *event, String *, Cardinal *) {
  XwScrollPart &s = S(w);
  if (!s.input_callback || !event) return;
  int px = event->type == ButtonPress ? event->xbutton.x : 0;
  int py = event->type == ButtonPress ? event->xbutton.y : 0;
  // The position inside the plot; adding shown_offset gives the position in the pixmap, from which
  // the mapping is undone as in TimeAt. With scale {0, 100}, a plot of 200 and the first view at
  // offset 0, a click at 100 gives (100 - 200) / 2 = -50.
  double a = Horizontal(s) ? px - s.plot_x : py - s.plot_y;
  double value;
  if (s.direction == 0 || s.direction == 1)
    value = (s.shown_offset + a + s.scroll_offset - s.x_offset) / s.x_factor;
  else
    value = ((double)s.pixmap_height + s.scroll_offset - s.shown_offset - a - s.x_offset) /
            s.x_factor;
  CallCallbacks(w, s.input_callback, XmCR_INPUT, event, (float)value);
}

}  // namespace

extern "C" {

Widget XwCreateScroll(Widget parent, const char *name, ArgList args, Cardinal num_args) {
  // The new widget is not managed; that is left to the caller.
  return XtCreateWidget(name, xwScrollWidgetClass, parent, args, num_args);
}

int XwScrollAddcurve(Widget w, Pixel color) {
  if (!Usable(w, "XwScrollAddcurve")) return -1;
  XwScrollPart &s = S(w);
  if (s.curve_count >= s.ncurves) {
    if (!GrowCurves(w, s.ncurves + 10)) {
      Warn(w, "WScroll   XwScrollAddcurve   cannot XtRealloc");
      return -1;
    }
    s.ncurves += 10;
  }
  int id = s.curve_count;
  // Taken after the table has grown, since growing may move it. The id is the index in the table.
  XwScrollCurve &c = s.curves[id];
  c.color = color;
  c.id = id;
  if (s.history) AddHistory(w, c);
  s.curve_count++;
  return id;
}

void XwScrollchangecolor(Widget w, int id, Pixel color) {
  if (!Usable(w, "XwScrollchangecolor")) return;
  // Takes effect with the next segment or text drawn; what is already in the pixmap keeps its
  // colour until Resize replays the history.
  if (ValidId(S(w), id)) S(w).curves[id].color = color;
}

void XwScrollvaluedisplay(Widget w, int id, int on) {
  if (!Usable(w, "XwScrollvaluedisplay")) return;
  if (ValidId(S(w), id)) S(w).curves[id].show_value = on;
}

void XwScrollSettext(Widget w, int id, String text) {
  if (!Usable(w, "XwScrollSettext")) return;
  XwScrollPart &s = S(w);
  if (!ValidId(s, id)) return;
  XwScrollCurve &c = s.curves[id];
  free(c.text);
  // A private copy from strdup, released with free here and in Destroy. Empty text is stored as
  // null. The window shows the change at its next redraw.
  c.text = text && *text ? strdup(text) : nullptr;
}

void XwScrollcurve(Widget w, int id, float *xy, int redraw) {
  if (!Usable(w, "XwScrollcurve")) return;
  XwScrollPart &s = S(w);
  if (!ValidId(s, id)) {
    char text[96];
    snprintf(text, sizeof text, "XwScrollcurve:   ERROR   given ID: %ld  is not initialized",
             (long)id);
    Warn(w, text);
    fputs(text, stderr);
    return;
  }
  if (!xy) return;
  XwScrollCurve &c = s.curves[id];
  float x = xy[0], y = xy[1];
  // Scrolls before drawing, so both ends of the segment are mapped with the same offset. The old
  // end falls in the kept view if it was visible.
  ScrollPixmaps(w, x, true);
  // The first point of a curve has nothing to join to and only sets the start.
  if (c.points++ != 0) {
    XSetForeground(XtDisplay(w), s.gc_curve, c.color);
    DrawSegment(w, c.x, c.y, x, y);
  }
  c.x = x;
  c.y = y;
  if (s.history) PushHistory(c, x, y);
  // With several curves a caller can pass redraw 0 for all but the last one, so the window is
  // copied once per time step. A single curve is shown with each point.
  if (redraw || s.curve_count == 1) {
    s.current_x = x;
    ShowChart(w, ViewOffset(s, x));
  }
}

void XwScrollhistory(Widget w, int id, float **xs, float **ys, int *count) {
  if (!Usable(w, "XwScrollhistory")) return;
  XwScrollPart &s = S(w);
  if (!s.history || !ValidId(s, id)) return;
  XwScrollCurve &c = s.curves[id];
  if (c.hist_size <= 0 || !xs || !ys || !count) return;
  // The oldest visible edge: the start of the view in directions 0 and 1, its end in direction 2.
  double p = s.direction == 2 ? (double)s.shown_offset + s.plot_height : (double)s.shown_offset;
  double trailing = TimeAt(s, p);
  // Sized for a full ring, though fewer points may be returned. On success both arrays pass to the
  // caller, who frees them, even when the count is 0; on the early returns the outputs are not
  // touched.
  float *ax = (float *)malloc(sizeof(float) * (size_t)c.hist_size);
  float *ay = (float *)malloc(sizeof(float) * (size_t)c.hist_size);
  if (!ax || !ay) {
    free(ax);
    free(ay);
    Warn(w, "WScroll   XwScrollhistory  cannot malloc");
    return;
  }
  int n = 0, stored = RingCount(c);
  for (int i = 0; i < stored; i++) {
    int at = RingIndex(c, i);
    if (c.hist_x[at] >= trailing) {
      ax[n] = c.hist_x[at];
      ay[n] = c.hist_y[at];
      n++;
    }
  }
  *xs = ax;
  *ys = ay;
  *count = n;
}

float XwScrollGetValue(Widget w, int id, float x) {
  if (!Usable(w, "XwScrollGetValue")) return 0.0f;
  XwScrollPart &s = S(w);
  if (!s.history || !ValidId(s, id)) return 0.0f;
  XwScrollCurve &c = s.curves[id];
  if (c.hist_size <= 0) return 0.0f;
  int stored = RingCount(c);
  // Looks at pairs of neighbours from the oldest on and takes the first that encloses x. With
  // fewer than two points there is no pair.
  for (int i = 0; i + 1 < stored; i++) {
    int p = RingIndex(c, i), q = RingIndex(c, i + 1);
    float px = c.hist_x[p], qx = c.hist_x[q];
    if (px <= x && x <= qx) {
      // Two points of the same time: the earlier one's value.
      if (qx == px) return c.hist_y[p];
      // Linear between the two points: for (10, 2) and (20, 4), x 15 gives 2 + 2 * 5 / 10 = 3.
      return c.hist_y[p] + (c.hist_y[q] - c.hist_y[p]) * (x - px) / (qx - px);
    }
  }
  // Marks a time outside the stored points, unlike the 0 returned when there is no history or the
  // id is not valid.
  return 999999.0f;
}

}  // extern "C"
