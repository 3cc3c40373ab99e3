/*
 * The main window's menu bar: File, Dialog, Generate, Workbench, Options
 * and Help with every entry bound to its command, the recent projects in
 * the File menu, the registry of entries that are relabelled when the
 * language changes, the language chooser and the small commands behind
 * most entries.
 */
#ifndef QUON_SHELL_MAINMENU_H
#define QUON_SHELL_MAINMENU_H

#include <X11/Intrinsic.h>
#include <string>

/* Room of the menu registry and of the language table. */
enum { MENU_ITEMS_MAX = 70, LANGUAGE_SLOTS = 10 };

/* Builds the menus into the main window's menu bar (once, while the main
   window is built). The File menu lists the recent projects. */
void CreateMainMenus(Widget menubar);

/* Relabels every registered widget in the current language (label and
   mnemonic from its catalogue id), then the main window's own texts. */
void RelabelMenus(void);

/* The registry: every pane, bar cascade and command entry, in creation
   order. */
int GetMenuItemCount(void);
Widget GetMenuItem(int index);

/* The language chooser: Options > Language, the selection dialog, and its
   OK and Cancel. */
void LanguageCb(Widget w, XtPointer client, XtPointer call);
Widget LanguageDialog_Create(void);
void LanguageOkCb(Widget w, XtPointer client, XtPointer call);
void LanguageCancelCb(Widget w, XtPointer client, XtPointer call);
/* A slot of the language table ("" when empty). */
const std::string &GetLanguageSlot(int index);

/* Commands of the Dialog, Generate, Workbench, Options and Help menus. A
   command that needs a project shows NO_PROJECT_NOW without one. */
void NewDialogCb(Widget w, XtPointer client, XtPointer call);
void EditDialogCb(Widget w, XtPointer client, XtPointer call);
void DeleteDialogCb(Widget w, XtPointer client, XtPointer call);
void ImportDialogCb(Widget w, XtPointer client, XtPointer call);
void LinkDialogCb(Widget w, XtPointer client, XtPointer call);
void ExternalFunctionsCb(Widget w, XtPointer client, XtPointer call);
void DocumentationCb(Widget w, XtPointer client, XtPointer call);
void ResourceFileCb(Widget w, XtPointer client, XtPointer call);
void HtmlDocCb(Widget w, XtPointer client, XtPointer call);
void BrowserCb(Widget w, XtPointer client, XtPointer call);
void ProjectInfoCb(Widget w, XtPointer client, XtPointer call);
void SourceOptionsCb(Widget w, XtPointer client, XtPointer call);
void ProjectOptionsCb(Widget w, XtPointer client, XtPointer call);
void InfoCb(Widget w, XtPointer client, XtPointer call);
void VersionCb(Widget w, XtPointer client, XtPointer call);

/* Small callbacks for other windows. */
/* The normal cursor on the client-data widget. */
void NormalCursorCb(Widget w, XtPointer widget, XtPointer call);
/* The help text window for the file (client data) over the main window,
   or over the calling widget's parent. */
void ShowHelpText(Widget w, XtPointer file, XtPointer call);
void HelpTextCb(Widget w, XtPointer file, XtPointer call);
/* The HTML help page named by the client data over the calling widget. */
void HtmlHelpCb(Widget w, XtPointer page, XtPointer call);
/* Maps and raises the window of the client-data widget. */
void RaiseClientWindowCb(Widget w, XtPointer widget, XtPointer call);

#endif
