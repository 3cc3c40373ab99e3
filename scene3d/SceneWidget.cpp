// The Scene widget: a viewer widget whose camera is seven numbers (three
// rotation angles, two translations, a zoom and a perspective angle) that
// the user changes with the pointer. Every change is turned into the
// viewer's view resources; while a button is held only preview steps are
// drawn, and the full drawing restarts when it is released.
#include <X11/StringDefs.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "KelmoP.h"
#include "Vx.h"

using namespace zelv;

namespace {

// Keeps a camera of seven numbers in the widget's scene part and turns it into the view fields of
// its kelmo part. Pointer actions record a start point, and the step functions turn the distance
// from it into new numbers. ZelvSceneApply then computes eye, up direction, reference point and
// window, and ZelvSetView passes them on. In the other direction, SetValues lets DeriveCamera
// recover the seven numbers when a program has set the view fields directly. The actions draw and
// run the callbacks after the step, so the callbacks see the new camera.
const char kRDouble[] = "Double";

// PrepareMotion has to come first, since the drag actions measure from the start point it stores.
// The zoom window and XY rotation actions are not bound here; a program reaches them through its
// own translation table.
const char kDefaultTranslations[] =
    "\t<BtnDown>: PrepareMotion() \n\tButton1<Motion>: DragRotationXZ() \n\tButton2<Motion>: "
    "DragTranslation() \n\tButton3<Motion>: DragZoom() \n\t<Btn1Up>: EndRotationXZ() "
    "\n\t<Btn2Up>: EndTranslation() \n\t<Btn3Up>: EndZoom() ";

#define Offset(field) XtOffsetOf(SceneRec, scene.field)
// The default is the text 0.0, which Xt converts, so a converter from String to Double must be
// registered before a Scene is created.
#define Double(name, cls, field)                                                        \
  {                                                                                     \
    (String) ZelvN##name, (String)cls, (String)kRDouble, sizeof(double), Offset(field), \
        (String)XtRString, (XtPointer) "0.0"                                            \
  }
// An immediate null default starts the widget with an empty callback list.
#define Callback(name, field)                                                               \
  {                                                                                         \
    (String) ZelvN##name, (String)XtCCallback, (String)XtRCallback, sizeof(XtCallbackList), \
        Offset(field), (String)XtRImmediate, nullptr                                        \
  }
XtResource g_resources[] = {
    {(String)ZelvNtranslationTable, (String) "TranslationTable", (String)XtRString, sizeof(String),
     Offset(translation_table), (String)XtRString, (XtPointer)kDefaultTranslations},
    Double(xTranslation, "XTranslation", x_translation),
    Double(xRotation, "XRotation", x_rotation),
    Double(yTranslation, "YTranslation", y_translation),
    Double(yRotation, "YRotation", y_rotation),
    Double(zoom, "Zoom", zoom),
    Double(zRotation, "ZRotation", z_rotation),
    Double(perspective, "Perspective", perspective),
    Callback(inputCallback, input_callback),
    Callback(dragTranslationCallback, drag_translation_callback),
    Callback(translationChangedCallback, translation_changed_callback),
    Callback(dragZoomCallback, drag_zoom_callback),
    Callback(zoomChangedCallback, zoom_changed_callback),
    Callback(dragRotationCallback, drag_rotation_callback),
    Callback(rotationChangedCallback, rotation_changed_callback),
};
#undef Callback
#undef Double
#undef Offset

// The casts hold only for a Scene widget or a subclass of it.
ScenePart &S(Widget w) { return reinterpret_cast<SceneRec *>(w)->scene; }
KelmoPart &K(Widget w) { return reinterpret_cast<SceneRec *>(w)->kelmo; }

// The window is 1 - zoom wide, so staying just below 1 keeps it from shrinking to nothing.
constexpr double kMaxZoom = 0.999999999;
constexpr double kPi = 3.141592653589793;
// 180 / pi, for turning radians into degrees.
constexpr double kDegrees = 57.29577951308232;

double Clamp(double x, double lo, double hi) { return x < lo ? lo : x > hi ? hi : x; }

// The pointer position of an action's event; false for an event without one.
bool PointerOf(const XEvent *event, int *x, int *y) {
  // On false, x and y are left untouched; callers rely on this and preset them with a fallback
  // position.
  if (!event) return false;
  switch (event->type) {
    case ButtonPress:
    case ButtonRelease:
      *x = event->xbutton.x;
      *y = event->xbutton.y;
      return true;
    case MotionNotify:
      *x = event->xmotion.x;
      *y = event->xmotion.y;
      return true;
    case KeyPress:
    case KeyRelease:
      *x = event->xkey.x;
      *y = event->xkey.y;
      return true;
    case EnterNotify:
    case LeaveNotify:
      *x = event->xcrossing.x;
      *y = event->xcrossing.y;
      return true;
    default:
      return false;
  }
}

// Reads the window back from the view, not from the widget's own fields, so the pixel scales in
// the step functions follow what the view holds.
ScWindow FittedWindow(Widget w) {
  ScWindow window;
  ScGetValue(K(w).view, ScViewWINDOW, &window);
  return window;
}

void Notify(Widget w, XtCallbackList list, const char *name, ZelvReason reason, XEvent *event) {
  // Without registered callbacks the record is not built at all.
  if (!list || XtHasCallbacks(w, const_cast<char *>(name)) != XtCallbackHasSome) return;
  ScenePart &s = S(w);
  ZelvSceneCallbackStruct cbs;
  cbs.reason = reason;
  cbs.event = event;
  cbs.x_rotation = s.x_rotation;
  cbs.y_rotation = s.y_rotation;
  cbs.z_rotation = s.z_rotation;
  cbs.x_translation = s.x_translation;
  cbs.y_translation = s.y_translation;
  cbs.zoom = s.zoom;
  // The record is on the stack, so a callback must copy what it wants to keep.
  XtCallCallbacks(w, const_cast<char *>(name), &cbs);
}

// Overriding merges the new table into the present one: bindings it does not mention stay in
// force. A null or empty table removes the translations altogether.
void InstallTranslations(Widget w) {
  const char *text = S(w).translation_table;
  if (text && text[0])
    XtOverrideTranslations(w, XtParseTranslationTable(text));
  else
    XtUninstallTranslations(w);
}

// The rubber band of the zoom window; drawing it twice erases it.
void DrawBand(Widget w) {
  // Before realization there is no window to draw in.
  if (!XtIsRealized(w)) return;
  ScenePart &s = S(w);
  // XDrawRectangle takes unsigned sizes, so the smaller coordinate becomes the corner whichever
  // way the pointer was dragged.
  const int x = s.start_x < s.current_x ? s.start_x : s.current_x;
  const int y = s.start_y < s.current_y ? s.start_y : s.current_y;
  const int width = std::abs(s.current_x - s.start_x);
  const int height = std::abs(s.current_y - s.start_y);
  Display *d = XtDisplay(w);
  Window win = XtWindow(w);
  XDrawRectangle(d, win, s.xor_gc, x, y, width, height);
  // A cross through the centre of the band spans the whole widget. It follows the same
  // coordinates, so erasing needs start and current unchanged since the band was drawn.
  XDrawLine(d, win, s.xor_gc, x + width / 2, 0, x + width / 2, w->core.height);
  XDrawLine(d, win, s.xor_gc, 0, y + height / 2, w->core.width, y + height / 2);
}

// ---- the camera

double ScaleOf(double extent, int size) { return size ? extent / size : extent; }

// Moves the camera by the pointer's path since the last step. ZelvSceneApply applies a translation
// twice, to the reference point and to the window, hence the factor 0.5: with a window 1 wide on
// 400 pixels, 40 pixels add 0.05, which shifts the picture by 0.1, the same 40 pixels.
void TranslationStep(Widget w, int px, int py) {
  ScenePart &s = S(w);
  const ScWindow win = FittedWindow(w);
  const double sx = ScaleOf(win.xmax - win.xmin, w->core.width) * 0.5;
  const double sy = ScaleOf(win.ymax - win.ymin, w->core.height) * 0.5;
  s.x_translation = Clamp(s.x_translation + (px - s.start_x) * sx, -0.5, 0.5);
  // Pixel rows grow downwards and the window's y upwards, so the sign is reversed.
  s.y_translation = Clamp(s.y_translation - (py - s.start_y) * sy, -0.5, 0.5);
  // The start point follows the pointer, so the next step counts only the new distance.
  s.start_x = px;
  s.start_y = py;
  ZelvSceneApply(w);
}

void ZoomStep(Widget w, int py) {
  ScenePart &s = S(w);
  const ScWindow win = FittedWindow(w);
  // Dragging up zooms in. With a window height of 1, 50 pixels up add 0.25; as the window shrinks,
  // the same distance changes the zoom less, which keeps the control fine at high zoom.
  s.zoom = Clamp(s.zoom - (py - s.start_y) * (win.ymax - win.ymin) / 200, 0.0, kMaxZoom);
  s.start_y = py;
  ZelvSceneApply(w);
}

// Vertical movement turns about x, horizontal movement about y or z depending on xy. With a window
// 1 wide on 400 pixels, 100 pixels turn by 90 degrees; zooming in makes the turn slower in
// proportion.
void RotationStep(Widget w, int px, int py, bool xy) {
  ScenePart &s = S(w);
  const ScWindow win = FittedWindow(w);
  const double ax = ScaleOf(win.xmax - win.xmin, w->core.width) * 360;
  const double ay = ScaleOf(win.ymax - win.ymin, w->core.height) * 360;
  // A reference, so the changes below go straight into the chosen angle of the widget.
  double &horizontal = xy ? s.y_rotation : s.z_rotation;
  horizontal -= (px - s.start_x) * ax;
  s.x_rotation -= (py - s.start_y) * ay;
  s.x_rotation = ZelvNormalizeAngle(s.x_rotation);
  horizontal = ZelvNormalizeAngle(horizontal);
  s.start_x = px;
  s.start_y = py;
  ZelvSceneApply(w);
}

// Fits the camera to the band between start and current: its centre sets the translation, its
// larger side the zoom.
void ZoomWindowStep(Widget w) {
  ScenePart &s = S(w);
  const ScWindow win = FittedWindow(w);
  const double x0 = s.start_x < s.current_x ? s.start_x : s.current_x;
  const double x1 = s.start_x < s.current_x ? s.current_x : s.start_x;
  const double y0 = s.start_y < s.current_y ? s.start_y : s.current_y;
  const double y1 = s.start_y < s.current_y ? s.current_y : s.start_y;
  const double fx = ScaleOf(win.xmax - win.xmin, w->core.width);
  const double fy = ScaleOf(win.ymax - win.ymin, w->core.height);
  // The difference of the margins is twice the distance between the centres of window and band,
  // and a translation acts twice, so a quarter of it is added. A band from 100 to 300 on 400
  // pixels with a window of -0.5..0.5 gives -0.25 - -0.25 = 0 and shifts nothing.
  s.x_translation =
      Clamp(s.x_translation + ((win.xmax - x1 * fx) - (x0 * fx + win.xmin)) * 0.25, -0.5, 0.5);
  s.y_translation =
      Clamp(s.y_translation - ((win.ymax - y1 * fy) - (y0 * fy + win.ymin)) * 0.25, -0.5, 0.5);
  // A band of 2 pixels or less in either direction, such as a plain click, moves the centre but
  // keeps the zoom.
  if (x1 - x0 > 2 && y1 - y0 > 2) {
    const double wx = (x1 - x0) * fx, wy = (y1 - y0) * fy;
    // The larger side becomes the new window extent, 1 - zoom: a band 0.25 wide and less high
    // gives a zoom of 0.75, and the whole band stays visible.
    s.zoom = Clamp(1 - (wx > wy ? wx : wy), 0.0, kMaxZoom);
  }
  ZelvSceneApply(w);
}

// An angle from its sine and cosine, in radians.
double AngleOf(double sn, double cs) {
  // asin yields an acute angle; the signs of sine and cosine then pick the quadrant. Sine 0.5 with
  // a negative cosine gives 150 degrees, sine -0.5 with a negative cosine -150. The sine must lie
  // within -1..1, which the callers ensure by clamping.
  const double g = std::fabs(std::asin(sn));
  if (sn > 0) return cs > 0 ? g : kPi - g;
  return cs >= 0 ? -g : g - kPi;
}

// The seven numbers from the viewer's view resources.
void DeriveCamera(Widget w) {
  // Reverses ZelvSceneApply: the eye distance gives the perspective, the directions of the view
  // axes the angles, the window the translation and zoom.
  KelmoPart &k = K(w);
  ScenePart &s = S(w);
  const VxVector vp = {k.view_point_x, k.view_point_y, k.view_point_z};
  const VxVector ref = {k.view_reference_point_x, k.view_reference_point_y,
                        k.view_reference_point_z};
  VxVector n, up = {k.view_up_point_x, k.view_up_point_y, k.view_up_point_z}, u;
  VxSubtract(&vp, &ref, &n);
  const double length = VxLength(&n);
  // The inverse of 0.5 / tan(perspective / 2). A distance of 1 gives about 0.927; an eye on the
  // reference point would divide by zero and counts as 1.
  s.perspective = length == 0 ? 1 : Clamp(2 * std::atan(1 / (2 * length)), 0.0, 1.0);
  VxNormalize(&n);
  VxNormalize(&up);
  // The axis pointing sideways in the picture; its z component holds the sine of the y rotation,
  // negated.
  VxProduct(&up, &n, &u);
  VxNormalize(&u);
  const double sz = Clamp(u.z, -1.0, 1.0);
  const double a = -std::asin(sz);
  double b[2];
  // A sine fits two angles, and both are tried. For sz = 0.5 they are -30 and -150 degrees, for sz
  // = -0.5 they are 150 and 30.
  if (sz >= 0) {
    b[0] = -std::fabs(a);
    b[1] = std::fabs(a) - kPi;
  } else {
    b[0] = kPi - std::fabs(a);
    b[1] = std::fabs(a);
  }
  double angles[2][3];
  for (int c = 0; c < 2; c++) {
    const double cb = std::cos(b[c]);
    double ax = 0, az = 0;
    // The x and z angles need a division by the cosine of the y angle; where it vanishes they stay
    // 0. The clamps keep the quotients inside the domain of asin when rounding pushes them out.
    if (std::fabs(cb) > 1e-32) {
      ax = AngleOf(Clamp(up.z / cb, -1.0, 1.0), n.z / cb);
      az = AngleOf(Clamp(u.y / cb, -1.0, 1.0), u.x / cb);
    }
    angles[c][0] = ZelvNormalizeAngle(ax * kDegrees);
    angles[c][1] = ZelvNormalizeAngle(b[c] * kDegrees);
    angles[c][2] = ZelvNormalizeAngle(az * kDegrees);
  }
  // Both triples describe the same orientation, so the one nearer to the present angles is taken;
  // this keeps the numbers from jumping without need. On a tie the second one wins.
  const double current[3] = {s.x_rotation, s.y_rotation, s.z_rotation};
  double distance[2] = {0, 0};
  for (int c = 0; c < 2; c++)
    for (int i = 0; i < 3; i++)
      distance[c] +=
          std::fabs(std::fmod(current[i] + 180, 360) - std::fmod(angles[c][i] + 180, 360));
  const int pick = distance[0] < distance[1] ? 0 : 1;
  s.x_rotation = angles[pick][0];
  s.y_rotation = angles[pick][1];
  s.z_rotation = angles[pick][2];
  // The window's centre is the negated translation, and its lower edge is -0.5 + zoom / 2 -
  // translation. A window from -0.15 to 0.35 gives a translation of -0.1 and a zoom of 2 * (-0.15
  // + 0.5 - 0.1) = 0.5.
  s.x_translation = Clamp(-(k.view_window_min_x + k.view_window_max_x) / 2, -0.5, 0.5);
  s.y_translation = Clamp(-(k.view_window_min_y + k.view_window_max_y) / 2, -0.5, 0.5);
  // Uses the translation from two lines above, so the order matters; the zoom comes from the x
  // extent alone.
  s.zoom = Clamp(2 * (k.view_window_min_x + 0.5 + s.x_translation), 0.0, kMaxZoom);
  // Passes on the view fields as the program set them instead of recomputing them through
  // ZelvSceneApply.
  ZelvSetView(w);
}

// ---- actions

void PrepareMotion(Widget w, XEvent *event, String *, Cardinal *) {
  // Starts a drag: activates this widget's view in the scene and stores the pointer as the start
  // point. An event without a position reuses the last stored one.
  ScenePart &s = S(w);
  ScSetValue(K(w).scene, ScSceneACTIVE_VIEW, K(w).view);
  int x = s.current_x, y = s.current_y;
  PointerOf(event, &x, &y);
  s.start_x = s.current_x = x;
  s.start_y = s.current_y = y;
  Notify(w, s.input_callback, ZelvNinputCallback, ZelvCR_INPUT, event);
}

// The position of the event, or the motion start when it has none.
void EventPoint(Widget w, XEvent *event, int *x, int *y) {
  *x = S(w).start_x;
  *y = S(w).start_y;
  // Falling back to the start point makes the distance zero, so an action without a pointer
  // position leaves the camera where it is.
  PointerOf(event, x, y);
}

// Shared body of the four rotation actions. The release takes a last step as well, so the movement
// since the last drag event is not lost, and then starts the full drawing; a drag draws a preview.
void Rotation(Widget w, XEvent *event, bool xy, bool end) {
  int x, y;
  EventPoint(w, event, &x, &y);
  RotationStep(w, x, y, xy);
  ScenePart &s = S(w);
  if (end) {
    ZelvDrawStart(w);
    Notify(w, s.rotation_changed_callback, ZelvNrotationChangedCallback, ZelvCR_ROTATION_CHANGED,
           event);
  } else {
    ZelvDrawPreview(w);
    Notify(w, s.drag_rotation_callback, ZelvNdragRotationCallback, ZelvCR_DRAG_ROTATION, event);
  }
}

// Xt actions have a fixed signature, so the axis choice and the end flag are bound in wrappers.
void DragRotationXY(Widget w, XEvent *e, String *, Cardinal *) { Rotation(w, e, true, false); }
void EndRotationXY(Widget w, XEvent *e, String *, Cardinal *) { Rotation(w, e, true, true); }
void DragRotationXZ(Widget w, XEvent *e, String *, Cardinal *) { Rotation(w, e, false, false); }
void EndRotationXZ(Widget w, XEvent *e, String *, Cardinal *) { Rotation(w, e, false, true); }

void Translation(Widget w, XEvent *event, bool end) {
  int x, y;
  EventPoint(w, event, &x, &y);
  TranslationStep(w, x, y);
  ScenePart &s = S(w);
  if (end) {
    ZelvDrawStart(w);
    Notify(w, s.translation_changed_callback, ZelvNtranslationChangedCallback,
           ZelvCR_TRANSLATION_CHANGED, event);
  } else {
    ZelvDrawPreview(w);
    Notify(w, s.drag_translation_callback, ZelvNdragTranslationCallback, ZelvCR_DRAG_TRANSLATION,
           event);
  }
}

void DragTranslation(Widget w, XEvent *e, String *, Cardinal *) { Translation(w, e, false); }
void EndTranslation(Widget w, XEvent *e, String *, Cardinal *) { Translation(w, e, true); }

void Zoom(Widget w, XEvent *event, bool end) {
  int x, y;
  EventPoint(w, event, &x, &y);
  ZoomStep(w, y);
  ScenePart &s = S(w);
  if (end) {
    ZelvDrawStart(w);
    Notify(w, s.zoom_changed_callback, ZelvNzoomChangedCallback, ZelvCR_ZOOM_CHANGED, event);
  } else {
    ZelvDrawPreview(w);
    Notify(w, s.drag_zoom_callback, ZelvNdragZoomCallback, ZelvCR_DRAG_ZOOM, event);
  }
}

void DragZoom(Widget w, XEvent *e, String *, Cardinal *) { Zoom(w, e, false); }
void EndZoom(Widget w, XEvent *e, String *, Cardinal *) { Zoom(w, e, true); }

void PrepareZoomWindow(Widget w, XEvent *event, String *, Cardinal *) {
  ScenePart &s = S(w);
  ScSetValue(K(w).scene, ScSceneACTIVE_VIEW, K(w).view);
  // The band is drawn by XOR onto the present pixels; drawing that went on underneath would change
  // them and the second pass would no longer restore the picture.
  ZelvDrawStop(w);
  int x = s.current_x, y = s.current_y;
  PointerOf(event, &x, &y);
  s.start_x = s.current_x = x;
  s.start_y = s.current_y = y;
  // Draws the band at zero size, so that the first erase in DragZoomWindow has something to
  // cancel.
  DrawBand(w);
  Notify(w, s.input_callback, ZelvNinputCallback, ZelvCR_INPUT, event);
}

void DragZoomWindow(Widget w, XEvent *event, String *, Cardinal *) {
  ScenePart &s = S(w);
  // Erases the old band while current still holds its position; only then may the point move and
  // the new band be drawn.
  DrawBand(w);
  PointerOf(event, &s.current_x, &s.current_y);
  DrawBand(w);
}

void EndZoomWindow(Widget w, XEvent *event, String *params, Cardinal *count) {
  // Moves the band's corner to the release point, which ZoomWindowStep reads next.
  DragZoomWindow(w, event, params, count);
  ZoomWindowStep(w);
  ZelvDrawPreview(w);
  ZelvDrawStart(w);
  ScenePart &s = S(w);
  Notify(w, s.zoom_changed_callback, ZelvNzoomChangedCallback, ZelvCR_ZOOM_CHANGED, event);
  // A zoom window changes both zoom and translation, so both callback lists run.
  Notify(w, s.translation_changed_callback, ZelvNtranslationChangedCallback,
         ZelvCR_TRANSLATION_CHANGED, event);
}

// The names that translation tables use; a renamed entry also has to change in the default table.
XtActionsRec g_actions[] = {
    {(String) "PrepareMotion", PrepareMotion},
    {(String) "DragRotationXY", DragRotationXY},
    {(String) "EndRotationXY", EndRotationXY},
    {(String) "DragRotationXZ", DragRotationXZ},
    {(String) "EndRotationXZ", EndRotationXZ},
    {(String) "DragTranslation", DragTranslation},
    {(String) "EndTranslation", EndTranslation},
    {(String) "DragZoom", DragZoom},
    {(String) "EndZoom", EndZoom},
    {(String) "PrepareZoomWindow", PrepareZoomWindow},
    {(String) "DragZoomWindow", DragZoomWindow},
    {(String) "EndZoomWindow", EndZoomWindow},
};

// ---- core methods

void Initialize(Widget, Widget neww, ArgList, Cardinal *) {
  ScenePart &s = S(neww);
  // Xt stores just the caller's pointer, so the widget takes its own copy, which SetValues
  // replaces and Destroy frees.
  s.translation_table = s.translation_table ? XtNewString(s.translation_table) : nullptr;
  s.start_x = s.start_y = s.current_x = s.current_y = 0;
  InstallTranslations(neww);
  // Computes the view fields from the seven numbers, overwriting view values given at creation.
  ZelvSceneApply(neww);
  Display *d = XtDisplay(neww);
  Colormap map = DefaultColormap(d, 0);
  XColor white, black, exact;
  // If a named colour cannot be allocated, the screen's own white or black pixel takes its place.
  if (!XAllocNamedColor(d, map, "white", &white, &exact)) white.pixel = WhitePixel(d, 0);
  if (!XAllocNamedColor(d, map, "black", &black, &exact)) black.pixel = BlackPixel(d, 0);
  XGCValues values;
  values.function = GXxor;
  // XOR with this value turns black into white and white into black, and a second pass restores
  // the pixel.
  values.foreground = white.pixel ^ black.pixel;
  values.background = black.pixel;
  // XtGetGC hands out a shared context: it must not be modified, and it is given back with
  // XtReleaseGC.
  s.xor_gc = XtGetGC(neww, GCFunction | GCForeground | GCBackground, &values);
}

void Destroy(Widget w) {
  ScenePart &s = S(w);
  XtReleaseGC(w, s.xor_gc);
  XtFree(s.translation_table);
}

Boolean SetValues(Widget old, Widget, Widget neww, ArgList, Cardinal *) {
  KelmoPart &ok = K(old), &k = K(neww);
  ScenePart &os = S(old), &s = S(neww);
  // Compares eye, up direction, reference point and window as one run of 13 doubles from
  // view_point_x on; these fields must stay adjacent and of this type in KelmoPart.
  const double *od = &ok.view_point_x, *nd = &k.view_point_x;
  bool view_changed = false;
  for (int i = 0; i < 13; i++) view_changed = view_changed || od[i] != nd[i];
  // If one call sets both view fields and camera numbers, the view fields win, because the seven
  // numbers are derived anew.
  if (view_changed) DeriveCamera(neww);
  if (s.translation_table != os.translation_table) {
    const char *a = os.translation_table, *b = s.translation_table;
    // Compared before the old copy is freed, as a points into it. A new pointer with the same text
    // is still copied, but the translations are not installed again.
    const bool changed = (!a || !b) ? a != b : strcmp(a, b) != 0;
    s.translation_table = b ? XtNewString(b) : nullptr;
    XtFree(os.translation_table);
    if (changed) InstallTranslations(neww);
  }
  // This also catches numbers that DeriveCamera has just changed, so a new view leads to a redraw
  // as well.
  if (os.x_translation != s.x_translation || os.x_rotation != s.x_rotation ||
      os.y_translation != s.y_translation || os.y_rotation != s.y_rotation || os.zoom != s.zoom ||
      os.z_rotation != s.z_rotation || os.perspective != s.perspective) {
    ZelvSceneApply(neww);
    ZelvDrawPreview(neww);
    ZelvDrawStart(neww);
  }
  // The drawing was started above, so Xt is not asked for a redisplay of its own.
  return False;
}

}  // namespace

extern "C" {

// The class record ties the methods above to Xt; inherited entries come from the kelmo class. With
// motion compression Xt may drop intermediate pointer positions, which does no harm because each
// step measures from the last point handled.
SceneClassRec sceneClassRec = {
    {
        /* superclass */ (WidgetClass)&kelmoClassRec,
        /* class_name */ (String) "Scene",
        /* widget_size */ sizeof(SceneRec),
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
        /* compress_exposure */ XtExposeCompressSeries,
        /* compress_enterleave */ True,
        /* visible_interest */ True,
        /* destroy */ Destroy,
        /* resize */ XtInheritResize,
        /* expose */ XtInheritExpose,
        /* set_values */ SetValues,
        /* set_values_hook */ nullptr,
        /* set_values_almost */ XtInheritSetValuesAlmost,
        /* get_values_hook */ nullptr,
        /* accept_focus */ nullptr,
        /* version */ XtVersion,
        /* callback_private */ nullptr,
        /* tm_table */ const_cast<char *>(kDefaultTranslations),
        /* query_geometry */ nullptr,
        /* display_accelerator */ nullptr,
        /* extension */ nullptr,
    },
    {
        /* clear */ reinterpret_cast<KelmoClearProc>(_XtInherit),
        /* read */ reinterpret_cast<KelmoStreamProc>(_XtInherit),
        /* write */ reinterpret_cast<KelmoStreamProc>(_XtInherit),
        /* print */ reinterpret_cast<KelmoStreamProc>(_XtInherit),
    },
    {
        /* unused */ 0,
    },
};

WidgetClass sceneWidgetClass = (WidgetClass)&sceneClassRec;

// The widget is created but not managed, so the caller has to manage it to make it appear.
Widget ZelvCreateScene(Widget parent, char *name, ArgList args, Cardinal num_args) {
  return XtCreateWidget(name, sceneWidgetClass, parent, args, num_args);
}

}  // extern "C"

namespace zelv {

// Brings an angle in degrees into -180 up to but not including 180. Values within 1e-9 of 0 or 180
// snap to 0 and -180, which hides rounding residue.
double ZelvNormalizeAngle(double a) {
  if (std::fabs(a) < 1e-9) return 0;
  if (std::fabs(180 - a) < 1e-9) return -180;
  // 270 gives 450 mod 360 - 180 = -90.
  if (a > 180) return std::fmod(a + 180, 360) - 180;
  if (a < -180) {
    // -270 gives 180 - (450 mod 360) = 90.
    const double r = 180 - std::fmod(std::fabs(a) + 180, 360);
    return r == 180 ? -180 : r;  // +180 is written as -180
  }
  return a;
}

// Computes the view fields from the seven numbers. It must run after each change to them, and the
// clamped perspective is written back to the widget.
void ZelvSceneApply(Widget w) {
  KelmoPart &k = K(w);
  ScenePart &s = S(w);
  s.perspective = Clamp(s.perspective, 0.0, 1.0);
  // Distance of the eye for a perspective angle in radians. Close to 0 the eye moves out to 2e7,
  // nearly a parallel projection; from about 0.927 upwards the distance stays at its minimum of 1.
  const double e = s.perspective < 1e-32 ? 2e7 : Clamp(0.5 / std::tan(s.perspective / 2), 1.0, 2e7);
  VxMatrix m;
  VxMatrixInit(m);
  // DeriveCamera solves for the angles of this x, y, z sequence, so a new order here needs new
  // formulas there.
  VxRotate(1, s.x_rotation, m);
  VxRotate(2, s.y_rotation, m);
  VxRotate(3, s.z_rotation, m);
  const VxVector eye0 = {0, 0, e}, up0 = {0, 1, 0}, t0 = {-s.x_translation, -s.y_translation, 0};
  VxVector eye = eye0, up = up0, t = t0, moved;
  VxTransform(m, &eye0, &eye);
  VxTransform(m, &up0, &up);
  VxTransform(m, &t0, &t);
  // The eye is moved by the same rotated offset as the reference point, so a translation changes
  // neither the viewing direction nor the distance.
  VxAdd(&eye, &t, &moved);
  k.view_point_x = moved.x;
  k.view_point_y = moved.y;
  k.view_point_z = moved.z;
  k.view_up_point_x = up.x;
  k.view_up_point_y = up.y;
  k.view_up_point_z = up.z;
  k.view_reference_point_x = t.x;
  k.view_reference_point_y = t.y;
  k.view_reference_point_z = t.z;
  // The window has the extent 1 - zoom around the negated translation: zoom 0.5 and translation
  // 0.1 give -0.35 to 0.15.
  k.view_window_min_x = -0.5 + s.zoom / 2 - s.x_translation;
  k.view_window_min_y = -0.5 + s.zoom / 2 - s.y_translation;
  k.view_window_max_x = 0.5 - s.zoom / 2 - s.x_translation;
  k.view_window_max_y = 0.5 - s.zoom / 2 - s.y_translation;
  ZelvSetView(w);
}

}  // namespace zelv
