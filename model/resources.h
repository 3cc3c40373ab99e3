/*
 * Resource settings of a widget (ResRec lists, newest first, one setting
 * per name): the live-preview conversion and the lines they give in the
 * generated resource file, fallback resources and creation code.
 */
#ifndef QUON_MODEL_RESOURCES_H
#define QUON_MODEL_RESOURCES_H

#include "model/records.h"
#include <X11/Intrinsic.h>
#include <stdio.h>

#include <string>

/*
 * The text as it stands inside a C string literal of the generated code:
 * the one escaper of every text written into such a literal. A quote, a
 * backslash, a newline and a carriage return get their backslash escapes,
 * other control bytes (but a tab) an octal escape; null counts as empty.
 */
std::string CStringLiteralText(const char *text);

/*
 * A value as it stands in a line of an X resource file (Xrm syntax): a
 * backslash doubled, a newline as backslash and 'n', other control bytes
 * and a blank or tab at the start as a backslash and three octal digits,
 * so that the value reads back unchanged and never starts a new line.
 * Values of fallback resources go through CStringLiteralText after this.
 */
std::string XrmValueText(const char *text);

ResRec *NewResource(void);
/* Frees the record and its four texts; null is ignored. */
void FreeResource(ResRec *res);
/* Replaces the widget's setting of the same name, or adds the record at the
   front of the list. The record must not be in a list. 1, or 0 for null. */
int SetResource(WidRec *w, ResRec *res);
/* Unlinks and frees the first setting with the record's name; answers the
   setting that followed it, or null when none matched. */
ResRec *RemoveResource(WidRec *w, ResRec *res);
int HasResource(WidRec *w, ResRec *res);
ResRec *FindResource(WidRec *w, const char *name);
char *GetResourceValue(ResRec *res);
int CountResources(WidRec *w);

/*
 * Appends the widget's settings (locations 1 to 4) as arguments for the
 * live preview. Each setting adds at most two arguments. Compound strings
 * and font lists made here belong to the caller: once the widget has taken
 * them, FreeResourceArgs releases them.
 */
void SetResourceArgs(WidRec *w, ArgList args, Cardinal *count);
/* Converts one setting; 1 accepted, 0 refused. With a null array it only
   tells whether the value is acceptable. */
int ResourceToArg(ResRec *res, WidRec *w, ArgList args, Cardinal *count);
/* Frees the compound strings, font lists and numbers that SetResourceArgs
   made for args[from .. to-1]. */
void FreeResourceArgs(WidRec *w, ArgList args, Cardinal from, Cardinal to);

/* The widget's lines of the generated resource file (locations 2 and 4). */
void WriteResourceFileLines(FILE *out, WidRec *w);
/* The widget's entries of the fallback-resource array (locations 3 and 4). */
void WriteFallbackLines(FILE *out, WidRec *w);
/* The widget's XtSetArg statements in its creation code (location 1). */
void GenerateResourceCode(FILE *out, WidRec *w);

#endif
