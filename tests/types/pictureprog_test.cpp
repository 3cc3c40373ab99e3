// Pictures compiled into a generated program ("Include (with #include)")
// are checked at generation as the designer checks the pictures it shows:
// a file that is missing, that is no plain file, that holds no picture
// (a sparse gigabyte), a picture too big or one with a colour table longer
// than its pixels can use is left out of the program, neither included
// nor used, and generation names each with its reason. The program builds
// with make in K&R C, ANSI C and C++ and shows the pictures it kept.
#include "foundation/windows.h"
#include "generator/statusline.h"
#include "support/process.h"
#include "support/windowfit.h"
#include "support/xvfb.h"
#include "types/programfixture.h"
#include "types/toggle.h"
#include "model/pictureinclude.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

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

// The folders the compiler searches, in its order, for the include options
// of the Makefile's flags in every form the compiler takes (joined, apart,
// the long forms, a folder relative to the project's): those of -iquote
// and -I before the system's, -idirafter after them; -nostdinc leaves the
// system's out.
TEST(CompilerIncludeFolders, FollowTheOptionsInTheCompilersOrder) {
  quontest::TempDir dir("quon-includefolders");
  for (const char *folder : {"q", "i", "long", "rel", "after", "sys"})
    ASSERT_EQ(0, mkdir(dir.File(folder).c_str(), 0700));
  PrjRec *prj = Prj();
  prj->ProDir = S((dir.File("rel") + "/").c_str());
  // No installation's folder among them.
  quontest::EnvOverride quon("QUON", dir.File("none"));
  const std::string usual = "/usr/include";
  for (int lan : {LAN_ANSI_C, LAN_CPP}) {
    prj->Options->Lan = lan;
    quontest::EnvOverride flags("EXTRA_CFLAGS",
                                "-idirafter" + dir.File("after") + " -g --include-directory=" +
                                    dir.File("long") + " -iquote \"" + dir.File("q") + "\" -I " +
                                    dir.File("i") + " -O2 -I. -isystem " + dir.File("sys"));
    const std::vector<std::string> folders = CompilerIncludeFolders(prj);
    auto at = [&](const std::string &folder) {
      return std::find(folders.begin(), folders.end(), folder) - folders.begin();
    };
    const std::vector<std::string> expected = {
        dir.File("q"), dir.File("long"), dir.File("i"), dir.File("rel") + "/.", dir.File("sys"),
        usual,         dir.File("after")};
    for (size_t k = 0; k < expected.size(); k++) {
      ASSERT_LT(at(expected[k]), static_cast<long>(folders.size())) << expected[k];
      if (k) {
        EXPECT_LT(at(expected[k - 1]), at(expected[k])) << expected[k];
      }
    }
    quontest::EnvOverride alone("EXTRA_CFLAGS", "-nostdinc -I" + dir.File("i"));
    EXPECT_EQ(std::vector<std::string>{dir.File("i")}, CompilerIncludeFolders(prj)) << lan;
  }
  FreeProject(prj);
}

// An XPM picture in C of 6 x 4 pixels whose data is named `name`.
std::string CPicture(const std::string &name) {
  return "/* XPM */\nstatic char *" + name +
         "[] = {\n\"6 4 1 1\",\n\"a c #00ff00\",\n\"aaaaaa\",\n\"aaaaaa\",\n\"aaaaaa\",\n"
         "\"aaaaaa\"};\n";
}

// The compiler finds a picture where the Makefile's flags tell it to look:
// the include options of EXTRA_CFLAGS (joined to their folder or apart, a
// folder relative to the project's), and generation compiles it in. A
// picture the designer shows that is no C text the compiler can read (a
// packed file beside the name or named itself, a plain XPM 2 picture, an
// XPM 1 picture) is left out for that reason, and the box after the
// generation names the setting that shows it; with that setting ("Load
// when needed") the program shows each. Through make in K&R C, ANSI C and
// C++ (the box in German there).
TEST_F(PictureProgram, TheCompilersFoldersAreSearchedAndUnreadableFormsNamed) {
  quontest::MainWindowForm(); /* the box after the generation shows over it */
  for (const char *folder : {"pics", "quoted", "rel"})
    ASSERT_EQ(0, mkdir(dir_.File(folder).c_str(), 0700));
  std::ofstream(dir_.File("pics/ipic.xpm")) << CPicture("ipic");
  std::ofstream(dir_.File("quoted/qpic.xpm")) << CPicture("qpic");
  std::ofstream(dir_.File("rel/rpic.xpm")) << CPicture("rpic");
  const std::string packed = dir_.File("packed.xpm"), z = dir_.File("zpic.xpm"),
                    plain = dir_.File("plain.xpm"), old = dir_.File("old.xpm");
  std::string said;
  for (const auto &pack : {std::make_pair(packed, "gzip"), std::make_pair(z, "compress")}) {
    std::ofstream(pack.first) << CPicture("packed");
    ASSERT_EQ(0, quontest::Capture({pack.second, "-f", pack.first}, &said, true)) << said;
  }
  const std::string zNamed = z + ".Z";
  std::ofstream(plain) << "! XPM2\n6 4 1 1\na c #ff0000\naaaaaa\naaaaaa\naaaaaa\naaaaaa\n";
  std::ofstream(old) << "#define old_format 1\n#define old_width 6\n#define old_height 4\n"
                        "#define old_ncolors 1\n#define old_chars_per_pixel 1\n"
                        "static char *old_colors[] = {\n\"a\", \"#0000ff\"\n};\n"
                        "static char *old_pixels[] = {\n\"aaaaaa\",\n\"aaaaaa\",\n\"aaaaaa\",\n"
                        "\"aaaaaa\"\n};\n";
  const std::string includes =
      "-I" + dir_.File("pics") + " -iquote '" + dir_.File("quoted") + "' -isystem ../rel";

  DlgRec *dlg = quontest::ProgramDialog(prj, 400, 500);
  quontest::PictureButtonsProgram(
      prj, dlg,
      {{"iPush", "ipic.xpm", true},
       {"qPush", "qpic.xpm", true},
       {"rPush", "rpic.xpm", true},
       {"packedPush", packed, true},
       {"zPush", zNamed, true},
       {"plainPush", plain, true},
       {"oldPush", old, true},
       {"packedLoad", packed, false},
       {"zLoad", zNamed, false},
       {"plainLoad", plain, false},
       {"oldLoad", old, false}});

  const struct {
    int lan, language;
    const char *name, *suffix, *flags, *setting;
  } languages[] = {
      {LAN_KR_C, 0, "knr", ".c", "", "Pixmaps: Load when needed"},
      {LAN_ANSI_C, 0, "ansi", ".c", " -Wall -Werror", "Pixmaps: Load when needed"},
      {LAN_CPP, 1, "cpp", ".cc", " -Wall -Werror -Wno-write-strings", "Pixmaps: Bei Bedarf laden"}};
  for (const auto &l : languages) {
    SCOPED_TRACE(l.name);
    SetLanguage(l.language);
    prj->Options->Lan = l.lan;
    const std::string dir = dir_.File(l.name);
    ASSERT_EQ(0, mkdir(dir.c_str(), 0700));
    DBG_REPLACE(&prj->ProDir, (dir + "/").c_str());
    DBG_REPLACE(&prj->ProName, l.name);
    std::string printed, box;
    {
      // The builder's environment, which make and the compiler get.
      quontest::MakeFlags flags(includes + l.flags);
      testing::internal::CaptureStdout();
      ASSERT_EQ(1, GenerateProject(0));
      fflush(stdout);
      printed = testing::internal::GetCapturedStdout();
      Widget shown = quontest::NewestBox(GetMainWindow(), "Warning");
      ASSERT_NE(shown, nullptr);
      box = quontest::MessageText(shown);
      quontest::Pump();
      EXPECT_EQ(quontest::WindowFitProblems(XtParent(shown), 1280, 1024),
                std::vector<std::string>{});
      quontest::CloseMainWindowBoxes();
    }
    std::string heading = GetMessageNl(GEN_PICTURES_LEFT_OUT);
    std::replace(heading.begin(), heading.end(), '\n', ' ');
    std::string expected;
    for (const auto &left :
         {std::make_pair(packed, PICTURE_PACKED), std::make_pair(zNamed, PICTURE_PACKED),
          std::make_pair(plain, PICTURE_NOT_C), std::make_pair(old, PICTURE_NOT_C)})
      expected += heading + " " + quontest::PictureLeftOut(left.first, left.second) + "\n";
    EXPECT_EQ(expected, printed);
    const std::string setting =
        std::string(GetMessageNl(GEN_PICTURES_LOAD_WHEN_NEEDED)) + "\n" + l.setting;
    EXPECT_EQ(box.size() - setting.size(), box.rfind(setting)) << box;
    SetLanguage(0);
    const std::string source = ReadText(dir + "/" + l.name + l.suffix);
    for (const char *found : {"ipic.xpm", "qpic.xpm", "rpic.xpm"})
      EXPECT_NE(std::string::npos, source.find(std::string("#include \"") + found + "\"\n"));
    {
      quontest::EnvOverride quon("QUON", quontest::InstallTree());
      ASSERT_EQ(1, GenerateMakefile(prj));
    }
    std::string out;
    ASSERT_EQ(0, quontest::BuildWithMake(dir, &out, includes + l.flags)) << out << "\n" << source;
    quontest::EnvOverride noLeakCheck("ASAN_OPTIONS", "detect_leaks=0");
    ASSERT_EQ(0, quontest::Capture({dir + "/" + l.name}, &out)) << out;
    EXPECT_EQ(
        "iPush picture\nqPush picture\nrPush picture\n"
        "packedPush text\nzPush text\nplainPush text\noldPush text\n"
        "packedLoad picture\nzLoad picture\nplainLoad picture\noldLoad picture\n",
        out);
  }
}

// A picture compiled in is judged as the compiler reads it: a picture whose
// text before its values holds a preprocessor line (its first string in
// "#if 0" or in a macro), a "//" comment or a backslash is left out, as is
// one whose array is not named as the program's code names it (the file's
// name up to its first '.'); a picture of comments and the array's
// declaration alone, "const" too, is compiled in. The compiler's folders
// are those of EXTRA_CFLAGS as make and the shell give them: a leading '~'
// and ${HOME} expanded, EXTRA_CFLAGS of the project's Makefile counting,
// its make variables expanded; where a folder comes from a command or a
// function of make, a picture not beside the source is left out with that
// said, not as missing.
TEST(PicturesCompiledIn, AreJudgedAsTheCompilerAndMakeReadThem) {
  quontest::TempDir dir("quon-compiledin");
  for (const char *folder : {"prj", "home", "home/pics", "home/more", "mk"})
    ASSERT_EQ(0, mkdir(dir.File(folder).c_str(), 0700));
  const std::string values =
      "\"6 4 1 1\",\n\"a c #00ff00\",\n\"aaaaaa\",\n\"aaaaaa\",\n"
      "\"aaaaaa\",\n\"aaaaaa\"};\n";
  const struct {
    const char *file;
    std::string text;
    LeftOutPicture::Form form;  // kC: compiled in
    const char *detail;
  } pictures[] = {
      {"good.xpm", "/* XPM */\n/* a \"comment\" */\nstatic char *good[] = {\n" + values,
       LeftOutPicture::Form::kC, ""},
      {"cpic.xpm", "/* XPM */\nstatic const char * const cpic [ ] = {\n" + values,
       LeftOutPicture::Form::kC, ""},
      {"constant.xpm", "/* XPM */\nconst char *constant[]={\n" + values, LeftOutPicture::Form::kC,
       ""},
      {"ifzero.xpm",
       "/* XPM */\n#if 0\nstatic char *x[] = {\"1 1 1 1\"};\n#endif\nstatic char *ifzero[] = {\n" +
           values,
       LeftOutPicture::Form::kReadOtherwise, ""},
      {"define.xpm", "/* XPM */\n#define X \"1 1 1 1\"\nstatic char *define[] = {\n" + values,
       LeftOutPicture::Form::kReadOtherwise, ""},
      {"slashes.xpm", "/* XPM */\n// \"1 1 1 1\"\nstatic char *slashes[] = {\n" + values,
       LeftOutPicture::Form::kReadOtherwise, ""},
      {"joined.xpm", "/* XPM */\n/* *\\\n/ \"1 1 1 1\" */\nstatic char *joined[] = {\n" + values,
       LeftOutPicture::Form::kReadOtherwise, ""},
      {"logo.xpm", "/* XPM */\nstatic char *logo_xpm[] = {\n" + values,
       LeftOutPicture::Form::kOtherName, "logo[]"},
  };
  for (const auto &p : pictures) std::ofstream(dir.File("prj/") + p.file) << p.text;
  for (const char *file : {"home/pics/tilde.xpm", "home/more/braces.xpm", "mk/made.xpm"}) {
    const std::string name = std::string(strrchr(file, '/') + 1);
    std::ofstream(dir.File(file)) << "/* XPM */\nstatic char *" << name.substr(0, name.find('.'))
                                  << "[] = {\n"
                                  << values;
  }
  PrjRec *prj = Prj();
  prj->ProDir = S((dir.File("prj") + "/").c_str());
  quontest::EnvOverride home("HOME", dir.File("home"));
  auto judged = [&](const char *name, LeftOutPicture *left) {
    PictureIncludeScope scope;
    const bool in = PictureIncluded(prj, name);
    if (!scope.LeftOut().empty()) *left = scope.LeftOut()[0];
    return in;
  };
  {
    quontest::EnvOverride flags("EXTRA_CFLAGS", "-I ~/pics -I${HOME}/more");
    for (const auto &p : pictures) {
      SCOPED_TRACE(p.file);
      LeftOutPicture left{"", quonpicture::Verdict::kFits, LeftOutPicture::Form::kC, false, {}};
      EXPECT_EQ(p.form == LeftOutPicture::Form::kC, judged(p.file, &left));
      if (p.form == LeftOutPicture::Form::kC) continue;
      EXPECT_EQ(quonpicture::Verdict::kFits, left.why);
      EXPECT_EQ(static_cast<int>(p.form), static_cast<int>(left.form));
      EXPECT_EQ(p.detail, left.detail);
    }
    for (const char *found : {"tilde.xpm", "braces.xpm"}) {
      LeftOutPicture left{"", quonpicture::Verdict::kFits, LeftOutPicture::Form::kC, false, {}};
      EXPECT_TRUE(judged(found, &left)) << found << " " << static_cast<int>(left.why);
    }
  }
  {
    // EXTRA_CFLAGS of the project's Makefile, which make takes over the
    // environment's.
    quontest::EnvOverride flags("EXTRA_CFLAGS", "-I/nowhere");
    std::ofstream(dir.File("prj/Makefile"))
        << "QUON ?= /usr\nPICDIR = " << dir.File("mk")
        << "\nEXTRA_CFLAGS = -g \\\n  -I$(PICDIR)\nall:\n\ttrue\n";
    LeftOutPicture left{"", quonpicture::Verdict::kFits, LeftOutPicture::Form::kC, false, {}};
    EXPECT_TRUE(judged("made.xpm", &left)) << static_cast<int>(left.why);
    ASSERT_EQ(0, unlink(dir.File("prj/Makefile").c_str()));
  }
  for (const char *unknown : {"-I`echo /x`", "-I$(shell echo /x)", "-I$$(echo /x)"}) {
    SCOPED_TRACE(unknown);
    quontest::EnvOverride flags("EXTRA_CFLAGS", unknown);
    LeftOutPicture left{"", quonpicture::Verdict::kFits, LeftOutPicture::Form::kC, false, {}};
    EXPECT_FALSE(judged("tilde.xpm", &left));
    EXPECT_EQ(quonpicture::Verdict::kMissing, left.why);
    EXPECT_TRUE(left.folderUnknown);
    EXPECT_EQ(std::string("EXTRA_CFLAGS=") + unknown, left.detail);
  }
  FreeProject(prj);
}

}  // namespace
