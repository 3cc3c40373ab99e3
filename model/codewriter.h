/* The line-counting writer of generated sources and its text helpers. */
#ifndef QUON_MODEL_CODEWRITER_H
#define QUON_MODEL_CODEWRITER_H

#include <stdio.h>

/*
 * Writes the formatted text to the file, adds its newlines to the running
 * line number of the generated file and answers the line number at which
 * the text began.
 */
int WriteCode(FILE *file, const char *format, ...) __attribute__((format(printf, 2, 3)));

/* The line the next character will be written on (1 at the first line)
   and the line on which the most recent WriteCode began. */
int WriteCodeLine(void);
int WriteCodeStartLine(void);
/* Sets both counters to 1 (at the start of a program source). */
void WriteCodeReset(void);
/* Sets the line the next text starts on (both counters). */
void SetCodeLine(int line);

/* Watches the texts WriteCode writes from now on for the word (NULL stops
   watching); CodeWordSeen answers 1 once a text held it. A creation
   function learns so whether its widgets used a variable it declared. */
void WatchCodeWord(const char *word);
int CodeWordSeen(void);

/* What goes before a string literal that the generated code passes where
   Motif takes a char pointer: a cast in C++, where a literal is constant,
   nothing in C. */
const char *NameCast(void);
/* The same before the data array of a picture compiled in: "(char **) " in
   C++, so that an array of constant strings passes too. */
const char *PixmapDataCast(void);

// Comment brackets for the project's language: "//" and "" for C++,
// else the C comment brackets.
const char *CommentOpen(void);
const char *CommentClose(void);
/* The prefix of a comment box's inner lines: " *" for C, "//" for C++. */
const char *CommentPrefix(void);
/* The rule lines of a comment box: C "/" + 75 "*" + blank (open), blank +
   75 "*" + blank (middle), blank + 75 "*" + "/" (close); C++ 76 "/" and a
   blank for all three. Each ends with a newline. */
void CommentRuleOpen(FILE *file);
void CommentRuleMiddle(FILE *file);
void CommentRuleClose(FILE *file);
// An indented one-line comment: "  /* text */ " or "  // text ", and a
// newline.
void CommentLine(FILE *file, const char *text);

/* The return type of the first function head in the text (the last word
   before the name with the stars up to the name), "int" when none can be
   found. A new text. */
char *CodeReturnType(const char *text);
/* The text between the first "(" and the ")" that closes it, "void" when
   there is none. A new text. */
char *CodeParameterList(const char *text);
/* The first whole-identifier occurrence of the name in the text, or null; a
   null or empty name gives the text itself, a null text null. */
const char *CodeFindIdentifier(const char *text, const char *name);

/*
 * Replaces every whole-identifier occurrence of oldId in text by newId
 * (null counts as empty), left to right, going on after each replacement.
 * When something was replaced the answer is a new text and the given text
 * is freed; otherwise the given text itself comes back. Null gives null; a
 * null or empty oldId leaves the text unchanged.
 */
char *CodeReplaceIdentifier(char *text, const char *oldId, const char *newId);

#endif
