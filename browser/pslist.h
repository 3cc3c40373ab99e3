/*
 * The printed listing: two portrait pages of 69 lines side by side on one
 * landscape sheet in PostScript, with a header band per page, a frame per
 * page and a footer per sheet; and the system identity the listing names.
 *
 * A job writes the prologue, the set-up of sheet 1, the body (which writes
 * every further sheet set-up and page header itself) and the trailer. The
 * sheet and line counters belong to the running job; PrintResetCounters
 * starts them at 1.
 */
#ifndef QUON_BROWSER_PSLIST_H
#define QUON_BROWSER_PSLIST_H

#include <cstdio>
#include <string>

void PrintResetCounters(void);
/* The sheet counter (sheets written so far, the current one included) and
   the line counter (number of the current line). */
int PrintSheetCounter(void);
int &PrintLineCounter(void);

/* The text inside a PostScript string: backslash, "(" and ")" get a
   backslash in front, everything else stays as it is. */
std::string PsEscape(const char *text);

void WritePsProlog(FILE *f);
void WritePsSheetHeader(FILE *f, const char *document);
void WritePsPageHeader(FILE *f, int side);
/* The text as body lines, numbered from the line counter when numbers is
   set. */
void WritePsText(FILE *f, const char *text, const char *document, int numbers);
void WritePsTrailer(FILE *f);

/* Operating-system name and machine type joined by a blank, and the login
   name from LOGNAME; "unknown" for what cannot be read. Read at the first
   call and kept for the run. */
const char *GetSystemName(void);
const char *GetLoginName(void);
/* Forgets the kept identity, so that the next call reads it again. */
void ForgetSystemIdentity(void);

#endif
