/* Instance and class records of the XwScroll strip-chart widget. */
#ifndef QUON_WSCROLLP_H
#define QUON_WSCROLLP_H

#include <Xm/WScroll.h>
#include <Xm/PrimitiveP.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
  int unused;
} XwScrollClassPart;

typedef struct _XwScrollClassRec {
  CoreClassPart core_class;
  XmPrimitiveClassPart primitive_class;
  XwScrollClassPart scroll_class;
} XwScrollClassRec;

extern XwScrollClassRec xwScrollClassRec;

/* One curve; the history ring holds its last hist_size points. */
typedef struct {
  int id;
  float x;
  float y;
  Pixel color;
  int points;      /* points since creation or the last change of the scale */
  int show_value;
  int hist_pos;    /* where the next point is stored */
  int hist_start;  /* -1 until the ring is full, then the oldest point */
  int hist_size;   /* 0: no ring */
  float *hist_x;
  float *hist_y;
  char *text;
} XwScrollCurve;

typedef struct {
  Pixel cu_color;
  Pixel grid_color;
  Pixel annot_color;
  int direction;
  int ncurves;
  float *scale;       /* x start, x range, y minimum, y range */
  float *grid_scale;  /* x origin, x step, y origin, y step */
  Bool border;
  int annotation;
  int annot_x_ndec;
  int annot_y_ndec;
  int annot_x_ngrid;
  int annot_y_ngrid;
  Pixel curve_color;
  Bool add_value;
  Bool history;
  int history_size;
  XmFontList font_list;
  XFontStruct *font;
  XtCallbackList expose_callback;
  XtCallbackList resize_callback;
  XtCallbackList destroy_callback;
  XtCallbackList input_callback;
  String add_text;

  XwScrollCurve *curves;

  unsigned short plot_width;
  unsigned short plot_height;
  unsigned short plot_x;
  unsigned short plot_y;
  unsigned short annot_size;
  unsigned short pixmap_width;
  unsigned short pixmap_height;

  int curve_count;
  int scroll_offset;
  float current_x;
  unsigned short shown_offset;  /* 0xffff: nothing shown */
  float grid_restart_x;
  float grid_last_x;
  int grid_label_count;

  GC gc_curve;
  GC gc_annot;
  GC gc_grid;
  Pixmap plot_pixmap;
  Pixmap annot_pixmap;

  double x_offset;
  double x_factor;
  double y_offset;
  double y_factor;

  int expose_count;

  /* beyond the fields above */
  int views;               /* plot lengths the plot pixmap holds (2 to 5) */
  Boolean font_loaded;     /* font was loaded by name */
  float scale_store[4];    /* used when no block could be allocated */
  float grid_store[4];
} XwScrollPart;

typedef struct _XwScrollRec {
  CorePart core;
  XmPrimitivePart primitive;
  XwScrollPart scroll;
} XwScrollRec;

#ifdef __cplusplus
}
#endif

#endif /* QUON_WSCROLLP_H */
