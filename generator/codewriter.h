/* The line-counting writer of generated sources and its text helpers. */
#ifndef QUON_GENERATOR_CODEWRITER_H
#define QUON_GENERATOR_CODEWRITER_H

#include <X11/Intrinsic.h>
#include <stdio.h>

/*
 * Writes the formatted text to the file, adds its newlines to the running
 * line number of the generated file and answers the line number at which
 * the text began.
 */
int WriteCode(FILE *file, const char *format, ...) __attribute__((format(printf, 2, 3)));

/* The running line number of the generated file (1 at the first line). */
int GetCodeLine(void);
void SetCodeLine(int line);

// Comment brackets for the project's language: "//" and "" for C++,
// else the C comment brackets.
const char *CommentOpen(void);
const char *CommentClose(void);

/*
 * Replaces every whole-identifier occurrence of oldId in text by newId
 * (null counts as empty), left to right, going on after each replacement.
 * When something was replaced the answer is a new text and the given text
 * is freed; otherwise the given text itself comes back. Null gives null; a
 * null or empty oldId leaves the text unchanged.
 */
char *CodeReplaceIdentifier(char *text, const char *oldId, const char *newId);

/* Cancel callback of the compile box: destroys the box and forgets it. */
void GenPrjWaitCloseCb(Widget w, XtPointer client, XtPointer call);

/* A callback that does nothing (window close of boxes that must stay). */
void NoopCb(Widget w, XtPointer client, XtPointer call);

#endif
