#include "foundation/replacefile.h"

#include "foundation/spawn.h"
#include "support/files.h"
#include "support/syscalls.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using quontest::ReadText;

void WriteText(const std::string &path, const std::string &text) {
  ASSERT_TRUE(quontest::WriteBytes(path, quontest::Bytes(text.begin(), text.end()))) << path;
}

/* The names in the directory, sorted. */
std::vector<std::string> List(const std::string &dir) {
  std::vector<std::string> names;
  for (const auto &e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool Replace(const std::string &target, const std::string &text,
             ReplacingFile::Backup backup = ReplacingFile::NO_BACKUP) {
  ReplacingFile file(target, backup);
  if (!file.Stream()) return false;
  fputs(text.c_str(), file.Stream());
  return file.Commit();
}

class ReplacingFileTest : public ::testing::Test {
 protected:
  quontest::TempDir dir_{"quon-replace"};
};

TEST_F(ReplacingFileTest, TheBackupHoldsThePreviousFileAndTheNewOneTakesTheName) {
  std::string target = dir_.File("a.prj");
  ASSERT_TRUE(Replace(target, "first", ReplacingFile::KEEP_BACKUP));
  EXPECT_EQ(List(dir_.Path()), std::vector<std::string>{"a.prj"});
  ASSERT_TRUE(Replace(target, "second", ReplacingFile::KEEP_BACKUP));
  ASSERT_TRUE(Replace(target, "third", ReplacingFile::KEEP_BACKUP));
  EXPECT_EQ(ReadText(target), "third");
  EXPECT_EQ(ReadText(target + ".BAK"), "second");
  EXPECT_EQ(List(dir_.Path()), (std::vector<std::string>{"a.prj", "a.prj.BAK"}));
  /* Two names of their own, not two names of one file. */
  struct stat file, backup;
  ASSERT_EQ(stat(target.c_str(), &file), 0);
  ASSERT_EQ(stat((target + ".BAK").c_str(), &backup), 0);
  EXPECT_NE(file.st_ino, backup.st_ino);
  EXPECT_EQ(file.st_nlink, 1u);
  EXPECT_EQ(backup.st_nlink, 1u);
}

/* At every system call of the writer, and after a kill there, the name
   holds the previous or the new file, whole, and the backup the previous
   backup or the previous file; only hidden files are ever left over. */
TEST_F(ReplacingFileTest, EveryStepLeavesWholeFilesUnderTheNames) {
  std::string target = dir_.File("a.prj");
  const std::string older(3000, 'o'), previous(70000, 'p'), next(90000, 'n');
  auto reset = [&] {
    for (const std::string &name : List(dir_.Path())) unlink(dir_.File(name).c_str());
    WriteText(target + ".BAK", older);
    WriteText(target, previous);
  };
  auto check = [&](int step) {
    std::string now = ReadText(target), backup = ReadText(target + ".BAK");
    EXPECT_TRUE(now == previous || now == next) << "step " << step << ": " << now.size();
    EXPECT_TRUE(backup == older || backup == previous) << "step " << step << ": " << backup.size();
    if (now == next) {
      EXPECT_EQ(backup, previous) << "step " << step;
    }
    for (const std::string &name : List(dir_.Path()))
      EXPECT_TRUE(name == "a.prj" || name == "a.prj.BAK" || name.rfind(".a.prj.", 0) == 0)
          << "step " << step << ": " << name;
  };
  auto write = [&] { _exit(Replace(target, next, ReplacingFile::KEEP_BACKUP) ? 0 : 1); };
  reset();
  int steps = quontest::TraceSystemCalls(write, check);
  ASSERT_GT(steps, 5) << "the child could not be traced";
  EXPECT_EQ(ReadText(target), next);
  EXPECT_EQ(ReadText(target + ".BAK"), previous);
  /* Runs may differ in their number of system calls: the kills go on until
     a run ends by itself. */
  for (int kill_at = 1;; kill_at++) {
    reset();
    const int reached = quontest::TraceSystemCalls(write, quontest::Unchecked, kill_at);
    ASSERT_GT(reached, 0);
    if (reached < kill_at) break;
    check(kill_at);
    RemoveReplacingLeftovers(target);
    std::vector<std::string> names = List(dir_.Path());
    EXPECT_EQ(names, (std::vector<std::string>{"a.prj", "a.prj.BAK"})) << "killed at " << kill_at;
  }
}

/* A writer killed between its backup and its rename leaves the file under
   both names; the next one keeps it as the backup and leaves nothing else. */
TEST_F(ReplacingFileTest, ABackupThatIsTheFileAlreadyStays) {
  std::string target = dir_.File("a.prj");
  WriteText(target, "previous");
  ASSERT_EQ(link(target.c_str(), (target + ".BAK").c_str()), 0);
  ASSERT_TRUE(Replace(target, "new", ReplacingFile::KEEP_BACKUP));
  EXPECT_EQ(ReadText(target), "new");
  EXPECT_EQ(ReadText(target + ".BAK"), "previous");
  EXPECT_EQ(List(dir_.Path()), (std::vector<std::string>{"a.prj", "a.prj.BAK"}));
}

TEST_F(ReplacingFileTest, AFailedWriteKeepsTheTargetAndLeavesNothing) {
  std::string target = dir_.File("a.prj");
  WriteText(target, "previous");
  WriteText(target + ".BAK", "older");
  bool committed = true;
  int error = 0;
  quontest::WithFileSizeLimit(4096, [&] {
    ReplacingFile file(target, ReplacingFile::KEEP_BACKUP);
    ASSERT_NE(file.Stream(), nullptr);
    std::string big(100000, 'x');
    fwrite(big.data(), 1, big.size(), file.Stream());
    committed = file.Commit();
    error = file.Error();
  });
  EXPECT_FALSE(committed);
  EXPECT_EQ(error, EFBIG);
  EXPECT_EQ(ReadText(target), "previous");
  EXPECT_EQ(ReadText(target + ".BAK"), "older");
  EXPECT_EQ(List(dir_.Path()), (std::vector<std::string>{"a.prj", "a.prj.BAK"}));
  /* Dropped without Commit: the same. */
  {
    ReplacingFile file(target, ReplacingFile::KEEP_BACKUP);
    fputs("dropped", file.Stream());
  }
  EXPECT_EQ(ReadText(target), "previous");
  EXPECT_EQ(List(dir_.Path()), (std::vector<std::string>{"a.prj", "a.prj.BAK"}));
}

/* A symbolic link stays a link: the file it leads to is replaced, with its
   backup beside it. A directory is never replaced. */
TEST_F(ReplacingFileTest, LinksAreFollowedAndDirectoriesRefused) {
  std::filesystem::create_directory(dir_.File("real"));
  std::string real = dir_.File("real/a.prj"), link = dir_.File("a.prj");
  WriteText(real, "previous");
  ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
  ASSERT_TRUE(Replace(link, "new", ReplacingFile::KEEP_BACKUP));
  struct stat st;
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(ReadText(real), "new");
  EXPECT_EQ(ReadText(real + ".BAK"), "previous");

  std::string dir = dir_.File("d.prj");
  std::filesystem::create_directory(dir);
  ReplacingFile refused(dir, ReplacingFile::KEEP_BACKUP);
  EXPECT_EQ(refused.Stream(), nullptr);
  EXPECT_FALSE(refused.Commit());
  EXPECT_EQ(refused.Error(), EISDIR);
  EXPECT_TRUE(std::filesystem::is_directory(dir));
  EXPECT_FALSE(std::filesystem::exists(dir + ".BAK"));
}

/* Only the target's own hidden files of the writer's pattern go, and only
   plain files. */
TEST_F(ReplacingFileTest, LeftoversOfTheTargetAloneAreRemoved) {
  std::string target = dir_.File("a.prj");
  WriteText(target, "project");
  for (const char *name : {".a.prj.Ab3xY9", ".a.prj.000000", ".a.prj.zzzzzz"})
    WriteText(dir_.File(name), "left over");
  const std::vector<std::string> kept = {".a.prj.sav.Ab3xY9", /* another file's */
                                         ".b.prj.Ab3xY9",     /* another project's */
                                         ".a.prj.Ab3xY",      /* not the pattern */
                                         ".a.prj.Ab3xY9Z",    ".a.prj.Ab-xY9",
                                         "a.prj.Ab3xY9",      "a.prj"};
  for (const std::string &name : kept)
    if (name != "a.prj") WriteText(dir_.File(name), "kept");
  std::filesystem::create_directory(dir_.File(".a.prj.dir123"));
  ASSERT_EQ(symlink(target.c_str(), dir_.File(".a.prj.lnk123").c_str()), 0);
  EXPECT_EQ(RemoveReplacingLeftovers(target), 3);
  std::vector<std::string> expected = kept;
  expected.push_back(".a.prj.dir123");
  expected.push_back(".a.prj.lnk123");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(List(dir_.Path()), expected);
  EXPECT_EQ(RemoveReplacingLeftovers(dir_.File("none.prj")), 0);
}

/* A process that survives the file-size limit sees the write fail; the
   programs it starts get the signal's default action back. */
/* A link that leads nowhere stays a link: the file it names is made, also
   through a chain of links and a relative name. A loop of links is
   refused, and nothing is written. */
TEST(ReplacingFileLinks, ALinkThatLeadsNowhereStaysALink) {
  quontest::TempDir dir;
  ASSERT_EQ(mkdir(dir.File("shared").c_str(), 0755), 0);
  ASSERT_EQ(symlink("shared/real", dir.File("second").c_str()), 0);
  ASSERT_EQ(symlink(dir.File("second").c_str(), dir.File("first").c_str()), 0);
  {
    ReplacingFile file(dir.File("first"));
    ASSERT_NE(file.Stream(), nullptr);
    fputs("text\n", file.Stream());
    EXPECT_TRUE(file.Commit());
    EXPECT_EQ(file.Error(), 0);
  }
  struct stat st;
  ASSERT_EQ(lstat(dir.File("first").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(lstat(dir.File("second").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(quontest::ReadText(dir.File("shared/real")), "text\n");
  /* A writer through the link that died left its file beside the one the
     link names; the clean-up through the link finds it there. */
  ASSERT_EQ(unlink(dir.File("shared/real").c_str()), 0);
  std::ofstream(dir.File("shared/.real.Ab12Cd")) << "cut";
  EXPECT_EQ(RemoveReplacingLeftovers(dir.File("first")), 1);
  EXPECT_FALSE(std::filesystem::exists(dir.File("shared/.real.Ab12Cd")));

  ASSERT_EQ(symlink("loop2", dir.File("loop1").c_str()), 0);
  ASSERT_EQ(symlink("loop1", dir.File("loop2").c_str()), 0);
  const int entries = dir.Count();
  ReplacingFile loop(dir.File("loop1"));
  EXPECT_EQ(loop.Stream(), nullptr);
  EXPECT_FALSE(loop.Commit());
  EXPECT_EQ(loop.Error(), ELOOP);
  EXPECT_EQ(dir.Count(), entries);
}

TEST(SurviveFileSizeLimit, WritesFailAndChildrenGetTheDefaultBack) {
  quontest::TempDir dir("quon-fsize");
  std::string file = dir.File("big"), child_file = dir.File("child");
  fflush(nullptr);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    signal(SIGXFSZ, SIG_DFL);
    SurviveFileSizeLimit();
    struct rlimit small = {4096, 4096};
    setrlimit(RLIMIT_FSIZE, &small);
    int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string big(10000, 'x');
    ssize_t first = write(fd, big.data(), big.size()); /* up to the limit */
    errno = 0;
    ssize_t second = write(fd, big.data(), big.size());
    if (first != 4096 || second != -1 || errno != EFBIG) _exit(2);
    close(fd);
    std::string of = "of=" + child_file;
    int error = 0;
    pid_t dd = SpawnProgram(
        {"dd", "if=/dev/zero", of.c_str(), "bs=10000", "count=1", "status=none"}, true, &error);
    int status = 0;
    if (dd <= 0 || waitpid(dd, &status, 0) != dd) _exit(3);
    _exit(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ ? 0 : 4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "2: the write did not fail with EFBIG, 4: the child "
                                       "program did not end by SIGXFSZ";
}

}  // namespace
