// The builder installed the way a user has it, for tests that build
// generated programs with make: `cmake --install` of the build tree
// ($QUON_BUILD_DIR) into a temporary prefix, once per test program.
//
//   quontest::EnvOverride quon("QUON", quontest::InstallTree());
//   ... GenerateMakefile / Make: the Makefile comes from the installed
//   template and builds against the installed headers and libraries.
//
// BuildWithMake runs make in a directory the way the builder does (QUON
// naming the installation) and answers its exit status with its output.
// MakeFlags sets EXTRA_CFLAGS, which the installed Makefile template adds to
// every compile and link step, to the flags the test build needs (the
// sanitizer's, whose instrumented libraries are installed) and any the test
// adds (say "-Wall -Werror" to hold the generated source to no warnings).
#pragma once
#include "support/files.h"
#include "support/process.h"

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace quontest {

// The directory of the installation, removed at the end only by the
// process that made it: the child of a death test that ends through exit()
// runs the static destructors too, and would take the installation away
// from the tests that follow in the parent. The child keeps its record
// where the leak check at its exit finds it.
inline TempDir *g_kept_install = nullptr;
struct InstallDir {
  std::unique_ptr<TempDir> dir;
  pid_t owner = getpid();
  ~InstallDir() {
    if (getpid() != owner) g_kept_install = dir.release();
  }
};

// The installation prefix (bin, lib, include, data); "" when the build
// tree is unknown or the installation failed (the test then fails on it).
inline const std::string &InstallTree() {
  static InstallDir install;
  static std::string prefix;
  std::unique_ptr<TempDir> &dir = install.dir;
  if (dir) return prefix;
  dir = std::make_unique<TempDir>("quon-install");
  const char *build = getenv("QUON_BUILD_DIR");
  std::string out;
  if (build && *build && !dir->Path().empty() &&
      Capture({"cmake", "--install", build, "--prefix", dir->Path() + "/quon"}, &out, true) ==
          0)
    prefix = dir->Path() + "/quon";
  else
    fprintf(stderr, "installation for the test failed:\n%s\n", out.c_str());
  return prefix;
}

// EXTRA_CFLAGS for the build of generated programs, while it lives.
struct MakeFlags {
  explicit MakeFlags(const std::string &more = "") : flags("EXTRA_CFLAGS", Join(more)) {}
  static std::string Join(const std::string &more) {
    const char *sanitizer = getenv("QUON_EXTRA_CFLAGS");
    std::string all = sanitizer ? sanitizer : "";
    if (!all.empty() && !more.empty()) all += " ";
    return all + more;
  }
  EnvOverride flags;
};

// make in the directory with QUON set to the installation; the wait status
// (0: built) and make's output.
inline int BuildWithMake(const std::string &dir, std::string *output,
                         const std::string &cflags = "") {
  EnvOverride quon("QUON", InstallTree());
  MakeFlags flags(cflags);
  return Capture({"make", "-C", dir}, output, true);
}

}  // namespace quontest
