/*
 * Zelv 3-D widget set (libZelv): the viewer widget Kelmo, which shows a
 * 3-D scene in a window, its subclass Scene, which turns, moves and zooms
 * the camera with the pointer, and the functions that build and change a
 * scene's model by object name.
 *
 * Link a program with
 *   -lZelv -lXm -lXt -lX11 -lstdc++ -lm
 * (with -lWidgets -lXquon before -lZelv when it uses those libraries too).
 */
#ifndef ZELV_SCENE_H
#define ZELV_SCENE_H

#include <stdio.h>
#include <X11/Intrinsic.h>
#include <Zelv/VxTypes.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Class pointers and record types. */
extern WidgetClass kelmoWidgetClass;
extern WidgetClass sceneWidgetClass;
typedef struct _KelmoClassRec *KelmoWidgetClass;
typedef struct _KelmoRec *KelmoWidget;
typedef struct _SceneClassRec *SceneWidgetClass;
typedef struct _SceneRec *SceneWidget;

/* Resource names (in C++ of the type that XtSetArg takes). */
#ifdef __cplusplus
#define ZELV_NAME(text) ((char *)(text))
#else
#define ZELV_NAME(text) text
#endif
#define ZelvNsource ZELV_NAME("source")
#define ZelvNuserData ZELV_NAME("userData")
#define ZelvNfilePath ZELV_NAME("filePath")
#define ZelvNgeometryFile ZELV_NAME("geometryFile")
#define ZelvNmonochrome ZELV_NAME("monochrome")
#define ZelvNreaction ZELV_NAME("reaction")
#define ZelvNgeometries ZELV_NAME("geometries")
#define ZelvNgeometryCount ZELV_NAME("geometryCount")
#define ZelvNvalues ZELV_NAME("values")
#define ZelvNvalueCount ZELV_NAME("valueCount")
#define ZelvNtext ZELV_NAME("text")
#define ZelvNtextCount ZELV_NAME("textCount")
#define ZelvNviewPointX ZELV_NAME("viewPointX")
#define ZelvNviewPointY ZELV_NAME("viewPointY")
#define ZelvNviewPointZ ZELV_NAME("viewPointZ")
#define ZelvNviewUpPointX ZELV_NAME("viewUpPointX")
#define ZelvNviewUpPointY ZELV_NAME("viewUpPointY")
#define ZelvNviewUpPointZ ZELV_NAME("viewUpPointZ")
#define ZelvNviewReferencePointX ZELV_NAME("viewReferencePointX")
#define ZelvNviewReferencePointY ZELV_NAME("viewReferencePointY")
#define ZelvNviewReferencePointZ ZELV_NAME("viewReferencePointZ")
#define ZelvNviewWindowMinX ZELV_NAME("viewWindowMinX")
#define ZelvNviewWindowMinY ZELV_NAME("viewWindowMinY")
#define ZelvNviewWindowMaxX ZELV_NAME("viewWindowMaxX")
#define ZelvNviewWindowMaxY ZELV_NAME("viewWindowMaxY")
#define ZelvNfrontPlane ZELV_NAME("frontPlane")
#define ZelvNbackPlane ZELV_NAME("backPlane")
#define ZelvNhueRegionCount ZELV_NAME("hueRegionCount")
#define ZelvNfirstHue ZELV_NAME("firstHue")
#define ZelvNlastHue ZELV_NAME("lastHue")
#define ZelvNsaturation ZELV_NAME("saturation")
#define ZelvNfontName ZELV_NAME("fontName")
#define ZelvNfontStyle ZELV_NAME("fontStyle")
#define ZelvNfontSize ZELV_NAME("fontSize")
#define ZelvNactiveValue ZELV_NAME("activeValue")
#define ZelvNarrowType ZELV_NAME("arrowType")
#define ZelvNminArrowLength ZELV_NAME("minArrowLength")
#define ZelvNmaxArrowLength ZELV_NAME("maxArrowLength")
#define ZelvNprinterType ZELV_NAME("printerType")
#define ZelvNprinterWidth ZELV_NAME("printerWidth")
#define ZelvNprinterHeight ZELV_NAME("printerHeight")
#define ZelvNprinterCopies ZELV_NAME("printerCopies")
#define ZelvNprinterLandscape ZELV_NAME("printerLandscape")
#define ZelvNprinterAntialiasing ZELV_NAME("printerAntialiasing")
#define ZelvNshowHistory ZELV_NAME("showHistory")
#define ZelvNhistoryLabelCount ZELV_NAME("historyLabelCount")
#define ZelvNhistorySignificance ZELV_NAME("historySignificance")
#define ZelvNlabel1 ZELV_NAME("label1")
#define ZelvNlabel2 ZELV_NAME("label2")
#define ZelvNshowText ZELV_NAME("showText")
#define ZelvNshowBase ZELV_NAME("showBase")
#define ZelvNshowValueName ZELV_NAME("showValueName")
#define ZelvNresizeCallback ZELV_NAME("resizeCallback")
#define ZelvNexposeCallback ZELV_NAME("exposeCallback")
#define ZelvNgeometriesChangedCallback ZELV_NAME("geometriesChangedCallback")
#define ZelvNvaluesChangedCallback ZELV_NAME("valuesChangedCallback")
#define ZelvNtextChangedCallback ZELV_NAME("textChangedCallback")
#define ZelvNdrawReadyCallback ZELV_NAME("drawReadyCallback")
#define ZelvNtranslationTable ZELV_NAME("translationTable")
#define ZelvNxTranslation ZELV_NAME("xTranslation")
#define ZelvNxRotation ZELV_NAME("xRotation")
#define ZelvNyTranslation ZELV_NAME("yTranslation")
#define ZelvNyRotation ZELV_NAME("yRotation")
#define ZelvNzoom ZELV_NAME("zoom")
#define ZelvNzRotation ZELV_NAME("zRotation")
#define ZelvNperspective ZELV_NAME("perspective")
#define ZelvNinputCallback ZELV_NAME("inputCallback")
#define ZelvNdragTranslationCallback ZELV_NAME("dragTranslationCallback")
#define ZelvNtranslationChangedCallback ZELV_NAME("translationChangedCallback")
#define ZelvNdragZoomCallback ZELV_NAME("dragZoomCallback")
#define ZelvNzoomChangedCallback ZELV_NAME("zoomChangedCallback")
#define ZelvNdragRotationCallback ZELV_NAME("dragRotationCallback")
#define ZelvNrotationChangedCallback ZELV_NAME("rotationChangedCallback")

/* Words of the enumerated resources (printerType, arrowType, fontName,
 * fontStyle). */
#define ZelvPT_EPS 1
#define ZelvPT_PPM 2
#define ZelvAT_LINE 1
#define ZelvAT_BORDER 2
#define ZelvAT_SHADE 3
#define ZelvFN_TIMES_ROMAN 1
#define ZelvFN_HELVETICA 2
#define ZelvFN_COURIER 3
#define ZelvFN_SYMBOL 4
#define ZelvFS_NORMAL 0
#define ZelvFS_BOLD 1
#define ZelvFS_ITALIC 2
#define ZelvFS_BOLD_ITALIC 3
#define ZelvFS_DEFAULT 4

/* Callback reasons; 6 to 12 come from Scene widgets only. */
typedef enum {
  ZelvCR_RESIZE = 1,
  ZelvCR_EXPOSE = 2,
  ZelvCR_GEOMETRIES_CHANGED = 3,
  ZelvCR_VALUES_CHANGED = 4,
  ZelvCR_TEXT_CHANGED = 5,
  ZelvCR_INPUT = 6,
  ZelvCR_DRAG_ROTATION = 7,
  ZelvCR_ROTATION_CHANGED = 8,
  ZelvCR_DRAG_TRANSLATION = 9,
  ZelvCR_TRANSLATION_CHANGED = 10,
  ZelvCR_DRAG_ZOOM = 11,
  ZelvCR_ZOOM_CHANGED = 12,
  ZelvCR_DRAW_READY = 13
} ZelvReason;

/* Call data of the viewer's callbacks (note: y before x). The name lists
 * are the widget's own. */
typedef struct {
  ZelvReason reason;
  XEvent *event;
  int y, x, width, height;
  char **geometries;
  int geometry_count;
  char **values;
  int value_count;
  char **text;
  int text_count;
} ZelvKelmoCallbackStruct;

/* Call data of the Scene widget's callbacks: its values after the action. */
typedef struct {
  ZelvReason reason;
  XEvent *event;
  double x_rotation, y_rotation, z_rotation;
  double x_translation, y_translation, zoom;
} ZelvSceneCallbackStruct;

/* Display modes of a geometry. */
#define ZelvDM_OFF 1
#define ZelvDM_OUTLINE 2
#define ZelvDM_LINE 3
#define ZelvDM_FILLED 4
#define ZelvDM_HIDDEN 5
#define ZelvDM_FLAT 6
#define ZelvDM_SHADE 7
#define ZelvDM_PHONG 8

/* Attributes of a geometry and the mask bits that choose them. */
typedef struct {
  Boolean allow_flip, flip_normals;
  int display_mode;
  double hue, shrink;
  Boolean show_bounding_box, show_element_border;
  Boolean geometry_marker, element_markers, knot_markers;
  Boolean show_element_label, show_knot_label;
  VxMatrix transformation;
} ZelvGeometryAttributes;

#define ZelvGA_ALLOW_FLIP 0x1
#define ZelvGA_FLIP_NORMALS 0x2
#define ZelvGA_DISPLAY_MODE 0x4
#define ZelvGA_HUE 0x8
#define ZelvGA_SHRINK 0x10
#define ZelvGA_SHOW_BOUNDING_BOX 0x20
#define ZelvGA_SHOW_ELEMENT_BORDER 0x40
#define ZelvGA_GEOMETRY_MARKER 0x80
#define ZelvGA_ELEMENT_MARKERS 0x100
#define ZelvGA_KNOT_MARKERS 0x200
#define ZelvGA_SHOW_ELEMENT_LABEL 0x400
#define ZelvGA_SHOW_KNOT_LABEL 0x800
#define ZelvGA_TRANSFORMATION 0x1000

/* Attributes of a text (font name, style, size in this order) and their
 * mask bits. Position types: 1 relative to the view, 2 a scene point. */
typedef struct {
  int font_name, font_style, font_size;
  int gravity;
  VxVector position;
  int position_type;
  Boolean marker;
  char *string;
  Boolean visible;
} ZelvTextAttributes;

#define ZelvTA_FONT_NAME 0x1
#define ZelvTA_FONT_STYLE 0x2
#define ZelvTA_FONT_SIZE 0x4
#define ZelvTA_GRAVITY 0x8
#define ZelvTA_POSITION 0x10
#define ZelvTA_POSITION_TYPE 0x20
#define ZelvTA_MARKER 0x40
#define ZelvTA_STRING 0x80
#define ZelvTA_VISIBLE 0x100

/* Value types of ZelvAddValues. */
#define ZelvVT_ELEMENT_CENTRAL 2
#define ZelvVT_ELEMENT_SCALAR 3
#define ZelvVT_KNOT_SCALAR 4
#define ZelvVT_KNOT_VECTOR 5

/* Creation. */
Widget ZelvCreateKelmo(Widget parent, char *name, ArgList args, Cardinal num_args);
Widget ZelvCreateScene(Widget parent, char *name, ArgList args, Cardinal num_args);

/* The class methods: clear the scene, read a scene file into it, write it,
 * print it (the results are those of the methods, 0 when a class has
 * none). */
void ZelvClear(Widget w);
int ZelvRead(Widget w, FILE *stream);
int ZelvWrite(Widget w, FILE *stream);
int ZelvPrint(Widget w, FILE *stream);

/* Drawing: one synchronous preview step, stop, start, and drawing to the
 * end at once. */
void ZelvDrawPreview(Widget w);
void ZelvDrawStop(Widget w);
void ZelvDrawStart(Widget w);
void ZelvDrawComplete(Widget w);
/* Passes the camera resources to the view and reads the fitted window
 * back. */
void ZelvSetView(Widget w);
/* Rebuild a name list from the scene and call its callback. */
void ZelvUpdateGeometries(Widget w);
void ZelvUpdateValues(Widget w);
void ZelvUpdateText(Widget w);

/* The model by object name: 1 done, 0 not found or refused (the element
 * and knot functions answer the number given to the new record). */
int ZelvSetGeometryAttributes(Widget w, const char *name, unsigned int mask,
                              ZelvGeometryAttributes *attributes);
int ZelvGetGeometryAttributes(Widget w, const char *name, unsigned int mask,
                              ZelvGeometryAttributes *attributes);
int ZelvAddGeometry(Widget w, const char *name);
int ZelvWriteGeometry(Widget w, const char *name, FILE *stream);
int ZelvDeleteGeometry(Widget w, const char *name);
int ZelvAddElement(Widget w, const char *geometry, int number, int type, int *knots, int count);
int ZelvAddKnot(Widget w, const char *geometry, int number, double x, double y, double z);
int ZelvAddValues(Widget w, const char *geometry, const char *value, int number, int type,
                  double *data, int count);
int ZelvSetTextAttributes(Widget w, const char *name, unsigned int mask,
                          ZelvTextAttributes *attributes);
int ZelvGetTextAttributes(Widget w, const char *name, unsigned int mask,
                          ZelvTextAttributes *attributes);
int ZelvAddText(Widget w, const char *name);
int ZelvWriteText(Widget w, const char *name, FILE *stream);
int ZelvDeleteText(Widget w, const char *name);

#ifdef __cplusplus
}
#endif

#endif /* ZELV_SCENE_H */
