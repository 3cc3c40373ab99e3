/*
 * The builder's ready-made boxes: information, warning, error, working and
 * question boxes, list-selection boxes, the window manager's close request,
 * and the arrow and watch cursors around long operations.
 *
 * Titles, message texts and button labels are catalogue ids, looked up in
 * the current language when the box is made. The boxes
 * are full application modal unless noted and are managed at once. OK and
 * Cancel run the caller's callbacks when given, otherwise they destroy the
 * box; Help runs the caller's callback only when given. The window
 * manager's close box and Escape press the button labelled Cancel
 * (CloseBoxPresses).
 * Callbacks get no client data unless noted.
 */
#ifndef QUON_FOUNDATION_MSGBOX_H
#define QUON_FOUNDATION_MSGBOX_H

#include <Xm/Xm.h>

/* Information box "Warning" titled INFORMATION. */
void InfoBox(Widget parent, long message_id, XtCallbackProc ok, XtCallbackProc cancel,
             XtCallbackProc help);
/* Warning box "Warning" titled Attention. */
void AttentionBox(Widget parent, long message_id, XtCallbackProc ok, XtCallbackProc cancel,
                  XtCallbackProc help);
/* Error box "Warning" titled ERROR; the catalogue text's line breaks
   become lines. OK and Cancel only hide it, Help does nothing. */
Widget ErrorBox(Widget parent, long message_id);
/* As ErrorBox with a text of the caller, broken at its newlines. */
Widget ErrorTextBox(Widget parent, const char *text);
/* Working box "Warning" titled COMPILE_TITLE: OK labelled STOP_COMPILE
   (the caller adds its callback), Cancel labelled CLOSE_COMPILE runs the
   cancel callback (the generator's, which closes its wait box; without one
   Cancel destroys the box), no Help, the window manager cannot close it.
   A given timer procedure runs after 1000 ms with the box as client data. */
Widget CompileBox(Widget parent, long message_id, XtTimerCallbackProc timer, XtCallbackProc cancel);
/* Working box "Warning" titled WORKING_TITLE without buttons, which the
   window manager cannot close; it destroys itself `milliseconds` after it
   is first exposed. */
Widget WorkingBox(Widget parent, long message_id, int milliseconds);
/* Message box "messageDialog" titled with the catalogue text of title_id:
   an error box for ERROR, a question box for QUESTION, an information box
   for INFORMATION, a warning box otherwise. The text is broken at its
   newlines; a button whose label id is 0 is hidden; each callback is added
   only when given. OK and Cancel take the box down; so does the Help place
   when it holds an answer (a label other than HELP, such as Cancel or No),
   which destroys the box after the caller's callbacks. The box stays above
   the builder's other windows (RaiseWindowCb), below a box that came up
   after it: boxes up at once answer in turn, the newest first. */
Widget ShowMessageDialog(Widget parent, long title_id, const char *text, long ok_label_id,
                         XtCallbackProc ok, long cancel_label_id, XtCallbackProc cancel,
                         long help_label_id, XtCallbackProc help);
/* Question box "Warning" titled with the catalogue text of QUESTION; the
   Help callback gets the text "exit.help" as client data. */
void QuestionBox(Widget parent, long message_id, XtCallbackProc ok, XtCallbackProc cancel,
                 XtCallbackProc help);
/* Working box "Working..." titled WAIT_TITLE with Motif's own
   labels. With seconds other than 0 and a timer procedure, the procedure
   runs after that time with the box as client data; without a procedure
   the box is destroyed after that time (at once for 0). */
void WaitBox(Widget parent, long message_id, int seconds, XtTimerCallbackProc timer);
/* Information box "Warning" titled Attention, the text broken at its
   newlines; OK destroys it, Cancel and Help only hide it. */
void NoticeTextBox(Widget parent, const char *text);
void NoticeBox(Widget parent, long message_id);
/* Warning box "Warning" titled Attention with the labels of OK, CANCEL and
   HELP and no callbacks. */
void WarningTextBox(Widget parent, const char *text);

/* Titles a box made elsewhere (a message, selection or file-selection box)
   with the catalogue text of title_id in the builder's language, in place
   of the toolkit's title made of the box's widget name. */
void SetBoxTitle(Widget box, long title_id);

/* A picker made elsewhere (a selection box whose list the user chooses
   from) in the builder's language: its window is titled with the text of
   title_id, its list labelled with that of list_label_id and its selection
   field with SELECTION's, in place of the toolkit's English "Items" and
   "Selection". */
void SetPickerTexts(Widget box, long title_id, long list_label_id);

/* Selection dialogs "Selection" titled SELECTION. Items are set only when
   count is not 0. ListSelectionApplyBox keeps the Apply button,
   ListSelectionBox hides it; both answer the managed box. SelectionBox has
   no items, the labels of OK, CANCEL and HELP, the list label of
   list_label_id (HELP's text for 0), is modeless, hides Apply and answers
   the box unmanaged. */
Widget ListSelectionApplyBox(Widget parent, long list_label_id, XmString *items, int count,
                             long ok_label_id, long cancel_label_id, long help_label_id,
                             long apply_label_id, XtCallbackProc ok, XtCallbackProc cancel,
                             XtCallbackProc help, XtCallbackProc apply);
Widget ListSelectionBox(Widget parent, long list_label_id, XmString *items, int count,
                        long ok_label_id, long cancel_label_id, long help_label_id,
                        XtCallbackProc ok, XtCallbackProc cancel, XtCallbackProc help);
Widget SelectionBox(Widget parent, long list_label_id, XtCallbackProc ok, XtCallbackProc cancel,
                    XtCallbackProc help);

/* The window manager's close box of a message, selection or file-selection
   box in its dialog shell presses the box's button `which`
   (XmDIALOG_OK_BUTTON, XmDIALOG_CANCEL_BUTTON, XmDIALOG_HELP_BUTTON or
   XmDIALOG_APPLY_BUTTON): its activate callbacks run as for a click, and
   an insensitive button is left alone. Where that button is hidden, the
   box's one shown button stands for it; with several, or for
   XmDIALOG_NONE, the box goes without an answer (its shell is destroyed).
   The boxes made here press their button labelled Cancel (or Close), or
   go without an answer where they show none; a later CloseBoxPresses or
   InstallCloseHandler on the shell replaces the choice. Escape in the box
   answers as its close box does, never with the middle button that a
   question's discarding answer may hold; after InstallCloseHandler it
   presses the box's Cancel, as in any Motif box. */
void CloseBoxPresses(Widget box, unsigned char which);
/* The button of a box with those label ids (0: hidden, or no such button)
   that its close box presses: the one labelled CANCEL, else the one
   labelled CLIPBOARD_CLOSE ("Close"), else the only one shown; else
   XmDIALOG_NONE. */
unsigned char ClosingButton(long ok_label_id, long cancel_label_id, long help_label_id,
                            long apply_label_id);

/* Makes the window manager's close request of shell call the callback
   (with the shell as client data) instead of closing. */
void SetDeleteWindowCb(Widget w, Widget shell, XtCallbackProc callback);
/* A callback that does nothing (window close of boxes that must stay). */
void NoopCb(Widget w, XtPointer client, XtPointer call);
/* The shell's close box runs the callback with the client data and
   nothing else (the shell's delete response becomes "do nothing"). */
void InstallCloseHandler(Widget shell, XtCallbackProc callback, XtPointer client);

/* Arrow and watch cursors on the widget's window, created once and kept.
   They show when the request buffer is next flushed. */
void SetNormalCursor(Widget w);
void SetBusyCursor(Widget w);
/* SetBusyCursor as a callback: the widget comes as client data; NULL is
   ignored. */
void SetBusyCursorCb(Widget ignored, XtPointer widget, XtPointer call);

/* The busy cursor on a widget for the life of the scope: every way out of
   the scope brings the normal cursor back, unless Keep() was called. A
   widget destroyed meanwhile is left alone. */
class BusyCursorScope {
 public:
  explicit BusyCursorScope(Widget w);
  ~BusyCursorScope();
  BusyCursorScope(const BusyCursorScope &) = delete;
  BusyCursorScope &operator=(const BusyCursorScope &) = delete;
  /* Leaves the busy cursor on when the scope ends. */
  void Keep();

 private:
  static void GoneCb(Widget w, XtPointer scope, XtPointer call);
  void Forget();
  Widget w_;
};
void DefineWidgetCursor(Widget w, Cursor cursor);
/* The cached cursors; None until first used. */
Cursor GetNormalCursor(void);
Cursor GetBusyCursor(void);

/* Timer procedure: destroys the widget (client data) when id is not NULL. */
void DestroyWidgetTimerCb(XtPointer widget, XtIntervalId *id);
/* Expose handler of WorkingBox; client data: the milliseconds. */
void WorkingBoxExposeHandler(Widget box, XtPointer milliseconds, XEvent *event, Boolean *go_on);
/* Scrolls the list to its first item and deletes every item. */
void ClearList(Widget list);
/* Frees the first count strings of the array (not the array); NULL is
   ignored. */
void FreeXmStringArray(XmString *strings, int count);

#endif
