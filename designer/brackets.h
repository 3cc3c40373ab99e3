/* The bracket-nesting check that runs before code texts are saved. */
#ifndef QUON_DESIGNER_BRACKETS_H
#define QUON_DESIGNER_BRACKETS_H

/* Results of CheckBrackets. */
enum {
  BRACKETS_BALANCED = 0,
  BRACKETS_BROKEN = 1,     /* missing, surplus or wrong closing bracket */
  BRACKETS_TOO_DEEP = 2,   /* the parse would need more than 30000 states */
  BRACKETS_NO_FILE = -1    /* the path cannot be opened */
};

/*
 * Checks that the (), [] and {} of a C text are balanced and properly
 * nested; brackets inside string literals, character constants and block
 * comments do not count ("//" starts no comment). Reads the file at the
 * path when one is given, otherwise the text. Line and column (both from 1)
 * get the reading position where the check stopped: just after a surplus
 * or wrong closing bracket, after the end for a missing one. With neither
 * path nor text the result is 0 and they are left alone; so they are for an
 * unreadable path (-1).
 */
int CheckBrackets(const char *path, const char *text, int *line, int *column);

/* The message the last check reported: "parse error", "parser stack
   overflow", or "" after a balanced text. */
const char *CheckBracketsMessage(void);

#endif
