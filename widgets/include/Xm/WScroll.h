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

/* Resource names, as char pointers like Xt's own, so that C++ takes them
   for String. */
#define XwNdestroyCallback ((char *) "destroyCallback")
#define XwNinputCallback ((char *) "inputCallback")
#define XwNexposeCallback ((char *) "exposeCallback")
#define XwNresizeCallback ((char *) "resizeCallback")
#define XwNscrolldirection ((char *) "scrolldirection")
#define XwNscrollBorder ((char *) "scrollBorder")
#define XwNscrollGridScale ((char *) "scrollGridScale")   /* float[4]: x origin, x step, y origin, y step */
#define XwNscrollScale ((char *) "scrollScale")           /* float[4]: x start, x range, y min, y range */
#define XwNscrollAnnotColor ((char *) "scrollAnnotColor")
#define XwNscrollGridColor ((char *) "scrollGridColor")
#define XwNscrollCUcolor ((char *) "scrollCUcolor")
#define XwNscrollAnnotXNdec ((char *) "scrollAnnotXNdec")
#define XwNscrollAnnotYNdec ((char *) "scrollAnnotYNdec")
#define XwNscrollAnnotXNgrid ((char *) "scrollAnnotXNgrid")
#define XwNscrollAnnotYNgrid ((char *) "scrollAnnotYNgrid")
#define XwNscrollNcurves ((char *) "scrollNcurves")
#define XwNscrollAnnotation ((char *) "scrollAnnotation")
#define XwNscrollAddvalue ((char *) "ScrollAddvalue")
#define XwNscrollCurve ((char *) "ScrollCurve")
#define XwNscrollAddtext ((char *) "ScrollAddtext")
#ifndef XwNfontList
#define XwNfontList ((char *) "fontList")
#endif
#define XwNscrollHistory ((char *) "ScrollHistory")
#define XwNscrollHistorysize ((char *) "ScrollHistorysize")

/* Resource classes. */
#define XwCExposeCallback ((char *) "ExposeCallback")
#define XwCResizeCallback ((char *) "ResizeCallback")
#define XwCScrolldirection ((char *) "Scrolldirection")
#define XwCScrollBorder ((char *) "ScrollBorder")
#define XwCScrollGridScale ((char *) "ScrollGridScale")
#define XwCScrollScale ((char *) "ScrollScale")
#define XwCScrollAnnotColor ((char *) "ScrollAnnotColor")
#define XwCScrollGridColor ((char *) "ScrollGridColor")
#define XwCScrollCUcolor ((char *) "ScrollCUcolor")
#define XwCScrollAnnotXNdec ((char *) "ScrollAnnotXNdec")
#define XwCScrollAnnotYNdec ((char *) "ScrollAnnotYNdec")
#define XwCScrollAnnotXNgrid ((char *) "ScrollAnnotXNgrid")
#define XwCScrollAnnotYNgrid ((char *) "ScrollAnnotYNgrid")
#define XwCScrollNcurves ((char *) "ScrollNcurves")
#define XwCScrollAnnotation ((char *) "ScrollAnnotation")
#define XwCScrollAddvalue ((char *) "scrollAddvalue")
#define XwCScrollCurve ((char *) "ScrollCurve")
#define XwCScrollAddtext ((char *) "scrollAddtext")
#ifndef XwCFontList
#define XwCFontList ((char *) "FontList")
#endif
#define XwCScrollHistory ((char *) "scrollHistory")
#define XwCScrollHistorysize ((char *) "scrollHistorysize")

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

Widget XwCreateScroll(Widget parent, const char *name, ArgList args, Cardinal num_args);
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
