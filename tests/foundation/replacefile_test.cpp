#include "foundation/replacefile.h"

#include "foundation/spawn.h"
#include "support/files.h"
#include "support/process.h"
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

/* Only the target's own hidden files of the writer's marked pattern go,
   and only plain files: never a user's file whose name merely looks like
   one, nor one of the unmarked names writers once gave their files. */
TEST_F(ReplacingFileTest, LeftoversOfTheTargetAloneAreRemoved) {
  std::string target = dir_.File("a.prj");
  WriteText(target, "project");
  for (const char *name :
       {".a.prj.quon-tmp-Ab3xY9", ".a.prj.quon-tmp-000000", ".a.prj.quon-tmp-zzzzzz"})
    WriteText(dir_.File(name), "left over");
  const std::vector<std::string> kept = {".a.prj.sav.quon-tmp-Ab3xY9", /* another file's */
                                         ".b.prj.quon-tmp-Ab3xY9",     /* another project's */
                                         ".a.prj.quon-tmp-Ab3xY",      /* not the pattern */
                                         ".a.prj.quon-tmp-Ab3xY9Z",
                                         ".a.prj.quon-tmp-Ab-xY9",
                                         "a.prj.quon-tmp-Ab3xY9",
                                         ".a.prj.backup", /* the user's own */
                                         ".a.prj.orig00",
                                         ".a.prj.Ab3xY9", /* unmarked */
                                         "a.prj"};
  for (const std::string &name : kept)
    if (name != "a.prj") WriteText(dir_.File(name), "kept");
  std::filesystem::create_directory(dir_.File(".a.prj.quon-tmp-dir123"));
  ASSERT_EQ(symlink(target.c_str(), dir_.File(".a.prj.quon-tmp-lnk123").c_str()), 0);
  EXPECT_EQ(RemoveReplacingLeftovers(target), 3);
  std::vector<std::string> expected = kept;
  expected.push_back(".a.prj.quon-tmp-dir123");
  expected.push_back(".a.prj.quon-tmp-lnk123");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(List(dir_.Path()), expected);
  EXPECT_EQ(RemoveReplacingLeftovers(dir_.File("none.prj")), 0);
}

/* A writer of the target that died before its Commit: its process ended
   with the new file half written. */
void DieWriting(const std::string &target) {
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    auto *file = new ReplacingFile(target);
    if (file->Stream()) fputs("cut sh", file->Stream());
    _exit(file->Stream() && fflush(file->Stream()) == 0 ? 0 : 1);
  }
  int status = -1;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_EQ(status, 0) << "the writer could not start";
}

/* The hidden names in the directory. */
std::vector<std::string> Hidden(const std::string &dir) {
  std::vector<std::string> names = List(dir);
  names.erase(
      std::remove_if(names.begin(), names.end(), [](const std::string &n) { return n[0] != '.'; }),
      names.end());
  return names;
}

/* The file of a writer that died goes when the next writer of the target
   starts; the file of a writer at work stays, whoever cleans up, and that
   writer still puts it in place. */
TEST_F(ReplacingFileTest, ADeadWritersFileGoesAndARunningWritersStays) {
  const std::string target = dir_.File("Makefile");
  WriteText(target, "previous");
  DieWriting(target);
  ASSERT_EQ(Hidden(dir_.Path()).size(), 1u);
  ReplacingFile running(target);
  ASSERT_NE(running.Stream(), nullptr);
  EXPECT_EQ(Hidden(dir_.Path()).size(), 1u) << "the dead writer's file stayed";
  fputs("running", running.Stream());
  fflush(running.Stream());
  EXPECT_EQ(RemoveReplacingLeftovers(target), 0);
  {
    ReplacingFile second(target);
    ASSERT_NE(second.Stream(), nullptr);
    EXPECT_EQ(Hidden(dir_.Path()).size(), 2u);
    fputs("second", second.Stream());
    EXPECT_TRUE(second.Commit());
  }
  EXPECT_EQ(ReadText(target), "second");
  EXPECT_TRUE(running.Commit());
  EXPECT_EQ(ReadText(target), "running");
  EXPECT_EQ(List(dir_.Path()), std::vector<std::string>{"Makefile"});
}

bool IsUtf8(const std::string &s) {
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; k++)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

/* Every name a directory takes can be written: where the hidden name would
   be longer than a name may be, a shorter one of the same mark takes its
   place, cut at a whole character, and the leftovers of a writer of that
   name are found. A backup needs "<name>.BAK" to fit as well: without it
   nothing is replaced. */
TEST_F(ReplacingFileTest, NamesUpToTheLongestAreWritten) {
  const std::string e_acute = "\xc3\xa9";
  std::vector<std::string> names;
  for (size_t length : {200, 238, 239, 247, 248, 251, 252, 255})
    names.push_back(std::string(length - 4, 'n') + ".prj");
  std::string accented;
  while (accented.size() < 254) accented += e_acute;
  names.push_back(accented);
  for (const std::string &name : names) {
    SCOPED_TRACE(std::to_string(name.size()) + " bytes");
    const std::string target = dir_.File(name);
    ASSERT_TRUE(Replace(target, "first"));
    {
      ReplacingFile file(target);
      ASSERT_NE(file.Stream(), nullptr);
      for (const std::string &hidden : Hidden(dir_.Path())) {
        EXPECT_LE(hidden.size(), 255u);
        EXPECT_TRUE(IsUtf8(hidden));
      }
      fputs("second", file.Stream());
      EXPECT_TRUE(file.Commit());
    }
    EXPECT_EQ(ReadText(target), "second");
    /* Where "<name>.BAK" cannot be a name, the file is written without a
       backup, as there can be none to keep. */
    const bool backup_fits = name.size() + 4 <= 255;
    {
      ReplacingFile file(target, ReplacingFile::KEEP_BACKUP);
      ASSERT_NE(file.Stream(), nullptr);
      fputs("third", file.Stream());
      EXPECT_TRUE(file.Commit());
      EXPECT_EQ(file.Error(), 0);
    }
    EXPECT_EQ(ReadText(target), "third");
    if (backup_fits) {
      EXPECT_EQ(ReadText(target + ".BAK"), "second");
    }
    DieWriting(target);
    EXPECT_EQ(RemoveReplacingLeftovers(target), 1);
    EXPECT_EQ(Hidden(dir_.Path()), std::vector<std::string>{});
    unlink(target.c_str());
    unlink((target + ".BAK").c_str());
  }
  /* Two long names alike in their first bytes have leftovers of their own. */
  const std::string a = dir_.File(std::string(250, 'x') + "a"),
                    b = dir_.File(std::string(250, 'x') + "b");
  DieWriting(a);
  EXPECT_EQ(RemoveReplacingLeftovers(b), 0);
  EXPECT_EQ(RemoveReplacingLeftovers(a), 1);
}

/* A file the process may not write is not replaced: the user's
   write-protected file stays as it is, and nothing is left beside it. Root
   may write it, and replaces it as a write would, keeping its
   permissions. */
TEST_F(ReplacingFileTest, AWriteProtectedFileIsReplacedOnlyByWhoMayWriteIt) {
  ASSERT_EQ(chmod(dir_.Path().c_str(), 0777), 0);
  const std::string target = dir_.File("Makefile");
  WriteText(target, "mine");
  ASSERT_EQ(chmod(target.c_str(), 0444), 0);
  bool made = true, committed = true;
  int error = 0;
  ASSERT_TRUE(quontest::AsUnprivileged([&] {
    ReplacingFile file(target, ReplacingFile::KEEP_BACKUP);
    made = file.Stream() != nullptr;
    committed = file.Commit();
    error = file.Error();
  }));
  EXPECT_FALSE(made);
  EXPECT_FALSE(committed);
  EXPECT_EQ(error, EACCES);
  EXPECT_EQ(ReadText(target), "mine");
  EXPECT_EQ(List(dir_.Path()), std::vector<std::string>{"Makefile"});
  if (geteuid() != 0) return;
  ASSERT_TRUE(Replace(target, "root's"));
  EXPECT_EQ(ReadText(target), "root's");
  struct stat st;
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0444u);
}

/* The new file keeps the owner and group of the one it replaces where the
   process may give them: root keeps both; a member of the file's group
   who saves it in a shared folder keeps the group and owns the new file. */
TEST_F(ReplacingFileTest, OwnerAndGroupAreKeptWherePermitted) {
  if (geteuid() != 0) GTEST_SKIP() << "giving files to other users needs root";
  const uid_t owner = 12345;
  const gid_t group = 23456;
  ASSERT_EQ(chmod(dir_.Path().c_str(), 0777), 0);
  const std::string target = dir_.File("shared.prj");
  WriteText(target, "theirs");
  ASSERT_EQ(chown(target.c_str(), owner, group), 0);
  ASSERT_EQ(chmod(target.c_str(), 0664), 0);
  auto owned = [&](uid_t uid, gid_t gid) {
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, uid);
    EXPECT_EQ(st.st_gid, gid);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
  };
  ASSERT_TRUE(Replace(target, "root's"));
  owned(owner, group);
  EXPECT_EQ(quontest::RunUnprivileged([&] { return Replace(target, "member's") ? 0 : 1; }, {group}),
            0);
  EXPECT_EQ(ReadText(target), "member's");
  owned(quontest::kUnprivilegedUid, group);
}

/* Files committed together all take their names or none does: when the
   second cannot take its name, the first gets its previous file back (one
   that had none goes again), and nothing is left beside them. */
TEST_F(ReplacingFileTest, FilesCommittedTogetherAllTakeTheirNamesOrNone) {
  const std::string first = dir_.File("TYPES"), second = dir_.File("ROWS");
  {
    ReplacingFile a(first), b(second);
    fputs("types", a.Stream());
    fputs("rows", b.Stream());
    ASSERT_TRUE(CommitTogether({&a, &b}));
  }
  EXPECT_EQ(ReadText(first), "types");
  EXPECT_EQ(ReadText(second), "rows");
  EXPECT_EQ(List(dir_.Path()), (std::vector<std::string>{"ROWS", "TYPES"}));
  if (geteuid() != 0) GTEST_SKIP() << "a file the writer cannot rename over needs root";
  /* A sticky folder where the second file is another user's: the writer
     may write it but not rename over it. */
  ASSERT_EQ(chmod(dir_.Path().c_str(), 01777), 0);
  ASSERT_EQ(chown(second.c_str(), 12345, 12345), 0);
  ASSERT_EQ(chmod(second.c_str(), 0666), 0);
  for (bool had_previous : {true, false}) {
    SCOPED_TRACE(had_previous ? "the first had a file" : "the first had none");
    unlink(first.c_str());
    if (had_previous) {
      WriteText(first, "types");
      ASSERT_EQ(chown(first.c_str(), quontest::kUnprivilegedUid, quontest::kUnprivilegedGid), 0);
    }
    const int rc = quontest::RunUnprivileged([&] {
      ReplacingFile a(first), b(second);
      if (!a.Stream() || !b.Stream()) return 2;
      fputs("new types", a.Stream());
      fputs("new rows", b.Stream());
      if (CommitTogether({&a, &b})) return 3;
      return a.Error() == 0 && b.Error() == EPERM ? 0 : 4;
    });
    EXPECT_EQ(rc, 0) << "2: not made, 3: committed, 4: another failure";
    if (had_previous) {
      EXPECT_EQ(ReadText(first), "types");
    } else {
      EXPECT_FALSE(std::filesystem::exists(first));
    }
    EXPECT_EQ(ReadText(second), "rows");
    EXPECT_EQ(Hidden(dir_.Path()), std::vector<std::string>{});
  }
}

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
  std::ofstream(dir.File("shared/.real.quon-tmp-Ab12Cd")) << "cut";
  EXPECT_EQ(RemoveReplacingLeftovers(dir.File("first")), 1);
  EXPECT_FALSE(std::filesystem::exists(dir.File("shared/.real.quon-tmp-Ab12Cd")));

  ASSERT_EQ(symlink("loop2", dir.File("loop1").c_str()), 0);
  ASSERT_EQ(symlink("loop1", dir.File("loop2").c_str()), 0);
  const int entries = dir.Count();
  ReplacingFile loop(dir.File("loop1"));
  EXPECT_EQ(loop.Stream(), nullptr);
  EXPECT_FALSE(loop.Commit());
  EXPECT_EQ(loop.Error(), ELOOP);
  EXPECT_EQ(dir.Count(), entries);
  // No name at all: nothing to write, said as such.
  ReplacingFile nameless("");
  EXPECT_EQ(nameless.Stream(), nullptr);
  EXPECT_FALSE(nameless.Commit());
  EXPECT_EQ(nameless.Error(), ENOENT);
}

/* A process that survives the file-size limit sees the write fail; the
   programs it starts get the signal's default action back. */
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
