// The window manager's close box of every window the main window opens acts
// as the window's Cancel or Close button, and every such window is titled
// for a person: the window goes (a window its
// Cancel only hides is hidden), what its Cancel gives back (the main
// window's input, the autosave) is given back, and the window opens again
// afterwards. Each window is opened as a person opens it, from the menus and
// the buttons of the windows before it.
#include "foundation/dbg.h"
#include "model/project.h"
#include "shell/dlgoptions.h"
#include "shell/workbench.h"
#include "mainparts.h"

#include <Xm/MessageB.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using quontest::MainMenuEntry;
using quontest::Pump;
using quontest::PumpUntil;
using quontest::Viewable;

void NoteGone(Widget, XtPointer flag, XtPointer) { *static_cast<bool *>(flag) = true; }

std::string Title(Widget shell) { return quontest::ShellTitle(shell); }

class CloseBox : public quontest::MainParts {
 protected:
  void SetUp() override {
    MainParts::SetUp();
    PrjRec *prj = Project();
    DBG_REPLACE(&prj->ProName, "calc");
    SetProjectLabel("/tmp/quon-mainparts.prj");
    ASSERT_TRUE(PumpUntil([&] { return Viewable(GetMainMenuBar()); }));
  }
  void TearDown() override {
    DialogOptions_Close();
    WorkbenchDestroy();
    Pump();
    MainParts::TearDown();
  }
  std::vector<Widget> Shown() {
    std::vector<Widget> out;
    quontest::ShownShells(shell_, &out);
    return out;
  }
  // The one window shown now that was not shown before, once there is one.
  Widget NewWindow(const std::vector<Widget> &before) {
    std::vector<Widget> fresh;
    PumpUntil([&] {
      fresh.clear();
      for (Widget w : Shown())
        if (std::find(before.begin(), before.end(), w) == before.end()) fresh.push_back(w);
      return !fresh.empty();
    });
    std::string titles;
    for (Widget w : fresh) titles += " \"" + Title(w) + "\"";
    EXPECT_EQ(fresh.size(), 1u) << "new windows:" << titles;
    return fresh.size() == 1 ? fresh[0] : nullptr;
  }
  // The shown push button of the window with the catalogue text.
  static Widget Button(Widget shell, long id) {
    for (Widget w : quontest::Tree(shell))
      if (XmIsPushButton(w) && Viewable(w) && quontest::GetLabelText(w) == GetMessage(id)) return w;
    ADD_FAILURE() << "no button \"" << GetMessage(id) << "\" in " << Title(shell);
    return nullptr;
  }
  // OK of the message box over the main window, once it has gone.
  void AnswerOk() {
    std::vector<Widget> boxes = Boxes(root_);
    ASSERT_EQ(boxes.size(), 1u);
    quontest::ClickClosing(XmMessageBoxGetChild(boxes[0], XmDIALOG_OK_BUTTON));
  }
  // Opens the window by its steps (in the window before it, when there is
  // one), closes it by its close box and checks what is left. False when
  // the window did not open.
};

void Menu(long id) { quontest::ChooseFromMenu(MainMenuEntry(id)); }

TEST_F(CloseBox, EveryWindowOfTheMainWindowClosesAsItsCancel) {
  enum After { kGone, kHidden };
  struct Window {
    const char *name;
    std::function<void()> openBefore;  // the window it is opened from
    std::function<void(Widget before)> open;
    After after;
    // What the window's Cancel does besides closing, checked after the
    // close box; null where it does nothing more.
    const char *cancelAlso;
    std::function<bool()> undone;
  };
  auto menu = [](long id) { return [id](Widget) { Menu(id); }; };
  auto click = [](long id) {
    return [id](Widget before) { quontest::PointerClick(Button(before, id)); };
  };
  std::function<bool()> sensitive = [] { return XtIsSensitive(GetMainMenuBar()) == True; };
  std::function<bool()> unlocked = [] { return !GetCurrentProject()->Options->AutoSaveLocked; };
  const Window windows[] = {
      {"project options", nullptr, menu(AB_OPTIONEN), kGone, nullptr, nullptr},
      {"product info", nullptr, menu(AB_INFO), kGone, nullptr, nullptr},
      {"version box", nullptr, menu(AB_VERSION), kHidden, nullptr, nullptr},
      {"project info", nullptr, menu(PRJ_INFO_DLG), kGone, nullptr, nullptr},
      {"language choice", nullptr, menu(AB_LANGUAGE), kGone, "gives the main window its input back",
       sensitive},
      {"dialog options", nullptr, menu(AB_C_CREATE), kGone,
       "gives the main window its input back and unlocks autosave",
       [=] { return sensitive() && unlocked(); }},
      {"workbench", nullptr, menu(WB_FUNCTIONS_FUNC), kGone, nullptr, nullptr},
      {"goto line", [] { Menu(WB_FUNCTIONS_FUNC); }, click(FUNCTIONS_GOTO), kGone, nullptr,
       nullptr},
      {"object browser", nullptr, menu(BROWSER), kGone, "releases the drawn tree", nullptr},
      {"source options", nullptr, menu(EDIT_PRJ_OPTIONS), kGone, nullptr, nullptr},
      {"resource file", nullptr, menu(AB_G_RESOURCE), kGone, nullptr, nullptr},
      {"HTML documentation", nullptr, menu(AB_G_HTML), kGone, nullptr, nullptr},
      {"HTML editor", [] { Menu(AB_G_HTML); }, click(EDIT_HTML_DOKU), kGone,
       "asks first when the text was changed", nullptr},
      {"callback module name", nullptr, menu(AB_G_EXTERNAL), kGone, nullptr, nullptr},
      {"linked projects", nullptr, menu(LINK_DIALOG), kGone, nullptr, nullptr},
      {"import file box", nullptr, menu(IMPORT_DIALOG), kGone, "unlocks autosave", unlocked},
      {"save-as file box", nullptr, menu(SAVE_AS), kGone, nullptr, nullptr},
      {"question before opening", nullptr, menu(AB_LOAD), kGone, nullptr, nullptr},
      {"open file box", nullptr, [&](Widget) { Menu(AB_LOAD), AnswerOk(); }, kGone, nullptr,
       nullptr},
      {"new-project file box", nullptr, [&](Widget) { Menu(AB_NEW), AnswerOk(); }, kGone, nullptr,
       nullptr},
  };
  for (const Window &w : windows) {
    SCOPED_TRACE(w.name);
    Widget from = nullptr;
    if (w.openBefore) {
      std::vector<Widget> before = Shown();
      w.openBefore();
      ASSERT_NE(from = NewWindow(before), nullptr);
    }
    for (int round = 0; round < 2; round++) {
      SCOPED_TRACE(round == 0 ? "first opening" : "opened again");
      std::vector<Widget> before = Shown();
      w.open(from);
      Widget shell = NewWindow(before);
      if (!shell) break;
      /* Titled for a person, not by the toolkit from its widget's name. */
      const std::string title = Title(shell);
      EXPECT_FALSE(title.size() >= 6 && title.compare(title.size() - 6, 6, "_popup") == 0)
          << "\"" << title << "\"";
      bool gone = false;
      XtAddCallback(shell, XmNdestroyCallback, NoteGone, &gone);
      quontest::SendCloseRequest(shell);
      if (w.after == kGone) {
        EXPECT_TRUE(PumpUntil([&] { return gone; })) << "\"" << Title(shell) << "\" is left";
      } else {
        EXPECT_TRUE(PumpUntil([&] { return gone || !Viewable(shell); })) << Title(shell);
      }
      if (!gone) XtRemoveCallback(shell, XmNdestroyCallback, NoteGone, &gone);
      if (w.undone) {
        EXPECT_TRUE(PumpUntil(w.undone)) << w.cancelAlso;
      }
      EXPECT_TRUE(PumpUntil(sensitive));
    }
    if (from) {
      bool gone = false;
      XtAddCallback(from, XmNdestroyCallback, NoteGone, &gone);
      quontest::SendCloseRequest(from);
      EXPECT_TRUE(PumpUntil([&] { return gone; }));
    }
  }
}

}  // namespace
