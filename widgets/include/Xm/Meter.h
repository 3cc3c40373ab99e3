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

/* Resource names and classes (shared names are defined identically by the
 * other widget headers of the library). */
#ifndef XsNdataInputCallback
#define XsNdataInputCallback "dataInputCallback"
#endif
#ifndef XsNselectCallback
#define XsNselectCallback "selectCallback"
#endif
#ifndef XsNexposeCallback
#define XsNexposeCallback "exposeCallback"
#endif
#ifndef XsNvalue
#define XsNvalue "value"
#endif
#ifndef XsNmaximum
#define XsNmaximum "maximum"
#endif
#ifndef XsNminimum
#define XsNminimum "minimum"
#endif
#ifndef XsNgraduation
#define XsNgraduation "graduation"
#endif
#ifndef XsNsubGraduation
#define XsNsubGraduation "subGraduation"
#endif
#ifndef XsNdecimalPoints
#define XsNdecimalPoints "decimalPoints"
#endif
#ifndef XsNscaleLog
#define XsNscaleLog "scaleLog"
#endif
#ifndef XsNscaleAngle
#define XsNscaleAngle "scaleAngle"
#endif
#ifndef XsNscaleBackground
#define XsNscaleBackground "scaleBackground"
#endif
#ifndef XsNfontList
#define XsNfontList XmNfontList
#endif
#ifndef XsNtitle
#define XsNtitle "title"
#endif
#ifndef XsNunitLegend
#define XsNunitLegend "unitLegend"
#endif

#ifndef XsCDataInputCallback
#define XsCDataInputCallback "DataInputCallback"
#endif
#ifndef XsCSelectCallback
#define XsCSelectCallback "SelectCallback"
#endif
#ifndef XsCExposeCallback
#define XsCExposeCallback "ExposeCallback"
#endif
#ifndef XsCValue
#define XsCValue "Value"
#endif
#ifndef XsCMaximum
#define XsCMaximum "Maximum"
#endif
#ifndef XsCMinimum
#define XsCMinimum "Minimum"
#endif
#ifndef XsCGraduation
#define XsCGraduation "Graduation"
#endif
#ifndef XsCSubGraduation
#define XsCSubGraduation "SubGraduation"
#endif
#ifndef XsCDecimalPoints
#define XsCDecimalPoints "DecimalPoints"
#endif
#ifndef XsCScaleLog
#define XsCScaleLog "ScaleLog"
#endif
#ifndef XsCScaleAngle
#define XsCScaleAngle "ScaleAngle"
#endif
#ifndef XsCScaleBackground
#define XsCScaleBackground "ScaleBackground"
#endif
#ifndef XsCFontList
#define XsCFontList XmCFontList
#endif
#ifndef XsCTitle
#define XsCTitle "Title"
#endif
#ifndef XsCUnitLegend
#define XsCUnitLegend "UnitLegend"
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

Widget XsCreateMeter(Widget parent, String name, ArgList args, Cardinal n);
void XsMeterSetValue(Widget w, int value);
void XsMeterUpdate(Widget w, int value);
XtInputId XsAddDataInput(Widget widget, int fid, XsWidgetCallList *call_list, int num);
void XsDataInputControl(XtPointer client_data, int *source, XtInputId *id);
void XsDataInputResume(XtPointer client_data, XtIntervalId *id);

#ifdef __cplusplus
}
#endif

#endif /* QUON_XM_METER_H */
