// Pictures compiled into a generated program ("Include (with #include)")
// are checked at generation as the designer checks the pictures it shows:
// a file that is missing, that is no plain file, that holds no picture
// (a sparse gigabyte), a picture too big or one with a colour table longer
// than its pixels can use is left out of the program, neither included
// nor used, and generation names each with its reason. The program builds
// with make in K&R C, ANSI C and C++ and shows the pictures it kept.
#include "generator/statusline.h"
#include "support/process.h"
#include "support/xvfb.h"
#include "types/programfixture.h"
#include "types/toggle.h"

#include <sys/stat.h>

#include <fstream>
#include <string>

using namespace treetest;

namespace {

using quontest::ReadText;

class PictureProgram : public quontest::ProgramFixtureOn<quontest::XTest> {
 protected:
  PictureProgram() : ProgramFixtureOn("Pictures") {}
  quontest::TempDir dir_{"quon-pictureprog"};
};

TEST_F(PictureProgram, RefusedPicturesAreLeftOutOfTheProgramAndNamed) {
  const std::string ok = dir_.File("ok.xpm"), arm = dir_.File("arm.xpm");
  for (const std::string &file : {ok, arm}) {
    const std::string name = file == ok ? "ok" : "arm";
    std::ofstream(file) << "/* XPM */\nstatic char *" << name
                        << "[] = {\n\"6 4 1 1\",\n\"a c #0000ff\",\n\"aaaaaa\",\n\"aaaaaa\",\n"
                           "\"aaaaaa\",\n\"aaaaaa\"};\n";
  }
  const std::string big = dir_.File("big.xpm"), huge = dir_.File("huge.xpm"),
                    colours = dir_.File("colours.xpm"), missing = dir_.File("missing.xpm"),
                    fifo = dir_.File("fifo.xpm"), tile = dir_.File("tile.xpm");
  ASSERT_TRUE(quontest::MakeGigabyte(big));
  ASSERT_TRUE(
      quontest::MakeGigabyte(huge, "/* XPM */\nstatic char *huge[] = {\n\"16000 16000 1 1\",\n"));
  ASSERT_TRUE(quontest::MakeGigabyte(colours,
                                     "/* XPM */\nstatic char *colours[] = {\n\"1 1 300000 3\",\n"));
  ASSERT_TRUE(
      quontest::MakeGigabyte(tile, "/* XPM */\nstatic char *tile[] = {\n\"40000 1 1 1\",\n"));
  ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
  quontest::FifoWatch watch(fifo);

  DlgRec *dlg = quontest::ProgramDialog(prj, 400, 300);
  CtRec *form = dlg->Containers;
  form->Self->BgPixmap = S(tile.c_str());
  form->Self->IncPix = 1;
  struct Button {
    const char *id;
    std::string label, arm;
  } buttons[] = {{"okPush", ok, arm},         {"bigPush", big, huge},       {"hugePush", huge, ""},
                 {"colourPush", colours, ""}, {"missingPush", missing, ok}, {"fifoPush", fifo, ""}};
  int y = 10;
  for (const Button &b : buttons) {
    WidRec *w = quontest::ProgramWidget(form, b.id, WT_PUSH, 10, y, 100, y + 30);
    y += 40;
    SetPayloadText(w, PUSH_PIXNAME_WORD, S(b.label.c_str()));
    if (!b.arm.empty()) SetPayloadText(w, PUSH_SELNAME_WORD, S(b.arm.c_str()));
    ASSERT_EQ(1, PayloadInt(w, PUSH_INCL_WORD)) << "Include is the default";
  }
  WidRec *toggle = quontest::ProgramWidget(form, "bigToggle", WT_TOGGLE, 150, 10, 250, 40);
  SetPayloadText(toggle, TOGGLE_PIXNAME_WORD, S(big.c_str()));
  SetPayloadText(toggle, TOGGLE_SELNAME_WORD, S(ok.c_str()));
  prj->Options->GenMain = 1;
  prj->Options->GenXm = 1;
  prj->Options->GenXpm = 1;
  prj->Options->UseLXquon = 1;
  prj->Header = S("#include <stdio.h>\n#include <stdlib.h>\n");
  std::string finit = "  {\n    unsigned char type;\n    Pixmap tile;\n";
  for (const char *id :
       {"okPush", "bigPush", "hugePush", "colourPush", "missingPush", "fifoPush", "bigToggle"})
    finit += std::string("    XtVaGetValues(") + id + ", XmNlabelType, &type, NULL);\n" +
             "    printf(\"" + id + " %s\\n\", type == XmPIXMAP ? \"picture\" : \"text\");\n";
  finit +=
      "    XtVaGetValues(form, XmNbackgroundPixmap, &tile, NULL);\n"
      "    printf(\"form %s\\n\", tile == XmUNSPECIFIED_PIXMAP ? \"plain\" : \"tiled\");\n"
      "    fflush(stdout);\n"
      "    exit(0);\n"
      "  }\n";
  dlg->Finit = S(finit.c_str());

  const std::string leftOut = [] {
    std::string heading = GetMessageNl(GEN_PICTURES_LEFT_OUT);
    std::replace(heading.begin(), heading.end(), '\n', ' ');
    return heading + " ";
  }();
  // The generated source held to no warnings; a picture's data, which is
  // the user's, is of char * in C++ too.
  const struct {
    int lan;
    const char *name, *suffix, *flags;
  } languages[] = {{LAN_KR_C, "knr", ".c", ""},
                   {LAN_ANSI_C, "ansi", ".c", "-Wall -Werror"},
                   {LAN_CPP, "cpp", ".cc", "-Wall -Werror -Wno-write-strings"}};
  for (const auto &l : languages) {
    SCOPED_TRACE(l.name);
    prj->Options->Lan = l.lan;
    const std::string dir = dir_.File(l.name);
    ASSERT_EQ(0, mkdir(dir.c_str(), 0700));
    DBG_REPLACE(&prj->ProDir, (dir + "/").c_str());
    DBG_REPLACE(&prj->ProName, l.name);
    const unsigned long long before = quontest::BytesRead();
    testing::internal::CaptureStdout();
    ASSERT_EQ(1, GenerateProject(0));
    fflush(stdout);
    const std::string said = testing::internal::GetCapturedStdout();
    quontest::CloseMainWindowBoxes();
    EXPECT_LT(quontest::BytesRead() - before, 1u << 24);
    EXPECT_EQ(leftOut + quontest::PictureLeftOut(tile, PICTURE_TOO_LARGE) + "\n" + leftOut +
                  quontest::PictureLeftOut(big, PICTURE_NOT_PICTURE) + "\n" + leftOut +
                  quontest::PictureLeftOut(huge, PICTURE_TOO_LARGE) + "\n" + leftOut +
                  quontest::PictureLeftOut(colours, PICTURE_TOO_LARGE) + "\n" + leftOut +
                  quontest::PictureLeftOut(missing, PICTURE_MISSING) + "\n" + leftOut +
                  quontest::PictureLeftOut(fifo, PICTURE_NOT_PLAIN) + "\n",
              said);
    const std::string source = ReadText(dir + "/" + l.name + l.suffix);
    EXPECT_NE(std::string::npos, source.find("#include \"" + ok + "\"\n"));
    EXPECT_NE(std::string::npos, source.find("#include \"" + arm + "\"\n"));
    for (const std::string &refused : {big, huge, colours, missing, fifo, tile})
      EXPECT_EQ(std::string::npos, source.find("#include \"" + refused + "\"")) << refused;
    {
      quontest::EnvOverride quon("QUON", quontest::InstallTree());
      ASSERT_EQ(1, GenerateMakefile(prj));
    }
    std::string out;
    ASSERT_EQ(0, quontest::BuildWithMake(dir, &out, l.flags)) << out << "\n" << source;
    quontest::EnvOverride noLeakCheck("ASAN_OPTIONS", "detect_leaks=0");
    ASSERT_EQ(0, quontest::Capture({dir + "/" + l.name}, &out)) << out;
    EXPECT_EQ(
        "okPush picture\n"
        "bigPush text\n"
        "hugePush text\n"
        "colourPush text\n"
        "missingPush text\n"
        "fifoPush text\n"
        "bigToggle text\n"
        "form plain\n",
        out);
  }
  EXPECT_FALSE(watch.Waited());
}

}  // namespace
