/*
 * ListTree: class and instance records, for subclasses.
 */
#ifndef QUON_XM_LISTTREEP_H
#define QUON_XM_LISTTREEP_H

#include <Xm/ListTree.h>
#include <Xm/PrimitiveP.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Adds no class methods; C requires a struct to have at least one member. */
typedef struct {
  XtPointer extension;
} ListTreeClassPart;

/* Superclass parts come first, in inheritance order, because Xt and Motif reach their fields
   through their own record layouts. A subclass appends its part after these. */
typedef struct _ListTreeClassRec {
  CoreClassPart core_class;
  XmPrimitiveClassPart primitive_class;
  ListTreeClassPart listtree_class;
} ListTreeClassRec;

extern ListTreeClassRec listtreeClassRec;

typedef struct {
  /* Resources. */
  Pixmap branch_pixmap, branch_open_pixmap, leaf_pixmap, leaf_open_pixmap;
  Dimension indent;
  XFontStruct *font;
  XtCallbackList activate_callback;
  XtCallbackList destroy_item_callback;
  XtCallbackList highlight_callback;
  XtCallbackList menu_callback;

  /* State. */
  ListTreeItem *first;   /* top-level items */
  GC gc;
  /* Tells a font the tree must free from one supplied through the resource, which stays the
     program's. */
  Boolean own_font;      /* font loaded by the tree */
  Boolean refresh;       /* redraw on changes */
  Dimension line_height;
  Time last_click;
  /* Borrowed pointer into the tree; it dangles once that item is freed. */
  ListTreeItem *last_clicked;
} ListTreePart;

typedef struct _ListTreeRec {
  CorePart core;
  XmPrimitivePart primitive;
  ListTreePart list;
} ListTreeRec;

#ifdef __cplusplus
}
#endif

#endif
