#include "foundation/replacefile.h"

#include "foundation/spawn.h"
#include "support/files.h"
#include "support/process.h"
#include "support/syscalls.h"
#include "support/writeplaces.h"

#include <algorithm>
#include <functional>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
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
  ASSERT_TRUE(quontest::KillAtEveryCall(write, reset, [&](int kill_at) {
    check(kill_at);
    RemoveReplacingLeftovers(target);
    std::vector<std::string> names = List(dir_.Path());
    EXPECT_EQ(names, (std::vector<std::string>{"a.prj", "a.prj.BAK"})) << "killed at " << kill_at;
  }));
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
   process may give them: root keeps both. A member of the file's group
   who saves it in a shared folder may not give the new file the owner, so
   the file is written in place and stays its owner's. */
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
  owned(owner, group);
  EXPECT_EQ(List(dir_.Path()), std::vector<std::string>{"shared.prj"});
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
  /* The second cannot take its name: a directory took it meanwhile. */
  auto second_lost = [&] {
    unlink(second.c_str());
    mkdir(second.c_str(), 0755);
  };
  for (bool had_previous : {true, false}) {
    SCOPED_TRACE(had_previous ? "the first had a file" : "the first had none");
    unlink(first.c_str());
    if (had_previous) WriteText(first, "types");
    {
      ReplacingFile a(first), b(second);
      ASSERT_NE(a.Stream(), nullptr);
      ASSERT_NE(b.Stream(), nullptr);
      fputs("new types", a.Stream());
      fputs("new rows", b.Stream());
      second_lost();
      EXPECT_FALSE(CommitTogether({&a, &b}));
      EXPECT_EQ(a.Error(), 0);
      EXPECT_EQ(b.Error(), EISDIR);
    }
    if (had_previous) {
      EXPECT_EQ(ReadText(first), "types");
    } else {
      EXPECT_FALSE(std::filesystem::exists(first));
    }
    EXPECT_EQ(Hidden(dir_.Path()), std::vector<std::string>{});
    rmdir(second.c_str());
    WriteText(second, "rows");
  }
  /* The first written in place (another user's, that an ACL lets the
     writer write) gets its text back as well. */
  if (geteuid() != 0) GTEST_SKIP() << "another user's file needs root";
  ASSERT_EQ(chmod(dir_.Path().c_str(), 0777), 0);
  WriteText(first, "types");
  ASSERT_TRUE(quontest::GrantThroughAcl(first));
  ASSERT_EQ(chown(second.c_str(), quontest::kUnprivilegedUid, quontest::kUnprivilegedGid), 0);
  const int rc = quontest::RunUnprivileged([&] {
    ReplacingFile a(first), b(second);
    if (!a.Stream() || !b.Stream() || !a.InPlace()) return 2;
    fputs("new types, longer than before", a.Stream());
    fputs("new rows", b.Stream());
    second_lost();
    if (CommitTogether({&a, &b})) return 3;
    return b.Error() == EISDIR ? 0 : 4;
  });
  EXPECT_EQ(rc, 0) << "2: not made or not in place, 3: committed, 4: another failure";
  EXPECT_EQ(ReadText(first), "types");
  EXPECT_EQ(Hidden(dir_.Path()), std::vector<std::string>{});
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

/* A new file gets what fopen gives it in the same folder: the mode the
   umask leaves, or the folder's default ACL. The writer never sets the
   umask, not even for a moment (another thread of a program may be making
   a file then). */
TEST_F(ReplacingFileTest, ANewFileGetsWhatFopenGivesAndTheUmaskStaysAlone) {
  struct Case {
    const char *folder;
    mode_t mask;
    bool default_acl;
  } cases[] = {{"022", 022, false}, {"077", 077, false}, {"acl", 077, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.folder);
    const std::string folder = dir_.File(c.folder);
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    if (c.default_acl) {
      ASSERT_EQ(quontest::RunProgram({"setfacl", "-d", "-m", "u:65534:rw", folder}), 0)
          << "setfacl is missing (Debian package acl)";
    }
    const mode_t saved = umask(c.mask);
    FILE *f = fopen((folder + "/by-fopen").c_str(), "w");
    if (f) fclose(f);
    const bool written = Replace(folder + "/replaced", "text");
    umask(saved);
    ASSERT_TRUE(f && written);
    struct stat by_fopen, replaced;
    ASSERT_EQ(stat((folder + "/by-fopen").c_str(), &by_fopen), 0);
    ASSERT_EQ(stat((folder + "/replaced").c_str(), &replaced), 0);
    EXPECT_EQ(replaced.st_mode & 07777, by_fopen.st_mode & 07777);
    EXPECT_EQ(quontest::AclOf(folder + "/replaced"), quontest::AclOf(folder + "/by-fopen"));
  }
  const std::vector<long> calls = quontest::SystemCallsOf([&] {
    if (!Replace(dir_.File("traced"), "text")) _exit(1);
  });
  ASSERT_FALSE(calls.empty()) << "the writer could not be traced";
  EXPECT_EQ(std::count(calls.begin(), calls.end(), static_cast<long>(SYS_umask)), 0);
}

/* The new file keeps the extended attributes of the old one, its ACL among
   them. Where it could not keep them, or the owner (another user's file
   that an ACL or a shared group lets the writer write), the file is written
   in place and keeps everything: whoever could write it before still can.
   Its backup must stay the owner's file too: with none there to rewrite,
   the writer, who cannot give a new one the owner, makes none. */
TEST_F(ReplacingFileTest, AccessIsKeptByTheNewFileOrTheFileIsWrittenInPlace) {
  if (geteuid() != 0) GTEST_SKIP() << "files of other users need root";
  ASSERT_EQ(chmod(dir_.Path().c_str(), 0777), 0);
  const uid_t other = 12345, nobody = quontest::kUnprivilegedUid;
  const gid_t shared = 23456;
  struct Case {
    const char *name;
    uid_t owner;
    gid_t group;
    mode_t mode;
    const char *acl_entry;  // for setfacl -m, or none
    bool as_root;
    bool in_place;
  } cases[] = {
      {"another user's, an ACL lets the writer write it", 0, 0, 0644, "u:65534:rw", false, true},
      {"another user's, of the writer's group", other, shared, 0664, nullptr, false, true},
      {"the writer's own, with an ACL", nobody, quontest::kUnprivilegedGid, 0640, "u:12345:r",
       false, false},
      {"another user's, written by root", other, shared, 0640, "u:65534:r", true, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string target = dir_.File("a.prj");
    unlink(target.c_str());
    unlink((target + ".BAK").c_str());
    WriteText(target, "previous");
    ASSERT_EQ(chown(target.c_str(), c.owner, c.group), 0);
    ASSERT_EQ(chmod(target.c_str(), c.mode), 0);
    if (c.acl_entry) {
      ASSERT_EQ(quontest::RunProgram({"setfacl", "-m", c.acl_entry, target}), 0);
    }
    ASSERT_EQ(setxattr(target.c_str(), "user.note", "kept", 4, 0), 0);
    struct stat before, after;
    ASSERT_EQ(stat(target.c_str(), &before), 0);
    const std::string acl = quontest::AclOf(target);
    auto write = [&] { return Replace(target, "new text", ReplacingFile::KEEP_BACKUP) ? 0 : 1; };
    EXPECT_EQ(c.as_root ? write() : quontest::RunUnprivileged(write, {shared}), 0);
    EXPECT_EQ(ReadText(target), "new text");
    EXPECT_EQ(ReadText(target + ".BAK"), c.in_place ? "" : "previous");
    ASSERT_EQ(stat(target.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino == before.st_ino, c.in_place);
    EXPECT_EQ(after.st_uid, c.owner);
    EXPECT_EQ(after.st_gid, c.group);
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
    EXPECT_EQ(quontest::AclOf(target), acl);
    char note[16] = {};
    EXPECT_EQ(getxattr(target.c_str(), "user.note", note, sizeof note), 4);
    EXPECT_STREQ(note, "kept");
    const std::vector<std::string> left = {"a.prj", "a.prj.BAK"};
    EXPECT_EQ(List(dir_.Path()), std::vector<std::string>(left.begin(), left.end() - c.in_place));
  }
}

/* A file written in place whose write fails (past the file-size limit)
   gets its previous text back, also when the write fails many pieces in;
   stopped or killed at any system call, its name holds the previous or the
   new text, or else the backup holds the previous one. The backup, which
   the ACL lets the writer write too, is rewritten in place and stays the
   owner's; while it is, the file is still the previous one. */
TEST_F(ReplacingFileTest, AFileWrittenInPlaceIsPutBackOrBackedUp) {
  if (geteuid() != 0) GTEST_SKIP() << "another user's file needs root";
  ASSERT_EQ(chmod(dir_.Path().c_str(), 0777), 0);
  const std::string target = dir_.File("a.prj");
  const std::string older(300, 'o'), previous(7000, 'p'), next(9000, 'n');
  std::string acl;  // the ACL that lets the unprivileged user write it
  auto reset = [&] {
    for (const std::string &name : List(dir_.Path())) unlink(dir_.File(name).c_str());
    WriteText(target + ".BAK", older);
    WriteText(target, previous);
    if (acl.empty()) {
      ASSERT_TRUE(quontest::GrantThroughAcl(target));
      acl = quontest::AclOf(target);
    }
    for (const std::string &file : {target, target + ".BAK"})
      ASSERT_EQ(setxattr(file.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0), 0);
  };
  auto as_nobody = [](const std::function<bool()> &work) {
    return [work] {
      if (setgid(quontest::kUnprivilegedGid) != 0 || setuid(quontest::kUnprivilegedUid) != 0)
        _exit(125);
      if (!work()) _exit(1);
    };
  };
  reset();
  int rc = -1;
  quontest::WithFileSizeLimit(8000, [&] {
    rc = quontest::RunUnprivileged([&] {
      ReplacingFile file(target);
      if (!file.InPlace()) return 2;
      fputs(next.c_str(), file.Stream());
      return file.Commit() ? 3 : file.Error() == EFBIG ? 0 : 4;
    });
  });
  EXPECT_EQ(rc, 0) << "2: not in place, 3: committed, 4: another failure";
  EXPECT_EQ(ReadText(target), previous);
  /* The limit comes only when the text is gathered: the target's own write
     fails past it. */
  const std::string before(200000, 'b'), longer(300000, 'l');
  reset();
  WriteText(target, before);
  rc = quontest::RunUnprivileged([&] {
    ReplacingFile file(target);
    if (!file.InPlace()) return 2;
    if (fputs(longer.c_str(), file.Stream()) < 0 || fflush(file.Stream()) != 0) return 4;
    signal(SIGXFSZ, SIG_IGN);
    const struct rlimit limit = {250000, 250000};
    setrlimit(RLIMIT_FSIZE, &limit);
    return file.Commit() ? 3 : file.Error() == EFBIG ? 0 : 4;
  });
  EXPECT_EQ(rc, 0) << "2: not in place, 3: committed, 4: another failure";
  EXPECT_TRUE(ReadText(target) == before) << ReadText(target).size();

  auto check = [&](int step) {
    const std::string now = ReadText(target), backup = ReadText(target + ".BAK");
    EXPECT_TRUE(backup == older || backup == previous || now == previous) << "step " << step;
    EXPECT_TRUE(now == previous || now == next || backup == previous)
        << "step " << step << ": " << now.size();
    for (const std::string &file : {target, target + ".BAK"}) {
      struct stat st;
      EXPECT_EQ(stat(file.c_str(), &st), 0);
      EXPECT_EQ(st.st_uid, 0u) << "step " << step << ": " << file;
    }
  };
  auto write = as_nobody([&] { return Replace(target, next, ReplacingFile::KEEP_BACKUP); });
  reset();
  ASSERT_GT(quontest::TraceSystemCalls(write, check), 5) << "the child could not be traced";
  EXPECT_EQ(ReadText(target), next);
  EXPECT_EQ(ReadText(target + ".BAK"), previous);
  ASSERT_TRUE(quontest::KillAtEveryCall(write, reset, check));
}

/* The runtime's writers write where fopen(path, "w") writes; the builder's
   own files are refused there as before: a device, a FIFO, a file whose
   folder has no room for the new file beside it. */
TEST_F(ReplacingFileTest, WhatOpenWritesIsWrittenWhereTheBuilderRefuses) {
  auto write = [](ReplacingFile::Reach reach, const std::string &path, int *error) {
    ReplacingFile file(path, ReplacingFile::NO_BACKUP, reach);
    if (file.Stream()) fputs("text\n", file.Stream());
    const bool ok = file.Commit();
    *error = file.Error();
    return ok;
  };
  int error = 0;
  quontest::ExpectWritesWhereOpenWrites(
      [&](const std::string &path) { return write(ReplacingFile::AS_OPEN_WRITES, path, &error); });

  ASSERT_EQ(chmod(dir_.Path().c_str(), 0755), 0);
  const std::string fifo = dir_.File("fifo"), locked = dir_.File("locked");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  ASSERT_EQ(mkdir(locked.c_str(), 0755), 0);
  WriteText(locked + "/log", "previous");
  if (geteuid() == 0) {
    ASSERT_EQ(
        chown((locked + "/log").c_str(), quontest::kUnprivilegedUid, quontest::kUnprivilegedGid),
        0);
  } else {
    ASSERT_EQ(chmod(locked.c_str(), 0555), 0);
  }
  {
    quontest::FifoReader reader(fifo);
    EXPECT_FALSE(write(ReplacingFile::PLAIN_FILE, fifo, &error));
    EXPECT_EQ(error, EINVAL);
  }
  EXPECT_FALSE(write(ReplacingFile::PLAIN_FILE, "/dev/null", &error));
  EXPECT_EQ(error, EINVAL);
  EXPECT_FALSE(write(ReplacingFile::AS_OPEN_WRITES, fifo, &error));
  EXPECT_EQ(error, ENXIO);
  bool written = true;
  ASSERT_TRUE(quontest::AsUnprivileged(
      [&] { written = write(ReplacingFile::PLAIN_FILE, locked + "/log", &error); }));
  chmod(locked.c_str(), 0755);
  EXPECT_FALSE(written);
  EXPECT_EQ(error, EACCES);
  EXPECT_EQ(ReadText(locked + "/log"), "previous");
}

/* A FIFO's reader that is slow gets every byte; one that leaves before the
   text comes makes the write fail (EPIPE), and the program lives on with
   its signal mask as it was and no SIGPIPE left for it. */
TEST_F(ReplacingFileTest, AFifosReaderGetsAllOrTheWriteFails) {
  const std::string fifo = dir_.File("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string big;
  while (big.size() < 1000000) big += "a line of text for a slow reader\n";
  {
    quontest::FifoReader reader(fifo, 100);
    ReplacingFile file(fifo, ReplacingFile::NO_BACKUP, ReplacingFile::AS_OPEN_WRITES);
    ASSERT_NE(file.Stream(), nullptr);
    fputs(big.c_str(), file.Stream());
    EXPECT_TRUE(file.Commit());
    EXPECT_EQ(reader.Bytes(), quontest::Bytes(big.begin(), big.end()));
  }
  /* In a child of its own, which SIGPIPE would end. */
  std::string said;
  const int status = quontest::RunBounded(
      [&](int) {
        signal(SIGPIPE, SIG_DFL);
        const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        ReplacingFile file(fifo, ReplacingFile::NO_BACKUP, ReplacingFile::AS_OPEN_WRITES);
        if (reader < 0 || !file.Stream()) _exit(2);
        close(reader);
        fputs(big.c_str(), file.Stream());
        sigset_t before, after, pending;
        pthread_sigmask(SIG_SETMASK, nullptr, &before);
        if (file.Commit() || file.Error() != EPIPE) _exit(3);
        pthread_sigmask(SIG_SETMASK, nullptr, &after);
        sigpending(&pending);
        if (sigismember(&pending, SIGPIPE) ||
            sigismember(&after, SIGPIPE) != sigismember(&before, SIGPIPE))
          _exit(4);
      },
      &said);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "2: not opened, 3: no EPIPE, 4: signals changed";
}

/* Runs `body` in a child process; its exit status, or -1. */
int InChild(const std::function<int()> &body) {
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) _exit(body() & 0xff);
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

/* Whether the file holds `size` bytes, every one `c`. */
bool AllOf(const std::string &path, off_t size, char c) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> piece(1 << 20);
  off_t seen = 0;
  while (in.read(piece.data(), piece.size()) || in.gcount() > 0) {
    const std::streamsize n = in.gcount();
    if (std::count(piece.begin(), piece.begin() + n, c) != n) return false;
    seen += n;
  }
  return seen == size;
}

/* A write in place of 104 MB over a file of 200 MB with a second name, in
   a child whose address space may grow by 64 MB: the text gathers on the
   disk, not in a file in memory that no limit of the process counts, and
   both names see the new text. */
TEST_F(ReplacingFileTest, AWriteInPlaceGathersItsTextOnTheDisk) {
  const std::string target = dir_.File("big"), other = dir_.File("other");
  const off_t old_size = off_t(200) << 20, new_size = off_t(104) << 20;
  {
    const int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, old_size), 0);
    close(fd);
  }
  ASSERT_EQ(link(target.c_str(), other.c_str()), 0);
  const int rc = InChild([&] {
    std::vector<char> piece(1 << 20, 'n');
    quontest::LimitMemory(size_t(64) << 20);
    ReplacingFile file(target, ReplacingFile::NO_BACKUP, ReplacingFile::AS_OPEN_WRITES);
    if (!file.InPlace() || !file.Stream()) return 2;
    for (off_t done = 0; done < new_size; done += piece.size())
      if (fwrite(piece.data(), 1, piece.size(), file.Stream()) != piece.size()) return 3;
    if (fflush(file.Stream()) != 0) return 3;
    if (quontest::BytesInMemoryFiles(getpid(), target) > (8 << 20)) return 4;
    return file.Commit() ? 0 : 5;
  });
  EXPECT_EQ(rc, 0) << "2: not in place, 3: the text not taken, 4: the text in memory, "
                      "5: not committed";
  EXPECT_TRUE(AllOf(target, new_size, 'n'));
  EXPECT_TRUE(AllOf(other, new_size, 'n')) << "the second name";
  EXPECT_EQ(List(dir_.Path()), (std::vector<std::string>{"big", "other"}));
}

/* Stopped at every system call of a write in place, the writer holds no
   file in memory: the text it gathers and the old bytes it keeps lie in
   files on the disk that have no name and only the writer may open; none
   is left when it ends. So too where the writer may not write into the
   file's folder (they go to $TMPDIR or /tmp then). */
TEST_F(ReplacingFileTest, AWriteInPlaceKeepsWhatItHoldsOnTheDiskForItsUserAlone) {
  ASSERT_EQ(chmod(dir_.Path().c_str(), 0755), 0);
  const std::string locked = dir_.File("locked");
  ASSERT_EQ(mkdir(locked.c_str(), 0755), 0);
  const std::string previous(1500000, 'p'), next(1000000, 'n');
  const struct {
    const char *what;
    std::string target, second;  // second: another name of the file, or ""
    bool unprivileged;
  } cases[] = {
      {"a file with a second name", dir_.File("linked"), dir_.File("other"), false},
      {"a file in a folder the writer may not write into", locked + "/log", "", true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    if (c.unprivileged && geteuid() != 0) continue;
    WriteText(c.target, previous);
    if (!c.second.empty()) {
      ASSERT_EQ(link(c.target.c_str(), c.second.c_str()), 0);
    }
    if (c.unprivileged) {
      ASSERT_EQ(chown(c.target.c_str(), quontest::kUnprivilegedUid, quontest::kUnprivilegedGid), 0);
    }
    const uid_t writer = c.unprivileged ? quontest::kUnprivilegedUid : geteuid();
    struct stat target;
    ASSERT_EQ(stat(c.target.c_str(), &target), 0);
    const std::string folder = c.target.substr(0, c.target.rfind('/'));
    const std::vector<std::string> names = List(folder);
    size_t most = 0;  // the most files of its own the writer held at once
    std::vector<std::pair<int, ino_t>> inherited;  // held before the write began
    const int stops = quontest::TraceChild(
        [&] {
          if (c.unprivileged &&
              (setgid(quontest::kUnprivilegedGid) != 0 || setuid(quontest::kUnprivilegedUid) != 0))
            _exit(125);
          ReplacingFile file(c.target, ReplacingFile::NO_BACKUP, ReplacingFile::AS_OPEN_WRITES);
          if (!file.InPlace() || !file.Stream()) _exit(2);
          fputs(next.c_str(), file.Stream());
          if (!file.Commit()) _exit(3);
        },
        [&](int n, pid_t pid) {
          size_t own = 0;
          for (const quontest::HeldFile &f : quontest::HeldFiles(pid)) {
            if (f.st.st_dev == target.st_dev && f.st.st_ino == target.st_ino) continue;
            const std::pair<int, ino_t> key(f.fd, f.st.st_ino);
            if (n == 1) inherited.push_back(key);
            if (std::find(inherited.begin(), inherited.end(), key) != inherited.end()) continue;
            own++;
            EXPECT_FALSE(f.in_memory) << "stop " << n << ": descriptor " << f.fd;
            EXPECT_TRUE(f.st.st_nlink == 0 || f.st.st_size == 0)
                << "stop " << n << ": descriptor " << f.fd << " has a name";
            EXPECT_EQ(f.st.st_mode & 077, 0u) << "stop " << n << ": descriptor " << f.fd;
            EXPECT_EQ(f.st.st_uid, writer) << "stop " << n << ": descriptor " << f.fd;
          }
          most = std::max(most, own);
          for (const std::string &name : List(folder)) {
            std::error_code ec;
            EXPECT_TRUE(std::find(names.begin(), names.end(), name) != names.end() ||
                        (name.rfind(".quon-scratch-", 0) == 0 &&
                         std::filesystem::file_size(folder + "/" + name, ec) == 0))
                << "stop " << n << ": " << name;
          }
        });
    ASSERT_GT(stops, 5) << "the child could not be traced, or failed";
    EXPECT_EQ(most, 2u) << "the gathered text and the kept bytes";
    EXPECT_EQ(ReadText(c.target), next);
    if (!c.second.empty()) {
      EXPECT_EQ(ReadText(c.second), next);
    }
    EXPECT_EQ(List(folder), names);
  }
}

/* A pipe (reached through /dev/stdout) and a FIFO get the text as the
   writer's stream hands it on: 128 MB go through from a child whose
   address space may grow by 32 MB, and the reader has all but the last
   piece before Commit begins. */
TEST_F(ReplacingFileTest, APipeAndAFifoGetTheTextAsItComes) {
  const size_t total = size_t(128) << 20, piece = size_t(1) << 20;
  const std::string fifo = dir_.File("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (bool through_fifo : {false, true}) {
    SCOPED_TRACE(through_fifo ? "a FIFO" : "a pipe through /dev/stdout");
    int data[2] = {-1, -1}, said[2];
    if (through_fifo) {
      data[0] = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    } else {
      ASSERT_EQ(pipe2(data, O_CLOEXEC), 0);
      ASSERT_EQ(fcntl(data[0], F_SETFL, O_NONBLOCK), 0);
    }
    ASSERT_GE(data[0], 0);
    ASSERT_EQ(pipe2(said, O_CLOEXEC), 0);
    fflush(nullptr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(data[0]);
      close(said[0]);
      if (!through_fifo && dup2(data[1], 1) != 1) _exit(2);
      std::vector<char> bytes(piece, 't');
      quontest::LimitMemory(size_t(32) << 20);
      ReplacingFile file(through_fifo ? fifo : "/dev/stdout", ReplacingFile::NO_BACKUP,
                         ReplacingFile::AS_OPEN_WRITES);
      if (!file.Stream()) _exit(3);
      for (size_t done = 0; done < total; done += piece)
        if (fwrite(bytes.data(), 1, piece, file.Stream()) != piece) _exit(4);
      if (write(said[1], "c", 1) != 1) _exit(5);
      _exit(file.Commit() ? 0 : 6);
    }
    if (data[1] >= 0) close(data[1]);
    close(said[1]);
    size_t got = 0, before_commit = 0;
    bool told = false;
    std::vector<char> buf(65536);
    quontest::WaitClock clock(60000);
    while (!clock.Out()) {
      struct pollfd p[2] = {{data[0], POLLIN, 0}, {said[0], POLLIN, 0}};
      if (poll(p, told ? 1 : 2, 100) <= 0) continue;
      if (!told && (p[1].revents & (POLLIN | POLLHUP))) {
        char c;
        told = read(said[0], &c, 1) == 1;
        /* What the pipe holds now came before. */
        for (ssize_t n; (n = read(data[0], buf.data(), buf.size())) > 0;) got += n;
        before_commit = got;
        if (!told) break;
        continue;
      }
      const ssize_t n = read(data[0], buf.data(), buf.size());
      if (n > 0) got += n;
      /* The FIFO ends only once its writer has come and gone. */
      if (n == 0 && told) break;
    }
    close(data[0]);
    close(said[0]);
    int status = 0;
    if (!told) kill(pid, SIGKILL);
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: not opened, 4: the text not taken, 6: not committed";
    EXPECT_EQ(got, total);
    EXPECT_GE(before_commit + piece, total) << "the text waited for Commit";
  }
}

/* A file that a descriptor of the program holds (its standard output sent
   into it) is written in place, so the program's later output goes on into
   the file under the name, as with fopen; a file that only another process
   holds is replaced, and that process goes on writing the previous file. */
TEST_F(ReplacingFileTest, AFileTheProgramHoldsIsWrittenInPlaceAnothersIsReplaced) {
  const std::string log = dir_.File("log.txt");
  auto replace_log = [&](const std::string &text) {
    ReplacingFile file(log, ReplacingFile::NO_BACKUP, ReplacingFile::AS_OPEN_WRITES);
    if (!file.Stream()) return false;
    fputs(text.c_str(), file.Stream());
    return file.Commit();
  };
  WriteText(log, "previous\n");
  struct stat before, after;
  ASSERT_EQ(stat(log.c_str(), &before), 0);
  {
    const int held = open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(held, 0);
    EXPECT_TRUE(replace_log("new text\n"));
    ASSERT_EQ(write(held, "later\n", 6), 6);
    close(held);
  }
  ASSERT_EQ(stat(log.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(ReadText(log), "new text\nlater\n");

  int held = -1;
  quontest::PeerProcess logger({[&] {
                                  held = open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
                                  return held >= 0 ? 0 : 1;
                                },
                                [&] { return write(held, "logged\n", 7) == 7 ? 0 : 1; }});
  ASSERT_EQ(logger.Run(0), 0);
  EXPECT_TRUE(replace_log("replaced\n"));
  ASSERT_EQ(logger.Run(1), 0);
  ASSERT_EQ(stat(log.c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino);
  EXPECT_EQ(ReadText(log), "replaced\n");
  EXPECT_EQ(List(dir_.Path()), std::vector<std::string>{"log.txt"});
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
