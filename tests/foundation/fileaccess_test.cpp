#include "foundation/fileaccess.h"
#include "runtime/fileio.h"

#include "support/files.h"
#include "support/process.h"
#include "support/writeplaces.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using quontest::kSecondGid;
using quontest::kSecondUid;
using quontest::kThirdGid;
using quontest::kThirdUid;
using quontest::kUnprivilegedGid;
using quontest::kUnprivilegedUid;

/* A file's owner, group, permissions and the ACL entries setfacl adds. */
struct Access {
  uid_t owner;
  gid_t group;
  mode_t mode;
  std::string acl;  // "" for none, else setfacl's "-m" argument
};

class FileAccess : public ::testing::Test {
 protected:
  /* A file of the given access in the scratch folder. */
  std::string Make(const std::string &name, const Access &access) {
    const std::string path = dir_.File(name);
    unlink(path.c_str());
    EXPECT_TRUE(quontest::WriteBytes(path, quontest::Bytes(4, 'x')));
    EXPECT_EQ(chown(path.c_str(), access.owner, access.group), 0);
    EXPECT_EQ(chmod(path.c_str(), access.mode), 0);
    if (!access.acl.empty()) {
      EXPECT_EQ(quontest::RunProgram({"setfacl", "-m", access.acl, path}), 0)
          << "setfacl is missing (Debian package acl)";
    }
    return path;
  }
  quontest::TempDir dir_{"quon-fileaccess"};
};

std::string U(uid_t uid, const char *perm) { return "u:" + std::to_string(uid) + ":" + perm; }
std::string G(gid_t gid, const char *perm) { return "g:" + std::to_string(gid) + ":" + perm; }

/* Whether everyone who may read the copy may read the model, whatever
   groups a user is in: by owner, named users and groups, the owning group,
   the mask and the others. */
TEST_F(FileAccess, ReadersOfACopyAreReadersOfTheModel) {
  if (geteuid() != 0) GTEST_SKIP() << "files of several users need root";
  const uid_t a = kSecondUid, b = kUnprivilegedUid, c = kThirdUid;
  const gid_t ga = kSecondGid, gc = kThirdGid;
  const struct {
    const char *what;
    Access copy, model;
    bool within;
  } cases[] = {
      {"the same private file", {a, ga, 0600, ""}, {a, ga, 0600, ""}, true},
      {"readable by all, the model private", {a, ga, 0644, ""}, {a, ga, 0600, ""}, false},
      {"private, the model readable by all", {a, ga, 0600, ""}, {a, ga, 0644, ""}, true},
      {"another owner", {c, ga, 0600, ""}, {a, ga, 0600, ""}, false},
      {"another owner who reads nothing yet, as he may give himself read",
       {c, gc, 0000, U(a, "w") + "," + U(b, "w")},
       {a, ga, 0600, U(b, "rw")},
       false},
      {"its group reads, the model's does not", {a, ga, 0640, ""}, {a, ga, 0600, ""}, false},
      {"another group reads", {a, gc, 0640, ""}, {a, ga, 0640, ""}, false},
      {"a named user reads both", {a, ga, 0600, U(b, "r")}, {a, ga, 0600, U(b, "rw")}, true},
      {"a named user reads the copy only", {a, ga, 0600, U(b, "r")}, {a, ga, 0600, ""}, false},
      {"the mask keeps the named user out",
       {a, ga, 0600, U(b, "r") + ",m::-"},
       {a, ga, 0600, ""},
       true},
      {"the sharing user's copy with the owner let in",
       {b, gc, 0600, U(a, "rw")},
       {a, ga, 0600, U(b, "rw")},
       true},
      {"others read where a named group of the model may not",
       {a, ga, 0604, ""},
       {a, ga, 0604, G(gc, "-")},
       false},
      {"a named group reads the copy, the model's owning group none",
       {a, ga, 0600, G(gc, "r")},
       {a, gc, 0604, ""},
       false},
      {"a named group reads both", {a, ga, 0600, G(gc, "r")}, {a, ga, 0600, G(gc, "r")}, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string copy = Make("copy", c.copy), model = Make("model", c.model);
    EXPECT_EQ(ReadersWithin(copy, model), c.within);
    const int fd = open(copy.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(ReadersWithin(fd, model), c.within);
    close(fd);
  }
  EXPECT_FALSE(ReadersWithin(dir_.File("none"), dir_.File("model")));
}

/* A new copy gets the model's access where its user may give it; another
   user's copy is that user's alone, with the model's owner let in: whoever
   reads it may read the model. */
TEST_F(FileAccess, ACopyIsGivenNoWiderAccessThanItsModel) {
  quonfile::FileAccess given;
  if (geteuid() != 0) GTEST_SKIP() << "files of several users need root";
  const std::string model =
      Make("model", {kSecondUid, kSecondGid, 0640, U(kUnprivilegedUid, "rw")});
  const struct {
    const char *what;
    uid_t uid;
    gid_t gid;
    bool model_access;
  } writers[] = {
      {"root", 0, 0, true},
      {"the model's owner", kSecondUid, kSecondGid, true},
      {"a user the model's ACL lets in", kUnprivilegedUid, kUnprivilegedGid, false},
  };
  ASSERT_EQ(chmod(dir_.Path().c_str(), 0777), 0);
  const int at = open(model.c_str(), O_PATH | O_CLOEXEC);
  ASSERT_GE(at, 0);
  ASSERT_TRUE(quonfile::AccessOf(at, &given));
  close(at);
  for (const auto &w : writers) {
    SCOPED_TRACE(w.what);
    const std::string copy = dir_.File("copy");
    unlink(copy.c_str());
    ASSERT_TRUE(quontest::AsUser(w.uid, w.gid, [&] {
      const int fd = open(copy.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      ASSERT_GE(fd, 0);
      EXPECT_TRUE(quonfile::GiveAccessOrOwnersEntry(fd, given));
      close(fd);
    }));
    struct stat st, ms;
    ASSERT_EQ(stat(copy.c_str(), &st), 0);
    ASSERT_EQ(stat(model.c_str(), &ms), 0);
    if (w.model_access) {
      EXPECT_EQ(st.st_uid, ms.st_uid);
      EXPECT_EQ(st.st_gid, ms.st_gid);
      EXPECT_EQ(st.st_mode, ms.st_mode);
      EXPECT_EQ(quontest::AclOf(copy), quontest::AclOf(model));
    } else {
      EXPECT_EQ(st.st_uid, w.uid);
      EXPECT_NE(quontest::AclOf(copy), "");
    }
    EXPECT_TRUE(ReadersWithin(copy, model));
    /* The model's owner may read and write it. */
    EXPECT_TRUE(quontest::AsUser(kSecondUid, kSecondGid, [&] {
      const int fd = open(copy.c_str(), O_RDWR | O_CLOEXEC);
      EXPECT_GE(fd, 0);
      if (fd >= 0) close(fd);
    }));
  }
}

/* What refused a write: the folder where no new file can be made there and
   the file itself could be written (or is not there yet), else the file. */
TEST_F(FileAccess, TheFolderIsNamedWhereItRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "a folder only root may write needs root";
  const std::string folder = dir_.Path() + "/", shared = Make("shared", {0, 0, 0644, ""}),
                    mine = Make("mine", {0, 0, 0644, U(kUnprivilegedUid, "rw")});
  ASSERT_EQ(chmod(dir_.Path().c_str(), 0755), 0);
  EXPECT_TRUE(quontest::AsUnprivileged([&] {
    EXPECT_EQ(FolderTakingNoNewFile(mine), folder);
    EXPECT_EQ(RefusingName(mine, EACCES), folder);
    EXPECT_EQ(RefusingName(dir_.File("new"), EACCES), folder);
    EXPECT_EQ(RefusingName(shared, EACCES), shared);
    EXPECT_EQ(RefusingName(mine, EFBIG), mine);
  }));
  EXPECT_EQ(FolderTakingNoNewFile(mine), "");
  EXPECT_EQ(RefusingName(mine, EACCES), mine);
}

}  // namespace
