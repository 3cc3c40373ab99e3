/*
 * Builds the menu bar and keeps it in step with the chosen language. Registered cascades and
 * entries carry their catalogue id in XmNuserData, and RelabelMenus walks the registry and derives
 * the new label from that id. The language chooser makes the main window insensitive, and its OK
 * and Cancel paths both close the box and restore the window. The remaining commands are thin:
 * they check for a current project where one is needed and hand over to the box or generator
 * concerned.
 */
#include "shell/mainmenu.h"

#include "browser/helpbrowser.h"
#include "browser/objbrowser.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/menukit.h"
#include "foundation/msgbox.h"
#include "foundation/texthelp.h"
#include "foundation/uihelpers.h"
#include "model/recent.h"
#include "generator/gencmds.h"
#include "model/project.h"
#include "shell/dlgimport.h"
#include "shell/dlgoptions.h"
#include "shell/helppages.h"
#include "shell/infoboxes.h"
#include "shell/linkdlg.h"
#include "shell/mainwindow.h"
#include "shell/makecmd.h"
#include "shell/pickers.h"
#include "shell/prjboxes.h"
#include "shell/prjcmds.h"
#include "shell/prjinfo.h"
#include "shell/prjoptions.h"
#include "shell/workbench.h"

#include <Xm/CascadeB.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/SelectioB.h>
#include <Xm/Separator.h>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// One run of CreateMainMenus puts 47 widgets in here: 6 panes, 7 cascades and 34 entries, so 23 of
// the 70 places stay free. Separators and recent projects are not registered.
std::vector<Widget> g_items;
// Slots beyond the two defaults start empty; LanguageDialog_Create overwrites the table from the
// front.
std::string g_languages[LANGUAGE_SLOTS] = {"English", "Deutsch"};

// Goes through intptr_t so that the integer has the width of a pointer; RelabelMenus turns it back
// the same way.
XtPointer Id(long id) { return reinterpret_cast<XtPointer>(static_cast<intptr_t>(id)); }
XtPointer Data(intptr_t value) { return reinterpret_cast<XtPointer>(value); }

void Register(Widget w) {
  // A widget beyond the limit still works as a menu entry but is not relabelled.
  if (g_items.size() < MENU_ITEMS_MAX) g_items.push_back(w);
}

/* A destroyed menu leaves the registry, so that a menu bar built again
   registers its entries afresh. */
void ForgetItemCb(Widget w, XtPointer, XtPointer) {
  for (size_t i = 0; i < g_items.size(); ++i)
    if (g_items[i] == w) {
      // Closes the gap, so the entries behind it move down by one index.
      g_items.erase(g_items.begin() + static_cast<long>(i));
      break;
    }
}

// A pane gets no XmNuserData, which is how RelabelMenus tells it from a labelled widget. The
// tutorial pane is created with `registered` false and stays out of the registry altogether.
Widget Pane(Widget parent, bool registered) {
  Widget pane = XmCreatePulldownMenu(parent, const_cast<char *>("menu"), nullptr, 0);
  if (registered) {
    Register(pane);
    XtAddCallback(pane, XmNdestroyCallback, ForgetItemCb, nullptr);
  }
  return pane;
}

Widget Cascade(Widget parent, Widget pane, long id, size_t mnemonic_at) {
  const char *text = GetMessage(id);
  XmString label = XmStringCreateLocalized(const_cast<char *>(text));
  Widget w = XtVaCreateManagedWidget("menu", xmCascadeButtonWidgetClass, parent, XmNsubMenuId, pane,
                                     XmNlabelString, label, XmNuserData, Id(id), XmNmnemonic,
                                     CoMnemonicFor(parent, text, mnemonic_at), nullptr);
  // The widget holds its own copy of the label.
  XmStringFree(label);
  XtAddEventHandler(w, EnterWindowMask, False, CoQuickHelpEnterHandler, nullptr);
  XtAddEventHandler(w, LeaveWindowMask, False, CoQuickHelpLeaveHandler, nullptr);
  Register(w);
  XtAddCallback(w, XmNdestroyCallback, ForgetItemCb, nullptr);
  return w;
}

/* A command entry: a push button of the given name. */
Widget Entry(Widget pane, long id, const char *name, XtCallbackProc command,
             XtPointer client = nullptr) {
  XmString label = XmStringCreateLocalized(const_cast<char *>(GetMessage(id)));
  Widget w = XtVaCreateManagedWidget(name, xmPushButtonWidgetClass, pane, XmNlabelString, label,
                                     XmNuserData, Id(id), nullptr);
  XmStringFree(label);
  if (command) XtAddCallback(w, XmNactivateCallback, command, client);
  XtAddEventHandler(w, EnterWindowMask, False, CoQuickHelpEnterHandler, nullptr);
  Register(w);
  XtAddCallback(w, XmNdestroyCallback, ForgetItemCb, nullptr);
  return w;
}

void Separator(Widget pane) {
  XtVaCreateManagedWidget("Separator", xmSeparatorWidgetClass, pane, nullptr);
}

Widget Menu(Widget bar, long id, size_t mnemonic_at) {
  Widget pane = Pane(bar, true);
  Widget cascade = Cascade(bar, pane, id, mnemonic_at);
  // A Motif menu bar sets the cascade named by XmNmenuHelpWidget apart at its far end.
  if (id == HELP_MENU) XtVaSetValues(bar, XmNmenuHelpWidget, cascade, nullptr);
  return pane;
}

void RecentEntries(Widget pane) {
  int count = CountRecentProjects();
  if (count <= 0) return;
  Separator(pane);
  for (int i = 0; i < count; ++i) {
    const char *path = GetRecentProject(i);
    if (!path) continue;
    XmString label = XmStringCreateLocalized(const_cast<char *>(path));
    // Stays unregistered: its label is a path, and RelabelMenus would replace it by the catalogue
    // text of ABMENU_LOAD_EXIST.
    Widget w = XtVaCreateManagedWidget("ProjectName", xmPushButtonWidgetClass, pane,
                                       XmNlabelString, label, XmNuserData,
                                       Id(ABMENU_LOAD_EXIST), nullptr);
    XmStringFree(label);
    // Xt stores the bare pointer, so the path string has to live as long as the menu entry.
    XtAddCallback(w, XmNactivateCallback, RecentProjectCb, const_cast<char *>(path));
  }
}

Widget Main() { return GetMainWindow(); }

/* True when a project is current; else the attention box. */
bool NeedProject() {
  // Guard of the project commands, which go on only when it answers true. Without a main window
  // the answer is still false, just without a box.
  if (GetCurrentProject()) return true;
  if (Widget main = Main()) AttentionBox(main, NO_PROJECT_NOW, nullptr, nullptr, nullptr);
  return false;
}

bool NeedDialogs() {
  // Comes first so that the next line can follow the project pointer, and so that a missing
  // project brings up one box and not two.
  if (!NeedProject()) return false;
  if (GetCurrentProject()->Dialogs) return true;
  if (Widget main = Main()) AttentionBox(main, NO_DIALOG_NOW, nullptr, nullptr, nullptr);
  return false;
}

Widget g_language_dialog = nullptr;

void ForgetLanguageDialogCb(Widget w, XtPointer, XtPointer) {
  // An old box can be destroyed after a new one was opened; its callback must not wipe out the
  // pointer to the new one.
  if (w == g_language_dialog) g_language_dialog = nullptr;
}

void CloseLanguageDialog() {
  Widget box = g_language_dialog;
  // Cleared before closing, so that the variable does not name a box that is going away.
  g_language_dialog = nullptr;
  if (box) CloseBoxCb(box, nullptr, nullptr);
}

}  // namespace

// The order of the calls is the order on the screen and in the registry. Client data such as
// Data(1) reaches the command untouched: SourceOptionsCb hands it to GenPrjDialog_Create, while
// BrowserCb and ProjectInfoCb ignore it.
void CreateMainMenus(Widget bar) {
  Widget file = Menu(bar, AB_FILE, 0);
  Entry(file, AB_NEW, "New_Project", NewProjectCb);
  Entry(file, AB_LOAD, "Load_Project", LoadProjectCb);
  Entry(file, AB_CLOSE, "Close_Project", CloseProjectCb);
  Separator(file);
  Entry(file, AB_SAVE, "Save_Project", SaveProjectCb);
  Entry(file, SAVE_AS, "SaveProject", SaveAsCb);
  Entry(file, AB_SAVEQUIT, "Save_and_Quit", SaveAndQuitCb);
  RecentEntries(file);
  Separator(file);
  Entry(file, AB_QUIT, "QuitQuon", QuitCb);

  Widget dialog = Menu(bar, AB_C_DIALOG, 1);
  Entry(dialog, AB_C_CREATE, "Create_Project", NewDialogCb);
  Entry(dialog, AB_C_EDIT, "menu", EditDialogCb);
  Entry(dialog, AB_C_DELETE, "menu", DeleteDialogCb);
  Separator(dialog);
  Entry(dialog, IMPORT_DIALOG, "Import_Dialog", ImportDialogCb);
  Entry(dialog, LINK_DIALOG, "Link_Dialog", LinkDialogCb);

  Widget generate = Menu(bar, AB_GENERATE, 0);
  Entry(generate, AB_G_PROJECT, "Gen_Project", GenPrjMakeCb, Data(1));
  Entry(generate, AB_G_SOURCE, "menu", GenPrjSourceCb);
  Entry(generate, AB_G_MAKEFILE, "menu", MakefileCb);
  Entry(generate, AB_G_EXTERNAL, "menu", ExternalFunctionsCb);
  Entry(generate, AB_G_DOKU, "menu", DocumentationCb);
  Entry(generate, AB_G_RESOURCE, "menu", ResourceFileCb);
  Entry(generate, AB_G_HTML, "menu", HtmlDocCb);

  Widget workbench = Menu(bar, WORKBENCHMAIN, 0);
  Entry(workbench, WB_FUNCTIONS_FUNC, "Workbench", WorkbenchCb, Data(1));
  Entry(workbench, BROWSER, "Browser", BrowserCb, Data(1));
  Entry(workbench, PRJ_INFO_DLG, "ProjectInfo", ProjectInfoCb, Data(1));

  Widget options = Menu(bar, EXTRAMAIN, 1);
  Entry(options, AB_LANGUAGE, "menu", LanguageCb);
  Entry(options, EDIT_PRJ_OPTIONS, "menu", SourceOptionsCb, Data(1));
  Entry(options, AB_OPTIONEN, "Options", ProjectOptionsCb);

  Widget help = Menu(bar, HELP_MENU, 0);
  Entry(help, AB_INFO, "menu", InfoCb);
  Entry(help, AB_VERSION, "menu", VersionCb);
  // The tutorial is a submenu: its pane is a child of the help pane and opens from a cascade that
  // stands between the version entry and the two page entries.
  Widget tutorial = Pane(help, false);
  Cascade(help, tutorial, HELP_TUTORIAL, 0);
  // The page names are string literals, so the pointers kept as client data stay valid.
  Entry(help, HELP_ABOUT_DIALOG, "AboutHelp", HelpPageCb,
        const_cast<char *>("Hautpdialog.html#1468"));
  Entry(help, HELP_CONTENTS, "MainHelp", HelpPageCb, const_cast<char *>("HandbuchTOC.doc.html"));
  Entry(tutorial, HELP_INTRO, "menu", HelpPageCb, const_cast<char *>("Einleitung.html"));
  Entry(tutorial, HELP_FIRST_STEPS, "menu", HelpPageCb, const_cast<char *>("Hello_World.html"));
  Entry(tutorial, HELP_CALLBACKS, "menu", HelpPageCb, const_cast<char *>("Callback_Editor.html"));
  Entry(tutorial, HELP_GENERATE, "menu", HelpPageCb,
        const_cast<char *>("Quellcode_generieren.html"));
  Entry(tutorial, HELP_WIDGETS, "menu", HelpPageCb, const_cast<char *>("Widgets.html"));
}

int GetMenuItemCount(void) { return static_cast<int>(g_items.size()); }

Widget GetMenuItem(int index) {
  return index >= 0 && index < GetMenuItemCount() ? g_items[index] : nullptr;
}

// The new language has to be in force before this runs, which is why LanguageOkCb calls
// SetLanguage first.
void RelabelMenus(void) {
  for (Widget w : g_items) {
    if (!w) continue;
    XtPointer data = nullptr;
    XtVaGetValues(w, XmNuserData, &data, nullptr);
    long id = static_cast<long>(reinterpret_cast<intptr_t>(data));
    /* Panes carry no catalogue id and show no label of their own. */
    if (id == 0) continue;
    const char *text = GetMessage(id);
    XmString label = XmStringCreateLocalized(const_cast<char *>(text));
    XtVaSetValues(w, XmNlabelString, label, XmNmnemonic, CoMnemonicFor(w, text, 0), nullptr);
    XmStringFree(label);
  }
  RelabelMainWindow();
  HelpBrowser_Relabel();
}

/* ---- language chooser ----------------------------------------------------- */

const std::string &GetLanguageSlot(int index) {
  // A reference is returned, so the empty answer must outlive the call.
  static const std::string none;
  return index >= 0 && index < LANGUAGE_SLOTS ? g_languages[index] : none;
}

void LanguageCb(Widget, XtPointer, XtPointer) {
  // Without a main window this does nothing and no box is created, so the window is not left
  // insensitive with no box to end that state.
  SetMainWindowInsensitive();
  LanguageDialog_Create();
}

Widget LanguageDialog_Create(void) {
  // The first missing name ends the loop, and the slots from there on keep their text: if the
  // first call gets just one name, slot 1 still reads Deutsch.
  for (int i = 0; i < LANGUAGE_SLOTS; ++i) {
    char *name = GetLanguageName(i);
    if (!name) break;
    g_languages[i] = name;
    // The name belongs to the caller, so it is freed once the table has its copy.
    DbgFree(name, __FILE__, __LINE__);
  }
  Widget main = Main();
  if (!main) return nullptr;
  // Closes an earlier chooser first, so that g_language_dialog can stand for the one open box.
  CloseLanguageDialog();
  XmString items[LANGUAGE_SLOTS];
  // All ten slots become list items, the empty ones as blank lines; LanguageOkCb takes a blank
  // choice as no change.
  for (int i = 0; i < LANGUAGE_SLOTS; ++i)
    items[i] = XmStringCreateLocalized(const_cast<char *>(g_languages[i].c_str()));
  // The order is tied to the indices used below: texts[0] is the OK label and texts[5] the title.
  long ids[6] = {OK, CANCEL, HELP, LIST_LABEL, SELECTION, SELECT_LANG_TITLE};
  XmString texts[6];
  for (int i = 0; i < 6; ++i) texts[i] = XmStringCreateLocalized(const_cast<char *>(GetMessage(ids[i])));
  Arg args[10];
  Cardinal n = 0;
  // XtSetArg is a macro that uses its first argument twice, so n is advanced in a statement of its
  // own.
  XtSetArg(args[n], XmNlistItems, items); n++;
  XtSetArg(args[n], XmNlistItemCount, LANGUAGE_SLOTS); n++;
  XtSetArg(args[n], XmNokLabelString, texts[0]); n++;
  XtSetArg(args[n], XmNcancelLabelString, texts[1]); n++;
  XtSetArg(args[n], XmNhelpLabelString, texts[2]); n++;
  XtSetArg(args[n], XmNlistLabelString, texts[3]); n++;
  XtSetArg(args[n], XmNselectionLabelString, texts[4]); n++;
  XtSetArg(args[n], XmNdialogTitle, texts[5]); n++;
  XtSetArg(args[n], XmNtextAccelerators, BoxTextAccelerators());
  n++;
  Widget box = XmCreateSelectionDialog(main, const_cast<char *>("Selection"), args, n);
  for (XmString s : items) XmStringFree(s);
  for (XmString s : texts) XmStringFree(s);
  XtAddCallback(box, XmNokCallback, LanguageOkCb, nullptr);
  XtAddCallback(box, XmNcancelCallback, LanguageCancelCb, nullptr);
  XtAddCallback(box, XmNhelpCallback, HelpPageCb, const_cast<char *>("Hautpdialog.html#1232"));
  XtAddCallback(box, XmNdestroyCallback, ForgetLanguageDialogCb, nullptr);
  /* Closed by the window manager: as Cancel, so that the main window does
     not stay insensitive. */
  SetDeleteWindowCb(box, XtParent(box), LanguageCancelCb);
  // Apply gets no callback here, so its button is taken off the box.
  if (Widget apply = XmSelectionBoxGetChild(box, XmDIALOG_APPLY_BUTTON)) XtUnmanageChild(apply);
  g_language_dialog = box;
  XtManageChild(box);
  return box;
}

void LanguageOkCb(Widget w, XtPointer, XtPointer call) {
  auto *cbs = static_cast<XmSelectionBoxCallbackStruct *>(call);
  // The value from the callback is preferred; without one the text is read from the widget itself.
  std::string chosen = cbs && cbs->value ? XmStringPlainText(cbs->value)
                                           : XmStringResourceText(w, XmNtextString);
  if (!chosen.empty()) {
    for (int i = 0; i < LANGUAGE_SLOTS; ++i) {
      // The match is exact, so typed text that is no language name changes nothing and just closes
      // the box.
      if (g_languages[i] != chosen) continue;
      SetLanguage(i);
      if (PrjRec *prj = GetCurrentProject())
        if (prj->Options) prj->Options->ILan = i + 1;
      RelabelMenus();
      break;
    }
  }
  CloseLanguageDialog();
  SetMainWindowSensitive();
}

void LanguageCancelCb(Widget, XtPointer, XtPointer) {
  CloseLanguageDialog();
  SetMainWindowSensitive();
}

/* ---- dispatch commands -------------------------------------------------- */

void NewDialogCb(Widget, XtPointer, XtPointer) {
  if (NeedProject()) DialogOptions_Create(Main(), nullptr, 0);
}

void EditDialogCb(Widget, XtPointer, XtPointer) {
  if (NeedDialogs()) EditDialogPicker_Create(Main());
}

void DeleteDialogCb(Widget, XtPointer, XtPointer) {
  if (NeedDialogs()) DeleteDialogPicker_Create(Main());
}

// Unlike LinkDialogCb this opens its box without asking for a current project.
void ImportDialogCb(Widget, XtPointer, XtPointer) { DialogImport_Create(Main()); }

void LinkDialogCb(Widget, XtPointer, XtPointer) {
  if (NeedProject()) ReferenceDialog_Create(Main(), GetCurrentProject());
}

void ExternalFunctionsCb(Widget, XtPointer, XtPointer) {
  if (NeedProject()) GenCallbackFile_Create(Main());
}

void DocumentationCb(Widget, XtPointer, XtPointer) {
  if (NeedProject()) Gen_Doku(GetCurrentProject());
}

void ResourceFileCb(Widget, XtPointer, XtPointer) {
  if (NeedProject()) GenResourceDialog_Create(Main(), GetCurrentProject());
}

void HtmlDocCb(Widget, XtPointer, XtPointer) {
  if (NeedProject()) GenHtmlDialog_Create(Main());
}

void BrowserCb(Widget, XtPointer, XtPointer) {
  if (NeedProject()) OpenObjectBrowser(GetCurrentProject());
}

void ProjectInfoCb(Widget, XtPointer, XtPointer) {
  if (NeedProject()) ProjectInfo_Create(Main(), GetCurrentProject());
}

void SourceOptionsCb(Widget, XtPointer client, XtPointer) {
  if (NeedProject()) GenPrjDialog_Create(Main(), client);
}

void ProjectOptionsCb(Widget w, XtPointer, XtPointer) {
  if (GetCurrentProject()) {
    ProjectOptions_Create(Main());
    return;
  }
  // A call without a widget falls back to the main window; with neither there is no box.
  Widget over = w ? w : Main();
  if (over) InfoBox(over, AB_OPTION_LOAD, nullptr, nullptr, nullptr);
}

void InfoCb(Widget, XtPointer, XtPointer) { ProductInfo_Create(Main()); }

void VersionCb(Widget, XtPointer, XtPointer) { VersionBox_Create(Main()); }

/* ---- small callbacks ------------------------------------------------------ */

void NormalCursorCb(Widget, XtPointer widget, XtPointer) {
  if (widget) SetNormalCursor(static_cast<Widget>(widget));
}

void ShowHelpText(Widget, XtPointer file, XtPointer) {
  HelpTextWindow(Main(), static_cast<const char *>(file), 1);
}

void HelpTextCb(Widget w, XtPointer file, XtPointer) {
  HelpTextWindow(w ? XtParent(w) : Main(), static_cast<const char *>(file), 1);
}

void HtmlHelpCb(Widget w, XtPointer page, XtPointer) {
  ShowHelpPage(static_cast<const char *>(page), nullptr, w);
}

void RaiseClientWindowCb(Widget, XtPointer widget, XtPointer) {
  Widget target = static_cast<Widget>(widget);
  // XtWindow has no window to give before the widget is realized, so an unrealized one is passed
  // over.
  if (target && XtIsRealized(target)) XMapRaised(XtDisplay(target), XtWindow(target));
}
