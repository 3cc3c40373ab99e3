/*
 * The project's HTML documentation: the project page "<ProDir><ProName>.html"
 * with an optional table of contents, the dialog and widget sections either
 * in that page or one page "<ProDir><dialog>.html" per dialog, and an
 * optional alphabetical index. Titles and bodies are the HTML texts kept in
 * the project (HObj/HFile of the project and the dialogs, Hyper_object/
 * Hyper_file of the widgets); bodies are written as the user wrote them,
 * anchors inside attribute values have '&' and '"' escaped.
 */
#ifndef QUON_GENERATOR_HTMLDOC_H
#define QUON_GENERATOR_HTMLDOC_H

#include <X11/Intrinsic.h>

struct PrjRec;

/* Writes all pages of the project. The dialogs of linked projects take part
   and are removed again on every way out; a linked project that cannot be
   read ends the run before anything is written. A project without program
   name is refused with a box. The result shows in the quick-help line. */
void GenerateHtml(PrjRec *prj);

/* Writes the pages of the current project into the open project page file
   (client data; closed here) and the further files. Also an Xt callback. */
void StartGenHtmlCb(Widget w, XtPointer file, XtPointer call);

/* A new array of new texts "<dialog>.html#<anchor>" for the anchors of the
   project's dialogs and widgets, sorted without regard to case, or NULL;
   the count goes through the address (0 when there is nothing). */
char **GenHtmlPageList(PrjRec *prj, int *count);

/* A new text after the last '#' of the text; NULL for an empty text or one
   without '#'. */
char *HtmlAnchorOf(const char *text);

#endif
