/*
 * Names and text fragments of the generated code: reserved names,
 * identifiers, default menu-entry identifiers, widget variable names, the
 * header of a dialog's creation function, string literals, position values
 * and Motif unit types; the name of a project function read from its text.
 *
 * Returned texts are allocated with DbgMalloc/DbgStrdup and freed by the
 * caller with DbgFree, unless noted otherwise.
 */
#ifndef QUON_SHELL_NAMES_H
#define QUON_SHELL_NAMES_H

#include "model/records.h"
#include <stdio.h>

/* Name-check code of a name that the generated code declares itself. */
enum { NAME_RESERVED = 8 };

/* 8 when the name (compared whole and case-sensitively) is one the generated
   code declares itself, 0 otherwise and for no name. */
int IsReservedName(const char *name);

/* A C identifier made from the text: a first character that is not an ASCII
   letter or '_' gets '_' in front of it; of the rest only ASCII letters,
   digits and '_' are kept. No text or an empty text gives "". */
char *MakeIdentifier(const char *text);

/* The name of a project function, read from the header at the start of its
   text: the last word before the first "(" (a word ends backwards at a blank
   or '*'), or the first word when there is no "(" after the first character;
   newlines removed, made an identifier. NULL for no text or blanks only.
   Every tab before the first "(" becomes a blank in the text itself. */
char *GetFuncName(char *text);

/* 1 when the file name is longer than 5 characters and ends in ".Func"
   (case-sensitive), else 0 (also for no name). */
int IsFuncFileName(const char *name);

#endif
