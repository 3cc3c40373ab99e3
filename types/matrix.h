/* The matrix type (WT_MATRIX): the Xbae matrix widget of the system. */
#ifndef QUON_TYPES_MATRIX_H
#define QUON_TYPES_MATRIX_H

#include "types/classmessage.h"
#include "types/payload.h"

enum { WT_MATRIX = 509 };

/* Payload words, in the order of the project file's keys. */
enum {
  MATRIX_COLS_WORD = 0, /* "Matrix.Cols" */
  MATRIX_ROWS_WORD = 1, /* "Matrix.Rows" */
  MATRIX_RESI_WORD = 2, /* "Matrix.Resi": columns resizable */
  MATRIX_WORDS = 3
};

/* The largest number of columns or rows the preview shows; the record and
   the generated code keep what the user typed. */
enum { MATRIX_PREVIEW_LIMIT = 10000 };

int MatrixClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m);

extern const PayloadTable kMatrixPayload;

#endif
