/*
 * XsNumberEntry: class and instance records, for subclasses.
 */
#ifndef QUON_XM_XSNUMBERENTRYP_H
#define QUON_XM_XSNUMBERENTRYP_H

#include <Xm/ManagerP.h>
#include <Xm/XsNumberEntry.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Put into a class slot to take the superclass's procedure. */
#define XsInheritChangeValue ((XtWidgetProc)_XtInherit)
#define XsInheritUpdateField ((XtWidgetProc)_XtInherit)

typedef struct {
  /* One step of a held arrow, run by the repeat timer. */
  XtWidgetProc change_value;
  /* Writes the value into the text field. */
  XtWidgetProc update_field;
  XtPointer extension;
} XsNumberEntryClassPart;

typedef struct _XsNumberEntryClassRec {
  CoreClassPart core_class;
  CompositeClassPart composite_class;
  ConstraintClassPart constraint_class;
  XmManagerClassPart manager_class;
  XsNumberEntryClassPart number_entry_class;
} XsNumberEntryClassRec;

extern XsNumberEntryClassRec xsNumberEntryClassRec;

typedef struct {
  /* Resources. */
  unsigned char arrow_location;
  int field_width;
  Boolean arrows_managed;
  Boolean resize_field;
  int value;
  int min_value;
  int max_value;
  int increment;
  int delay;
  int precision;
  XmFontList font_list;
  XtCallbackList value_changed_callback;
  int arrow_shadow_thickness;

  /* Children. */
  Widget manager;
  Widget arrow_manager; /* NULL in the layout "separate" */
  Widget text_field;
  Widget down_arrow;
  Widget up_arrow;

  /* State. */
  Boolean pending_edit;   /* an accepted edit of the field not yet committed */
  Boolean direction_up;   /* the arrow pressed last */
  Boolean own_update;     /* the widget itself is writing the field */
  XtIntervalId timer;     /* pending repeat, 0 when none */
} XsNumberEntryPart;

typedef struct _XsNumberEntryRec {
  CorePart core;
  CompositePart composite;
  ConstraintPart constraint;
  XmManagerPart manager;
  XsNumberEntryPart number_entry;
} XsNumberEntryRec;

#ifdef __cplusplus
}
#endif

#endif
