// Compiles C texts with gcc, the way generated programs are built.
#pragma once
#include "support/files.h"
#include "support/process.h"

#include <fstream>
#include <string>
#include <vector>

namespace quontest {

// Syntax-checks the C text against the Motif headers (warnings are errors);
// `options` come before the source (language standard, include paths).
// Answers the wait status of gcc: 0 when the text compiles.
inline int CompileC(const std::string &source,
                    const std::vector<std::string> &options = {"-std=gnu17"}) {
  TempDir dir("quon-cc");
  if (dir.Path().empty()) return -1;
  std::string path = dir.File("check.c");
  {
    std::ofstream out(path);
    out << source;
    if (!out) return -1;
  }
  std::vector<std::string> args = options;
  for (const char *a : {"-fsyntax-only", "-Wall", "-Werror"}) args.push_back(a);
  args.push_back(path);
  args.insert(args.begin(), "gcc");
  return RunProgram(args);
}

}  // namespace quontest
