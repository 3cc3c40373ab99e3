/*
 * Checks the animated message box and the small helpers used around it: the free label and
 * attachment predicates, the event flush and the dialog itself. The predicates run on plain
 * records built on the stack. The other tests use the real main window from
 * quontest::MainWindowForm and pump the event loop themselves, because drawing, timers and widget
 * destruction only show their effect once events are dispatched.
 */
#include "foundation/animmsg.h"
#include "model/animdialog.h"
#include "model/freelabel.h"

#include <Xm/DialogS.h>
#include <Xm/Text.h>
#include <Xm/XQuon.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/catalogue.h"
#include "model/modelhelpers.h"
#include "model/records.h"
#include "support/files.h"
#include "support/xtest.h"

namespace {

using quontest::Pump;
using quontest::PumpFor;
using quontest::PumpUntil;

TEST(NeedFreeLabelString, NeedsBothOptionWordsAndALabel) {
  struct Case {
    int gen_lan, free_labels;
    const char *label;
    int expected;
  } cases[] = {{1, 1, "Start", 1}, {1, 1, "", 0},      {1, 1, nullptr, 0},
               {0, 1, "Start", 0}, {1, 0, "Start", 0}, {0, 0, "Start", 0}};
  // Only the first row, with both option words set and a non-empty label, expects 1. An empty
  // label counts the same as a null one.
  for (const Case &c : cases) {
    PrjOptions options = {};
    options.GenLan = c.gen_lan;
    options.FreeLabelStrings = c.free_labels;
    PrjRec prj = {};
    prj.Options = &options;
    // The double negation folds any non-zero answer to 1, so the check does not depend on which
    // true value comes back.
    EXPECT_EQ(!!NeedFreeLabelString(&prj, c.label), c.expected)
        << c.gen_lan << c.free_labels << (c.label ? c.label : "(null)");
  }
  EXPECT_FALSE(NeedFreeLabelString(nullptr, "Start"));
  // A project whose Options pointer is null must answer false just as a null project does.
  PrjRec bare = {};
  EXPECT_FALSE(NeedFreeLabelString(&bare, "Start"));
}

TEST(AttachmentHasWidget, OnlyWithATargetId) {
  EXPECT_FALSE(AttachmentHasWidget(nullptr));
  // The zeroed record has a null WidId; the steps below go from null to empty to a real id, and
  // only the last counts as a target.
  AttRec att = {};
  EXPECT_FALSE(AttachmentHasWidget(&att));
  char empty[] = "";
  att.WidId = empty;
  EXPECT_FALSE(AttachmentHasWidget(&att));
  char id[] = "pushButton1";
  att.WidId = id;
  EXPECT_TRUE(AttachmentHasWidget(&att));
}

struct FlushProbe {
  bool second_ran = false;
  bool second_ran_inside = false;
  bool first_ran = false;
};

// Two client messages to the main window: the first one's handler asks for
// a flush, which must not dispatch the second from inside.
void OnProbeMessage(Widget, XtPointer data, XEvent *event, Boolean *) {
  if (event->type != ClientMessage) return;
  auto *probe = static_cast<FlushProbe *>(data);
  if (event->xclient.data.l[0] == 2) {
    probe->second_ran = true;
    return;
  }
  probe->first_ran = true;
  ProcessPendingEvents();  // inside the flush: returns at once
  // Snapshot taken right after the nested call. Had that call dispatched message 2, second_ran
  // would already be true here.
  probe->second_ran_inside = probe->second_ran;
}

void SendProbeMessage(Widget w, long which) {
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = XtWindow(w);
  event.xclient.message_type = XInternAtom(XtDisplay(w), "QUON_TEST_PROBE", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = which;
  // With an empty event mask the server sends the event to the client that created the window, so
  // it comes back to this process.
  XSendEvent(XtDisplay(w), XtWindow(w), False, NoEventMask, &event);
}

TEST(ProcessPendingEvents, DispatchesEverythingPendingAndNeverNests) {
  Widget main = quontest::MainWindowForm();
  Pump();
  FlushProbe probe;
  // ClientMessage cannot be selected by a mask, hence NoEventMask with True for nonmaskable
  // events. Other nonmaskable events arrive too, which is why the handler checks the type first.
  XtAddEventHandler(main, NoEventMask, True, OnProbeMessage, &probe);
  SendProbeMessage(main, 1);
  SendProbeMessage(main, 2);
  XSync(XtDisplay(main), False);  // both are queued now
  ProcessPendingEvents();
  EXPECT_TRUE(probe.first_ran);
  EXPECT_TRUE(probe.second_ran);
  EXPECT_FALSE(probe.second_ran_inside);
  // Removal needs the same mask, flag, procedure and data as the registration. The probe is a
  // local, so the handler must be gone before the test returns.
  XtRemoveEventHandler(main, NoEventMask, True, OnProbeMessage, &probe);
  UpdateMainDisplay();
}

Widget Child(Widget form, const char *name) {
  // The leading * is a loose binding, so "*text" finds the widget at any depth below the form.
  return XtNameToWidget(form, (std::string("*") + name).c_str());
}

unsigned long PixelAt(Widget w, int x, int y) {
  // XGetImage needs a viewable window, so the dialog must have been pumped onto the screen before
  // this is called.
  XImage *image = XGetImage(XtDisplay(w), XtWindow(w), x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return ~0ul;
  unsigned long p = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  return p;
}

void MarkDestroyed(Widget, XtPointer flag, XtPointer) { *static_cast<bool *>(flag) = true; }

TEST(AnimMessage, ShowsTheMessageBesideTheAnimationUntilOk) {
  SetLanguage(0);
  quontest::EnvOverride quon("QUON", getenv("QUON_SOURCE_DIR"));
  quontest::MainWindowForm();
  testing::internal::CaptureStdout();
  Widget form = ShowAnimMessage(AB_QUIT, EDIT_REALLY_QUIT);
  // Text still held in the stdio buffer would be missing from the capture.
  fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  ASSERT_NE(form, nullptr);
  Widget shell = XtParent(form);
  ASSERT_TRUE(XtIsSubclass(shell, xmDialogShellWidgetClass));
  EXPECT_STREQ(XtName(shell), "Dialog");
  char *title = nullptr;
  XtVaGetValues(shell, XmNtitle, &title, nullptr);
  EXPECT_STREQ(title, "MessageBox");
  Pump();
  EXPECT_EQ(quontest::GetIntResource(form, XmNwidth, sizeof(Dimension)), 553);
  EXPECT_EQ(quontest::GetIntResource(form, XmNheight, sizeof(Dimension)), 225);
  char *text = XmTextGetString(Child(form, "text"));
  EXPECT_STREQ(text, "\nChanges not saved!\n\nSave file now ?\n");
  XtFree(text);
  Widget ok = Child(form, "pushButton");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(quontest::GetLabelText(ok), GetMessage(OK));
  EXPECT_NEAR(quontest::GetIntResource(ok, XmNwidth, sizeof(Dimension)), 204, 2);
  EXPECT_NEAR(quontest::GetIntResource(ok, XmNheight, sizeof(Dimension)), 42, 2);
  ASSERT_NE(Child(form, "separator"), nullptr);

  // The attention frames play.
  Widget anim = Child(form, "drawnButton");
  ASSERT_NE(anim, nullptr);
  // Self attachments keep the layout as fractions of the form.
  EXPECT_NEAR(quontest::GetIntResource(anim, XmNwidth, sizeof(Dimension)), 133, 2);
  Pixel bg = 0;
  XtVaGetValues(anim, XmNbackground, &bg, nullptr);
  // x = 66 is the middle of the 133 pixel width checked above; the wait ends when a drawn frame
  // changes that pixel from the background.
  EXPECT_TRUE(PumpUntil([&] { return PixelAt(anim, 66, 120) != bg; }));

  bool destroyed = false;
  XtAddCallback(shell, XmNdestroyCallback, MarkDestroyed, &destroyed);
  quontest::Click(ok);
  EXPECT_TRUE(PumpUntil([&] { return destroyed; }));
  PumpFor(150);  // no frame tick reaches the closed dialog
}

TEST(AnimMessage, FramesComeFromTheInstallationDirectory) {
  quontest::TempDir dir;
  // An empty directory as QUON guarantees that no frames are found.
  quontest::EnvOverride quon("QUON", dir.Path());
  Widget main = quontest::MainWindowForm();
  testing::internal::CaptureStdout();
  Widget form = CreateAnimMessageDialog(main, "ignored", nullptr);
  fflush(stdout);
  std::string out = testing::internal::GetCapturedStdout();
  // rfind with start position 0 matches only at the beginning, so further output after the first
  // complaint is allowed.
  EXPECT_EQ(out.rfind("Unable to find animation: " + dir.Path() + "/data/anim/att\n", 0), 0u)
      << out;
  // Missing frames do not stop the dialog from being created; destroying its shell takes the form
  // along.
  ASSERT_NE(form, nullptr);
  XtDestroyWidget(XtParent(form));
  Pump();
}

}  // namespace
