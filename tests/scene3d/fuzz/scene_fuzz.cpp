/*
 * Fuzz target over the scene file reader: every input is read as a scene
 * file into a fresh scene whose file path names a folder with two geometry
 * files, so that FILE lines are followed, and the scene is then written
 * out again. Warnings are swallowed.
 *
 * Built with clang and libFuzzer (tests/scene3d/fuzz/CMakeLists.txt).
 */
#include <X11/Intrinsic.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "scene3d/ScFile.h"

namespace {

void Quiet(String) {}

void Put(const std::string &path, const char *text) {
  FILE *f = fopen(path.c_str(), "w");
  if (!f) abort();
  fputs(text, f);
  fclose(f);
}

// The folder of the geometry files and the scratch file, made once.
const std::string &Folder() {
  static std::string folder = [] {
    const char *base = getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/quon-scene-fuzz-XXXXXX";
    if (!mkdtemp(&tmpl[0])) abort();
    std::string dir = tmpl;
    Put(dir + "/geo",
        "BEGIN_GEOMETRY a\nMODE SHADE\nKNOTS\n{ 1 1\n0,0,0\n1,0,0\n0,1,0\n}\nELEMENTS\n{ 1 1 2\n1,2,3\n}\n"
        "END_GEOMETRY\nBEGIN_TEXT x\nEND_TEXT\nBEGIN_GEOMETRY b\nKNOTS\n{\n5,0,0,0\n6,1,1,1\n}\nEND_GEOMETRY\n");
    Put(dir + "/bad", "BEGIN_GEOMETRY a\nFILE geo\nKNOTS\n{\n1,0,0\n");
    XtSetWarningHandler(Quiet);
    return dir + "/";
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string &folder = Folder();
  std::string scratch = folder + "input";
  FILE *f = fopen(scratch.c_str(), "w+");
  if (!f) abort();
  if (size && fwrite(data, 1, size, f) != size) abort();
  fflush(f);
  rewind(f);
  zelv::ScScene *scene = zelv::ScCreate();
  std::string path = folder;
  zelv::ScSetValue(scene, zelv::ScSceneFILE_PATH, &path[0]);
  zelv::ScReadScene(scene, f);
  fclose(f);
  FILE *out = fopen("/dev/null", "w");
  if (out) {
    zelv::ScWriteScene(scene, out);
    fclose(out);
  }
  zelv::ScDestroy(scene);
  return 0;
}
