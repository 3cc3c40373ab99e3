/*
 * The project functions: free functions and event handlers the user writes
 * for the generated program. A function has no stored name; its name is
 * read from the header at the start of its text (GetFuncName). The project
 * keeps them in parallel arrays (code, documentation, kind, both editors
 * and their geometries, the generated line ranges), element i of each
 * belonging to function i; the first function whose text yields a name
 * wins every lookup by that name.
 */
#ifndef QUON_SHELL_FUNCSTORE_H
#define QUON_SHELL_FUNCSTORE_H

#include "model/records.h"
#include <Xm/Xm.h>

/* Index of the first function whose text yields the name (surrounding
   blanks of the name ignored); -1 when none, or no project or no name. */
int GetFuncNo(PrjRec *prj, const char *name);
/* The stored code text of that function (not a copy), or NULL. */
char *GetFuncText(PrjRec *prj, const char *name);

/* Replaces the code text of the function of that name; the project takes
   the text over whenever the function exists. Event-handler references are
   then renamed to the name the new text yields. 1 done; 0 when there is no
   such function, or the new text yields no name (the text is replaced all
   the same). */
int SetFuncText(PrjRec *prj, const char *name, char *text);
/* Replaces the documentation of the function, which takes the text over;
   1 done, 0 when there is no such function. */
int SetFuncDoc(PrjRec *prj, const char *name, char *text);

/* Appends a function with a copy of the text, or without a text the
   template of its kind with the name (kind 0 an ordinary function, other
   kinds an event handler). No check for a function of the same name. 1
   done; 0 without a project or with neither name nor text. */
int AddFunc(PrjRec *prj, const char *name, const char *text, int kind);
/* Removes the function: every event handler of that name goes from all
   widgets, its editors close, later functions move down by one. 1 done, 0
   when there is no such function. */
int DeleteFunc(PrjRec *prj, const char *name);

/* Of the current project: 1 the plain functions, 2 the event handlers, any
   other kind all functions; 0 without a project. */
int CountFuncsOfKind(int kind);
/* All functions of the current project. */
int GetFuncCount(void);

/* New arrays (DbgFree) of GetFuncCount compound strings (XmStringFree), in
   function order: each function's name ("" when its text yields none), or
   its whole text. NULL when the current project has no function. */
XmString *GetFuncNameList(void);
XmString *GetFuncTextList(void);

#endif
