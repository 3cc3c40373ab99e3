/*
 * The menu bar of a source-editor window: file, save and clipboard
 * commands, search and replace, and the insert lists that put ready-made
 * code at the cursor (call-data members, the owner type's convenience
 * functions, widgets, project functions, runtime-library functions, dialog
 * creation calls), some with a manual or help page.
 */
#ifndef QUON_DESIGNER_EDITMENU_H
#define QUON_DESIGNER_EDITMENU_H

#include <X11/Intrinsic.h>

#include <string>
#include <vector>

struct EditorRec;

/* The menu bar "menu" for the editor (client data), by its kind and
   context; managed by the caller's window. */
Widget EditBuildMenuBar(Widget form, XtPointer ed);

/* The lines of the runtime library's function list "<install>/data/
   quonlib.man", one prototype a line; none when the file is missing. */
std::vector<std::string> ReadQuonLibList(void);
/* The call a list line inserts: the text from its first blank on, leading
   blanks and '*' dropped, up to and including the first ';' ("" when the
   line has no blank). */
std::string QuonLibCall(const std::string &line);
/* The function name of a prototype: the word before its first '(' (after
   the return type, blanks and stars); "" when there is none. */
std::string PrototypeName(const std::string &line);
/* The call a project function inserts: "name(parameters);" for a function
   with code, the bare name without; "" for a name that is no project
   function of the current project. */
std::string ProcedureCall(const char *name);

/* Inserts the text at the editor's cursor and selects its part between the
   first '(' and the first ')' when `params` is set. */
void EditInsertAtCursor(EditorRec *ed, const char *text, bool params);

#endif
