/*
 * XsMeter: a dial instrument widget of the Quon widget library (libWidgets).
 * A scale of 90, 180 or 270 degrees, linear or logarithmic, with a needle
 * that shows one integer value. Link with -lWidgets -lXquon -lXm -lXt -lX11
 * -lstdc++ -lm.
 */
#ifndef QUON_XM_METER_H
#define QUON_XM_METER_H

#include <Xm/Xm.h>

#ifdef __cplusplus
extern "C" {
#endif

extern WidgetClass xsMeterWidgetClass;
typedef struct _XsMeterClassRec *XsMeterWidgetClass;
typedef struct _XsMeterRec *XsMeterWidget;

/* Resource names and classes, as char pointers like Xt's own, so that C++
 * takes them for String (shared names are defined identically by the
 * other widget headers of the library). */
#ifndef XsNdataInputCallback
#define XsNdataInputCallback ((char *) "dataInputCallback")
#endif
#ifndef XsNselectCallback
#define XsNselectCallback ((char *) "selectCallback")
#endif
#ifndef XsNexposeCallback
#define XsNexposeCallback ((char *) "exposeCallback")
#endif
#ifndef XsNvalue
#define XsNvalue ((char *) "value")
#endif
#ifndef XsNmaximum
#define XsNmaximum ((char *) "maximum")
#endif
#ifndef XsNminimum
#define XsNminimum ((char *) "minimum")
#endif
#ifndef XsNgraduation
#define XsNgraduation ((char *) "graduation")
#endif
#ifndef XsNsubGraduation
#define XsNsubGraduation ((char *) "subGraduation")
#endif
#ifndef XsNdecimalPoints
#define XsNdecimalPoints ((char *) "decimalPoints")
#endif
#ifndef XsNscaleLog
#define XsNscaleLog ((char *) "scaleLog")
#endif
#ifndef XsNscaleAngle
#define XsNscaleAngle ((char *) "scaleAngle")
#endif
#ifndef XsNscaleBackground
#define XsNscaleBackground ((char *) "scaleBackground")
#endif
#ifndef XsNfontList
#define XsNfontList XmNfontList
#endif
#ifndef XsNtitle
#define XsNtitle ((char *) "title")
#endif
#ifndef XsNunitLegend
#define XsNunitLegend ((char *) "unitLegend")
#endif

#ifndef XsCDataInputCallback
#define XsCDataInputCallback ((char *) "DataInputCallback")
#endif
#ifndef XsCSelectCallback
#define XsCSelectCallback ((char *) "SelectCallback")
#endif
#ifndef XsCExposeCallback
#define XsCExposeCallback ((char *) "ExposeCallback")
#endif
#ifndef XsCValue
#define XsCValue ((char *) "Value")
#endif
#ifndef XsCMaximum
#define XsCMaximum ((char *) "Maximum")
#endif
#ifndef XsCMinimum
#define XsCMinimum ((char *) "Minimum")
#endif
#ifndef XsCGraduation
#define XsCGraduation ((char *) "Graduation")
#endif
#ifndef XsCSubGraduation
#define XsCSubGraduation ((char *) "SubGraduation")
#endif
#ifndef XsCDecimalPoints
#define XsCDecimalPoints ((char *) "DecimalPoints")
#endif
#ifndef XsCScaleLog
#define XsCScaleLog ((char *) "ScaleLog")
#endif
#ifndef XsCScaleAngle
#define XsCScaleAngle ((char *) "ScaleAngle")
#endif
#ifndef XsCScaleBackground
#define XsCScaleBackground ((char *) "ScaleBackground")
#endif
#ifndef XsCFontList
#define XsCFontList XmCFontList
#endif
#ifndef XsCTitle
#define XsCTitle ((char *) "Title")
#endif
#ifndef XsCUnitLegend
#define XsCUnitLegend ((char *) "UnitLegend")
#endif

/* Values of XsNscaleAngle besides the default 90 (a quarter circle). */
#define XsHALF 180
#define XsTHREE_QUARTER 270

/* Call data of the three callback lists: reason XmCR_EXPOSE (38) for the
 * expose callbacks, XmCR_INPUT (40) for the select callbacks, 0 for the
 * data-input callbacks (with the descriptor read in fd, else -1). */
typedef struct {
  int reason;
  XEvent *event;
  int fd;
  int value;
} XsMeterCallbackStruct;

/* One entry of a data channel: the meter that receives the value, how many
 * bytes to read (1 to 4) and the pause after reading (milliseconds, 0 for
 * none). The array handed to XsAddDataInput is referenced, not copied. */
typedef struct {
  Widget widget;
  int bytes;
  int delay;
} XsWidgetCallList;

Widget XsCreateMeter(Widget parent, const char *name, ArgList args, Cardinal n);
void XsMeterSetValue(Widget w, int value);
void XsMeterUpdate(Widget w, int value);
XtInputId XsAddDataInput(Widget widget, int fid, XsWidgetCallList *call_list, int num);
void XsDataInputControl(XtPointer client_data, int *source, XtInputId *id);
void XsDataInputResume(XtPointer client_data, XtIntervalId *id);

#ifdef __cplusplus
}
#endif

#endif /* QUON_XM_METER_H */
