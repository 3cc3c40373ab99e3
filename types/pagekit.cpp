#include "types/pagekit.h"

#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/formrows.h"
#include <Xm/Label.h>
#include <Xm/RowColumn.h>
#include <Xm/Scale.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/XQuon.h>

#include <stdint.h>

#define AT __FILE__, __LINE__

Widget PageAlignmentBox(AttrDialogRec *rec, Widget form, int left, int right, int top, int bottom,
                        Widget toggles[3]) {
  Widget box = CreateRadioBoxAt(form, left, right, top, bottom);
  const int labels[3] = {L_CENTER, L_END, L_BEGINNING};
  const intptr_t choices[3] = {XmALIGNMENT_CENTER, XmALIGNMENT_END, XmALIGNMENT_BEGINNING};
  for (int i = 0; i < 3; i++) {
    toggles[i] = CreateToggleAt(box, 0, 0, labels[i], False);
    XtAddCallback(toggles[i], XmNdisarmCallback, VisDialog_SetChoiceCb,
                  reinterpret_cast<XtPointer>(choices[i]));
  }
  if (rec) rec->PageChoice = box;
  return box;
}

Widget PagePixmapOptionMenu(Widget form, int left, int right, int top, int include) {
  Widget pulldown = XmCreatePulldownMenu(form, const_cast<char *>("OptionSubmenu"), nullptr, 0);
  Widget first = CreateOptionEntry(pulldown, TOGGLE_INCLUDE);
  Widget second = CreateOptionEntry(pulldown, TOGGLE_LOAD);
  Widget option = CreateOptionMenuAt(form, left, right, top, TOGGLE_GRAPHICS);
  XtVaSetValues(option, XmNsubMenuId, pulldown, XmNmenuHistory, include ? first : second, nullptr);
  return option;
}

int PagePixmapIncluded(Widget option) {
  return IsLiveWidget(option, AT) && QOptionGetIndex(option) == 1 ? 1 : 0;
}

char *PageFieldText(Widget field) {
  if (!IsLiveWidget(field, AT)) return nullptr;
  if (XmIsTextField(field)) return TextFieldGetStringDup(field, AT);
  return TextGetStringDup(field, AT);
}

void PageShowText(Widget field, const char *text) {
  if (!IsLiveWidget(field, AT) || !text || !*text) return;
  if (XmIsTextField(field))
    XmTextFieldSetString(field, const_cast<char *>(text));
  else
    XmTextSetString(field, const_cast<char *>(text));
}

void PageShowLabel(Widget field, const char *text, Widget live) {
  if (text && *text) {
    PageShowText(field, text);
    return;
  }
  if (!IsLiveWidget(live, AT) || !XtIsSubclass(live, xmLabelWidgetClass)) return;
  XmString shown = nullptr;
  XtVaGetValues(live, XmNlabelString, &shown, nullptr);
  if (!shown) return;
  char *plain = nullptr;
  if (XmStringGetLtoR(shown, const_cast<char *>(XmFONTLIST_DEFAULT_TAG), &plain) && plain)
    PageShowText(field, plain);
  XtFree(plain);
  XmStringFree(shown);
}

int PageToggleState(Widget toggle) {
  return IsLiveWidget(toggle, AT) && XmToggleButtonGetState(toggle) ? 1 : 0;
}

int PageScaleValue(Widget scale) {
  int value = 0;
  if (IsLiveWidget(scale, AT)) XmScaleGetValue(scale, &value);
  return value;
}
