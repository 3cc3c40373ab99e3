/* The generation commands of the Generate and Options menus. */
#ifndef QUON_GENERATOR_GENCMDS_H
#define QUON_GENERATOR_GENCMDS_H

#include <X11/Intrinsic.h>

struct PrjRec;

/* Generate > Source, with its own project check. */
void GenPrjSourceCb(Widget w, XtPointer client, XtPointer call);
/* Generate > Project (client data 1): Makefile, source and make. */
void GenPrjMakeCb(Widget w, XtPointer client, XtPointer call);
/* The generation settings dialog ("Sourcecode options") of the current
   project: names and texts, language, output options and include switches
   on four tabs; OK takes over all pages, Cancel nothing. Opening it sets the
   3-D include switch from the project's widgets. The second argument is
   not used. */
void GenPrjDialog_Create(Widget parent, XtPointer client);
void GenPrjDialog_OkCb(Widget w, XtPointer client, XtPointer call);
void GenPrjDialog_CancelCb(Widget w, XtPointer client, XtPointer call);
/* The prompt for the file name of the callback module. */
void GenCallbackFile_Create(Widget parent);
/* The generate-resource dialog for the project; its form. */
Widget GenResourceDialog_Create(Widget parent, PrjRec *prj);
/* OK of that dialog; the project is the client data. */
void GenResourceDialog_OkCb(Widget w, XtPointer client, XtPointer call);
/* 1 when "<ProDir>/<ProResName>" does not exist yet; otherwise 0 after
   asking whether to overwrite it (OK of the question writes). */
int GenResourceCheckOverwrite(PrjRec *prj);
/* Writes "<ProDir><ProResName>" (replacing the old file only once the new
   one is complete; failures in an error box), then links it when the
   project asks for the link. */
void GenResourceWrite(PrjRec *prj);
/* Links "<XAPPLRESDIR or HOME>/<ProResName>" to the file in the project
   directory; a name that is taken stays as it is. */
void GenResourceLink(PrjRec *prj);
/* The generate-HTML dialog for the current project. */
void GenHtmlDialog_Create(Widget parent);
/* The plain-text documentation "<ProDir><ProName>.doc". */
void Gen_Doku(PrjRec *prj);

#endif
