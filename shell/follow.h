/* The builder's windows follow the model through its change notifications. */
#ifndef QUON_SHELL_FOLLOW_H
#define QUON_SHELL_FOLLOW_H

/* Subscribes the workbench, the design area, the editors and the project
   search, the version box and the application resources to the model's
   events. Called once at
   start-up; calling it again changes nothing. */
void FollowModel(void);

#endif
