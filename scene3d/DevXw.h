// The X window device: its instance record and operations.
#pragma once
#include <X11/Xlib.h>

#include "Dev.h"
#include "XwColor.h"
#include "ZBuffer.h"

namespace zelv {

// The X part of the device record.
struct XwPart {
  int use_public_colorcells;  // attribute 33
  int max_colorcells;         // attribute 34
  int use_2d_buffer;          // attribute 35: texts go to the 2-D layer
  Display *display;           // attribute 28
  const char *display_name;   // attribute 29
  Window window;              // attribute 30
  Window colormap_window;     // attribute 31
  Pixmap draw_pixmap;         // the picture being composed
  Pixmap layer_pixmap;        // the 2-D layer
  Pixmap layer_mask;          // depth 1: the set pixels of the layer
  XImage *image;              // what the z-buffer writes
  XFontStruct *text_font;
  int text_font_id, text_font_size;  // what text_font was loaded for
  XFontStruct *marker_font;
  GC draw_gc, background_gc, mask_set_gc, mask_clear_gc, marker_gc;
  XWColorTable color_table;  // attribute 32
  ZBuffer zbuffer;
  int display_given, window_given;
  int dirty_min_x, dirty_min_y, dirty_max_x, dirty_max_y;
  int image_state;  // 0 clear, 1 on the pixmap, 2 holds pixels not yet put
  int layer_state;  // 0 clear, 1 composited, 2 holds texts not yet composited
};

struct XwDevice {
  DevRec dev;
  XwPart xw;
};

int XwInitialize(Dev dev, DevArgList args);
void XwDestroy(Dev dev);
void XwSetValues(Dev dev, DevArgList args);
void XwGetValues(Dev dev, DevArgList args);
void XwDraw(Dev dev, int kind, void *data, int count);
void XwRefresh(Dev dev, int x, int y, int width, int height);
void XwClear(Dev dev, int x, int y, int width, int height);
// The z-buffer's pixel handler: the device is the client, the data a
// DevColor.
void XwPutDevicePixel(void *client, DevPoint *point, void *data);

}  // namespace zelv
