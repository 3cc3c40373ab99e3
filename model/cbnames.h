/*
 * The project's callbacks in the order the search for a name visits them,
 * and whether each callback's name can name its function in the generated
 * program: the project-file reader reports the names that cannot (the
 * callbacks are kept for renaming), generation refuses them, and the
 * callback editor takes none of them.
 */
#ifndef QUON_MODEL_CBNAMES_H
#define QUON_MODEL_CBNAMES_H

#include "model/records.h"

#include <functional>
#include <string>
#include <string_view>

/* The project's callbacks in the order of the search for a name: per
   dialog its containers (each one's widget list, its own widget, its
   sub-containers), then the menu bar's and the popup's items; a widget's
   own callbacks before its child tree. `stop` answers true to end the walk;
   true when it did. */
bool WalkProjectCallbacks(PrjRec *prj, const std::function<bool(WidRec *, CbRec *)> &stop);

/* Why a callback's name cannot name its function; 0 when it can. */
enum {
  CBNAME_USABLE = 0,
  CBNAME_EMPTY,
  CBNAME_NOT_IDENTIFIER, /* not a C identifier */
  CBNAME_KEYWORD,        /* a keyword of C, or of C++ in a C++ project */
  CBNAME_PROGRAM,        /* a name the generated program defines itself */
  CBNAME_TWICE           /* an earlier callback of the name has other code */
};

/* The language of the project's generated source: LAN_KR_C, LAN_ANSI_C or
   LAN_CPP; ANSI C without a project or options, or for another value. */
int ProjectLanguage(const PrjRec *prj);

/* The checks of the name alone for a project in the language (LAN_KR_C,
   LAN_ANSI_C, LAN_CPP): empty, no C identifier, a keyword, or one of the
   names every generated program defines (main, the creation functions'
   variables and parameter, the fallback resources, IsReservedName). */
int CallbackNameProblem(const char *name, int lan);
/* The same in the project's language (ANSI C without a project or options). */
int CallbackNameProblemIn(const PrjRec *prj, const char *name);

/* Whether the word is a keyword of the language (LAN_KR_C, LAN_ANSI_C:
   C's; LAN_CPP: C's and C++'s). */
bool IsLanguageKeyword(std::string_view word, int lan);

/* The first callback of the project, in the walk's order, whose name
   cannot name its function: the checks of the name alone, a name the
   project's generated program defines (a dialog's creation function, a
   widget's or menu's variable, a project function), or a non-external
   callback whose code is not written because an earlier callback of the
   name has other code. `problem` is 0 and `cb` null when there is none. */
struct UnusableCallback {
  CbRec *cb = nullptr;
  WidRec *widget = nullptr;
  int problem = CBNAME_USABLE;
};
UnusableCallback FindUnusableCallback(PrjRec *prj);

/* The catalogue's message of the problem; 0 for none. */
long CallbackNameProblemMessage(int problem);

/* The callback named as the messages name it, with its kind of callback,
   its widget and the problem: "\"name\" (activateCallback, push): text". */
std::string UnusableCallbackText(const UnusableCallback &u);

/* Reports each callback of a project just read whose name cannot name its
   function, one line on standard output each. */
void WarnUnusableCallbacks(PrjRec *prj);

#endif
