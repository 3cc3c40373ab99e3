// The event-handler editor: which project function handles which X events
// of a designed widget, with its client data and nonmaskable flag. The
// attribute dialog's event list shows one "name-mask" line per handler and
// is kept in step here.
#include <Xm/ArrowB.h>
#include <Xm/DialogS.h>
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/MessageB.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/SelectioB.h>
#include <Xm/Separator.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/XQuon.h>
#include <Xm/Xm.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editors/propedit.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/msgbox.h"
#include "foundation/texthelp.h"
#include "generator/gendialog.h"
#include "model/namecheck.h"
#include "model/project.h"
#include "model/records.h"
#include "shell/funcstore.h"
#include "shell/helppages.h"
#include "shell/queries.h"

namespace {

// One string that the toolkit's converter splits at the commas. The literals are joined by the
// compiler, so each line but the last needs its trailing comma, or two mask names would run
// together.
const char kMasks[] =
    "NoEventMask,KeyPressMask,KeyReleaseMask,ButtonPressMask,ButtonReleaseMask,EnterWindowMask,"
    "LeaveWindowMask,PointerMotionMask,PointerMotionHintMask,Button1MotionMask,"
    "Button2MotionMask,Button3MotionMask,Button4MotionMask,Button5MotionMask,ButtonMotionMask,"
    "KeymapStateMask,ExposureMask,VisibilityChangeMask,StructureNotifyMask,ResizeRedirectMask,"
    "SubstructureNotifyMask,SubstructureRedirectMask,FocusChangeMask,PropertyChangeMask,"
    "ColormapChangeMask,OwnerGrabButtonMask";

/* The editor opened last; one is open at a time. */
struct EventState {
  // Non-null means an editor is open, and EventDialog_Create then refuses to build another. It has
  // to be cleared whenever the window goes.
  Widget shell = nullptr;
  bool fresh = false;  // new mode
  // The list of the dialog that opened the editor. It may be destroyed while the editor is up, so
  // AppendLine and DeleteLine check it before use.
  Widget eventList = nullptr;
  WidRec *wid = nullptr;
  // Name and mask as they were at opening, which still find the old record after the fields have
  // changed; line is the list row as it was passed in.
  std::string name, mask, line;
  bool found = false;  // the record of name and mask existed at opening
  Widget nameField = nullptr, maskField = nullptr, ok = nullptr, dataField = nullptr;
  Widget trueToggle = nullptr, falseToggle = nullptr, handlerList = nullptr;
};
EventState g;

/* The window closed by the window manager. */
void ForgetCb(Widget form, XtPointer, XtPointer) {
  // Also runs when a parent window takes the editor along. Close clears the state before the
  // destroy callbacks run, and a new editor may be open by then; comparing the shell keeps the old
  // form from wiping the new editor's state.
  if (g.shell && XtParent(form) == g.shell) g = EventState{};
}

/* The editor goes; its state is forgotten at once. */
void Close() {
  // The shell is saved first because resetting the state clears it. Inside a callback Xt puts the
  // real destruction off until later, so the state must not keep pointing at a dying window.
  Widget shell = g.shell;
  g = EventState{};
  if (shell) XtDestroyWidget(shell);
}

std::string FieldText(Widget w) {
  OwnedText text(TextFieldGetStringDup(w, __FILE__, __LINE__));
  return text.get() ? text.get() : "";
}

/* The warning box of the editor with the catalogue text. */
void EventDialog_Message(long id) {
  Widget parent = g.shell ? g.shell : nullptr;
  if (!parent) return;
  XmString text = XmStringCreateLtoR(const_cast<char *>(GetMessageNl(id)),
                                     const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
  Arg args[5];
  Cardinal n = 0;
  XtSetArg(args[n], XmNmessageString, text); n++;
  XtSetArg(args[n], XmNdialogStyle, XmDIALOG_FULL_APPLICATION_MODAL); n++;
  XtSetArg(args[n], XmNnoResize, True); n++;
  XtSetArg(args[n], XmNwidth, 419); n++;
  XtSetArg(args[n], XmNheight, 174); n++;
  Widget box = XmCreateWarningDialog(parent, const_cast<char *>("messageBox1"), args, n);
  XmStringFree(text);
  XtVaSetValues(XtParent(box), XmNtitle, GetMessage(WARNING), nullptr);
  // Each message builds a new box, so both answers destroy its shell instead of only hiding it.
  // The editor underneath stays open for a correction.
  auto gone = [](Widget w, XtPointer, XtPointer) { XtDestroyWidget(XtParent(w)); };
  XtAddCallback(box, XmNokCallback, gone, nullptr);
  XtAddCallback(box, XmNcancelCallback, gone, nullptr);
  CloseBoxPresses(box, XmDIALOG_CANCEL_BUTTON);
  XtManageChild(box);
}

/* Splits the line at its first '-'; false when it cannot be split. */
bool DivideNameAndMask(const char *line, std::string *name, std::string *mask) {
  if (!line || !*line) {
    XtWarning("DivideNameAndMask: Eventname is NULL");
    return false;
  }
  // "OnKey-KeyPressMask" gives "OnKey" and "KeyPressMask". The first dash is enough, since neither
  // a C function name nor a mask name contains one.
  const char *dash = strchr(line, '-');
  if (!dash) return false;
  *name = std::string(line, dash - line);
  *mask = dash + 1;
  // Both outputs are already written at this point, even when the answer is false: "-KeyPressMask"
  // leaves an empty name and the mask. Without a dash they are untouched.
  return !name->empty() && !mask->empty();
}

// The reverse of DivideNameAndMask. The rows of the event list are found again by this exact text,
// so both have to keep the same format.
std::string Line(const std::string &name, const std::string &mask) { return name + "-" + mask; }

void AppendLine(Widget list, const std::string &line) {
  if (!list || !IsLiveWidget(list, __FILE__, __LINE__)) return;
  XmString s = XmStringCreateLocalized(const_cast<char *>(line.c_str()));
  // Position 0 means the end of the list.
  XmListAddItemUnselected(list, s, 0);
  XmStringFree(s);
}

void DeleteLine(Widget list, const std::string &line) {
  if (!list || !IsLiveWidget(list, __FILE__, __LINE__)) return;
  XmString s = XmStringCreateLocalized(const_cast<char *>(line.c_str()));
  int pos = XmListItemPos(list, s);
  // The test matters: XmListItemPos returns 0 for a missing row, and XmListDeletePos takes 0 as
  // the last row, so an unrelated handler's line would vanish.
  if (pos > 0) XmListDeletePos(list, pos);
  XmStringFree(s);
}

// Only the true toggle is asked, because the radio row keeps the two opposite.
bool TrueSet() { return XmToggleButtonGetState(g.trueToggle) == True; }

/* OK. */
void UpdateEvent(Widget, XtPointer, XtPointer) {
  // With name and mask unchanged the record is edited in place. Otherwise a new record is added
  // and, when editing, the old one is removed afterwards. A message box leaves the editor open
  // with its fields intact; the other paths close it.
  std::string name = FieldText(g.nameField), mask = FieldText(g.maskField);
  std::string data = FieldText(g.dataField);
  if (!g.fresh) {
    // The record is looked up again instead of being kept from opening time, because it may have
    // been removed in the meantime. If it was not found at opening, OK only warns and closes.
    EvRec *ev = g.found ? FindEventHandler(g.wid, g.name.c_str(), g.mask.c_str()) : nullptr;
    if (!ev) {
      XtWarning("UpdateEvent: Unable to find event");
      Close();
      return;
    }
    // Name and mask together identify a record. Sending an unchanged pair through AddEventHandler
    // would run into the record being edited and be reported as already existing.
    if (name == g.name && mask == g.mask) {
      DBG_REPLACE(&ev->Data, data.c_str());
      ev->CTD = TrueSet() ? 1 : 0;
      Close();
      return;
    }
  } else {
    if (name.empty()) {
      EventDialog_Message(EVENT_ERR_NO_NAME);
      return;
    }
    if (mask.empty()) {
      EventDialog_Message(EVENT_ERR_NO_MASK);
      return;
    }
  }
  // Adding comes before removing, so a refused pair costs nothing. If OnKey-KeyPressMask is
  // changed to OnKey-KeyReleaseMask and that pair exists, the result is 1, the message appears,
  // and the old record and its row are still there.
  int result = AddEventHandler(g.wid, QStringNonEmpty(const_cast<char *>(name.c_str())),
                               data.c_str(), QStringNonEmpty(const_cast<char *>(mask.c_str())),
                               TrueSet() ? 1 : 0);
  if (result == 1) {
    EventDialog_Message(EVENT_ERR_EXIST);
    return;
  }
  if (result == 2) {
    XtWarning("The Eventname or Eventmask is NULL");
    Close();
    return;
  }
  /* An empty client-data field is stored as an empty text. */
  if (EvRec *added = FindEventHandler(g.wid, name.c_str(), mask.c_str()))
    DBG_REPLACE(&added->Data, data.c_str());
  if (!g.fresh) {
    // The old row and record are addressed by the values saved at opening, not by the fields,
    // which hold the new pair by now.
    DeleteLine(g.eventList, g.line);
    RemoveEventHandler(g.wid, g.name.c_str(), g.mask.c_str());
  }
  // The new row goes to the end, so an edited handler whose name or mask changed moves to the
  // bottom of the list.
  AppendLine(g.eventList, Line(name, mask));
  Close();
}

void CancelCb(Widget, XtPointer, XtPointer) { Close(); }

// The record and the row are found through the editor's state, so Close, which clears that state,
// has to come last.
void DeleteConfirmCb(Widget w, XtPointer, XtPointer) {
  XtDestroyWidget(XtParent(w));
  RemoveEventHandler(g.wid, g.name.c_str(), g.mask.c_str());
  DeleteLine(g.eventList, g.line);
  Close();
}

void DeleteCancelCb(Widget w, XtPointer, XtPointer) { XtDestroyWidget(XtParent(w)); }

void DeleteCb(Widget, XtPointer, XtPointer) {
  if (g.fresh) return;
  // The box only asks. The deletion itself happens in DeleteConfirmCb, and a refusal leaves the
  // editor as it was.
  ShowMessageDialog(g.shell, QUESTION, GetMessageNl(EVENT_REALLY_DELETE), OK, DeleteConfirmCb,
                    CANCEL, DeleteCancelCb, 0, nullptr);
}

void HelpCb(Widget, XtPointer, XtPointer) { ShowHelpPage("Events.html", nullptr, nullptr); }

// Serves both the handler list and the mask list; the field to fill arrives as the client data.
// Those two fields cannot be typed into, so a selection is how the user changes them.
void ListSelectCb(Widget w, XtPointer field, XtPointer call) {
  auto *cbs = static_cast<XmListCallbackStruct *>(call);
  if (!cbs || !cbs->item) return;
  char *text = nullptr;
  // The conversion allocates the text, which is freed once the field has taken it over.
  if (!XmStringGetLtoR(cbs->item, const_cast<char *>(XmFONTLIST_DEFAULT_TAG), &text) || !text)
    return;
  XmTextFieldSetString(static_cast<Widget>(field), text);
  XtFree(text);
  (void)w;
}

void WidgetChosenCb(Widget box, XtPointer, XtPointer call) {
  auto *cbs = static_cast<XmSelectionBoxCallbackStruct *>(call);
  char *text = nullptr;
  if (cbs && cbs->value &&
      XmStringGetLtoR(cbs->value, const_cast<char *>(XmFONTLIST_DEFAULT_TAG), &text) && text) {
    // The chosen id replaces the whole client data instead of being inserted into it. The field is
    // null if the editor has closed since the box was opened.
    if (*text && g.dataField) XmTextFieldSetString(g.dataField, text);
    XtFree(text);
  }
  XtDestroyWidget(XtParent(box));
}

void WidgetListCancelCb(Widget box, XtPointer, XtPointer) { XtDestroyWidget(XtParent(box)); }

void PickWidgetCb(Widget, XtPointer, XtPointer) {
  int count = 0;
  XmString *ids = GetDialogWidgetIds(GetCurrentDialog(), &count);
  // With no widgets in the current dialog the arrow does nothing.
  if (!ids || count <= 0) return;
  SortXmStrings(ids, count);
  Widget box = ListSelectionApplyBox(g.shell, DIALOG_WIDGET_LIST, ids, count, OK, CANCEL, HELP,
                                     0, WidgetChosenCb, WidgetListCancelCb, nullptr, nullptr);
  for (int i = 0; i < count; i++) XmStringFree(ids[i]);
  // The strings are Motif's and the array comes from the Dbg allocator, so each kind needs its own
  // free call.
  DbgFree(ids, __FILE__, __LINE__);
  if (!box) return;
  Widget text = XmSelectionBoxGetChild(box, XmDIALOG_TEXT);
  // The text is made read-only so that only an id from the list can be picked; other client data
  // is typed into the editor's own field.
  if (text) XtVaSetValues(text, XmNeditable, False, XmNcursorPositionVisible, False, nullptr);
  Widget apply = XmSelectionBoxGetChild(box, XmDIALOG_APPLY_BUTTON);
  // Choosing an id closes the box, which leaves nothing for an Apply button to do.
  if (apply) XtUnmanageChild(apply);
}

/* The project's event-handler functions, sorted without regard to case. */
void FillHandlerList() {
  if (CountFuncsOfKind(2) <= 0) return;
  PrjRec *prj = GetCurrentProject();
  std::vector<std::string> names;
  for (int i = 0; prj && i < prj->FuncCount; i++) {
    // An entry whose Func_IE value is zero or whose code is missing is passed over.
    if (!prj->Func_IE || !prj->Func_IE[i] || !prj->FuncCode || !prj->FuncCode[i]) continue;
    char *name = GetFuncName(prj->FuncCode[i]);
    if (name) names.push_back(name);
    // GetFuncName's result is copied into names first, so it can be released on each round.
    DbgFree(name, __FILE__, __LINE__);
  }
  std::vector<char *> texts;
  // The pointers lead into the strings held by names. They are collected only once names is
  // complete, because a growing vector may move its strings, and names must stay unchanged until
  // the list has been filled.
  for (std::string &n : names) texts.push_back(&n[0]);
  std::sort(texts.begin(), texts.end(),
            [](char *a, char *b) { return CompareNoCase(&a, &b) < 0; });
  if (!texts.empty()) QListAddItems(g.handlerList, texts.data(), static_cast<int>(texts.size()));
}

/* ---- building -------------------------------------------------------- */

XmString Text(long id) { return XmStringCreateLocalized(const_cast<char *>(GetMessage(id))); }

Widget Label(Widget parent, const char *name, long id) {
  XmString s = Text(id);
  Widget w = XtVaCreateManagedWidget(name, xmLabelWidgetClass, parent, XmNlabelString, s, nullptr);
  XmStringFree(s);
  return w;
}

Widget ScrolledList(Widget form, const char *name, int x, Widget above) {
  Arg args[4];
  Cardinal n = 0;
  XtSetArg(args[n], XmNselectionPolicy, XmSINGLE_SELECT); n++;
  XtSetArg(args[n], XmNlistSizePolicy, XmCONSTANT); n++;
  XtSetArg(args[n], XmNwidth, 206); n++;
  XtSetArg(args[n], XmNheight, 228); n++;
  Widget list = XmCreateScrolledList(form, const_cast<char *>(name), args, n);
  // The attachments go on the scrolled window, the form's actual child. The same holds for widgets
  // placed below the list, which attach to XtParent of it.
  XtVaSetValues(XtParent(list), XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, x,
                XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, above, XmNtopOffset, 5, nullptr);
  XtManageChild(list);
  return list;
}

Widget Toggle(Widget parent, const char *name, long id) {
  XmString s = Text(id);
  Widget w = XtVaCreateManagedWidget(name, xmToggleButtonWidgetClass, parent, XmNlabelString, s,
                                     nullptr);
  XmStringFree(s);
  return w;
}

void Hint(Widget control, Widget line, long id) { QuickhelpAttach(control, line, GetMessage(id)); }

}  // namespace

// Mode 0 edits the handler named by item, any other mode starts a new one. Returns the managed
// form, or null when the parent or the widget record is missing or an editor is already open. The
// widget record is kept by pointer and must outlive the editor.
Widget EventDialog_Create(Widget parent, int mode, Widget list, WidRec *w, const char *item) {
  if (!parent || !w) return nullptr;
  if (g.shell) {
    /* One editor at a time: the open one comes to the front. */
    XRaiseWindow(XtDisplay(g.shell), XtWindow(g.shell));
    return nullptr;
  }
  // Starts from a blank state, so no field, name or found flag of an earlier editor carries over.
  g = EventState{};
  g.fresh = mode != 0;
  g.eventList = list;
  g.wid = w;
  if (!g.fresh && item) g.line = item;

  g.shell = XtVaCreatePopupShell("form1_Dialog", xmDialogShellWidgetClass, parent, XmNtitle,
                                 "Event", XmNwidth, 452, XmNheight, 521, nullptr);
  // The form stays unmanaged until everything is in it, so the children are laid out together and
  // the window appears complete.
  Widget form = XtVaCreateWidget("form1", xmFormWidgetClass, g.shell, XmNwidth, 452, XmNheight,
                                 521, XmNautoUnmanage, False, XmNdialogStyle, XmDIALOG_MODELESS,
                                 nullptr);
  XtAddCallback(form, XmNdestroyCallback, ForgetCb, nullptr);
  /* The window manager's close is Cancel: hidden, the editor would stand
     in for every later one. */
  InstallCloseHandler(g.shell, CancelCb, nullptr);

  Widget label1 = Label(form, "label1", EVENT_NAME);
  XtVaSetValues(label1, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 20, XmNleftAttachment,
                XmATTACH_FORM, XmNleftOffset, 10, nullptr);
  Widget label2 = Label(form, "label2", EVENT_TYPE);
  XtVaSetValues(label2, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 20, XmNleftAttachment,
                XmATTACH_FORM, XmNleftOffset, 236, nullptr);
  // Both fields are read-only: their values come from the lists below them or from the record
  // being edited.
  auto field = [&](const char *name, int x, Widget above) {
    return XtVaCreateManagedWidget(name, xmTextFieldWidgetClass, form, XmNeditable, False,
                                   XmNcursorPositionVisible, False, XmNmaxLength, 256, XmNwidth,
                                   206, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, x,
                                   XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, above,
                                   nullptr);
  };
  g.nameField = field("textField1", 10, label1);
  g.maskField = field("textField2", 236, label2);
  g.handlerList = ScrolledList(form, "list1", 10, g.nameField);
  Widget maskList = ScrolledList(form, "list2", 236, g.maskField);

  Widget frame = XtVaCreateManagedWidget(
      "frame1", xmFrameWidgetClass, form, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 10,
      XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 10, XmNtopAttachment, XmATTACH_WIDGET,
      XmNtopWidget, XtParent(g.handlerList), XmNtopOffset, 10, XmNheight, 121, nullptr);
  Widget title = Label(frame, "EVENT_CLIENT_DATA", EVENT_CLIENT_DATA);
  XtVaSetValues(title, XmNchildType, XmFRAME_TITLE_CHILD, nullptr);
  Widget inner = XtVaCreateManagedWidget("form", xmFormWidgetClass, frame, nullptr);
  Widget dataLabel = Label(inner, "label", CLIENT_DATA);
  // The labels end at 35 percent of the width and the controls start at 36, which keeps the two
  // rows in line.
  XtVaSetValues(dataLabel, XmNalignment, XmALIGNMENT_END, XmNleftAttachment, XmATTACH_FORM,
                XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, 35, XmNtopAttachment,
                XmATTACH_FORM, XmNtopOffset, 15, nullptr);
  g.dataField = XtVaCreateManagedWidget(
      "textField2", xmTextFieldWidgetClass, inner, XmNmaxLength, 256, XmNwidth, 230,
      XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, 36, XmNtopAttachment, XmATTACH_FORM,
      XmNtopOffset, 10, nullptr);
  // Attaching top and bottom to the opposite sides of the data field gives the arrow button the
  // field's height.
  Widget arrow = XtVaCreateManagedWidget(
      "arrowButton1", xmArrowButtonWidgetClass, inner, XmNarrowDirection, XmARROW_DOWN, XmNwidth,
      30, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, g.dataField, XmNtopAttachment,
      XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, g.dataField, XmNbottomAttachment,
      XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget, g.dataField, nullptr);
  Widget maskLabel = Label(inner, "label", CIENT_MASKABLE);
  XtVaSetValues(maskLabel, XmNalignment, XmALIGNMENT_END, XmNleftAttachment, XmATTACH_FORM,
                XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, 35, XmNtopAttachment,
                XmATTACH_WIDGET, XmNtopWidget, g.dataField, XmNtopOffset, 15, nullptr);
  // Radio behaviour makes the two toggles exclusive. The row is managed only after both are in it.
  Widget radio = XtVaCreateWidget("rowColumn1", xmRowColumnWidgetClass, inner, XmNorientation,
                                  XmHORIZONTAL, XmNradioBehavior, True, XmNleftAttachment,
                                  XmATTACH_POSITION, XmNleftPosition, 36, XmNtopAttachment,
                                  XmATTACH_WIDGET, XmNtopWidget, g.dataField, XmNtopOffset, 5,
                                  nullptr);
  g.trueToggle = Toggle(radio, "toggleButton1", EVENT_TRUE);
  g.falseToggle = Toggle(radio, "toggleButton2", EVENT_FALSE);
  XtManageChild(radio);

  Widget buttons[4];
  // Labels and actions run in parallel, and the code below relies on the order: index 0 is OK, 1
  // Cancel, 2 Delete. A new button has to go into both arrays and must not shift these.
  const long labels[4] = {OK, CANCEL, EVENT_DELETE, HELP};
  const XtCallbackProc actions[4] = {UpdateEvent, CancelCb, DeleteCb, HelpCb};
  for (int i = 0; i < 4; i++) {
    XmString s = Text(labels[i]);
    // The left offsets come to 10, 120, 230 and 340. The last button therefore ends at 340 + 104 =
    // 444, just inside the window's 452.
    buttons[i] = XtVaCreateManagedWidget(
        "Push", xmPushButtonWidgetClass, form, XmNlabelString, s, XmNwidth, 104, XmNheight, 29,
        XmNrecomputeSize, False, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 10 + 110 * i,
        XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, frame, XmNtopOffset, 20, nullptr);
    XmStringFree(s);
    XtAddCallback(buttons[i], XmNactivateCallback, actions[i], nullptr);
  }
  g.ok = buttons[0];
  // The read-only line along the bottom edge, passed to the Hint calls below as the place for the
  // quick help.
  Widget line = XtVaCreateManagedWidget(
      "textField3", xmTextFieldWidgetClass, form, XmNeditable, False, XmNcursorPositionVisible,
      False, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
      XmNbottomAttachment, XmATTACH_FORM, nullptr);

  XtAddCallback(g.handlerList, XmNsingleSelectionCallback, ListSelectCb, g.nameField);
  XtAddCallback(maskList, XmNsingleSelectionCallback, ListSelectCb, g.maskField);
  XtAddCallback(arrow, XmNactivateCallback, PickWidgetCb, nullptr);

  /* The mask names through the toolkit's string-table conversion. */
  XrmValue from = {sizeof kMasks, const_cast<char *>(kMasks)};
  XmStringTable table = nullptr;
  // With an address supplied, the converter stores its result, a table pointer, directly in table.
  // The size must be that of the pointer, not of the table.
  XrmValue to = {sizeof table, reinterpret_cast<XPointer>(&table)};
  if (XtConvertAndStore(maskList, XmRString, &from, XmRXmStringTable, &to) && table) {
    // The table ends with a null entry, so the count is found by walking to it.
    int count = 0;
    while (table[count]) count++;
    XmListAddItems(maskList, table, count, 0);
  }
  FillHandlerList();

  if (g.fresh) {
    // A handler that does not exist yet cannot be deleted; DeleteCb checks the mode as well.
    XtSetSensitive(buttons[2], False);
    XmToggleButtonSetState(g.falseToggle, True, True);
  } else if (DivideNameAndMask(item, &g.name, &g.mask)) {
    // When the lookup fails the window still opens, with empty name and mask fields. The found
    // flag stays false, which makes a later OK warn and close without changing the project.
    EvRec *ev = FindEventHandler(w, g.name.c_str(), g.mask.c_str());
    if (!ev) {
      XtWarning("Unable to find the selected event");
    } else {
      g.found = true;
      XmTextFieldSetString(g.nameField, const_cast<char *>(g.name.c_str()));
      XmTextFieldSetString(g.maskField, const_cast<char *>(g.mask.c_str()));
      // A record without client data leaves the field empty.
      if (ev->Data) XmTextFieldSetString(g.dataField, ev->Data);
      XmToggleButtonSetState(ev->CTD ? g.trueToggle : g.falseToggle, True, True);
    }
  } else if (item && *item) {
    XtWarning("Unable to find the eventname/eventmask");
  }

  // Managing the form pops up the dialog shell, so the fields and toggles are set before this.
  XtManageChild(form);
  Hint(form, line, EVENT_DIALOG_QH);
  Hint(inner, line, EVENT_DIALOG_QH);
  Hint(g.trueToggle, line, EVENT_TRUE_QH);
  Hint(g.falseToggle, line, EVENT_FALSE_QH);
  Hint(g.dataField, line, CLIENT_DATA_QH);
  Hint(arrow, line, SHOW_WIDLIST_QH);
  Hint(g.handlerList, line, EVENT_NAME_LIST_QH);
  Hint(maskList, line, EVENT_TYPE_LIST_QH);
  Hint(g.nameField, line, EVENT_NAME_QH);
  Hint(g.maskField, line, EVENT_TYPE_QH);
  Hint(buttons[0], line, EVENT_OK_QH);
  Hint(buttons[1], line, EVENT_CANCEL_QH);
  Hint(buttons[2], line, EVENT_DELETE_QH);
  return form;
}
