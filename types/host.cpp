/*
 * Defines the zero-filled service table and the fatal report its wrappers raise on a null entry.
 */
#include "types/host.h"

#include <cstdio>
#include <cstdlib>

TypeHost g_typeHost = {};

void TypeHostMissing(const char *entry) {
  fprintf(stderr,
          "Quon: the widget types called the builder's %s, but the builder never installed it "
          "(InstallBuilderHost was not called)\n",
          entry);
  fflush(stderr);
  abort();
}
