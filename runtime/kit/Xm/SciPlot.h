/* The plot widget under the name generated programs include: SciPlot of the
   system. */
#ifndef QUON_KIT_XM_SCIPLOT_H
#define QUON_KIT_XM_SCIPLOT_H
/* The system header uses FILE and the toolkit's types without including
   stdio.h or the Intrinsics itself. */
#include <stdio.h>
#include <X11/Intrinsic.h>
#include <SciPlot.h>
#endif
