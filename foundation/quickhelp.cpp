/*
 * Builds Motif warning and selection boxes whose button callbacks share one client-data pointer,
 * and keeps track of the text line that shows help. Each box builder collects its compound strings
 * in a local holder, creates the dialog, hooks up its buttons and settles what the window
 * manager's close box does. The current help line is one file-wide pointer: setting a line
 * replaces it, and destroying that line or trying to show text in an unusable one clears it. Help
 * attached to a widget carries its own field and does not go through that pointer.
 */
#include "foundation/quickhelp.h"

#include "foundation/catalogue.h"
#include "foundation/kittext.h"
#include "foundation/msgbox.h"
#include "foundation/uihelpers.h"
#include "foundation/widgetstatus.h"

#include <Xm/MessageB.h>
#include <Xm/SelectioB.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <X11/Shell.h>
#include <Xm/XQuon.h>
#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Null while there is no current line. The pointer is borrowed: the widget belongs to its Xt
// parent.
Widget g_current_line = nullptr;

/* A box closed without a callback of the caller's goes away with its shell. */
void DestroyBoxCb(Widget w, XtPointer, XtPointer) {
  // The callback sits on the box, so w is the box and its parent normally the dialog shell. Under
  // any other parent only the box is destroyed.
  Widget shell = XtParent(w);
  XtDestroyWidget(shell && XtIsShell(shell) ? shell : w);
}

/* The current line must not outlive its widget: a destroyed line is dropped
   before its memory goes back to Xt. */
void ForgetLineCb(Widget w, XtPointer, XtPointer) {
  // A replaced line keeps this callback, so the test spares the newer current line when an older
  // one is destroyed.
  if (g_current_line == w) g_current_line = nullptr;
}

void WatchLine(Widget line) {
  // Xt matches callbacks by procedure and client data, so removing the pair first leaves one entry
  // however often the same line is made current.
  XtRemoveCallback(line, XmNdestroyCallback, ForgetLineCb, nullptr);
  XtAddCallback(line, XmNdestroyCallback, ForgetLineCb, nullptr);
}

/* Compound strings handed to a creator; freed when the builder is done. */
class Strings {
 public:
  // Motif copies compound-string resources when it creates the widget, so the originals can go
  // when the builder returns.
  ~Strings() {
    for (XmString s : held_) XmStringFree(s);
  }
  XmString Label(int id) { return Keep(KitLabel(id)); }
  XmString Title(const std::string &text) {
    return Keep(QStringCreate(const_cast<char *>(text.c_str())));
  }

 private:
  // Takes ownership: a string passed in must not be freed elsewhere.
  XmString Keep(XmString s) {
    held_.push_back(s);
    return s;
  }
  std::vector<XmString> held_;
};

// When cb is given, DestroyBoxCb is not added as well, so destroying the box is then left to cb.
void AddButtonCb(Widget box, const char *which, XtCallbackProc cb, XtPointer data,
                 bool destroyWhenMissing) {
  if (cb)
    XtAddCallback(box, which, cb, data);
  else if (destroyWhenMissing)
    XtAddCallback(box, which, DestroyBoxCb, nullptr);
}

Widget MakeSelectionBox(Widget parent, const char *name, bool modal, int listLabelId,
                        XmString *items, int itemCount, int okLabelId, int cancelLabelId,
                        int helpLabelId, XtCallbackProc okCb, XtCallbackProc cancelCb,
                        XtCallbackProc helpCb, XtPointer clientData) {
  Strings s;
  // At most 10 of the 12 slots are used: seven fixed arguments, two for the items and one for the
  // modal or modeless case.
  std::vector<Arg> args(12);
  Cardinal n = 0;
  // The count is stepped in a statement of its own because the XtSetArg macro evaluates its first
  // argument twice.
  XtSetArg(args[n], XmNdialogTitle, s.Title(KitMessage(SELECTION))); n++;
  XtSetArg(args[n], XmNlistLabelString, s.Label(listLabelId)); n++;
  XtSetArg(args[n], XmNselectionLabelString, s.Label(SELECTION)); n++;
  XtSetArg(args[n], XmNokLabelString, s.Label(okLabelId)); n++;
  XtSetArg(args[n], XmNcancelLabelString, s.Label(cancelLabelId)); n++;
  XtSetArg(args[n], XmNhelpLabelString, s.Label(helpLabelId)); n++;
  XtSetArg(args[n], XmNtextAccelerators, BoxTextAccelerators());
  n++;
  // With a count of 0 both list resources are left out, so items may then be null.
  if (itemCount != 0) {
    XtSetArg(args[n], XmNlistItems, items); n++;
    XtSetArg(args[n], XmNlistItemCount, itemCount); n++;
  }
  if (modal) {
    XtSetArg(args[n], XmNdialogStyle, XmDIALOG_FULL_APPLICATION_MODAL); n++;
  } else {
    // The shell's title is a plain C string, unlike XmNdialogTitle, which takes a compound string.
    XtSetArg(args[n], XmNtitle, name); n++;
  }
  Widget box = XmCreateSelectionDialog(parent, const_cast<char *>(name), args.data(), n);
  AddButtonCb(box, XmNokCallback, okCb, clientData, true);
  AddButtonCb(box, XmNcancelCallback, cancelCb, clientData, true);
  AddButtonCb(box, XmNhelpCallback, helpCb, clientData, false);
  // Apply is passed as 0 because it is hidden just below and must not be chosen as the closing
  // button.
  CloseBoxPresses(box, ClosingButton(okLabelId, cancelLabelId, helpLabelId, 0));
  XtUnmanageChild(XmSelectionBoxGetChild(box, XmDIALOG_APPLY_BUTTON));
  // The selection can then come only from the list, not from typing.
  XtVaSetValues(XmSelectionBoxGetChild(box, XmDIALOG_TEXT), XmNeditable, False,
                XmNcursorPositionVisible, False, nullptr);
  XtManageChild(box);
  return box;
}

}  // namespace

void CheckErrorBox(Widget parent, int msgId, XtCallbackProc editCb, XtCallbackProc saveCb,
                   XtCallbackProc helpCb, XtPointer clientData) {
  Strings s;
  // All six slots are filled below; a further argument needs a larger array.
  Arg args[6];
  Cardinal n = 0;
  XtSetArg(args[n], XmNdialogStyle, XmDIALOG_FULL_APPLICATION_MODAL); n++;
  XtSetArg(args[n], XmNdialogTitle, s.Title(KitMessage(Attention))); n++;
  XtSetArg(args[n], XmNmessageString, s.Label(msgId)); n++;
  XtSetArg(args[n], XmNokLabelString, s.Label(CHECK_EDIT)); n++;
  XtSetArg(args[n], XmNcancelLabelString, s.Label(CHECK_IGNORE)); n++;
  XtSetArg(args[n], XmNhelpLabelString, s.Label(HELP)); n++;
  Widget box = XmCreateWarningDialog(parent, const_cast<char *>("Warning"), args, n);
  XtManageChild(box);
  AddButtonCb(box, XmNokCallback, editCb, clientData, true);
  AddButtonCb(box, XmNcancelCallback, saveCb, clientData, true);
  AddButtonCb(box, XmNhelpCallback, helpCb, clientData, false);
  /* Neither edit nor save: the close box takes the question away. */
  CloseBoxPresses(box, XmDIALOG_NONE);
}

void EditorAttentionBox(Widget parent, int msgId, XtCallbackProc okCb, XtCallbackProc cancelCb,
                        XtCallbackProc helpCb, XtPointer clientData) {
  Strings s;
  Arg args[6];
  Cardinal n = 0;
  XtSetArg(args[n], XmNdialogStyle, XmDIALOG_FULL_APPLICATION_MODAL); n++;
  XtSetArg(args[n], XmNdialogTitle, s.Title(KitMessage(Attention))); n++;
  XtSetArg(args[n], XmNmessageString, s.Label(msgId)); n++;
  XtSetArg(args[n], XmNokLabelString, s.Label(OK)); n++;
  XtSetArg(args[n], XmNcancelLabelString, s.Label(CANCEL)); n++;
  XtSetArg(args[n], XmNhelpLabelString, s.Label(HELP)); n++;
  Widget box = XmCreateWarningDialog(parent, const_cast<char *>("Warning"), args, n);
  XtManageChild(box);
  // Unlike CheckErrorBox, a missing OK or Cancel callback gets no DestroyBoxCb, so nothing added
  // here destroys the box.
  AddButtonCb(box, XmNokCallback, okCb, clientData, false);
  AddButtonCb(box, XmNcancelCallback, cancelCb, clientData, false);
  AddButtonCb(box, XmNhelpCallback, helpCb, clientData, false);
  CloseBoxPresses(box, XmDIALOG_CANCEL_BUTTON);
}

Widget EditorSelectionBox(Widget parent, int listLabelId, XmString *items, int itemCount,
                          int okLabelId, int cancelLabelId, int helpLabelId,
                          XtCallbackProc okCb, XtCallbackProc cancelCb, XtCallbackProc helpCb,
                          XtPointer clientData) {
  return MakeSelectionBox(parent, "Selection", true, listLabelId, items, itemCount, okLabelId,
                          cancelLabelId, helpLabelId, okCb, cancelCb, helpCb, clientData);
}

Widget EditorNamedSelectionBox(Widget parent, int listLabelId, const char *name, XmString *items,
                               int itemCount, int okLabelId, int cancelLabelId, int helpLabelId,
                               XtCallbackProc okCb, XtCallbackProc cancelCb,
                               XtCallbackProc helpCb, XtPointer clientData) {
  // A null name falls back to "Selection", since the name serves both as widget name and as shell
  // title.
  return MakeSelectionBox(parent, name ? name : "Selection", false, listLabelId, items,
                          itemCount, okLabelId, cancelLabelId, helpLabelId, okCb, cancelCb,
                          helpCb, clientData);
}

Widget CreateQuickHelpLine(Widget form, ArgList args, Cardinal argCount) {
  // The two read-only settings go into an array of our own, so that the
  // caller's array never needs spare room.
  std::vector<Arg> all(args ? args : nullptr, args ? args + argCount : nullptr);
  // With three caller arguments the added settings take slots 3 and 4; with args null, argCount is
  // ignored and they take slots 0 and 1.
  all.resize(all.size() + 2);
  Cardinal n = args ? argCount : 0;
  XtSetArg(all[n], XmNeditable, False); n++;
  XtSetArg(all[n], XmNcursorPositionVisible, False); n++;
  Widget line = XmCreateTextField(form, const_cast<char *>("Quickhelp"), all.data(), n);
  XtManageChild(line);
  std::string text = KitMessage(QUICKHELP);
  // Set directly, because a new line may have no window yet and SetQuickHelpText would refuse it.
  XmTextFieldSetString(line, const_cast<char *>(text.c_str()));
  SetQuickHelpLine(line);
  return line;
}

void SetQuickHelpText(Widget line, const char *text) {
  if (!IsQuickHelpLineUsable(line)) {
    g_current_line = nullptr;
    return;
  }
  char *t = const_cast<char *>(text ? text : "");
  // The line may be either kind of Motif text widget, and each needs its own setter. A null text
  // has become "" by now, which empties the line.
  if (XmIsTextField(line))
    XmTextFieldSetString(line, t);
  else
    XmTextSetString(line, t);
}

void SetQuickHelpDefault(Widget line) { SetQuickHelpText(line, KitMessage(QH_DEFAULT).c_str()); }

Widget GetQuickHelpLine(void) { return g_current_line; }

void SetQuickHelpLine(Widget line) {
  // Only a live widget gets the destroy callback; null is accepted and simply leaves no current
  // line.
  if (line && XtIsObject(line) && !line->core.being_destroyed) WatchLine(line);
  g_current_line = line;
}

// The null test must come first, since the Xt calls after it read the widget.
int IsQuickHelpLineUsable(Widget line) {
  if (!line) return 0;
  if (!XtIsManaged(line)) return 0;
  if (!XtWindowOfObject(line)) return 0;
  return GetWidgetStatus(line) == 1 ? 1 : 0;
}

// The text is looked up now and copied, so a later change of language does not alter help already
// attached.
void AddCatalogueQuickHelp(Widget w, long id, Widget field) {
  AddTextQuickHelp(w, GetMessage(id), field);
}

void AddTextQuickHelp(Widget w, const char *text, Widget field) {
  if (!w) return;
  // One record serves both registrations below and must outlive this call; it goes with the
  // widget. A second call for the same widget adds another record beside the first instead of
  // replacing it.
  auto *data = static_cast<USER_DATA *>(malloc(sizeof(USER_DATA)));
  if (!data) return;
  data->Qhelp_name = strdup(text ? text : "");
  data->Qhelp_widget = field;
  XtAddEventHandler(w, EnterWindowMask, False, QSetQuickhelp, data);
  XtAddCallback(w, XmNdestroyCallback, QDestroyQuickhelp, data);
}
