/*
 * Checks the list of recently used projects and the checked loading of project files. The list
 * tests work on process-wide state, the list and the defaults table, which the fixture empties
 * around each test while HOME points to a temporary directory. Dropping the list and asking for it
 * again makes it load from the defaults, and several tests use this to read back what was stored.
 * The loading tests write real files, call LoadProjectChecked and look for a "Warning" box under
 * the main window form to see whether an error was reported.
 */
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "model/recent.h"
#include "model/defaults.h"
#include "model/destroy.h"
#include "model/saveload.h"
#include "shell/prjload.h"
#include "support/files.h"
#include "support/xtest.h"

#include <Xm/MessageB.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/file.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

/* A private HOME with an empty defaults table. */
class RecentTest : public ::testing::Test {
 protected:
  // HOME is redirected first. The table and the list are then dropped, because entries left by an
  // earlier test in the same process would otherwise show up here.
  void SetUp() override {
    ASSERT_FALSE(tmp_.Path().empty());
    dir_ = tmp_.Path();
    home_.emplace("HOME", dir_);
    ForgetDefaults();
    FreeRecentProjects();
  }
  // Works in the opposite order to SetUp: the list and the table are emptied while HOME still
  // names the temporary directory, and the override ends last.
  void TearDown() override {
    FreeRecentProjects();
    ForgetDefaults();
    home_.reset();
  }
  // Copies the entries, newest first. A std::string cannot be built from null, so each index below
  // the count must yield a text.
  std::vector<std::string> List() {
    std::vector<std::string> out;
    int n = CountRecentProjects();
    for (int i = 0; i < n; i++) out.push_back(GetRecentProject(i));
    return out;
  }
  static void StoreCount(int32_t n) { StoreDefault("DefPrjAnz", 4, &n); }

  quontest::TempDir tmp_{"quon-recent"};
  std::string dir_;
  std::optional<quontest::EnvOverride> home_;
};

using Paths = std::vector<std::string>;

TEST_F(RecentTest, AddingKeepsTheFourMostRecent) {
  EXPECT_EQ(CountRecentProjects(), 0);
  EXPECT_EQ(GetRecentProject(0), nullptr);
  AddRecentProject("p1");
  // This pointer is held across four more additions. The fourth, "p5", pushes "p1" out of the
  // list, and the text is read again afterwards.
  const char *p1 = GetRecentProject(0);
  for (const char *p : {"p2", "p3", "p4", "p5"}) AddRecentProject(p);
  EXPECT_EQ(List(), (Paths{"p5", "p4", "p3", "p2"}));
  /* A text handed out stays valid after its entry dropped out. */
  EXPECT_STREQ(p1, "p1");
  const char *p2 = GetRecentProject(3);
  // "p2" is the oldest entry, at index 3. Adding it again moves it to the front instead of
  // duplicating it, so nothing drops out: p5 p4 p3 p2 becomes p2 p5 p4 p3.
  AddRecentProject("p2");
  EXPECT_EQ(List(), (Paths{"p2", "p5", "p4", "p3"}));
  EXPECT_STREQ(p2, "p2");
  AddRecentProject("p2");
  EXPECT_EQ(List(), (Paths{"p2", "p5", "p4", "p3"}));
  AddRecentProject(nullptr);
  AddRecentProject("");
  PushRecentProject("");
  EXPECT_EQ(List(), (Paths{"p2", "p5", "p4", "p3"}));
  /* Pushing does not look for the path. */
  PushRecentProject("p5");
  // "p5" now appears twice, and "p3" has fallen off the end to keep the length at four.
  EXPECT_EQ(List(), (Paths{"p5", "p2", "p5", "p4"}));
  EXPECT_EQ(GetRecentProject(4), nullptr);
  EXPECT_EQ(GetRecentProject(-1), nullptr);
  FreeRecentProjects();
  EXPECT_EQ(GetRecentProject(0), nullptr);
}

TEST_F(RecentTest, LoadsFromTheDefaults) {
  struct Case {
    int32_t count;
    std::vector<int> keys; /* indexes of the stored "DefPrj%d" keys */
    Paths expect;
  };
  // A count of 7 is cut to four entries. With count 3 and keys 0 and 2, reading stops at the
  // missing key 1, so "e2" is not reached. Count 2 ignores the third key, and counts of 0 and -1
  // give an empty list.
  Case cases[] = {
      {7, {0, 1, 2, 3, 4, 5}, {"e0", "e1", "e2", "e3"}},
      {3, {0, 2}, {"e0"}},
      {2, {0, 1, 2}, {"e0", "e1"}},
      {0, {0, 1}, {}},
      {-1, {0}, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.count);
    ForgetDefaults();
    // Without this the list of the previous case would remain, and List would not read the newly
    // stored defaults.
    FreeRecentProjects();
    StoreCount(c.count);
    for (int k : c.keys) {
      std::string key = "DefPrj" + std::to_string(k), value = "e" + std::to_string(k);
      StoreDefault(key.c_str(), 1, value.c_str());
    }
    EXPECT_EQ(List(), c.expect);
  }
  /* A stored text without its end is read as far as it goes. */
  ForgetDefaults();
  FreeRecentProjects();
  StoreCount(1);
  StoreDefault("DefPrj0", 3, "abc");
  EXPECT_EQ(List(), (Paths{"abc"}));
}

TEST_F(RecentTest, StoresOnlyAListThatExists) {
  // No list has been built yet, so storing must not create a count key, not even one holding zero.
  StoreRecentProjects();
  char *count = GetDefault("DefPrjAnz");
  EXPECT_EQ(count, nullptr);
  AddRecentProject("/a.prj");
  AddRecentProject("/b.prj");
  StoreRecentProjects();
  // Drops the list in memory, so the List call below has to rebuild it from the stored defaults,
  // in the same order.
  FreeRecentProjects();
  EXPECT_EQ(GetDefaultLength("DefPrjAnz"), 4);
  EXPECT_EQ(List(), (Paths{"/b.prj", "/a.prj"}));
}

// Statuses 0 and 14 give -1 and 19 gives -2, none of them a catalogue message; the remaining rows
// give message ids. The status is printed on failure to identify the row.
TEST(ReadStatusMessageId, MapsEveryStatus) {
  const std::pair<int, long> table[] = {{0, -1},  {8, AB_INTERN_ERROR}, {9, AB_NEWER_PROJECT},
                                        {10, AB_BAD_PROJECT}, {11, AB_WRONG_PROJECT},
                                        {12, OLD_PROJECT},    {13, AB_OPEN_ERROR},
                                        {19, -2},             {14, -1}};
  for (auto &row : table) EXPECT_EQ(ReadStatusMessageId(row.first), row.second) << row.first;
}

/* The text of a message box as shown. */
std::string BoxText(Widget box) { return quontest::MessageText(box); }

class LoadCheckedTest : public quontest::XTest {
 protected:
  void SetUp() override {
    quontest::XTest::SetUp();
    SetLanguage(0);
    main_ = quontest::MainWindowForm();
    dir_ = tmp_.Path();
  }
  // Boxes go first, while their parent widgets still exist; the base class removes its widgets
  // last.
  void TearDown() override {
    CloseBoxes();
    for (PrjRec *p : owned_) FreeProject(p);
    ReleaseProjectLocks();
    quontest::XTest::TearDown();
  }
  // The fixture keeps ownership and frees the project in TearDown, also after a failed load, so a
  // test must not free it as well.
  PrjRec *Fresh() {
    PrjRec *p = DBG_NEW(PrjRec);
    owned_.push_back(p);
    return p;
  }
  Widget Box() { return quontest::FindByName(main_, "Warning"); }
  // Each round destroys the shell around one box and handles events before searching again, until
  // no box of that name is left.
  void CloseBoxes() {
    while (Widget box = Box()) {
      XtDestroyWidget(XtParent(box));
      quontest::Pump();
    }
  }
  Widget main_ = nullptr;
  quontest::TempDir tmp_{"quon-checked"};
  std::string dir_;
  std::vector<PrjRec *> owned_;
};

TEST_F(LoadCheckedTest, ErrorBoxesByStatus) {
  /* Cannot open. */
  EXPECT_EQ(LoadProjectChecked((dir_ + "/missing.prj").c_str(), nullptr, Fresh()), 0);
  quontest::Pump();
  Widget box = Box();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(BoxText(box), GetMessage(AB_OPEN_ERROR));
  CloseBoxes();

  /* A corrupt file: its error text, and the file stays as it was. */
  std::string bad = dir_ + "/bad.prj";
  const char corrupt[] = "Quon von Drux       Version 3           Release 2           Prj.Name";
  FILE *f = fopen(bad.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  // The size leaves out the terminating zero, so the file ends directly after "Prj.Name".
  fwrite(corrupt, 1, sizeof corrupt - 1, f);
  fclose(f);
  // Output printed during the load is captured and discarded, which keeps it out of the test log.
  testing::internal::CaptureStdout();
  EXPECT_EQ(LoadProjectChecked(bad.c_str(), nullptr, Fresh()), 0);
  testing::internal::GetCapturedStdout();
  quontest::Pump();
  box = Box();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(BoxText(box), "Error: Project file corupt.");
  CloseBoxes();
  f = fopen(bad.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  // One byte larger than the file, so a file that had grown would yield a higher read count. The
  // zero fill also supplies the terminator that the string comparison needs.
  char back[sizeof corrupt] = {};
  EXPECT_EQ(fread(back, 1, sizeof back, f), sizeof corrupt - 1);
  fclose(f);
  EXPECT_STREQ(back, corrupt);

  /* A good file: no box. */
  PrjRec *p = Fresh();
  p->Path = DbgStrdup((dir_ + "/good.prj").c_str(), "test", 0);
  p->Options = DBG_NEW(PrjOptions);
  ASSERT_EQ(SaveProject(p, nullptr, 1), 1);
  EXPECT_EQ(LoadProjectChecked((dir_ + "/good.prj").c_str(), nullptr, Fresh()), 1);
  quontest::Pump();
  EXPECT_EQ(Box(), nullptr);
}

/* A project locked by another holder: 0, and no error box (the project
   commands report the lock themselves); once free, it loads. */
TEST_F(LoadCheckedTest, LockedProjectAnswersZeroWithoutABox) {
  PrjRec *p = Fresh();
  std::string path = dir_ + "/locked.prj";
  p->Path = DbgStrdup(path.c_str(), "test", 0);
  p->Options = DBG_NEW(PrjOptions);
  ASSERT_EQ(SaveProject(p, nullptr, 1), 1);
  int fd = open((path + ".lock").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  // A flock belongs to the open file description, so this separate open conflicts with the loader
  // even inside one process. LOCK_NB makes the test fail instead of hanging if the lock is already
  // held.
  ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(LoadProjectChecked(path.c_str(), nullptr, Fresh()), 0);
  quontest::Pump();
  EXPECT_EQ(Box(), nullptr);
  // Closing the only descriptor releases the lock, so the same path now loads.
  close(fd);
  EXPECT_EQ(LoadProjectChecked(path.c_str(), nullptr, Fresh()), 1);
  quontest::Pump();
  EXPECT_EQ(Box(), nullptr);
}

}  // namespace
