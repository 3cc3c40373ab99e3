// The builder's modal message, working, question and selection boxes, the
// window manager's close request and the busy cursor.
#include "foundation/msgbox.h"

#include "foundation/widgettimer.h"

#include "foundation/catalogue.h"
#include "foundation/uihelpers.h"
#include "foundation/windows.h"

#include <Xm/DialogS.h>
#include <Xm/List.h>
#include <Xm/MessageB.h>
#include <Xm/Protocols.h>
#include <Xm/PushB.h>
#include <Xm/SelectioB.h>
#include <X11/IntrinsicP.h>
#include <X11/cursorfont.h>

#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace {

// Compound strings of the boxes: one segment, or one line per newline.
XmString Segment(const char *text) {
  // A null text becomes an empty string rather than reaching Motif. The caller owns the result and
  // has to free it, or hand it to a BoxTexts or to MakeSelection, which free it.
  return XmStringCreate(const_cast<char *>(text ? text : ""), (char *)XmFONTLIST_DEFAULT_TAG);
}
// Unlike Segment, this splits at newlines: "a\nb" shows as two lines. The result is owned in the
// same way.
XmString Lines(const char *text) {
  return XmStringCreateLtoR(const_cast<char *>(text ? text : ""), (char *)XmFONTLIST_DEFAULT_TAG);
}
// A box's title: the catalogue text of the id in the builder's language.
XmString Title(long id) { return XmStringCreate(const_cast<char *>(GetMessage(id)), (char *)""); }

// The shape shared by Motif's XmCreate...Dialog functions, so that the kind of box can be passed
// as an argument.
typedef Widget (*DialogCreator)(Widget, String, ArgList, Cardinal);

// The texts of one box; the strings are freed once the box holds copies.
struct BoxTexts {
  // A null string means "not set": MakeMessageBox leaves that resource out and Motif's default
  // text stays.
  XmString title = nullptr, message = nullptr, ok = nullptr, cancel = nullptr, help = nullptr;
  // Motif copies compound strings into the widget, so these can go as soon as the box exists. A
  // string put in a BoxTexts belongs to it and must not be freed elsewhere as well.
  ~BoxTexts() {
    for (XmString s : {title, message, ok, cancel, help})
      if (s) XmStringFree(s);
  }
};

// The buttons a box's close box may press, and the box's button of a kind
// (NULL where it has none).
const unsigned char kBoxButtons[] = {XmDIALOG_OK_BUTTON, XmDIALOG_CANCEL_BUTTON,
                                     XmDIALOG_HELP_BUTTON, XmDIALOG_APPLY_BUTTON};

// Message boxes have no Apply button, so that kind is answered here without asking Motif for the
// child.
Widget BoxButton(Widget box, unsigned char which) {
  if (XmIsMessageBox(box))
    return which == XmDIALOG_APPLY_BUTTON ? nullptr : XmMessageBoxGetChild(box, which);
  if (XmIsSelectionBox(box)) return XmSelectionBoxGetChild(box, which);
  return nullptr;
}

// Buttons are hidden by unmanaging them, so managed means offered to the user. A widget marked for
// destruction still exists for a while, but no longer counts.
bool Shown(Widget w) { return w && !w->core.being_destroyed && XtIsManaged(w); }

// Packs the button kind into the pointer itself, so there is nothing to free. Equal kinds give
// equal pointers, which InstallCloseHandler needs: Motif finds a callback to remove by procedure
// and client data together.
XtPointer WhichData(unsigned char which) {
  return reinterpret_cast<XtPointer>(static_cast<uintptr_t>(which));
}

// The message or selection box a shell holds, or NULL.
Widget BoxIn(Widget shell) {
  // The composite check must precede the cast below, since other widgets have no list of children
  // to read.
  if (!shell || shell->core.being_destroyed || !XtIsComposite(shell)) return nullptr;
  CompositeWidget c = reinterpret_cast<CompositeWidget>(shell);
  for (Cardinal i = 0; i < c->composite.num_children; i++) {
    Widget child = c->composite.children[i];
    if (!child->core.being_destroyed && (XmIsMessageBox(child) || XmIsSelectionBox(child)))
      return child;
  }
  return nullptr;
}

// Runs the button's activate callbacks as a click does.
void Activate(Widget button, XEvent *event) {
  // Zeroed first, so the fields not set below have defined values. The event may be null when the
  // close request came without call data.
  XmPushButtonCallbackStruct cbs = {};
  cbs.reason = XmCR_ACTIVATE;
  cbs.event = event;
  cbs.click_count = 1;
  // The box listens to its own buttons through this list, so OK, Cancel and the others reach the
  // box's okCallback, cancelCallback and so on just as after a mouse click.
  XtCallCallbacks(button, XmNactivateCallback, &cbs);
}

// The answer of a box's close box: the button chosen is pressed; see
// CloseBoxPresses.
void PressClosing(Widget shell, unsigned char which, XEvent *event) {
  // Tries the chosen button first, then the one button that is shown, and failing both destroys
  // the shell. Both the window manager's close request and Escape end here.
  Widget box = BoxIn(shell);
  if (!box) return;
  Widget button = which == XmDIALOG_NONE ? nullptr : BoxButton(box, which);
  // The chosen button may have been hidden after the choice was made. If OK alone is shown while
  // Cancel was chosen, the loop counts 1 and OK is pressed. With OK and Help shown it counts 2,
  // the answer would be ambiguous, and no button is pressed.
  if (which != XmDIALOG_NONE && !Shown(button)) {
    int shown = 0;
    button = nullptr;
    for (unsigned char kind : kBoxButtons) {
      Widget other = BoxButton(box, kind);
      if (Shown(other)) {
        button = other;
        shown++;
      }
    }
    if (shown != 1) button = nullptr;
  }
  if (!button) {
    // The box goes away without running its button callbacks, so code that waits for an answer
    // hears nothing through them.
    DestroyShell(shell);
    return;
  }
  // A greyed button blocks the close as it would block a click: nothing runs and the box stays up.
  if (XtIsSensitive(button)) Activate(button, event);
}

// The close box of a box's shell: the button chosen (client data) is
// pressed.
void PressOnCloseCb(Widget shell, XtPointer client, XtPointer call) {
  auto which = static_cast<unsigned char>(reinterpret_cast<uintptr_t>(client));
  PressClosing(shell, which, call ? static_cast<XmAnyCallbackStruct *>(call)->event : nullptr);
}

// The button each box's close box presses (CloseBoxPresses), by its shell;
// a shell whose close box went to a handler of its caller's is not here.
std::map<Widget, unsigned char> g_close_presses;

// The entry must go with the shell: a later widget may be allocated at the same address and would
// otherwise inherit this answer.
void ForgetClosePressCb(Widget shell, XtPointer, XtPointer) { g_close_presses.erase(shell); }

// Escape in a box, wherever its keyboard focus is, answers as its close
// box does (CloseBoxPresses). Where a caller gave the close box a handler
// of its own, Escape stays Motif's: it presses the box's Cancel.
void EscapeAction(Widget w, XEvent *event, String *, Cardinal *) {
  // The key may arrive at a button, text field or list deep inside the box, while the answers are
  // stored by shell, so climb to the nearest one.
  Widget shell = w;
  while (shell && !XtIsShell(shell)) shell = XtParent(shell);
  if (!shell || shell->core.being_destroyed) return;
  auto found = g_close_presses.find(shell);
  if (found != g_close_presses.end()) {
    PressClosing(shell, found->second, event);
    return;
  }
  // Reached when InstallCloseHandler has dropped the shell's entry. The override installed by
  // EscapeAsCloseBox is still in the widgets, so Motif's own handling of Escape has to be
  // reproduced here. In CompileBox, for example, the close box does nothing but Escape still
  // presses Cancel.
  Widget box = BoxIn(shell);
  Widget cancel = box ? BoxButton(box, XmDIALOG_CANCEL_BUTTON) : nullptr;
  if (Shown(cancel) && XtIsSensitive(cancel)) Activate(cancel, event);
}

// Escape in the widget and every widget inside it runs EscapeAction.
void EscapeAsCloseBox(Widget w) {
  // Action names are registered per application context, so each context is remembered and gets
  // the action once, however many boxes it opens.
  static std::set<XtAppContext> registered;
  static XtTranslations escape = nullptr;
  XtAppContext app = XtWidgetToApplicationContext(w);
  // The second member of insert's result is true just when the context was not in the set before.
  if (registered.insert(app).second) {
    static XtActionsRec action = {const_cast<char *>("QuonBoxEscape"), EscapeAction};
    XtAppAddActions(app, &action, 1);
  }
  if (!escape) escape = XtParseTranslationTable("<Key>osfCancel: QuonBoxEscape()");
  // Walks the tree with an explicit stack. Children created after this call do not get the
  // binding, so it has to run once the box has its children.
  std::vector<Widget> todo{w};
  while (!todo.empty()) {
    Widget next = todo.back();
    todo.pop_back();
    if (!XtIsWidget(next) || next->core.being_destroyed) continue;  // gadgets take no keys
    // Overriding replaces the binding of this one key and keeps the widget's other translations.
    // Doing it twice on the same box, as ShowMessageDialog does, changes nothing further.
    XtOverrideTranslations(next, escape);
    if (!XtIsComposite(next)) continue;
    CompositeWidget c = reinterpret_cast<CompositeWidget>(next);
    todo.insert(todo.end(), c->composite.children,
                c->composite.children + c->composite.num_children);
  }
}

// Creates a message dialog with the texts that are set, full application
// modal, and manages it; its close box presses Cancel.
Widget MakeMessageBox(Widget parent, DialogCreator create, const char *name, const BoxTexts &t) {
  // Room for the style and the five optional texts; a further resource needs a larger array.
  Arg args[6];
  Cardinal n = 0;
  XtSetArg(args[n], XmNdialogStyle, XmDIALOG_FULL_APPLICATION_MODAL); n++;
  if (t.title) { XtSetArg(args[n], XmNdialogTitle, t.title); n++; }
  if (t.message) { XtSetArg(args[n], XmNmessageString, t.message); n++; }
  if (t.ok) { XtSetArg(args[n], XmNokLabelString, t.ok); n++; }
  if (t.cancel) { XtSetArg(args[n], XmNcancelLabelString, t.cancel); n++; }
  if (t.help) { XtSetArg(args[n], XmNhelpLabelString, t.help); n++; }
  Widget box = create(parent, const_cast<char *>(name), args, n);
  // This is the starting answer; callers with other needs replace it afterwards through
  // SetDeleteWindowCb or a second CloseBoxPresses.
  CloseBoxPresses(box, XmDIALOG_CANCEL_BUTTON);
  // The box is managed before the callers hide buttons and add callbacks. They do so before
  // returning to the event loop, so no click or expose event is dispatched in between.
  XtManageChild(box);
  return box;
}

// The labels of OK, CANCEL and HELP.
void CommonLabels(BoxTexts *t) {
  // Overwrites the three fields without freeing them, so they must still be null when this is
  // called.
  t->ok = Segment(GetMessage(OK));
  t->cancel = Segment(GetMessage(CANCEL));
  t->help = Segment(GetMessage(HELP));
}

// Destroys the box rather than its shell; a dialog made by Motif's creation functions takes its
// dialog shell along.
void DestroyBoxCb(Widget w, XtPointer, XtPointer) { XtDestroyWidget(w); }

// An answer in the Help place ends the question as OK and Cancel do: the
// box goes down at once and is destroyed once the callbacks have run.
void RemoveAnsweredBoxCb(Widget box, XtPointer, XtPointer) {
  // Falls back to the box itself when it does not sit directly in a shell.
  Widget shell = XtParent(box);
  if (!shell || !XtIsShell(shell)) shell = box;
  // The caller's help callback runs before this one and may already have destroyed the box.
  if (shell->core.being_destroyed) return;
  XtUnmanageChild(box);
  // Destruction is put off because this runs from within the box's own callback list.
  DestroyWidgetLater(shell);
}

// OK and Cancel run the caller's callbacks or destroy the box; Help runs
// the caller's callback when given.
void CommonCallbacks(Widget box, XtCallbackProc ok, XtCallbackProc cancel, XtCallbackProc help,
                     XtPointer help_data = nullptr) {
  // A caller's callback takes the place of the destroying one, so a caller that passes its own
  // also takes on getting rid of the box.
  XtAddCallback(box, XmNokCallback, ok ? ok : DestroyBoxCb, nullptr);
  XtAddCallback(box, XmNcancelCallback, cancel ? cancel : DestroyBoxCb, nullptr);
  if (help) XtAddCallback(box, XmNhelpCallback, help, help_data);
}

void HideChild(Widget box, unsigned char which) {
  // The button is unmanaged, not destroyed, so BoxButton still finds it and Shown reports it as
  // hidden.
  Widget child = XmMessageBoxGetChild(box, which);
  if (child) XtUnmanageChild(child);
}

// Takes over the message string, which is freed with t on return.
Widget MessageBoxOfKind(Widget parent, DialogCreator create, long title, XmString message,
                        XtCallbackProc ok, XtCallbackProc cancel, XtCallbackProc help,
                        XtPointer help_data = nullptr) {
  BoxTexts t;
  t.title = Title(title);
  t.message = message;
  CommonLabels(&t);
  // "Warning" is the widget name used for resource lookup, whatever kind the creator makes; the
  // kind comes from the creator.
  Widget box = MakeMessageBox(parent, create, "Warning", t);
  CommonCallbacks(box, ok, cancel, help, help_data);
  return box;
}

// Takes over the message and adds no button callbacks; the callers pass the box on so that their
// own callers can add them.
Widget ErrorBoxWith(Widget parent, XmString message) {
  BoxTexts t;
  t.title = Title(ERROR);
  t.message = message;
  CommonLabels(&t);
  return MakeMessageBox(parent, XmCreateErrorDialog, "Warning", t);
}

// Working boxes whose removal timer runs.
std::set<Widget> g_working_started;

// Without this, a new box allocated at the same address would count as started and would get no
// removal timer.
void WorkingBoxGone(Widget w, XtPointer, XtPointer) { g_working_started.erase(w); }

// The cursor cache belongs to the display of the first widget; other
// displays get a cursor made for the occasion.
Display *g_cursor_display = nullptr;
// Each cursor is made on first use and then kept, so a busy cursor shown many times costs one
// server resource.
Cursor g_arrow = None, g_watch = None;

void ShowCursor(Widget w, unsigned int shape, Cursor *cache) {
  if (!w) return;
  Display *dpy = XtDisplayOfObject(w);
  Window win = XtWindowOfObject(w);
  // An unrealized widget has no window to carry a cursor, so the request is dropped, not
  // remembered for later.
  if (!win) return;
  // The first widget with a window settles which display the cache serves, since cursor ids mean
  // nothing on another display.
  if (!g_cursor_display) g_cursor_display = dpy;
  if (dpy == g_cursor_display) {
    if (*cache == None) *cache = XCreateFontCursor(dpy, shape);
    XDefineCursor(dpy, win, *cache);
  } else {
    Cursor c = XCreateFontCursor(dpy, shape);
    XDefineCursor(dpy, win, c);
    // The X server keeps a freed cursor alive as long as a window uses it, so the id can be given
    // up straight away.
    XFreeCursor(dpy, c);
  }
}

// Takes over the label strings and frees them, the optional apply label included. The items stay
// the caller's, as the list makes copies. The box is returned unmanaged, so callers can add
// callbacks and set the Apply button before it appears.
Widget MakeSelection(Widget parent, XmString list_label, XmString *items, int count, XmString ok,
                     XmString cancel, XmString help, XmString apply, bool modal) {
  XmString title = Title(SELECTION);
  XmString selection = Segment(GetMessage(SELECTION));
  // At most eleven entries are filled: three texts, two for the items, three button labels, the
  // apply label, the modal style and the accelerators.
  Arg args[12];
  Cardinal n = 0;
  XtSetArg(args[n], XmNdialogTitle, title); n++;
  XtSetArg(args[n], XmNselectionLabelString, selection); n++;
  XtSetArg(args[n], XmNlistLabelString, list_label); n++;
  if (count != 0) {
    XtSetArg(args[n], XmNlistItems, items); n++;
    XtSetArg(args[n], XmNlistItemCount, count); n++;
  }
  XtSetArg(args[n], XmNokLabelString, ok); n++;
  XtSetArg(args[n], XmNcancelLabelString, cancel); n++;
  XtSetArg(args[n], XmNhelpLabelString, help); n++;
  if (apply) { XtSetArg(args[n], XmNapplyLabelString, apply); n++; }
  if (modal) { XtSetArg(args[n], XmNdialogStyle, XmDIALOG_FULL_APPLICATION_MODAL); n++; }
  XtSetArg(args[n], XmNtextAccelerators, BoxTextAccelerators());
  n++;
  Widget box = XmCreateSelectionDialog(parent, (char *)"Selection", args, n);
  for (XmString s : {title, selection, list_label, ok, cancel, help, apply})
    if (s) XmStringFree(s);
  return box;
}

// The Apply button is part of the dialog whether used or not, so both cases set its state
// outright.
void ShowApply(Widget box, bool show) {
  Widget apply = XmSelectionBoxGetChild(box, XmDIALOG_APPLY_BUTTON);
  if (!apply) return;
  if (show)
    XtManageChild(apply);
  else
    XtUnmanageChild(apply);
}

}  // namespace

/* ---- message boxes ------------------------------------------------------ */

void InfoBox(Widget parent, long message_id, XtCallbackProc ok, XtCallbackProc cancel,
             XtCallbackProc help) {
  MessageBoxOfKind(parent, XmCreateInformationDialog, INFORMATION, Segment(GetMessage(message_id)),
                   ok, cancel, help);
}

void AttentionBox(Widget parent, long message_id, XtCallbackProc ok, XtCallbackProc cancel,
                  XtCallbackProc help) {
  MessageBoxOfKind(parent, XmCreateWarningDialog, Attention, Segment(GetMessage(message_id)), ok,
                   cancel, help);
}

Widget ErrorBox(Widget parent, long message_id) {
  return ErrorBoxWith(parent, Lines(GetMessageNl(message_id)));
}

Widget ErrorTextBox(Widget parent, const char *text) { return ErrorBoxWith(parent, Lines(text)); }

Widget CompileBox(Widget parent, long message_id, XtTimerCallbackProc timer,
                  XtCallbackProc cancel) {
  // The OK button reads as the stop label but gets no callback here; the caller adds one to the
  // returned box.
  BoxTexts t;
  t.title = Title(COMPILE_TITLE);
  t.message = Segment(GetMessage(message_id));
  t.ok = Segment(GetMessage(STOP_COMPILE));
  t.cancel = Segment(GetMessage(CLOSE_COMPILE));
  t.help = Segment(GetMessage(HELP));
  Widget box = MakeMessageBox(parent, XmCreateWorkingDialog, "Warning", t);
  HideChild(box, XmDIALOG_HELP_BUTTON);
  // Replaces the Cancel answer set by MakeMessageBox, so a close request from the window manager
  // leaves the box standing.
  SetDeleteWindowCb(box, XtParent(box), NoopCb);
  XtAddCallback(box, XmNcancelCallback, cancel ? cancel : DestroyBoxCb, nullptr);
  // First due after 1000 ms, one second; without a timer procedure none is started.
  if (timer) AddWidgetTimer(box, XtWidgetToApplicationContext(parent), 1000, timer);
  return box;
}

Widget WorkingBox(Widget parent, long message_id, int milliseconds) {
  BoxTexts t;
  t.title = Title(WORKING_TITLE);
  t.message = Lines(GetMessageNl(message_id));
  CommonLabels(&t);
  Widget box = MakeMessageBox(parent, XmCreateWorkingDialog, "Warning", t);
  // With the close request ignored and the three buttons hidden, the user cannot dismiss the box;
  // the timer started on its first exposure removes it.
  SetDeleteWindowCb(box, XtParent(box), NoopCb);
  HideChild(box, XmDIALOG_CANCEL_BUTTON);
  HideChild(box, XmDIALOG_OK_BUTTON);
  HideChild(box, XmDIALOG_HELP_BUTTON);
  // Waiting for the expose event makes the time count from when the box is on screen, not from its
  // creation. The duration travels inside the client data pointer.
  XtAddEventHandler(box, ExposureMask, False, WorkingBoxExposeHandler,
                    (XtPointer)(intptr_t)milliseconds);
  return box;
}

void WorkingBoxExposeHandler(Widget box, XtPointer milliseconds, XEvent *, Boolean *) {
  if (!box || !XtIsRealized(box)) return;
  XMapRaised(XtDisplay(box), XtWindow(box));
  // Expose events come repeatedly. Each one raises the box, but just the first gets past this
  // line, so one timer runs per box.
  if (g_working_started.count(box)) return;
  g_working_started.insert(box);
  XtAddCallback(box, XmNdestroyCallback, WorkingBoxGone, nullptr);
  long ms = (long)(intptr_t)milliseconds;
  // A value of 3000 removes the box three seconds after its first exposure; zero or less makes the
  // timer due at once.
  AddWidgetTimer(box, XtWidgetToApplicationContext(box), ms > 0 ? (unsigned long)ms : 0,
                 DestroyWidgetTimerCb);
}

Widget ShowMessageDialog(Widget parent, long title_id, const char *text, long ok_label_id,
                         XtCallbackProc ok, long cancel_label_id, XtCallbackProc cancel,
                         long help_label_id, XtCallbackProc help) {
  // Title ids other than the three tested below get the warning symbol.
  DialogCreator create = XmCreateWarningDialog;
  if (title_id == ERROR)
    create = XmCreateErrorDialog;
  else if (title_id == QUESTION)
    create = XmCreateQuestionDialog;
  else if (title_id == INFORMATION)
    create = XmCreateInformationDialog;
  BoxTexts t;
  t.message = Lines(text);
  t.title = Title(title_id);
  t.ok = Segment(GetMessage(ok_label_id));
  t.cancel = Segment(GetMessage(cancel_label_id));
  t.help = Segment(GetMessage(help_label_id));
  Widget box = MakeMessageBox(parent, create, "messageDialog", t);
  // MakeMessageBox chose Cancel, which may be hidden here, so the choice is made again from the
  // label ids.
  CloseBoxPresses(box, ClosingButton(ok_label_id, cancel_label_id, help_label_id, 0));
  // A label id of 0 means the button is not wanted. It is still created, and then hidden.
  if (ok_label_id == 0) HideChild(box, XmDIALOG_OK_BUTTON);
  if (cancel_label_id == 0) HideChild(box, XmDIALOG_CANCEL_BUTTON);
  if (help_label_id == 0) HideChild(box, XmDIALOG_HELP_BUTTON);
  if (ok) XtAddCallback(box, XmNokCallback, ok, nullptr);
  if (cancel) XtAddCallback(box, XmNcancelCallback, cancel, nullptr);
  if (help) XtAddCallback(box, XmNhelpCallback, help, nullptr);
  // A label other than HELP turns the third button into an answer, so the box must go down after
  // it. Callbacks run in the order added, so the caller's help callback comes first.
  if (help_label_id != 0 && help_label_id != HELP)
    XtAddCallback(box, XmNhelpCallback, RemoveAnsweredBoxCb, nullptr);
  // The handler sits on the shell, because that is the window which others can cover.
  XtAddEventHandler(XtParent(box), VisibilityChangeMask, False, RaiseWindowCb, nullptr);
  /* Counted among the windows kept in front from now on, as the newest. */
  RaiseWindowCb(XtParent(box), nullptr, nullptr, nullptr);
  return box;
}

void QuestionBox(Widget parent, long message_id, XtCallbackProc ok, XtCallbackProc cancel,
                 XtCallbackProc help) {
  // Handed to the help callback as client data and read when the button is pressed, long after
  // this function has returned, so it has to be static.
  static char help_page[] = "exit.help";
  MessageBoxOfKind(parent, XmCreateQuestionDialog, QUESTION, Segment(GetMessage(message_id)), ok,
                   cancel, help, help_page);
}

void WaitBox(Widget parent, long message_id, int seconds, XtTimerCallbackProc timer) {
  BoxTexts t;
  t.title = Title(WAIT_TITLE);
  t.message = Segment(GetMessage(message_id));
  Widget box = MakeMessageBox(parent, XmCreateWorkingDialog, "Working...", t);
  XtAppContext app = XtWidgetToApplicationContext(box);
  // Five seconds give 5000 ms; the count is widened before multiplying. Zero and negative values
  // both give 0.
  unsigned long ms = seconds > 0 ? (unsigned long)seconds * 1000UL : 0;
  // With a timer procedure, 0 seconds means no timer at all, while a negative count makes it due
  // at once. Without one the box is destroyed when the time is up, and 0 seconds then means at the
  // next chance.
  if (timer) {
    if (seconds != 0) AddWidgetTimer(box, app, ms, timer);
  } else {
    AddWidgetTimer(box, app, ms, DestroyWidgetTimerCb);
  }
}

void NoticeTextBox(Widget parent, const char *text) {
  BoxTexts t;
  t.title = Title(Attention);
  t.message = Lines(text);
  CommonLabels(&t);
  Widget box = MakeMessageBox(parent, XmCreateInformationDialog, "Warning", t);
  XtAddCallback(box, XmNokCallback, DestroyBoxCb, nullptr);
}

void NoticeBox(Widget parent, long message_id) { NoticeTextBox(parent, GetMessage(message_id)); }

void WarningTextBox(Widget parent, const char *text) {
  BoxTexts t;
  t.title = Title(Attention);
  t.message = Segment(text);
  CommonLabels(&t);
  MakeMessageBox(parent, XmCreateWarningDialog, "Warning", t);
}

/* ---- selection boxes ---------------------------------------------------- */

Widget ListSelectionApplyBox(Widget parent, long list_label_id, XmString *items, int count,
                             long ok_label_id, long cancel_label_id, long help_label_id,
                             long apply_label_id, XtCallbackProc ok, XtCallbackProc cancel,
                             XtCallbackProc help, XtCallbackProc apply) {
  // The label strings made here pass to MakeSelection, which frees them.
  Widget box = MakeSelection(parent, Segment(GetMessage(list_label_id)), items, count,
                             Segment(GetMessage(ok_label_id)), Segment(GetMessage(cancel_label_id)),
                             Segment(GetMessage(help_label_id)),
                             Segment(GetMessage(apply_label_id)), true);
  CommonCallbacks(box, ok, cancel, help);
  if (apply) XtAddCallback(box, XmNapplyCallback, apply, nullptr);
  // The close box follows the labels, not the places: if the third button is labelled CANCEL, that
  // is the one pressed.
  CloseBoxPresses(box, ClosingButton(ok_label_id, cancel_label_id, help_label_id, apply_label_id));
  ShowApply(box, true);
  XtManageChild(box);
  return box;
}

Widget ListSelectionBox(Widget parent, long list_label_id, XmString *items, int count,
                        long ok_label_id, long cancel_label_id, long help_label_id,
                        XtCallbackProc ok, XtCallbackProc cancel, XtCallbackProc help) {
  // No apply label is passed, the button is hidden below, and ClosingButton gets 0 for its place;
  // the three belong together.
  Widget box = MakeSelection(parent, Segment(GetMessage(list_label_id)), items, count,
                             Segment(GetMessage(ok_label_id)), Segment(GetMessage(cancel_label_id)),
                             Segment(GetMessage(help_label_id)), nullptr, true);
  CommonCallbacks(box, ok, cancel, help);
  CloseBoxPresses(box, ClosingButton(ok_label_id, cancel_label_id, help_label_id, 0));
  ShowApply(box, false);
  XtManageChild(box);
  return box;
}

Widget SelectionBox(Widget parent, long list_label_id, XtCallbackProc ok, XtCallbackProc cancel,
                    XtCallbackProc help) {
  // A list label id of 0 falls back to the HELP text. The box is not modal and is returned
  // unmanaged: the caller may still change its texts with SetPickerTexts and must manage it to
  // show it.
  Widget box = MakeSelection(parent, Segment(GetMessage(list_label_id ? list_label_id : HELP)),
                             nullptr, 0, Segment(GetMessage(OK)), Segment(GetMessage(CANCEL)),
                             Segment(GetMessage(HELP)), nullptr, false);
  CommonCallbacks(box, ok, cancel, help);
  CloseBoxPresses(box, XmDIALOG_CANCEL_BUTTON);
  ShowApply(box, false);
  return box;
}

void SetBoxTitle(Widget box, long title_id) {
  if (!box) return;
  XmString title = Title(title_id);
  XtVaSetValues(box, XmNdialogTitle, title, nullptr);
  // The box has its own copy by now.
  XmStringFree(title);
}

void SetPickerTexts(Widget box, long title_id, long list_label_id) {
  if (!box) return;
  SetBoxTitle(box, title_id);
  XmString list = Segment(GetMessage(list_label_id)), selection = Segment(GetMessage(SELECTION));
  XtVaSetValues(box, XmNlistLabelString, list, XmNselectionLabelString, selection, nullptr);
  for (XmString s : {list, selection}) XmStringFree(s);
}

/* ---- helpers ------------------------------------------------------------ */

void SetDeleteWindowCb(Widget w, Widget shell, XtCallbackProc callback) {
  // The widget just decides whether anything is done; the callback gets the shell as its client
  // data.
  if (!w) return;
  InstallCloseHandler(shell, callback, shell);
}

// As a close handler this makes the request have no effect, since InstallCloseHandler also turns
// off Motif's own response.
void NoopCb(Widget /*w*/, XtPointer /*client*/, XtPointer /*call*/) {}

void InstallCloseHandler(Widget shell, XtCallbackProc callback, XtPointer client) {
  if (!shell) return;
  // By default Motif would unmanage or destroy the window itself after the callbacks; with this
  // the callback alone decides.
  XtVaSetValues(shell, XmNdeleteResponse, XmDO_NOTHING, nullptr);
  Display *dpy = XtDisplayOfObject(shell);
  Atom protocols = XInternAtom(dpy, "WM_PROTOCOLS", False);
  Atom delete_window = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
  // The button a box's close box pressed until now gives way to the caller's.
  XmRemoveProtocolCallback(shell, protocols, delete_window, PressOnCloseCb,
                           WhichData(XmDIALOG_NONE));
  // The kind installed earlier is not looked up, so each possible client data value is tried.
  // Handlers that callers installed earlier are not removed and go on running beside the new one.
  for (unsigned char which : kBoxButtons)
    XmRemoveProtocolCallback(shell, protocols, delete_window, PressOnCloseCb, WhichData(which));
  // Dropping the entry also sends Escape back to plain Cancel in EscapeAction. The destroy
  // callback is removed along with it, so repeated calls do not pile up copies.
  if (g_close_presses.erase(shell))
    XtRemoveCallback(shell, XmNdestroyCallback, ForgetClosePressCb, nullptr);
  // A null callback just clears the button answer; the close request then does nothing of its own.
  if (!callback) return;
  XmAddProtocolCallback(shell, protocols, delete_window, callback, client);
}

void CloseBoxPresses(Widget box, unsigned char which) {
  Widget shell = box ? XtParent(box) : nullptr;
  if (!shell || !XtIsShell(shell)) return;
  // Must come before the map entry is written, because it erases the shell's entry.
  InstallCloseHandler(shell, PressOnCloseCb, WhichData(which));
  g_close_presses[shell] = which;
  XtAddCallback(shell, XmNdestroyCallback, ForgetClosePressCb, nullptr);
  EscapeAsCloseBox(box);
}

unsigned char ClosingButton(long ok_label_id, long cancel_label_id, long help_label_id,
                            long apply_label_id) {
  const struct {
    long id;
    unsigned char which;
  } slots[] = {{ok_label_id, XmDIALOG_OK_BUTTON},
               {cancel_label_id, XmDIALOG_CANCEL_BUTTON},
               {help_label_id, XmDIALOG_HELP_BUTTON},
               {apply_label_id, XmDIALOG_APPLY_BUTTON}};
  // CANCEL is sought in all four places before CLIPBOARD_CLOSE is considered. With CLIPBOARD_CLOSE
  // on OK and CANCEL on Help, the result is therefore Help.
  for (long closing : {static_cast<long>(CANCEL), static_cast<long>(CLIPBOARD_CLOSE)})
    for (const auto &slot : slots)
      if (slot.id == closing) return slot.which;
  // Without a closing label, a lone button is the answer: ids 12, 0, 0, 0 give OK. With 12, 13, 0,
  // 0 the count is 2 and the result is XmDIALOG_NONE, on which PressClosing destroys the box
  // without pressing a button.
  int shown = 0;
  unsigned char only = XmDIALOG_NONE;
  for (const auto &slot : slots)
    if (slot.id != 0) {
      shown++;
      only = slot.which;
    }
  if (shown != 1) only = XmDIALOG_NONE;
  return only;
}

// Defines an arrow instead of undefining the cursor, so the window does not fall back to its
// parent's cursor.
void SetNormalCursor(Widget w) { ShowCursor(w, XC_left_ptr, &g_arrow); }

void SetBusyCursor(Widget w) { ShowCursor(w, XC_watch, &g_watch); }

// The widget to mark comes as client data; the one that triggered the callback is ignored.
void SetBusyCursorCb(Widget, XtPointer widget, XtPointer) {
  if (widget) SetBusyCursor(static_cast<Widget>(widget));
}

BusyCursorScope::BusyCursorScope(Widget w) : w_(w) {
  if (!w_ || w_->core.being_destroyed) {
    w_ = nullptr;
    return;
  }
  // If the widget dies while the scope is alive, GoneCb clears w_ and the destructor leaves it
  // alone. The callback holds this object's address, so the object must stay where it is.
  XtAddCallback(w_, XtNdestroyCallback, GoneCb, this);
  SetBusyCursor(w_);
}

BusyCursorScope::~BusyCursorScope() {
  // Copied first, because Forget clears w_.
  Widget w = w_;
  Forget();
  if (w) SetNormalCursor(w);
}

// Leaves the busy cursor in place: with w_ cleared, the destructor has nothing to restore.
void BusyCursorScope::Keep() { Forget(); }

void BusyCursorScope::Forget() {
  // Were the callback left behind, destroying the widget later would write into a scope that no
  // longer exists. A second call finds w_ null and does nothing.
  if (w_) XtRemoveCallback(w_, XtNdestroyCallback, GoneCb, this);
  w_ = nullptr;
}

void BusyCursorScope::GoneCb(Widget, XtPointer scope, XtPointer) {
  static_cast<BusyCursorScope *>(scope)->w_ = nullptr;
}

void DefineWidgetCursor(Widget w, Cursor cursor) {
  // The cursor must belong to the widget's display; it is neither cached nor freed here.
  if (!w || !XtWindowOfObject(w)) return;  // no window yet
  XDefineCursor(XtDisplayOfObject(w), XtWindowOfObject(w), cursor);
}

// This and the busy cursor are None until first shown on the cache's display, and are valid on
// that display alone.
Cursor GetNormalCursor(void) { return g_arrow; }
Cursor GetBusyCursor(void) { return g_watch; }

void DestroyWidgetTimerCb(XtPointer widget, XtIntervalId *id) {
  // Xt passes the timer's id when it fires; a direct call with a null id does nothing.
  if (id && widget) XtDestroyWidget(static_cast<Widget>(widget));
}

void ClearList(Widget list) {
  // Scrolls back to the top while there are still items to position on.
  XmListSetPos(list, 1);
  XmListDeleteAllItems(list);
}

// Frees the strings but not the array, which stays with the caller. Null entries are skipped. The
// freed slots are not cleared, so the array must not be passed twice.
void FreeXmStringArray(XmString *strings, int count) {
  if (!strings) return;
  for (int i = 0; i < count; i++)
    if (strings[i]) XmStringFree(strings[i]);
}
