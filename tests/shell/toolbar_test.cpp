#include "shell/toolbar.h"

#include "foundation/dbg.h"
#include "generator/buildrun.h"
#include "model/saveload.h"
#include "shell/mainmenu.h"
#include "shell/mainwindow.h"
#include "shell/makecmd.h"
#include "support/files.h"
#include "support/install.h"
#include "support/listtext.h"
#include "support/shot.h"
#include "support/topwindows.h"
#include "mainparts.h"

#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/SelectioB.h>
#include <Xm/TextF.h>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using quontest::Pump;

Pixmap LabelPixmap(Widget w) {
  Pixmap p = 0;
  XtVaGetValues(w, XmNlabelPixmap, &p, nullptr);
  return p;
}

Pixmap HoverPixmap(Widget w) {
  XtPointer data = nullptr;
  XtVaGetValues(w, XmNuserData, &data, nullptr);
  return static_cast<Pixmap>(reinterpret_cast<uintptr_t>(data));
}

void Enter(Widget w) { IconHoverCb(w, nullptr, nullptr, nullptr); }
void Leave(Widget w, Pixmap normal) {
  IconHoverCb(w, reinterpret_cast<XtPointer>(static_cast<uintptr_t>(normal)), nullptr, nullptr);
}

class Toolbar : public quontest::MainParts {};

TEST_F(Toolbar, TwelvePictureButtonsFitTheRow) {
  Widget row = quontest::FindByName(root_, "iconContainer");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(quontest::WindowGeometry(row).height, 50u);
  for (int i = 0; i < TOOLBAR_BUTTONS; ++i) {
    Widget b = GetToolbarButton(i);
    ASSERT_NE(b, nullptr) << i;
    EXPECT_STREQ(XtName(b), "IconButton");
    EXPECT_EQ(XtParent(b), row);
    unsigned char type = XmSTRING;
    XtVaGetValues(b, XmNlabelType, &type, nullptr);
    EXPECT_EQ(type, XmPIXMAP) << i;
    EXPECT_NE(HoverPixmap(b), 0u) << i;
    quontest::Geometry g = quontest::WindowGeometry(b);
    EXPECT_LE(g.x + static_cast<int>(g.width), 625) << i;
    EXPECT_LE(g.y + static_cast<int>(g.height), 50) << i;
    // Without a project only Quit, Open and Help work.
    EXPECT_EQ(XtIsSensitive(b), i == 0 || i == 1 || i == 11) << i;
  }
  EXPECT_EQ(GetRunButton(), GetToolbarButton(8));
  SetProjectLabel("/p/alpha.prj");
  for (int i = 0; i < TOOLBAR_BUTTONS; ++i) EXPECT_TRUE(XtIsSensitive(GetToolbarButton(i))) << i;
  SetMainWindowInsensitive();
  for (int i = 0; i < TOOLBAR_BUTTONS; ++i) EXPECT_FALSE(XtIsSensitive(GetToolbarButton(i))) << i;
  SetMainWindowSensitive();
}

// What a person sees of each toolbar button: whether it takes a click, and
// its pixels (an insensitive picture is drawn stippled).
struct Seen {
  bool sensitive;
  std::vector<unsigned> pixels;
  bool operator==(const Seen &o) const { return sensitive == o.sensitive && pixels == o.pixels; }
};

// Options > Language, "Deutsch" picked in the chooser's list and Ok, as a
// person does it.
void ChooseGerman(Widget main) {
  Widget entry = nullptr;
  for (int i = 0; i < GetMenuItemCount(); ++i) {
    XtPointer id = nullptr;
    XtVaGetValues(GetMenuItem(i), XmNuserData, &id, nullptr);
    if (reinterpret_cast<intptr_t>(id) == AB_LANGUAGE) entry = GetMenuItem(i);
  }
  ASSERT_NE(entry, nullptr);
  quontest::ChooseFromMenu(entry);
  Widget chooser = nullptr;
  ASSERT_TRUE(quontest::PumpUntil([&] {
    for (Cardinal i = 0; i < main->core.num_popups && !chooser; ++i)
      if (Widget box = XtNameToWidget(main->core.popup_list[i], "Selection"))
        if (quontest::Viewable(box)) chooser = box;
    return chooser != nullptr;
  }));
  Widget list = XmSelectionBoxGetChild(chooser, XmDIALOG_LIST);
  Position x = 0, y = 0;
  Dimension w = 0, h = 0;
  ASSERT_TRUE(XmListPosToBounds(list, 2, &x, &y, &w, &h));
  quontest::PointerClick(list, x + 5, y + h / 2);
  quontest::ClickClosing(XmSelectionBoxGetChild(chooser, XmDIALOG_OK_BUTTON));
}

class ToolbarLanguage : public quontest::MainParts {
 protected:
  std::vector<Seen> Look() {
    // No button is hovered while it is looked at.
    quontest::PointerTo(GetDialogRow(), 5, 5);
    quontest::Pump();
    Widget row = XtParent(GetToolbarButton(0));
    quontest::Shot shot(row);
    std::vector<Seen> out;
    for (int i = 0; i < TOOLBAR_BUTTONS; ++i) {
      Widget b = GetToolbarButton(i);
      // The picture inside the button's frame: the keyboard focus may
      // outline another button than before.
      Dimension highlight = 0, shadow = 0, mw = 0, mh = 0;
      XtVaGetValues(b, XmNhighlightThickness, &highlight, XmNshadowThickness, &shadow,
                    XmNmarginWidth, &mw, XmNmarginHeight, &mh, nullptr);
      const int ix = highlight + shadow + mw, iy = highlight + shadow + mh;
      quontest::Geometry g = quontest::WindowGeometry(b);
      Seen seen{XtIsSensitive(b) == True, {}};
      for (int y = g.y + iy; y < g.y + static_cast<int>(g.height) - iy; ++y)
        for (int x = g.x + ix; x < g.x + static_cast<int>(g.width) - ix; ++x)
          seen.pixels.push_back(shot.At(x, y));
      out.push_back(seen);
    }
    return out;
  }
};

// A change of language leaves every toolbar button as it was, with and
// without a project: without one only Quit, Open and Help take a click.
TEST_F(ToolbarLanguage, ButtonsKeepTheirStateThroughAChangeOfLanguage) {
  for (bool project : {false, true}) {
    SCOPED_TRACE(project ? "with a project" : "without a project");
    SetLanguage(0);
    RelabelMenus();
    if (project) {
      Project();
      SetProjectLabel("/tmp/quon-mainparts.prj");
    }
    std::vector<Seen> before = Look();
    for (int i = 0; i < TOOLBAR_BUTTONS; ++i)
      EXPECT_EQ(before[i].sensitive, project || i == 0 || i == 1 || i == 11) << i;
    ChooseGerman(root_);
    ASSERT_EQ(GetLanguage(), 1);
    EXPECT_TRUE(XtIsSensitive(GetMainMenuBar()));
    std::vector<Seen> after = Look();
    for (int i = 0; i < TOOLBAR_BUTTONS; ++i) {
      EXPECT_EQ(after[i].sensitive, before[i].sensitive) << i;
      EXPECT_TRUE(after[i] == before[i]) << "button " << i << " looks other than before";
    }
  }
}

TEST_F(Toolbar, HoverSwapsPicturesOnlyWhenSensitive) {
  Widget help = GetToolbarButton(11);
  Pixmap normal = LabelPixmap(help);
  Pixmap hover = HoverPixmap(help);
  ASSERT_NE(hover, 0u);
  ASSERT_NE(hover, normal);
  Enter(help);
  EXPECT_EQ(LabelPixmap(help), hover);
  Leave(help, normal);
  EXPECT_EQ(LabelPixmap(help), normal);

  Widget save = GetToolbarButton(2);  // insensitive without a project
  Pixmap picture = LabelPixmap(save);
  Enter(save);
  EXPECT_EQ(LabelPixmap(save), picture);
}

TEST_F(Toolbar, QuickHelpInTheCurrentLanguage) {
  Widget help = GetToolbarButton(11);
  IconQuickHelpCb(help, reinterpret_cast<XtPointer>(static_cast<intptr_t>(ICON_HELP_MESSAGE)),
                  nullptr, nullptr);
  char *text = XmTextFieldGetString(GetMainQuickHelpLine());
  EXPECT_STREQ(text, "Help about Quon");
  XtFree(text);
  SetLanguage(1);
  IconQuickHelpCb(help, reinterpret_cast<XtPointer>(static_cast<intptr_t>(ICON_HELP_MESSAGE)),
                  nullptr, nullptr);
  text = XmTextFieldGetString(GetMainQuickHelpLine());
  EXPECT_STREQ(text, GetMessage(ICON_HELP_MESSAGE));
  XtFree(text);
}

TEST_F(Toolbar, HoverPictureBesideAnIconInADottedDirectory) {
  quontest::TempDir tmp;
  std::string dir = tmp.Path() + "/quon3.20/toolbar";
  std::filesystem::create_directories(dir);
  std::string src = std::string(getenv("QUON_TEST_DATA")) + "/xpm/toolbar/";
  for (const char *f : {"run.xpm", "run_a.xpm"})
    std::filesystem::copy_file(src + f, dir + "/" + f);
  Widget b = CreateIconButton(root_, (dir + "/run.xpm").c_str(), ICON_RUN_PRG);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(HoverPixmap(b), 0u);
  // Without its hover twin a picture makes a button without hover.
  std::filesystem::remove(dir + "/run_a.xpm");
  Widget plain = CreateIconButton(root_, (dir + "/run.xpm").c_str(), ICON_RUN_PRG);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(HoverPixmap(plain), 0u);
  XtDestroyWidget(b);
  XtDestroyWidget(plain);
}

// Without the pictures every button is still there, showing its text.
class ToolbarWithoutPictures : public quontest::MainParts {
 protected:
  void SetUp() override {
    testing::internal::CaptureStderr();
    quontest::MainParts::SetUp();
    err_ = testing::internal::GetCapturedStderr();
  }
  std::string InstallDir() override { return empty_.Path(); }
  quontest::TempDir empty_;
  std::string err_;
};

TEST_F(ToolbarWithoutPictures, TextButtonsStandIn) {
  EXPECT_NE(err_.find("Unable to load icon " + empty_.Path() + "/data/xpm/toolbar/gohome.xpm\n"),
            std::string::npos)
      << err_;
  for (int i = 0; i < TOOLBAR_BUTTONS; ++i) {
    Widget b = GetToolbarButton(i);
    ASSERT_NE(b, nullptr) << i;
    EXPECT_EQ(XtIsSensitive(b), i == 0 || i == 1 || i == 11) << i;
  }
  EXPECT_EQ(quontest::GetLabelText(GetToolbarButton(11)), "help");
  EXPECT_EQ(quontest::GetLabelText(GetToolbarButton(4)), "dialog_auch_neu");
}

// The installed builder's main window with the project of one push button
// in a folder of its own, as a person has it after opening the project.
class ToolbarRun : public quontest::MainParts {
 protected:
  void SetUp() override {
    ASSERT_FALSE(quontest::InstallTree().empty());
    quontest::MainParts::SetUp();
    std::string source =
        std::string(getenv("QUON_SOURCE_DIR")) + "/tests/golden/mainpush/project.prj";
    std::string path = dir_.File("mainpush.prj");
    quontest::WriteBytes(path, quontest::ReadBytes(source));
    PrjRec *prj = DBG_NEW(PrjRec);
    ASSERT_EQ(LoadProject(path.c_str(), nullptr, prj, LOAD_ALL, 0), LOAD_READ);
    DBG_REPLACE(&prj->ProDir, (dir_.Path() + "/").c_str());
    SetCurrentProject(prj);
    SetProjectLabel(path.c_str());
    XRaiseWindow(XtDisplay(shell_), XtWindow(shell_));
    Pump();
  }
  void TearDown() override {
    if (program_) XKillClient(quontest::Dpy(), program_);
    quontest::PumpUntil([] { return !GenPrjMakeRunning() && CountRunningAnimations() == 0; },
                        60000);
    quontest::MainParts::TearDown();
  }
  std::string InstallDir() override { return quontest::InstallTree(); }
  // Ends the generated program whose window is shown and waits until it
  // is gone.
  void EndProgram() {
    ASSERT_NE(program_, 0u);
    XKillClient(quontest::Dpy(), program_);
    program_ = 0;
    ASSERT_TRUE(quontest::PumpUntil(
        [] { return quontest::FindClientWindow(quontest::Dpy(), "Prog") == 0; }, 20000));
  }
  // The program `started` shows its window (a failure says how it ended
  // where it did).
  void ProgramShows(quontest::StartedProgram &started, const char *why) {
    EXPECT_TRUE(quontest::PumpWhileRuns(
        started,
        [&] { return (program_ = quontest::FindClientWindow(quontest::Dpy(), "Prog")) != 0; },
        quontest::kFirstWindowMs))
        << why << ": " << started.Told();
  }
  quontest::TempDir dir_;
  Window program_ = 0;
};

// Generate > Project builds the program and starts it; the Run picture
// starts it again, with its animation and quick-help text. Without a built
// program the picture says the file is missing and starts nothing.
TEST_F(ToolbarRun, RunPictureStartsTheBuiltProgram) {
  Widget run = GetRunButton();
  ASSERT_NE(run, nullptr);
  quontest::StartedProgram built(dir_.File("mainpush"));
  {
    quontest::MakeFlags flags;
    quontest::ChooseFromMenu(quontest::MainMenuEntry(AB_G_PROJECT));
    ASSERT_TRUE(quontest::PumpUntil([] { return !GenPrjMakeRunning(); }, 120000));
  }
  ASSERT_EQ(access(dir_.File("mainpush").c_str(), X_OK), 0) << "the build made the program";
  ProgramShows(built, "the build starts the program");
  ASSERT_NE(program_, 0u);
  EndProgram();
  ASSERT_TRUE(quontest::PumpUntil([] { return CountRunningAnimations() == 0; }, 10000));

  quontest::StartedProgram run_again(dir_.File("mainpush"));
  quontest::PointerClick(run);
  EXPECT_EQ(CountRunningAnimations(), 1);
  EXPECT_EQ(quontest::TextFieldValue(GetMainQuickHelpLine()), "Start program. Please wait.");
  ProgramShows(run_again, "the Run picture starts the program");
  EXPECT_TRUE(Boxes(root_).empty());
  EndProgram();

  // The program is gone: the picture reports the missing file.
  ASSERT_EQ(unlink(dir_.File("mainpush").c_str()), 0);
  ASSERT_TRUE(quontest::PumpUntil([] { return CountRunningAnimations() == 0; }, 10000));
  quontest::PointerClick(run);
  std::vector<Widget> boxes = Boxes(root_);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(quontest::MessageText(boxes[0]),
            "\nUNABLE TO ACCESS FILE\n\nThe named file does not exist\n or pathname is null.\n");
  EXPECT_EQ(CountRunningAnimations(), 0);
  EXPECT_EQ(quontest::FindClientWindow(quontest::Dpy(), "Prog"), 0u) << "nothing started";
  quontest::ClickClosing(XmMessageBoxGetChild(boxes[0], XmDIALOG_OK_BUTTON));
}

}  // namespace
