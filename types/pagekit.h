/*
 * The type pages' own kit: the record of one open level of the widget
 * attribute dialog, the helpers with which the pages turn its page slots
 * into Motif values (every accessor acts on the topmost open level), and
 * pieces that several pages share: the alignment radio box, the pixmap
 * option menu and reading text fields.
 */
#ifndef QUON_TYPES_PAGEKIT_H
#define QUON_TYPES_PAGEKIT_H

#include "model/records.h"
#include <X11/Intrinsic.h>
#include <Xm/Xm.h>

/*
 * One open level of the attribute dialog, zero-filled when the level opens.
 * Page slots are filled and read by the type page only; the common part by
 * the dialog. The accessors below read PageChoice, OrientationToggle,
 * ScrollPolicyToggles, PolicyToggles, StyleToggles and ItemList.
 */
struct AttrDialogRec {
  Widget PageChoice;      /* page: the alignment radio box (its userData: the choice) */
  Widget PageFlags[4];    /* page: gadget, default-button and similar toggles */
  Widget GlobalToggle;    /* common */
  Widget IdField;         /* common */
  Widget PageToggle;      /* page */
  Widget ItemEntry;       /* page: Enter adds its text to ItemList */
  Widget ItemList;        /* page: the list of items */
  Widget PageText;        /* page: the label or value text */
  Widget CallbackList;    /* common */
  Widget PageFields[4];   /* page: text fields */
  Widget OrientationToggle;  /* page: set means horizontal */
  Widget VerticalToggle;     /* page: its partner */
  Widget PageField;          /* page */
  Widget ResNameField;       /* common */
  Widget ScrollPolicyToggles[2]; /* page: static, as needed */
  Widget PolicyToggles[4];       /* page: selection policy or scroll-bar placement */
  Widget PageExtraFields[2];     /* page */
  Widget PageExtraToggle;        /* page */
  Widget PageExtraPush;          /* page */
  Widget PageExtraToggle2;       /* page */
  Widget SensitiveToggle;        /* common */
  Widget StyleToggles[12];       /* page: separator types, row-column packing */
  Widget PageLastField;          /* page */
  WidRec *Wid;                   /* the edited widget */
  Widget EventsList;             /* common */
  Widget LinkButton;             /* common */
  Widget CreateButton;           /* common */
};

/* The record of the topmost open level (null when none is open); the
   attribute dialog sets it as levels open and close. */
AttrDialogRec *VisDialog_TopRec(void);
void VisDialog_SetTopRec(AttrDialogRec *rec);

/* disarmCallback of the alignment toggles: the client data (1 center,
   2 end, 0 beginning) becomes the userData of the topmost PageChoice. */
void VisDialog_SetChoiceCb(Widget w, XtPointer client, XtPointer call);

/* XmALIGNMENT_* of the radio box's set toggle: the first 1 (center), the
   second 2 (end), the third or none 0 (beginning). */
int VisDialog_GetAlignment(Widget radioBox);
/* Sets one toggle on without notification: the third for 0, the second for
   2, the first for any other value. */
void VisDialog_SetAlignment(Widget w, int alignment, Widget first, Widget second, Widget third);

/* The field's number when it lies in 0..100; else a warning and 0. */
int VisDialog_GetSeparatorMargin(Widget field);
/* XmNseparatorType of the first set style toggle 1-7 (none: etched in). */
int VisDialog_GetSeparatorType(void);
/* XmHORIZONTAL when the orientation toggle is set, else XmVERTICAL. */
int VisDialog_GetSeparatorOrientation(void);
int VisDialog_GetOrientation(void);
/* XmPACK_TIGHT, XmPACK_COLUMN by style toggles 1 and 2, else XmPACK_NONE. */
int VisDialog_GetPacking(void);
/* XmSTATIC or XmAS_NEEDED by the scroll-policy toggles; none: XmSTATIC. */
int VisDialog_GetScrollBarDisplayPolicy(void);
/* XmSINGLE_SELECT .. XmBROWSE_SELECT by policy toggles 1-4; none: single. */
int VisDialog_GetSelectionPolicy(void);
/* XmTOP_LEFT, XmTOP_RIGHT, XmBOTTOM_LEFT by policy toggles 1-3; else
   XmBOTTOM_RIGHT. */
int VisDialog_GetScrollBarPlacement(void);

/* Items of the topmost ItemList. */
int VisDialog_GetItemCount(void);
/* Null for no items; else a new array (malloc) of count independent copies
   in list order, without end mark. The caller frees the strings and the
   array. */
XmString *VisDialog_GetItems(void);

/* Whether the item at the 1-based position may move up or down. */
int ListCanMoveUp(int position, Widget list);
int ListCanMoveDown(int position, Widget list);

/*
 * The alignment radio box at the form positions, stored as the level's
 * PageChoice, with its toggles "Text center", "Text end" and "Text
 * beginning" in toggles[0..2]; each toggle's disarm records its choice
 * (1, 2, 0) through VisDialog_SetChoiceCb. Nothing is set.
 */
Widget PageAlignmentBox(AttrDialogRec *rec, Widget form, int left, int right, int top, int bottom,
                        Widget toggles[3]);

/*
 * The option menu "Pixmaps" with its pulldown "OptionSubmenu" and the
 * entries "Include (with #include)" and "Load when needed"; the first shows
 * unless `include` is 0.
 */
Widget PagePixmapOptionMenu(Widget form, int left, int right, int top, int include);
/* 1 when the option menu shows its first entry, else 0. */
int PagePixmapIncluded(Widget option);

/* The field's text as a new string, or null when the field is gone. */
char *PageFieldText(Widget field);
/* Shows the text in the field when the text is set (not null, not empty). */
void PageShowText(Widget field, const char *text);
/* The toggle's state; 0 when the toggle is gone. */
int PageToggleState(Widget toggle);
/* The scale's value; 0 when the scale is gone. */
int PageScaleValue(Widget scale);

#endif
