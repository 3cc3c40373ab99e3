/*
 * Printing of texts: the modal "Print" dialog of a code or documentation
 * text and the print job it starts. A job writes the text as a two-up
 * PostScript listing or as plain ASCII, into a named file or into a private
 * temporary file that lpr prints; the temporary file goes when lpr ends.
 */
#ifndef QUON_BROWSER_PRINT_H
#define QUON_BROWSER_PRINT_H

#include <X11/Intrinsic.h>

#include <cstdio>

struct PrjRec;

/* Opens the print dialog for the text (titled with the name) over the
   parent and answers its form. Title and text are copied. */
Widget PrintDialog_Create(Widget parent, PrjRec *prj, const char *title, const char *text);

/* The open dialog's form, NULL while none is open. */
Widget GetPrintDialog(void);

/* What a job prints and how. */
struct PrintRequest {
  const char *title; /* the text's title, the document name when none is given */
  const char *text;
  const char *document; /* from the dialog; empty or NULL: the title */
  const char *printer;  /* empty or NULL: lpr's default printer */
  const char *file;     /* NULL: to the printer; else only into this file */
  int postscript;       /* 1 PostScript listing, 0 ASCII */
  int numbers;          /* 1 with line numbers */
};

/* Writes the job and, for a printer, starts lpr on it. Failures show a box
   over the main window. Answers 1 when the file was written (and lpr
   started), else 0. */
int RunPrintJob(const PrintRequest &job);

/* The ASCII form: a "File:" line, an empty line and the text, numbered
   from the line counter when numbers is set. */
void WriteAsciiText(FILE *f, const char *document, const char *text, int numbers);

/* Number of lpr runs not yet ended. */
int PrintJobsRunning(void);

#endif
