/* The generation commands of the Generate and Options menus. */
#ifndef QUON_GENERATOR_GENCMDS_H
#define QUON_GENERATOR_GENCMDS_H

#include <X11/Intrinsic.h>

struct PrjRec;

/* Generate > Source, with its own project check. */
void GenPrjSourceCb(Widget w, XtPointer client, XtPointer call);
/* Generate > Project (client data 1): Makefile, source and make. */
void GenPrjMakeCb(Widget w, XtPointer client, XtPointer call);
/* The generation settings dialog; the second argument is not used. */
void GenPrjDialog_Create(Widget parent, XtPointer client);
/* The prompt for the file name of the callback module. */
void GenCallbackFile_Create(Widget parent);
/* The generate-resource dialog for the project. */
void GenResourceDialog_Create(Widget parent, PrjRec *prj);
/* The generate-HTML dialog for the current project. */
void GenHtmlDialog_Create(Widget parent);
/* The plain-text documentation "<ProDir><ProName>.doc". */
void Gen_Doku(PrjRec *prj);

#endif
