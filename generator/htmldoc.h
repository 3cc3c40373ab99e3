/* The project's HTML documentation. */
#ifndef QUON_GENERATOR_HTMLDOC_H
#define QUON_GENERATOR_HTMLDOC_H

struct PrjRec;

/* Writes the project's HTML documentation "<ProDir><ProName>.html". */
void GenerateHtml(PrjRec *prj);

#endif
