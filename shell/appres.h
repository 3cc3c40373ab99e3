/* Application resources of class Quon. */
#ifndef QUON_SHELL_APPRES_H
#define QUON_SHELL_APPRES_H

/* Value of the application resource UseFvwm. */
int GetUseFvwm(void);

#endif
