/* Fills the table through which the widget types call the builder. */
#ifndef QUON_SHELL_TYPEHOST_H
#define QUON_SHELL_TYPEHOST_H

/* Puts the builder's functions into g_typeHost (types/host.h); done once
   at start-up, before any widget type runs, and by every test program. */
void InstallBuilderHost(void);

#endif
