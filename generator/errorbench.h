/*
 * The error list ("Workbench" window) of a build: the compiler's messages
 * from the project directory's "errorlog", one list line each, from which
 * a chosen message leads to the code text of the project that produced the
 * faulty line of the generated source (through the line ranges recorded at
 * the last generation).
 */
#ifndef QUON_GENERATOR_ERRORBENCH_H
#define QUON_GENERATOR_ERRORBENCH_H

#include <X11/Intrinsic.h>

#include <string>

/* Reads "<ProDir><name>" into the list and shows it over the parent; an
   open list shows the new messages instead of the old ones. 1 when the list
   shows messages; 0 (and an open list closes) when the file is missing,
   unreadable or empty. */
int WbShowErrors(Widget parent, const char *name);
/* Closes the list; nothing when it is closed. Also its Cancel and the
   window manager's close. */
void WbClose(void);
/* The list's window (dialog shell) and its scrolled list; null while
   closed. */
Widget WbWindow(void);
Widget WbList(void);

/* Splits a message "file:line:text": the file name is the text before the
   first colon; the line number is read after it (blanks skipped, a sign
   allowed) when the text after the colon is not empty. The line is -2 when
   no number can be read; without a colon, or with nothing after it, the
   file name is empty as well. */
void WbParseLine(const char *message, std::string *file, int *line);

/* Opens the code text whose recorded range holds the generated line, at
   the line relative to the text; without a match, or when the element's
   editor cannot be opened, a box offers the generated source at that line.
   The file name plays no part. */
void WbOpenElementAtLine(const char *file, int line);

/* Steps of the list (First, Next, Previous and a chosen line): the current
   line, marked "==> " and opened. First, Next and Previous go only to lines
   that name a file and a line, and leave the current line without any;
   First goes to the first error or warning, past the lines that only set
   the scene ("In file included from", "In function", notes); Next and
   Previous wrap around. */
void WbFirst(void);
void WbNext(void);
void WbPrevious(void);
void WbSelect(int index);
/* The current line's index, -1 for none. */
int WbCurrent(void);

#endif
