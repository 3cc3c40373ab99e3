/* Whether generated code frees the compound string of a label. */
#ifndef QUON_MODEL_FREELABEL_H
#define QUON_MODEL_FREELABEL_H

struct PrjRec;

/* 1 when the project writes its label texts as compound strings (GenLan)
   and frees them after use (FreeLabelStrings) and the text is not empty. */
int NeedFreeLabelString(PrjRec *prj, const char *label);

#endif
