/* The plot type (WT_PLOT): the SciPlot widget of the system. */
#ifndef QUON_TYPES_PLOT_H
#define QUON_TYPES_PLOT_H

#include "types/classmessage.h"
#include "types/payload.h"

enum { WT_PLOT = 31 };

/* Payload words, in the order of the project file's keys. */
enum {
  PLOT_STITLE_WORD = 0,  /* "Plot.STitle": show the title */
  PLOT_SXLABEL_WORD = 1, /* "Plot.SXLabel" */
  PLOT_SYLABEL_WORD = 2, /* "Plot.SYLabel" */
  PLOT_SLEGEND_WORD = 3, /* "Plot.SLegend" */
  PLOT_TITLE_WORD = 4,   /* "Plot.Title": owned text */
  PLOT_XLABEL_WORD = 5,  /* "Plot.XLabel": owned text */
  PLOT_YLABEL_WORD = 6,  /* "Plot.YLabel": owned text */
  PLOT_WORDS = 7
};

int PlotClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m);

extern const PayloadTable kPlotPayload;

#endif
