/*
 * The quick-help line at the bottom of every builder window, and the modal
 * boxes whose callbacks all receive one client-data pointer (source editor,
 * workbench, project lists).
 */
#ifndef QUON_FOUNDATION_QUICKHELP_H
#define QUON_FOUNDATION_QUICKHELP_H

#include <X11/Intrinsic.h>
#include <Xm/Xm.h>

/* Warning box "Warning" titled with the catalogue's Attention text: OK
   (CHECK_EDIT) runs editCb, Cancel (CHECK_IGNORE) runs saveCb; a missing
   one destroys the box. Help only when helpCb is given. */
void CheckErrorBox(Widget parent, int msgId, XtCallbackProc editCb, XtCallbackProc saveCb,
                   XtCallbackProc helpCb, XtPointer clientData);

/* Warning box "Warning" titled Attention; every callback only when given. */
void EditorAttentionBox(Widget parent, int msgId, XtCallbackProc okCb, XtCallbackProc cancelCb,
                        XtCallbackProc helpCb, XtPointer clientData);

/* Modal selection box "Selection" whose selection text cannot be typed into. */
Widget EditorSelectionBox(Widget parent, int listLabelId, XmString *items, int itemCount,
                          int okLabelId, int cancelLabelId, int helpLabelId,
                          XtCallbackProc okCb, XtCallbackProc cancelCb, XtCallbackProc helpCb,
                          XtPointer clientData);

/* As EditorSelectionBox, modeless and with the given widget name. */
Widget EditorNamedSelectionBox(Widget parent, int listLabelId, const char *name, XmString *items,
                               int itemCount, int okLabelId, int cancelLabelId, int helpLabelId,
                               XtCallbackProc okCb, XtCallbackProc cancelCb,
                               XtCallbackProc helpCb, XtPointer clientData);

/* Creates the read-only text field "Quickhelp" in the form with the caller's
   arguments, shows the QUICKHELP text and makes it the current line. The
   caller's array is not written to. */
Widget CreateQuickHelpLine(Widget form, ArgList args, Cardinal argCount);

/* Shows the text in the line when the line is usable; otherwise the current
   line is forgotten and nothing is shown. */
void SetQuickHelpText(Widget line, const char *text);
void SetQuickHelpDefault(Widget line);

/* While the pointer is in the widget, the field shows the catalogue text of
   the id (the runtime's quick-help record, freed with the widget). */
void AddCatalogueQuickHelp(Widget w, long id, Widget field);
/* The same with a fixed text. */
void AddTextQuickHelp(Widget w, const char *text, Widget field);

Widget GetQuickHelpLine(void);
void SetQuickHelpLine(Widget line);

/* 1 when the widget is present, managed, has a window and is not being
   destroyed; else 0. */
int IsQuickHelpLineUsable(Widget line);

#endif
