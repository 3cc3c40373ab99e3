// Class and instance records of the viewer widget Kelmo and of its
// subclass Scene, and the library-internal helpers they share with the
// functions that work on any viewer widget.
#pragma once
#include <X11/IntrinsicP.h>
// (after IntrinsicP.h)
#include <X11/CoreP.h>
#include <Zelv/Scene.h>

#include "Sc.h"
#include "ScView.h"

extern "C" {

typedef void (*KelmoClearProc)(Widget);
typedef int (*KelmoStreamProc)(Widget, FILE *);

typedef struct {
  KelmoClearProc clear;
  KelmoStreamProc read;
  KelmoStreamProc write;
  KelmoStreamProc print;
} KelmoClassPart;

typedef struct _KelmoClassRec {
  CoreClassPart core_class;
  KelmoClassPart kelmo_class;
} KelmoClassRec;

extern KelmoClassRec kelmoClassRec;

typedef struct {
  zelv::ScScene *scene;  // shared with the widgets that name this one as source
  zelv::ScView *view;    // this widget's own view
  Boolean device_opened;
  XtWorkProcId work_id;  // the drawing procedure this widget registered, or 0

  // resources
  Widget source;
  XtPointer user_data;
  String file_path;
  String geometry_file;
  Boolean monochrome;
  double reaction;
  String *geometries;
  int geometry_count;
  String *values;
  int value_count;
  String *text;
  int text_count;
  double view_point_x, view_point_y, view_point_z;
  double view_up_point_x, view_up_point_y, view_up_point_z;
  double view_reference_point_x, view_reference_point_y, view_reference_point_z;
  double view_window_min_x, view_window_min_y, view_window_max_x, view_window_max_y;
  double front_plane, back_plane;
  int hue_region_count;
  double first_hue, last_hue, saturation;
  int font_name, font_style, font_size;
  String active_value;
  int arrow_type;
  double min_arrow_length, max_arrow_length;
  int printer_type, printer_width, printer_height, printer_copies;
  Boolean printer_landscape;
  int printer_antialiasing;
  Boolean show_history;
  int history_label_count, history_significance;
  String label1, label2;
  Boolean show_text, show_base, show_value_name;
  XtCallbackList resize_callback, expose_callback, geometries_changed_callback,
      values_changed_callback, text_changed_callback, draw_ready_callback;

  // the name lists the widget allocated (the resources above point at them
  // unless the application set others)
  String *own_geometries, *own_values, *own_text;
  int own_geometry_count, own_value_count, own_text_count;
} KelmoPart;

typedef struct _KelmoRec {
  CorePart core;
  KelmoPart kelmo;
} KelmoRec;

typedef struct {
  int unused;
} SceneClassPart;

typedef struct _SceneClassRec {
  CoreClassPart core_class;
  KelmoClassPart kelmo_class;
  SceneClassPart scene_class;
} SceneClassRec;

extern SceneClassRec sceneClassRec;

typedef struct {
  GC xor_gc;
  int start_x, start_y, current_x, current_y;
  // resources
  String translation_table;
  double x_translation, x_rotation, y_translation, y_rotation, zoom, z_rotation, perspective;
  XtCallbackList input_callback, drag_translation_callback, translation_changed_callback,
      drag_zoom_callback, zoom_changed_callback, drag_rotation_callback, rotation_changed_callback;
} ScenePart;

typedef struct _SceneRec {
  CorePart core;
  KelmoPart kelmo;
  ScenePart scene;
} SceneRec;

}  // extern "C"

namespace zelv {

// The viewer part of a widget, or null when it is no viewer widget.
KelmoPart *KelmoPartOf(Widget w);

}  // namespace zelv

namespace zelv {

// An angle in degrees brought into -180..180, +180 written as -180 and
// magnitudes below 1e-9 as 0.
double ZelvNormalizeAngle(double degrees);
// Turns a Scene widget's seven numbers into the viewer's view resources
// and passes them to the view.
void ZelvSceneApply(Widget w);

}  // namespace zelv
