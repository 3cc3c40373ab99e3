// The attachment editor: the form attachment of one side of a designed
// widget (kind, offset, sibling, position), written into the side's record.
#include <Xm/ArrowB.h>
#include <Xm/DialogS.h>
#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Scale.h>
#include <Xm/Separator.h>
#include <Xm/TextF.h>
#include <Xm/XQuon.h>
#include <Xm/Xm.h>

#include <cstring>
#include <string>

#include "designer/visdialog.h"
#include "editors/propedit.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/msgbox.h"
#include "generator/gendialog.h"
#include "model/modelhelpers.h"
#include "model/records.h"
#include "shell/helppages.h"
#include "shell/services.h"
#include "types/manager.h"

namespace {

/* The editor's choice for a side without record (never stored). */
enum { ATTACH_SELF = 10 };

/* One open editor. */
struct AttachEditRec {
  Widget option, scale, field, list, sideLabel, fieldLabel;
  Widget buttons[7];
  // The kind picked in the menu; it reaches the record's Type when OkCb runs.
  int choice;
  // 0 left, 1 right, 2 top, 3 bottom; it indexes wid->Att and the tables of names, arrows and
  // resources, which keep that order.
  int side;
  // Borrowed: FreeCb frees the editor's record and leaves the WidRec alone.
  WidRec *wid;
  bool showing; /* the field shows a stored value: no typing rule applies */
};

/* The record of the edited side (it may change while the editor is open:
   OK unlinks it). */
AttRec *&Side(AttachEditRec *r) { return r->wid->Att[r->side]; }

XmString Text(long id) { return XmStringCreateLocalized(const_cast<char *>(GetMessage(id))); }

void SetLabel(Widget w, long id) {
  XmString s = Text(id);
  XtVaSetValues(w, XmNlabelString, s, nullptr);
  XmStringFree(s);
}

void Sensitive(Widget w, bool on) { XtSetSensitive(w, on ? True : False); }

/* Shows a stored position in the field as it is, a negative one too: what
   is shown is what OK keeps. */
void ShowPosition(AttachEditRec *r, int value) {
  std::string text = std::to_string(value);
  // Setting the text runs DigitsOnlyCb just as typing does; without the flag it would refuse the
  // minus sign of a stored -5 and with it the whole text.
  r->showing = true;
  XmTextFieldSetString(r->field, const_cast<char *>(text.c_str()));
  r->showing = false;
}

// Returns the field and its label to the sibling kinds. The number has to go, or OkCb would take a
// leftover "40" as the name of a sibling.
void LeavePositionMode(AttachEditRec *r) {
  if (r->choice != ATTACH_POSITION) return;
  XtVaSetValues(r->field, XmNeditable, False, nullptr);
  XmTextFieldSetString(r->field, const_cast<char *>(""));
  SetLabel(r->fieldLabel, VIS_ATTACH_WIDGET);
}

/* The sensitivities and field of one choice (the type-choice table). */
void Choose(AttachEditRec *r, int choice) {
  // Must come before r->choice changes at the end, as LeavePositionMode looks at the old kind.
  if (choice != ATTACH_POSITION) LeavePositionMode(r);
  switch (choice) {
    case ATTACH_SELF:
    case ATTACH_NONE:
      XmScaleSetValue(r->scale, 0);
      Sensitive(r->scale, false);
      Sensitive(r->list, false);
      Sensitive(r->field, false);
      break;
    case ATTACH_FORM:
    case ATTACH_OPPOSITE_FORM:
      Sensitive(r->scale, true);
      Sensitive(r->list, false);
      Sensitive(r->field, false);
      break;
    case ATTACH_WIDGET:
    case ATTACH_OPPOSITE_WIDGET:
      Sensitive(r->scale, true);
      Sensitive(r->list, true);
      Sensitive(r->field, true);
      // The field displays the sibling's name but takes no typing; names come from the list
      // through SelectWidgetCb.
      XtVaSetValues(r->field, XmNeditable, False, nullptr);
      break;
    case ATTACH_POSITION: {
      Sensitive(r->scale, true);
      Sensitive(r->list, false);
      Sensitive(r->field, true);
      XtVaSetValues(r->field, XmNeditable, True, nullptr);
      AttRec *a = Side(r);
      // The stored offset is shown again when the position kind is picked twice in a row; coming
      // from another kind, the field starts at 0.
      ShowPosition(r, r->choice == ATTACH_POSITION && a ? a->Offset : 0);
      SetLabel(r->fieldLabel, VIS_ATTACH_WIDGET_POSITION);
      break;
    }
    default:
      break;
  }
  r->choice = choice;
}

/* The option-menu buttons in menu order with their choices. */
const int kChoices[7] = {ATTACH_SELF,   ATTACH_NONE,   ATTACH_FORM,    ATTACH_OPPOSITE_FORM,
                         ATTACH_WIDGET, ATTACH_OPPOSITE_WIDGET, ATTACH_POSITION};

void ChoiceCb(Widget w, XtPointer client, XtPointer) {
  AttachEditRec *r = static_cast<AttachEditRec *>(client);
  for (int i = 0; i < 7; i++)
    if (r->buttons[i] == w) Choose(r, kChoices[i]);
}

/* Frees the side's record and leaves the side without attachment. */
void Unlink(AttachEditRec *r) {
  // A reference to the slot in the WidRec: setting it to null below empties the side itself, not a
  // local copy. The name belongs to the record and is freed before it.
  AttRec *&a = Side(r);
  if (!a) return;
  DbgFree(a->WidId, __FILE__, __LINE__);
  DbgFree(a, __FILE__, __LINE__);
  a = nullptr;
}

void Close(AttachEditRec *r) { QCloseDialog(r->option); }

// Writes the picked kind into the side's record or removes the record, then refreshes the display
// and closes. Here a is a copy of the pointer and dangles after Unlink, so the branches that
// unlink leave the switch without touching it again.
void OkCb(Widget, XtPointer client, XtPointer) {
  AttachEditRec *r = static_cast<AttachEditRec *>(client);
  AttRec *a = Side(r);
  int scale = 0;
  // One scale with two meanings: the offset for the form and widget kinds, the position for the
  // position kind.
  XmScaleGetValue(r->scale, &scale);
  bool recolour = true;
  switch (r->choice) {
    case ATTACH_FORM:
    case ATTACH_OPPOSITE_FORM:
      if (a) {
        a->Type = r->choice;
        a->Offset = scale;
      }
      break;
    case ATTACH_WIDGET:
    case ATTACH_OPPOSITE_WIDGET: {
      OwnedText text(TextFieldGetStringDup(r->field, __FILE__, __LINE__));
      // A widget attachment needs a sibling to refer to, so an empty field removes the attachment
      // instead. Unlink also copes with a missing record.
      if (!a || !QStringNonEmpty(text.get())) {
        Unlink(r);
        break;
      }
      DBG_REPLACE(&a->WidId, text.get());
      a->Type = r->choice;
      a->Offset = scale;
      break;
    }
    case ATTACH_NONE:
      if (a) a->Type = ATTACH_NONE;
      break;
    case ATTACH_POSITION:
      if (a) {
        a->Type = ATTACH_POSITION;
        // Here the offset comes from the field: the scale at 40 with "5" in the field stores
        // Position 40 and Offset 5.
        a->Position = scale;
        a->Offset = QTextGetInt(r->field);
      }
      break;
    // Also removes the blank record that Attachments_Create made for a side without one.
    case ATTACH_SELF:
      Unlink(r);
      break;
    // Reached when the record held a Type outside the menu and the user picked nothing, as
    // Attachments_Create copies such a Type into r->choice.
    default:
      Unlink(r);
      recolour = false;
      break;
  }
  // The display is refreshed once the record is settled and before Close, because destroying the
  // form frees r through FreeCb.
  if (recolour) VisDialog_ShowAttachments(r->wid);
  Close(r);
}

/* The live widget's resource for the side back to no attachment. */
void ResetLiveSide(AttachEditRec *r) {
  static const char *const kResources[4] = {XmNleftAttachment, XmNrightAttachment,
                                            XmNtopAttachment, XmNbottomAttachment};
  Widget live = r->wid->Live;
  if (live && IsLiveWidget(live, __FILE__, __LINE__))
    XtVaSetValues(live, kResources[r->side], XmATTACH_NONE, nullptr);
}

// Goes further than OK with the first menu entry, which removes the record but does not itself
// reset the live widget's resource. Without a record there is nothing to undo; the display is
// still refreshed and the dialog closed.
void AutomaticCb(Widget, XtPointer client, XtPointer) {
  AttachEditRec *r = static_cast<AttachEditRec *>(client);
  if (Side(r)) {
    ResetLiveSide(r);
    Unlink(r);
  }
  VisDialog_ShowAttachments(r->wid);
  Close(r);
}

void CancelCb(Widget w, XtPointer, XtPointer) { QCloseDialog(w); }

void HelpCb(Widget w, XtPointer, XtPointer) {
  Widget form = w;
  while (form && !XtIsSubclass(form, xmFormWidgetClass)) form = XtParent(form);
  ShowHelpPage("Widgets_positionieren.html", "#1234", form);
}

// Serves both a single and a double click in the list; the second call for the same item just sets
// the same name again. The list is sensitive for the two sibling kinds, where DigitsOnlyCb lets
// letters through.
void SelectWidgetCb(Widget, XtPointer client, XtPointer call) {
  AttachEditRec *r = static_cast<AttachEditRec *>(client);
  auto *cbs = static_cast<XmListCallbackStruct *>(call);
  if (!cbs || !cbs->item) return;
  char *text = nullptr;
  if (!XmStringGetLtoR(cbs->item, const_cast<char *>(XmFONTLIST_DEFAULT_TAG), &text) || !text)
    return;
  XmTextFieldSetString(r->field, text);
  AttRec *a = Side(r);
  if (a) DBG_REPLACE(&a->WidId, text);
  XtFree(text);
}

// Runs before a change is made. One wrong character refuses the whole insertion, so pasting "1a2"
// leaves the field as it was. Deleting brings no text and passes. A minus sign can thus be shown
// by ShowPosition but not typed.
void DigitsOnlyCb(Widget, XtPointer client, XtPointer call) {
  AttachEditRec *r = static_cast<AttachEditRec *>(client);
  auto *cbs = static_cast<XmTextVerifyCallbackStruct *>(call);
  if (r->showing || r->choice != ATTACH_POSITION || !cbs || !cbs->text || !cbs->text->ptr)
    return;
  for (int i = 0; i < cbs->text->length; i++)
    if (!strchr("0123456789", cbs->text->ptr[i])) {
      cbs->doit = False;
      return;
    }
}

void FreeCb(Widget, XtPointer client, XtPointer) {
  DbgFree(static_cast<AttachEditRec *>(client), __FILE__, __LINE__);
}

/* ---- building -------------------------------------------------------- */

Widget Label(Widget form, const char *name, long text) {
  XmString s = Text(text);
  Widget w = XtVaCreateManagedWidget(name, xmLabelWidgetClass, form, XmNlabelString, s, nullptr);
  XmStringFree(s);
  return w;
}

Widget Push(Widget form, long text, int left, XtCallbackProc cb, XtPointer data, Widget above) {
  XmString s = Text(text);
  // The buttons are 96 wide and start 112 apart, at 14, 126, 238 and 350, which leaves gaps of 16
  // and ends at 446 of the form's 464 pixels.
  Widget w = XtVaCreateManagedWidget(
      "pushButton", xmPushButtonWidgetClass, form, XmNlabelString, s, XmNwidth, 96, XmNheight, 36,
      XmNrecomputeSize, False, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, left,
      XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, above, XmNtopOffset, 10, nullptr);
  XmStringFree(s);
  XtAddCallback(w, XmNactivateCallback, cb, data);
  return w;
}

void Hint(Widget control, Widget line, long text) {
  QuickhelpAttach(control, line, GetMessage(text));
}

}  // namespace

// Answers the form, or null for a missing parent or widget, a side outside 0 to 3 or a failed
// allocation. Builds the controls, fills them from the side's record, lists the siblings and then
// pops the dialog up.
Widget Attachments_Create(Widget parent, WidRec *w, int side) {
  if (!parent || !w || side < 0 || side > 3) return nullptr;
  AttachEditRec *r = DBG_NEW(AttachEditRec);
  if (!r) return nullptr;
  r->side = side;
  r->wid = w;

  Widget shell = XtVaCreatePopupShell("form_Dialog", xmDialogShellWidgetClass, parent, XmNtitle,
                                      "Attach", XmNwidth, 464, XmNheight, 511, nullptr);
  Widget form = XtVaCreateWidget("form", xmFormWidgetClass, shell, XmNwidth, 464, XmNheight, 511,
                                 XmNautoUnmanage, False, XmNdialogStyle,
                                 XmDIALOG_FULL_APPLICATION_MODAL, nullptr);
  // From here the form owns r: its destruction frees it, whichever button closed the dialog.
  XtAddCallback(form, XmNdestroyCallback, FreeCb, r);

  static const long kSideNames[4] = {VIS_LEFT, VIS_RIGHT, VIS_TOP, VIS_BOTTOM};
  static const unsigned char kDirections[4] = {XmARROW_LEFT, XmARROW_RIGHT, XmARROW_UP,
                                               XmARROW_DOWN};
  Widget header = Label(form, "header", VIS_ATTPOS);
  XtVaSetValues(header, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 15, XmNleftAttachment,
                XmATTACH_FORM, XmNleftOffset, 20, nullptr);
  r->sideLabel = Label(form, "header", kSideNames[side]);
  XtVaSetValues(r->sideLabel, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 15,
                XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, header, XmNleftOffset, 10,
                nullptr);
  Widget arrow = XtVaCreateManagedWidget(
      "arrowButton", xmArrowButtonWidgetClass, form, XmNwidth, 41, XmNheight, 40,
      XmNmultiClick, XmMULTICLICK_DISCARD, XmNarrowDirection, kDirections[side],
      XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 5, XmNrightAttachment, XmATTACH_FORM,
      XmNrightOffset, 20, nullptr);
  Widget sep1 = XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, form,
                                        XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
                                        XmATTACH_FORM, XmNtopAttachment, XmATTACH_FORM,
                                        XmNtopOffset, 50, nullptr);

  Widget pulldown = XmCreatePulldownMenu(form, const_cast<char *>("OptionSubmenu"), nullptr, 0);
  // Must run parallel to kChoices: the label at i names the choice taken by button i.
  static const long kLabels[7] = {VIS_ATTACH_SELF,     VIS_ATTACH_NONE,
                                  VIS_ATTACH_FORM,     VIS_ATTACH_OPPOSITE_FORM,
                                  VIS_XmATTACH_WIDGET, VIS_ATTACH_OPPOSITE_WIDGET,
                                  VIS_ATTACH_POSITIONS};
  for (int i = 0; i < 7; i++) {
    XmString s = Text(kLabels[i]);
    r->buttons[i] = XtVaCreateManagedWidget("pushButton", xmPushButtonWidgetClass, pulldown,
                                            XmNlabelString, s, nullptr);
    XmStringFree(s);
    XtAddCallback(r->buttons[i], XmNactivateCallback, ChoiceCb, r);
  }
  XmString optionLabel = Text(VIS_ATTACHMENT);
  // The option menu uses up the six entries, so its left offset is set afterwards; enlarge the
  // array before adding another XtSetArg.
  Arg args[6];
  Cardinal n = 0;
  XtSetArg(args[n], XmNsubMenuId, pulldown); n++;
  XtSetArg(args[n], XmNlabelString, optionLabel); n++;
  XtSetArg(args[n], XmNtopAttachment, XmATTACH_WIDGET); n++;
  XtSetArg(args[n], XmNtopWidget, sep1); n++;
  XtSetArg(args[n], XmNtopOffset, 15); n++;
  XtSetArg(args[n], XmNleftAttachment, XmATTACH_FORM); n++;
  r->option = XmCreateOptionMenu(form, const_cast<char *>("rowColumn"), args, n);
  XmStringFree(optionLabel);
  XtVaSetValues(r->option, XmNleftOffset, 20, nullptr);
  XtManageChild(r->option);

  XmString offset = Text(VIS_OFFSET);
  r->scale = XtVaCreateManagedWidget(
      "scale", xmScaleWidgetClass, form, XmNtitleString, offset, XmNorientation, XmHORIZONTAL,
      XmNminimum, -1000, XmNmaximum, 1000, XmNshowValue, True, XmNvalue, 0, XmNscaleMultiple, 10,
      XmNwidth, 418, XmNheight, 69, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, r->option,
      XmNtopOffset, 5, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 20, nullptr);
  XmStringFree(offset);
  Widget selectLabel = Label(form, "label", VIS_SELECT_ITEM);
  XtVaSetValues(selectLabel, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, r->scale,
                XmNtopOffset, 20, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 20, nullptr);

  Widget line = XtVaCreateManagedWidget(
      "quickhelp", xmTextFieldWidgetClass, form, XmNeditable, False, XmNcursorPositionVisible,
      False, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
      XmNbottomAttachment, XmATTACH_FORM, nullptr);
  // The 90 pixels below hold the gap of 10, buttons 36 high and the help line, for which 44
  // remain.
  Widget sep2 = XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, form,
                                        XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
                                        XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM,
                                        XmNbottomOffset, 90, nullptr);
  Widget ok = Push(form, VIS_TAKE_CHANGES, 14, OkCb, r, sep2);
  Widget automatic = Push(form, VIS_DEFAULT, 126, AutomaticCb, r, sep2);
  Widget cancel = Push(form, CANCEL, 238, CancelCb, nullptr, sep2);
  Widget help = Push(form, HELP, 350, HelpCb, nullptr, sep2);

  // From here the layout grows upwards: the field sits on the separator, its label on the field,
  // and the list takes the height left between the two labels. The lower parts are therefore
  // created first.
  r->field = XtVaCreateManagedWidget(
      "textField", xmTextFieldWidgetClass, form, XmNeditable, False, XmNmaxLength, 256, XmNwidth,
      424, XmNheight, 31, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 20,
      XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, sep2, XmNbottomOffset, 10, nullptr);
  r->fieldLabel = Label(form, "label", VIS_ATTACH_WIDGET);
  XtVaSetValues(r->fieldLabel, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 20,
                XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, r->field, nullptr);
  n = 0;
  XtSetArg(args[n], XmNselectionPolicy, XmSINGLE_SELECT); n++;
  XtSetArg(args[n], XmNlistSizePolicy, XmCONSTANT); n++;
  XtSetArg(args[n], XmNwidth, 424); n++;
  XtSetArg(args[n], XmNheight, 125); n++;
  r->list = XmCreateScrolledList(form, const_cast<char *>("list"), args, n);
  // The list's parent is the scrolled window around it, and that is the form's child, so the
  // attachments go there.
  XtVaSetValues(XtParent(r->list), XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 20,
                XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 20, XmNtopAttachment,
                XmATTACH_WIDGET, XmNtopWidget, selectLabel, XmNbottomAttachment,
                XmATTACH_WIDGET, XmNbottomWidget, r->fieldLabel, nullptr);
  XtManageChild(r->list);
  XtAddCallback(r->list, XmNdefaultActionCallback, SelectWidgetCb, r);
  XtAddCallback(r->list, XmNsingleSelectionCallback, SelectWidgetCb, r);
  XtAddCallback(r->field, XmNmodifyVerifyCallback, DigitsOnlyCb, r);

  /* The record as it stands. */
  AttRec *&a = Side(r);
  if (a) {
    // Values outside the scale's range are shown as 0, a stored 1500 for example.
    XmScaleSetValue(r->scale, a->Offset >= -1000 && a->Offset <= 1000 ? a->Offset : 0);
    r->choice = a->Type;
    if (a->Type >= ATTACH_FORM && a->Type <= ATTACH_POSITION) {
      int type = a->Type;
      r->choice = 0;  // not yet in position mode: the field gets "0", then the offset
      Choose(r, type);
      if ((type == ATTACH_WIDGET || type == ATTACH_OPPOSITE_WIDGET) && a->WidId)
        XmTextFieldSetString(r->field, a->WidId);
      if (type == ATTACH_POSITION) {
        // In this kind the field shows the offset and the scale the position, so the scale value
        // set above is replaced: Offset 5 and Position 40 end as "5" in the field and 40 on the
        // scale.
        ShowPosition(r, a->Offset);
        if (a->Position >= -1000 && a->Position <= 1000) XmScaleSetValue(r->scale, a->Position);
      }
    }
  } else {
    // a refers to the slot in the WidRec, so the new record belongs to the side at once, and OkCb
    // and SelectWidgetCb have one to fill in.
    a = DBG_NEW(AttRec);
    r->choice = ATTACH_SELF;
    Sensitive(r->scale, false);
    Sensitive(r->list, false);
    Sensitive(r->field, false);
  }

  int count = 0;
  XmString *names = GetSiblingNameList(w, &count, side == 2 ? 1 : 0);
  if (names) {
    // The list copies the items, so the strings and then the array are freed here.
    XmListAddItems(r->list, names, count, 0);
    for (int i = 0; i < count; i++) XmStringFree(names[i]);
    DbgFree(names, __FILE__, __LINE__);
  }

  // The option menu displays the button named by XmNmenuHistory, found through kChoices. Setting
  // it runs no callback, which is why Choose was called directly above.
  int type = a ? a->Type : 0;
  if (type >= ATTACH_FORM && type <= ATTACH_POSITION) {
    for (int i = 0; i < 7; i++)
      if (kChoices[i] == type) XtVaSetValues(r->option, XmNmenuHistory, r->buttons[i], nullptr);
  } else {
    XtVaSetValues(r->option, XmNmenuHistory, r->buttons[0], nullptr);
    Sensitive(r->scale, false);
    Sensitive(r->list, false);
    Sensitive(r->field, false);
  }

  XtVaSetValues(r->scale, XmNscaleMultiple, 10, nullptr);
  SetDeleteWindowCb(form, shell, NoOpCb);
  // Managing the form pops the dialog up, so it waits until the children are in place and filled.
  XtManageChild(form);

  Hint(form, line, THE_SPACE);
  Hint(r->option, line, VIS_ATTACH_KINDS);
  // These belong to the first six menu entries in order; the loop bound below must match the
  // table's length.
  static const long kButtonHints[6] = {ATT_SELF_QH,    ATT_NONE_QH,      ATTACH_FORM_QH,
                                       ATTACH_OPP_FORM_QH, ATTACH_WIDGET_QH, ATTACH_OPP_WIDGET_QH};
  for (int i = 0; i < 6; i++) Hint(r->buttons[i], line, kButtonHints[i]);
  Hint(r->scale, line, ATTACH_SCALE_QH);
  Hint(ok, line, ATTACH_TAKE_CHANGES);
  Hint(automatic, line, VIS_AUTOMATIC_QH);
  Hint(help, line, ATTACH_HELP);
  Hint(arrow, line, VIS_ACTUAL_POSITION);
  Hint(line, line, THE_SPACE);
  Hint(r->list, line, VIS_WIDGET_LIST);
  Hint(r->field, line, ATTACH_ENTRY_QH);
  (void)cancel;
  return form;
}
