/*
 * XsNumberEntry: a Motif manager widget for entering a whole or fixed-point
 * number in a text field with a down and an up arrow. Part of libWidgets;
 * link with -lWidgets -lXquon -lXm -lXt -lX11 -lstdc++ -lm.
 *
 * value, minValue, maxValue and increment are integers in units of
 * 10 to the power of -precision: with precision 2 the value 1234 shows as
 * 12.34. The value-changed callbacks get an XsNumberEntryCallbackStruct
 * whose value is the scaled value divided by 10 to the power precision.
 */
#ifndef QUON_XM_XSNUMBERENTRY_H
#define QUON_XM_XSNUMBERENTRY_H

#include <Xm/Xm.h>

#ifdef __cplusplus
extern "C" {
#endif

extern WidgetClass xsNumberEntryWidgetClass;

typedef struct _XsNumberEntryClassRec *XsNumberEntryWidgetClass;
typedef struct _XsNumberEntryRec *XsNumberEntryWidget;

#define XsIsNumberEntry(w) XtIsSubclass((w), xsNumberEntryWidgetClass)

/* Resource names, as char pointers like Xt's own, so that C++ takes them
   for String. */
#define XsNarrowLocation ((char *) "arrowLocation")
#define XsNfieldWidth ((char *) "fieldWidth")
#define XsNarrowsManaged ((char *) "arrowsManaged")
#define XsNresizeField ((char *) "resizeField")
#define XsNvalue ((char *) "value")
#define XsNminValue ((char *) "minValue")
#define XsNmaxValue ((char *) "maxValue")
#define XsNincrement ((char *) "increment")
#define XsNdelay ((char *) "delay")
#define XsNprecision ((char *) "precision")
#define XsNfontList XmNfontList
#define XsNvalueChangedCallback ((char *) "valueChangedCallback")
#define XsNarrowShadowThickness ((char *) "arrowShadowThickness")

/* Resource classes and the representation type of arrowLocation. */
#define XsCArrowLocation ((char *) "ArrowLocation")
#define XsCFieldWidth ((char *) "FieldWidth")
#define XsCArrowsManaged ((char *) "ArrowsManaged")
#define XsCResizeField ((char *) "ResizeField")
#define XsCValue ((char *) "Value")
#define XsCMinValue ((char *) "MinValue")
#define XsCMaxValue ((char *) "MaxValue")
#define XsCIncrement ((char *) "Increment")
#define XsCDelay ((char *) "Delay")
#define XsCPrecision ((char *) "Precision")
#define XsRArrowLocation ((char *) "ArrowLocation")

/* Values of arrowLocation (resource file names in quotes). */
#define XsSEPARATE 0         /* "separate": down arrow, field, up arrow */
#define XsHORIZONTAL_LEFT 1  /* "horizontal_left": both arrows in a row before the field */
#define XsHORIZONTAL_RIGHT 2 /* "horizontal_right": both arrows in a row after the field */
#define XsVERTICAL_LEFT 3    /* "vertical_left": up above down, before the field */
#define XsVERTICAL_RIGHT 4   /* "vertical_right": up above down, after the field */

typedef struct {
  int reason;    /* always 0 */
  XEvent *event; /* always NULL */
  double value;  /* the value divided by 10 to the power precision */
} XsNumberEntryCallbackStruct;

/* Creates an unmanaged number entry. */
Widget XsCreateNumberEntry(Widget parent, const char *name, ArgList args, Cardinal num_args);
/* The scaled value. */
int XsNumberEntryGetValue(Widget w);
/* Sets the scaled value, clamped to the bounds with a warning; calls no
   callback. */
void XsNumberEntrySetValue(Widget w, int value);
/* The child "text_field" (XmTextField) and the row "manager" (XmRowColumn). */
Widget XsNumberEntryGetTextField(Widget w);
Widget XsNumberEntryGetManager(Widget w);

#ifdef __cplusplus
}
#endif

#endif
