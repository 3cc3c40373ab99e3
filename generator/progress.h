/* The generation progress display and the Generate command. */
#ifndef QUON_GENERATOR_PROGRESS_H
#define QUON_GENERATOR_PROGRESS_H

#include <X11/Intrinsic.h>

/* Builds the display over the parent (unmanaged); its first exposure arms
   the one generation it runs, one second later. */
Widget GenProgressDialog_Create(Widget parent);
/* Shows the display over the main window; nothing while one is open. */
void GenProgressOpen(void);
/* Shows the step's text (when given) and fills the bar to the percentage
   (when 0 or more), then dispatches the pending events; nothing while no
   display is live. */
void GenProgressUpdate(const char *text, int percent);
/* Closes the live display; nothing while none is live. */
void GenProgressClose(void);
/* 1 from the display's first exposure until it closes. */
int GenProgressLive(void);
/* The display's message box, null when there is none. */
Widget GenProgressDialog(void);

#endif
