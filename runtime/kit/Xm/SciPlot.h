/* The plot widget under the name generated programs include: SciPlot of the
   system. */
#ifndef QUON_KIT_XM_SCIPLOT_H
#define QUON_KIT_XM_SCIPLOT_H
/* The system header uses FILE without including stdio.h itself. */
#include <stdio.h>
#include <SciPlot.h>
#endif
