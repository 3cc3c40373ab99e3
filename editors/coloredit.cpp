#include "editors/coloredit.h"

#include "editors/resedit.h"
#include "foundation/animmsg.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/msgbox.h"
#include "foundation/texthelp.h"
#include "foundation/uihelpers.h"
#include "shell/appres.h"

#include <Xm/DialogS.h>
#include <Xm/DrawingA.h>
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/Separator.h>
#include <Xm/TextF.h>

#include <string>
#include <unistd.h>

#define AT __FILE__, __LINE__

namespace {

/* Where Debian keeps the X colour database. */
const char kDebianRgbPath[] = "/usr/share/X11/rgb.txt";

/* The remembered colour editor and its controls. */
Widget g_form = nullptr;
Widget g_preview = nullptr;
Widget g_nameField = nullptr;
Widget g_ok = nullptr;

bool Live(Widget w) { return w && IsLiveWidget(w, AT); }

XmString Plain(const char *text) {
  return XmStringCreate(const_cast<char *>(text ? text : ""),
                        const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
}

void ShowColour(const char *name) {
  if (Live(g_nameField)) XmTextFieldSetString(g_nameField, const_cast<char *>(name ? name : ""));
  if (name && *name && Live(g_preview))
    XtVaSetValues(g_preview, XmNbackground, AllocNamedColor(name), nullptr);
}

void ShowCurrent(const char *value) {
  if (value && *value) ShowColour(value);
}

void NormalCursorOnResourceEditor() {
  if (Widget form = ResEdit_GetForm()) SetNormalCursor(form);
}

void SelectCb(Widget list, XtPointer, XtPointer call) {
  auto *cbs = static_cast<XmListCallbackStruct *>(call);
  if (!cbs || !XmListPosSelected(list, cbs->item_position)) {
    if (Live(g_nameField)) XmTextFieldSetString(g_nameField, const_cast<char *>(""));
    return;
  }
  ShowColour(XmStringPlainText(cbs->item).c_str());
}

void DefaultActionCb(Widget list, XtPointer, XtPointer call) {
  auto *cbs = static_cast<XmListCallbackStruct *>(call);
  if (!cbs || !XmListPosSelected(list, cbs->item_position)) {
    if (Live(g_nameField)) XmTextFieldSetString(g_nameField, const_cast<char *>(""));
    return;
  }
  if (Live(g_nameField))
    XmTextFieldSetString(g_nameField, const_cast<char *>(XmStringPlainText(cbs->item).c_str()));
  UpdateMainDisplay();
  if (Live(g_ok)) XtCallActionProc(g_ok, "ArmAndActivate", cbs->event, nullptr, 0);
}

void OkCb(Widget, XtPointer valueField, XtPointer call) {
  NormalCursorOnResourceEditor();
  char *name = Live(g_nameField) ? XmTextFieldGetString(g_nameField) : nullptr;
  auto field = static_cast<Widget>(valueField);
  if (Live(field)) XmTextFieldSetString(field, name ? name : const_cast<char *>(""));
  XtFree(name);
  ColorEditor_Hide();
  UpdateMainDisplay();
  XEvent *event = call ? static_cast<XmAnyCallbackStruct *>(call)->event : nullptr;
  if (Widget take = ResEdit_GetTakeButton())
    XtCallActionProc(take, "ArmAndActivate", event, nullptr, 0);
}

void CancelCb(Widget, XtPointer, XtPointer) {
  NormalCursorOnResourceEditor();
  ColorEditor_Hide();
}

void GoneCb(Widget w, XtPointer, XtPointer) {
  if (w == g_form) ColorEditor_Forget();
}

Widget Button(Widget form, long id, int x, int y) {
  XmString label = Plain(GetMessage(id));
  Widget b = XtVaCreateManagedWidget("pushButton", xmPushButtonWidgetClass, form, XmNlabelString,
                                     label, XmNx, x, XmNy, y, XmNwidth, 120, XmNheight, 33,
                                     nullptr);
  XmStringFree(label);
  return b;
}

Widget Separator(Widget form, int y) {
  return XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, form, XmNleftAttachment,
                                 XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
                                 XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, y, nullptr);
}

void FillList(Widget list, const char *path) {
  if (!CheckAccess(g_form, path, R_OK, 1)) {
    XtWarning(path);
    XtWarning("Colordat not found!");
    return;
  }
  int count = 0;
  XmString *names = ReadIdentifierList(path, &count);
  if (names && count > 0) XmListAddItemsUnselected(list, names, count, 0);
  XtAddEventHandler(list, KeyPressMask, False, ListSortKeyCb, nullptr);
  FreeXmStringArray(names, count);
  DBG_FREE(names);
}

Widget Build(Widget parent, Widget valueField, const char *path) {
  Arg args[3];
  Cardinal n = 0;
  XtSetArg(args[n], XmNtitle, "Color Editor"); n++;
  XtSetArg(args[n], XmNwidth, 358); n++;
  XtSetArg(args[n], XmNheight, 462); n++;
  Widget shell = XmCreateDialogShell(parent, const_cast<char *>("form_Dialog"), args, n);
  Widget form = XtVaCreateWidget("form", xmFormWidgetClass, shell, XmNwidth, 358, XmNheight, 462,
                                 XmNautoUnmanage, False, XmNresizePolicy, XmRESIZE_NONE,
                                 XmNdialogStyle, XmDIALOG_FULL_APPLICATION_MODAL, nullptr);
  g_form = form;
  XtAddCallback(form, XmNdestroyCallback, GoneCb, nullptr);

  XmString label = Plain(GetMessage(CURRENT_COLOR));
  XtVaCreateManagedWidget("label", xmLabelWidgetClass, form, XmNlabelString, label, XmNx, 20,
                          XmNy, 20, nullptr);
  XmStringFree(label);
  Widget frame = XtVaCreateManagedWidget("frame", xmFrameWidgetClass, form, XmNshadowType,
                                         XmSHADOW_IN, XmNx, 358 - 20 - 162, XmNy, 10, XmNwidth,
                                         162, XmNheight, 40, nullptr);
  Widget inner = XtVaCreateManagedWidget("form", xmFormWidgetClass, frame, nullptr);
  g_preview = XtVaCreateManagedWidget(
      "drawingArea", xmDrawingAreaWidgetClass, inner, XmNwidth, 148, XmNheight, 26,
      XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 2, XmNrightAttachment, XmATTACH_FORM,
      XmNrightOffset, 2, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 2, XmNbottomAttachment,
      XmATTACH_FORM, XmNbottomOffset, 2, nullptr);
  Separator(form, 60);

  n = 0;
  XtSetArg(args[n], XmNselectionPolicy, XmSINGLE_SELECT); n++;
  XtSetArg(args[n], XmNlistSizePolicy, XmCONSTANT); n++;
  Widget list = XmCreateScrolledList(form, const_cast<char *>("list"), args, n);
  XtVaSetValues(XtParent(list), XmNx, 20, XmNy, 72, XmNwidth, 318, XmNheight, 264, nullptr);
  XtManageChild(list);
  g_nameField = XtVaCreateManagedWidget("textField", xmTextFieldWidgetClass, form, XmNx, 20, XmNy,
                                        348, XmNwidth, 318, XmNmaxLength, 256, XmNeditable, False,
                                        XmNcursorPositionVisible, False, nullptr);
  Separator(form, 462 - 60);
  g_ok = Button(form, OK, 20, 415);
  Widget cancel = Button(form, CANCEL, 358 - 20 - 120, 415);

  XtAddCallback(g_ok, XmNactivateCallback, OkCb, valueField);
  XtAddCallback(cancel, XmNactivateCallback, CancelCb, nullptr);
  XtAddCallback(list, XmNsingleSelectionCallback, SelectCb, nullptr);
  XtAddCallback(list, XmNdefaultActionCallback, DefaultActionCb, nullptr);
  FillList(list, path);
  return form;
}

}  // namespace

const char *ColorEditor_DatabasePath(void) {
  const char *path = GetRgbPath();
  if (path && *path && access(path, F_OK) == 0) return path;
  if (access(kDebianRgbPath, F_OK) == 0) return kDebianRgbPath;
  return nullptr;
}

Widget ColorEditor_Create(Widget parent, Widget valueField, const char *value) {
  const char *path = ColorEditor_DatabasePath();
  if (!path) {
    ShowMessageDialog(parent, ERROR, GetMessageNl(COLOR_NO_RGB), OK, nullptr, 0, nullptr, 0,
                      nullptr);
    NormalCursorOnResourceEditor();
    return nullptr;
  }
  if (g_form) {
    if (Live(g_form)) {
      XtManageChild(g_form);
      ShowCurrent(value);
      return g_form;
    }
    XtWarning("Color toplevel is trashed");
    ColorEditor_Forget();
  }
  std::string file = path;
  Widget form = Build(parent, valueField, file.c_str());
  ShowCurrent(value);
  XtManageChild(form);
  return form;
}

void ColorEditor_Forget(void) {
  g_form = nullptr;
  g_preview = nullptr;
  g_nameField = nullptr;
  g_ok = nullptr;
}

void ColorEditor_Hide(void) {
  if (Live(g_form)) XtUnmanageChild(g_form);
}
