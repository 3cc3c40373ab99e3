/*
 * Checks how a shell's resources become settings, from built-in defaults or database lines to the
 * values the program asks for later. ReadWith fills an AppResources from a short-lived shell;
 * KeepAppResources then stores it for the getters, which take no argument and so share one state
 * across the process. The AppRes fixture therefore frees that state after each of its tests. The
 * last test expects plain defaults, even when tests that kept other values ran before it.
 */
#include "shell/appres.h"
#include "support/xtest.h"

#include <X11/Shell.h>
#include <X11/Xresource.h>
#include <string>
#include <vector>

namespace {

// Reads the resources of a fresh top-level shell named `name` (class Quon)
// after the given resource lines were added to the screen's database.
AppResources ReadWith(const char *name, const std::vector<std::string> &lines) {
  Display *dpy = quontest::Dpy();
  XrmDatabase db = XtScreenDatabase(DefaultScreenOfDisplay(dpy));
  // A line such as "SizeValue: 20" becomes "withresources.SizeValue: 20". It stays in the screen's
  // database after the shell is gone, so each test needs a shell name of its own.
  for (const std::string &l : lines) XrmPutLineResource(&db, (std::string(name) + "." + l).c_str());
  Widget shell = XtVaAppCreateShell(name, "Quon", applicationShellWidgetClass, dpy, nullptr);
  AppResources res;
  ReadAppResources(shell, &res);
  XtDestroyWidget(shell);
  return res;
}

class AppRes : public ::testing::Test {
 protected:
  void TearDown() override { FreeAppResources(); }
};

TEST_F(AppRes, DefaultsWithoutResourceFile) {
  AppResources r = ReadWith("noresources", {});
  EXPECT_NE(nullptr, r.font);
  EXPECT_STREQ("6x10", r.userdrawingfont);
  EXPECT_STREQ("white", r.RubberColor);
  EXPECT_STREQ("cyan", r.EntryColor);
  EXPECT_EQ(14, r.SizeValue);
  // The index is one less than the resource: 2 gives 1 here, and 1 gives 0 in the next test.
  EXPECT_EQ(2, r.Language);
  EXPECT_EQ(1, GetLanguageIndex(&r));  // German
  EXPECT_STREQ("Unknown", r.Company);
  EXPECT_TRUE(r.ColorToolbox);
  EXPECT_FALSE(r.ShowKelmo);
  EXPECT_STREQ("Color", r.Intro);
  EXPECT_TRUE(r.ShowTable);
  EXPECT_EQ(1, r.QuonBackground);
  EXPECT_STREQ("Intern", r.HelpBrowser);
  EXPECT_STREQ("/usr/lib/X11/rgb.txt", r.RgbPath);
  EXPECT_STREQ("", r.PrinterName);
  EXPECT_FALSE(r.ShowXsNum);
  EXPECT_FALSE(r.UseFvwm);
  EXPECT_FALSE(r.ShowObsoletWidgets);
  EXPECT_FALSE(r.AppExist);
  EXPECT_EQ(4, r.TbXOffset);
  EXPECT_EQ(23, r.TbYOffset);
  EXPECT_EQ(0, CheckSizeValue(&r));

  KeepAppResources(&r);
  EXPECT_STREQ("white", GetRubberColor());
  EXPECT_NE(r.RubberColor, GetRubberColor());  // a copy of its own
  EXPECT_EQ(1, GetColorToolbox());
  EXPECT_EQ(0, GetShowKelmo());
  EXPECT_EQ(0, GetShowXsNum());
  EXPECT_EQ(0, GetUseFvwm());
  EXPECT_EQ(1u, GetQuonBackground());
  EXPECT_EQ(14u, GetSizeValue());
}

TEST_F(AppRes, ValuesFromTheDatabaseAreKept) {
  AppResources r = ReadWith("withresources",
                            {"SizeValue: 20", "Language: 1", "RubberColor: red",
                             "PrinterName: lp0", "UseFvwm: True", "ShowKelmo: on",
                             "ShowXsNum: True", "ShowObsoletWidgets: True", "AppExist: True",
                             "QuonBackground: 3", "TbXOffset: 40", "TbYOffset: 99",
                             "Intro: NoColor", "ColorToolbox: False"});
  EXPECT_EQ(0, GetLanguageIndex(&r));  // English
  EXPECT_TRUE(r.AppExist);
  EXPECT_EQ(INTRO_NO_COLOR, GetIntroMode(r.Intro));
  KeepAppResources(&r);
  EXPECT_EQ(20u, GetSizeValue());
  EXPECT_EQ(810, ScaleSize(405));  // 20 doubles
  EXPECT_STREQ("red", GetRubberColor());
  EXPECT_STREQ("lp0", GetPrinterName());
  EXPECT_EQ(1, GetUseFvwm());
  EXPECT_EQ(1, GetShowKelmo());
  EXPECT_EQ(1, GetShowXsNum());
  EXPECT_EQ(1, GetShowObsoletWidgets());
  EXPECT_EQ(0, GetColorToolbox());
  EXPECT_EQ(3u, GetQuonBackground());
  // The toolbox offsets are kept but the window-manager offsets stay fixed.
  EXPECT_EQ(40u, GetTbXOffset());
  EXPECT_EQ(99u, GetTbYOffset());
  EXPECT_EQ(5, GetWmOffsetX());
  EXPECT_EQ(23, GetWmOffsetY());
}

TEST_F(AppRes, BadNumberGetsTheDefault) {
  // "lots" cannot be converted to a number, so the toolkit falls back to the resource's default.
  AppResources r = ReadWith("badnumber", {"SizeValue: lots"});
  EXPECT_EQ(14, r.SizeValue);
}

TEST_F(AppRes, SizeValueRangeRule) {
  // 1 to 50 are kept, both ends included; 0 and 51 become 14, and the return value 1 reports the
  // replacement.
  struct { unsigned in, out; int replaced; } cases[] = {
      {0, 14, 1}, {51, 14, 1}, {50, 50, 0}, {1, 1, 0}, {10, 10, 0}};
  for (auto &c : cases) {
    AppResources r = {};
    r.SizeValue = static_cast<Dimension>(c.in);
    EXPECT_EQ(c.replaced, CheckSizeValue(&r)) << c.in;
    EXPECT_EQ(c.out, r.SizeValue) << c.in;
  }
}

TEST_F(AppRes, ScaleSize) {
  SetSizeValue(14);
  // The factor is the size value over 10, with the fraction cut off: 405 gives 567, and 7 gives 9
  // from 9.8. The input is cut to 16 bits first, so 0x10000 + 405 scales like 405.
  struct { unsigned in, out; } cases[] = {
      {405, 567}, {300, 420}, {7, 9}, {0, 0}, {500, 700}, {350, 490}, {0x10000 + 405, 567}};
  for (auto &c : cases) EXPECT_EQ(c.out, ScaleSize(c.in)) << c.in;
  SetSizeValue(50);
  EXPECT_EQ(static_cast<Dimension>(65535u * 5u), ScaleSize(65535));  // reduced to 16 bits
  SetSizeValue(10);
  EXPECT_EQ(405, ScaleSize(405));
  // 0 leaves sizes as they are, like 10, instead of shrinking them to nothing.
  SetSizeValue(0);
  EXPECT_EQ(405, ScaleSize(405));
}

TEST(IntroMode, Texts) {
  // The match is exact and minds case; other text, empty or null gives 3.
  EXPECT_EQ(1, GetIntroMode("Color"));
  EXPECT_EQ(2, GetIntroMode("NoColor"));
  EXPECT_EQ(3, GetIntroMode("color"));
  EXPECT_EQ(3, GetIntroMode(""));
  EXPECT_EQ(3, GetIntroMode(nullptr));
}

TEST(AppResDefaults, GettersBeforeStartUp) {
  EXPECT_STREQ("white", GetRubberColor());
  EXPECT_STREQ("", GetPrinterName());
  EXPECT_EQ(0, GetUseFvwm());
}

}  // namespace
