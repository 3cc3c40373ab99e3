/*
 * Fuzz target over the project-file reader: every input is loaded as a
 * project file in each mode; what a whole load accepts must save and load
 * again. The partly read record is freed after each input, so leaks show.
 *
 * Built with clang and libFuzzer (tests/model/fuzz/CMakeLists.txt); the
 * builder's main window does not exist here, so the loader shows no cursor,
 * box or timer.
 */
#include "foundation/dbg.h"
#include "model/destroy.h"
#include "model/prjfile.h"
#include "model/saveload.h"
#include "support/files.h"

#include <X11/Intrinsic.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string g_dir;  /* private scratch directory, ends in '/' */

void Quiet(String) {}

void WriteFile(const std::string &path, const void *data, size_t size) {
  FILE *f = fopen(path.c_str(), "wb");
  if (!f) abort();
  if (size && fwrite(data, 1, size, f) != size) abort();
  fclose(f);
}


}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  static quontest::TempDir scratch("quon-fuzz");
  if (scratch.Path().empty()) abort();
  g_dir = scratch.Path() + "/";
  /* Code files of the older text layout. */
  if (!quontest::WriteOldLayoutCodeFiles(scratch.Path())) abort();
  XtSetWarningHandler(Quiet);
  /* Standard output carries the loader's error lines. */
  if (!freopen("/dev/null", "w", stdout)) abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string path = g_dir + "input.prj";
  WriteFile(path, data, size);

  for (int mode : {LOAD_ALL, LOAD_NAMES, LOAD_INFO}) {
    PrjRec *prj = static_cast<PrjRec *>(DbgMalloc(sizeof(PrjRec), __FILE__, __LINE__));
    int rc = LoadProject(path.c_str(), g_dir.c_str(), prj, mode, mode == LOAD_NAMES ? 1 : 0);
    if (mode == LOAD_NAMES && rc == LOAD_READ) continue; /* freed by the loader */
    if (mode == LOAD_ALL && rc == LOAD_READ) {
      /* What was read whole must save and read back whole. */
      std::string again = g_dir + "again.prj";
      if (!SaveProject(prj, again.c_str(), 0)) abort();
      PrjRec *back = static_cast<PrjRec *>(DbgMalloc(sizeof(PrjRec), __FILE__, __LINE__));
      if (LoadProject(again.c_str(), g_dir.c_str(), back, LOAD_ALL, 0) != LOAD_READ) abort();
      FreeProject(back);
    }
    FreeProject(prj);
  }
  FreeDialogNames();
  ReleaseProjectLocks();
  return 0;
}
