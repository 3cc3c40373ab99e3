/*
 * Reads and writes the edges of designed widgets in their records, and asks live widgets for a few
 * sizes. Each edge access first picks the record that holds it, since a container and its frame
 * share one rectangle: left and top stand in the frame's record, right and bottom in the
 * container's own. Width and height are computed from the edges, so setting a single edge changes
 * the size too.
 */
#include "model/geometry.h"

#include "foundation/dbg.h"
#include <Xm/Xm.h>
#include <Xm/XQuon.h>
#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>

namespace {

// Only the low 16 bits count, read as signed: a stored 65526 is the edge -10.
int Edge(int32_t stored) { return static_cast<int16_t>(stored); }
int32_t Cut(int value) { return static_cast<int16_t>(value); }

/* The record that holds left and top: a framed container keeps them in its
   frame record. */
WidRec *LeftTopHolder(WidRec *w) {
  if (IsContainerType(w->Typ) && w->Owner && w->Owner->Frame) return w->Owner->Frame;
  return w;
}

/* The record that holds right and bottom: a frame's are in its container's
   own widget record. */
WidRec *RightBottomHolder(WidRec *w) {
  if (w->Typ == WT_FRAME && w->Owner && w->Owner->Self) return w->Owner->Self;
  return w;
}

unsigned LiveDimension(WidRec *w, const char *resource) {
  if (!w || !IsLiveWidget(w->Live, __FILE__, __LINE__)) return 0;
  Dimension value = 0;
  // The variable has to be a Dimension, as XtVaGetValues writes a value of the resource's own size
  // through the pointer.
  XtVaGetValues(w->Live, resource, &value, nullptr);
  return value;
}

}  // namespace

int GetWidgetLeft(WidRec *w) { return w ? Edge(LeftTopHolder(w)->Left) : 0; }
int GetWidgetTop(WidRec *w) { return w ? Edge(LeftTopHolder(w)->Top) : 0; }
int GetWidgetRight(WidRec *w) { return w ? Edge(RightBottomHolder(w)->Right) : 0; }
int GetWidgetBottom(WidRec *w) { return w ? Edge(RightBottomHolder(w)->Bottom) : 0; }

void SetWidgetLeft(WidRec *w, int value) {
  if (w) LeftTopHolder(w)->Left = Cut(value);
}
void SetWidgetTop(WidRec *w, int value) {
  if (w) LeftTopHolder(w)->Top = Cut(value);
}
void SetWidgetRight(WidRec *w, int value) {
  if (w) RightBottomHolder(w)->Right = Cut(value);
}
void SetWidgetBottom(WidRec *w, int value) {
  if (w) RightBottomHolder(w)->Bottom = Cut(value);
}

void MoveWidgetTo(WidRec *w, int left, int top) {
  if (!w) return;
  // Both sizes are taken before an edge changes, because they derive from the edges: with left 10
  // and right 50, a move to 100 gives right 140.
  const int width = static_cast<int>(GetWidgetWidth(w));
  const int height = static_cast<int>(GetWidgetHeight(w));
  SetWidgetLeft(w, left);
  SetWidgetTop(w, top);
  SetWidgetRight(w, left + width);
  SetWidgetBottom(w, top + height);
}

unsigned GetWidgetWidth(WidRec *w) {
  if (!w) return 0;
  // The result wraps to 0 to 65535: a right edge 5 less than the left gives 65531.
  return static_cast<uint16_t>(GetWidgetRight(w) - GetWidgetLeft(w));
}

unsigned GetWidgetHeight(WidRec *w) {
  if (!w) return 0;
  return static_cast<uint16_t>(GetWidgetBottom(w) - GetWidgetTop(w));
}

unsigned GetWidgetBorderWidth(WidRec *w) { return LiveDimension(w, XmNborderWidth); }
unsigned GetWidgetMarginHeight(WidRec *w) { return LiveDimension(w, XmNmarginHeight); }
unsigned GetWidgetMarginWidth(WidRec *w) { return LiveDimension(w, XmNmarginWidth); }
unsigned GetWidgetShadowThickness(WidRec *w) { return LiveDimension(w, XmNshadowThickness); }

unsigned GetFrameTitleHeight(WidRec *w) {
  if (!w || !IsContainerType(w->Typ) || !w->Owner) return 0;
  CtRec *ct = w->Owner;
  WidRec *frame = ct->Frame;
  if (!frame || !ct->ShowFrame) return 0;
  char *label = reinterpret_cast<char *>(frame->Data[FRAME_LABEL_WORD]);
  Widget title = reinterpret_cast<Widget>(frame->Data[FRAME_TITLE_WORD]);
  if (!QStringNonEmpty(label) || !IsLiveWidget(title, __FILE__, __LINE__)) return 0;
  Dimension h = 0;
  XtVaGetValues(title, XmNheight, &h, nullptr);
  return h;
}

