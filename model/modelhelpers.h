/*
 * Helpers over the project tree shared by several builder modules: widget
 * type usage, attachment targets and their upkeep when widgets are renamed
 * or deleted, menu-bar state, dialog units and the blinking of designed
 * widgets.
 */
#ifndef QUON_MODEL_MODELHELPERS_H
#define QUON_MODEL_MODELHELPERS_H

#include "model/records.h"
#include <Xm/Xm.h>

/* 1 when a widget of the type sits in any dialog's container tree (own
   widgets of containers and child widgets, recursively; frames and menu
   items are not searched); 0 otherwise and for a null project. */
int ProjectUsesWidgetType(PrjRec *prj, int type);

/* The identifiers the widget can be attached to: new sorted array of
   compound strings (DbgMalloc'ed; the caller frees the strings with
   XmStringFree and the array with DbgFree) and their number. Null with a
   count of 0 when there is nothing to list. With `withMenu` set, a widget
   of a dialog's root container is also offered "PulldownMenu" when the
   dialog has a menu bar. */
XmString *GetSiblingNameList(WidRec *wid, int *count, int withMenu);

/* The widget with that identifier among the container's child widgets, else
   the own widget of a sub-container with it; null for the identifier of the
   menu bar of a dialog's root container (FindMenuBarById finds that). */
WidRec *FindChildById(CtRec *ct, const char *id);
/* While one lives, FindChildById answers from the identifiers of each
   container's children, gathered once per container, in place of a walk
   of the container for each lookup. A run that writes attachments holds
   one; the widget tree must not change meanwhile. Nested ones share the
   outermost. */
class ChildIdIndexScope {
 public:
  ChildIdIndexScope();
  ~ChildIdIndexScope();
  ChildIdIndexScope(const ChildIdIndexScope &) = delete;
  ChildIdIndexScope &operator=(const ChildIdIndexScope &) = delete;
};

/* For a dialog's root container, the dialog's menu bar when it has that
   identifier; null otherwise. */
MenuRec *FindMenuBarById(CtRec *ct, const char *id);

/* True when the attachment is present and names a target widget. */
int AttachmentHasWidget(const AttRec *att);

/* Frees every attachment of the widget's siblings (and of the sibling
   containers' own widgets) that refers to the widget's identifier. */
void DropAttachmentsTo(WidRec *wid);

/* Renames the widget's identifier in the project's code texts and in its
   siblings' attachments; the caller stores the new identifier itself. */
void RenameAttachmentRefs(PrjRec *prj, WidRec *wid, const char *newId);

/* Side codes of FreeAttachments. */
enum { FREE_ATT_ALL = 0, FREE_ATT_RIGHT = 1, FREE_ATT_TOP = 2, FREE_ATT_BOTTOM = 3 };

/* Frees the widget's attachments selected by the side code: 0 all four,
   1 the right, 2 the top, 3 the bottom one; other codes free nothing. */
void FreeAttachments(WidRec *wid, int side);

/* Frees the widget's attachments that name another widget (to it or to its
   opposite side); attachments to the form and positions stay. */
void FreeWidgetAttachments(WidRec *wid);

/* 1 when an item of the dialog's menu bar has a managed pulldown. */
int MenuHasManagedSubmenu(DlgRec *dlg);

/* Pixels converted to the dialog's unit type (1 to 4: Motif's hundredths of
   millimetres, thousandths of inches, hundredths of points, hundredths of
   font units); other unit types give the value unchanged. */
int PixelsToDialogUnitsX(DlgRec *dlg, int pixels);
int PixelsToDialogUnitsY(DlgRec *dlg, int pixels);

/* Makes the live widgets of a and b (either may be NULL) blink in turn:
   4 exchanges of foreground and background, 260 ms apart; b starts 130 ms
   after a. A widget destroyed meanwhile just stops blinking. */
void BlinkWidgets(WidRec *a, WidRec *b);

#endif
