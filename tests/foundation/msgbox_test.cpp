/*
 * Drives the message, question, progress and selection boxes on a live X display and checks what a
 * user would see and what the caller gets back. A test typically creates a box, pumps events so
 * that Xt and the server catch up, finds the widget, presses a button or sends a key or close
 * request, and then compares the recorded callbacks with whether the box is shown, hidden or
 * destroyed. The recording callbacks share global vectors that the fixture empties before each
 * test; destruction is counted by a small observer. Boxes often share one widget name, so each
 * must be destroyed before the next is looked up.
 */
#include "foundation/msgbox.h"

#include <X11/IntrinsicP.h>
#include <X11/keysym.h>
#include <Xm/DialogS.h>
#include <Xm/List.h>
#include <Xm/MessageB.h>
#include <Xm/PushB.h>
#include <Xm/SelectioB.h>
#include <Xm/XQuon.h>
#include <sys/time.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/catalogue.h"
#include "foundation/quickhelp.h"
#include "support/stacking.h"
#include "support/twm.h"
#include "support/xtest.h"

namespace {

using quontest::Pump;
using quontest::PumpFor;
using quontest::PumpUntil;

// Takes ownership of a malloc'ed string: it is copied and then freed, so the caller must not touch
// the pointer again. A null pointer yields the visible text "<null>", which makes a failed
// comparison readable.
std::string Take(char *s) {
  std::string out = s ? s : "<null>";
  free(s);
  return out;
}

// Text of a compound-string resource; lines end in "\n" where the string
// has a separator.
std::string XmText(Widget w, const char *resource) {
  XmString xs = nullptr;
  XtVaGetValues(w, resource, &xs, nullptr);
  if (!xs) return "<none>";
  std::string out = Take(QStringGetText(xs));
  // Motif hands out its own copy of this resource, so the caller has to free it once the text has
  // been extracted.
  XmStringFree(xs);
  return out;
}

// The message as shown; "<none>" when the box has none.
std::string Message(Widget box) {
  // The resource is fetched only to learn whether there is a message at all; the text itself comes
  // from the helper, which reads it from the box as displayed.
  XmString xs = nullptr;
  XtVaGetValues(box, XmNmessageString, &xs, nullptr);
  if (!xs) return "<none>";
  XmStringFree(xs);
  return quontest::MessageText(box);
}

// Wall-clock time in milliseconds. Only differences between two readings are used, to measure how
// long a box stayed up.
long NowMs() {
  struct timeval tv;
  gettimeofday(&tv, nullptr);
  return tv.tv_sec * 1000L + tv.tv_usec / 1000;
}

// Presses a button from inside the toolkit's event dispatch, as a click
// does, so that a callback that destroys the box is deferred to the end of
// dispatch, as it is in the running builder.
void Press(Widget button) {
  // A failed ASSERT returns from this function only, not from the calling test, so a test goes on
  // after a press that could not happen and its later checks fail too.
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(XtIsManaged(button)) << XtName(button) << " is hidden";
  quontest::Click(button);
}

// Motif has separate child getters for selection and message boxes, but the XmDIALOG_ button
// constants serve both. Choosing by class lets the other helpers take either kind of box.
Widget Child(Widget box, unsigned char which) {
  return XtIsSubclass(box, xmSelectionBoxWidgetClass) ? XmSelectionBoxGetChild(box, which)
                                                      : XmMessageBoxGetChild(box, which);
}

void PressChild(Widget box, unsigned char which) { Press(Child(box, which)); }

// A button that was never created and one that exists but is unmanaged both count as hidden.
bool Shown(Widget box, unsigned char which) {
  Widget c = Child(box, which);
  return c && XtIsManaged(c);
}

// Records destruction of a widget.
struct Watch {
  // The observer registers its own address as client data, so it must stay in place while the
  // widget lives. It keeps a count rather than a flag, so a test can tell one destruction from
  // two.
  Widget widget;
  int destroyed = 0;
  static void Gone(Widget, XtPointer self, XtPointer) { static_cast<Watch *>(self)->destroyed++; }
  explicit Watch(Widget w) : widget(w) { XtAddCallback(w, XmNdestroyCallback, Gone, this); }
  ~Watch() {
    // A destroyed widget must not be touched again, so the callback is removed only while the
    // widget lives. It has to be removed then, because it would otherwise write into an observer
    // that has gone out of scope.
    if (!destroyed) XtRemoveCallback(widget, XmNdestroyCallback, Gone, this);
  }
};

// Callbacks that record what they were called with.
struct Calls {
  // The two vectors run in parallel: entry i of both comes from the same call, because each
  // recording callback pushes to both. The names tell which procedure ran, not which label the
  // button carried.
  std::vector<std::string> seen;
  std::vector<XtPointer> data;
};
Calls g_calls;
void OkCb(Widget, XtPointer d, XtPointer) {
  g_calls.seen.push_back("ok"), g_calls.data.push_back(d);
}
void CancelCb(Widget, XtPointer d, XtPointer) {
  g_calls.seen.push_back("cancel"), g_calls.data.push_back(d);
}
void HelpCb(Widget, XtPointer d, XtPointer) {
  g_calls.seen.push_back("help"), g_calls.data.push_back(d);
}
void ApplyCb(Widget, XtPointer d, XtPointer) {
  g_calls.seen.push_back("apply"), g_calls.data.push_back(d);
}

// Holds the client data of each timer that fired, so an empty vector means that none has fired
// yet.
std::vector<XtPointer> g_timer_data;
void RecordTimer(XtPointer data, XtIntervalId *) { g_timer_data.push_back(data); }

// Gives each test empty call and timer records and English texts. Language 0 is the one the
// expected English strings rely on; a test that wants German switches to 1 itself, before it
// creates a box.
class MsgBox : public quontest::XTest {
 protected:
  void SetUp() override {
    XTest::SetUp();
    SetLanguage(0);
    g_calls = Calls();
    g_timer_data.clear();
  }
  void TearDown() override {
    // Language 1 is what remains set for whatever runs next in the same process.
    SetLanguage(1);
    XTest::TearDown();
  }
  // The live box of that name in a dialog shell of the test's form (names
  // such as "Working..." are no XtNameToWidget paths).
  Widget Box(const char *name) {
    // Walks the form's popup shells and their direct children and returns the first match, so with
    // two live boxes of one name the earlier entry in the popup list wins.
    for (Cardinal i = 0; i < form_->core.num_popups; i++) {
      Widget shell = form_->core.popup_list[i];
      // Xt destroys in two phases, so a dying shell can still be in the list under the same name
      // and must be passed over. The composite check has to come before the cast below, which
      // reads the composite part of the widget.
      if (shell->core.being_destroyed || !XtIsComposite(shell)) continue;
      CompositeWidget c = reinterpret_cast<CompositeWidget>(shell);
      for (Cardinal j = 0; j < c->composite.num_children; j++) {
        Widget w = c->composite.children[j];
        if (!w->core.being_destroyed && strcmp(XtName(w), name) == 0) return w;
      }
    }
    return nullptr;
  }
};

}  // namespace

TEST_F(MsgBox, KindsTitlesTextsAndButtons) {
  // Each row names the function under test, how to call it, and the widget name, dialog type,
  // title, message and button labels it should produce. The creating call is a lambda because the
  // functions take different arguments and some rows return nothing useful, so the box is looked
  // up by name afterwards.
  struct Case {
    const char *what;
    std::function<void()> make;
    const char *name;
    unsigned char type;
    std::string title, message;
    std::vector<std::string> labels;  // OK, Cancel, Help; "" hidden
  } cases[] = {
      {"InfoBox",
       [&] { InfoBox(form_, NO_PROJECT_NOW, nullptr, nullptr, nullptr); },
       "Warning",
       XmDIALOG_INFORMATION,
       "Information",
       "Please select a project first!",
       {"Ok", "Cancel", "Help"}},
      {"AttentionBox",
       [&] { AttentionBox(form_, NO_PROJECT_NOW, nullptr, nullptr, nullptr); },
       "Warning",
       XmDIALOG_WARNING,
       "Attention",
       "Please select a project first!",
       {"Ok", "Cancel", "Help"}},
      {"ErrorBox",
       [&] { ErrorBox(form_, AB_WRONG_PROJECT); },
       "Warning",
       XmDIALOG_ERROR,
       "Error",
       "ERROR: Not a valid project file!",
       {"Ok", "Cancel", "Help"}},
      {"ErrorTextBox",
       [&] { ErrorTextBox(form_, "one\ntwo"); },
       "Warning",
       XmDIALOG_ERROR,
       "Error",
       "one\ntwo",
       {"Ok", "Cancel", "Help"}},
      {"QuestionBox",
       [&] { QuestionBox(form_, NO_PROJECT_NOW, nullptr, nullptr, nullptr); },
       "Warning",
       XmDIALOG_QUESTION,
       "Question",
       "Please select a project first!",
       {"Ok", "Cancel", "Help"}},
      {"NoticeBox",
       [&] { NoticeBox(form_, NO_PROJECT_NOW); },
       "Warning",
       XmDIALOG_INFORMATION,
       "Attention",
       "Please select a project first!",
       {"Ok", "Cancel", "Help"}},
      {"NoticeTextBox",
       [&] { NoticeTextBox(form_, "notice"); },
       "Warning",
       XmDIALOG_INFORMATION,
       "Attention",
       "notice",
       {"Ok", "Cancel", "Help"}},
      {"WarningTextBox",
       [&] { WarningTextBox(form_, "careful"); },
       "Warning",
       XmDIALOG_WARNING,
       "Attention",
       "careful",
       {"Ok", "Cancel", "Help"}},
      {"CompileBox",
       [&] { CompileBox(form_, WAIT_FOR_COMPILE, nullptr, nullptr); },
       "Warning",
       XmDIALOG_WORKING,
       "Compile...",
       "Compile in progess. Please wait!",
       {"Cancel", "Close dialog", ""}},
      {"WorkingBox",
       [&] { WorkingBox(form_, ERROR_ENOTDIR, 60000); },
       "Warning",
       XmDIALOG_WORKING,
       "Working...",
       GetMessageNl(ERROR_ENOTDIR),
       {"", "", ""}},
      {"WaitBox",
       [&] { WaitBox(form_, WAIT_FOR_COMPILE, 60, RecordTimer); },
       "Working...",
       XmDIALOG_WORKING,
       "Please wait...",
       "Compile in progess. Please wait!",
       {"OK", "Cancel", "Help"}},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    Pump();
    Widget box = Box(c.name);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(XtIsManaged(box));
    EXPECT_TRUE(XtIsSubclass(XtParent(box), xmDialogShellWidgetClass));
    EXPECT_EQ(quontest::GetIntResource(box, XmNdialogType, sizeof(unsigned char)), c.type);
    EXPECT_EQ(quontest::GetIntResource(box, XmNdialogStyle, sizeof(unsigned char)),
              XmDIALOG_FULL_APPLICATION_MODAL);
    EXPECT_EQ(XmText(box, XmNdialogTitle), c.title);
    EXPECT_EQ(Message(box), c.message);
    const unsigned char buttons[] = {XmDIALOG_OK_BUTTON, XmDIALOG_CANCEL_BUTTON,
                                     XmDIALOG_HELP_BUTTON};
    for (int i = 0; i < 3; i++) {
      // An empty label stands for a button that must not be shown. For CompileBox, with "Cancel",
      // "Close dialog" and "", the first two must be visible with those texts and the Help button
      // must be hidden.
      EXPECT_EQ(Shown(box, buttons[i]), !c.labels[i].empty()) << i;
      if (!c.labels[i].empty()) {
        EXPECT_EQ(quontest::GetLabelText(Child(box, buttons[i])), c.labels[i]);
      }
    }
    // Destroying the parent shell takes the box with it. Nearly all rows use the name "Warning",
    // so a box left behind could be found in place of the next one; the Pump lets the destruction
    // finish.
    XtDestroyWidget(XtParent(box));
    Pump();
  }
}

/* Every box's title, like its texts, is in the builder's language. */
TEST_F(MsgBox, TitlesAndLabelsFollowTheLanguage) {
  // Overrides the fixture's English before the first box is made, since the texts are checked on
  // boxes created from here on.
  SetLanguage(1);
  AttentionBox(form_, NO_PROJECT_NOW, nullptr, nullptr, nullptr);
  Pump();
  Widget box = Box("Warning");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(XmText(box, XmNdialogTitle), "Achtung");
  EXPECT_EQ(Message(box), "Bitte zuerst ein Projekt laden!");
  EXPECT_EQ(quontest::GetLabelText(Child(box, XmDIALOG_CANCEL_BUTTON)), "Abbruch");
  EXPECT_EQ(quontest::GetLabelText(Child(box, XmDIALOG_HELP_BUTTON)), "Hilfe");
  XtDestroyWidget(XtParent(box));
  Pump();
  // This table checks titles only; the full set of button labels is compared for a single row in
  // the loop below.
  const struct {
    const char *what;
    std::function<void()> make;
    const char *name, *title;
  } cases[] = {
      {"InfoBox", [&] { InfoBox(form_, NO_PROJECT_NOW, nullptr, nullptr, nullptr); }, "Warning",
       "Information"},
      {"ErrorBox", [&] { ErrorBox(form_, AB_WRONG_PROJECT); }, "Warning", "Fehler"},
      {"ErrorTextBox", [&] { ErrorTextBox(form_, "eins"); }, "Warning", "Fehler"},
      {"QuestionBox", [&] { QuestionBox(form_, NO_PROJECT_NOW, nullptr, nullptr, nullptr); },
       "Warning", "Frage"},
      {"NoticeBox", [&] { NoticeBox(form_, NO_PROJECT_NOW); }, "Warning", "Achtung"},
      {"WarningTextBox", [&] { WarningTextBox(form_, "Vorsicht"); }, "Warning", "Achtung"},
      {"CompileBox", [&] { CompileBox(form_, WAIT_FOR_COMPILE, nullptr, nullptr); }, "Warning",
       "\334bersetzen..."},  // ISO 8859-1, as the catalogue holds it
      {"WorkingBox", [&] { WorkingBox(form_, ERROR_ENOTDIR, 60000); }, "Warning", "In Arbeit..."},
      {"WaitBox", [&] { WaitBox(form_, WAIT_FOR_COMPILE, 60, RecordTimer); }, "Working...",
       "Bitte warten..."},
      {"ListSelectionBox",
       [&] {
         // A null item array with a count of zero is a valid call and gives a box with an empty
         // list.
         ListSelectionBox(form_, LIST_LABEL, nullptr, 0, OK, CANCEL, HELP, nullptr, nullptr,
                          nullptr);
       },
       "Selection", "Auswahl"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    Pump();
    box = Box(c.name);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(XmText(box, XmNdialogTitle), c.title);
    if (strcmp(c.what, "WarningTextBox") == 0) {
      EXPECT_EQ(quontest::GetLabelText(Child(box, XmDIALOG_OK_BUTTON)), "Ok");
      EXPECT_EQ(quontest::GetLabelText(Child(box, XmDIALOG_CANCEL_BUTTON)), "Abbruch");
      EXPECT_EQ(quontest::GetLabelText(Child(box, XmDIALOG_HELP_BUTTON)), "Hilfe");
    }
    XtDestroyWidget(XtParent(box));
    Pump();
  }
}

TEST_F(MsgBox, WithoutCallbacksOkAndCancelDestroyTheBox) {
  // A fresh box is made for each button, because either press is expected to destroy it.
  for (unsigned char button : {XmDIALOG_OK_BUTTON, XmDIALOG_CANCEL_BUTTON}) {
    AttentionBox(form_, NO_PROJECT_NOW, nullptr, nullptr, nullptr);
    Pump();
    Widget box = Box("Warning");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(XtHasCallbacks(box, XmNhelpCallback), XtCallbackHasNone);
    Watch watch(box);
    Watch shell_watch(XtParent(box));
    PressChild(box, button);
    // The counts are read straight after the press with no Pump in between, so the deferred
    // destruction must already have run by the time the press returns.
    EXPECT_EQ(watch.destroyed, 1);
    EXPECT_EQ(shell_watch.destroyed, 1);  // the dialog shell goes with its box
    // Cleans up only if the press failed to destroy the box, so that the next round does not find
    // the old one; after a destruction the pointer would be stale.
    if (!watch.destroyed) XtDestroyWidget(XtParent(box));
    Pump();
  }
}

TEST_F(MsgBox, CallersCallbacksGetNoClientDataAndQuestionHelpItsPage) {
  InfoBox(form_, NO_PROJECT_NOW, OkCb, CancelCb, HelpCb);
  Pump();
  Widget box = Box("Warning");
  ASSERT_NE(box, nullptr);
  Watch watch(box);
  // Help is pressed first because it leaves the box up, whereas OK hides it. With a callback of
  // the caller's on OK the box is no longer destroyed, so the test has to destroy it itself.
  PressChild(box, XmDIALOG_HELP_BUTTON);
  PressChild(box, XmDIALOG_OK_BUTTON);
  EXPECT_EQ(g_calls.seen, (std::vector<std::string>{"help", "ok"}));
  EXPECT_EQ(g_calls.data, (std::vector<XtPointer>{nullptr, nullptr}));
  EXPECT_EQ(watch.destroyed, 0);
  EXPECT_FALSE(XtIsManaged(box));  // Motif hides it after OK
  XtDestroyWidget(XtParent(box));
  Pump();

  // The records are emptied between the two halves so that the indexes below count from the
  // question's own calls.
  g_calls = Calls();
  QuestionBox(form_, NO_PROJECT_NOW, OkCb, CancelCb, HelpCb);
  Pump();
  box = Box("Warning");
  ASSERT_NE(box, nullptr);
  PressChild(box, XmDIALOG_HELP_BUTTON);
  PressChild(box, XmDIALOG_CANCEL_BUTTON);
  // This has to be a fatal check, since the next lines index the data: entry 0 belongs to the Help
  // call and carries the page name, entry 1 to the Cancel call and carries null.
  ASSERT_EQ(g_calls.seen, (std::vector<std::string>{"help", "cancel"}));
  EXPECT_STREQ(static_cast<const char *>(g_calls.data[0]), "exit.help");
  EXPECT_EQ(g_calls.data[1], nullptr);
}

TEST_F(MsgBox, ErrorBoxBreaksLinesAndOnlyHides) {
  ErrorBox(form_, ERROR_ENOTDIR);
  Pump();
  Widget box = Box("Warning");
  ASSERT_NE(box, nullptr);
  // The expected text is taken from the catalogue with its line breaks expanded, so no backslash
  // may be left in it. This keeps the comparison with the box valid even if the wording further
  // down changes.
  std::string expanded = GetMessageNl(ERROR_ENOTDIR);
  ASSERT_EQ(expanded.find('\\'), std::string::npos);
  // The 23 characters are a newline, the 21 characters of the heading and another newline, so the
  // message starts with an empty line.
  EXPECT_EQ(expanded.substr(0, 23), "\nUNABLE TO ACCESS FILE\n");
  EXPECT_EQ(Message(box), expanded);
  // One segment per line: the lines are separate.
  XmString xs = nullptr;
  XtVaGetValues(box, XmNmessageString, &xs, nullptr);
  EXPECT_EQ(XmStringLineCount(xs), 5);
  XmStringFree(xs);

  Watch watch(box);
  for (unsigned char b : {XmDIALOG_HELP_BUTTON, XmDIALOG_OK_BUTTON}) PressChild(box, b);
  EXPECT_EQ(watch.destroyed, 0);
  EXPECT_FALSE(XtIsManaged(box));
  // OK has hidden the box, so it is managed again to let Cancel be tested from the shown state as
  // well.
  XtManageChild(box);
  Pump();
  PressChild(box, XmDIALOG_CANCEL_BUTTON);
  EXPECT_EQ(watch.destroyed, 0);
  EXPECT_FALSE(XtIsManaged(box));
}

TEST_F(MsgBox, ShowMessageDialogKindByTitleAndHiddenButtons) {
  // The title's message id alone decides the kind of dialog: the same number selects both the
  // title text and the symbol type, with no separate type argument.
  struct {
    long title_id;
    unsigned char type;
    const char *title;
  } kinds[] = {{ERROR, XmDIALOG_ERROR, "Error"},
               {QUESTION, XmDIALOG_QUESTION, "Question"},
               {INFORMATION, XmDIALOG_INFORMATION, "Information"},
               {WARNING, XmDIALOG_WARNING, "Warning"}};
  for (auto &k : kinds) {
    SCOPED_TRACE(k.title);
    // A label id of 0 means that the button is left out. Here only OK has a label, so Cancel and
    // Help must be hidden, and no Cancel callback may be attached.
    Widget box =
        ShowMessageDialog(form_, k.title_id, "first\nsecond", OK, OkCb, 0, nullptr, 0, nullptr);
    Pump();
    EXPECT_STREQ(XtName(box), "messageDialog");
    EXPECT_TRUE(XtIsManaged(box));
    EXPECT_EQ(quontest::GetIntResource(box, XmNdialogType, sizeof(unsigned char)), k.type);
    EXPECT_EQ(XmText(box, XmNdialogTitle), k.title);
    EXPECT_EQ(Message(box), "first\nsecond");
    EXPECT_TRUE(Shown(box, XmDIALOG_OK_BUTTON));
    EXPECT_FALSE(Shown(box, XmDIALOG_CANCEL_BUTTON));
    EXPECT_FALSE(Shown(box, XmDIALOG_HELP_BUTTON));
    EXPECT_EQ(XtHasCallbacks(box, XmNcancelCallback), XtCallbackHasNone);
    XtDestroyWidget(XtParent(box));
    Pump();
  }

  Widget box =
      ShowMessageDialog(form_, WARNING, "text", SURE_OK, OkCb, SURE_CANCEL, CancelCb, HELP, HelpCb);
  Pump();
  EXPECT_EQ(quontest::GetLabelText(Child(box, XmDIALOG_OK_BUTTON)), GetMessage(SURE_OK));
  EXPECT_EQ(quontest::GetLabelText(Child(box, XmDIALOG_CANCEL_BUTTON)), GetMessage(SURE_CANCEL));
  Watch watch(box);
  // Help comes before Cancel because the question stays up after Help. Cancel then runs the
  // caller's callback and leaves the box undestroyed, so the test destroys it.
  PressChild(box, XmDIALOG_HELP_BUTTON);
  PressChild(box, XmDIALOG_CANCEL_BUTTON);
  EXPECT_EQ(g_calls.seen, (std::vector<std::string>{"help", "cancel"}));
  EXPECT_EQ(watch.destroyed, 0);
  XtDestroyWidget(XtParent(box));
}

/* A third button that answers (Cancel, No) takes the question away when it
   is clicked, after its callback, as OK and Cancel do; a Help button leaves
   the question up. */
TEST_F(MsgBox, AnAnswerInTheHelpPlaceEndsTheQuestion) {
  // The label in the third place decides the outcome, not the callback: CANCEL and NO end the
  // question even with a null callback, while HELP leaves it up although its callback ran. The
  // recorded name is "help" in either case, because it comes from HelpCb.
  struct Case {
    long label;
    XtCallbackProc callback;
    bool gone;
    std::vector<std::string> calls;
  } cases[] = {
      {CANCEL, HelpCb, true, {"help"}},
      {CANCEL, nullptr, true, {}},
      {NO, nullptr, true, {}},
      {HELP, HelpCb, false, {"help"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(GetMessage(c.label));
    g_calls = Calls();
    Widget box = ShowMessageDialog(form_, QUESTION, "save?", EDIT_SAVE_NOW, OkCb, EDIT_DISCARD,
                                   CancelCb, c.label, c.callback);
    Widget third = Child(box, XmDIALOG_HELP_BUTTON);
    // A real pointer click goes through the X server, so the button must be viewable before the
    // pointer is sent to it.
    ASSERT_TRUE(PumpUntil([&] { return quontest::Viewable(third); }));
    // The shell is watched rather than the box, so the count shows that the whole dialog has gone
    // and not only its contents.
    Watch watch(XtParent(box));
    EXPECT_TRUE(quontest::PointerClick(third));
    if (c.gone) {
      EXPECT_TRUE(PumpUntil([&] { return watch.destroyed == 1; })) << "the question stays";
    } else {
      // There is no event to wait for when nothing should happen, so pending events are processed
      // once and the box must still be managed.
      Pump();
      EXPECT_TRUE(XtIsManaged(box));
    }
    EXPECT_EQ(g_calls.seen, c.calls);
    if (!watch.destroyed) XtDestroyWidget(XtParent(box));
    Pump();
  }
}

namespace {

// Only ever sets the flag and never clears it. A window that was in front for a moment therefore
// counts, even if a box has been raised over it again before the flag is read.
void SeenUnobscured(Widget, XtPointer seen, XEvent *event, Boolean *) {
  if (event->type == VisibilityNotify && event->xvisibility.state == VisibilityUnobscured)
    *static_cast<bool *>(seen) = true;
}

// Brings a window to the front, as a window manager does at a person's
// click, and waits until it was in front.
void BringToFront(Widget shell) {
  // The shell must be realized and at least partly covered beforehand: the server reports
  // visibility only when it changes, so raising a window that is already in front would bring no
  // event and the wait would fail.
  bool seen = false;
  // The handler goes in before the raise, or the event could be missed. It must be removed with
  // the same procedure and data before returning, because it points at a local variable.
  XtAddEventHandler(shell, VisibilityChangeMask, False, SeenUnobscured, &seen);
  XRaiseWindow(XtDisplay(shell), XtWindow(shell));
  EXPECT_TRUE(PumpUntil([&] { return seen; })) << "not brought to the front";
  XtRemoveEventHandler(shell, VisibilityChangeMask, False, SeenUnobscured, &seen);
}

}  // namespace

// Boxes up at once answer in turn, the newest first, each by a person's
// click: the newest lies in front of the one before, also after the window
// they belong to is brought over both; once it is answered, the one before
// comes to the front. So it goes for a second question over the same window,
// for one over another window at that place that is brought to the front
// first (two editors' that ask at once), and for an error box over a
// question, with and without a window manager.
TEST_F(MsgBox, BoxesUpAtOnceAnswerInTurnNewestFirst) {
  // Builds a question without callbacks of its own; the test adds recording callbacks later so
  // that each box can have its own number.
  auto question = [](Widget parent) {
    return ShowMessageDialog(parent, QUESTION, "second?", EDIT_SAVE_NOW, nullptr, EDIT_DISCARD,
                             nullptr, CANCEL, nullptr);
  };
  struct Case {
    const char *name;
    std::function<Widget(Widget editor, Widget other)> newer;
  } cases[] = {
      {"a second question", [&](Widget editor, Widget) { return question(editor); }},
      {"a question over another editor",
       [&](Widget, Widget other) {
         XRaiseWindow(XtDisplay(other), XtWindow(other));
         return question(other);
       }},
      {"an error box", [](Widget editor, Widget) { return ErrorBox(editor, SAVE_AS_ERROR); }},
  };
  // Being viewable says only that a window is mapped with its ancestors. Whether a person could
  // click it depends on no other window lying over it, which is what this asks.
  auto reachable = [](Widget w) { return quontest::WindowsOver(w).empty(); };
  // Both editors get the same position and size, 400 by 300 at (300, 200), so one covers the other
  // completely and stacking mistakes show.
  auto editorAt = [&](const char *name) {
    Widget shell = XtVaCreatePopupShell(name, topLevelShellWidgetClass, top_, XmNx, 300, XmNy, 200,
                                        XmNwidth, 400, XmNheight, 300, nullptr);
    XtVaCreateManagedWidget("text", xmPushButtonWidgetClass, shell, nullptr);
    XtPopup(shell, XtGrabNone);
    return shell;
  };
  for (bool underTwm : {false, true}) {
    SCOPED_TRACE(underTwm ? "under twm" : "without a window manager");
    Widget other = editorAt("other"), editor = editorAt("editor");
    ASSERT_TRUE(PumpUntil([&] { return quontest::Viewable(editor) && quontest::Viewable(other); }));
    // The window manager is held in an optional so that it starts only in the second pass and can
    // be stopped explicitly before the editors are destroyed.
    std::optional<quontest::Twm> twm;
    if (underTwm) {
      twm.emplace(editor);
      ASSERT_TRUE(twm->Running());
    }
    for (const Case &c : cases) {
      SCOPED_TRACE(c.name);
      g_calls = Calls();
      // Each case starts with this editor in front, since the case before may have raised the
      // other one.
      XRaiseWindow(XtDisplay(editor), XtWindow(editor));
      Widget older = ShowMessageDialog(editor, QUESTION, "first?", EDIT_SAVE_NOW, nullptr,
                                       EDIT_DISCARD, nullptr, CANCEL, nullptr);
      // The client data marks the age of the box, 1 for the older and 2 for the newer, so the
      // record shows the order of the answers.
      XtAddCallback(older, XmNokCallback, OkCb, reinterpret_cast<XtPointer>(1));
      Widget newer = c.newer(editor, other);
      XtAddCallback(newer, XmNokCallback, OkCb, reinterpret_cast<XtPointer>(2));
      Widget first = Child(newer, XmDIALOG_OK_BUTTON), then = Child(older, XmDIALOG_OK_BUTTON);
      ASSERT_TRUE(PumpUntil([&] { return quontest::Viewable(first) && quontest::Viewable(then); }));
      EXPECT_TRUE(PumpUntil([&] { return reachable(first); }))
          << "shown: covered by " << testing::PrintToString(quontest::WindowsOver(first));
      // Puts the editor above both boxes. The newest must then come back to the front without any
      // help from the test.
      BringToFront(editor);
      EXPECT_TRUE(PumpUntil([&] { return reachable(first); }))
          << "the editor brought over them: covered by "
          << testing::PrintToString(quontest::WindowsOver(first));
      // Once the newer box is answered and no longer viewable, the older one has to become
      // reachable; only then is it clicked.
      quontest::PointerClick(first);
      EXPECT_TRUE(PumpUntil([&] { return !quontest::Viewable(newer); }));
      EXPECT_TRUE(PumpUntil([&] { return reachable(then); }))
          << "covered by " << testing::PrintToString(quontest::WindowsOver(then));
      quontest::PointerClick(then);
      EXPECT_TRUE(PumpUntil([&] { return !quontest::Viewable(older); }));
      // The record must read 2 and then 1, the newest answered first. The reverse, or a single
      // entry, would mean that a click had reached the wrong box.
      EXPECT_EQ(g_calls.data, (std::vector<XtPointer>{reinterpret_cast<XtPointer>(2),
                                                      reinterpret_cast<XtPointer>(1)}));
      // Answering with a callback attached only hides a box, so both are still alive and have to
      // be destroyed before the next case.
      for (Widget box : {older, newer}) XtDestroyWidget(XtParent(box));
      Pump();
    }
    twm.reset();
    for (Widget shell : {editor, other}) XtDestroyWidget(shell);
    Pump();
  }
}

TEST_F(MsgBox, CompileBoxClosesThroughTheGeneratorAndIgnoresTheWindowManager) {
  Widget box = CompileBox(form_, WAIT_FOR_COMPILE, RecordTimer, nullptr);
  Pump();
  Widget shell = XtParent(box);
  // With this setting Motif does nothing by itself on a close request from the window manager,
  // neither unmapping nor destroying the dialog.
  EXPECT_EQ(quontest::GetIntResource(shell, XmNdeleteResponse, sizeof(unsigned char)),
            XmDO_NOTHING);
  EXPECT_TRUE(PumpUntil([] { return !g_timer_data.empty(); }, 3000));
  ASSERT_EQ(g_timer_data.size(), 1u);
  // The timer procedure receives the box itself as its data, which lets it work on the box without
  // a global.
  EXPECT_EQ(g_timer_data[0], box);

  Watch watch(box);
  PressChild(box, XmDIALOG_OK_BUTTON);  // the generator adds OK's action
  EXPECT_EQ(watch.destroyed, 0);
  // OK only hid the box, so it is managed again before Cancel, which has to destroy it.
  XtManageChild(box);
  Pump();
  PressChild(box, XmDIALOG_CANCEL_BUTTON);
  EXPECT_EQ(watch.destroyed, 1);

  // A box closed before its timer is due never reaches the timer.
  g_timer_data.clear();
  box = CompileBox(form_, WAIT_FOR_COMPILE, RecordTimer, nullptr);
  Pump();
  PressChild(box, XmDIALOG_CANCEL_BUTTON);
  // Keeps dispatching events long enough to give a leftover timer the chance to fire before the
  // record is checked.
  PumpFor(1300);
  EXPECT_TRUE(g_timer_data.empty());
}

namespace {
// Zero means that no exposure has been seen. Only the first one is recorded, because that is when
// the box's time starts to run.
long g_first_expose = 0;
void NoteExpose(Widget, XtPointer, XEvent *, Boolean *) {
  if (!g_first_expose) g_first_expose = NowMs();
}
}  // namespace

TEST_F(MsgBox, WorkingBoxGoesOnceAfterItsFirstExposure) {
  const int ms = 2000;
  Widget box = WorkingBox(form_, NO_PROJECT_NOW, ms);
  g_first_expose = 0;
  // No events are dispatched between the creation of the box and this line, so the handler is in
  // place before the first exposure can be delivered.
  XtAddEventHandler(box, ExposureMask, False, NoteExpose, nullptr);
  Widget shell = XtParent(box);
  EXPECT_EQ(quontest::GetIntResource(shell, XmNdeleteResponse, sizeof(unsigned char)),
            XmDO_NOTHING);
  Watch watch(box);
  ASSERT_TRUE(PumpUntil([] { return g_first_expose != 0; }, 2000));
  // Later exposures, half-way through, start no timer of their own: had one
  // restarted it, the box could not go before `ms` after the last of them.
  ASSERT_TRUE(PumpUntil([] { return NowMs() - g_first_expose >= ms / 2; }, ms));
  // A hand-made event is enough here, with only its type filled in, since the handler is called
  // directly instead of through the server.
  XEvent expose = {};
  expose.type = Expose;
  long last_expose = 0;
  for (int i = 0; i < 2; i++) {
    // Must be fatal: calling the handler on a box that has already gone would use a dead widget.
    ASSERT_EQ(watch.destroyed, 0);
    // The duration travels in the client data pointer itself, converted through intptr_t, and is
    // not the address of a variable.
    WorkingBoxExposeHandler(box, (XtPointer)(intptr_t)ms, &expose, nullptr);
    last_expose = NowMs();
    quontest::Pump();
  }
  EXPECT_TRUE(PumpUntil([&] { return watch.destroyed > 0; }, 3 * ms));
  long after_expose = NowMs() - g_first_expose;
  // Five milliseconds of slack are allowed below the nominal time, so a box that goes 1996 ms
  // after its first exposure still passes.
  EXPECT_GE(after_expose, ms - 5);
  // If the last extra exposure came 1010 ms after the first, a timer restarted by it could not end
  // before 3010 ms. Going earlier than that shows that the first timer was still the one in
  // charge.
  EXPECT_LT(after_expose, last_expose - g_first_expose + ms);
  // One more round of events gives a second timer that is already due a chance to run; the count
  // must still be exactly one.
  quontest::Pump();
  EXPECT_EQ(watch.destroyed, 1);
}

TEST_F(MsgBox, WaitBoxTimers) {
  WaitBox(form_, WAIT_FOR_COMPILE, 0, nullptr);  // destroyed at once
  // The box can be found even with a delay of zero, because a timer runs only when events are
  // processed and none have been since its creation.
  Widget box = Box("Working...");
  ASSERT_NE(box, nullptr);
  {
    Watch watch(box);
    EXPECT_TRUE(PumpUntil([&] { return watch.destroyed > 0; }, 1000));
  }

  // With a procedure given, the timer calls it with the box and leaves the box alone, so the test
  // destroys the box itself.
  WaitBox(form_, WAIT_FOR_COMPILE, 1, RecordTimer);
  Pump();
  box = Box("Working...");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(XtHasCallbacks(box, XmNokCallback), XtCallbackHasNone);
  EXPECT_TRUE(PumpUntil([] { return !g_timer_data.empty(); }, 3000));
  ASSERT_EQ(g_timer_data.size(), 1u);
  EXPECT_EQ(g_timer_data[0], box);
  XtDestroyWidget(XtParent(box));
  Pump();

  g_timer_data.clear();
  WaitBox(form_, WAIT_FOR_COMPILE, 0, RecordTimer);  // a procedure needs a time
  PumpFor(100);
  box = Box("Working...");
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(g_timer_data.empty());
  XtDestroyWidget(XtParent(box));
  Pump();

  // A box that goes first takes its timer with it.
  WaitBox(form_, WAIT_FOR_COMPILE, 1, nullptr);
  Pump();
  box = Box("Working...");
  ASSERT_NE(box, nullptr);
  XtDestroyWidget(XtParent(box));
  // Nothing is asserted after the wait. The check is that no timer is left to run here against the
  // widget that has just been destroyed.
  PumpFor(1200);
}

TEST_F(MsgBox, NoticeOkDestroysOthersOnlyHide) {
  NoticeTextBox(form_, "note");
  Pump();
  Widget box = Box("Warning");
  ASSERT_NE(box, nullptr);
  Watch watch(box);
  // A notice treats its buttons differently: Cancel merely hides it, so it can be shown again, and
  // then OK destroys it.
  PressChild(box, XmDIALOG_CANCEL_BUTTON);
  EXPECT_EQ(watch.destroyed, 0);
  XtManageChild(box);
  Pump();
  PressChild(box, XmDIALOG_OK_BUTTON);
  EXPECT_EQ(watch.destroyed, 1);
  Pump();

  WarningTextBox(form_, "careful");
  Pump();
  box = Box("Warning");
  ASSERT_NE(box, nullptr);
  // With no callbacks attached, a press can do no more than Motif's own hiding of the box; nothing
  // here would destroy it.
  for (const char *cb : {XmNokCallback, XmNcancelCallback, XmNhelpCallback})
    EXPECT_EQ(XtHasCallbacks(box, cb), XtCallbackHasNone) << cb;
}

TEST_F(MsgBox, SelectionBoxes) {
  // The four label ids are in the order OK, Cancel, Help, Apply, and the four callbacks follow the
  // same order. Cancel and Help have null callbacks: Help gets nothing attached, while Cancel
  // falls back to destroying the box.
  Widget box = ListSelectionApplyBox(form_, LIST_LABEL, nullptr, 0, OK, CANCEL, HELP, SURE_OK, OkCb,
                                     nullptr, nullptr, ApplyCb);
  Pump();
  EXPECT_STREQ(XtName(box), "Selection");
  EXPECT_TRUE(XtIsManaged(box));
  EXPECT_EQ(XmText(box, XmNdialogTitle), "Selection");
  EXPECT_EQ(quontest::GetIntResource(box, XmNdialogStyle, sizeof(unsigned char)),
            XmDIALOG_FULL_APPLICATION_MODAL);
  EXPECT_EQ(XmText(box, XmNlistLabelString), "Select Language");
  EXPECT_EQ(XmText(box, XmNselectionLabelString), "Selection");
  EXPECT_EQ(quontest::GetIntResource(box, XmNlistItemCount, sizeof(int)), 0);
  EXPECT_TRUE(Shown(box, XmDIALOG_APPLY_BUTTON));
  EXPECT_EQ(quontest::GetLabelText(Child(box, XmDIALOG_APPLY_BUTTON)), GetMessage(SURE_OK));
  EXPECT_EQ(XtHasCallbacks(box, XmNhelpCallback), XtCallbackHasNone);
  // Apply is pressed before Cancel, because it runs its callback and leaves the box usable for the
  // next press.
  PressChild(box, XmDIALOG_APPLY_BUTTON);
  EXPECT_EQ(g_calls.seen, (std::vector<std::string>{"apply"}));
  Watch watch(box);
  PressChild(box, XmDIALOG_CANCEL_BUTTON);  // no Cancel callback: destroyed
  EXPECT_EQ(watch.destroyed, 1);

  XmString items[2] = {QStringCreate((char *)"alpha"), QStringCreate((char *)"beta")};
  box = ListSelectionBox(form_, LIST_LABEL, items, 2, OK, CANCEL, HELP, nullptr, nullptr, HelpCb);
  // The caller's strings are freed while the box is still up, so the box must hold copies of its
  // own; the item read back below confirms it. A null array is accepted whatever count comes with
  // it.
  FreeXmStringArray(items, 2);
  FreeXmStringArray(nullptr, 3);
  Pump();
  EXPECT_TRUE(XtIsManaged(box));
  EXPECT_FALSE(Shown(box, XmDIALOG_APPLY_BUTTON));
  EXPECT_EQ(quontest::GetIntResource(box, XmNlistItemCount, sizeof(int)), 2);
  Widget list = XmSelectionBoxGetChild(box, XmDIALOG_LIST);
  char *first = nullptr;
  // This table belongs to the list widget and must not be freed; only the text extracted from its
  // first item is.
  XmStringTable list_items = nullptr;
  XtVaGetValues(list, XmNitems, &list_items, nullptr);
  EXPECT_EQ(Take(QStringGetText(list_items[0])), "alpha");
  free(first);
  Watch watch2(box);
  PressChild(box, XmDIALOG_OK_BUTTON);
  EXPECT_EQ(watch2.destroyed, 1);

  // Unlike the other selection boxes this one is returned unmanaged and not modal, so the caller
  // has to show it. An argument of 0 and null callbacks are accepted.
  box = SelectionBox(form_, 0, nullptr, nullptr, nullptr);
  Pump();
  EXPECT_FALSE(XtIsManaged(box));
  EXPECT_NE(quontest::GetIntResource(box, XmNdialogStyle, sizeof(unsigned char)),
            XmDIALOG_FULL_APPLICATION_MODAL);
  EXPECT_EQ(XmText(box, XmNlistLabelString), "Help");
  EXPECT_FALSE(Shown(box, XmDIALOG_APPLY_BUTTON));
  EXPECT_EQ(quontest::GetLabelText(Child(box, XmDIALOG_OK_BUTTON)), "Ok");
  XtDestroyWidget(XtParent(box));
}

/* The window manager's close box of each box acts as its button labelled
   Cancel (or Close), where it shows one; a box with only one button closes
   through it; a box whose buttons all answer something else goes without an
   answer; an insensitive Cancel is not pressed, as no click would press it. */
/* The close box and Escape answer alike: the box's Cancel (or Close),
   never a middle answer that discards; where no button keeps everything as
   it is, the box goes without an answer. A box whose close box does
   nothing keeps Motif's Escape, which presses its Cancel. */
TEST_F(MsgBox, CloseBoxAndEscapePressTheBoxsCancelOrClose) {
  // The three outcomes are: the shell is destroyed, the box is unmanaged but still alive, or it
  // stays up unchanged.
  enum After { kGone, kHidden, kShown };
  // Several rows use this item on every call, so it must outlive both passes over the table and is
  // freed only at the end.
  XmString items[1] = {QStringCreate(const_cast<char *>("alpha"))};
  struct Case {
    const char *what;
    std::function<Widget()> make;
    std::vector<std::string> calls;
    After after;
    /* Escape, where it differs from the close box. */
    std::optional<std::vector<std::string>> escapeCalls = std::nullopt;
    // Left unset, the Escape fields mean the same result as for the close box. An empty list of
    // calls would be different: it says that Escape runs no callback.
    std::optional<After> escapeAfter = std::nullopt;
  } cases[] = {
      {"InfoBox, Cancel with a callback",
       [&] {
         InfoBox(form_, NO_PROJECT_NOW, OkCb, CancelCb, HelpCb);
         return Box("Warning");
       },
       {"cancel"},
       kHidden},
      {"AttentionBox, Cancel destroys it",
       [&] {
         AttentionBox(form_, NO_PROJECT_NOW, nullptr, nullptr, nullptr);
         return Box("Warning");
       },
       {},
       kGone},
      {"ErrorBox, Cancel hides it", [&] { return ErrorBox(form_, NO_PROJECT_NOW); }, {}, kHidden},
      {"ShowMessageDialog, Cancel on the Help button",
       [&] {
         // Cancel sits in the third place here, so the press is recorded as "help". The box also
         // goes away, since an answer in that place ends the question.
         return ShowMessageDialog(form_, QUESTION, "close?", SAVE_AND_CLOSE, OkCb,
                                  CLOSE_WITHOUT_SAVE, CancelCb, CANCEL, HelpCb);
       },
       {"help"},
       kGone},
      {"ShowMessageDialog, Cancel on the OK button",
       [&] {
         // The usual labels are swapped: the button in the OK place reads Cancel. The close box
         // follows the label, so "ok" is recorded even though a callback is attached to the other
         // button.
         return ShowMessageDialog(form_, WARNING, "change?", CANCEL, OkCb, OK, CancelCb, 0,
                                  nullptr);
       },
       {"ok"},
       kHidden},
      {"ShowMessageDialog, OK alone",
       [&] { return ShowMessageDialog(form_, ERROR, "failed", OK, OkCb, 0, nullptr, 0, nullptr); },
       {"ok"},
       kHidden},
      {"ShowMessageDialog, no Cancel among several",
       [&] {
         // Both buttons would change something and neither is labelled Cancel or Close, so the box
         // disappears without running a callback.
         return ShowMessageDialog(form_, QUESTION, "keep?", SAVE_AND_CLOSE, OkCb,
                                  CLOSE_WITHOUT_SAVE, CancelCb, 0, nullptr);
       },
       {},
       kGone},
      {"ListSelectionApplyBox, Close on the OK button",
       [&] {
         // The Close label stands in the OK place while the Cancel place holds an editing action,
         // so the expected call is "ok".
         return ListSelectionApplyBox(form_, DIALOG_WIDGET_LIST, items, 1, CLIPBOARD_CLOSE,
                                      WILI_EDIT, WILI_DELETE, WILI_SHOW, OkCb, CancelCb, HelpCb,
                                      ApplyCb);
       },
       {"ok"},
       kHidden},
      {"ListSelectionBox",
       [&] {
         return ListSelectionBox(form_, LIST_LABEL, items, 1, OK, CANCEL, HELP, OkCb, CancelCb,
                                 HelpCb);
       },
       {"cancel"},
       kHidden},
      {"Cancel hidden, OK the only button",
       [&] {
         InfoBox(form_, NO_PROJECT_NOW, OkCb, CancelCb, HelpCb);
         Widget box = Box("Warning");
         // Unmanaging two buttons after creation shows that the choice is made from the buttons
         // visible at the time of the request, not from those the box was made with.
         XtUnmanageChild(Child(box, XmDIALOG_CANCEL_BUTTON));
         XtUnmanageChild(Child(box, XmDIALOG_HELP_BUTTON));
         return box;
       },
       {"ok"},
       kHidden},
      {"Cancel insensitive",
       [&] {
         InfoBox(form_, NO_PROJECT_NOW, OkCb, CancelCb, HelpCb);
         Widget box = Box("Warning");
         // An insensitive Cancel blocks the request altogether: no other button is pressed in its
         // place and the box stays up.
         XtSetSensitive(Child(box, XmDIALOG_CANCEL_BUTTON), False);
         return box;
       },
       {},
       kShown},
      {"CompileBox ignores it",
       [&] { return CompileBox(form_, WAIT_FOR_COMPILE, nullptr, CancelCb); },
       {},
       kShown,
       std::vector<std::string>{"cancel"},
       kHidden},
      {"EditorAttentionBox",
       [&] {
         EditorAttentionBox(form_, EDIT_CANT_SAVE, OkCb, CancelCb, HelpCb, nullptr);
         return Box("Warning");
       },
       {"cancel"},
       kHidden},
      {"EditorSelectionBox",
       [&] {
         return EditorSelectionBox(form_, LIST_LABEL, items, 1, ADD, CANCEL, HELP, OkCb, CancelCb,
                                   HelpCb, nullptr);
       },
       {"cancel"},
       kHidden},
      {"CheckErrorBox: neither edit nor save",
       [&] {
         // A callback is given for the Cancel place, yet none may run: no button of this box
         // stands for leaving things as they are, so it goes without an answer.
         CheckErrorBox(form_, CHECK_ERROR, OkCb, CancelCb, HelpCb, nullptr);
         return Box("Warning");
       },
       {},
       kGone},
  };
  // The whole table runs twice, with a fresh box for each row: first with a close request to the
  // shell, then with the Escape key.
  for (bool escape : {false, true}) {
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(c.what) + (escape ? ", Escape" : ", close box"));
      g_calls = Calls();
      Widget box = c.make();
      ASSERT_NE(box, nullptr);
      Pump();
      ASSERT_TRUE(XtIsManaged(box));
      Widget shell = XtParent(box);
      Watch watch(shell);
      After after = c.after;
      std::vector<std::string> calls = c.calls;
      if (escape) {
        ASSERT_TRUE(PumpUntil([&] { return quontest::Viewable(shell); }));
        // The pointer is put inside the box, near its corner, before the key is tapped, so that
        // the key is meant for this box and not for another window.
        quontest::PointerTo(box, 5, 5);
        quontest::KeyTap(XK_Escape);
        // For CompileBox this turns "shown" into "hidden" and the empty list into one "cancel";
        // rows without their own Escape values keep those of the close box.
        after = c.escapeAfter.value_or(after);
        calls = c.escapeCalls.value_or(calls);
      } else {
        quontest::SendCloseRequest(shell);
      }
      switch (after) {
        case kGone:
          EXPECT_TRUE(PumpUntil([&] { return watch.destroyed == 1; }));
          break;
        case kHidden:
          EXPECT_TRUE(PumpUntil([&] { return !XtIsManaged(box); }));
          break;
        case kShown:
          Pump();
          EXPECT_TRUE(XtIsManaged(box));
          break;
      }
      EXPECT_EQ(g_calls.seen, calls);
      // The shell pointer is stale once the count is above zero, so only a box that survived the
      // request is destroyed here.
      if (!watch.destroyed) XtDestroyWidget(shell);
      Pump();
    }
  }
  XmStringFree(items[0]);
}

namespace {
// The fixture does not reset this record, so each test that uses it clears it first.
std::vector<XtPointer> g_close_data;
void CloseRequestCb(Widget, XtPointer d, XtPointer) { g_close_data.push_back(d); }
}  // namespace

TEST_F(MsgBox, CloseRequestRunsTheCallbackWithTheShell) {
  Widget shell = XtVaAppCreateShell("closeTest", "Quon", topLevelShellWidgetClass, quontest::Dpy(),
                                    XmNwidth, 50, XmNheight, 50, nullptr);
  Widget button = XtVaCreateManagedWidget("b", xmPushButtonWidgetClass, shell, nullptr);
  XtRealizeWidget(shell);
  Pump();
  g_close_data.clear();
  // The caller passes no data of its own: the callback receives the shell that is to be closed.
  // The widget named first is a child of that shell, not the window itself.
  SetDeleteWindowCb(button, shell, CloseRequestCb);
  EXPECT_EQ(quontest::GetIntResource(shell, XmNdeleteResponse, sizeof(unsigned char)),
            XmDO_NOTHING);
  quontest::SendCloseRequest(shell);
  EXPECT_EQ(g_close_data, (std::vector<XtPointer>{shell}));
  XtDestroyWidget(shell);
  Pump();
}

/* The close box runs the callback with the caller's data and nothing else:
   the window stays. */
TEST_F(MsgBox, CloseHandlerGetsItsClientData) {
  Widget shell = XtVaAppCreateShell("closeHandler", "Quon", topLevelShellWidgetClass,
                                    quontest::Dpy(), XmNwidth, 50, XmNheight, 50, nullptr);
  XtVaCreateManagedWidget("b", xmPushButtonWidgetClass, shell, nullptr);
  XtRealizeWidget(shell);
  Pump();
  g_close_data.clear();
  // Only the address matters, as a value that can be recognised when it comes back.
  int data = 0;
  InstallCloseHandler(shell, CloseRequestCb, &data);
  quontest::SendCloseRequest(shell);
  // A second request shows that the handler stays installed after its first use and that the
  // window is still there to receive it.
  quontest::SendCloseRequest(shell);
  EXPECT_EQ(g_close_data, (std::vector<XtPointer>{&data, &data}));
  EXPECT_TRUE(XtIsRealized(shell));
  // Destruction in Xt can be pending while the widget still looks realized, so the flag is checked
  // as well.
  EXPECT_FALSE(shell->core.being_destroyed);
  InstallCloseHandler(nullptr, CloseRequestCb, &data); /* nothing */
  XtDestroyWidget(shell);
  Pump();
}

TEST_F(MsgBox, CursorsAreMadeOnceAndKept) {
  SetBusyCursorCb(nullptr, nullptr, nullptr);  // ignored
  SetBusyCursor(form_);
  // The cursor id is kept for comparison: an equal id after later calls shows that no second
  // cursor was created.
  Cursor watch = GetBusyCursor();
  EXPECT_NE(watch, (Cursor)None);
  SetBusyCursor(form_);
  // In its callback form the widget to change comes from the client data, not from the first
  // argument; a null there is ignored, as at the start of the test.
  SetBusyCursorCb(nullptr, form_, nullptr);
  EXPECT_EQ(GetBusyCursor(), watch);
  SetNormalCursor(form_);
  Cursor arrow = GetNormalCursor();
  EXPECT_NE(arrow, (Cursor)None);
  EXPECT_NE(arrow, watch);
  SetNormalCursor(top_);
  EXPECT_EQ(GetNormalCursor(), arrow);
  DefineWidgetCursor(form_, watch);
  // An unrealized widget has no window yet, and defining a cursor on no window would be an X
  // protocol error. These calls must therefore do without the request.
  Widget unrealized = XtVaCreateWidget("later", xmPushButtonWidgetClass, form_, nullptr);
  DefineWidgetCursor(unrealized, watch);
  SetBusyCursor(unrealized);
  // Protocol errors arrive asynchronously, so events are pumped to let one show up before the test
  // ends.
  Pump();  // no X error
}

TEST_F(MsgBox, SmallHelpers) {
  Widget list = XtVaCreateManagedWidget("list", xmListWidgetClass, form_, nullptr);
  char *texts[] = {(char *)"a", (char *)"b", nullptr};
  // A count of -1 goes with an array that ends in a null pointer, which marks the end of the
  // items.
  QListAddItems(list, texts, -1);
  ClearList(list);
  EXPECT_EQ(quontest::GetIntResource(list, XmNitemCount, sizeof(int)), 0);

  Widget label = XtVaCreateManagedWidget("gone", xmPushButtonWidgetClass, form_, nullptr);
  Watch watch(label);
  // With a null timer id the call must do nothing, so the widget survives the Pump. The same call
  // with a pointer to an id, below, destroys it.
  DestroyWidgetTimerCb(label, nullptr);
  Pump();
  EXPECT_EQ(watch.destroyed, 0);
  XtIntervalId id = 1;
  DestroyWidgetTimerCb(label, &id);
  Pump();
  EXPECT_EQ(watch.destroyed, 1);
}
