/*
 * Name checks of the project model: whether a new name clashes with a name
 * in use. Each check answers 8 for a name that generated code uses itself;
 * otherwise it walks the tree and answers the code of the first clash in
 * visiting order, 0 when the name is free.
 */
#ifndef QUON_MODEL_NAMECHECK_H
#define QUON_MODEL_NAMECHECK_H

#include "model/records.h"
#include <stddef.h>
#include <string>

/* Answers of the name checks. */
enum {
  NAME_FREE = 0,
  NAME_WIDGET_ID = 2,
  NAME_FUNCTION = 4,
  NAME_DIALOG = 5, /* a dialog name or its "_Create" function */
  NAME_CALLBACK = 7,
  NAME_IS_RESERVED = 8,
  NAME_MENU_ID = 9
};

/* The whole project, the given widget skipped (may be null). Within a
   dialog: popup-menu items, then menu-bar items, then the container tree (a
   widget's callbacks and children before the widget), the dialog's own name
   last; all dialogs before the project functions. */
int CheckNameInProject(PrjRec *prj, WidRec *skip, const char *name);
/* One dialog, nothing skipped. */
int CheckNameInDialog(DlgRec *dlg, const char *name);
/* The whole project, nothing skipped, callbacks marked extern ignored. */
int CheckNameInProjectNoExtern(PrjRec *prj, const char *name);
/* One menu: its entries and their submenu entries with their callbacks,
   the given widget skipped, the menu's own identifier last. Without a menu
   only the reserved-name test is made. */
int CheckNameInMenu(WidRec *skip, MenuRec *menu, const char *name);

/* 1 when a dialog name, widget ID or menu ID equals the name, else 0. */
int NameUsedInProject(PrjRec *prj, const char *name);
int NameUsedInDialog(DlgRec *dlg, const char *name);

/* ---- names of the generated code ---------------------------------------- */

/* NAME_IS_RESERVED (8) when the name (compared whole and case-sensitively)
   is one the generated code declares itself, 0 otherwise and for no name. */
int IsReservedName(const char *name);

/* 1 when the text is a C identifier: an ASCII letter or '_', then ASCII
   letters, digits and '_'; else 0 (also for no text or ""). */
int IsCIdentifier(const char *text);
/* 1 when the text can stand as a widget name in a resource specification
   (ASCII letters, digits, '_' and '-', at least one); else 0. */
int IsXtName(const char *text);

/* A C identifier made from the text: a first character that is not an ASCII
   letter or '_' gets '_' in front of it; of the rest only ASCII letters,
   digits and '_' are kept. No text or an empty text gives "". */
char *MakeIdentifier(const char *text);

/* The name of a project function: the name its head declares, read as its
   prototype is (FunctionName, model/funcproto.h), in the language `lan`
   (LAN_KR_C, LAN_ANSI_C, LAN_CPP). A text without a head or a declaration
   keeps the name an older reading gave it, as the files of a project name
   it: the last word before the first "(" (a word ends backwards at a blank
   or '*'), or the first word when there is no "("; newlines removed, made
   an identifier. "" for no text, and for a text of nothing but comments
   and preprocessor lines (HoldsCode, model/funcproto.h), which has no
   name. */
std::string ProjectFunctionName(const char *text, int lan);

/* What a project function is listed and found by where the builder shows
   it (the functions window, its editor's title, the search): its name, or
   for a text that has none (directives alone) its first line that is not
   blank, which no name can equal. Empty for a text of blanks. */
std::string FunctionListName(const char *text);
/* The same in the current project's language, as a new text ("" for a
   text without a name); NULL for no text or blanks only. Every tab before the first "(" becomes a blank in
   the text itself. */
char *GetFuncName(char *text);

/* 1 when the file name is longer than 5 characters and ends in ".Func"
   (case-sensitive), else 0 (also for no name). */
int IsFuncFileName(const char *name);

/* 1 when the name can be put after the project directory to name a file
   inside it: no '/' and no leading '.'; else 0. No name counts as "". */
int IsFileNameSafe(const char *name);

/* MakeIdentifier's rule over the first len characters of the text, as a
   string; no text or len 0 gives "". */
std::string MakeIdentifierString(const char *text, size_t len);

#endif
