#include "shell/appres.h"

/* The resource table is read at start-up; until then the defaults hold. */
static int g_use_fvwm = 0;

int GetUseFvwm(void) { return g_use_fvwm; }
