/*
 * The program source of the current project ("<ProDir><ProName>.c", or
 * ".cc" for C++): the driver that writes its sections in order, the
 * fallback-resources section, the two standard comment boxes and the
 * lookups of callback texts that the generators share.
 *
 * While the source is written, the first and last line of every code text
 * of the project is recorded in its record's line ranges (model/records.h),
 * by which compiler messages lead back to the text.
 */
#ifndef QUON_GENERATOR_GENSOURCE_H
#define QUON_GENERATOR_GENSOURCE_H

#include "model/records.h"
#include <stdio.h>

/*
 * Generates the current project's program source. With `pause` set (the
 * progress display's run) two pauses of a second let the progress be read.
 * The dialogs of linked projects are in the project during the run and
 * removed again on every way out. Answers 1 when the file was written
 * completely, 0 when the run ended early: linked projects that cannot be
 * loaded, a file that cannot be opened, or a write error (a full disk),
 * each reported in the main window's status line, or a callback name that
 * cannot name a function (GenCallbackNamesUsable; nothing is written). A
 * callback whose code holds no function of its name with a body has its
 * code written unchanged; a box after the run names it.
 */
int GenerateProject(int pause);

/* 1 when every callback of the project has a name its function can take
   in the generated code (FindUnusableCallback). Otherwise an error box over
   the main window names the first other one and why (a name from a project
   file is kept so that the user can rename the callback), the status line
   says that nothing was generated, and the answer is 0. */
int GenCallbackNamesUsable(PrjRec *prj);

/* The FALLBACK RESOURCES section with the array fallback_resources, when
   ProjectHasFallbackResources or the project's extra fallback text asks for
   it; otherwise nothing. */
void GenFallbackResources(FILE *file, PrjRec *prj);
/* 1 when some widget of some dialog has a resource setting that goes into
   the fallback resources, else 0. */
int ProjectHasFallbackResources(PrjRec *prj);

/* The standard comment box above a function, with the catalogue's labels
   in the builder's language. 0 without writing for no file, else 1. */
int GenFunctionBox(FILE *file, const char *name, const char *input, const char *result);

/* The documentation of one callback of the widget: the documentation text
   of the callback's function (as FindProjectCallback finds it) and a
   newline, or the standard callback box when it has none. */
void GenCallbackDokuBox(FILE *file, CbRec *cb, WidRec *wid);

/* The code or documentation text of the first callback of the current
   project with that function name; null when there is none. Not copies. */
const char *GetCallbackCode(const char *name);
const char *GetCallbackDoku(const char *name);
/* While one lives, those two answer from an index of the current project's
   callbacks made once, in place of a search of the whole project for each
   name. A run that writes a file holds one; the project's callbacks must
   not change meanwhile. Nested ones share the outermost index. */
class CallbackIndexScope {
 public:
  CallbackIndexScope();
  ~CallbackIndexScope();
  CallbackIndexScope(const CallbackIndexScope &) = delete;
  CallbackIndexScope &operator=(const CallbackIndexScope &) = delete;
};

/* The call-data structure type of the callback on a widget of the type, as
   the widget type names it: a new text, or null when the type does not
   answer. */
char *GenCallbackStructType(int typ, CbRec *cb);
/* The same for generated code: the type's answer, else
   "XmAnyCallbackStruct". A new text. */
char *CallbackStructTypeText(int typ, CbRec *cb);

#endif
