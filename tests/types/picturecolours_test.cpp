// A picture whose colour table is longer than the XPM library reads in
// about a second (quonpicture::kMostXpmColours) is refused in a generated
// program as in the builder, though its pixels could use every colour:
// compiled in ("Include (with #include)") it is left out at generation and
// named with its reason; loaded when needed, the program's QLoadXPM
// refuses it before the library reads it. A picture of that many colours
// is compiled in and loaded both. The program builds with make and says
// which labels show a picture.
#include "generator/statusline.h"
#include "runtime/picturefile.h"
#include "support/process.h"
#include "support/xvfb.h"
#include "types/programfixture.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <string>

using namespace treetest;

namespace {

class PictureColours : public quontest::ProgramFixtureOn<quontest::XTest> {
 protected:
  PictureColours() : ProgramFixtureOn("Colours") {}
  quontest::TempDir dir_{"quon-picturecolours"};
};

// An XPM picture of 120 x 120 pixels with `colours` colours, named `name`.
void WriteColours(const std::string &path, const char *name, unsigned long colours) {
  std::ofstream out(path);
  out << "/* XPM */\nstatic char *" << name << "[] = {\n\"120 120 " << colours << " 3\",\n";
  auto key = [](unsigned long i) {
    std::string k = {char('#' + i % 90), char('#' + i / 90 % 90), char('#' + i / 8100)};
    for (char &c : k)
      if (c == '\\') c = '!';
    return k;
  };
  for (unsigned long i = 0; i < colours; i++) {
    char colour[8];
    snprintf(colour, sizeof colour, "%06lx", i * 7919 & 0xffffff);
    out << "\"" << key(i) << " c #" << colour << "\",\n";
  }
  for (unsigned long y = 0; y < 120; y++) {
    out << "\"";
    for (unsigned long x = 0; x < 120; x++) out << key((y * 120 + x) % colours);
    out << "\"" << (y + 1 < 120 ? ",\n" : "\n");
  }
  out << "};\n";
}

TEST_F(PictureColours, ALongerColourTableIsRefusedInTheProgramToo) {
  const std::string longer = dir_.File("longer.xpm"), most = dir_.File("most.xpm");
  WriteColours(longer, "longer", quonpicture::kMostXpmColours + 1);
  WriteColours(most, "most", quonpicture::kMostXpmColours);

  DlgRec *dlg = quontest::ProgramDialog(prj, 400, 300);
  quontest::PictureButtonsProgram(prj, dlg,
                                  {{"longerIncluded", longer, true},
                                   {"longerLoaded", longer, false},
                                   {"mostIncluded", most, true},
                                   {"mostLoaded", most, false}});

  const std::string dir = dir_.File("program");
  ASSERT_EQ(0, mkdir(dir.c_str(), 0700));
  testing::internal::CaptureStdout();
  BuildProgram(dir, "colours");
  const std::string said = testing::internal::GetCapturedStdout();
  quontest::CloseMainWindowBoxes();
  std::string heading = GetMessageNl(GEN_PICTURES_LEFT_OUT);
  std::replace(heading.begin(), heading.end(), '\n', ' ');
  EXPECT_EQ(heading + " " + quontest::PictureLeftOut(longer, PICTURE_TOO_LARGE) + "\n", said);
  const std::string source = quontest::ReadText(dir + "/colours.c");
  EXPECT_EQ(std::string::npos, source.find("#include \"" + longer + "\""));
  EXPECT_NE(std::string::npos, source.find("#include \"" + most + "\""));

  quontest::EnvOverride noLeakCheck("ASAN_OPTIONS", "detect_leaks=0");
  std::string out;
  ASSERT_EQ(0, quontest::Capture({dir + "/colours"}, &out)) << out;
  EXPECT_EQ(
      "longerIncluded text\n"
      "longerLoaded text\n"
      "mostIncluded picture\n"
      "mostLoaded picture\n",
      out);
}

}  // namespace
