/* Instance and class records of the XsMeter widget. */
#ifndef QUON_METERP_H
#define QUON_METERP_H

#include <Xm/Meter.h>
#include <Xm/PrimitiveP.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
  int unused;
} XsMeterClassPart;

typedef struct _XsMeterClassRec {
  CoreClassPart core_class;
  XmPrimitiveClassPart primitive_class;
  XsMeterClassPart meter_class;
} XsMeterClassRec;

extern XsMeterClassRec xsMeterClassRec;

typedef struct {
  /* resources */
  XtCallbackList data_input_callback;
  XtCallbackList select_callback;
  XtCallbackList expose_callback;
  int value;
  int maximum;
  int minimum;
  int graduation;
  int sub_graduation;
  short decimal_points;
  Boolean scale_log;
  int scale_angle;
  Pixel scale_background;
  XmFontList font_list;
  XmString title;
  XmString unit_legend;

  /* private state */
  XFontStruct *font;        /* the font list's default font, or "fixed" */
  Boolean font_loaded;      /* font was loaded by name (and font_list made from it) */
  Dimension title_width;
  Dimension title_band;     /* twice the title's text height */
  XmString *labels;
  int label_count;           /* labels of the ticks drawn */
  int tick_count;           /* ticks drawn on the dial */
  Dimension label_width;
  Dimension label_height;
  int radius;
  int center_x;
  int center_y;
  XPoint needle[6];
  Pixmap dial;              /* the scale without the needle */
  Pixmap work;              /* the dial with the needle */
  Dimension drawn_width;    /* widget size the pixmaps were made for */
  Dimension drawn_height;
  GC text_gc;
  GC dark_gc;
  GC band_gc;
  GC face_gc;
  GC shadow_gc;
  Pixel dark_pixel;
  Pixel shadow_pixel;
  Boolean dark_allocated;
  Boolean shadow_allocated;
} XsMeterPart;

typedef struct _XsMeterRec {
  CorePart core;
  XmPrimitivePart primitive;
  XsMeterPart meter;
} XsMeterRec;

#ifdef __cplusplus
}
#endif

#endif /* QUON_METERP_H */
