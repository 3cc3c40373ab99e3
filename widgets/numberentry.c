/*
 * XsNumberEntry: a text field for a whole or fixed-point number between two
 * arrow buttons that step it, repeating while an arrow is held.
 */
#include <Xm/XsNumberEntryP.h>

#include <Xm/ArrowB.h>
#include <Xm/RepType.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>
#include <Xm/XQuon.h>
#include <Xm/XmP.h>

#include <float.h>
#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Keeps a bounded integer and shows it, divided by a power of ten, in a text field where it can be
   typed or stepped by arrows and keys. Typed text passes VerifyCB and waits in the field until
   CommitCB scales, clamps and stores it. A press goes through Press, which steps the value and may
   arm a timer that drives the change_value slot, and Release ends the run and reports the result.
   The flags pending_edit and own_update and the timer id in the instance part tie these paths
   together. For its size the widget follows its inner row and passes that row's requests on to its
   own parent. */
#define NE(w) (((XsNumberEntryWidget)(w))->number_entry)
/* Goes through the widget's actual class, so a subclass that fills a slot with its own procedure
   has that one called. */
#define NE_CLASS(w) (((XsNumberEntryWidgetClass)XtClass(w))->number_entry_class)

/* Milliseconds from the press of an arrow to its first repeat. */
#define FIRST_REPEAT_MS 500

static void ClassInitialize(void);
static void ClassPartInitialize(WidgetClass wc);
static void Initialize(Widget req, Widget new_w, ArgList args, Cardinal *num_args);
static void Destroy(Widget w);
static Boolean SetValues(Widget old_w, Widget req, Widget new_w, ArgList args, Cardinal *num_args);
static XtGeometryResult GeometryManager(Widget child, XtWidgetGeometry *request,
                                        XtWidgetGeometry *reply);
static void ChangeManaged(Widget w);
static void ChangeValue(Widget w);
static void UpdateField(Widget w);

static void IncrementAction(Widget w, XEvent *event, String *params, Cardinal *num_params);
static void DecrementAction(Widget w, XEvent *event, String *params, Cardinal *num_params);
static void ReleaseAction(Widget w, XEvent *event, String *params, Cardinal *num_params);

/* Each key press needs its release action as well: the release stops the repeat, writes the field
   and runs the callbacks. */
static char defaultTranslations[] =
    "<KeyPress>+:\tincrement()\n"
    "<KeyPress>-:\tdecrement()\n"
    "<KeyRelease>+:\tincrement-release()\n"
    "<KeyRelease>-:\tdecrement-release()\n";

/* Both release names share one procedure because ending a step does not depend on its direction. */
static XtActionsRec actions[] = {
    {"increment", IncrementAction},
    {"decrement", DecrementAction},
    {"increment-release", ReleaseAction},
    {"decrement-release", ReleaseAction},
};

#define OFFSET(field) XtOffsetOf(XsNumberEntryRec, number_entry.field)
/* XmRImmediate takes the default from the pointer itself, so untouched resources give the range 0
   to 100 in steps of 1 with a repeat every 100 ms. The bounds and the other limits are not checked
   here but in Initialize and SetValues. A NULL fontList leaves the text field with its own default
   font. */
static XtResource resources[] = {
    {XsNarrowLocation, XsCArrowLocation, XsRArrowLocation, sizeof(unsigned char),
     OFFSET(arrow_location), XmRImmediate, (XtPointer)XsSEPARATE},
    {XsNfieldWidth, XsCFieldWidth, XmRInt, sizeof(int), OFFSET(field_width), XmRImmediate,
     (XtPointer)4},
    {XsNarrowsManaged, XsCArrowsManaged, XmRBoolean, sizeof(Boolean), OFFSET(arrows_managed),
     XmRImmediate, (XtPointer)True},
    {XsNresizeField, XsCResizeField, XmRBoolean, sizeof(Boolean), OFFSET(resize_field),
     XmRImmediate, (XtPointer)False},
    {XsNvalue, XsCValue, XmRInt, sizeof(int), OFFSET(value), XmRImmediate, (XtPointer)0},
    {XsNminValue, XsCMinValue, XmRInt, sizeof(int), OFFSET(min_value), XmRImmediate,
     (XtPointer)0},
    {XsNmaxValue, XsCMaxValue, XmRInt, sizeof(int), OFFSET(max_value), XmRImmediate,
     (XtPointer)100},
    {XsNincrement, XsCIncrement, XmRInt, sizeof(int), OFFSET(increment), XmRImmediate,
     (XtPointer)1},
    {XsNdelay, XsCDelay, XmRInt, sizeof(int), OFFSET(delay), XmRImmediate, (XtPointer)100},
    {XsNprecision, XsCPrecision, XmRInt, sizeof(int), OFFSET(precision), XmRImmediate,
     (XtPointer)0},
    {XsNfontList, XmCFontList, XmRFontList, sizeof(XmFontList), OFFSET(font_list),
     XmRImmediate, (XtPointer)NULL},
    {XsNvalueChangedCallback, XmCCallback, XmRCallback, sizeof(XtCallbackList),
     OFFSET(value_changed_callback), XmRImmediate, (XtPointer)NULL},
    {XsNarrowShadowThickness, XmCShadowThickness, XmRInt, sizeof(int),
     OFFSET(arrow_shadow_thickness), XmRImmediate, (XtPointer)0},
};
#undef OFFSET

/* Xt chains initialize and set_values from superclass to subclass and destroy the other way, so
   the procedures named here add to those of XmManager. There is no expose procedure because the
   widget draws nothing itself; its children paint their own windows. */
XsNumberEntryClassRec xsNumberEntryClassRec = {
    {
        /* core_class */
        (WidgetClass)&xmManagerClassRec, /* superclass */
        "XsNumberEntry",                 /* class_name */
        sizeof(XsNumberEntryRec),        /* widget_size */
        ClassInitialize,                 /* class_initialize */
        ClassPartInitialize,             /* class_part_initialize */
        False,                           /* class_inited */
        Initialize,                      /* initialize */
        NULL,                            /* initialize_hook */
        XtInheritRealize,                /* realize */
        actions,                         /* actions */
        XtNumber(actions),               /* num_actions */
        resources,                       /* resources */
        XtNumber(resources),             /* num_resources */
        NULLQUARK,                       /* xrm_class */
        True,                            /* compress_motion */
        XtExposeCompressMaximal,         /* compress_exposure */
        True,                            /* compress_enterleave */
        False,                           /* visible_interest */
        Destroy,                         /* destroy */
        NULL,                            /* resize */
        NULL,                            /* expose */
        SetValues,                       /* set_values */
        NULL,                            /* set_values_hook */
        XtInheritSetValuesAlmost,        /* set_values_almost */
        NULL,                            /* get_values_hook */
        NULL,                            /* accept_focus */
        XtVersion,                       /* version */
        NULL,                            /* callback_private */
        defaultTranslations,             /* tm_table */
        XtInheritQueryGeometry,          /* query_geometry */
        NULL,                            /* display_accelerator */
        NULL,                            /* extension */
    },
    {
        /* composite_class */
        GeometryManager,       /* geometry_manager */
        ChangeManaged,         /* change_managed */
        XtInheritInsertChild,  /* insert_child */
        XtInheritDeleteChild,  /* delete_child */
        NULL,                  /* extension */
    },
    {
        /* constraint_class */
        NULL, /* resources */
        0,    /* num_resources */
        0,    /* constraint_size */
        NULL, /* initialize */
        NULL, /* destroy */
        NULL, /* set_values */
        NULL, /* extension */
    },
    {
        /* manager_class */
        XtInheritTranslations,  /* translations */
        NULL,                   /* syn_resources */
        0,                      /* num_syn_resources */
        NULL,                   /* syn_constraint_resources */
        0,                      /* num_syn_constraint_resources */
        XmInheritParentProcess, /* parent_process */
        NULL,                   /* extension */
    },
    {
        /* number_entry_class */
        ChangeValue, /* change_value */
        UpdateField, /* update_field */
        NULL,        /* extension */
    },
};

WidgetClass xsNumberEntryWidgetClass = (WidgetClass)&xsNumberEntryClassRec;

/* The position in this array is the numeric value, as no value list is passed on registration. The
   order must therefore match the XsSEPARATE to XsVERTICAL_RIGHT constants: "vertical_left" is
   entry 3, which is XsVERTICAL_LEFT. */
static String arrowLocationNames[] = {"separate", "horizontal_left", "horizontal_right",
                                      "vertical_left", "vertical_right"};

/* Xt runs this once, before the first widget of the class has its resources fetched, so the string
   converter for arrowLocation is in place when a resource file names a layout. */
static void ClassInitialize(void) {
  XmRepTypeRegister(XsRArrowLocation, arrowLocationNames, NULL,
                    (unsigned char)XtNumber(arrowLocationNames));
}

/* Runs for this class and again for each subclass, superclasses first. A superclass slot is
   therefore already resolved when it is copied, and inheriting through several levels works. */
static void ClassPartInitialize(WidgetClass wc) {
  XsNumberEntryWidgetClass nc = (XsNumberEntryWidgetClass)wc;
  XsNumberEntryWidgetClass super = (XsNumberEntryWidgetClass)wc->core_class.superclass;
  /* The base class must stop here: its superclass is XmManager, whose record has no
     number_entry_class part to copy from. */
  if (wc == xsNumberEntryWidgetClass) return;
  if (nc->number_entry_class.change_value == XsInheritChangeValue)
    nc->number_entry_class.change_value = super->number_entry_class.change_value;
  if (nc->number_entry_class.update_field == XsInheritUpdateField)
    nc->number_entry_class.update_field = super->number_entry_class.update_field;
}

/* ---- values and texts ----------------------------------------------------- */

/* The largest precision whose scale 10^precision a double holds; beyond it
   every value would show and report as 0. */
enum { kMaxPrecision = DBL_MAX_10_EXP };

/* 10 to the power of the precision. */
static double Scale(Widget w) { return pow(10.0, (double)NE(w).precision); }

/* Characters of "%d" for a value, the minus sign included. */
static int DigitsOf(int value) {
  /* The longest text, "-2147483648", takes 11 characters and the terminator, so 16 bytes hold any
     32-bit int. */
  char buf[16];
  return snprintf(buf, sizeof buf, "%d", value);
}

/* Reports the stored value in user units: value 250 with precision 1 arrives as 25.0. The
   structure lives on the stack, so a callback must copy what it wants to keep. */
static void CallValueChanged(Widget w) {
  XsNumberEntryCallbackStruct cb;
  cb.reason = 0;
  cb.event = NULL;
  cb.value = (double)NE(w).value / Scale(w);
  XtCallCallbackList(w, NE(w).value_changed_callback, (XtPointer)&cb);
}

/* The value as shown: "%d", or with precision p the value / 10^p with p
   digits after the point, however large p is. */
static void UpdateField(Widget w) {
  XsNumberEntryPart *ne = &NE(w);
  char *text;
  if (ne->precision == 0) {
    text = XtMalloc(16);
    snprintf(text, 16, "%d", ne->value);
  } else {
    double shown = (double)ne->value / Scale(w);
    /* The length is measured first because it depends on the precision, which may be as high as
       308 digits after the point. */
    int n = snprintf(NULL, 0, "%.*f", ne->precision, shown);
    text = XtMalloc((Cardinal)n + 1);
    snprintf(text, (size_t)n + 1, "%.*f", ne->precision, shown);
  }
  /* VerifyCB runs inside XmTextFieldSetString and must know that this text is not typed. With
     bounds 0 and 100 and precision 2, the value 100 is written as "100.00", whose 5 counted
     characters would fail the limit of 3. */
  ne->own_update = True;
  XmTextFieldSetString(ne->text_field, text);
  ne->own_update = False;
  XmTextFieldSetInsertionPosition(ne->text_field, XmTextFieldGetLastPosition(ne->text_field));
  XtFree(text);
}

/* Callers use this rather than UpdateField directly, so that a subclass can replace the way the
   value is written. */
static void ShowValue(Widget w) { NE_CLASS(w).update_field(w); }

/* ---- text field callbacks ------------------------------------------------- */

/* Accepts a would-be text that is a signed decimal fraction no longer than
   the bounds allow; the widget's own rewrites are exempt from the length. */
static void VerifyCB(Widget field, XtPointer client, XtPointer call) {
  /* The client data is the number entry; the first argument is only its text field. */
  Widget w = (Widget)client;
  XmTextVerifyCallbackStruct *cbs = (XmTextVerifyCallbackStruct *)call;
  char *text;
  Boolean ok = True;
  /* The number check applies to the widget's own writes too; only the length check below is
     skipped for them. */
  if (!ModifyVerifyCheckOnFloat(field, cbs)) {
    cbs->doit = False;
    return;
  }
  text = ModifyVerifyResult(field, cbs);
  if (text && !NE(w).own_update) {
    int count = (int)strlen(text);
    /* The limit is the longer of the two bounds as printed, minus sign included, and the decimal
       point is not counted. With bounds 0 and 100 the limit is 3, so "12.5" passes and "1234" is
       refused; with a minimum of -1000 it is 5. */
    int limit = DigitsOf(NE(w).min_value);
    if (DigitsOf(NE(w).max_value) > limit) limit = DigitsOf(NE(w).max_value);
    if (strchr(text, '.')) count--;
    ok = count <= limit;
  }
  XtFree(text);
  cbs->doit = ok;
  /* Set on each accepted change, including those UpdateField makes. Code that rewrites the field
     and wants no edit left pending has to clear the flag after the write, as CommitCB and
     Initialize do. */
  if (ok) NE(w).pending_edit = True;
}

/* Commits the field's text: the number it reads as, scaled, clamped to the
   bounds; a number beyond an int gives the bound of its sign. */
static void CommitCB(Widget field, XtPointer client, XtPointer call) {
  Widget w = (Widget)client;
  XsNumberEntryPart *ne = &NE(w);
  char *text = XmTextFieldGetString(field);
  double d = text ? atof(text) : 0.0;
  double p = Scale(w);
  int value;
  (void)call;
  XtFree(text);
  /* Only NaN differs from itself. Left alone it would slip through the comparisons below and reach
     the conversion to int, which is undefined for it. */
  if (d != d) d = 0.0; /* NaN */
  /* Zero is taken out first because the next test divides by the number. */
  if (d == 0.0) {
    value = 0;
  } else if (2147483647.0 / fabs(d) < p) {
    value = d < 0 ? ne->min_value : ne->max_value;
  } else {
    double scaled = d * p;
    /* Rounding in the product could still leave it just outside the int range, where the
       conversion would be undefined. */
    if (scaled > (double)INT_MAX) scaled = (double)INT_MAX;
    if (scaled < (double)INT_MIN) scaled = (double)INT_MIN;
    value = (int)scaled;
  }
  /* Both Enter and the loss of focus lead here. Without this test, leaving the field right after
     Enter would report the same edit twice, and merely passing through an unchanged field would
     report one too. */
  if (!ne->pending_edit) return;
  if (value > ne->max_value) value = ne->max_value;
  if (value < ne->min_value) value = ne->min_value;
  /* The value is stored before the field is rewritten and the callbacks run, since both read it
     from the instance. The rewrite also puts the text into standard form: with bounds 0 and 100
     and precision 0, a typed "007" becomes "7". */
  ne->value = value;
  ShowValue(w);
  CallValueChanged(w);
  /* Cleared last because ShowValue passes through VerifyCB, which sets the flag again. */
  ne->pending_edit = False;
}

/* ---- arrows ----------------------------------------------------------------- */

static void RemoveTimer(Widget w) {
  if (NE(w).timer) {
    XtRemoveTimeOut(NE(w).timer);
    NE(w).timer = 0;
  }
}

static void RepeatTimer(XtPointer client, XtIntervalId *id) {
  Widget w = (Widget)client;
  (void)id;
  /* An Xt timeout fires once and its id is then dead. It is forgotten before change_value runs, as
     that may store the id of a new timer. */
  NE(w).timer = 0;
  NE_CLASS(w).change_value(w);
}

static void StartTimer(Widget w, int ms) {
  /* Dropping the old timer first keeps at most one repeat pending per widget; two would step the
     value at double rate, and only the later one could be cancelled. */
  RemoveTimer(w);
  NE(w).timer = XtAppAddTimeOut(XtWidgetToApplicationContext(w), (unsigned long)ms, RepeatTimer,
                                (XtPointer)w);
}

/* Steps are summed in long long so that values near the int limits never
   overflow. */
static void Press(Widget w, Boolean up) {
  /* Takes the first step of a press without writing the field; the new value shows at the first
     repeat or at the release, whichever comes first. */
  XsNumberEntryPart *ne = &NE(w);
  long long next = (long long)ne->value + (up ? ne->increment : -(long long)ne->increment);
  /* A step that would pass a bound lands on it, and no repeat is started as there is nowhere left
     to go. With value 98, maximum 100 and increment 5, an up press gives 103 and so stores 100. A
     step that lands exactly on the bound is an ordinary one. */
  if (up ? next > ne->max_value : next < ne->min_value) {
    ne->value = up ? ne->max_value : ne->min_value;
    return;
  }
  ne->value = (int)next;
  /* The timer gets only the widget, so the direction is kept here for ChangeValue. */
  ne->direction_up = up;
  StartTimer(w, FIRST_REPEAT_MS);
}

/* One repeat of a held arrow, run from RepeatTimer. It rearms itself with the delay resource,
   which takes over from the longer first wait. The value-changed callbacks are not called here but
   once, at the release. */
static void ChangeValue(Widget w) {
  XsNumberEntryPart *ne = &NE(w);
  Boolean up = ne->direction_up;
  long long next = (long long)ne->value + (up ? ne->increment : -(long long)ne->increment);
  /* Landing on the bound still rearms the timer, and the next run ends the series. From 99 with
     maximum 100 and increment 1, the first run stores 100 and the second finds 101, keeps 100 and
     starts no timer. */
  if (up ? next <= ne->max_value : next >= ne->min_value) {
    ne->value = (int)next;
    StartTimer(w, ne->delay);
  } else {
    ne->value = up ? ne->max_value : ne->min_value;
  }
  ShowValue(w);
}

/* Ends a press by arrow or key. The timer goes first so that no further step follows the reported
   value. The callbacks run even if the value was already at its bound and did not change. */
static void Release(Widget w) {
  RemoveTimer(w);
  ShowValue(w);
  CallValueChanged(w);
}

static void UpArmCB(Widget arrow, XtPointer client, XtPointer call) {
  (void)arrow;
  (void)call;
  Press((Widget)client, True);
}

static void DownArmCB(Widget arrow, XtPointer client, XtPointer call) {
  (void)arrow;
  (void)call;
  Press((Widget)client, False);
}

/* Serves both arrows, since Release needs no direction. */
static void DisarmCB(Widget arrow, XtPointer client, XtPointer call) {
  (void)arrow;
  (void)call;
  Release((Widget)client);
}

/* The actions may be called on the number entry or on one of its
   descendants. */
static Widget EntryOf(Widget w) {
  while (w && !XsIsNumberEntry(w)) w = XtParent(w);
  /* NULL when neither the widget nor an ancestor is a number entry; the actions then do nothing. */
  return w;
}

static void IncrementAction(Widget w, XEvent *event, String *params, Cardinal *num_params) {
  (void)event;
  (void)params;
  (void)num_params;
  if ((w = EntryOf(w)) != NULL) Press(w, True);
}

static void DecrementAction(Widget w, XEvent *event, String *params, Cardinal *num_params) {
  (void)event;
  (void)params;
  (void)num_params;
  if ((w = EntryOf(w)) != NULL) Press(w, False);
}

static void ReleaseAction(Widget w, XEvent *event, String *params, Cardinal *num_params) {
  (void)event;
  (void)params;
  (void)num_params;
  if ((w = EntryOf(w)) != NULL) Release(w);
}

/* ---- creation, changes, destruction ----------------------------------------- */

static void Warn(Widget w, const char *message) { XmeWarning(w, (char *)message); }

static void ManageArrows(Widget w, Boolean manage) {
  XsNumberEntryPart *ne = &NE(w);
  /* With an inner row, managing that row shows or hides both arrows together. In the layout
     "separate" the arrows sit directly in "manager", and passing them in one call lets their
     parent lay them out once. */
  if (ne->arrow_manager) {
    if (manage)
      XtManageChild(ne->arrow_manager);
    else
      XtUnmanageChild(ne->arrow_manager);
  } else {
    Widget arrows[2];
    arrows[0] = ne->down_arrow;
    arrows[1] = ne->up_arrow;
    if (manage)
      XtManageChildren(arrows, 2);
    else
      XtUnmanageChildren(arrows, 2);
  }
}

static Dimension FieldHeight(Widget w) {
  Dimension height = 0;
  XtVaGetValues(NE(w).text_field, XmNheight, &height, NULL);
  return height;
}

/* The preferred size of the row "manager", which is the widget's own. */
static void PreferredSize(Widget w, Dimension *width, Dimension *height) {
  XtWidgetGeometry preferred;
  /* Xt fills in the current size for a dimension the row states no preference for, so width and
     height are both set on return. */
  XtQueryGeometry(NE(w).manager, NULL, &preferred);
  *width = preferred.width;
  *height = preferred.height;
}

static Widget CreateArrow(Widget w, Widget parent, const char *name, unsigned char direction,
                          int position) {
  Arg args[5];
  Cardinal n = 0;
  Widget arrow;
  XtSetArg(args[n], XmNshadowThickness, NE(w).arrow_shadow_thickness); n++;
  XtSetArg(args[n], XmNarrowDirection, direction); n++;
  XtSetArg(args[n], XmNhighlightThickness, 0); n++;
  /* A position of -2 means that none is passed, and the row then adds the arrow after its earlier
     children. */
  if (position != -2) {
    XtSetArg(args[n], XmNpositionIndex, position); n++;
  }
  arrow = XtCreateManagedWidget((String)name, xmArrowButtonWidgetClass, parent, args, n);
  XtAddCallback(arrow, XmNarmCallback, direction == XmARROW_UP ? UpArmCB : DownArmCB,
                (XtPointer)w);
  XtAddCallback(arrow, XmNdisarmCallback, DisarmCB, (XtPointer)w);
  return arrow;
}

/* Corrects the resources, builds the children, and only then shows the value and takes the size,
   as both need the finished children. */
static void Initialize(Widget req, Widget new_w, ArgList args, Cardinal *num_args) {
  XsNumberEntryPart *ne = &NE(new_w);
  unsigned char layout;
  Arg a[6];
  Cardinal n;
  (void)req;
  (void)args;
  (void)num_args;

  /* Press and ChangeValue test only the bound in the direction of travel, which relies on an
     increment of at least 1. */
  if (ne->increment < 1) {
    Warn(new_w, "XsNumberEntry: The XsNincrement value must be greater 0");
    ne->increment = 1;
  }
  if (ne->delay < 1) {
    Warn(new_w, "XsNumberEntry: The XsNdelay value must be greater than 0");
    ne->delay = 100;
  }
  if (ne->precision < 0) {
    Warn(new_w, "XsNumberEntry: The XsNprecision  must be at least 0");
    ne->precision = 0;
  }
  if (ne->precision > kMaxPrecision) {
    Warn(new_w, "XsNumberEntry: The XsNprecision must be at most 308");
    ne->precision = kMaxPrecision;
  }
  if (ne->field_width < 1) {
    Warn(new_w, "XsNumberEntry: The XsNfieldWidth  must be greater 0");
    ne->field_width = 4;
  }
  /* The bounds are put in order before the value is clamped to them. With minimum 10, maximum 5
     and value 0, the maximum becomes 10 and then the value becomes 10. */
  if (ne->min_value > ne->max_value) {
    Warn(new_w, "XsNumberEntry: The XsNmax_val must be greater than minimum value");
    ne->max_value = ne->min_value;
  }
  if (ne->value < ne->min_value) {
    Warn(new_w, "XsNumberEntry: The XsNvalue must be greater than minimum value");
    ne->value = ne->min_value;
  }
  if (ne->value > ne->max_value) {
    Warn(new_w, "XsNumberEntry: The XsNvalue must be less than maximum value");
    ne->value = ne->max_value;
  }
  /* Numbers outside the five layouts, which can come from an argument list, fall back to
     "separate" without a warning. */
  if (ne->arrow_location > XsVERTICAL_RIGHT) ne->arrow_location = XsSEPARATE;
  layout = ne->arrow_location;

  /* Stays NULL in the layout "separate"; ManageArrows tells the layouts apart by it. */
  ne->arrow_manager = NULL;
  ne->timer = 0;
  ne->own_update = False;

  n = 0;
  XtSetArg(a[n], XmNspacing, 2); n++;
  XtSetArg(a[n], XmNorientation, XmHORIZONTAL); n++;
  ne->manager = XtCreateManagedWidget("manager", xmRowColumnWidgetClass, new_w, a, n);

  n = 0;
  XtSetArg(a[n], XmNresizeWidth, ne->resize_field); n++;
  XtSetArg(a[n], XmNcolumns, (short)ne->field_width); n++;
  if (ne->font_list) {
    XtSetArg(a[n], XmNfontList, ne->font_list); n++;
  }
  ne->text_field = XtCreateManagedWidget("text_field", xmTextFieldWidgetClass, ne->manager, a, n);
  XtAddCallback(ne->text_field, XmNmodifyVerifyCallback, VerifyCB, (XtPointer)new_w);
  /* Enter and loss of focus both commit, so typed text is not left behind when the user moves on
     without pressing Enter. */
  XtAddCallback(ne->text_field, XmNactivateCallback, CommitCB, (XtPointer)new_w);
  XtAddCallback(ne->text_field, XmNlosingFocusCallback, CommitCB, (XtPointer)new_w);

  /* The field already exists, so index 0 puts the down arrow before it and the last position puts
     the up arrow after it. */
  if (layout == XsSEPARATE) {
    ne->down_arrow = CreateArrow(new_w, ne->manager, "down_arrow", XmARROW_DOWN, 0);
    ne->up_arrow = CreateArrow(new_w, ne->manager, "up_arrow", XmARROW_UP, XmLAST_POSITION);
  } else {
    Boolean vertical = layout == XsVERTICAL_LEFT || layout == XsVERTICAL_RIGHT;
    Boolean left = layout == XsHORIZONTAL_LEFT || layout == XsVERTICAL_LEFT;
    n = 0;
    /* Without spacing and margins the two half-height arrows stacked below stay close to the
       height of the field. */
    XtSetArg(a[n], XmNspacing, 0); n++;
    XtSetArg(a[n], XmNmarginHeight, 0); n++;
    XtSetArg(a[n], XmNmarginWidth, 0); n++;
    XtSetArg(a[n], XmNorientation, vertical ? XmVERTICAL : XmHORIZONTAL); n++;
    /* Index 0 moves the arrows before the field; otherwise they follow it in creation order. */
    if (left) {
      XtSetArg(a[n], XmNpositionIndex, 0); n++;
    }
    ne->arrow_manager =
        XtCreateManagedWidget("arrow_manager", xmRowColumnWidgetClass, ne->manager, a, n);
    ne->down_arrow = CreateArrow(new_w, ne->arrow_manager, "down_arrow", XmARROW_DOWN, -2);
    /* The up arrow is created second but has to stand above the down arrow, so in a vertical
       layout it is inserted at index 0. In a horizontal one it stays to the right of the down
       arrow. */
    ne->up_arrow = CreateArrow(new_w, ne->arrow_manager, "up_arrow", XmARROW_UP,
                               vertical ? 0 : -2);
    if (vertical) {
      /* Each arrow gets half the field's height, rounded down: a field of 31 pixels gives 15 for
         each. */
      Dimension half = FieldHeight(new_w) / 2;
      XtVaSetValues(ne->up_arrow, XmNheight, half, NULL);
      XtVaSetValues(ne->down_arrow, XmNheight, half, NULL);
    }
  }

  /* The arrows were created managed. Hiding them before the size is taken below keeps them from
     reserving room. */
  if (!ne->arrows_managed) ManageArrows(new_w, False);

  ShowValue(new_w);
  /* Replaces any width and height given at creation, as the size always comes from the inner row. */
  PreferredSize(new_w, &new_w->core.width, &new_w->core.height);
  ne->direction_up = True;
  /* Cleared after ShowValue, whose write through VerifyCB sets it; otherwise the first loss of
     focus would report an edit nobody made. */
  ne->pending_edit = False;
  ne->timer = 0;
}

/* Applies the same corrections as Initialize, then passes on to the children only what differs
   from the old record. The value-changed callbacks are not called for a value set this way. */
static Boolean SetValues(Widget old_w, Widget req, Widget new_w, ArgList args, Cardinal *num_args) {
  XsNumberEntryPart *old = &NE(old_w);
  XsNumberEntryPart *ne = &NE(new_w);
  (void)req;
  (void)args;
  (void)num_args;

  if (ne->field_width < 1) {
    Warn(new_w, "XsNumberEntry: The XsNfieldWidth must be greater than 0");
    ne->field_width = 4;
  }
  if (ne->increment < 1) {
    Warn(new_w, "XsNumberEntry: The XsNincrement must be greater than 0");
    ne->increment = 1;
  }
  if (ne->delay < 1) {
    Warn(new_w, "XsNumberEntry: The Delay value must be greater than 0");
    ne->delay = 100;
  }
  if (ne->precision < 0) {
    Warn(new_w, "XsNumberEntry: The XsNprecision must be at least 0");
    ne->precision = 0;
  }
  if (ne->precision > kMaxPrecision) {
    Warn(new_w, "XsNumberEntry: The XsNprecision must be at most 308");
    ne->precision = kMaxPrecision;
  }
  if (ne->min_value > ne->max_value) {
    Warn(new_w, "XsNumberEntry: The XsNmax_val must be greater than minimum value");
    ne->max_value = ne->min_value;
  }
  /* The value is checked against a bound only if one of the two changed, so setting an unrelated
     resource gives no warning about it. */
  if ((ne->min_value != old->min_value || ne->value != old->value) &&
      ne->value < ne->min_value) {
    Warn(new_w, "XsNumberEntry: The XsNvalue must be greater than minimum value");
    ne->value = ne->min_value;
  }
  if ((ne->max_value != old->max_value || ne->value != old->value) &&
      ne->value > ne->max_value) {
    Warn(new_w, "XsNumberEntry: The XsNvalue must be less than maximum value");
    ne->value = ne->max_value;
  }

  if (ne->value != old->value) ShowValue(new_w);
  /* The layout decides which rows exist and who the parent of the arrows is, and that is fixed in
     Initialize. The old value is put back so that the resource keeps matching the children. */
  if (ne->arrow_location != old->arrow_location) {
    Warn(new_w, "XsNarrowLocation cannot be changed dynamically");
    ne->arrow_location = old->arrow_location;
  }

  if (ne->field_width != old->field_width)
    XtVaSetValues(ne->text_field, XmNcolumns, (short)ne->field_width, NULL);
  if (ne->resize_field != old->resize_field)
    XtVaSetValues(ne->text_field, XmNresizeWidth, ne->resize_field, NULL);
  if (ne->arrows_managed != old->arrows_managed) ManageArrows(new_w, ne->arrows_managed);

  if (ne->font_list != old->font_list) {
    Dimension half;
    XtVaSetValues(ne->text_field, XmNfontList, ne->font_list, NULL);
    /* Read after the new font is set, because the field's height follows from its font and the
       arrows are sized from it. */
    half = FieldHeight(new_w) / 2;
    XtVaSetValues(ne->up_arrow, XmNheight, half, NULL);
    XtVaSetValues(ne->down_arrow, XmNheight, half, NULL);
  }

  /* Xt compares this size with the old one after set_values and makes the geometry request to the
     parent itself. */
  PreferredSize(new_w, &new_w->core.width, &new_w->core.height);
  /* No redisplay is needed, as the children repaint what changed in them. */
  return False;
}

static void Destroy(Widget w) {
  /* A pending repeat holds the widget pointer and would otherwise fire on freed memory. */
  RemoveTimer(w);
  XtRemoveAllCallbacks(w, XsNvalueChangedCallback);
}

/* ---- geometry --------------------------------------------------------------- */

static void ChangeManaged(Widget w) {
  XtWidgetGeometry request;
  Dimension width, height;
  PreferredSize(w, &width, &height);
  request.request_mode = 0;
  if (width != w->core.width) {
    request.request_mode |= CWWidth;
    request.width = width;
  }
  if (height != w->core.height) {
    request.request_mode |= CWHeight;
    request.height = height;
  }
  if (request.request_mode && XtMakeGeometryRequest(w, &request, NULL) != XtGeometryYes)
    fputs("This is an error.\n", stderr);
  /* Motif managers report changes of their managed children this way, so that keyboard traversal
     stays up to date. */
  XmeNavigChangeManaged(w);
}

/* The widget is exactly as large as "manager": size requests go to the
   parent; positions and border widths stay as they are. */
static XtGeometryResult GeometryManager(Widget child, XtWidgetGeometry *request,
                                        XtWidgetGeometry *reply) {
  Widget w = XtParent(child);
  XtWidgetGeometry ask, answer;
  XtGeometryResult result = XtGeometryYes;
  Boolean refused = False;
  /* The requested size is written into the child before the parent is asked, so the old one is
     kept to restore when the answer is no, a compromise, or only a query. */
  Dimension old_width = child->core.width, old_height = child->core.height;
  XtGeometryMask mode = request->request_mode;

  /* A request that changes only position or border has nothing to pass upward and is refused
     outright. */
  if (!(mode & (CWWidth | CWHeight))) return XtGeometryNo;
  reply->request_mode = 0;
  ask.request_mode = 0;
  /* A position or border width equal to the current one is no conflict. A different one is
     answered with the current value and turns the whole reply into a compromise. */
  if ((mode & CWX) && request->x != child->core.x) {
    reply->request_mode |= CWX;
    reply->x = child->core.x;
    refused = True;
  }
  if ((mode & CWY) && request->y != child->core.y) {
    reply->request_mode |= CWY;
    reply->y = child->core.y;
    refused = True;
  }
  if ((mode & CWBorderWidth) && request->border_width != child->core.border_width) {
    reply->request_mode |= CWBorderWidth;
    reply->border_width = child->core.border_width;
    refused = True;
  }
  /* If the child cannot get everything it asked for, or is only asking, the parent must not resize
     the widget yet, so it too gets just a query. */
  if (refused || (mode & XtCWQueryOnly)) ask.request_mode |= XtCWQueryOnly;

  if (mode & CWWidth) {
    child->core.width = request->width;
    if (request->width != w->core.width) {
      ask.request_mode |= CWWidth;
      ask.width = request->width;
    }
  }
  if (mode & CWHeight) {
    child->core.height = request->height;
    if (request->height != w->core.height) {
      ask.request_mode |= CWHeight;
      ask.height = request->height;
    }
  }
  /* When the widget already has the requested size, the parent is not asked and the result stays
     XtGeometryYes. */
  if (ask.request_mode & (CWWidth | CWHeight)) result = XtMakeGeometryRequest(w, &ask, &answer);

  if (result == XtGeometryNo) {
    child->core.width = old_width;
    child->core.height = old_height;
    return XtGeometryNo;
  }
  /* The parent's counter-offer is handed down to the child. If the child asks for width 140 and
     the parent offers 120, the reply is 140 + 120 - 140 = 120. A dimension the parent was not
     asked about is returned as requested. */
  if (result == XtGeometryAlmost) {
    reply->request_mode = mode;
    if (mode & CWWidth)
      reply->width = (ask.request_mode & CWWidth)
                         ? (Dimension)(request->width + answer.width - ask.width)
                         : request->width;
    if (mode & CWHeight)
      reply->height = (ask.request_mode & CWHeight)
                          ? (Dimension)(request->height + answer.height - ask.height)
                          : request->height;
    child->core.width = old_width;
    child->core.height = old_height;
    return XtGeometryAlmost;
  }
  /* The size is acceptable but the position or border is not. The reply offers that size with the
     current values filled in above, and the child can ask again with exactly these. */
  if (refused) {
    if (mode & CWWidth) {
      reply->request_mode |= CWWidth;
      reply->width = request->width;
    }
    if (mode & CWHeight) {
      reply->request_mode |= CWHeight;
      reply->height = request->height;
    }
    child->core.width = old_width;
    child->core.height = old_height;
    return XtGeometryAlmost;
  }
  /* A query must leave no trace, so the size goes back while the answer stays yes. */
  if (mode & XtCWQueryOnly) {
    child->core.width = old_width;
    child->core.height = old_height;
  }
  /* On yes the child's record already holds the new size, as Xt expects from a geometry manager;
     Xt then configures the child's window. */
  return result;
}

/* ---- public functions ------------------------------------------------------- */

Widget XsCreateNumberEntry(Widget parent, const char *name, ArgList args, Cardinal num_args) {
  return XtCreateWidget(name, xsNumberEntryWidgetClass, parent, args, num_args);
}

/* The order matters: the class test reads the widget's record, so NULL and non-objects have to be
   ruled out first. */
static Boolean IsEntry(Widget w) { return w && XtIsObject(w) && XsIsNumberEntry(w); }

/* Returns 0 for anything that is not a number entry, which looks the same as a stored value of 0. */
int XsNumberEntryGetValue(Widget w) { return IsEntry(w) ? NE(w).value : 0; }

void XsNumberEntrySetValue(Widget w, int value) {
  XsNumberEntryPart *ne;
  if (!IsEntry(w)) return;
  ne = &NE(w);
  /* Compared before clamping, so a value beyond a bound gives the warning even when the entry
     already stands at that bound. */
  if (value == ne->value) return;
  if (value > ne->max_value) {
    XtWarning("Value is greater than specified maximum. Using MaxCalue");
    value = ne->max_value;
  } else if (value < ne->min_value) {
    XtWarning("Value is less than specified minimum. Using MinValue");
    value = ne->min_value;
  }
  ne->value = value;
  if (XtIsRealized(w)) ShowValue(w);
}

Widget XsNumberEntryGetTextField(Widget w) { return IsEntry(w) ? NE(w).text_field : NULL; }

Widget XsNumberEntryGetManager(Widget w) { return IsEntry(w) ? NE(w).manager : NULL; }
