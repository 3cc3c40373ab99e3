/* Start-up, shutdown and the installation directory. */
#ifndef QUON_SHELL_BUILDER_H
#define QUON_SHELL_BUILDER_H

/* The installation directory under which "data/" lies: the current project's
   recorded directory when it is set, else $QUON, else the built-in default.
   Not a copy. */
const char *GetInstallDir(void);

#endif
