/*
 * Turns the toggles, text fields, lists and scales of a dialog level into Motif values, and builds
 * two shared controls: an alignment radio box and a pixmap option menu. The getters without
 * arguments read through g_top, so VisDialog_SetTopRec must run first; with no record they answer
 * their defaults. Choices held in rows of toggles go through one table-driven scan, FirstSet. The
 * builders' creation order matters, because the index-based readers decode it later.
 */
#include "types/pagekit.h"

#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/formrows.h"
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/RowColumn.h>
#include <Xm/Scale.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/XQuon.h>

#include <cstdlib>
#include <stdint.h>

namespace {

// Borrowed pointer: nothing here allocates or frees the record, so whoever closes a level must set
// another record or null.
AttrDialogRec *g_top;

/*
 * A choice read from a row of toggles: the toggles are tested in order and
 * the first one that is set gives its value; none set gives `none`.
 */
struct FirstSetRule {
  Widget *(*slots)(AttrDialogRec *);
  // Must not exceed the 7 values nor the length of the array that slots returns, since FirstSet
  // checks neither.
  int count;
  int values[7];
  int none;
};

Widget *StyleSlots(AttrDialogRec *r) { return r->StyleToggles; }
Widget *PolicySlots(AttrDialogRec *r) { return r->PolicyToggles; }
Widget *ScrollPolicySlots(AttrDialogRec *r) { return r->ScrollPolicyToggles; }
// Presents the single widget as an array of one, so a rule using it must keep count at 1.
Widget *OrientationSlots(AttrDialogRec *r) { return &r->OrientationToggle; }

const FirstSetRule kSeparatorType = {StyleSlots, 7,
                                     {XmSHADOW_ETCHED_IN, XmSHADOW_ETCHED_OUT, XmSINGLE_LINE,
                                      XmDOUBLE_LINE, XmSINGLE_DASHED_LINE, XmDOUBLE_DASHED_LINE,
                                      XmNO_LINE},
                                     XmSHADOW_ETCHED_IN};
// Reads the same StyleToggles as kSeparatorType, so the answer has meaning only while the open
// page uses these slots for packing.
const FirstSetRule kPacking = {StyleSlots, 2, {XmPACK_TIGHT, XmPACK_COLUMN}, XmPACK_NONE};
const FirstSetRule kOrientation = {OrientationSlots, 1, {XmHORIZONTAL}, XmVERTICAL};
const FirstSetRule kDisplayPolicy = {ScrollPolicySlots, 2, {XmSTATIC, XmAS_NEEDED}, XmSTATIC};
const FirstSetRule kSelectionPolicy = {
    PolicySlots, 4, {XmSINGLE_SELECT, XmMULTIPLE_SELECT, XmEXTENDED_SELECT, XmBROWSE_SELECT},
    XmSINGLE_SELECT};
const FirstSetRule kPlacement = {PolicySlots, 3, {XmTOP_LEFT, XmTOP_RIGHT, XmBOTTOM_LEFT},
                                 XmBOTTOM_RIGHT};

bool IsSet(Widget toggle) { return toggle && XmToggleButtonGetState(toggle); }

// With policy toggles 2 and 3 both set, kSelectionPolicy gives XmMULTIPLE_SELECT, because the
// lower index wins. Null slots count as not set.
int FirstSet(const FirstSetRule &rule) {
  if (!g_top) return rule.none;
  Widget *slots = rule.slots(g_top);
  for (int i = 0; i < rule.count; i++)
    if (IsSet(slots[i])) return rule.values[i];
  return rule.none;
}

int ItemCountOf(Widget list) {
  if (!list) return 0;
  int count = 0;
  XtVaGetValues(list, XmNitemCount, &count, nullptr);
  return count;
}

}  // namespace

AttrDialogRec *VisDialog_TopRec(void) { return g_top; }

void VisDialog_SetTopRec(AttrDialogRec *rec) { g_top = rec; }

// The number travels inside the client pointer and is stored unchanged. It goes to the topmost
// record's box, whichever toggle fired.
void VisDialog_SetChoiceCb(Widget, XtPointer client, XtPointer) {
  if (g_top && g_top->PageChoice) XtVaSetValues(g_top->PageChoice, XmNuserData, client, nullptr);
}

// Goes by the toggle's position in the box, not by the userData that VisDialog_SetChoiceCb stores.
int VisDialog_GetAlignment(Widget radioBox) {
  int index = radioBox ? QRadioGetIndex(radioBox) : 0;
  if (index == 1) return XmALIGNMENT_CENTER;
  if (index == 2) return XmALIGNMENT_END;
  return XmALIGNMENT_BEGINNING;
}

// The widgets come in PageAlignmentBox's order: center, end, beginning. The userData of PageChoice
// is not updated here.
void VisDialog_SetAlignment(Widget, int alignment, Widget first, Widget second, Widget third) {
  Widget on = alignment == XmALIGNMENT_BEGINNING ? third
              : alignment == XmALIGNMENT_END     ? second
                                                 : first;
  if (on) XmToggleButtonSetState(on, True, False);
}

// atoi stops at the first non-digit: "12px" gives 12 and "abc" gives 0 without a warning, while
// "150" warns and gives 0.
int VisDialog_GetSeparatorMargin(Widget field) {
  if (!field) return 0;
  char *text = XmIsTextField(field) ? XmTextFieldGetString(field) : XmTextGetString(field);
  int value = text ? atoi(text) : 0;
  // Motif hands out an allocated copy, which must be released before either return; XtFree accepts
  // null.
  XtFree(text);
  if (value < 0 || value > 100) {
    XtWarning("Separator Margin out of range!");
    return 0;
  }
  return value;
}

int VisDialog_GetSeparatorType(void) { return FirstSet(kSeparatorType); }
int VisDialog_GetSeparatorOrientation(void) { return FirstSet(kOrientation); }
int VisDialog_GetOrientation(void) { return FirstSet(kOrientation); }
int VisDialog_GetPacking(void) { return FirstSet(kPacking); }
int VisDialog_GetScrollBarDisplayPolicy(void) { return FirstSet(kDisplayPolicy); }
int VisDialog_GetSelectionPolicy(void) { return FirstSet(kSelectionPolicy); }
int VisDialog_GetScrollBarPlacement(void) { return FirstSet(kPlacement); }

int VisDialog_GetItemCount(void) { return g_top ? ItemCountOf(g_top->ItemList) : 0; }

// A positive count also proves that g_top and its ItemList are not null, so both can be used below
// without another test.
XmString *VisDialog_GetItems(void) {
  int count = VisDialog_GetItemCount();
  if (count <= 0) return nullptr;
  XmStringTable items = nullptr;
  XtVaGetValues(g_top->ItemList, XmNitems, &items, nullptr);
  if (!items) return nullptr;
  XmString *copy = static_cast<XmString *>(malloc(sizeof(XmString) * static_cast<size_t>(count)));
  if (!copy) return nullptr;
  // XmNitems yields the list's own strings, so each is copied to outlive later changes to the
  // list.
  for (int i = 0; i < count; i++) copy[i] = XmStringCopy(items[i]);
  return copy;
}

int ListCanMoveUp(int position, Widget) { return position > 1 ? 1 : 0; }

// In a list of 3, position 2 gives 1 and position 3 gives 0; a null list counts as empty and gives
// 0.
int ListCanMoveDown(int position, Widget list) { return position < ItemCountOf(list) ? 1 : 0; }

// A macro, so that __LINE__ is that of the checking call itself.
#define AT __FILE__, __LINE__

Widget PageAlignmentBox(AttrDialogRec *rec, Widget form, int left, int right, int top, int bottom,
                        Widget toggles[3]) {
  Widget box = CreateRadioBoxAt(form, left, right, top, bottom);
  const int labels[3] = {L_CENTER, L_END, L_BEGINNING};
  // Runs parallel to labels; reordering either breaks VisDialog_GetAlignment, which takes index 1
  // as center and 2 as end.
  const intptr_t choices[3] = {XmALIGNMENT_CENTER, XmALIGNMENT_END, XmALIGNMENT_BEGINNING};
  for (int i = 0; i < 3; i++) {
    toggles[i] = CreateToggleAt(box, 0, 0, labels[i], False);
    XtAddCallback(toggles[i], XmNdisarmCallback, VisDialog_SetChoiceCb,
                  reinterpret_cast<XtPointer>(choices[i]));
  }
  // VisDialog_SetChoiceCb finds the box through g_top, so choices reach this box only while rec is
  // the topmost record.
  if (rec) rec->PageChoice = box;
  return box;
}

Widget PagePixmapOptionMenu(Widget form, int left, int right, int top, int include) {
  Widget pulldown = XmCreatePulldownMenu(form, const_cast<char *>("OptionSubmenu"), nullptr, 0);
  Widget first = CreateOptionEntry(pulldown, TOGGLE_INCLUDE);
  Widget second = CreateOptionEntry(pulldown, TOGGLE_LOAD);
  Widget option = CreateOptionMenuAt(form, left, right, top, TOGGLE_GRAPHICS);
  // Ties the separately created pulldown to the option menu; XmNmenuHistory picks the entry shown
  // at the start.
  XtVaSetValues(option, XmNsubMenuId, pulldown, XmNmenuHistory, include ? first : second, nullptr);
  return option;
}

// Index 1 is the include entry because PagePixmapOptionMenu creates it first.
int PagePixmapIncluded(Widget option) {
  return IsLiveWidget(option, AT) && QOptionGetIndex(option) == 1 ? 1 : 0;
}

char *PageFieldText(Widget field) {
  if (!IsLiveWidget(field, AT)) return nullptr;
  if (XmIsTextField(field)) return TextFieldGetStringDup(field, AT);
  return TextGetStringDup(field, AT);
}

// Empty text leaves the old contents standing, so this cannot be used to clear a field.
void PageShowText(Widget field, const char *text) {
  if (!IsLiveWidget(field, AT) || !text || !*text) return;
  if (XmIsTextField(field))
    XmTextFieldSetString(field, const_cast<char *>(text));
  else
    XmTextSetString(field, const_cast<char *>(text));
}

int PageToggleState(Widget toggle) {
  return IsLiveWidget(toggle, AT) && XmToggleButtonGetState(toggle) ? 1 : 0;
}

int PageScaleValue(Widget scale) {
  int value = 0;
  if (IsLiveWidget(scale, AT)) XmScaleGetValue(scale, &value);
  return value;
}
