/*
 * Lets the user pick a colour name from the X colour database and hands it to the resource editor.
 * ColorEditor_Create finds the database, then shows the remembered form again or builds one. A
 * choice in the list goes into the name field and, on a single click, the preview; OK copies the
 * field into the caller's value field, hides the form and presses the resource editor's take
 * button. The widget pointers are shared by the callbacks and dropped together once the form is
 * destroyed.
 */
#include "editors/coloredit.h"

#include "editors/editkit.h"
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
// These three are children of g_form and die with it, so they are used through Live or together
// with a form known to exist.
Widget g_preview = nullptr;
Widget g_nameField = nullptr;
Widget g_ok = nullptr;

// The null test comes first, so IsLiveWidget is asked only about pointers that were once set.
bool Live(Widget w) { return w && IsLiveWidget(w, AT); }

// A null or empty name clears the field but leaves the preview in its last colour, as there is no
// name to allocate.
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

// In single selection, clicking the chosen item again deselects it and still calls back, so the
// position is checked and a deselected item empties the field.
void SelectCb(Widget list, XtPointer, XtPointer call) {
  auto *cbs = static_cast<XmListCallbackStruct *>(call);
  if (!cbs || !XmListPosSelected(list, cbs->item_position)) {
    if (Live(g_nameField)) XmTextFieldSetString(g_nameField, const_cast<char *>(""));
    return;
  }
  ShowColour(XmStringPlainText(cbs->item).c_str());
}

// Fills the field first, because OkCb reads the name from there and not from the list. The preview
// is left alone, since pressing OK hides the form at once.
void DefaultActionCb(Widget list, XtPointer, XtPointer call) {
  auto *cbs = static_cast<XmListCallbackStruct *>(call);
  if (!cbs || !XmListPosSelected(list, cbs->item_position)) {
    if (Live(g_nameField)) XmTextFieldSetString(g_nameField, const_cast<char *>(""));
    return;
  }
  if (Live(g_nameField))
    XmTextFieldSetString(g_nameField, const_cast<char *>(XmStringPlainText(cbs->item).c_str()));
  UpdateMainDisplay();
  EdPress(g_ok, call);
}

// The order matters: the value field must hold the new name before the take button is pressed. The
// string from XmTextFieldGetString belongs to this function; XtFree accepts the null left when the
// field is gone.
void OkCb(Widget, XtPointer valueField, XtPointer call) {
  NormalCursorOnResourceEditor();
  char *name = Live(g_nameField) ? XmTextFieldGetString(g_nameField) : nullptr;
  auto field = static_cast<Widget>(valueField);
  if (Live(field)) XmTextFieldSetString(field, name ? name : const_cast<char *>(""));
  XtFree(name);
  ColorEditor_Hide();
  UpdateMainDisplay();
  EdPress(ResEdit_GetTakeButton(), call);
}

void CancelCb(Widget, XtPointer, XtPointer) {
  NormalCursorOnResourceEditor();
  ColorEditor_Hide();
}

void GoneCb(Widget w, XtPointer, XtPointer) {
  // The comparison keeps a form that is no longer the remembered one from wiping the pointers of
  // its successor.
  if (w == g_form) ColorEditor_Forget();
}

// An unreadable database leaves the list empty but the dialog usable. The list copies the names it
// is given, so both the strings and their array are released at the end.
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
  Widget form = EdDialog(parent, "Color Editor", 358, 462, true, CancelCb);
  // Set before the controls are made, because FillList passes g_form to CheckAccess.
  g_form = form;
  XtAddCallback(form, XmNdestroyCallback, GoneCb, nullptr);

  EdLabel(form, CURRENT_COLOR, 20, 20);
  // The x position is counted from the right edge: 358 - 20 - 162 = 176, so the frame ends at 338
  // with a margin of 20. The Cancel button below ends at the same 338.
  Widget frame = XtVaCreateManagedWidget("frame", xmFrameWidgetClass, form, XmNshadowType,
                                         XmSHADOW_IN, XmNx, 358 - 20 - 162, XmNy, 10, XmNwidth,
                                         162, XmNheight, 40, nullptr);
  Widget inner = XtVaCreateManagedWidget("form", xmFormWidgetClass, frame, nullptr);
  g_preview = XtVaCreateManagedWidget(
      "drawingArea", xmDrawingAreaWidgetClass, inner, XmNwidth, 148, XmNheight, 26,
      XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 2, XmNrightAttachment, XmATTACH_FORM,
      XmNrightOffset, 2, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 2, XmNbottomAttachment,
      XmATTACH_FORM, XmNbottomOffset, 2, nullptr);
  EdSeparator(form, 60);

  Widget list = EdScrolledList(form, "list", 20, 72, 318, 264);
  g_nameField = XtVaCreateManagedWidget("textField", xmTextFieldWidgetClass, form, XmNx, 20, XmNy,
                                        348, XmNwidth, 318, XmNmaxLength, 256, XmNeditable, False,
                                        XmNcursorPositionVisible, False, nullptr);
  EdSeparator(form, 462 - 60);
  g_ok = EdPush(form, "pushButton", OK, 20, 415, 120, 33);
  Widget cancel = EdPush(form, "pushButton", CANCEL, 358 - 20 - 120, 415, 120, 33);

  // The target field is bound into the callback here, at build time; OkCb checks that it is still
  // live before writing.
  XtAddCallback(g_ok, XmNactivateCallback, OkCb, valueField);
  XtAddCallback(cancel, XmNactivateCallback, CancelCb, nullptr);
  XtAddCallback(list, XmNsingleSelectionCallback, SelectCb, nullptr);
  XtAddCallback(list, XmNdefaultActionCallback, DefaultActionCb, nullptr);
  FillList(list, path);
  return form;
}

}  // namespace

// The configured path wins if that file exists, then the Debian one. F_OK tests existence only;
// whether the file can be read is checked in FillList. The result is null when neither exists.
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
  // A live form is managed again instead of being rebuilt; an empty value then leaves the previous
  // name and colour on show. A form that is no longer live is forgotten first, so Build starts
  // from null pointers.
  if (g_form) {
    if (Live(g_form)) {
      XtManageChild(g_form);
      ShowCurrent(value);
      return g_form;
    }
    XtWarning("Color toplevel is trashed");
    ColorEditor_Forget();
  }
  // Holds an own copy of the path, so building does not depend on the storage behind the returned
  // pointer.
  std::string file = path;
  Widget form = Build(parent, valueField, file.c_str());
  ShowCurrent(value);
  XtManageChild(form);
  return form;
}

// Only drops the pointers and destroys nothing; GoneCb calls it while the widgets are already
// going away.
void ColorEditor_Forget(void) {
  g_form = nullptr;
  g_preview = nullptr;
  g_nameField = nullptr;
  g_ok = nullptr;
}

// Unmanaging keeps the widgets alive, so the next ColorEditor_Create can show them again.
void ColorEditor_Hide(void) {
  if (Live(g_form)) XtUnmanageChild(g_form);
}
