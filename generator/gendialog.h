/* The creation function of each dialog and the program's main function. */
#ifndef QUON_GENERATOR_GENDIALOG_H
#define QUON_GENERATOR_GENDIALOG_H

#include "model/records.h"
#include <stdio.h>

/* The main function, written before the main dialog's creation function. */
void GenMainFunction(FILE *file, PrjRec *prj, DlgRec *mainDialog);
/* The creation function of the main dialog. */
void MakeFirstDialog(FILE *file, DlgRec *dlg);
/* The creation function of every other dialog. */
void MakeDialog(FILE *file, DlgRec *dlg);

#endif
