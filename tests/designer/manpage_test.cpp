// Manual pages in xman: the topic's page is formatted by man into a private
// file that xman shows, without a shell, and the file goes when xman ends.
#include "designer/manpage.h"
#include "foundation/catalogue.h"
#include "support/files.h"
#include "support/xtest.h"

#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

// The names of the files in the directory.
std::vector<std::string> Files(const std::string &dir) {
  std::vector<std::string> out;
  // A directory that cannot be opened gives the same empty list as an empty one; the expected
  // count of 1 while xman runs shows that the page directory can be read.
  if (DIR *d = opendir(dir.c_str())) {
    while (dirent *e = readdir(d))
      if (e->d_name[0] != '.') out.push_back(e->d_name);
    closedir(d);
  }
  return out;
}

// Runs ShowManualPage with scripts in place of man and xman. PATH names bin_ alone, so a program
// without a script there is not found, and the scripts call cat and sleep by full path. TMPDIR
// points to tmp_, where the page file can be counted.
class ManPage : public quontest::XTest {
 protected:
  void SetUp() override {
    XTest::SetUp();
    SetLanguage(0);
    // Each call adds its topic as a line to man.calls, so a test sees both how often man ran and
    // with which argument.
    quontest::WriteScript(bin_.File("man"),
                          "echo \"$1\" >> " + log_.File("man.calls") + "\necho \"page of $1\"\n");
  }
  std::string BoxText() {
    Widget box = quontest::NewestBox(form_, "Warning");
    return box ? quontest::MessageText(box) : std::string();
  }
  // The directories are declared before the overrides, whose initialisers read their paths; in
  // reverse order, the environment is released before the directories.
  quontest::TempDir bin_, tmp_, log_;
  quontest::EnvOverride path_{"PATH", bin_.Path()};
  quontest::EnvOverride tmpdir_{"TMPDIR", tmp_.Path()};
};

TEST_F(ManPage, XmanShowsThePrivateFileWhichGoesWhenXmanEnds) {
  // xman keeps the page until it may end (the "done" file appears).
  quontest::WriteScript(bin_.File("xman"), "echo \"$@\" > " + log_.File("xman.args") +
                                               "\n/bin/cat \"$3\" > " + log_.File("shown") +
                                               "\nwhile [ ! -e " + log_.File("done") +
                                               " ]; do /bin/sleep 0.05; done\n");
  EXPECT_EQ(ShowManualPage(form_, "XmPushButton"), 1);
  EXPECT_EQ(quontest::ReadText(log_.File("man.calls")), "XmPushButton\n");
  // xman runs beside the test, so its output is waited for.
  ASSERT_TRUE(quontest::PumpUntil([&] { return !quontest::ReadText(log_.File("shown")).empty(); }));
  EXPECT_EQ(quontest::ReadText(log_.File("shown")), "page of XmPushButton\n");
  std::string args = quontest::ReadText(log_.File("xman.args"));
  // A match at position 0 checks the start of the arguments and leaves the file's own name open.
  EXPECT_EQ(args.rfind("-notopbox -helpfile " + tmp_.Path() + "/", 0), 0u) << args;
  EXPECT_EQ(Files(tmp_.Path()).size(), 1u) << "the page file while xman runs";
  // Creating this file ends the script's loop, and with it xman; the page file may go a little
  // later.
  std::ofstream(log_.File("done")) << "";
  EXPECT_TRUE(quontest::PumpUntil([&] { return Files(tmp_.Path()).empty(); }, 8000));
  EXPECT_EQ(BoxText(), "");
}

TEST_F(ManPage, AnXmanThatCannotStartIsReportedByTheBuilder) {
  // No xman script is written here, so man succeeds and starting xman fails.
  EXPECT_EQ(ShowManualPage(form_, "XmLabel"), 0);
  std::string text = BoxText();
  EXPECT_NE(text.find(GetMessageNl(RES_NO_XMAN)), std::string::npos) << text;
  EXPECT_NE(text.find("No such file or directory"), std::string::npos) << text;
  EXPECT_TRUE(Files(tmp_.Path()).empty()) << "the page file went";
}

TEST_F(ManPage, OnlyIdentifiersAreLookedUp) {
  // In turn: no text, shell characters, a leading digit, a blank and a path.
  for (const char *topic : {"", "a;rm -rf x", "1abc", "Xm Label", "../x"}) {
    EXPECT_EQ(IsManualTopic(topic), 0) << topic;
    EXPECT_EQ(ShowManualPage(form_, topic), 0) << topic;
    EXPECT_NE(BoxText().find(GetMessageNl(RES_NO_CLASS)), std::string::npos) << topic;
  }
  EXPECT_EQ(quontest::ReadText(log_.File("man.calls")), "") << "man never ran";
  EXPECT_EQ(IsManualTopic("_Xm_label2"), 1);
}

}  // namespace
