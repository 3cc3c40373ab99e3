/*
 * Measures labels against the width they have and widens what is too narrow, for two kinds of
 * layout. For forms laid out on positions, FormWidthForLabels turns the need of each counted child
 * into a width for the whole form. For fixed places, FitRowToLabels changes a row at once and
 * answers a pixel count of the kind WidenFixedForm takes. LabelTextWidth is the measure under
 * both, and 0 from it means that the widget has no say.
 */
#include "foundation/fitting.h"

#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/LabelG.h>
#include <Xm/List.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>

#include <algorithm>
#include <vector>

namespace {

// XmNchildren hands out the parent's own array, which must not be freed; the managed entries are
// copied, so callers may resize widgets while they walk the result.
std::vector<Widget> ManagedChildren(Widget w) {
  std::vector<Widget> out;
  if (!w || !XtIsComposite(w)) return out;
  WidgetList kids = nullptr;
  Cardinal count = 0;
  XtVaGetValues(w, XmNchildren, &kids, XmNnumChildren, &count, nullptr);
  for (Cardinal i = 0; i < count; ++i)
    if (XtIsManaged(kids[i])) out.push_back(kids[i]);
  return out;
}

/* Whether the preferred width of w or of a widget below it says nothing
   of what the window needs: text and list entries count columns, and a
   form lays its children out on whatever size it is given. */
bool HoldsEntries(Widget w) {
  if (XmIsText(w) || XmIsTextField(w) || XmIsList(w) || XmIsForm(w)) return true;
  for (Widget kid : ManagedChildren(w))
    if (HoldsEntries(kid)) return true;
  return false;
}

/* The width a child of a form needs: a label's text, or the preferred
   width of a group of labels, buttons and toggles (a frame of switches). */
Dimension ChildNeed(Widget w) {
  if (Dimension text = LabelTextWidth(w)) return text;
  if (!XtIsComposite(w) || HoldsEntries(w)) return 0;
  // A null request asks for the preferred size. Without the CWWidth bit the width is no stated
  // preference, so the child is not counted.
  XtWidgetGeometry preferred = {};
  XtQueryGeometry(w, nullptr, &preferred);
  return (preferred.request_mode & CWWidth) ? preferred.width : 0;
}

// The attachment is a constraint resource that a form gives its children; under another parent
// `right` keeps XmATTACH_NONE.
bool RightAttached(Widget w) {
  unsigned char right = XmATTACH_NONE;
  if (XmIsForm(XtParent(w))) XtVaGetValues(w, XmNrightAttachment, &right, nullptr);
  return right != XmATTACH_NONE;
}

}  // namespace

Dimension LabelTextWidth(Widget w) {
  if (!w || !(XmIsLabel(w) || XmIsLabelGadget(w))) return 0;
  unsigned char type = XmSTRING;
  XmString label = nullptr;
  XmRenderTable table = nullptr;
  Dimension left = 0, right = 0, margin = 0, shadow = 0, highlight = 0;
  XtVaGetValues(w, XmNlabelType, &type, XmNlabelString, &label, XmNrenderTable, &table,
                XmNmarginLeft, &left, XmNmarginRight, &right, XmNmarginWidth, &margin,
                XmNshadowThickness, &shadow, XmNhighlightThickness, &highlight, nullptr);
  Dimension text = 0, height = 0;
  if (type == XmSTRING && label && table) XmStringExtent(table, label, &text, &height);
  // Reading XmNlabelString yields a copy, which is released here whether or not it was measured.
  if (label) XmStringFree(label);
  if (text == 0) return 0;
  // A text of 60 with side margins 0 and margin, shadow and highlight of 2 needs 60 + 2 * 6 = 72.
  return static_cast<Dimension>(text + left + right + 2 * (margin + shadow + highlight));
}

// Answers the largest need among the children that count, or 0 when there is none.
Dimension FormWidthForLabels(Widget form) {
  if (!form || !XmIsForm(form)) return 0;
  int base = 0;
  XtVaGetValues(form, XmNfractionBase, &base, nullptr);
  long need = 0;
  for (Widget kid : ManagedChildren(form)) {
    unsigned char la = XmATTACH_NONE, ra = XmATTACH_NONE;
    int left = 0, right = 0, leftOffset = 0, rightOffset = 0;
    XtVaGetValues(kid, XmNleftAttachment, &la, XmNrightAttachment, &ra, XmNleftPosition, &left,
                  XmNrightPosition, &right, XmNleftOffset, &leftOffset, XmNrightOffset,
                  &rightOffset, nullptr);
    // A span that is empty or reversed is skipped, which also keeps the division below from
    // dividing by zero.
    if (la != XmATTACH_POSITION || ra != XmATTACH_POSITION || right <= left || base <= 0) continue;
    long width = ChildNeed(kid);
    if (width == 0) continue;
    width += leftOffset + rightOffset;
    /* The span gets (right - left) / base of the form's width. */
    need = std::max(need, (width * base + (right - left) - 1) / (right - left));
  }
  return static_cast<Dimension>(std::min(need, 0xFFFFL));
}

// The order of `row` matters, as `shift` gathers the growth of the widgets before the current one.
// With widths 50 and 60 and needs 58 and 60, the second moves right by 8 and the answer is 8. Null
// entries are passed over.
int FitRowToLabels(Widget *row, int count) {
  int shift = 0;
  for (int i = 0; row && i < count; ++i) {
    Widget w = row[i];
    if (!w) continue;
    Position x = 0;
    Dimension width = 0;
    XtVaGetValues(w, XmNx, &x, XmNwidth, &width, nullptr);
    Dimension need = LabelTextWidth(w);
    int grow = need > width ? need - width : 0;
    /* A child attached to the form's right side moves with the form. */
    if (shift && !RightAttached(w))
      XtVaSetValues(w, XmNx, static_cast<Position>(x + shift), nullptr);
    if (grow) XtVaSetValues(w, XmNwidth, static_cast<Dimension>(width + grow), nullptr);
    shift += grow;
  }
  return shift;
}

void WidenFixedForm(Widget form, int by) {
  if (!form || by <= 0) return;
  Dimension width = 0;
  // The old width is read before anything changes, since the loop tells a spanning child by it.
  XtVaGetValues(form, XmNwidth, &width, nullptr);
  for (Widget kid : ManagedChildren(form)) {
    Position x = 0;
    Dimension w = 0;
    unsigned char la = XmATTACH_NONE;
    XtVaGetValues(kid, XmNx, &x, XmNwidth, &w, nullptr);
    if (XmIsForm(form)) XtVaGetValues(kid, XmNleftAttachment, &la, nullptr);
    // A child attached on both sides follows the form by itself; widening it here as well would
    // count `by` twice.
    bool stretched = la != XmATTACH_NONE && RightAttached(kid);
    if (!stretched && x <= 0 && x + w >= width)
      XtVaSetValues(kid, XmNwidth, static_cast<Dimension>(w + by), nullptr);
  }
  Dimension wider = static_cast<Dimension>(width + by);
  Widget shell = XtParent(form);
  if (shell && XtIsShell(shell)) {
    Dimension shellWidth = 0;
    XtVaGetValues(shell, XmNwidth, &shellWidth, nullptr);
    // The shell is only widened; one that is already wide enough keeps its size.
    if (shellWidth < wider) XtVaSetValues(shell, XmNwidth, wider, nullptr);
  }
  XtVaSetValues(form, XmNwidth, wider, nullptr);
}
