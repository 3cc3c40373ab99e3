#include "generator/gendialog.h"

/* The creation functions are not written yet. */
void GenMainFunction(FILE * /*file*/, PrjRec * /*prj*/, DlgRec * /*mainDialog*/) {}

void MakeFirstDialog(FILE * /*file*/, DlgRec * /*dlg*/) {}

void MakeDialog(FILE * /*file*/, DlgRec * /*dlg*/) {}
