/*
 * XwScroll: a strip-chart widget of the Quon widget library (libWidgets).
 * Curves of points (time, value) are drawn into a pixmap several views long
 * that scrolls along the time axis. Link with -lWidgets -lXquon -lXm -lXt
 * -lX11 -lstdc++ -lm.
 */
#ifndef QUON_XM_WSCROLL_H
#define QUON_XM_WSCROLL_H

#include <Xm/Xm.h>

#ifdef __cplusplus
extern "C" {
#endif

extern WidgetClass xwScrollWidgetClass;
typedef struct _XwScrollClassRec *XwScrollWidgetClass;
typedef struct _XwScrollRec *XwScrollWidget;

/* Resource names. */
#define XwNdestroyCallback "destroyCallback"
#define XwNinputCallback "inputCallback"
#define XwNexposeCallback "exposeCallback"
#define XwNresizeCallback "resizeCallback"
#define XwNscrolldirection "scrolldirection"
#define XwNscrollBorder "scrollBorder"
#define XwNscrollGridScale "scrollGridScale"   /* float[4]: x origin, x step, y origin, y step */
#define XwNscrollScale "scrollScale"           /* float[4]: x start, x range, y min, y range */
#define XwNscrollAnnotColor "scrollAnnotColor"
#define XwNscrollGridColor "scrollGridColor"
#define XwNscrollCUcolor "scrollCUcolor"
#define XwNscrollAnnotXNdec "scrollAnnotXNdec"
#define XwNscrollAnnotYNdec "scrollAnnotYNdec"
#define XwNscrollAnnotXNgrid "scrollAnnotXNgrid"
#define XwNscrollAnnotYNgrid "scrollAnnotYNgrid"
#define XwNscrollNcurves "scrollNcurves"
#define XwNscrollAnnotation "scrollAnnotation"
#define XwNscrollAddvalue "ScrollAddvalue"
#define XwNscrollCurve "ScrollCurve"
#define XwNscrollAddtext "ScrollAddtext"
#ifndef XwNfontList
#define XwNfontList "fontList"
#endif
#define XwNscrollHistory "ScrollHistory"
#define XwNscrollHistorysize "ScrollHistorysize"

/* Resource classes. */
#define XwCExposeCallback "ExposeCallback"
#define XwCResizeCallback "ResizeCallback"
#define XwCScrolldirection "Scrolldirection"
#define XwCScrollBorder "ScrollBorder"
#define XwCScrollGridScale "ScrollGridScale"
#define XwCScrollScale "ScrollScale"
#define XwCScrollAnnotColor "ScrollAnnotColor"
#define XwCScrollGridColor "ScrollGridColor"
#define XwCScrollCUcolor "ScrollCUcolor"
#define XwCScrollAnnotXNdec "ScrollAnnotXNdec"
#define XwCScrollAnnotYNdec "ScrollAnnotYNdec"
#define XwCScrollAnnotXNgrid "ScrollAnnotXNgrid"
#define XwCScrollAnnotYNgrid "ScrollAnnotYNgrid"
#define XwCScrollNcurves "ScrollNcurves"
#define XwCScrollAnnotation "ScrollAnnotation"
#define XwCScrollAddvalue "scrollAddvalue"
#define XwCScrollCurve "ScrollCurve"
#define XwCScrollAddtext "scrollAddtext"
#ifndef XwCFontList
#define XwCFontList "FontList"
#endif
#define XwCScrollHistory "scrollHistory"
#define XwCScrollHistorysize "scrollHistorysize"

/* Values of XwNscrolldirection. */
#define XwScrollHorizontal 0   /* time runs to the right */
#define XwScrollVertical 1     /* time runs downward */
#define XwScrollVerticalUp 2   /* time runs upward */

/* Flags of XwNscrollAnnotation (a sum). */
#define XwScrollNoAnno 0
#define XwScrollAnnoInside 1
#define XwScrollAnnoLeft 2
#define XwScrollAnnoRight 4
#define XwScrollAnnoTop 8
#define XwScrollAnnoBottom 16

/* Call data: reason XmCR_INPUT, XmCR_EXPOSE, XmCR_RESIZE or 0 (destroy);
 * value is the time under the pointer (input) or at the leading edge of the
 * view; width and height are those of the curve area. */
typedef struct {
  int reason;
  XEvent *event;
  int fd;
  float value;
  Dimension width;
  Dimension height;
} XwScrollCallbackStruct;

Widget XwCreateScroll(Widget parent, String name, ArgList args, Cardinal num_args);
int XwScrollAddcurve(Widget w, Pixel color);
void XwScrollchangecolor(Widget w, int id, Pixel color);
void XwScrollvaluedisplay(Widget w, int id, int on);
void XwScrollSettext(Widget w, int id, String text);
void XwScrollcurve(Widget w, int id, float *xy, int redraw);
/* The stored points not older than the view: two arrays freed with free(). */
void XwScrollhistory(Widget w, int id, float **xs, float **ys, int *count);
float XwScrollGetValue(Widget w, int id, float x);

#ifdef __cplusplus
}
#endif

#endif /* QUON_XM_WSCROLL_H */
