/* The plot widget under the name generated programs include: SciPlot of the
   system. */
#ifndef QUON_KIT_XM_SCIPLOT_H
#define QUON_KIT_XM_SCIPLOT_H
#include <SciPlot.h>
#endif
