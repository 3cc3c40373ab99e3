/*
 * Checks the hover effect of Motif buttons: entering one raises its colour by the ratio 8/7 and
 * leaving lowers it by 7/8. The arithmetic is tested without a display; the fixture then fires the
 * actions by name on real widgets and reads the colours back from the X server. The server may
 * round a colour to what the screen can show, so expected values start from a colour read back
 * before and are compared with a tolerance.
 */
#include "shell/hover.h"
#include "support/xtest.h"

#include <Xm/PushB.h>
#include <Xm/PushBG.h>
#include <Xm/RowColumn.h>
#include <Xm/ToggleB.h>

namespace {

using quontest::XTest;

class Hover : public XTest {
 protected:
  void SetUp() override {
    XTest::SetUp();
    // Static because googletest builds a new fixture object for every test, while the actions are
    // registered only once in the process.
    static bool registered = false;
    if (!registered) RegisterHoverActions(quontest::App());
    registered = true;
  }
  // Allocates the grey of the component value and answers its pixel.
  Pixel Grey(unsigned short v) {
    XColor c;
    c.red = c.green = c.blue = v;
    c.flags = DoRed | DoGreen | DoBlue;
    EXPECT_TRUE(XAllocColor(quontest::Dpy(), DefaultColormap(quontest::Dpy(), 0), &c));
    return c.pixel;
  }
  unsigned short Red(Widget w, const char *resource) {
    Pixel p = 0;
    XtVaGetValues(w, resource, &p, nullptr);
    // A pixel is only a colormap index or a packed value, so the server is asked for its
    // components. One channel is enough, since the tests set greys.
    XColor c;
    c.pixel = p;
    XQueryColor(quontest::Dpy(), DefaultColormap(quontest::Dpy(), 0), &c);
    return c.red;
  }
  void Act(Widget w, const char *action) {
    XtCallActionProc(w, const_cast<char *>(action), nullptr, nullptr, 0);
  }
};

TEST(HoverArithmetic, StepsAndClamp) {
  EXPECT_EQ(BrightenComponent(100), 114);
  EXPECT_EQ(DarkenComponent(114), 99);
  EXPECT_EQ(BrightenComponent(35000), 40000);
  EXPECT_EQ(DarkenComponent(40000), 35000);
  // 57343 * 8 / 7 is 65534.86 and already has to give full scale; 60000 would give 68571, which
  // does not fit 16 bits, so the result is clamped.
  EXPECT_EQ(BrightenComponent(57343), 65535);
  EXPECT_EQ(BrightenComponent(60000), 65535);
  EXPECT_EQ(BrightenComponent(65535), 65535);
  EXPECT_EQ(DarkenComponent(0), 0);
}

TEST_F(Hover, TextPushButtonBrightensAndDarkens) {
  Widget b = XtVaCreateManagedWidget("b", xmPushButtonWidgetClass, form_, XmNbackground,
                                     Grey(30000), nullptr);
  quontest::Pump();
  unsigned short before = Red(b, XmNbackground);
  Act(b, "PushEnter");
  unsigned short lit = Red(b, XmNbackground);
  // 257 is one step of an 8-bit channel on the 16-bit scale: 65535 / 255.
  EXPECT_NEAR(lit, BrightenComponent(before), 257);
  Act(b, "PushLeave");
  EXPECT_NEAR(Red(b, XmNbackground), DarkenComponent(lit), 257);
}

TEST_F(Hover, PushActionsLeaveOtherButtonsAlone) {
  Pixmap pm = XCreatePixmap(quontest::Dpy(), XtWindow(top_), 8, 8,
                            DefaultDepth(quontest::Dpy(), 0));
  Widget pic = XtVaCreateManagedWidget("pic", xmPushButtonWidgetClass, form_, XmNlabelType,
                                       XmPIXMAP, XmNlabelPixmap, pm, XmNbackground, Grey(30000),
                                       nullptr);
  Widget row = XtVaCreateManagedWidget("row", xmRowColumnWidgetClass, form_, nullptr);
  Widget in_row = XtVaCreateManagedWidget("inrow", xmPushButtonWidgetClass, row, XmNbackground,
                                          Grey(30000), nullptr);
  // A gadget has no window and is no Core widget, so its action is called directly below and not
  // through Act.
  Widget gadget = XtVaCreateManagedWidget("gadget", xmPushButtonGadgetClass, form_, nullptr);
  quontest::Pump();
  for (Widget w : {pic, in_row}) {
    Pixel p0 = 0, p1 = 0;
    XtVaGetValues(w, XmNbackground, &p0, nullptr);
    Act(w, "PushEnter");
    XtVaGetValues(w, XmNbackground, &p1, nullptr);
    EXPECT_EQ(p0, p1) << XtName(w);
  }
  // A gadget is no push-button widget: the action returns at once.
  PushEnter(gadget, nullptr, nullptr, nullptr);
  XFreePixmap(quontest::Dpy(), pm);
}

TEST_F(Hover, ToggleChangesOnlyWhenSet) {
  Widget t = XtVaCreateManagedWidget("t", xmToggleButtonWidgetClass, form_, XmNselectColor,
                                     Grey(35000), nullptr);
  quontest::Pump();
  Pixel p0 = 0, p1 = 0;
  XtVaGetValues(t, XmNselectColor, &p0, nullptr);
  Act(t, "ToggleEnter");
  XtVaGetValues(t, XmNselectColor, &p1, nullptr);
  EXPECT_EQ(p0, p1);

  // The last argument False keeps the value-changed callbacks from running; only the state differs
  // from the first half.
  XmToggleButtonSetState(t, True, False);
  unsigned short before = Red(t, XmNselectColor);
  Act(t, "ToggleEnter");
  EXPECT_NEAR(Red(t, XmNselectColor), BrightenComponent(before), 257);
  unsigned short lit = Red(t, XmNselectColor);
  Act(t, "ToggleLeave");
  EXPECT_NEAR(Red(t, XmNselectColor), DarkenComponent(lit), 257);
}

}  // namespace
