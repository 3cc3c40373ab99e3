/*
 * Read-only questions about the project tree: widget and callback counts,
 * identifier lists for pick lists, callback, option-menu, quick-help field,
 * menu-bar and main-dialog lookups.
 *
 * Every walk visits a dialog in one order: for each container its own
 * widget, then each widget of its widget list followed by that widget's
 * child tree (depth first), then its sub-containers, then its next
 * sibling; after the container tree the menu bar's entries, then the
 * popup's entries, each followed by its child tree. A container's frame is
 * never visited.
 */
#ifndef QUON_SHELL_QUERIES_H
#define QUON_SHELL_QUERIES_H

#include "model/records.h"
#include <Xm/Xm.h>
#include <functional>

/* Widgets of all dialogs: every visited widget when `all` is set, only the
   global variables (Wid.GlobVar) otherwise. 0 without a project. */
int CountWidgets(PrjRec *prj, int all);

/* New array (DbgFree) of compound strings (XmStringFree) with the Wid.ID of
   every widget of the dialog in visiting order; NULL and *count 0 when the
   dialog has none. */
XmString *GetDialogWidgetIds(DlgRec *dlg, int *count);
/* The same for the global variables of the current project, dialog after
   dialog. */
XmString *GetGlobalWidgetIds(int *count);

/* Callbacks of all widgets and menu entries whose code is the project's
   (CB.ExternCb 0). */
int CountProjectCallbacks(PrjRec *prj);

/* The widget's callback of that name; without a widget the first one of the
   current project (FindProjectCallback). NULL for no name. */
CbRec *FindCallback(const char *name, WidRec *w);
/* The first callback of the project with that name (whole, case-sensitive):
   dialogs in list order; in a container its widgets (each widget's own
   callbacks, then its child tree) before its own widget, then its
   sub-containers and next sibling; then the menu bar and popup entries. */
CbRec *FindProjectCallback(PrjRec *prj, const char *name);
/* Every callback of the project in the order FindProjectCallback searches,
   so that the first one of a name met here is the one it finds: an index
   built from one walk answers a whole run's lookups. */
void ForEachProjectCallback(PrjRec *prj, const std::function<void(CbRec *)> &fn);

/* The option menu (type 506) whose entry list holds the widget, searched
   from the widget's owner container through its sub-containers and the
   containers after it; NULL when none. */
WidRec *FindOwningOptionMenu(WidRec *w);
/* While one lives, FindOwningOptionMenu answers from the entries of every
   option menu its search reaches from the owner container, gathered once
   per container, in place of a search for each entry. A run that writes
   resource lines holds one; the widget tree must not change meanwhile.
   Nested ones share the outermost. */
class OptionMenuIndexScope {
 public:
  OptionMenuIndexScope();
  ~OptionMenuIndexScope();
  OptionMenuIndexScope(const OptionMenuIndexScope &) = delete;
  OptionMenuIndexScope &operator=(const OptionMenuIndexScope &) = delete;
};

/* The Wid.ID (not a copy) of the dialog's first text field marked to show
   the quick help, when some widget of the dialog (not a container's own)
   has a quick-help text; else NULL. */
const char *GetQuickhelpFieldId(DlgRec *dlg);

/* 1 when the widget lies below a top-level entry of the dialog's menu bar
   (the top-level entries themselves give 0), else 0. */
int IsMenuBarItem(DlgRec *dlg, WidRec *w);

/* Clears Dlg.Main on every dialog of the current project but this one. */
void ClearOtherMainFlags(DlgRec *dlg);
/* The first dialog of the current project with Dlg.Main set, or NULL. */
DlgRec *FindMainDialog(void);

#endif
