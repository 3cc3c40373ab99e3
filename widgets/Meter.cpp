// XsMeter: a dial instrument. The scale is drawn once into a dial pixmap;
// every value change copies it into a work pixmap, draws the needle there and
// copies the result to the window.
#include "MeterP.h"
#include "xspixmap.h"

#include <Xm/DrawP.h>
#include <Xm/XmP.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

using quonwidgets::Warn;

namespace {

// ---- resources -------------------------------------------------------------

#define OFF(field) XtOffsetOf(XsMeterRec, meter.field)
// A scale background of 0 and a null font list mean "not given"; Initialize puts the parent's
// background and a default font list in their place. Title and unit legend arrive as the caller's
// strings and are replaced by copies there.
XtResource g_resources[] = {
    {(String)XsNdataInputCallback, (String)XsCDataInputCallback, (String)XmRCallback,
     sizeof(XtCallbackList), OFF(data_input_callback), (String)XmRImmediate, nullptr},
    {(String)XsNselectCallback, (String)XsCSelectCallback, (String)XmRCallback,
     sizeof(XtCallbackList), OFF(select_callback), (String)XmRImmediate, nullptr},
    {(String)XsNexposeCallback, (String)XsCExposeCallback, (String)XmRCallback,
     sizeof(XtCallbackList), OFF(expose_callback), (String)XmRImmediate, nullptr},
    {(String)XsNvalue, (String)XsCValue, (String)XmRInt, sizeof(int), OFF(value),
     (String)XmRImmediate, (XtPointer)0},
    {(String)XsNmaximum, (String)XsCMaximum, (String)XmRInt, sizeof(int), OFF(maximum),
     (String)XmRImmediate, (XtPointer)100},
    {(String)XsNminimum, (String)XsCMinimum, (String)XmRInt, sizeof(int), OFF(minimum),
     (String)XmRImmediate, (XtPointer)0},
    {(String)XsNgraduation, (String)XsCGraduation, (String)XmRInt, sizeof(int),
     OFF(graduation), (String)XmRImmediate, (XtPointer)10},
    {(String)XsNsubGraduation, (String)XsCSubGraduation, (String)XmRInt, sizeof(int),
     OFF(sub_graduation), (String)XmRImmediate, (XtPointer)2},
    {(String)XsNdecimalPoints, (String)XsCDecimalPoints, (String)XmRShort, sizeof(short),
     OFF(decimal_points), (String)XmRImmediate, (XtPointer)0},
    {(String)XsNscaleLog, (String)XsCScaleLog, (String)XmRBoolean, sizeof(Boolean),
     OFF(scale_log), (String)XmRImmediate, (XtPointer)False},
    {(String)XsNscaleAngle, (String)XsCScaleAngle, (String)XmRInt, sizeof(int),
     OFF(scale_angle), (String)XmRImmediate, (XtPointer)90},
    {(String)XsNscaleBackground, (String)XsCScaleBackground, (String)XmRPixel, sizeof(Pixel),
     OFF(scale_background), (String)XmRImmediate, (XtPointer)0},
    {(String)XsNfontList, (String)XsCFontList, (String)XmRFontList, sizeof(XmFontList),
     OFF(font_list), (String)XmRImmediate, nullptr},
    {(String)XsNtitle, (String)XsCTitle, (String)XmRXmString, sizeof(XmString), OFF(title),
     (String)XmRImmediate, nullptr},
    {(String)XsNunitLegend, (String)XsCUnitLegend, (String)XmRXmString, sizeof(XmString),
     OFF(unit_legend), (String)XmRImmediate, nullptr},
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

// Pressing and dragging run the same action, so the needle follows the pointer while button 1 is
// held.
char g_translations[] = "<Btn1Down>:\tselect_action()\t\n   <Btn1Motion>: select_action()";

// Does no check of its own; the entry points that take a widget from outside test it with IsMeter
// first.
XsMeterPart &M(Widget w) { return reinterpret_cast<XsMeterWidget>(w)->meter; }

}  // namespace

extern "C" {

// With visible_interest set, Xt keeps core.visible in step with whether the window can be seen,
// and ShowValue draws nothing while it is False. Compressed motion events keep a fast drag from
// queueing a redraw for each step.
XsMeterClassRec xsMeterClassRec = {
    {
        /* superclass */ (WidgetClass)&xmPrimitiveClassRec,
        /* class_name */ (String) "XsMeter",
        /* widget_size */ sizeof(XsMeterRec),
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
        /* visible_interest */ True,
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
        /* display_accelerator */ nullptr,
        /* extension */ nullptr,
    },
    {
        /* border_highlight */ XmInheritBorderHighlight,
        /* border_unhighlight */ XmInheritBorderUnhighlight,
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

WidgetClass xsMeterWidgetClass = (WidgetClass)&xsMeterClassRec;

}  // extern "C"

namespace {

// Meters alive now: the data channels deliver only to these, so an entry
// naming a destroyed widget is never read through.
std::set<Widget> &LiveMeters() {
  // Made with new and not deleted, so it still exists for meters destroyed while the process
  // exits.
  static std::set<Widget> *live = new std::set<Widget>;
  return *live;
}

bool IsMeter(Widget w) {
  // The order matters: the set is searched by address alone, so XtIsSubclass reads the widget's
  // memory only once it is known to be alive.
  return w && LiveMeters().count(w) && XtIsSubclass(w, xsMeterWidgetClass);
}

const double kPi = 3.14159265358979323846;

// Angles are in degrees, counted counterclockwise from three o'clock, and values run clockwise
// from here. A 270 scale goes from 225 to -45, a 180 scale from 180 to 0 and a 90 scale from 180
// to 90.
int StartAngle(const XsMeterPart &m) { return m.scale_angle == 270 ? 225 : 180; }

// ---- checks ----------------------------------------------------------------

void CheckScaleAngle(Widget w) {
  // Layout and QueryGeometry treat whatever is neither 180 nor 270 as 90, so other angles must not
  // get past this check.
  XsMeterPart &m = M(w);
  if (m.scale_angle != 90 && m.scale_angle != 180 && m.scale_angle != 270) {
    Warn(w, "XsMeter: scale angle not valid (using 90).");
    m.scale_angle = 90;
  }
}

void CheckDecimalPoints(Widget w) {
  XsMeterPart &m = M(w);
  // There is no lower bound; LabelText takes 0 or less to mean no decimal point.
  if (m.decimal_points > 200) {
    Warn(w, "XsMeter: value for resource XsNdecimalPoints out of range (using max 200!)");
    m.decimal_points = 200;
  }
}

void CheckLogMinimum(Widget w) {
  XsMeterPart &m = M(w);
  // Keeps the minimum positive, as the logarithms need. Below 10 it becomes 1, otherwise it is cut
  // to a multiple of ten, so 57 becomes 50.
  if (m.minimum < 10) {
    Warn(w, "XsMeter: minimum value out of range or unpractial (using 1)");
    m.minimum = 1;
  } else {
    m.minimum = m.minimum / 10 * 10;
  }
}

void CheckLinearOrder(Widget w) {
  XsMeterPart &m = M(w);
  if (m.maximum >= m.minimum) return;
  // One end is moved to 0. Maximum 5 with minimum 10 becomes 0 to 5, and maximum -20 with minimum
  // -10 becomes -10 to 0.
  if (m.maximum < 0) {
    Warn(w, "XsMeter: maximum smaller then minimum (useing maximum 0).");
    m.maximum = 0;
  } else {
    Warn(w, "XsMeter: maximum smaller then minimum (useing minimum 0).");
    m.minimum = 0;
  }
}

void CheckSubGraduation(Widget w) {
  XsMeterPart &m = M(w);
  // Comes first because the next test divides by this value.
  if (m.sub_graduation < 1) {
    Warn(w, "XsMeter: subgraduation not valid (using 2)");
    m.sub_graduation = 2;
  }
  // Labelled ticks must fall on the tick grid, so the subgraduation has to divide the graduation.
  // 10 with 3 leaves a remainder and falls back to 1.
  if (m.graduation % m.sub_graduation != 0) {
    Warn(w, "XsMeter: subgraduation doesn't make sense (using 1)");
    m.sub_graduation = 1;
  }
}

void CheckAtCreation(Widget w) {
  XsMeterPart &m = M(w);
  CheckScaleAngle(w);
  if (m.scale_log) {
    CheckLogMinimum(w);
    if (m.maximum < m.minimum) {
      Warn(w, "XsMeter: maximum smaller then minimum (using 100).");
      m.maximum = 100;
    } else {
      m.maximum = m.maximum / 10 * 10;
    }
  } else {
    CheckLinearOrder(w);
    // Taken in a wider type, since the distance between two ints may not fit an int.
    long span = std::labs((long)m.maximum - m.minimum);
    if (m.graduation < 1 || m.graduation > span) {
      Warn(w, "XsMeter: graduation not valid (using 10).");
      m.graduation = 10;
    }
    // Comes after the graduation is settled, because it is checked against it.
    CheckSubGraduation(w);
  }
  CheckDecimalPoints(w);
}

// The counterpart of CheckAtCreation for XtSetValues. It has the old record at hand, so a bad
// value can go back to what was there before instead of to a fixed default.
void CheckOnChange(Widget cur, Widget w) {
  XsMeterPart &m = M(w);
  const XsMeterPart &old = M(cur);
  CheckScaleAngle(w);
  if (m.scale_log) {
    CheckLogMinimum(w);
    if (m.maximum < 10) {
      if (old.maximum >= 10) {
        Warn(w, "XsMeter: maximum out of range (using old maximum).");
        m.maximum = old.maximum;
      } else {
        Warn(w, "XsMeter: maximum out of range (using 10).");
        m.maximum = 10;
      }
    } else if (m.maximum % 10 != 0) {
      m.maximum = (m.maximum / 10 + 1) * 10;
    }
  } else {
    if (m.maximum < m.minimum) {
      // The end that did not change is kept and the other put back, so a single bad setting leaves
      // the old scale standing. If both ends changed there is no old one to prefer, and
      // CheckLinearOrder decides.
      if (m.maximum == old.maximum) {
        Warn(w, "XsMeter: maximum smaller then minimum (using old minimum).");
        m.minimum = old.minimum;
      } else if (m.minimum == old.minimum) {
        Warn(w, "XsMeter: maximum smaller then minimum (using old maximum ).");
        m.maximum = old.maximum;
      } else {
        CheckLinearOrder(w);
      }
    }
    // Put back to the old value without a warning.
    if (m.graduation < 1) m.graduation = old.graduation;
    if (m.sub_graduation < 1) m.sub_graduation = old.sub_graduation;
    CheckSubGraduation(w);
    if (m.graduation >= 1) {
      // Integer division cuts toward zero: with graduation 10 a minimum of 25 becomes 20, and -25
      // becomes -20.
      if (m.minimum % m.graduation != 0) m.minimum = m.minimum / m.graduation * m.graduation;
      if (m.maximum % m.graduation != 0) {
        // Rounds the maximum up to a multiple of the graduation, so the scale ends near a label:
        // 95 with graduation 10 gives 90, which is below 95, and so 100. The wider type holds the
        // sum even next to the largest int.
        long long q = (long long)m.maximum / m.graduation * m.graduation;
        if (q < m.maximum) q += m.graduation;
        // The next multiple above the largest int is out of reach: the one
        // below it serves.
        if (q > INT_MAX) q -= m.graduation;
        m.maximum = (int)q;
      }
    }
  }
  CheckDecimalPoints(w);
}

// ---- fonts and texts ---------------------------------------------------------

void TakeFontList(Widget w, XmFontList given) {
  // Leaves the meter with a copy of its own, whoever made the given list. Any earlier list must be
  // released first, because the fields are simply overwritten.
  XsMeterPart &m = M(w);
  m.font = nullptr;
  m.font_loaded = False;
  XmFontList list = given ? given : XmeGetDefaultRenderTable(w, XmLABEL_FONTLIST);
  m.font_list = list ? XmFontListCopy(list) : nullptr;
  if (m.font_list) {
    XFontStruct *font = nullptr;
    // This font belongs to the list and goes with it, so font_loaded stays False.
    if (XmeRenderTableGetDefaultFont(m.font_list, &font) && font) m.font = font;
  }
  if (!m.font) {
    if (m.font_list) XmFontListFree(m.font_list);
    // A list without a usable default font is replaced by one built from "fixed". That font was
    // loaded here, and font_loaded tells ReleaseFontList to free it.
    m.font = XLoadQueryFont(XtDisplay(w), "fixed");
    m.font_loaded = True;
    m.font_list = m.font ? XmFontListCreate(m.font, (char *)XmFONTLIST_DEFAULT_TAG) : nullptr;
  }
}

// Clears the fields as well, so a second call does nothing.
void ReleaseFontList(Widget w) {
  XsMeterPart &m = M(w);
  if (m.font_list) XmFontListFree(m.font_list);
  if (m.font_loaded && m.font) XFreeFont(XtDisplay(w), m.font);
  m.font_list = nullptr;
  m.font = nullptr;
  m.font_loaded = False;
}

void Extent(const XsMeterPart &m, XmString s, Dimension *width, Dimension *height) {
  *width = *height = 0;
  // A missing text or font list gives 0 by 0, so the layout then sets no room aside for it.
  if (s && m.font_list) XmStringExtent(m.font_list, s, width, height);
}

void MeasureTitle(Widget w) {
  XsMeterPart &m = M(w);
  Dimension tw, th;
  Extent(m, m.title, &tw, &th);
  m.title_width = tw;
  // The band is twice the text height. DrawDial starts the title a quarter of the band down, which
  // centres it: a title 14 high gets a band of 28 and starts at 7.
  m.title_band = (Dimension)(2 * th);
}

// The label text of a scale value with d decimal places: 5 with d 2 gives
// ".05", 1234 with d 1 "123.4", -5 with d 2 "-.05".
std::string LabelText(int value, int d) {
  char buf[32];
  snprintf(buf, sizeof buf, "%d", value);
  std::string text = buf;
  if (d <= 0) return text;
  bool negative = !text.empty() && text[0] == '-';
  // The sign is taken off first so that the zeros go behind it. For -5 with d 2 the text goes "5",
  // "05", ".05", "-.05".
  if (negative) text.erase(0, 1);
  if ((int)text.size() < d) text.insert(0, (size_t)d - text.size(), '0');
  text.insert(text.size() - (size_t)d, ".");
  if (negative) text.insert(0, "-");
  return text;
}

void FreeLabels(Widget w) {
  XsMeterPart &m = M(w);
  // Needs labels and label_count to be set, so Initialize clears them before its first call here.
  for (int i = 0; i < m.label_count; i++) XmStringFree(m.labels[i]);
  XtFree((char *)m.labels);
  m.labels = nullptr;
  m.label_count = 0;
}

// The caller owns the string and frees it, either at once as MakeLabels does or later through
// FreeLabels.
XmString MakeLabel(const XsMeterPart &m, int value) {
  std::string text = LabelText(value, m.decimal_points);
  return XmStringCreate((char *)text.c_str(), (char *)"FONTLIST_DEFAULT_TAG_STRING");
}

// The decades a logarithmic scale labels: 10^lo is at or below the
// minimum, 10^hi at or below the maximum.
void LogDecades(const XsMeterPart &m, int *lo, int *hi) {
  *lo = (int)log10((double)std::max(m.minimum, 1));
  *hi = (int)log10((double)std::max(m.maximum, 1));
}

// The values of the first and the last label of the whole scale.
void LabelRange(const XsMeterPart &m, int *first, int *last) {
  if (m.scale_log) {
    int lo, hi;
    // The labels are powers of ten: a scale from 50 to 2000 has lo 1 and hi 3, so first is 10 and
    // last 1000. Adding 0.5 before the cut makes up for a pow result slightly too small.
    LogDecades(m, &lo, &hi);
    *first = (int)(pow(10.0, lo) + 0.5);
    *last = (int)(pow(10.0, hi) + 0.5);
  } else {
    // The last label is the highest whole number of graduations above the minimum: 0 to 95 with
    // graduation 10 ends at 90. The wide type holds the distance between any two ints.
    long long span = std::max((long long)m.maximum - m.minimum, 0LL);
    long long grad = std::max(m.graduation, 1);
    *first = m.minimum;
    *last = (int)(m.minimum + span / grad * grad);
  }
}

// The label box: the extent of the last label, for logarithmic scales at
// least as wide as the first. Only these two are made here; the labels kept
// for drawing depend on the dial's size and are made with the dial.
void MakeLabels(Widget w) {
  XsMeterPart &m = M(w);
  // Drops the labels kept for drawing as well, so a call has to be followed by Layout and
  // KeepLabels before the dial is drawn.
  FreeLabels(w);
  int first, last;
  LabelRange(m, &first, &last);
  XmString s = MakeLabel(m, last);
  Dimension lw = 0, lh = 0;
  Extent(m, s, &lw, &lh);
  XmStringFree(s);
  if (m.scale_log) {
    Dimension fw, fh;
    s = MakeLabel(m, first);
    Extent(m, s, &fw, &fh);
    XmStringFree(s);
    lw = std::max(lw, fw);
  }
  m.label_width = lw;
  m.label_height = lh;
}

// The value steps between the ticks and between the labelled ticks that a
// linear dial draws. A tick or label finer than a pixel of the scale's arc
// cannot be seen, so wide ranges keep every n-th graduation (at most one
// label per pixel of arc) and ticks that divide it (at most one per pixel).
// Small scales are drawn whole on any dial, so their labels do not depend on
// its size.
const long long kWholeScale = 100;

// All three are in units of the scale's value, measured from the minimum. KeepLabels and DrawDial
// both step by them.
struct LinearSteps {
  long long span;
  long long tick;
  long long major;
};

LinearSteps LinearScaleSteps(const XsMeterPart &m) {
  LinearSteps st;
  st.span = std::max((long long)m.maximum - m.minimum, 0LL);
  long long grad = std::max(m.graduation, 1);
  long long sub = std::max(m.sub_graduation, 1);
  if (grad % sub != 0) sub = 1;
  // The length of the arc in pixels. Radius 80 with 90 degrees gives about 125.7, so the limit
  // below becomes 125.
  double arc = (double)std::max(m.radius, 0) * m.scale_angle * kPi / 180.0;
  long long limit = std::max((long long)arc, kWholeScale);
  st.tick = sub;
  st.major = grad;
  // The common case: 0 to 100 in steps of 2 has 51 ticks, within any limit, and is drawn as asked.
  if (st.span / sub + 1 <= limit) return st;
  // The least multiple of the graduation that leaves at most limit labels.
  long long least = st.span / limit + 1;
  // Rounds up to a whole number of graduations. With span 10000, graduation 10, subgraduation 2
  // and limit 125, least is 10000 / 125 + 1 = 81 and major becomes 90, which gives 112 labels.
  st.major = (least + grad - 1) / grad * grad;
  // The step is wider than the whole scale, so the label at the minimum is the only one left.
  if (st.major > st.span) {
    // One label only: the ticks need not divide the graduation.
    st.tick = (least + sub - 1) / sub * sub;
    return st;
  }
  // The finest tick step that divides it, is a multiple of the
  // sub-graduation and leaves at most limit ticks.
  long long parts = st.major / sub;
  // d is the number of ticks to each label. With span 10000, graduation 1000, subgraduation 10 and
  // limit 125, major is 1000 and parts 100. d starts at 1000 / 81 = 12, and 12 and 11 do not
  // divide 100. 10 does and gives 101 ticks, so tick becomes 100.
  long long d = std::min(parts, st.major / least);
  while (d > 1 && (parts % d != 0 || st.span / (st.major / d) + 1 > limit)) d--;
  st.tick = st.major / std::max(d, 1LL);
  return st;
}

// Makes the labels of the ticks the dial draws. They follow the range, the
// graduations, the decimal points and the radius, so they are made with the
// layout and a new value only redraws.
void KeepLabels(Widget w) {
  // Needs the radius from Layout. DrawDial works out the same steps and finds a label by its
  // position, so the two must run with the same radius and range.
  XsMeterPart &m = M(w);
  FreeLabels(w);
  std::vector<int> values;
  if (m.scale_log) {
    int lo, hi;
    LogDecades(m, &lo, &hi);
    for (int i = 0; i <= hi - lo; i++) values.push_back((int)(pow(10.0, lo + i) + 0.5));
  } else {
    LinearSteps st = LinearScaleSteps(m);
    // Label k belongs to the value minimum + k * major. The counter is wider than int, so it can
    // step past the end of the largest range and stop.
    for (long long u = 0; u <= st.span; u += st.major) values.push_back((int)(m.minimum + u));
  }
  m.labels = (XmString *)XtCalloc((Cardinal)values.size(), sizeof(XmString));
  m.label_count = (int)values.size();
  // The strings are made once here and drawn again on each DrawDial, until the next FreeLabels.
  for (size_t i = 0; i < values.size(); i++) m.labels[i] = MakeLabel(m, values[i]);
}

// ---- layout ------------------------------------------------------------------

// Lays the dial out in the widget's size; clears Core's visible flag when no
// room is left.
void Layout(Widget w) {
  // Shrinks the free space to the proportions of the scale angle, then derives the radius and
  // pivot from it. It uses title_band, label_width and label_height, so MeasureTitle and
  // MakeLabels must have run.
  XsMeterPart &m = M(w);
  int s = reinterpret_cast<XsMeterWidget>(w)->primitive.shadow_thickness;
  int W = (int)w->core.width - 2 * s;
  int H = (int)w->core.height - 2 * s;
  int T = m.title_band;
  int LW = m.label_width;
  int LH = m.label_height;
  int r = 0;
  int cx = 0, cy = 0;
  if (m.scale_angle == 180) {
    int lw = std::min(LW, W / 6);
    W -= 2 * lw;
    int lh = (LH - T >= H / 6) ? H / 6 : LH;
    H += T - lh;
    if (2 * H < W)
      W = 2 * (H + lw);
    else
      H = W / 2 + lh + T;
    r = (W - 2 * lw) * 4 / 10;
    W += 2 * s;
    H += 2 * s;
    cx = W / 2;
    cy = (H - T) * 8 / 10 + lh / 2;
    H += lh / 2;
  } else if (m.scale_angle == 270) {
    // A unit legend gets a strip one label high at the top. It is taken off here so the dial is
    // sized without it, and added to the pivot and the height afterwards.
    if (m.unit_legend) H -= LH;
    // The dial is kept 12 wide to 10 high; whichever side is too long for that is cut.
    if ((H - T - 2 * LH) * 12 / 10 < W - 2 * LW)
      W = (H - T - 2 * LH) * 12 / 10 + 2 * LW;
    else
      H = (W - 2 * LW) * 10 / 12 + T + 2 * LH;
    r = (W - 2 * LW) * 4 / 10;
    W += 2 * s;
    H += 2 * s;
    cx = W / 2;
    cy = (H - T) * 6 / 10;
    if (m.unit_legend) {
      cy += LH;
      H += LH;
    }
  } else {
    // Apart from labels and title the face is square. A widget of 200 by 200 with shadow 2, no
    // title and labels of 20 by 14 has W = H = 196. 182 is not below 176, so H becomes 190 and the
    // radius 176 * 8 / 10 = 140. With the shadows back it is 200 by 194, and the pivot lies at
    // 172, 176.
    if (H - T - LH < W - LW)
      W = H + LW - LH - T;
    else
      H = W - LW + LH + T;
    r = (W - LW) * 8 / 10;
    W += 2 * s;
    H += 2 * s;
    cx = (W - LW) * 9 / 10 + LW / 2;
    cy = LH + (H - T - LH) * 9 / 10;
  }
  m.radius = r;
  m.center_x = cx;
  m.center_y = cy;
  // Half the needle's width: 3 percent of the radius, but at least 2 pixels so that it stays
  // visible on small dials.
  int nw = std::max(3 * r / 100, 2);
  // Core's size is left alone here. The radius may be 0 or less, which LinearScaleSteps allows
  // for.
  if (H < 1 || W < 1 || r < 1) {
    w->core.visible = False;
    for (XPoint &p : m.needle) p.x = p.y = 1;
    return;
  }
  // The needle as it lies at 0 degrees, with the pivot at the origin and the tip, point 2, at 7/8
  // of the radius. Points 0 to 3 are one half and 2 to 5 the other; ShowValue picks them by index,
  // so their order matters.
  XPoint needle[6] = {{0, (short)nw},
                      {(short)(7 * r / 10), (short)nw},
                      {(short)(7 * r / 8), 0},
                      {0, 0},
                      {0, (short)-nw},
                      {(short)(7 * r / 10), (short)-nw}};
  std::copy(needle, needle + 6, m.needle);
  int bw = 2 * w->core.border_width;
  // The widget takes on the size the dial really needs. The cap keeps the value from wrapping in
  // the 16 bits of a Dimension.
  w->core.width = (Dimension)std::min(W + bw, 65535);
  w->core.height = (Dimension)std::min(H + bw, 65535);
  w->core.visible = True;
}

void FreePixmaps(Widget w) {
  XsMeterPart &m = M(w);
  if (m.dial) XFreePixmap(XtDisplay(w), m.dial);
  if (m.work) XFreePixmap(XtDisplay(w), m.work);
  // Cleared so that a repeated call frees nothing twice and the drawing code can test for them.
  m.dial = m.work = 0;
}

// The two pixmaps of the widget's size plus 2; a size the server cannot hold
// leaves the meter without pixmaps and not drawable.
void MakePixmaps(Widget w) {
  XsMeterPart &m = M(w);
  FreePixmaps(w);
  Display *dpy = XtDisplay(w);
  // Made on the root window because the widget has no window of its own while Initialize runs.
  Window root = RootWindow(dpy, DefaultScreen(dpy));
  unsigned pw = w->core.width + 2u, ph = w->core.height + 2u;
  // Recorded even when nothing can be drawn, since Resize compares the new size with it.
  m.drawn_width = w->core.width;
  m.drawn_height = w->core.height;
  if (!w->core.visible) return;
  m.dial = quonwidgets::TryCreatePixmap(dpy, root, pw, ph, w->core.depth);
  m.work = m.dial ? quonwidgets::TryCreatePixmap(dpy, root, pw, ph, w->core.depth) : 0;
  // Both or none: if the second pixmap fails, the first is given back as well.
  if (!m.dial || !m.work) {
    FreePixmaps(w);
    Warn(w, "XsMeter: widget too large for a pixmap (nothing drawn).");
    w->core.visible = False;
  }
}

// ---- colours and graphics contexts -------------------------------------------------

Pixel ScaledColor(Widget w, Pixel base, int num, int den, Boolean *allocated) {
  // Scales each colour part by num/den: with 3/4 a red of 40000 becomes 30000. *allocated tells
  // FreeColor whether there is a colour cell to return; the black used when the colormap is full
  // must not be freed.
  XColor c;
  c.pixel = base;
  Colormap cmap = w->core.colormap;
  XQueryColor(XtDisplay(w), cmap, &c);
  c.red = (unsigned short)(c.red * num / den);
  c.green = (unsigned short)(c.green * num / den);
  c.blue = (unsigned short)(c.blue * num / den);
  c.flags = DoRed | DoGreen | DoBlue;
  if (XAllocColor(XtDisplay(w), cmap, &c)) {
    *allocated = True;
    return c.pixel;
  }
  *allocated = False;
  return BlackPixelOfScreen(XtScreen(w));
}

void FreeColor(Widget w, Pixel *pixel, Boolean *allocated) {
  if (*allocated) XFreeColors(XtDisplay(w), w->core.colormap, pixel, 1, 0);
  *allocated = False;
}

void FreeGCs(Widget w) {
  XsMeterPart &m = M(w);
  Display *dpy = XtDisplay(w);
  // Goes through the addresses of the fields so that each is cleared too; MakeGCs can then start
  // with this call both at creation and on a change.
  for (GC *gc : {&m.text_gc, &m.dark_gc, &m.band_gc, &m.face_gc, &m.shadow_gc}) {
    if (*gc) XFreeGC(dpy, *gc);
    *gc = nullptr;
  }
  FreeColor(w, &m.dark_pixel, &m.dark_allocated);
  FreeColor(w, &m.shadow_pixel, &m.shadow_allocated);
}

GC NewGC(Widget w, Pixel fg, Pixel bg, bool with_font) {
  XsMeterPart &m = M(w);
  XGCValues v;
  // The meter copies only from its own pixmaps: no exposure events.
  unsigned long mask = GCForeground | GCBackground | GCGraphicsExposures;
  v.foreground = fg;
  v.background = bg;
  v.graphics_exposures = False;
  if (with_font && m.font) {
    v.font = m.font->fid;
    mask |= GCFont;
  }
  // A GC works on any drawable of the same root and depth. These therefore also draw into the work
  // pixmap and the window, and stay good when MakePixmaps replaces the dial pixmap.
  return quonwidgets::CreateGCForWidget(w, m.dial, mask, &v);
}

void MakeGCs(Widget w) {
  XsMeterPart &m = M(w);
  FreeGCs(w);
  Pixel fg = reinterpret_cast<XsMeterWidget>(w)->primitive.foreground;
  Pixel bg = w->core.background_pixel;
  // The darker half of the needle is three quarters of the foreground, its shadow half the face
  // colour. The face colour must therefore be settled before this runs.
  m.dark_pixel = ScaledColor(w, fg, 3, 4, &m.dark_allocated);
  m.shadow_pixel = ScaledColor(w, m.scale_background, 1, 2, &m.shadow_allocated);
  // The one GC made with the font, as it is the one used for drawing text.
  m.text_gc = NewGC(w, fg, m.scale_background, true);
  m.dark_gc = NewGC(w, m.dark_pixel, m.scale_background, false);
  m.band_gc = NewGC(w, bg, fg, false);
  m.face_gc = NewGC(w, m.scale_background, fg, false);
  m.shadow_gc = NewGC(w, m.shadow_pixel, m.scale_background, false);
}

// ---- drawing ---------------------------------------------------------------------

// Angle in degrees of a value on the scale; the start of the scale for a
// scale without span.
double ValueAngle(const XsMeterPart &m, int v) {
  // The value is not limited here; ShowValue does that before it asks. On 0 to 100 over 90
  // degrees, 25 lies at 180 - 22.5 = 157.5.
  double start = StartAngle(m);
  if (m.scale_log) {
    if (m.minimum <= 0 || v <= 0) return start;
    // Equal ratios take equal angles: on 1 to 1000 over 90 degrees, 10 lies a third of the way, at
    // 150.
    double span = log10((double)m.maximum / m.minimum);
    if (span <= 0) return start;
    return start - m.scale_angle * log10((double)v / m.minimum) / span;
  }
  // Subtracted as doubles, since the difference of two ints may not fit an int.
  double span = (double)m.maximum - m.minimum;
  if (span <= 0) return start;
  return start - m.scale_angle * ((double)v - m.minimum) / span;
}

void PointAt(const XsMeterPart &m, double degrees, double q, int *x, int *y) {
  // Window coordinates grow downward, so the sine is subtracted in the second line below.
  double a = degrees * kPi / 180.0;
  *x = (int)(m.center_x + q * cos(a));
  *y = (int)(m.center_y - q * sin(a));
}

void Tick(Widget w, double degrees, int length) {
  XsMeterPart &m = M(w);
  int x1, y1, x2, y2;
  // Ticks run inward from the radius, which leaves the outside free for the labels.
  PointAt(m, degrees, m.radius - length, &x1, &y1);
  PointAt(m, degrees, m.radius, &x2, &y2);
  XDrawLine(XtDisplay(w), m.dial, m.text_gc, x1, y1, x2, y2);
  m.tick_count++;
}

void Label(Widget w, double degrees, double distance, int index) {
  XsMeterPart &m = M(w);
  // An index without a label is passed over, so a scale without a font still gets its ticks.
  if (index < 0 || index >= m.label_count || !m.font_list) return;
  int x, y;
  // The point is the middle of the label; the draw call moves back by half the label box, whose
  // size is the same for every label.
  PointAt(m, degrees, distance, &x, &y);
  XmStringDraw(XtDisplay(w), m.dial, m.font_list, m.labels[index], m.text_gc,
               (Position)(x - m.label_width / 2), (Position)(y - m.label_height / 2),
               m.label_width, XmALIGNMENT_CENTER, XmSTRING_DIRECTION_L_TO_R, nullptr);
}

// Paints back to front: band colour, face, title, legend, ticks with labels, and the shadow frame
// last so that nothing covers it. The needle is not part of this picture.
void DrawDial(Widget w) {
  XsMeterPart &m = M(w);
  m.tick_count = 0;
  // Without pixmaps there is nothing to draw into; MakePixmaps leaves them empty when the layout
  // has no room or the server refuses the size.
  if (!m.dial || !m.text_gc) return;
  Display *dpy = XtDisplay(w);
  XmPrimitivePart &p = reinterpret_cast<XsMeterWidget>(w)->primitive;
  int s = p.shadow_thickness;
  int width = w->core.width, height = w->core.height;
  int T = m.title_band;
  int band_y = T < height ? height - T : height;
  // The two pixels the pixmap has beyond the widget are the band colour too.
  XFillRectangle(dpy, m.dial, m.band_gc, 0, 0, width + 2, height + 2);
  if (height - T - s > 0 && width - s > 0)
    XFillRectangle(dpy, m.dial, m.face_gc, s, s, width - s, height - T - s);
  if (T > 0) XFillRectangle(dpy, m.dial, m.band_gc, 0, band_y, width, T);
  if (m.title && m.font_list && T > 0) {
    XRectangle clip = {0, (short)band_y, (unsigned short)width, (unsigned short)T};
    XmStringDraw(dpy, m.dial, m.font_list, m.title, m.text_gc, 0, (Position)(band_y + T / 4),
                 (Dimension)width, XmALIGNMENT_CENTER, XmSTRING_DIRECTION_L_TO_R, &clip);
  }
  if (m.unit_legend && m.font_list) {
    Dimension lw, lh;
    Extent(m, m.unit_legend, &lw, &lh);
    XmStringDraw(dpy, m.dial, m.font_list, m.unit_legend, m.text_gc, (Position)(s + 5),
                 (Position)(s + 5), lw, XmALIGNMENT_BEGINNING, XmSTRING_DIRECTION_L_TO_R,
                 nullptr);
  }
  int r = m.radius;
  int major = r / 8, minor = r / 12;
  // On small dials both divisions can give the same length. Radius 12 gives 1 and 1, so labelled
  // ticks become 12 / 12 + 2 = 3 pixels.
  if (major == minor) major = r / 12 + 2;
  // Half the diagonal of the label box is added to the radius, so a label clears the arc at any
  // angle. A box of 30 by 40 has its middle 25 pixels outside.
  double distance =
      r + sqrt((double)m.label_width * m.label_width + (double)m.label_height * m.label_height) / 2;
  double start = StartAngle(m);
  if (m.scale_log) {
    int lo, hi;
    LogDecades(m, &lo, &hi);
    int n = hi - lo;
    for (int k = 0; k <= n; k++) {
      // Decades are spread evenly over the scale angle; a scale within one decade has a single
      // label at the start.
      double a = n > 0 ? start - (double)m.scale_angle * k / n : start;
      Tick(w, a, major);
      Label(w, a, distance, k);
      // Short ticks at 2, 4, 6 and 8 times each power of ten, placed by their logarithm. They stop
      // at the last label, which ends the scale.
      for (int i = 2; i <= 8 && n > 0; i += 2) {
        double at = k + log10((double)i);
        if (at >= n) break;
        Tick(w, start - m.scale_angle * at / n, minor);
      }
    }
  } else {
    LinearSteps st = LinearScaleSteps(m);
    for (long long u = 0; u <= st.span; u += st.tick) {
      double a = ValueAngle(m, (int)(m.minimum + u));
      // u counts from the minimum, so the minimum itself gets the first label, and u / major is
      // the index KeepLabels gave it.
      bool is_major = u % st.major == 0;
      Tick(w, a, is_major ? major : minor);
      if (is_major) Label(w, a, distance, (int)(u / st.major));
    }
  }
  if (s > 0 && height - T > 0)
    XmeDrawShadows(dpy, m.dial, p.bottom_shadow_GC, p.top_shadow_GC, 0, 0, (Dimension)width,
                   (Dimension)(height - T), (Dimension)s, XmSHADOW_OUT);
}

// Draws the needle for the stored value into the work pixmap and shows it.
void ShowValue(Widget w) {
  XsMeterPart &m = M(w);
  // Returns without a word if there is nothing to draw on. The value stays stored, and a later
  // Redisplay shows it.
  if (!w->core.visible || !m.dial || !m.work || !XtIsRealized(w)) return;
  // The limited value is written back to the record, so the select and expose callbacks report
  // what the needle shows.
  if (m.value > m.maximum) {
    Warn(w, "XsMeter: value out of range using maximum.");
    m.value = m.maximum;
  } else if (m.value < m.minimum) {
    Warn(w, "XsMeter: value out of range using minimum.");
    m.value = m.minimum;
  }
  Display *dpy = XtDisplay(w);
  unsigned pw = w->core.width + 2u, ph = w->core.height + 2u;
  // Starting from a clean copy of the dial removes the old needle without drawing the scale again.
  XCopyArea(dpy, m.dial, m.work, m.text_gc, 0, 0, pw, ph, 0, 0);
  double a = ValueAngle(m, m.value) * kPi / 180.0;
  double ca = cos(a), sa = sin(a);
  XPoint t[6];
  for (int i = 0; i < 6; i++) {
    double x = m.needle[i].x, y = m.needle[i].y;
    // Turns the needle about the pivot, with y growing downward. At 90 degrees the cosine is 0 and
    // the sine 1, so a point at 70, 0 lands 70 pixels straight above the pivot.
    t[i].x = (short)(m.center_x + x * ca + y * sa);
    t[i].y = (short)(m.center_y + y * ca - x * sa);
  }
  // The needle's outline without point 3, the pivot, moved 5 pixels to the right. It is drawn
  // first so that the needle lies on top of it.
  XPoint shadow[5] = {t[0], t[1], t[2], t[5], t[4]};
  for (XPoint &pt : shadow) pt.x = (short)(pt.x + 5);
  XFillPolygon(dpy, m.work, m.shadow_gc, shadow, 5, Nonconvex, CoordModeOrigin);
  // The hub is a tenth of the radius wide, but at least 4 pixels. Starting a twentieth of the
  // radius left of and above the pivot centres it: radius 100 gives a width of 10 and an offset of
  // 5.
  int d = std::max(m.radius / 10, 4);
  int hx = (int)(m.center_x - m.radius * 0.05);
  int hy = (int)(m.center_y - m.radius * 0.05);
  XFillArc(dpy, m.work, m.shadow_gc, std::max(hx + 5, 1), std::max(hy, 1), (unsigned)d,
           (unsigned)d, 0, 360 * 64);
  XPoint dark[4] = {t[0], t[1], t[2], t[3]};
  XFillPolygon(dpy, m.work, m.dark_gc, dark, 4, Nonconvex, CoordModeOrigin);
  XPoint light[4] = {t[2], t[3], t[4], t[5]};
  XFillPolygon(dpy, m.work, m.text_gc, light, 4, Nonconvex, CoordModeOrigin);
  // X counts arcs in 64ths of a degree. This one covers 80 to 280 degrees and the next -80 to 80,
  // so together they close the circle in two shades.
  XFillArc(dpy, m.work, m.text_gc, hx, hy, (unsigned)d, (unsigned)d, 80 * 64, 200 * 64);
  XFillArc(dpy, m.work, m.dark_gc, hx, hy, (unsigned)d, (unsigned)d, -80 * 64, 160 * 64);
  // The finished picture reaches the window in one copy, so the needle does not flicker.
  XCopyArea(dpy, m.work, XtWindow(w), m.text_gc, 0, 0, w->core.width, w->core.height, 0, 0);
  // Sent at once, so the needle moves even if the program does not soon return to its event loop.
  XFlush(dpy);
}

// A file descriptor of -1 marks a call that does not come from a data channel.
void CallCallbacks(Widget w, XtCallbackList list, int reason, XEvent *event, int fd, int value) {
  if (!list) return;
  XsMeterCallbackStruct cbs;
  cbs.reason = reason;
  cbs.event = event;
  cbs.fd = fd;
  cbs.value = value;
  XtCallCallbackList(w, list, &cbs);
}

// ---- class procedures ------------------------------------------------------------

void Initialize(Widget, Widget w, ArgList, Cardinal *) {
  XsMeterPart &m = M(w);
  // Runs first, since the label and layout steps below work from the corrected range.
  CheckAtCreation(w);
  // From here on the strings are the meter's own; Destroy frees them, and the caller may free its
  // originals.
  m.title = m.title ? XmStringCopy(m.title) : nullptr;
  m.unit_legend = m.unit_legend ? XmStringCopy(m.unit_legend) : nullptr;
  // Must come before MeasureTitle and MakeLabels, which measure with this font.
  TakeFontList(w, m.font_list);
  MeasureTitle(w);
  m.labels = nullptr;
  m.label_count = 0;
  MakeLabels(w);
  // The procedures that make these first free what is there, so the fields have to be empty before
  // the first call.
  m.dial = m.work = 0;
  m.text_gc = m.dark_gc = m.band_gc = m.face_gc = m.shadow_gc = nullptr;
  m.dark_allocated = m.shadow_allocated = False;
  if (w->core.width == 0) w->core.width = 100;
  if (w->core.height == 0) w->core.height = 100;
  // The order is fixed: the layout needs the label box and title band, KeepLabels the radius,
  // MakePixmaps the final size, and DrawDial all of them and the GCs.
  Layout(w);
  KeepLabels(w);
  MakePixmaps(w);
  if (m.scale_background == 0) {
    Widget parent = XtParent(w);
    m.scale_background = parent ? parent->core.background_pixel : w->core.background_pixel;
  }
  MakeGCs(w);
  DrawDial(w);
  LiveMeters().insert(w);
}

void Destroy(Widget w) {
  XsMeterPart &m = M(w);
  // Taken out first, so a data channel or XsMeterUpdate no longer reaches the meter while its
  // parts are being freed.
  LiveMeters().erase(w);
  FreeGCs(w);
  FreeLabels(w);
  FreePixmaps(w);
  if (m.title) XmStringFree(m.title);
  if (m.unit_legend) XmStringFree(m.unit_legend);
  m.title = m.unit_legend = nullptr;
  ReleaseFontList(w);
}

void Relayout(Widget w) {
  // The same order as in Initialize, without the GCs, which do not depend on the size.
  Layout(w);
  KeepLabels(w);
  MakePixmaps(w);
  DrawDial(w);
}

void Resize(Widget w) {
  XsMeterPart &m = M(w);
  int nw = w->core.width, nh = w->core.height;
  int dw = m.drawn_width, dh = m.drawn_height;
  // Shrinking on either side lays the dial out anew, but growing does so only beyond 10 pixels on
  // both, as the dial keeps its proportions. A dial drawn at 200 by 194 stays as it is in a widget
  // of 205 by 230.
  if (nw < dw || nh < dh || (nw > dw + 10 && nh > dh + 10)) Relayout(w);
}

void Redisplay(Widget w, XEvent *event, Region region) {
  if (!XtIsRealized(w)) return;
  XsMeterPart &m = M(w);
  Display *dpy = XtDisplay(w);
  GC gcs[] = {m.text_gc, m.dark_gc, m.band_gc, m.face_gc, m.shadow_gc};
  // Limits the drawing to the uncovered part. The clip is taken off again below, because the same
  // GCs draw the whole dial and later values.
  if (region)
    for (GC gc : gcs)
      if (gc) XSetRegion(dpy, gc, region);
  ShowValue(w);
  for (GC gc : gcs)
    if (gc) XSetClipMask(dpy, gc, None);
  // Called after the copy to the window, so whatever a callback draws there lies on top of the
  // dial.
  CallCallbacks(w, m.expose_callback, XmCR_EXPOSE, event, -1, m.value);
}

bool SameXmString(XmString a, XmString b) {
  // Two missing strings are equal, and a missing one differs from any other; XmStringCompare sees
  // only real strings.
  if (!a || !b) return a == b;
  return XmStringCompare(a, b);
}

Boolean SetValues(Widget cur, Widget, Widget w, ArgList, Cardinal *) {
  XsMeterPart &m = M(w);
  const XsMeterPart &old = M(cur);
  bool redraw = false;
  bool new_gcs = false, new_layout = false, new_labels = false;
  // Collects what has changed first, then rebuilds each part once, however many resources were set
  // together.
  if (reinterpret_cast<XsMeterWidget>(w)->primitive.foreground !=
          reinterpret_cast<XsMeterWidget>(cur)->primitive.foreground ||
      w->core.background_pixel != cur->core.background_pixel ||
      m.scale_background != old.scale_background)
    new_gcs = true;
  if (w->core.width != cur->core.width || w->core.height != cur->core.height ||
      m.scale_angle != old.scale_angle) {
    CheckScaleAngle(w);
    new_layout = true;
  }
  if (m.font_list != old.font_list) {
    // The old copy belongs to the current widget record, whose fields are
    // the same as this record's apart from the new list.
    XmFontList given = m.font_list;
    XsMeterPart &c = M(cur);
    ReleaseFontList(cur);
    TakeFontList(w, given);
    c.font_list = nullptr;
    // The text GC carries the font's id, and both the title band and the label box depend on the
    // font.
    new_gcs = true;
    new_layout = true;
    new_labels = true;
  }
  // Compared by content, so setting an equal text costs no new layout. The record then takes back
  // the meter's own copy instead of the caller's pointer.
  if (!SameXmString(m.title, old.title)) {
    XmString copy = m.title ? XmStringCopy(m.title) : nullptr;
    if (old.title) XmStringFree(old.title);
    m.title = copy;
    new_layout = true;
  } else {
    m.title = old.title;
  }
  if (!SameXmString(m.unit_legend, old.unit_legend)) {
    XmString copy = m.unit_legend ? XmStringCopy(m.unit_legend) : nullptr;
    if (old.unit_legend) XmStringFree(old.unit_legend);
    m.unit_legend = copy;
    new_layout = true;
  } else {
    m.unit_legend = old.unit_legend;
  }
  if (m.maximum != old.maximum || m.minimum != old.minimum || m.scale_log != old.scale_log ||
      m.graduation != old.graduation || m.sub_graduation != old.sub_graduation ||
      m.decimal_points != old.decimal_points) {
    // Works on the new record and may change the values just set, so it comes before the labels
    // are measured from them.
    CheckOnChange(cur, w);
    new_labels = true;
  }
  if (new_labels) {
    MeasureTitle(w);
    MakeLabels(w);
    // The label box takes part in the layout, so new labels bring a new layout even at the same
    // size.
    new_layout = true;
  } else if (new_layout) {
    MeasureTitle(w);
  }
  if (new_gcs) MakeGCs(w);
  if (new_layout) {
    Layout(w);
    KeepLabels(w);
    MakePixmaps(w);
  }
  if (new_gcs || new_layout || new_labels || m.value != old.value) redraw = true;
  // Drawn once, after everything it depends on. Returning True makes Xt expose the window, and
  // Redisplay then adds the needle.
  if (redraw) DrawDial(w);
  return redraw ? True : False;
}

XtGeometryResult QueryGeometry(Widget w, XtWidgetGeometry *request, XtWidgetGeometry *reply) {
  XsMeterPart &m = M(w);
  Warn(w, "XsMeter: query Geometry.");
  reply->request_mode = CWWidth | CWHeight;
  reply->width = w->core.width;
  reply->height = w->core.height;
  // Unless the parent proposes both sides, the answer is the present size as a compromise.
  if ((request->request_mode & (CWWidth | CWHeight)) != (CWWidth | CWHeight))
    return XtGeometryAlmost;
  if (request->width < 100) {
    reply->width = 100;
    // The heights that go with the smallest width of 100: half for 180 degrees, 100 * 10 / 12 = 83
    // for 270 and a square for 90.
    reply->height = m.scale_angle == 180 ? 50 : m.scale_angle == 270 ? 83 : 100;
    return XtGeometryNo;
  }
  reply->width = request->width;
  int h = request->width;
  if (m.scale_angle == 180) h = request->width / 2;
  if (m.scale_angle == 270) h = request->width * 10 / 12;
  reply->height = (Dimension)h;
  // The height follows from the proposed width, so the answer is yes only if the proposed height
  // matches. At 270 degrees a width of 240 calls for 200.
  return request->height == reply->height ? XtGeometryYes : XtGeometryNo;
}

void SelectAction(Widget w, XEvent *event, String *, Cardinal *) {
  if (!event || (event->type != ButtonPress && event->type != MotionNotify)) return;
  XsMeterPart &m = M(w);
  int x = event->type == ButtonPress ? event->xbutton.x : event->xmotion.x;
  int y = event->type == ButtonPress ? event->xbutton.y : event->xmotion.y;
  // The vertical difference is turned round because window coordinates grow downward.
  double pointer = atan2((double)(m.center_y - y), (double)(x - m.center_x)) * 180.0 / kPi;
  // atan2 gives -180 to 180. Moving the lower left quarter up by 360 joins it to the start of a
  // 270 scale: -135 becomes 225, a deflection of 0.
  if (pointer < -90) pointer += 360;
  double deflection = StartAngle(m) - pointer;
  double value;
  if (m.scale_log) {
    double lmin = log10((double)std::max(m.minimum, 1));
    double lspan = log10((double)std::max(m.maximum, 1) / std::max(m.minimum, 1));
    // The reverse of ValueAngle: the deflection adds its share of the span to the logarithm of the
    // minimum.
    value = pow(10.0, lmin + lspan / m.scale_angle * deflection);
  } else {
    // On 0 to 100 over 90 degrees a pointer at 135 has a deflection of 45 and gives 50.
    value = m.minimum + ((double)m.maximum - m.minimum) * deflection / m.scale_angle;
  }
  // A pointer beyond either end of the scale selects that end.
  value = std::max((double)m.minimum, std::min((double)m.maximum, value));
  int v = (int)value;
  XsMeterUpdate(w, v);
  // Reports the stored value, which is the one the needle now shows.
  CallCallbacks(w, m.select_callback, XmCR_INPUT, event, -1, m.value);
}

// ---- data channels ---------------------------------------------------------

struct Channel {
  // Kept by pointer and not copied, so the caller's array must stay in place as long as the
  // channel does.
  XsWidgetCallList *entries;
  int count;
  // The entry whose turn is next.
  int index;
  int fd;
  XtAppContext app;
  XtIntervalId timer;
  XtInputId input;
};

// Channels live for the process (the list is never destroyed), or until
// their descriptor ends.
std::vector<Channel *> &Channels() {
  static std::vector<Channel *> *channels = new std::vector<Channel *>;
  return *channels;
}

// Cancels whatever is still due to call back with this channel, then frees it. The caller must not
// use it afterwards.
void EndChannel(Channel *c) {
  if (c->input) XtRemoveInput(c->input);
  if (c->timer) XtRemoveTimeOut(c->timer);
  std::vector<Channel *> &all = Channels();
  all.erase(std::remove(all.begin(), all.end(), c), all.end());
  delete c;
}

}  // namespace

extern "C" {

Widget XsCreateMeter(Widget parent, const char *name, ArgList args, Cardinal n) {
  // The widget is returned unmanaged.
  return XtCreateWidget(name, xsMeterWidgetClass, parent, args, n);
}

void XsMeterSetValue(Widget w, int value) { XsMeterUpdate(w, value); }

void XsMeterUpdate(Widget w, int value) {
  // Before the widget is realized the value is dropped, not stored; the XsNvalue resource sets
  // what the first exposure shows.
  if (!IsMeter(w) || !XtIsRealized(w)) return;
  M(w).value = value;
  // Redraws at once and calls no callback; SelectAction calls the select callbacks itself.
  ShowValue(w);
}

XtInputId XsAddDataInput(Widget widget, int fid, XsWidgetCallList *call_list, int num) {
  if (!widget || !XtIsObject(widget)) return 0;
  bool valid = call_list && num >= 1 && num <= 255 && fid >= 0;
  // Each entry's data is read into one int, so its size must be 1 to 4 bytes.
  for (int i = 0; valid && i < num; i++)
    valid = call_list[i].bytes >= 1 && call_list[i].bytes <= 4;
  if (!valid) {
    Warn(widget, "XsAddDataInput: call list not valid (no input added).");
    return 0;
  }
  // The widget serves for its application context and the warning above; the data goes to the
  // widgets named in the list.
  Channel *c = new Channel{call_list, num, 0, fid, XtWidgetToApplicationContext(widget), 0, 0};
  Channels().push_back(c);
  c->input = XtAppAddInput(c->app, fid, (XtPointer)XtInputReadMask, XsDataInputControl, c);
  // This id holds until an entry with a delay pauses the channel; XsDataInputResume then registers
  // the input under a new one.
  return c->input;
}

void XsDataInputControl(XtPointer client_data, int *, XtInputId *) {
  Channel *c = static_cast<Channel *>(client_data);
  XsWidgetCallList &entry = c->entries[c->index];
  // Moves on to the next entry and goes back to the first after the last, so the sender has to
  // write its values in the order of the list.
  c->index = (c->index + 1) % c->count;
  // Cleared because an entry of fewer than 4 bytes fills only part of it.
  int value = 0;
  ssize_t got = read(c->fd, &value, (size_t)std::min(std::max(entry.bytes, 1), 4));
  // Nothing was read but the channel is still good, so it stays watched.
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (got <= 0) {
    // The channel has ended: one warning, and the descriptor is no longer
    // watched (it would be reported readable for ever).
    XtAppWarning(c->app, (String) "XsDataInputControl: Data read error!");
    EndChannel(c);
    return;
  }
  // A destroyed or foreign widget loses its data, which has been read all the same, so the entries
  // after it stay in step.
  if (!IsMeter(entry.widget)) {
    XtAppWarning(c->app,
                 (String) "XsDataInputControl: current WidgetClass isn't XsMeter, skip to the next!");
  } else {
    // The meter does not take the value by itself: the callback receives it and decides what to
    // show, for instance with XsMeterUpdate.
    CallCallbacks(entry.widget, M(entry.widget).data_input_callback, 0, nullptr, c->fd, value);
  }
  // Stops watching for the delay in milliseconds. Data that arrives meanwhile waits in the
  // descriptor for the next entry.
  if (entry.delay > 0 && c->input) {
    XtRemoveInput(c->input);
    c->input = 0;
    c->timer = XtAppAddTimeOut(c->app, (unsigned long)entry.delay, XsDataInputResume, c);
  }
}

void XsDataInputResume(XtPointer client_data, XtIntervalId *) {
  Channel *c = static_cast<Channel *>(client_data);
  // The timer has fired and its id is spent, so EndChannel must not find it here.
  c->timer = 0;
  c->input = XtAppAddInput(c->app, c->fd, (XtPointer)XtInputReadMask, XsDataInputControl, c);
}

}  // extern "C"
