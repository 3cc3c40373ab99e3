// quon_loadcheck FILE NAME: reads the whole project file and answers 0 when
// it loads and its program name is NAME. Used by the script tests.
#include "foundation/dbg.h"
#include "model/delete.h"
#include "model/saveload.h"
#include "shell/typehost.h"

#include <cstdio>
#include <cstring>

int main(int argc, char **argv) {
  InstallBuilderHost();
  if (argc != 3) {
    fprintf(stderr, "usage: quon_loadcheck file name\n");
    return 2;
  }
  PrjRec *prj = DBG_NEW(PrjRec);
  int status = LoadProject(argv[1], nullptr, prj, LOAD_ALL, 1);
  int result = 0;
  if (status != LOAD_READ) {
    fprintf(stderr, "%s: load status %d\n", argv[1], status);
    result = 1;
  } else if (!prj->ProName || strcmp(prj->ProName, argv[2]) != 0) {
    fprintf(stderr, "%s: program name %s\n", argv[1], prj->ProName ? prj->ProName : "(none)");
    result = 1;
  }
  DiscardProject(prj);
  return result;
}
