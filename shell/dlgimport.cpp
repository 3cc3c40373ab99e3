/*
 * Imports dialogs from another project file into the current one, and clears name clashes for an
 * import or for a pasted object. A file box reads the dialog names, and the import window lists
 * them. Import then reads the whole file, keeps the selected dialogs with the functions their
 * callbacks mention, and gathers each name the target already has. Clashes are renamed by rule or
 * by the user, one at a time, until none is left and the dialogs and functions move into the
 * target. One ImportRec carries this work through the callbacks; finishing or cancelling frees it,
 * so no callback may use it afterwards.
 */
#include "shell/dlgimport.h"

#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/fitting.h"
#include "foundation/msgbox.h"
#include "foundation/quickhelp.h"
#include "foundation/texthelp.h"
#include "foundation/uihelpers.h"
#include "foundation/windows.h"
#include "model/codewriter.h"
#include "model/defaults.h"
#include "model/delete.h"
#include "model/destroy.h"
#include "model/modelhelpers.h"
#include "model/namecheck.h"
#include "model/prjfile.h"
#include "model/project.h"
#include "model/saveload.h"
#include "model/traverse.h"
#include "model/visitors.h"
#include "shell/funcstore.h"
#include "shell/helppages.h"
#include "shell/prjload.h"
#include "shell/thumbnails.h"
#include "shell/workbench.h"

#include <Xm/DialogS.h>
#include <Xm/FileSB.h>
#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/Separator.h>
#include <Xm/TextF.h>
#include <Xm/XQuon.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

/* ---- the import's state ------------------------------------------------- */

enum ImportState { IMPORT_NONE, IMPORT_CHOOSING, IMPORT_WINDOW };
// Moves from none to choosing when the first file box opens, then to window once the import window
// exists. Choosing another project from the import window leaves it at window, and this is how the
// file box callbacks tell the two cases apart.
ImportState g_state = IMPORT_NONE;
Widget g_window = nullptr; /* the import window's shell */
// One-shot latch of the Import button: set when the window opens, cleared by a press, and set
// again by StartImport only where it stops before any dialog is taken over.
int g_import_guard = 0;
// One-shot latch shared by the window's Close button and by the two buttons of the clash report
// that go on with the import. Once one of them has run, the record may be freed, so a second press
// must do nothing.
int g_close_guard = 0;

// Xt may run destroy callbacks later than the XtDestroyWidget call. The comparison keeps the end
// of an old shell from clearing the pointer to a newer one.
void ForgetWindowCb(Widget w, XtPointer, XtPointer) {
  if (w == g_window) {
    g_window = nullptr;
    if (g_state == IMPORT_WINDOW) g_state = IMPORT_NONE;
  }
}

void CloseWindow() {
  // The globals are cleared before the shell is destroyed, so ForgetWindowCb finds no match and
  // leaves the state alone. It works without a window too, and then only resets the state.
  Widget shell = g_window;
  g_window = nullptr;
  g_state = IMPORT_NONE;
  if (shell) XtDestroyWidget(shell);
}

// The caller owns the returned string and must free it with XmStringFree.
XmString Label(long id) { return XmStringCreateLocalized(const_cast<char *>(GetMessage(id))); }


// Yields an empty string when no name can be taken from the text; callers treat that as a function
// to skip.
std::string FuncName(char *text) {
  OwnedText name(GetFuncName(text));
  return name ? name.get() : "";
}

/* ---- records ------------------------------------------------------------ */

void FreeClashes(ImportClash *clash) {
  // Only the clash records are freed. The widgets, menus, dialogs and text slots they point to
  // belong to others.
  while (clash) {
    ImportClash *next = clash->Next;
    DBG_FREE(clash);
    clash = next;
  }
}

ImportClash *NewClash(int kind) {
  ImportClash *clash = DBG_NEW(ImportClash);
  clash->Kind = kind;
  return clash;
}

/* Takes the clash out of the list that holds it and frees it. */
bool DropClash(ImportClash **head, ImportClash *clash) {
  // Walks the links rather than the records, so the first clash and a later one are unlinked in
  // the same way.
  for (ImportClash **link = head; *link; link = &(*link)->Next)
    if (*link == clash) {
      *link = clash->Next;
      DBG_FREE(clash);
      return true;
    }
  // False tells ApplyClashName that the clash stands in another list.
  return false;
}

/* ---- collecting the functions a dialog uses ----------------------------- */

/* Collects each not yet taken function of the loaded project whose name
   stands in the text as a whole identifier. */
void CollectFromText(ImportRec *rec, const char *text) {
  // Two indexes are at work: i counts the loaded project's functions, n the collected ones. If
  // function 3 is the first one found, its copy goes to slot 0 and Taken[3] is set. As Taken
  // admits each function once, n stays below the loaded FuncCount for which the arrays were sized.
  PrjRec *loaded = rec->Loaded;
  if (!text || !*text || !loaded || !rec->FuncTexts) return;
  for (int i = 0; i < loaded->FuncCount; i++) {
    if (rec->Taken[i] || !loaded->FuncCode[i]) continue;
    std::string name = FuncName(loaded->FuncCode[i]);
    if (name.empty() || !CodeFindIdentifier(text, name.c_str())) continue;
    int n = rec->FuncCount++;
    // The texts are copied because renaming changes them and because the loaded project is freed
    // on its own.
    rec->FuncTexts[n] = DBG_STRDUP(loaded->FuncCode[i]);
    rec->FuncKinds[n] = loaded->Func_IE ? loaded->Func_IE[i] : 0;
    const char *doc = loaded->FuncDoku ? loaded->FuncDoku[i] : nullptr;
    rec->FuncDocs[n] = doc ? DBG_STRDUP(doc) : nullptr;
    rec->Taken[i] = 1;
  }
}

// Takes a whole sibling list and descends into the children. Only callback code and external
// callback names are searched here; functions used as event handlers are picked up in
// FinishImport.
void CollectFromWidgets(ImportRec *rec, WidRec *w) {
  for (; w; w = w->Next) {
    for (CbRec *cb = w->Callbacks; cb; cb = cb->Next) {
      CollectFromText(rec, cb->Code);
      // An external callback is a function known by its name alone, so the name itself counts as a
      // use.
      if (cb->ExternCb) CollectFromText(rec, cb->Name);
    }
    CollectFromWidgets(rec, w->Children);
  }
}

void CollectFromContainers(ImportRec *rec, CtRec *ct) {
  for (; ct; ct = ct->Next) {
    CollectFromContainers(rec, ct->Subs);
    CollectFromWidgets(rec, ct->Widgets);
    if (ct->Self) CollectFromWidgets(rec, ct->Self);
    if (ct->Frame) CollectFromWidgets(rec, ct->Frame);
  }
}

/* The containers after the first are reached through the first's Next
   link; a container's own and frame widget stand alone. */
void CollectDialogFunctions(ImportRec *rec, DlgRec *dlg) {
  if (dlg->Popup) CollectFromWidgets(rec, dlg->Popup->Items);
  if (dlg->MenuBar) CollectFromWidgets(rec, dlg->MenuBar->Items);
  CollectFromContainers(rec, dlg->Containers);
}

// Sized for the worst case, in which the dialogs use every function of the loaded project. With no
// functions the arrays stay null, which CollectFromText and StartImport test for.
void AllocateFunctionArrays(ImportRec *rec) {
  int n = rec->Loaded ? rec->Loaded->FuncCount : 0;
  rec->FuncCount = 0;
  if (n <= 0) return;
  rec->FuncTexts = static_cast<char **>(DbgMalloc(n * sizeof(char *), __FILE__, __LINE__));
  rec->FuncKinds = static_cast<int32_t *>(DbgMalloc(n * sizeof(int32_t), __FILE__, __LINE__));
  rec->FuncDocs = static_cast<char **>(DbgMalloc(n * sizeof(char *), __FILE__, __LINE__));
  // CollectFromText reads these flags before anything here sets them, so the collection counts on
  // the memory being zeroed.
  rec->Taken = static_cast<int32_t *>(DbgMalloc(n * sizeof(int32_t), __FILE__, __LINE__));
}

/* ---- names inside the import -------------------------------------------- */

/* onEach hook: result 1 when an identifier below equals text1. */
void NameInTreeHook(StepVisitor *v) {
  const char *id = nullptr;
  switch (v->level) {
    case TRAV_LEVEL_DIALOG: id = v->dialog->Name; break;
    case TRAV_LEVEL_WIDGET: id = v->widget->ID; break;
    case TRAV_LEVEL_CALLBACK: id = v->callback->Name; break;
    case TRAV_LEVEL_MENU: id = v->menu->ID; break;
    default: break;
  }
  // Setting stop ends the walk at the first match, as one use is enough to make the name taken.
  if (id && v->text1 && strcmp(id, v->text1) == 0) {
    v->result = 1;
    v->stop = 1;
  }
}

// False at once in an ordinary import, where neither paste field is set and the chosen dialogs are
// searched instead.
bool NameInPastedObject(ImportRec *rec, const char *name) {
  if (!rec->PasteContainer && !rec->PasteMenu) return false;
  StepVisitor *v = TravCreate(TRAV_ALL);
  v->onEach = NameInTreeHook;
  v->text1 = const_cast<char *>(name);
  int found = rec->PasteContainer ? TravContainer(rec->PasteContainer, v) : 0;
  if (!found && rec->PasteMenu) found = TravMenu(rec->PasteMenu, v);
  TravFree(v);
  return found != 0;
}

/* onWidget hook: renames the widget's event handlers text1 to text2. */
void RenameHandlerHook(StepVisitor *v) {
  RenameWidgetEventHandler(v->widget, v->text1, v->text2);
}

/* ---- windows -------------------------------------------------------------- */

Widget DialogShell(Widget parent, const char *title, Dimension width, Dimension height,
                   Widget *form, Boolean noResize) {
  // The form is left unmanaged. Managing the child of a Motif dialog shell pops it up, so callers
  // add all their widgets first and manage the form last.
  Widget shell = XtVaCreatePopupShell("form_Dialog", xmDialogShellWidgetClass, parent, XmNtitle,
                                      title, XmNwidth, width, XmNheight, height, nullptr);
  *form = XtVaCreateWidget("form", xmFormWidgetClass, shell, XmNwidth, width, XmNheight, height,
                           XmNautoUnmanage, False, XmNdialogStyle,
                           XmDIALOG_FULL_APPLICATION_MODAL, XmNnoResize, noResize, nullptr);
  return shell;
}

Widget Button(Widget form, long id, Position x, Position y, Dimension w, Dimension h) {
  XmString text = Label(id);
  Widget b = XtVaCreateManagedWidget("pushButton", xmPushButtonWidgetClass, form,
                                     XmNlabelString, text, XmNx, x, XmNy, y, XmNwidth, w,
                                     XmNheight, h, nullptr);
  // Motif widgets keep their own copy of a label string, so this one can go at once.
  XmStringFree(text);
  return b;
}

Widget QuickHelpLine(Widget form, Position y) {
  return XtVaCreateManagedWidget(
      "textField", xmTextFieldWidgetClass, form, XmNx, 0, XmNy, y, XmNleftAttachment,
      XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM,
      XmNeditable, False, XmNcursorPositionVisible, False, XmNmaxLength, 256, nullptr);
}

Widget Separator(Widget form, Position y, Dimension width) {
  return XtVaCreateManagedWidget("separator1", xmSeparatorWidgetClass, form, XmNx, 0, XmNy, y,
                                 XmNwidth, width, XmNmargin, 0, nullptr);
}

/* The status of a read as the attention box's message. */
long ReadFailureMessage(int status) {
  long id = ReadStatusMessageId(status);
  return id >= 0 ? id : AB_INTERN_ERROR;
}

/* ---- the project file box ------------------------------------------------ */

void ImportFileCancelCb(Widget w, XtPointer, XtPointer) {
  // Also runs for the window manager's close. Only while the first project is being chosen does it
  // end the import and release the auto-save lock; with the import window open, state and lock
  // stay until FreeImportRec.
  QCloseDialog(w);
  if (g_state == IMPORT_CHOOSING) {
    g_state = IMPORT_NONE;
    SetAutoSaveLocked(0);
  }
}

void ImportFileOkCb(Widget w, XtPointer client, XtPointer) {
  // Null when the box was opened for a first choice; ImportWindow_Create below then fills it in.
  auto *rec = static_cast<ImportRec *>(client);
  std::string dir;
  XmString dirString = nullptr;
  XtVaGetValues(w, XmNdirectory, &dirString, nullptr);
  if (dirString) {
    dir = XmStringPlainText(dirString);
    XmStringFree(dirString);
  }
  std::string selection = TextFieldText(XmFileSelectionBoxGetChild(w, XmDIALOG_TEXT));
  // Stored before the file is read, so the next box starts in this directory even if the read
  // fails.
  StoreDefault("ImportDir", 1, dir.c_str());

  /* A selection that names its directory is read where it points, so that
     the names listed and the dialogs read at Import come from one file;
     else the file part is read in the box's directory. */
  const char *file = PathBaseName(selection.c_str());
  // With the directory "/work/", the selection "/other/a.prj" is read as it stands, while "a.prj"
  // becomes "/work/a.prj". An empty selection leaves the directory alone as the path.
  std::string path = !selection.empty() && selection[0] == '/'
                         ? selection
                         : dir + (file ? file : "");
  PrjRec *probe = DBG_NEW(PrjRec);
  // This read only serves the list of names and proves the file readable; StartImport reads the
  // project in full later.
  int status = LoadProject(nullptr, path.c_str(), probe, LOAD_NAMES, 1);
  if (status != LOAD_READ) {
    DiscardProject(probe);
    EditorAttentionBox(w, static_cast<int>(ReadFailureMessage(status)), nullptr, nullptr,
                       nullptr, nullptr);
    // The file box stays open under the message, so another file can be chosen.
    return;
  }
  // Creating the window moves the state to IMPORT_WINDOW, so a later choice with the same record
  // refills the list instead of opening a second window.
  if (g_state == IMPORT_CHOOSING) {
    if (Widget main = GetMainWindow()) ImportWindow_Create(main, &rec);
  }
  if (rec) {
    ClearList(rec->List);
    for (int i = 0; i < GetDialogNameCount(); i++)
      if (const char *name = GetDialogName(i)) QListAddItem(rec->List, const_cast<char *>(name));
    // Kept in step with the list: StartImport looks for the selected titles in the file named
    // here.
    DBG_REPLACE(&rec->Path, path.c_str());
  }
  QCloseDialog(w);
}

/* ---- the import window ---------------------------------------------------- */

void ImportButtonCb(Widget, XtPointer client, XtPointer) {
  // Stays cleared while clashes are being resolved, so the same record cannot be started twice.
  if (!g_import_guard) return;
  g_import_guard = 0;
  StartImport(static_cast<ImportRec *>(client));
}

void SelectAllCb(Widget, XtPointer client, XtPointer) {
  QListSelectAll(static_cast<ImportRec *>(client)->List);
}

void ProjectButtonCb(Widget, XtPointer client, XtPointer) {
  SelectImportProject(GetMainWindow(), static_cast<ImportRec *>(client));
}

void CloseButtonCb(Widget, XtPointer client, XtPointer) {
  if (!g_close_guard) return;
  g_close_guard = 0;
  // Frees the record that the other callbacks of this window hold, hence the latch above.
  CancelImport(static_cast<ImportRec *>(client));
}

// After a failed read the user is sent back to the file box with the same record, and the import
// window stays open behind it.
void ReadFailedCb(Widget w, XtPointer client, XtPointer) {
  QCloseDialog(w);
  SelectImportProject(GetMainWindow(), static_cast<ImportRec *>(client));
}

/* ---- the clash report ------------------------------------------------------ */

/* The letter i, 11 by 24 pixels, one bit a pixel, rows of two bytes. */
const unsigned char kInfoBits[] = {
    0x00, 0x00, 0x00, 0x00, 0x70, 0x00, 0x70, 0x00, 0x70, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x7c, 0x00, 0x7c, 0x00, 0x70, 0x00, 0x70, 0x00, 0x70, 0x00, 0x70, 0x00,
    0x70, 0x00, 0x70, 0x00, 0x70, 0x00, 0x70, 0x00, 0x70, 0x00, 0x70, 0x00, 0xfc, 0x01,
    0xfc, 0x01, 0x00, 0x00, 0x00, 0x00};

void FreePixmapCb(Widget w, XtPointer pixmap, XtPointer) {
  // The pixmap is an X server resource that the button does not free. Its id travels in the client
  // pointer, hence the cast through an integer.
  XFreePixmap(XtDisplay(w), static_cast<Pixmap>(reinterpret_cast<uintptr_t>(pixmap)));
}

// The report is not closed here. Created over the import window, it is a popup child of that shell
// and goes when CloseWindow destroys it.
void AutomaticCb(Widget, XtPointer client, XtPointer) {
  if (!g_close_guard) return;
  g_close_guard = 0;
  auto *rec = static_cast<ImportRec *>(client);
  rec->Automatic = 1;
  // With Automatic set, this call renames every clash and finishes the import before it returns,
  // so rec is not to be used after it.
  ContinueImport(rec);
}

void UserDefinesCb(Widget, XtPointer client, XtPointer) {
  if (!g_close_guard) return;
  g_close_guard = 0;
  auto *rec = static_cast<ImportRec *>(client);
  rec->Automatic = 0;
  ContinueImport(rec);
}

// Needs no latch: the box is closed first, and the record is freed with the rest of the import.
void CancelReportCb(Widget w, XtPointer client, XtPointer) {
  QCloseDialog(w);
  CancelImport(static_cast<ImportRec *>(client));
}

void ClashHelpCb(Widget w, XtPointer, XtPointer) {
  ShowHelpPage("Templates.html", "#1395", XtParent(w));
}

/* ---- the clash name window ------------------------------------------------ */

Widget g_name_field = nullptr;

void ForgetNameFieldCb(Widget w, XtPointer, XtPointer) {
  // Closing one name box can be followed at once by the next one, which sets g_name_field anew.
  // The comparison keeps the late destruction of the old field from clearing the new pointer.
  if (w == g_name_field) g_name_field = nullptr;
}

void ClashNameOkCb(Widget w, XtPointer client, XtPointer) {
  auto *rec = static_cast<ImportRec *>(client);
  std::string name = TextFieldText(g_name_field);
  // An empty name, one that is no C identifier or one already in use leaves the box open with the
  // text as typed.
  if (name.empty() || !ApplyClashName(rec, name.c_str())) return;
  QCloseDialog(w);
  // The box is closed before going on, because this may open the next name box or finish the
  // import and free rec.
  ContinueImport(rec);
}

void ClashNameCancelCb(Widget w, XtPointer client, XtPointer) {
  QCloseDialog(w);
  CancelImport(static_cast<ImportRec *>(client));
}

void FocusOnExposeCb(Widget w, XtPointer, XEvent *event, Boolean *) {
  // Keyboard focus can only be given to a field that is visible, so it is set when the field is
  // exposed.
  if (event->type == Expose) XmProcessTraversal(w, XmTRAVERSE_CURRENT);
}

/* ---- the paste's rename ---------------------------------------------------- */

struct PasteHook {
  // The hook and data are the caller's own. The hook may be null, and renames are counted all the
  // same.
  ImportRenameHook hook;
  void *data;
  int renames;
};

}  // namespace

/* ---- the import ------------------------------------------------------------ */

Widget GetImportWindow(void) { return g_window; }

void DialogImport_Create(Widget parent) {
  SetAutoSaveLocked(1);
  // A file box for a first choice is open already, and its callbacks will settle the state.
  if (g_state == IMPORT_CHOOSING) return;
  if (g_state == IMPORT_WINDOW && g_window) {
    // Only one import runs at a time; asking again brings its window to the front.
    if (XtIsRealized(g_window)) XRaiseWindow(XtDisplay(g_window), XtWindow(g_window));
    return;
  }
  if (!GetCurrentProject()) {
    if (Widget main = GetMainWindow()) AttentionBox(main, NO_PROJECT_NOW, nullptr, nullptr, nullptr);
    return;
  }
  // Set before the box appears, because its callbacks act on this state.
  g_state = IMPORT_CHOOSING;
  SelectImportProject(parent, nullptr);
}

// A null record means a first choice, where OK still has to create the import window. With a
// record, OK refills that record's list.
Widget SelectImportProject(Widget parent, ImportRec *rec) {
  Widget main = GetMainWindow();
  if (!main) main = parent;
  if (!main) return nullptr;
  FileBoxArgs args;
  XmString title = Label(ICON_IMPORT);
  XmString mask = XmStringCreateLocalized(const_cast<char *>("*.prj"));
  args.Add(XmNdialogTitle, reinterpret_cast<XtArgVal>(title));
  args.Add(XmNpattern, reinterpret_cast<XtArgVal>(mask));
  args.Add(XmNwidth, ScaleSize(300));
  args.Add(XmNheight, ScaleSize(300));
  args.Add(XmNdialogStyle, XmDIALOG_FULL_APPLICATION_MODAL);
  OwnedText start(GetDefaultText("ImportDir"));
  XmString dir = nullptr;
  // Without a stored directory the argument is left out, and the file box starts where Motif puts
  // it.
  if (start && *start) {
    dir = XmStringCreateLocalized(start.get());
    args.Add(XmNdirectory, reinterpret_cast<XtArgVal>(dir));
  }
  Widget box = XmCreateFileSelectionDialog(main, const_cast<char *>("Select_Project"), args.args(),
                                           args.count());
  XmStringFree(title);
  XmStringFree(mask);
  if (dir) XmStringFree(dir);
  XtAddCallback(box, XmNokCallback, ImportFileOkCb, rec);
  XtAddCallback(box, XmNcancelCallback, ImportFileCancelCb, rec);
  XtAddCallback(box, XmNhelpCallback, HelpPageCb, const_cast<char *>("Templates.html#1040"));
  // Closing through the window manager must count as Cancel. Otherwise the state would stay at
  // choosing and DialogImport_Create would return early from then on.
  QAddDeleteWindowCallback(box, ImportFileCancelCb, rec);
  XtManageChild(box);
  return box;
}

// The new record is handed back through where and is also the client data of the window's buttons.
// It lives until FinishImport or CancelImport frees it.
Widget ImportWindow_Create(Widget parent, ImportRec **where) {
  if (!parent || !where) return nullptr;
  Widget form = nullptr;
  Widget shell = DialogShell(parent, "Dialog Import", 452, 491, &form, False);
  ImportRec *rec = DBG_NEW(ImportRec);
  // The project against which names are checked and to which functions are added, fixed when the
  // window opens.
  rec->Target = GetCurrentProject();
  *where = rec;

  XmString text = Label(DLG_IMPORT_HEADLINE);
  XtVaCreateManagedWidget("header", xmLabelWidgetClass, form, XmNx, 22, XmNy, 12,
                          XmNlabelString, text, XmNalignment, XmALIGNMENT_END, nullptr);
  XmStringFree(text);
  Arg args[4];
  Cardinal n = 0;
  XtSetArg(args[n], XmNselectionPolicy, XmMULTIPLE_SELECT), n++;
  XtSetArg(args[n], XmNlistSizePolicy, XmCONSTANT), n++;
  rec->List = XmCreateScrolledList(form, const_cast<char *>("list"), args, n);
  // XmCreateScrolledList returns the list itself. Its parent is the scrolled window, which is the
  // child of the form and so takes position and attachments.
  XtVaSetValues(XtParent(rec->List), XmNx, 20, XmNy, 48, XmNwidth, 412, XmNheight, 324,
                XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 20, XmNrightAttachment,
                XmATTACH_FORM, XmNrightOffset, 20, XmNtopAttachment, XmATTACH_FORM,
                XmNtopOffset, 48, nullptr);
  XtManageChild(rec->List);
  Separator(form, 394, 452);
  Widget import = Button(form, DLG_IMPORT_IMPORT, 20, 408, 88, 36);
  Widget all = Button(form, DLG_IMPORT_ALL, 132, 408, 88, 36);
  Widget project = Button(form, DLG_IMPORT_FSB, 242, 408, 88, 36);
  Widget close = Button(form, CLOSE_WINDOW, 348, 408, 84, 36);
  XtVaSetValues(close, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 20, nullptr);
  Widget line = QuickHelpLine(form, 458);
  Widget row[] = {import, all, project, close};
  WidenFixedForm(form, FitRowToLabels(row, 4));

  AddCatalogueQuickHelp(form, EMPTY, line);
  AddCatalogueQuickHelp(rec->List, DLG_LIST_QH, line);
  AddCatalogueQuickHelp(import, DLG_IMPORT_QH, line);
  AddCatalogueQuickHelp(project, DLG_IMFSB_QH, line);
  AddCatalogueQuickHelp(close, DLG_CLOSE_QH, line);

  XtAddCallback(import, XmNactivateCallback, ImportButtonCb, rec);
  XtAddCallback(all, XmNactivateCallback, SelectAllCb, rec);
  XtAddCallback(project, XmNactivateCallback, ProjectButtonCb, rec);
  XtAddCallback(close, XmNactivateCallback, CloseButtonCb, rec);
  QAddDeleteWindowCallback(form, CloseButtonCb, rec);
  // Covers a shell destroyed by other means than CloseWindow, for example together with its
  // parent.
  XtAddCallback(shell, XmNdestroyCallback, ForgetWindowCb, nullptr);

  // Both latches are armed anew for each window, as the previous import may have left them
  // cleared.
  g_import_guard = 1;
  g_close_guard = 1;
  g_window = shell;
  g_state = IMPORT_WINDOW;
  XtManageChild(form);
  return form;
}

void StartImport(ImportRec *rec) {
  if (!rec) return;
  char **selected = QListGetSelectedItems(rec->List);
  std::vector<std::string> titles;
  // The selection is a null-terminated array whose strings and block both belong to the caller.
  // The titles are copied and everything is freed before any return.
  for (char **s = selected; s && *s; ++s) {
    titles.push_back(*s);
    free(*s);
  }
  free(selected);
  if (titles.empty()) {
    // Nothing is selected, so the button must work again.
    g_import_guard = 1;
    return;
  }

  PrjRec *loaded = DBG_NEW(PrjRec);
  int status = rec->Path ? LoadProject(nullptr, rec->Path, loaded, LOAD_ALL, 1) : LOAD_CANNOT_OPEN;
  if (status != LOAD_READ) {
    // Loaded has not been set in the record yet, so this partial project has no other owner.
    DiscardProject(loaded);
    Widget over = g_window ? g_window : GetMainWindow();
    if (over)
      EditorAttentionBox(over, static_cast<int>(ReadFailureMessage(status)), ReadFailedCb,
                         ReadFailedCb, nullptr, rec);
    // The window outlives the failed read, and Import may be pressed again, perhaps with another
    // file.
    g_import_guard = 1;
    return;
  }
  rec->Loaded = loaded;

  auto chosenTitle = [&](const DlgRec *d) {
    for (const std::string &t : titles)
      if (d->Title && t == d->Title) return true;
    return false;
  };
  for (bool removed = true; removed;) {
    removed = false;
    for (DlgRec *d = loaded->Dialogs; d; d = d->Next)
      if (!chosenTitle(d)) {
        // Removal changes the list being walked, so the search starts over from the head until a
        // full pass removes nothing.
        RemoveDialog(loaded, d);
        removed = true;
        break;
      }
  }
  // A target that has a main dialog keeps it: the imported ones lose the mark.
  if (HasMainDialog(rec->Target))
    for (DlgRec *d = loaded->Dialogs; d; d = d->Next) d->Main = 0;

  /* The chosen list, at most as many as were selected; a further dialog of
     an equal title stays behind and goes with the loaded project. */
  ImportDlgNode **tail = &rec->Chosen;
  size_t count = 0;
  DlgRec *d = loaded->Dialogs;
  while (d && count < titles.size()) {
    DlgRec *next = d->Next;
    ImportDlgNode *node = DBG_NEW(ImportDlgNode);
    node->Dlg = d;
    // Cut loose from the loaded project's list: from here on the node holds the dialog, which is
    // later handed to the target or freed.
    d->Next = nullptr;
    *tail = node;
    tail = &node->Next;
    count++;
    d = next;
  }
  // What remains of the list, null if all were taken, is removed so that only chosen dialogs
  // survive.
  loaded->Dialogs = d;
  while (loaded->Dialogs) RemoveDialog(loaded, loaded->Dialogs);

  // Functions are collected before clashes, since CollectFunctionClashes checks the copied texts.
  AllocateFunctionArrays(rec);
  if (rec->FuncTexts)
    for (ImportDlgNode *node = rec->Chosen; node; node = node->Next)
      CollectDialogFunctions(rec, node->Dlg);

  rec->FuncClashes = CollectFunctionClashes(rec);
  int clashes = 0;
  for (ImportClash *c = rec->FuncClashes; c; c = c->Next) clashes++;
  for (ImportDlgNode *node = rec->Chosen; node; node = node->Next) {
    node->Dlg->Next = nullptr;
    node->Clashes = CollectDialogClashes(node->Dlg, rec);
    for (ImportClash *c = node->Clashes; c; c = c->Next) clashes++;
  }
  // The number shown in the report. It is not lowered as clashes are resolved.
  rec->ClashCount = clashes;
  if (clashes == 0)
    FinishImport(rec);
  else
    ShowImportErrorBox(rec);
}

void FinishImport(ImportRec *rec) {
  if (!rec) return;
  PrjRec *target = rec->Target;
  // Each node leaves the list before its dialog is handed on, so FreeImportRec finds no dialog
  // that the target now has.
  while (ImportDlgNode *node = rec->Chosen) {
    rec->Chosen = node->Next;
    FreeClashes(node->Clashes);
    if (AddDialog(node->Dlg))
      CreateDialogThumbnail(node->Dlg);
    else
      FreeDialog(node->Dlg);
    // Only the node goes: by now the dialog has been added to the target or freed.
    DBG_FREE(node);
  }
  auto addFunction = [&](const char *text, int kind, const char *doc) {
    if (!AddFunc(target, nullptr, text, kind)) return;
    // A function just added is the last one, at FuncCount - 1, and its documentation goes to the
    // same index. The text is copied because the source is freed with the record.
    if (doc) target->FuncDoku[target->FuncCount - 1] = DBG_STRDUP(doc);
  };
  for (int i = 0; i < rec->FuncCount; i++)
    addFunction(rec->FuncTexts[i], rec->FuncKinds[i], rec->FuncDocs[i]);
  /* Event handlers the imported widgets use that no callback named; one the
     target has already of that name is not added a second time. */
  if (PrjRec *loaded = rec->Loaded) {
    for (int i = 0; i < loaded->FuncCount; i++) {
      if (!loaded->Func_IE || loaded->Func_IE[i] == 0 || !loaded->FuncCode[i]) continue;
      // Already added above from the collected texts, possibly under a new name.
      if (rec->Taken && rec->Taken[i]) continue;
      std::string name = FuncName(loaded->FuncCode[i]);
      // Asks the target whether a widget uses the handler, so this must come after the loop that
      // adds the imported dialogs.
      if (name.empty() || !EventHandlerUsed(target, name.c_str())) continue;
      if (GetFuncNo(target, name.c_str()) >= 0) continue;
      addFunction(loaded->FuncCode[i], loaded->Func_IE[i],
                  loaded->FuncDoku ? loaded->FuncDoku[i] : nullptr);
    }
  }
  WorkbenchUpdateFunctions();
  WorkbenchUpdateCallbacks();
  WorkbenchUpdateDialogs();
  // The window goes before the record, because its callbacks carry the record as client data.
  CloseWindow();
  FreeImportRec(rec, 0);
  if (Widget main = GetMainWindow()) SetNormalCursor(main);
}

// The counterpart of FinishImport: the chosen dialogs were never handed over, so they are freed
// with the record.
void CancelImport(ImportRec *rec) {
  CloseWindow();
  FreeImportRec(rec, 1);
  if (Widget main = GetMainWindow()) SetNormalCursor(main);
}

// Pass a nonzero freeDialogs only while the nodes still own their dialogs. The auto-save lock of
// an ordinary import is released here, so each import must end in exactly one such call.
void FreeImportRec(ImportRec *rec, int freeDialogs) {
  if (!rec) return;
  DBG_FREE(rec->Path);
  for (int i = 0; i < rec->FuncCount; i++) {
    DBG_FREE(rec->FuncTexts[i]);
    DBG_FREE(rec->FuncDocs[i]);
  }
  DBG_FREE(rec->FuncTexts);
  DBG_FREE(rec->FuncDocs);
  DBG_FREE(rec->FuncKinds);
  DBG_FREE(rec->Taken);
  while (ImportDlgNode *node = rec->Chosen) {
    rec->Chosen = node->Next;
    FreeClashes(node->Clashes);
    if (freeDialogs && node->Dlg) FreeDialog(node->Dlg);
    DBG_FREE(node);
  }
  FreeClashes(rec->FuncClashes);
  // Read now, because it is needed after rec has been freed.
  const bool paste = rec->PasteMode != 0;
  // In a paste the loaded project is the target, the user's live project, and must survive.
  if (rec->Loaded && rec->Loaded != rec->Target) {
    // Detached first, so that freeing the project record cannot reach a dialog through it.
    rec->Loaded->Dialogs = nullptr;
    FreeProjectRecord(rec->Loaded);
  }
  DBG_FREE(rec);
  // ResolvePasteClashes does not take the lock, so a paste must not release it.
  if (!paste) SetAutoSaveLocked(0);
}

/* ---- clashes ----------------------------------------------------------------- */

std::string ClashIdentifier(ImportClash *clash) {
  // The result is a copy, so the old name is still at hand after a rename has replaced the field
  // it came from.
  const char *id = nullptr;
  if (!clash) return "";
  switch (clash->Kind) {
    case CLASH_WIDGET_ID: id = clash->Wid ? clash->Wid->ID : nullptr; break;
    case CLASH_DIALOG_NAME: id = clash->Dlg ? clash->Dlg->Name : nullptr; break;
    case CLASH_CALLBACK_NAME: id = clash->Cb ? clash->Cb->Name : nullptr; break;
    case CLASH_MENU_ID: id = clash->Menu ? clash->Menu->ID : nullptr; break;
    case CLASH_FUNCTION:
      return clash->FuncText && *clash->FuncText ? FuncName(*clash->FuncText) : "";
    default: break;
  }
  return id ? id : "";
}

ImportClash *CollectFunctionClashes(ImportRec *rec) {
  ImportClash *head = nullptr, **tail = &head;
  if (!rec) return nullptr;
  for (int i = 0; i < rec->FuncCount; i++) {
    std::string name = FuncName(rec->FuncTexts[i]);
    // A zero from CheckNameInProject means that the target does not know the name, so there is no
    // clash.
    if (name.empty() || CheckNameInProject(rec->Target, nullptr, name.c_str()) == 0) continue;
    ImportClash *clash = NewClash(CLASH_FUNCTION);
    // Points to the slot, not to the text. RenameInImport may put a new string in the slot, and
    // IsImportNameFree recognises the function by the slot's address.
    clash->FuncText = &rec->FuncTexts[i];
    clash->FuncDoc = &rec->FuncDocs[i];
    *tail = clash;
    tail = &clash->Next;
  }
  return head;
}

namespace {

/* A dialog's menu bar once shown carries the name that the dialog's
   creation function gives every bar, "PulldownMenu": reserved for that
   use, and local to the function, it clashes with nothing. */
bool IsOwnMenuBarName(const StepVisitor *v) {
  return v->dialog && v->menu == v->dialog->MenuBar && v->menu->ID &&
         strcmp(v->menu->ID, "PulldownMenu") == 0;
}

}  // namespace

// Hook for one object of the traversal. It expects project2 to be the target and listTail to be
// the address of the link where the next clash goes.
void CollectDuplicateCb(StepVisitor *v) {
  int kind = -1;
  const char *id = nullptr;
  switch (v->level) {
    case TRAV_LEVEL_DIALOG: kind = CLASH_DIALOG_NAME, id = v->dialog->Name; break;
    case TRAV_LEVEL_WIDGET: kind = CLASH_WIDGET_ID, id = v->widget->ID; break;
    case TRAV_LEVEL_CALLBACK: kind = CLASH_CALLBACK_NAME, id = v->callback->Name; break;
    case TRAV_LEVEL_MENU:
      if (IsOwnMenuBarName(v)) return;
      kind = CLASH_MENU_ID, id = v->menu->ID;
      break;
    default: return;
  }
  if (!id || !*id || CheckNameInProject(v->project2, nullptr, id) == 0) return;
  ImportClash *clash = NewClash(kind);
  switch (kind) {
    case CLASH_DIALOG_NAME: clash->Dlg = v->dialog; break;
    case CLASH_WIDGET_ID: clash->Wid = v->widget; break;
    case CLASH_CALLBACK_NAME: clash->Cb = v->callback; break;
    default: clash->Menu = v->menu; break;
  }
  auto **tail = static_cast<ImportClash **>(v->listTail);
  *tail = clash;
  // Starts at the list head and moves to the Next of each new clash, so the clashes stand in
  // traversal order and the first found is the first resolved.
  v->listTail = &clash->Next;
}

ImportClash *CollectDialogClashes(DlgRec *dlg, ImportRec *rec) {
  if (!dlg || !rec) return nullptr;
  ImportClash *head = nullptr;
  StepVisitor *v = TravCreate(TRAV_ALL);
  v->onEach = CollectDuplicateCb;
  v->project2 = rec->Target;
  v->listTail = &head;
  TravDialog(dlg, v);
  TravFree(v);
  return head;
}

void ShowImportErrorBox(ImportRec *rec) {
  if (!rec || rec->ClashCount == 0) return;
  Widget over = g_window ? g_window : GetMainWindow();
  if (over) ImportErrorBox_Create(over, rec);
}

// The step that the report and the name box return to after each decision. The record may have
// been freed when it returns.
void ContinueImport(ImportRec *rec) {
  if (!ResolveNextDuplicate(rec)) FinishImport(rec);
}

// Returns 0 when no clash is left. With 1, a clash has been renamed or a name box asks for it, and
// the user's answer leads back through ContinueImport.
int ResolveNextDuplicate(ImportRec *rec) {
  if (!rec) return 0;
  ImportClash *clash = nullptr;
  for (ImportDlgNode *node = rec->Chosen; node && !clash; node = node->Next)
    clash = node->Clashes;
  // Function clashes come up only after the clashes of all chosen dialogs are gone.
  if (!clash) clash = rec->FuncClashes;
  if (!clash) return 0;
  rec->Current = clash;
  if (rec->Automatic) {
    AutoRenameClash(rec);
  } else {
    Widget over = g_window ? g_window : GetMainWindow();
    if (over) ClashNameBox_Create(over, rec);
  }
  // In automatic mode outside a paste, the nested calls have by now finished the import and freed
  // rec, so nothing may touch it here.
  return 1;
}

// A new name must be unknown in four places: the target, the collected functions, the chosen
// dialogs and a pasted object. Checking the target alone would let two imported objects end up
// with one name.
int IsImportNameFree(ImportRec *rec, const char *name) {
  if (!rec || !IsCIdentifier(name)) return 0;
  if (CheckNameInProject(rec->Target, nullptr, name) != 0) return 0;
  ImportClash *current = rec->Current;
  for (int i = 0; i < rec->FuncCount; i++) {
    // The function being renamed is no rival to itself, so its own slot is passed over.
    if (current && current->Kind == CLASH_FUNCTION && current->FuncText == &rec->FuncTexts[i])
      continue;
    if (FuncName(rec->FuncTexts[i]) == name) return 0;
  }
  for (ImportDlgNode *node = rec->Chosen; node; node = node->Next)
    if (node->Dlg && CheckNameInDialog(node->Dlg, name) != 0) return 0;
  if (NameInPastedObject(rec, name)) return 0;
  return 1;
}

// All or nothing: a 0 means that the name was refused and nothing has changed, so the caller can
// try another. After a 1 the clash is freed and Current is null.
int ApplyClashName(ImportRec *rec, const char *name) {
  if (!rec || !rec->Current || !IsImportNameFree(rec, name)) return 0;
  ImportClash *clash = rec->Current;
  std::string old = ClashIdentifier(clash);
  // Code that refers to the object is changed first. For a function this also renames the function
  // itself, as its text is among those rewritten, so its case below deals only with event
  // handlers.
  RenameInImport(rec, old.c_str(), name);
  switch (clash->Kind) {
    case CLASH_WIDGET_ID:
      // The call is given the widget and the new name only, so it runs while ID still holds the
      // old name.
      RenameAttachmentRefs(nullptr, clash->Wid, name);
      DBG_REPLACE(&clash->Wid->ID, name);
      break;
    case CLASH_DIALOG_NAME: DBG_REPLACE(&clash->Dlg->Name, name); break;
    case CLASH_CALLBACK_NAME: DBG_REPLACE(&clash->Cb->Name, name); break;
    case CLASH_MENU_ID: DBG_REPLACE(&clash->Menu->ID, name); break;
    case CLASH_FUNCTION: {
      /* The widgets that use the function as event handler follow it. */
      for (ImportDlgNode *node = rec->Chosen; node; node = node->Next) {
        if (!node->Dlg) continue;
        StepVisitor *v = TravCreate(TRAV_ALL);
        v->onWidget = RenameHandlerHook;
        v->text1 = const_cast<char *>(old.c_str());
        v->text2 = const_cast<char *>(name);
        TravDialog(node->Dlg, v);
        TravFree(v);
      }
      break;
    }
    default: break;
  }
  // Cleared before the clash is freed, so that no pointer to it remains.
  rec->Current = nullptr;
  bool dropped = false;
  // The clash does not record which list holds it, so the dialogs' lists are tried first and then
  // the functions' list.
  for (ImportDlgNode *node = rec->Chosen; node && !dropped; node = node->Next)
    dropped = DropClash(&node->Clashes, clash);
  if (!dropped) DropClash(&rec->FuncClashes, clash);
  return 1;
}

// Renames the uses of a name in code; the object's own field is left to ApplyClashName. In a paste
// with a hook, the hook takes the place of the walk over the chosen dialogs.
void RenameInImport(ImportRec *rec, const char *oldName, const char *newName) {
  if (!rec || !oldName || !*oldName || !newName) return;
  for (int i = 0; i < rec->FuncCount; i++)
    rec->FuncTexts[i] = CodeReplaceIdentifier(rec->FuncTexts[i], oldName, newName);
  if (!rec->PasteMode || !rec->RenameHook) {
    for (ImportDlgNode *node = rec->Chosen; node; node = node->Next)
      if (node->Dlg) RenameInDialogCode(node->Dlg, oldName, newName);
  } else {
    rec->RenameHook(rec, oldName, newName);
  }
}

void AutoRenameClash(ImportRec *rec) {
  if (!rec || !rec->Current) return;
  std::string old = ClashIdentifier(rec->Current);
  // With the program "Demo" and the clash "okButton", the names tried are "Demo_okButton", then
  // "Demo_okButton1", "Demo_okButton2" and so on until one is accepted. Without a program name the
  // first is "_okButton".
  std::string program = rec->Loaded && rec->Loaded->ProName ? rec->Loaded->ProName : "";
  OwnedText base_id(MakeIdentifier((program + "_" + old).c_str()));
  std::string base = base_id ? base_id.get() : "_";
  bool applied = ApplyClashName(rec, base.c_str()) != 0;
  for (long counter = 1; !applied; counter++)
    applied = ApplyClashName(rec, (base + std::to_string(counter)).c_str()) != 0;
  // An import goes on to its next clash from here, by recursion. A paste returns instead to the
  // loop in ResolvePasteClashes, so FinishImport is not run for it.
  if (!rec->PasteMode) ContinueImport(rec);
}

Widget ImportErrorBox_Create(Widget parent, ImportRec *rec) {
  if (!parent || !rec) return nullptr;
  Widget form = nullptr;
  DialogShell(parent, "Importfehler ", 566, 212, &form, True);
  // A push button without a shadow serves as a plain picture.
  Widget picture = XtVaCreateManagedWidget("pushButton1", xmPushButtonWidgetClass, form, XmNx,
                                           17, XmNy, 32, XmNwidth, 72, XmNheight, 57,
                                           XmNshadowThickness, 0, nullptr);
  Display *dpy = XtDisplay(parent);
  Pixel fg = 0, bg = 0;
  // The bitmap is drawn in the button's own colours, so it blends into the dialog.
  XtVaGetValues(picture, XmNforeground, &fg, XmNbackground, &bg, nullptr);
  Pixmap pixmap = XCreatePixmapFromBitmapData(
      dpy, RootWindowOfScreen(XtScreen(parent)),
      reinterpret_cast<char *>(const_cast<unsigned char *>(kInfoBits)), 11, 24, fg, bg,
      DefaultDepthOfScreen(XtScreen(parent)));
  if (pixmap) {
    XtVaSetValues(picture, XmNlabelType, XmPIXMAP, XmNlabelPixmap, pixmap, nullptr);
    // Ties the pixmap's life to the button that shows it.
    XtAddCallback(picture, XmNdestroyCallback, FreePixmapCb,
                  reinterpret_cast<XtPointer>(static_cast<uintptr_t>(pixmap)));
  } else {
    XtWarning("Unable to load label Pixmap: ../../data/xpm/xm_information.xpm");
  }

  std::string text = std::string(GetMessageNl(IMPORT_ERROR_1)) + " " +
                     std::to_string(rec->ClashCount) + " " + GetMessage(IMPORT_ERROR_2);
  // XmStringCreateLtoR turns newline characters into line breaks of the label, so the message can
  // span several lines.
  XmString message = XmStringCreateLtoR(&text[0], const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
  XtVaCreateManagedWidget("label", xmLabelWidgetClass, form, XmNx, 110, XmNy, 38,
                          XmNlabelString, message, XmNalignment, XmALIGNMENT_BEGINNING, nullptr);
  XmStringFree(message);
  Separator(form, 110, 588);
  Widget automatic = Button(form, DLG_IMPORT_AUTOMATIC, 14, 130, 112, 36);
  Widget user = Button(form, DLG_IMPORT_MANUELL, 154, 130, 112, 36);
  Widget cancel = Button(form, CANCEL, 294, 130, 112, 36);
  Widget help = Button(form, HELP, 434, 130, 112, 36);
  Widget line = QuickHelpLine(form, 181);
  Widget row[] = {automatic, user, cancel, help};
  WidenFixedForm(form, FitRowToLabels(row, 4));
  AddCatalogueQuickHelp(form, EMPTY, line);
  AddCatalogueQuickHelp(automatic, DLG_AUTOMATIC_QH, line);
  AddCatalogueQuickHelp(user, IMPORT_MANUAL_QH, line);
  AddCatalogueQuickHelp(cancel, DLG_CANCEL_QH, line);

  XtAddCallback(automatic, XmNactivateCallback, AutomaticCb, rec);
  XtAddCallback(user, XmNactivateCallback, UserDefinesCb, rec);
  XtAddCallback(cancel, XmNactivateCallback, CancelReportCb, rec);
  XtAddCallback(help, XmNactivateCallback, ClashHelpCb, nullptr);
  // Closing the report cancels the whole import, as the Cancel button does.
  QAddDeleteWindowCallback(form, CancelReportCb, rec);
  XtManageChild(form);
  return form;
}

Widget ClashNameBox_Create(Widget parent, ImportRec *rec) {
  if (!parent || !rec || !rec->Current) return nullptr;
  Widget form = nullptr;
  DialogShell(parent, "Doppelter Identifier", 490, 154, &form, True);
  // Stands for widget and menu names, which have no case of their own below.
  long messageId = DLG_IMPORT_DOUBLE_ID;
  switch (rec->Current->Kind) {
    case CLASH_DIALOG_NAME: messageId = DLG_IMPORT_DOUBLE_DIALOGNAME; break;
    case CLASH_CALLBACK_NAME: messageId = DLG_IMPORT_CB_ID; break;
    case CLASH_FUNCTION: messageId = DLG_IMPORT_DOUBLE_FUNCTION; break;
    default: break;
  }
  XmString message = Label(messageId);
  XtVaCreateManagedWidget("label", xmLabelWidgetClass, form, XmNx, 20, XmNy, 10, XmNlabelString,
                          message, XmNalignment, XmALIGNMENT_BEGINNING, nullptr);
  XmStringFree(message);
  std::string old = ClashIdentifier(rec->Current);
  // Starts with the clashing name for editing. Pressing OK without a change is refused, because
  // the target has that name.
  g_name_field = XtVaCreateManagedWidget("textField", xmTextFieldWidgetClass, form, XmNx, 15,
                                         XmNy, 42, XmNwidth, 450, XmNmaxLength, 256, XmNvalue,
                                         old.c_str(), nullptr);
  XtAddCallback(g_name_field, XmNdestroyCallback, ForgetNameFieldCb, nullptr);
  Separator(form, 90, 504);
  Widget ok = Button(form, OK, 15, 108, 118, 35);
  Widget cancel = Button(form, CANCEL, 181, 108, 118, 35);
  Widget help = Button(form, HELP, 353, 108, 118, 35);
  Widget row[] = {ok, cancel, help};
  WidenFixedForm(form, FitRowToLabels(row, 3));
  XtAddEventHandler(g_name_field, ExposureMask, False, FocusOnExposeCb, nullptr);
  // Return in the field does the same as the OK button.
  XtAddCallback(g_name_field, XmNactivateCallback, ClashNameOkCb, rec);
  XtAddCallback(ok, XmNactivateCallback, ClashNameOkCb, rec);
  XtAddCallback(cancel, XmNactivateCallback, ClashNameCancelCb, rec);
  XtAddCallback(help, XmNactivateCallback, ClashHelpCb, nullptr);
  QAddDeleteWindowCallback(form, ClashNameCancelCb, rec);
  XtManageChild(form);
  return form;
}

/* ---- the paste --------------------------------------------------------------- */

int ResolvePasteClashes(PrjRec *prj, CtRec *ct, MenuRec *menu, ImportRenameHook hook,
                        void *hookData) {
  // Nothing to check counts as no renames.
  if (!prj || (!ct && !menu)) return 0;
  // Lives on the stack, which suffices because the record pointing to it is freed before this
  // function returns.
  PasteHook counting{hook, hookData, 0};
  ImportRec *rec = DBG_NEW(ImportRec);
  // Loaded and target are the same project: it supplies the program name for new identifiers, and
  // FreeImportRec sees from this that it must not free it.
  rec->Loaded = prj;
  rec->Target = prj;
  rec->Automatic = 1;
  rec->PasteMode = 1;
  rec->PasteContainer = ct;
  rec->PasteMenu = menu;
  rec->HookData = &counting;
  rec->RenameHook = [](ImportRec *r, const char *oldName, const char *newName) {
    auto *h = static_cast<PasteHook *>(r->HookData);
    h->renames++;
    if (h->hook) {
      // The caller's hook expects its own data in the record, so the counter is swapped out for
      // the call and put back afterwards for the next rename.
      r->HookData = h->data;
      h->hook(r, oldName, newName);
      r->HookData = h;
    }
  };
  // A node without a dialog, there only to hold the clash list that ResolveNextDuplicate searches.
  // This is why other loops over the nodes test Dlg.
  ImportDlgNode *node = DBG_NEW(ImportDlgNode);
  rec->Chosen = node;
  StepVisitor *v = TravCreate(TRAV_ALL);
  v->onEach = CollectDuplicateCb;
  // Names are checked against the whole project, so the object must not yet be linked into it, or
  // its names would clash with themselves.
  v->project2 = prj;
  v->listTail = &node->Clashes;
  if (ct) TravContainer(ct, v);
  if (menu) TravMenu(menu, v);
  TravFree(v);
  for (ImportClash *c = node->Clashes; c; c = c->Next) rec->ClashCount++;
  // Each turn renames one clash and drops it from the list, so the loop ends when the list is
  // empty.
  while (ResolveNextDuplicate(rec)) {
  }
  int renames = counting.renames;
  // The pasted container and menu stay with the caller; only the record, its node and its lists
  // go.
  FreeImportRec(rec, 0);
  return renames;
}
