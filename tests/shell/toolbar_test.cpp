#include "shell/toolbar.h"

#include "shell/mainwindow.h"
#include "support/files.h"
#include "mainparts.h"

#include <Xm/PushB.h>
#include <Xm/TextF.h>
#include <cstdint>
#include <filesystem>
#include <string>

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

}  // namespace
