/*
 * Builds the options dialog from Motif widgets, fills it from the current project and writes the
 * values back on OK. The value widgets are kept in file-wide pointers that creation sets, the
 * callbacks read and the form's destroy callback clears, so they serve one dialog at a time.
 * Creation gives the controls default values first, then lays the project's options over them, and
 * manages the form only when the controls hold their values.
 */
#include "shell/prjoptions.h"

#include "foundation/catalogue.h"
#include "foundation/quickhelp.h"
#include "foundation/windows.h"
#include "model/project.h"
#include "model/records.h"
#include "shell/autosave.h"
#include "shell/helppages.h"

#include <Xm/DialogS.h>
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/LabelG.h>
#include <Xm/Meter.h>
#include <Xm/PushB.h>
#include <Xm/PushBG.h>
#include <Xm/RowColumn.h>
#include <Xm/SeparatoG.h>
#include <Xm/Separator.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/XQuon.h>
#include <cstdlib>
#include <cstring>

namespace {

/* The value controls of the open dialog. */
Widget g_meter = nullptr;
Widget g_rubber = nullptr;
Widget g_toolbox = nullptr;
Widget g_refresh = nullptr;
Widget g_fvwm = nullptr;
Widget g_on = nullptr;
Widget g_off = nullptr;

// Builds a new compound string from a catalogue message. The caller frees it once the widget has
// been given it, as the widget keeps its own copy.
XmString Text(long id) {
  return XmStringCreateLtoR(const_cast<char *>(GetMessage(id)),
                            const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
}

// Each toggle hangs below the widget passed as above, so the toggles must be created from top to
// bottom, and one put in between means passing another neighbour to the next.
Widget Toggle(Widget form, long id, Boolean set, Widget above, int offset) {
  XmString label = Text(id);
  Widget t = XtVaCreateManagedWidget(
      "Toggle", xmToggleButtonWidgetClass, form, XmNlabelString, label, XmNalignment,
      XmALIGNMENT_BEGINNING, XmNset, set, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 20,
      XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, above, XmNtopOffset, offset, nullptr);
  XmStringFree(label);
  return t;
}

Widget PushAt(WidgetClass cls, Widget form, long id, Position x, Position y) {
  XmString label = Text(id);
  Widget b = XtVaCreateManagedWidget("pushButton", cls, form, XmNlabelString, label, XmNx, x,
                                     XmNy, y, XmNwidth, 92, XmNheight, 32, nullptr);
  XmStringFree(label);
  return b;
}

// Held at the left, right and top edges of the form; y is the distance from the form's top edge,
// not from the widget before it.
Widget SeparatorAt(WidgetClass cls, const char *name, Widget form, Position y) {
  return XtVaCreateManagedWidget(name, cls, form, XmNleftAttachment, XmATTACH_FORM,
                                 XmNrightAttachment, XmATTACH_FORM, XmNtopAttachment,
                                 XmATTACH_FORM, XmNtopOffset, y, XmNmargin, 0, nullptr);
}

// Reduces the toggle state to 0 or 1 for the int fields of the options record.
int Flag(Widget toggle) { return XmToggleButtonGetState(toggle) ? 1 : 0; }

void Forget() {
  g_meter = g_rubber = g_toolbox = g_refresh = g_fvwm = g_on = g_off = nullptr;
}

// Runs when the form is destroyed, by whatever way the dialog closes, so that no pointer to a dead
// widget stays behind.
void ForgetCb(Widget, XtPointer, XtPointer) { Forget(); }

}  // namespace

void AutosaveSwitchCb(Widget w, XtPointer, XtPointer) {
  // One callback on the On toggle is enough: in a radio box, choosing Off also changes On and so
  // calls this with the state False.
  if (g_meter) XtSetSensitive(g_meter, XmToggleButtonGetState(w));
}

void ProjectOptionsOkCb(Widget w, XtPointer shell, XtPointer) {
  PrjRec *prj = GetCurrentProject();
  // Used when there is no meter to ask; it equals the value the meter is created with.
  int minutes = 5;
  if (g_meter) XtVaGetValues(g_meter, XsNvalue, &minutes, nullptr);
  // With no options record to write to, the dialog still closes but nothing is stored.
  if (!prj || !prj->Options) {
    QCloseDialog(w);
    return;
  }
  PrjOptions *opt = prj->Options;
  // The dialog has no control for these four fields; each OK overwrites them with the same fixed
  // values, whatever the project held before.
  opt->UseLXquon = 1;
  opt->Debug = 1;
  opt->USeG = 0;
  opt->MaSt = 6;
  opt->TBOpen = Flag(g_toolbox);
  opt->SimpleB = Flag(g_rubber);
  opt->Refr = Flag(g_refresh);
  opt->UseFvwmWorkaround = Flag(g_fvwm);
  opt->SaveTime = minutes;
  int on = Flag(g_on);
  // Must be worked out before AutoSaveOn is overwritten. Old 0 and new 1 gives true and arms the
  // timer; old 1 and new 1 gives false, so a second OK with autosave on arms no further timer.
  // SaveTime is already stored by then, so the record passed on holds the new interval.
  bool switched_on = on && !opt->AutoSaveOn;
  opt->AutoSaveOn = on;
  /* Switching autosave on arms the one autosave timer for one interval. */
  if (switched_on) ArmAutosaveTimer(GetMainWindow(), prj);
  // Destroying the shell takes the form with it, which runs ForgetCb. Xt completes the destruction
  // only after this callback has returned.
  XtDestroyWidget(static_cast<Widget>(shell));
}

void ProjectOptionsCancelCb(Widget, XtPointer shell, XtPointer) {
  XtDestroyWidget(static_cast<Widget>(shell));
}

Widget ProjectOptions_Create(Widget parent) {
  if (!parent) return nullptr;
  Widget shell = XtVaCreatePopupShell("Dynamic_Dialog", xmDialogShellWidgetClass, parent,
                                      XmNtitle, "OptionMenu", XmNwidth, 366, XmNheight, 448,
                                      nullptr);
  // Created unmanaged so that nothing shows while the dialog is being built. With autoUnmanage
  // left on, Motif would take the form down at a button press by itself; here the callbacks decide
  // when it closes.
  Widget form = XtVaCreateWidget("Dynamic", xmFormWidgetClass, shell, XmNwidth, 366, XmNheight,
                                 448, XmNdialogStyle, XmDIALOG_FULL_APPLICATION_MODAL,
                                 XmNautoUnmanage, False, XmNnoResize, True, nullptr);
  XtAddCallback(form, XmNdestroyCallback, ForgetCb, nullptr);

  XmString text = Text(OPTIONS_HEADER);
  XtVaCreateManagedWidget("header", xmLabelWidgetClass, form, XmNlabelString, text, XmNx, 18,
                          XmNy, 16, XmNalignment, XmALIGNMENT_CENTER, nullptr);
  XmStringFree(text);
  Widget top = SeparatorAt(xmSeparatorGadgetClass, "Separator", form, 48);
  // The chain starts 15 pixels below the separator, and each further toggle follows 5 pixels below
  // the one before. The states given here hold when there is no project or it has no options.
  g_rubber = Toggle(form, OPTIONS_SMALL_RUBBER, False, top, 15);
  g_toolbox = Toggle(form, OPTIONS_TOOLBOX, True, g_rubber, 5);
  g_refresh = Toggle(form, OPTIONS_REFRESH, True, g_toolbox, 5);
  g_fvwm = Toggle(form, OPTIONS_FVWM_WORKAROUND, False, g_refresh, 5);
  SeparatorAt(xmSeparatorWidgetClass, "separator1", form, 215);

  Widget frame = XtVaCreateManagedWidget("frame1", xmFrameWidgetClass, form, XmNx, 12, XmNy, 245,
                                         XmNwidth, 168, XmNheight, 100, XmNshadowType,
                                         XmSHADOW_ETCHED_OUT, nullptr);
  text = Text(AUTOSAVE_ON);
  XtVaCreateManagedWidget("AUTOSAVE_ON", xmLabelGadgetClass, frame, XmNlabelString, text,
                          XmNchildType, XmFRAME_TITLE_CHILD, XmNchildVerticalAlignment,
                          XmALIGNMENT_CENTER, nullptr);
  XmStringFree(text);
  // Shared by the radio box and the meter, with n set back to 0 in between. Both use all four
  // entries, so a further resource needs a larger array.
  Arg args[4];
  Cardinal n = 0;
  XtSetArg(args[n], XmNorientation, XmVERTICAL); ++n;
  XtSetArg(args[n], XmNmarginHeight, 10); ++n;
  XtSetArg(args[n], XmNresizeWidth, False); ++n;
  XtSetArg(args[n], XmNresizeHeight, False); ++n;
  // The XmCreate functions return an unmanaged widget, so the box is managed separately, after
  // both toggles are in it.
  Widget radio = XmCreateRadioBox(frame, const_cast<char *>("rowColumn"), args, n);
  text = Text(SAVE_ON);
  g_on = XtVaCreateManagedWidget("toggleButton1", xmToggleButtonWidgetClass, radio,
                                 XmNlabelString, text, nullptr);
  XmStringFree(text);
  text = Text(SAVE_OFF);
  g_off = XtVaCreateManagedWidget("toggleButton1", xmToggleButtonWidgetClass, radio,
                                  XmNlabelString, text, nullptr);
  XmStringFree(text);
  XtManageChild(radio);

  n = 0;
  XtSetArg(args[n], XmNx, 220); ++n;
  XtSetArg(args[n], XmNy, 235); ++n;
  XtSetArg(args[n], XmNwidth, 114); ++n;
  XtSetArg(args[n], XmNheight, 108); ++n;
  g_meter = XsCreateMeter(form, const_cast<char *>("meter"), args, n);
  XmString unit = XmStringCreateLocalized(const_cast<char *>("min"));
  // The interval runs from 2 to 20 minutes and starts at 5, which the project's SaveTime replaces
  // further down.
  XtVaSetValues(g_meter, XsNminimum, 2, XsNmaximum, 20, XsNvalue, 5, XsNgraduation, 2,
                XsNsubGraduation, 1, XsNscaleAngle, 270, XsNunitLegend, unit, nullptr);
  XmStringFree(unit);
  XtManageChild(g_meter);

  SeparatorAt(xmSeparatorGadgetClass, "Separator", form, 360);
  Widget ok = PushAt(xmPushButtonWidgetClass, form, OK, 13, 371);
  XtVaSetValues(ok, XmNshowAsDefault, 1, nullptr);
  Widget cancel = PushAt(xmPushButtonWidgetClass, form, CANCEL, 136, 376);
  Widget help = PushAt(xmPushButtonGadgetClass, form, HELP, 254, 376);
  // The line at the bottom of the form where the quick help texts registered at the end are shown.
  Widget field = XtVaCreateManagedWidget(
      "textField1", xmTextFieldWidgetClass, form, XmNleftAttachment, XmATTACH_FORM,
      XmNrightAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM, XmNy, 417,
      XmNmaxLength, 256, XmNcursorPositionVisible, False, nullptr);

  XtAddCallback(ok, XmNactivateCallback, ProjectOptionsOkCb, shell);
  XtAddCallback(cancel, XmNactivateCallback, ProjectOptionsCancelCb, shell);
  // Closing the window from its frame is handled as Cancel, so nothing is stored.
  QAddDeleteWindowCallback(shell, ProjectOptionsCancelCb, shell);
  XtAddCallback(help, XmNactivateCallback, HelpPageCb,
                const_cast<char *>("Hautpdialog.html#2089"));
  XtAddCallback(g_on, XmNvalueChangedCallback, AutosaveSwitchCb, nullptr);

  // The states are set with notify False, so AutosaveSwitchCb does not run; the meter's
  // sensitivity therefore has to be set here as well.
  if (PrjRec *prj = GetCurrentProject()) {
    if (PrjOptions *opt = prj->Options) {
      XmToggleButtonSetState(g_toolbox, opt->TBOpen ? True : False, False);
      XmToggleButtonSetState(g_rubber, opt->SimpleB ? True : False, False);
      XmToggleButtonSetState(g_refresh, opt->Refr ? True : False, False);
      XmToggleButtonSetState(g_fvwm, opt->UseFvwmWorkaround ? True : False, False);
      XmToggleButtonSetState(g_on, opt->AutoSaveOn ? True : False, False);
      // Set as the opposite of On, so that exactly one of the two radio buttons is lit: AutoSaveOn
      // 1 gives On True and Off False.
      XmToggleButtonSetState(g_off, opt->AutoSaveOn ? False : True, False);
      XtVaSetValues(g_meter, XsNvalue, opt->SaveTime, nullptr);
      XtSetSensitive(g_meter, opt->AutoSaveOn ? True : False);
    }
  }
  // Managing the child of a dialog shell pops the dialog up, so this comes after the values are in
  // place.
  XtManageChild(form);

  AddCatalogueQuickHelp(form, EMPTY, field);
  AddCatalogueQuickHelp(g_on, AUTOSAVE_ON_QH, field);
  AddCatalogueQuickHelp(ok, OPTIONS_OK_QH, field);
  AddCatalogueQuickHelp(cancel, OPTIONS_CANCEL_QH, field);
  AddCatalogueQuickHelp(g_meter, AUTOSAVE_METER, field);
  AddCatalogueQuickHelp(g_rubber, OPTIONS_SMALL_RUBBER_QH, field);
  AddCatalogueQuickHelp(g_toolbox, OPTIONS_TOOLBOX_QH, field);
  AddCatalogueQuickHelp(g_refresh, OPTIONS_REFRESH_QH, field);
  AddCatalogueQuickHelp(g_fvwm, OPTIONS_FVWM_QH, field);
  return form;
}
