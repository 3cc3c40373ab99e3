#include "shell/builder.h"

#include "model/project.h"
#include <Xm/XQuon.h>
#include <cstdlib>

#ifndef QUON_DEFAULT_INSTALL_DIR
#define QUON_DEFAULT_INSTALL_DIR "/usr/lib/X11/quon"
#endif

const char *GetInstallDir(void) {
  PrjRec *prj = GetCurrentProject();
  if (prj && QStringNonEmpty(prj->InstallDir)) return prj->InstallDir;
  const char *env = getenv("QUON");
  if (env && *env) return env;
  return QUON_DEFAULT_INSTALL_DIR;
}
