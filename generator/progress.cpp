#include "generator/progress.h"

/* The progress display itself is not there yet: no display is ever open,
   so both reports do nothing. */
void GenProgressUpdate(const char * /*text*/, int /*percent*/) {}

void GenProgressClose(void) {}
