/*
 * Xt actions that change a button's colour as the pointer enters and leaves. Each action first
 * tests whether the widget qualifies, then ShiftColour reads the present colour, scales its three
 * components and stores a new pixel. No original colour is remembered: leaving applies the
 * opposite step to whatever colour is set at that moment.
 */
#include "shell/hover.h"

#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/ToggleB.h>

unsigned short BrightenComponent(unsigned short v) {
  // 35000 becomes 40000, and DarkenComponent takes 40000 back to 35000. 60000 would give 68571 and
  // is cut to 65535; 0 stays 0, so black does not brighten.
  unsigned long r = (static_cast<unsigned long>(v) * 40 + 5) / 35;
  return static_cast<unsigned short>(r > 65535 ? 65535 : r);
}

unsigned short DarkenComponent(unsigned short v) {
  return static_cast<unsigned short>((static_cast<unsigned long>(v) * 35 + 5) / 40);
}

// Maps the colour in the named pixel resource of the widget one step and
// stores the newly allocated pixel; leaves the widget alone when the colour
// cannot be allocated.
static void ShiftColour(Widget w, const char *resource, bool brighter) {
  Pixel pixel = 0;
  Colormap cmap = 0;
  XtVaGetValues(w, resource, &pixel, XmNcolormap, &cmap, nullptr);
  Display *dpy = XtDisplay(w);
  XColor colour;
  colour.pixel = pixel;
  // A pixel is only an index or code in the colormap; the query turns it into components that can
  // be scaled.
  XQueryColor(dpy, cmap, &colour);
  if (brighter) {
    colour.red = BrightenComponent(colour.red);
    colour.green = BrightenComponent(colour.green);
    colour.blue = BrightenComponent(colour.blue);
  } else {
    colour.red = DarkenComponent(colour.red);
    colour.green = DarkenComponent(colour.green);
    colour.blue = DarkenComponent(colour.blue);
  }
  colour.flags = DoRed | DoGreen | DoBlue;
  // On success XAllocColor puts the pixel of the closest colour the screen can show into
  // colour.pixel.
  if (!XAllocColor(dpy, cmap, &colour)) return;
  XtVaSetValues(w, resource, colour.pixel, nullptr);
}

static bool IsPlainPushButton(Widget w) {
  // XtIsWidget keeps gadgets out, which have no window of their own. Buttons in a row column, such
  // as menu entries, and buttons showing a pixmap keep their colour.
  if (!w || !XtIsWidget(w) || !XtIsSubclass(w, xmPushButtonWidgetClass)) return false;
  Widget parent = XtParent(w);
  if (parent && XtIsSubclass(parent, xmRowColumnWidgetClass)) return false;
  unsigned char type = XmSTRING;
  XtVaGetValues(w, XmNlabelType, &type, nullptr);
  return type != XmPIXMAP;
}

// The select colour shows only while the toggle is set, so an unset one is left alone.
static bool IsSetToggle(Widget w) {
  return w && XtIsWidget(w) && XtIsSubclass(w, xmToggleButtonWidgetClass) &&
         XmToggleButtonGetState(w);
}

void PushEnter(Widget w, XEvent *, String *, Cardinal *) {
  if (IsPlainPushButton(w)) ShiftColour(w, XmNbackground, true);
}

void PushLeave(Widget w, XEvent *, String *, Cardinal *) {
  if (IsPlainPushButton(w)) ShiftColour(w, XmNbackground, false);
}

void ToggleEnter(Widget w, XEvent *, String *, Cardinal *) {
  if (IsSetToggle(w)) ShiftColour(w, XmNselectColor, true);
}

void ToggleLeave(Widget w, XEvent *, String *, Cardinal *) {
  if (IsSetToggle(w)) ShiftColour(w, XmNselectColor, false);
}

void RegisterHoverActions(XtAppContext app) {
  static XtActionsRec actions[] = {
      {const_cast<String>("PushEnter"), PushEnter},
      {const_cast<String>("PushLeave"), PushLeave},
      {const_cast<String>("ToggleEnter"), ToggleEnter},
      {const_cast<String>("ToggleLeave"), ToggleLeave},
  };
  XtAppAddActions(app, actions, XtNumber(actions));
}
