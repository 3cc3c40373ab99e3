/*
 * Checks the edge, size and status accessors of widget records, first on hand-built records and
 * then on live Motif widgets. FramedContainer supplies the linked container and frame records, and
 * the GeometryX tests create real widgets and pump events before reading them. Records start
 * zeroed, so a zero left in an edge shows that a setter wrote to the other record.
 */
#include "foundation/dbg.h"
#include "model/geometry.h"
#include "model/project.h"
#include "support/xtest.h"

#include <Xm/Label.h>
#include <Xm/PushB.h>

namespace {

// The records point at one another inside the same object, so a copy would still refer to the
// original's members; use it in place. Without a frame, ct.Frame stays null.
struct FramedContainer {
  CtRec ct = {};
  WidRec self = {};
  WidRec frame = {};
  FramedContainer(bool withFrame) {
    self.Typ = 1002;
    self.Owner = &ct;
    ct.Self = &self;
    if (withFrame) {
      frame.Typ = WT_FRAME;
      frame.Owner = &ct;
      ct.Frame = &frame;
    }
  }
};

}  // namespace

TEST(Geometry, FramedContainerIsOneRectangle) {
  FramedContainer c(true);
  SetWidgetLeft(&c.self, 10);
  SetWidgetTop(&c.self, 20);
  SetWidgetRight(&c.frame, 110);
  SetWidgetBottom(&c.frame, 70);
  EXPECT_EQ(c.frame.Left, 10);  // left and top live in the frame record
  EXPECT_EQ(c.frame.Top, 20);
  EXPECT_EQ(c.self.Left, 0);
  EXPECT_EQ(c.self.Right, 110);  // right and bottom in the container's own
  EXPECT_EQ(c.self.Bottom, 70);
  EXPECT_EQ(c.frame.Right, 0);
  // Both records must give the same rectangle, whichever one is asked: 110 - 10 = 100 wide and 70
  // - 20 = 50 high.
  for (WidRec *w : {&c.self, &c.frame}) {
    EXPECT_EQ(GetWidgetLeft(w), 10);
    EXPECT_EQ(GetWidgetTop(w), 20);
    EXPECT_EQ(GetWidgetRight(w), 110);
    EXPECT_EQ(GetWidgetBottom(w), 70);
    EXPECT_EQ(GetWidgetWidth(w), 100u);
    EXPECT_EQ(GetWidgetHeight(w), 50u);
  }
}

TEST(Geometry, ContainerWithoutFrameKeepsAllEdges) {
  FramedContainer c(false);
  SetWidgetLeft(&c.self, 1);
  SetWidgetTop(&c.self, 2);
  SetWidgetRight(&c.self, 3);
  SetWidgetBottom(&c.self, 4);
  EXPECT_EQ(c.self.Left, 1);
  EXPECT_EQ(c.self.Top, 2);
  EXPECT_EQ(c.self.Right, 3);
  EXPECT_EQ(c.self.Bottom, 4);
}

TEST(Geometry, SixteenBitEdges) {
  WidRec w = {};
  w.Typ = 1;
  // Edges are read as signed 16-bit values: 70000 - 65536 = 4464, and 32768 wraps to -32768.
  struct {
    int stored, read;
  } cases[] = {{70000, 4464}, {-5, -5}, {32767, 32767}, {32768, -32768}};
  for (auto &c : cases) {
    w.Left = c.stored;
    EXPECT_EQ(GetWidgetLeft(&w), c.read) << c.stored;
    SetWidgetTop(&w, c.stored);
    EXPECT_EQ(GetWidgetTop(&w), c.read) << c.stored;
  }
  SetWidgetLeft(&w, 20);
  SetWidgetRight(&w, 10);
  // The width is unsigned 16-bit, so crossed edges wrap: 10 - 20 = -10 reads as 65536 - 10 =
  // 65526.
  EXPECT_EQ(GetWidgetWidth(&w), 65526u);
  EXPECT_EQ(GetWidgetLeft(nullptr), 0);
  EXPECT_EQ(GetWidgetWidth(nullptr), 0u);
  SetWidgetLeft(nullptr, 3);  // no effect, no crash
}

TEST(Geometry, StatusCodes) {
  EXPECT_EQ(StatusFromWindow(0), -4);
  EXPECT_EQ(StatusFromWindow(5), 1);
  EXPECT_EQ(StatusFromFlag(0), -7);
  EXPECT_EQ(StatusFromFlag(3), 1);
  EXPECT_EQ(GetWidgetStatus(nullptr), 0);
}

class GeometryX : public quontest::XTest {};

namespace {
// Starts at 0, not the expected -3, so a callback that never ran fails the test.
int g_status_in_destroy = 0;
void RecordStatus(Widget w, XtPointer, XtPointer) { g_status_in_destroy = GetWidgetStatus(w); }
}  // namespace

TEST_F(GeometryX, WidgetStatusOnTheServer) {
  Widget unrealized = XtVaCreateWidget("loose", xmPushButtonWidgetClass, form_, nullptr);
  Widget push = XtVaCreateManagedWidget("push", xmPushButtonWidgetClass, form_, XmNshadowThickness,
                                        3, XmNmarginWidth, 7, nullptr);
  quontest::Pump();
  EXPECT_EQ(GetWidgetStatus(push), 1);
  EXPECT_EQ(WindowAndWidgetStatus(0, push), -4);
  EXPECT_EQ(WindowAndWidgetStatus(XtWindow(push), push), 1);
  // A widget never realised has no window.
  Widget shell = XtVaCreatePopupShell("s", topLevelShellWidgetClass, top_, nullptr);
  // The shell is never popped up, so managing its child does not realise it.
  Widget lonely = XtVaCreateManagedWidget("l", xmPushButtonWidgetClass, shell, nullptr);
  EXPECT_EQ(GetWidgetStatus(lonely), -4);
  (void)unrealized;

  WidRec rec = {};
  rec.Typ = 1;
  rec.Live = push;
  EXPECT_EQ(GetWidgetShadowThickness(&rec), 3u);
  EXPECT_EQ(GetWidgetMarginWidth(&rec), 7u);
  EXPECT_EQ(GetWidgetBorderWidth(nullptr), 0u);

  // The status has to be read inside the destroy callback, because the widget's memory is gone
  // once destruction completes.
  XtAddCallback(push, XmNdestroyCallback, RecordStatus, nullptr);
  XtDestroyWidget(push);
  quontest::Pump();
  EXPECT_EQ(g_status_in_destroy, -3);
  XtDestroyWidget(shell);
}

TEST_F(GeometryX, FrameTitleHeight) {
  FramedContainer c(true);
  Widget title = XtVaCreateManagedWidget("Title", xmLabelWidgetClass, form_, nullptr);
  quontest::Pump();
  char label[] = "Title";
  c.frame.Data[FRAME_LABEL_WORD] = reinterpret_cast<intptr_t>(label);
  c.frame.Data[FRAME_TITLE_WORD] = reinterpret_cast<intptr_t>(title);
  EXPECT_EQ(GetFrameTitleHeight(&c.self), 0u);  // hidden frame
  c.ct.ShowFrame = 1;
  Dimension h = 0;
  XtVaGetValues(title, XmNheight, &h, nullptr);
  // Rules out a zero height, with which the next check would pass even if no title were measured.
  EXPECT_GT(h, 0);
  EXPECT_EQ(GetFrameTitleHeight(&c.self), h);
  c.frame.Data[FRAME_LABEL_WORD] = 0;
  EXPECT_EQ(GetFrameTitleHeight(&c.self), 0u);
}
