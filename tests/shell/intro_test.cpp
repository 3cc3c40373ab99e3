/*
 * Tests the welcome window: its built-in XPM pictures, its placement and the single wait at
 * program start. The picture data is first parsed as text and then turned into pixmaps by the XPM
 * library. The wait depends on state that lasts as long as the process, so that test runs in a
 * child process and reports through its exit code. There a shell counts the client messages sent
 * when the wait is over, and the first exposure of a work area closes the intro.
 */
#include "foundation/catalogue.h"
#include "foundation/texthelp.h"
#include "shell/intro.h"
#include "shell/intropics.h"
#include "shell/tiles.h"
#include "support/xtest.h"

#include <X11/xpm.h>
#include <Xm/DialogS.h>
#include <Xm/Form.h>
#include <cstdio>
#include <set>
#include <string>

namespace {

using quontest::XTest;

struct XpmHead {
  int width = 0, height = 0, colours = 0, chars = 0;
};

// Reads the first string of an XPM picture, which holds width, height, number of colours and
// characters per pixel.
XpmHead Head(char **data) {
  XpmHead h;
  sscanf(data[0], "%d %d %d %d", &h.width, &h.height, &h.colours, &h.chars);
  return h;
}

// Distinct pixel codes of the picture's rows.
size_t CodesUsed(char **data) {
  XpmHead h = Head(data);
  std::set<std::string> codes;
  for (int y = 0; y < h.height; ++y) {
    // The header string and the colour table come before the rows: with 27 colours, row 0 is
    // string 28.
    std::string row = data[1 + h.colours + y];
    EXPECT_EQ(row.size(), static_cast<size_t>(h.width * h.chars));
    // A code is h.chars characters long: with 2 of them, pixel 3 of a row stands at offsets 6 and
    // 7.
    for (int x = 0; x < h.width; ++x) codes.insert(row.substr(x * h.chars, h.chars));
  }
  return codes.size();
}

TEST(IntroPictures, SizesAndColourCounts) {
  struct Case {
    char **data;
    int width, height, colours, chars;
  } cases[] = {
      {GetIntroColourData(), 451, 333, 27, 1},
      {GetIntroGreyData(), 451, 333, 134, 2},
      {GetBackgroundTileData(1), 128, 128, 16, 1},
      {GetBackgroundTileData(2), 12, 12, 3, 1},
      {GetBackgroundTileData(3), 128, 128, 20, 1},
  };
  for (const Case &c : cases) {
    XpmHead h = Head(c.data);
    EXPECT_EQ(h.width, c.width);
    EXPECT_EQ(h.height, c.height);
    EXPECT_EQ(h.colours, c.colours);
    EXPECT_EQ(h.chars, c.chars);
    // Every colour of the table is used (the grey picture: most of them).
    size_t used = CodesUsed(c.data);
    EXPECT_LE(used, static_cast<size_t>(c.colours));
    // Integer arithmetic rounds the limit down: 134 colours need at least 100 codes in use, 3
    // colours at least 2.
    EXPECT_GE(used, static_cast<size_t>(c.colours) * 3 / 4);
  }
  EXPECT_EQ(GetBackgroundTileData(0), nullptr);
  EXPECT_EQ(GetBackgroundTileData(7), nullptr);
}

TEST_F(XTest, IntroPicturesMakePixmaps) {
  for (char **data : {GetIntroColourData(), GetIntroGreyData(), GetBackgroundTileData(1),
                      GetBackgroundTileData(2), GetBackgroundTileData(3)}) {
    Pixmap pm = 0;
    XpmAttributes attr;
    // XPM reads the mask to see which attributes the caller has set, so it must be cleared before
    // the call; the size is filled in on return.
    attr.valuemask = 0;
    ASSERT_EQ(XpmCreatePixmapFromData(quontest::Dpy(), XtWindow(top_), data, &pm, nullptr, &attr),
              XpmSuccess);
    EXPECT_EQ(attr.width, static_cast<unsigned>(Head(data).width));
    XFreePixmap(quontest::Dpy(), pm);
    XpmFreeAttributes(&attr);
  }
}

// Counts the intro's wake-up messages that reach the shell.
int g_wakeups = 0;
void CountWakeups(Widget, XtPointer, XEvent *ev, Boolean *) {
  // Asking for the same atom name gives the same atom on a display, so the type can be compared as
  // a number.
  if (ev->type == ClientMessage &&
      ev->xclient.message_type == XInternAtom(ev->xany.display, "_QUON_INTRO_DONE", False))
    ++g_wakeups;
}

Widget NewShell(const char *name) {
  Widget shell = XtVaAppCreateShell(name, "Quon", applicationShellWidgetClass, quontest::Dpy(),
                                    XmNmappedWhenManaged, False, XmNwidth, 100, XmNheight, 100,
                                    nullptr);
  return shell;
}

// The one wait of the process: the text intro, its one timer and its end.
// Runs in a fresh process, whatever ran before in this one.
void WaitsOnceThenEnds() {
  SetLanguage(0);
  Widget top = NewShell("introtop");
  // Client messages belong to no event mask. They reach a handler only if it is added for
  // nonmaskable events, which is the True here.
  XtAddEventHandler(top, NoEventMask, True, CountWakeups, nullptr);
  ASSERT_TRUE(IsIntroWaiting());
  Widget shell = ShowIntro(top, 3);
  EXPECT_FALSE(IsIntroWaiting());
  ASSERT_NE(shell, nullptr);
  EXPECT_TRUE(XtIsSubclass(shell, xmDialogShellWidgetClass));
  EXPECT_STREQ(XtName(shell), "form_Dialog");
  EXPECT_EQ(GetIntroWindow(), shell);

  Widget button = quontest::FindByName(shell, "drawnButton");
  ASSERT_NE(button, nullptr);
  std::string text = XmStringResourceText(button, XmNlabelString);
  EXPECT_NE(text.find("Quon Version 3.0 ..."), std::string::npos);
  EXPECT_NE(text.find(GetMessage(INTRO_STARTED)), std::string::npos);
  EXPECT_NE(text.find(GetMessage(INTRO_WAIT)), std::string::npos);

  // Later exposures start no further timers.
  for (int i = 0; i < 3; ++i) {
    // A width and height of 0 reach to the window's edges, and True makes the server send an
    // Expose event for the cleared area.
    XClearArea(quontest::Dpy(), XtWindow(button), 0, 0, 0, 0, True);
    quontest::PumpFor(50);
  }
  // Gives a surplus timer time to send its message before the count is checked.
  quontest::PumpFor(1300);
  EXPECT_EQ(g_wakeups, 1);

  // The close box does nothing.
  quontest::SendCloseRequest(shell);
  EXPECT_EQ(GetIntroWindow(), shell);

  // A second call builds the intro but does not wait again.
  Widget again = ShowIntro(top, 3);
  EXPECT_NE(again, nullptr);
  XtDestroyWidget(again);
  quontest::Pump();

  // The work area's first exposure ends the intro.
  Widget work = XtVaCreateManagedWidget("work", xmFormWidgetClass, quontest::Toplevel(),
                                        XmNwidth, 50, XmNheight, 50, nullptr);
  XtAddEventHandler(work, ExposureMask, False, EndIntroCb, nullptr);
  // The handler runs only when the Expose event of the work area is dispatched, so events are
  // pumped until the window is gone.
  quontest::PumpUntil([] { return GetIntroWindow() == nullptr; });
  EXPECT_EQ(GetIntroWindow(), nullptr);
  XtDestroyWidget(work);
  XtDestroyWidget(top);
  quontest::Pump();
}

TEST(Intro, WaitsOnceThenEndsWithTheWorkArea) {
  // The threadsafe style starts the test program anew for the child; a plain fork would inherit
  // the intro state and the X connection of this process. Failures recorded in the child are not
  // seen here, so they are turned into exit code 1.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        WaitsOnceThenEnds();
        exit(testing::Test::HasFailure() ? 1 : 0);
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(XTest, IntroPlacementAndPictures) {
  for (int mode : {1, 2}) {
    Widget form = CreateIntro(top_, mode);
    Widget shell = XtParent(form);
    quontest::Pump();
    char *title = nullptr;
    // The title points into the shell's own storage and is not freed.
    XtVaGetValues(shell, XmNtitle, &title, nullptr);
    EXPECT_STREQ(title, "Welcome");
    quontest::Geometry g = quontest::WindowGeometry(shell);
    EXPECT_EQ(g.x, 300);
    EXPECT_EQ(g.y, 300);
    EXPECT_EQ(g.width, 451u);
    EXPECT_EQ(g.height, 333u);
    Widget button = quontest::FindByName(form, "drawnButton");
    // XtVaGetValues writes as many bytes as the resource has, so the variable must be an unsigned
    // char like the label type itself.
    unsigned char type = 0;
    Pixmap pm = 0;
    XtVaGetValues(button, XmNlabelType, &type, XmNlabelPixmap, &pm, nullptr);
    EXPECT_EQ(type, XmPIXMAP);
    EXPECT_NE(pm, static_cast<Pixmap>(XmUNSPECIFIED_PIXMAP));
    XtDestroyWidget(shell);
    // Freed after the shell that shows it is destroyed and before the next mode builds its own
    // picture.
    FreeIntroPixmap(top_);
    quontest::Pump();
  }
}

}  // namespace
