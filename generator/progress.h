/* The generation progress display's reports. */
#ifndef QUON_GENERATOR_PROGRESS_H
#define QUON_GENERATOR_PROGRESS_H

/* Shows the step's text and percentage on the open progress display and
   dispatches the pending events; nothing while no display is open. */
void GenProgressUpdate(const char *text, int percent);
/* Closes the open progress display; nothing while none is open. */
void GenProgressClose(void);

#endif
