/*
 * Text, path, file and link-option helpers. New texts are allocated with
 * DbgMalloc and freed by the caller with DbgFree.
 */
#ifndef QUON_FOUNDATION_TEXTHELP_H
#define QUON_FOUNDATION_TEXTHELP_H

#include <Xm/Xm.h>
#include <stddef.h>
#include <stdio.h>

#include <string>
#include <vector>

/* ---- paths and names ----------------------------------------------------- */

/* Pointer into the path just after its last '/'; the path itself without
   '/'; "" (its end) when it ends with '/'; NULL for NULL or "". */
const char *PathBaseName(const char *path);
char *PathBaseName(char *path);

/* New text: the path up to and including its last '/'; NULL when there is
   no '/' or the path is NULL or empty. */
char *PathDirName(const char *path);

/* Removes trailing ".prj" suffixes in place (a.prj.prj -> a); returns name. */
char *StripPrjSuffix(char *name);

/* In place: hello -> Hello, Xterm -> XTerm, HELLO.txt -> Hello,
   xTERM -> Xterm (cut at the first '.'); returns name. */
char *CapitalizeName(char *name);

/* New text prefix + text, or a copy of the text when it already contains
   the prefix; a copy of the other for one NULL argument; NULL for both. */
char *PrefixString(const char *text, const char *prefix);

/* ---- blanks and lines ---------------------------------------------------- */

/* New text without leading and trailing blanks and tabs; NULL for NULL. */
char *TrimBlanks(const char *text);
/* 1 for NULL, "" or only blanks and tabs. */
int IsBlankText(const char *text);
/* Number of '\n'; 0 for NULL. */
int CountNewlines(const char *text);
/* The text of a box as one line (for a status line): its lines without
   their outer blanks joined by single blanks, empty lines dropped. */
std::string OneLineText(const std::string &text);
/* A status-line text about a file: the path first, so that a line too
   narrow for the whole text still shows which file it is, then ": " and
   what is said of it on one line (OneLineText), without a colon at its
   end that led to the name in a box. */
std::string FileFirstText(const std::string &path, const std::string &what);
/* 1 for exactly "TRUE" or "True". */
int IsTrueText(const char *text);

/*
 * New text: text with each occurrence of patterns[i] replaced by
 * replacements[i], scanning from the start and trying the patterns in list
 * order at each position. `patterns` ends with NULL; a NULL replacement is
 * an empty text; empty patterns are ignored. NULL for NULL or "" text.
 */
char *ReplacePatterns(const char *text, const char *const *patterns,
                      const char *const *replacements);

/* ---- quoted-literal lines ------------------------------------------------ */

/* Writes "text" with '"' and '\' escaped, then a newline. NULL text: "". */
void WriteCString(FILE *file, const char *text);

/*
 * Reads a literal at *cursor (which must be '"') up to its closing quote,
 * which must be followed by a newline before `end`. Answers a new text
 * (allocated under file and line) and moves *cursor past the newline; NULL
 * with *cursor unchanged otherwise.
 */
char *ReadCString(const char **cursor, const char *end, const char *file, int line);
char *ReadCString(char **cursor, const char *end, const char *file, int line);

/* ---- files --------------------------------------------------------------- */

/* Opens a plain file for reading (open's O_RDONLY with `flags` added, such
   as O_NOFOLLOW); -1 with errno EINVAL for anything else that stands at the
   path. Opened without waiting, so that a FIFO in the file's place cannot
   hold the builder until some writer comes. The descriptor closes on exec. */
int OpenPlainFile(const char *path, int flags);
/* The same as a stream ("rb"); NULL as for fopen. */
FILE *FopenPlainFile(const char *path);

/* New text holding the whole file plus a NUL; its size in *length (may be
   NULL). NULL when it does not exist, cannot be read, is not a plain file
   (a FIFO is refused at once, never waited on) or memory runs out. */
char *ReadWholeFile(const char *path, size_t *length);

/* The same into `data`: false where no plain file at `path` can be read
   whole (a FIFO is refused at once, never waited on). */
bool ReadWholeText(const char *path, std::string *data);

/* ReadWholeText of a file that holds at most `limit` bytes: false, having
   read no more than `limit` + 1 bytes of it, for a longer one. */
bool ReadTextUpTo(const char *path, size_t limit, std::string *data);

/* What the path names, following symbolic links; nothing is opened. */
enum { PATH_MISSING = 0, PATH_REGULAR = 1, PATH_OTHER = 2 };
/* PATH_MISSING for nothing there (also a link that leads nowhere, or a
   path that cannot be examined), PATH_REGULAR for a plain file, PATH_OTHER
   for a directory, FIFO, device or socket. */
int GetPathKind(const char *path);

/*
 * The identifier at the end of every complete line of the file, sorted
 * case-insensitively without repeats, as a new array (DbgFree) of compound
 * strings (XmStringFree). NULL and *count 0 when the file cannot be read or
 * holds no newline.
 */
XmString *ReadIdentifierList(const char *path, int *count);

/* ---- Makefile link options ----------------------------------------------- */

/* These edit a Makefile's link line: the lines that assign LIBS (with the
   lines a trailing backslash continues them with, up to make's comment)
   when one of them names "-lXquon "; in a Makefile without such a line,
   every line but make's comments. A comment never changes. */

/* Blanks out "-lZelv " in a copy, then puts " -lZelv " after every
   "-lXquon "; NULL when the link line has no "-lXquon ". */
char *LinkWithZelv(const char *text);
/* A copy with " " + option after every "-lXquon "; NULL when the link line
   has none. */
char *LinkAfterXquon(const char *text, const char *option);
/* Blanks out every "-lZelv " in place. */
void LinkWithoutZelv(char *text);
/* 1 when the link line holds the word, else 0. */
int LinkLineHolds(const char *text, const char *word);

/* ---- sorting and dates -------------------------------------------------- */

/* Sorts the compound strings in place by their text (default character set),
   ascending by byte comparison. */
void SortXmStrings(XmString *items, int count);
/* The same sort over plain texts (NULL sorts as ""). */
void SortStrings(char **items, int count);

/* A new array (DbgFree) of one compound string (XmStringFree) per text,
   made with the default font-list tag, a NULL text as ""; NULL for no
   texts. */
XmString *NewXmStringArray(const std::vector<const char *> &texts);

/* qsort comparison of two text pointers (char **): their upper-case forms,
   byte-wise. */
int CompareNoCase(const void *a, const void *b);

/* The current local date and time as 24 characters in the form of ctime
   without its newline ("Sat Dec 12 04:15:48 1998"); a static buffer that the
   next call overwrites. */
char *GetDateString(void);

/* ---- compound strings ----------------------------------------------------- */

/* The plain text of a compound string (all its segments); "" for NULL. */
std::string XmStringPlainText(XmString value);

/* The plain text of a compound-string resource of the widget (the value the
   widget hands out is freed); "" for a NULL widget or an unset resource. */
std::string XmStringResourceText(Widget w, const char *resource);

/* The text of an XmTextField; "" for a NULL widget. */
std::string TextFieldText(Widget field);

#endif
