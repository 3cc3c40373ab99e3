#include "generator/makefile.h"
#include "generator/gencbmodule.h"
#include "generator/genheader.h"
#include "generator/sourcefile.h"
#include "model/codewriter.h"
#include "model/delete.h"
#include "model/tree_builder.h"

#include "foundation/dbg.h"
#include "model/project.h"
#include "model/records.h"
#include "support/files.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace {

std::string FileText(const std::string &path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class Makefile : public ::testing::Test {
 protected:
  void SetUp() override {
    prj_.ProDir = DbgStrdup((dir_.Path() + "/").c_str(), "test", 0);
    prj_.ProName = DbgStrdup("calc", "test", 0);
    prj_.Options = &opt_;
  }
  void TearDown() override {
    DbgFree(prj_.ProDir, "test", 0);
    DbgFree(prj_.ProName, "test", 0);
  }
  quontest::TempDir dir_;
  quontest::TempDir install_;
  quontest::EnvOverride quon_{"QUON", install_.Path()};
  PrjOptions opt_{};
  PrjRec prj_{};
};

TEST_F(Makefile, DefaultTextWithoutTemplate) {
  for (int xquon : {0, 1}) {
    opt_.UseLXquon = xquon;
    testing::internal::CaptureStdout();
    ASSERT_EQ(GenerateMakefile(&prj_), 1);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Can't stat file " + install_.Path() +
                       "/data/makefiles/Makefile.LINUX\nGenerate default!\n");
    std::string libs = xquon ? "LIBS = -lXquon -lXm -lXt -lX11 -lm -lc\n\n"
                             : "LIBS = -lXm -lXt -lX11 -lm -lc\n\n";
    EXPECT_EQ(FileText(dir_.File("Makefile")),
              ".PRECIOUS: .a .c\nCFLAGS = -DANSI -ansi -Wformat \n\n" + libs +
                  "ALL = calc\nOBJ = calc.o\n\nall: $(ALL)\n\n"
                  "# Quon read file errorlog. Don't delete this.\n"
                  ".c.o:\n\tcc -c $(CFLAGS) $< 2> errorlog ; "
                  "status=$$? ; cat errorlog ; exit $$status\n\n"
                  "$(ALL) : $(OBJ)\n\tcc -o calc $(OBJ) $(LIBS) 2> errorlog ; "
                  "status=$$? ; cat errorlog ; exit $$status\n");
  }
}

TEST_F(Makefile, TemplateTakesTheProgramNameForEachDoubleAmpersand) {
  mkdir((install_.Path() + "/data").c_str(), 0755);
  mkdir((install_.Path() + "/data/makefiles").c_str(), 0755);
  std::ofstream(install_.Path() + "/data/makefiles/Makefile.LINUX")
      << "ALL = &&\n&&: &&.o\n\tcc -o && &&.o && echo done & wait\n";
  ASSERT_EQ(GenerateMakefile(&prj_), 1);
  EXPECT_EQ(FileText(dir_.File("Makefile")),
            "ALL = calc\ncalc: calc.o\n\tcc -o calc calc.o calc echo done & wait\n");
}

/* make takes a '$' of the program name literally, in the template's text
   and in the default's: a real make never calls the function it spells. */
TEST_F(Makefile, ADollarInTheProgramNameIsNoMakeFunction) {
  DBG_REPLACE(&prj_.ProName, "p$(shell touch marker)");
  for (bool withTemplate : {false, true}) {
    if (withTemplate) {
      mkdir((install_.Path() + "/data").c_str(), 0755);
      mkdir((install_.Path() + "/data/makefiles").c_str(), 0755);
      std::ofstream(install_.Path() + "/data/makefiles/Makefile.LINUX")
          << "ALL = &&\nall: $(ALL)\n$(ALL):\n\t@echo $(ALL)\n";
    }
    testing::internal::CaptureStdout();
    ASSERT_EQ(GenerateMakefile(&prj_), 1);
    testing::internal::GetCapturedStdout();
    EXPECT_NE(FileText(dir_.File("Makefile")).find("ALL = p$$(shell touch marker)\n"),
              std::string::npos);
    std::string make = "make -s -C '" + dir_.Path() + "' >/dev/null 2>&1";
    EXPECT_NE(system(make.c_str()), -1);
    EXPECT_NE(access(dir_.File("marker").c_str(), F_OK), 0) << withTemplate;
  }
}

TEST_F(Makefile, UnwritableDirectoryGivesZero) {
  DbgFree(prj_.ProDir, "test", 0);
  prj_.ProDir = DbgStrdup((dir_.Path() + "/missing/").c_str(), "test", 0);
  EXPECT_EQ(GenerateMakefile(&prj_), 0);
  EXPECT_EQ(GenerateMakefile(nullptr), 0);
}

// A Makefile whose text does not all reach the disk is no success, and
// leaves no Makefile cut short: Build writes one only when there is none,
// so it would take the rest as it is. The old Makefile, or none, stays.
TEST_F(Makefile, FullDiskGivesZeroAndLeavesTheOldMakefile) {
  // A template longer than the disk takes (no notice on standard output,
  // which the limit would cut as well).
  mkdir((install_.Path() + "/data").c_str(), 0755);
  mkdir((install_.Path() + "/data/makefiles").c_str(), 0755);
  std::ofstream(install_.Path() + "/data/makefiles/Makefile.LINUX")
      << "ALL = &&\n"
      << std::string(8192, '#') << "\n";
  const std::string path = dir_.File("Makefile");
  for (bool old : {true, false}) {
    SCOPED_TRACE(old ? "old Makefile" : "none");
    if (old) std::ofstream(path) << "all:\n\ttrue\n";
    int written = -1;
    quontest::WithFileSizeLimit(4096, [&] { written = GenerateMakefile(&prj_); });
    EXPECT_EQ(written, 0);
    if (old) {
      EXPECT_EQ(FileText(path), "all:\n\ttrue\n");
    } else {
      EXPECT_NE(access(path.c_str(), F_OK), 0);
    }
    EXPECT_EQ(dir_.Count(), old ? 1 : 0) << "no temporary file left";
    unlink(path.c_str());
  }
  // A Makefile that is a device is not replaced.
  ASSERT_EQ(0, symlink("/dev/full", path.c_str()));
  EXPECT_EQ(GenerateMakefile(&prj_), 0);
  struct stat st;
  ASSERT_EQ(0, stat("/dev/full", &st));
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  EXPECT_EQ(dir_.Count(), 1);
}

// A Makefile that is a link to a shared one stays a link: the file it
// leads to gets the new text.
TEST_F(Makefile, ALinkedMakefileStaysALink) {
  quontest::TempDir shared;
  const std::string target = shared.File("Makefile.shared");
  std::ofstream(target) << "old\n";
  chmod(target.c_str(), 0640);
  ASSERT_EQ(0, symlink(target.c_str(), dir_.File("Makefile").c_str()));
  testing::internal::CaptureStdout();
  ASSERT_EQ(GenerateMakefile(&prj_), 1);
  testing::internal::GetCapturedStdout();
  struct stat st;
  ASSERT_EQ(0, lstat(dir_.File("Makefile").c_str(), &st));
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_NE(FileText(target).find("ALL = calc\n"), std::string::npos);
  ASSERT_EQ(0, stat(target.c_str(), &st));
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(shared.Count(), 1);
}

// A Makefile that is a link leading nowhere stays a link: the file it
// names is written; a link into a folder that is not there writes nothing.
TEST_F(Makefile, ALinkThatLeadsNowhereStaysALink) {
  quontest::TempDir shared;
  const std::string path = dir_.File("Makefile");
  for (bool folder : {true, false}) {
    SCOPED_TRACE(folder ? "into a folder" : "into no folder");
    const std::string target = shared.File(folder ? "Makefile.shared" : "missing/Makefile");
    ASSERT_EQ(0, symlink(target.c_str(), path.c_str()));
    testing::internal::CaptureStdout();
    int error = -1;
    EXPECT_EQ(GenerateMakefile(&prj_, &error), folder ? 1 : 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(error, folder ? 0 : ENOENT);
    struct stat st;
    ASSERT_EQ(0, lstat(path.c_str(), &st));
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    if (folder) {
      EXPECT_NE(FileText(target).find("ALL = calc\n"), std::string::npos);
    }
    EXPECT_EQ(dir_.Count(), 1);
    unlink(path.c_str());
  }
}

// When the language changes only the program source Quon generated goes,
// in its C or C++ form: not the callback module, which the user fills in,
// nor a file of the user's, a link to a generated source, a FIFO (never
// waited on) or an empty file.
TEST(GeneratedSource, OnlyQuonsProgramSourceOfTheOtherLanguageGoes) {
  using namespace treetest;
  quontest::TempDir dir;
  PrjRec *prj = Prj();
  prj->ProDir = S((dir.Path() + "/").c_str());
  prj->ProName = S("calc");
  PrjRec *saved = GetCurrentProject();
  SetCurrentProject(prj);
  auto write = [&](const std::string &name, const std::function<void(FILE *)> &fill) {
    FILE *f = fopen(dir.File(name).c_str(), "w");
    ASSERT_NE(f, nullptr);
    fill(f);
    fclose(f);
  };
  for (int lan : {LAN_ANSI_C, LAN_CPP}) {
    prj->Options->Lan = lan;
    const std::string tag = lan == LAN_CPP ? "cc" : "c";
    write("source." + tag,
          [&](FILE *f) { GenHeaderBox(f, "calc", nullptr, nullptr, lan == LAN_CPP); });
    write("module." + tag, [&](FILE *f) { GenCallbackModule(f, prj, "module"); });
  }
  write("mine.c", [](FILE *f) { fputs("int main(void) { return 0; }\n", f); });
  write("empty.c", [](FILE *) {});
  ASSERT_EQ(symlink(dir.File("source.c").c_str(), dir.File("link.c").c_str()), 0);
  ASSERT_EQ(mkfifo(dir.File("pipe.c").c_str(), 0600), 0);
  quontest::FifoWatch watch(dir.File("pipe.c"));
  const struct {
    const char *name;
    int generated;
  } cases[] = {{"source.c", 1}, {"source.cc", 1}, {"module.c", 0}, {"module.cc", 0}, {"mine.c", 0},
               {"empty.c", 0},  {"link.c", 0},    {"pipe.c", 0},   {"none.c", 0}};
  for (const auto &c : cases)
    EXPECT_EQ(IsGeneratedSource(dir.File(c.name).c_str()), c.generated) << c.name;
  EXPECT_FALSE(watch.Waited());

  // A C++ project: Quon's C source goes, the user's stays.
  prj->Options->Lan = LAN_CPP;
  EXPECT_EQ(GeneratedSourcePath(prj), dir.File("calc.cc"));
  EXPECT_EQ(OtherLanguageSourcePath(prj), dir.File("calc.c"));
  EXPECT_EQ(RemoveOtherLanguageSource(prj), 1) << "none there";
  ASSERT_EQ(rename(dir.File("source.c").c_str(), dir.File("calc.c").c_str()), 0);
  EXPECT_EQ(RemoveOtherLanguageSource(prj), 1);
  EXPECT_NE(access(dir.File("calc.c").c_str(), F_OK), 0);
  ASSERT_EQ(rename(dir.File("mine.c").c_str(), dir.File("calc.c").c_str()), 0);
  EXPECT_EQ(RemoveOtherLanguageSource(prj), 0);
  EXPECT_EQ(FileText(dir.File("calc.c")), "int main(void) { return 0; }\n");
  // K&R is C as well.
  prj->Options->Lan = LAN_KR_C;
  EXPECT_EQ(GeneratedSourcePath(prj), dir.File("calc.c"));
  ASSERT_EQ(rename(dir.File("source.cc").c_str(), dir.File("calc.cc").c_str()), 0);
  EXPECT_EQ(RemoveOtherLanguageSource(prj), 1);
  EXPECT_NE(access(dir.File("calc.cc").c_str(), F_OK), 0);
  SetCurrentProject(saved);
  DiscardProject(prj);
}

TEST(DeclText, ReturnTypeAndParameters) {
  struct Case {
    const char *text, *ret, *params;
  } cases[] = {
      {"static char *name(int a)", "char *", "int a"},
      {"char* name(void)", "char*", "void"},
      {"static int sum(int a, int b) \n{", "int", "int a, int b"},
      {"unsigned long f(int (*cb)(int), int n)", "long", "int (*cb)(int), int n"},
      {"x f(void)", "int", "void"},
      {"*f(", "int", "void"},
      {"f()", "int", ""},
      {"no head here", "int", "void"},
      {"void g(int a", "void", "void"},
      {"", "int", "void"},
  };
  for (const Case &c : cases) {
    char *ret = CodeReturnType(c.text);
    char *params = CodeParameterList(c.text);
    EXPECT_STREQ(ret, c.ret) << c.text;
    EXPECT_STREQ(params, c.params) << c.text;
    DbgFree(ret, "test", 0);
    DbgFree(params, "test", 0);
  }
  char *ret = CodeReturnType(nullptr);
  char *params = CodeParameterList(nullptr);
  EXPECT_STREQ(ret, "int");
  EXPECT_STREQ(params, "void");
  DbgFree(ret, "test", 0);
  DbgFree(params, "test", 0);
}

}  // namespace
