/*
 * Builds the menu bar of a code editor and carries out its entries. EditBuildMenuBar picks the
 * entries by the editor's kind and context and gives their callbacks the EditorRec as client data;
 * this record is the state they share, so it must live as long as the bar and the boxes opened
 * from it. The insert entries gather names from the owner's type, the project or a library file
 * and show them in a selection box. Its OK callback turns the choice into text, puts it in through
 * EditInsertAtCursor and closes the box.
 */
#include "designer/editmenu.h"

#include "browser/print.h"
#include "designer/editor.h"
#include "designer/manpage.h"
#include "designer/viscb.h"
#include "editors/editkit.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/menukit.h"
#include "foundation/msgbox.h"
#include "foundation/quickhelp.h"
#include "foundation/texthelp.h"
#include "foundation/uihelpers.h"
#include "foundation/windows.h"
#include "generator/gencmds.h"
#include "model/codewriter.h"
#include "model/namecheck.h"
#include "model/project.h"
#include "shell/funcstore.h"
#include "shell/helppages.h"
#include "shell/mainmenu.h"
#include "shell/queries.h"
#include "shell/searchdlg.h"
#include "shell/services.h"
#include "types/classmessage.h"

#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <Xm/FileSB.h>
#include <Xm/RowColumn.h>
#include <Xm/SelectioB.h>
#include <Xm/Text.h>
#include <Xm/ToggleB.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Xt destroys in two phases: being_destroyed is set at once, the memory goes later. The test
// covers the time between; it cannot be used on a pointer whose widget has already been freed.
bool Alive(Widget w) { return w && !w->core.being_destroyed; }

EditorRec *Ed(XtPointer p) { return static_cast<EditorRec *>(p); }

/* ---- file, save and clipboard ------------------------------------------- */

void SaveMenuCb(Widget, XtPointer ed, XtPointer) { EditSave(Ed(ed)); }
void SaveQuitMenuCb(Widget, XtPointer ed, XtPointer) {
  // A scratch text goes the way of the Quit entry instead of being saved; the project entry below
  // does the same.
  if (Ed(ed)->kind == EDIT_SCRATCH) EditClose(Ed(ed));
  else EditSaveQuit(Ed(ed));
}
void SaveProjectMenuCb(Widget, XtPointer ed, XtPointer) {
  if (Ed(ed)->kind == EDIT_SCRATCH) EditClose(Ed(ed));
  else EditSaveProjectQuit(Ed(ed));
}
void SaveReturnMenuCb(Widget, XtPointer ed, XtPointer) { EditSaveReturn(Ed(ed)); }
// Runs in strict order: syntax check, save, close the editor, then start the make. A failure at
// either of the first two steps leaves the editor open with its text.
void CompileMenuCb(Widget, XtPointer client, XtPointer) {
  EditorRec *e = Ed(client);
  // Any answer but 2 stops here, before anything is saved.
  if (EditCheckSyntax(e) != 2) return;
  int saved = EditSaveText(e);
  if (saved == EDIT_SAVED) {
    // The record must not be touched after this call. That is why the make gets the main window as
    // its widget and not one of the editor's.
    EditDestroy(e);
    VisCb_OkCb(nullptr, nullptr, nullptr);
    GenPrjMakeCb(GetMainWindow(), reinterpret_cast<XtPointer>(1), nullptr);
  } else if (saved == EDIT_NOT_SAVED) {
    EditorAttentionBox(e->shell, EDIT_CANT_SAVE, nullptr, nullptr, nullptr, e);
  }
}
void ExitMenuCb(Widget, XtPointer ed, XtPointer) { EditClose(Ed(ed)); }
void CutMenuCb(Widget, XtPointer ed, XtPointer) { XmTextCut(Ed(ed)->text, CurrentTime); }
// The 0 is the time argument and equals CurrentTime.
void CopyMenuCb(Widget, XtPointer ed, XtPointer) { XmTextCopy(Ed(ed)->text, 0); }
void PasteMenuCb(Widget, XtPointer ed, XtPointer) { XmTextPaste(Ed(ed)->text); }
void SelectAllMenuCb(Widget, XtPointer ed, XtPointer) {
  Widget text = Ed(ed)->text;
  XmTextSetSelection(text, 0, XmTextGetLastPosition(text), CurrentTime);
}

void PrintMenuCb(Widget w, XtPointer client, XtPointer) {
  EditorRec *ed = Ed(client);
  // A copy of what the text widget holds now, so unsaved changes are printed as well. It is freed
  // right after the call, so the dialog must not keep the pointer.
  char *text = EditGetText(ed);
  PrintDialog_Create(w, GetCurrentProject(), ed->name, text ? text : "");
  DBG_FREE(text);
}

/* Insert a file. */
void InsertFileOkCb(Widget w, XtPointer client, XtPointer call) {
  EditorRec *ed = Ed(client);
  auto *cbs = static_cast<XmFileSelectionBoxCallbackStruct *>(call);
  XmString dirString = nullptr;
  // Motif hands out a copy of the directory string, which is why it is freed below.
  XtVaGetValues(w, XmNdirectory, &dirString, nullptr);
  std::string dir = dirString ? XmStringPlainText(dirString) : std::string();
  if (dirString) XmStringFree(dirString);
  std::string value = cbs && cbs->value ? XmStringPlainText(cbs->value) : std::string();
  // When the selection is just the directory itself, say /tmp/, no file has been chosen. Nothing
  // is read then, but the box closes all the same.
  if (value != dir) {
    char *text = ReadFileOrEmpty(value.c_str());
    EditInsertAtCursor(ed, text, false);
    DBG_FREE(text);
  }
  ed->changeCounter = 0;
  // The parent of the box is the dialog shell made along with it; destroying the shell removes
  // both.
  XtDestroyWidget(XtParent(w));
}
void InsertFileCancelCb(Widget w, XtPointer, XtPointer) { XtDestroyWidget(XtParent(w)); }

void InsertMenuCb(Widget, XtPointer client, XtPointer) {
  EditorRec *ed = Ed(client);
  FileBoxArgs args;
  args.Add(XmNwidth, ScaleSize(300));
  args.Add(XmNheight, ScaleSize(300));
  Widget box = XmCreateFileSelectionDialog(ed->shell, const_cast<char *>("InsertFile"), args.args(),
                                           args.count());
  SetBoxTitle(box, PELK_INSERT);
  XtAddCallback(box, XmNokCallback, InsertFileOkCb, ed);
  XtAddCallback(box, XmNcancelCallback, InsertFileCancelCb, ed);
  CloseBoxPresses(box, XmDIALOG_CANCEL_BUTTON);
  // Managing the child of a dialog shell also pops the shell up.
  XtManageChild(box);
}

/* ---- search -------------------------------------------------------------- */

void OpenSearch(EditorRec *ed, bool searchOnly) {
  // Options left from an earlier search must not carry over, so they are reset before the dialog
  // is built from the record.
  ed->replaceAll = 0;
  ed->projectSearch = 0;
  ed->noSelect = 0;
  SearchDialog_Create(ed->shell, ed);
  // Search and Replace open the same dialog and differ only in this toggle. It is looked up after
  // the dialog has been created, and False keeps its callbacks from running.
  if (Alive(ed->toggles[SR_SEARCH_ONLY]))
    XmToggleButtonSetState(ed->toggles[SR_SEARCH_ONLY], searchOnly, False);
}
void SearchMenuCb(Widget, XtPointer ed, XtPointer) { OpenSearch(Ed(ed), true); }
void ReplaceMenuCb(Widget, XtPointer ed, XtPointer) { OpenSearch(Ed(ed), false); }

/* ---- insert lists -------------------------------------------------------- */

/* The list is done: it goes and the text has the focus again. */
void ListDone(Widget box, EditorRec *ed) {
  // Called from the box's own callbacks. Xt puts off the actual freeing until the event has been
  // dispatched, so the callback can still return through the widget.
  if (Alive(box)) XtDestroyWidget(XtParent(box));
  if (Alive(ed->text)) XmProcessTraversal(ed->text, XmTRAVERSE_CURRENT);
}

// An empty string stands for no choice, and the callers test for that instead of looking into the
// callback data.
std::string Value(XtPointer call) {
  auto *cbs = static_cast<XmSelectionBoxCallbackStruct *>(call);
  return cbs && cbs->value ? XmStringPlainText(cbs->value) : std::string();
}

/* Position (from 1) of the chosen item in the box's list; 0 for none. */
int ChosenPosition(Widget box, XtPointer call) {
  std::string value = Value(call);
  if (value.empty()) return 0;
  // The callback data carries only the text of the choice and no position, so the item is looked
  // up in the list by its text.
  return EdItemPosition(XmSelectionBoxGetChild(box, XmDIALOG_LIST), value.c_str());
}

void ListCancelCb(Widget w, XtPointer ed, XtPointer) { ListDone(w, Ed(ed)); }

// Every caller frees its items as soon as this returns, so the box has to work on copies, as a
// Motif list does. Cancel is wired the same way for all lists; OK and Help come from the caller.
void ShowList(EditorRec *ed, int labelId, const char *name, XmString *items, int count,
              XtCallbackProc ok, XtCallbackProc help) {
  if (name)
    EditorNamedSelectionBox(ed->shell, labelId, name, items, count, ADD, CANCEL, HELP, ok,
                            ListCancelCb, help, ed);
  else
    EditorSelectionBox(ed->shell, labelId, items, count, ADD, CANCEL, HELP, ok, ListCancelCb,
                       help, ed);
}

// For lists whose array came from the heap. DialogsMenuCb must not use it, as its array belongs to
// a vector.
void FreeItems(XmString *items, int count) {
  FreeXmStringArray(items, count);
  DBG_FREE(items);
}

/* The callback being edited, for the types that answer per callback. */
void CallbackType(EditorRec *ed, MsgRec *m) {
  // Only owners of type 508 to 510 need the callback's own type. It is found by the editor's name
  // and passed as a copy; for other owners cbName is left as it is.
  if (!ed->owner || ed->owner->Typ < 508 || ed->owner->Typ > 510) return;
  CbRec *cb = FindCallback(ed->name, ed->owner);
  if (cb && cb->CbTyp) m->cbName = DBG_STRDUP(cb->CbTyp);
}

/* The owner's list of a kind (members or convenience functions). */
XmString *OwnerItems(EditorRec *ed, int countMsg, int itemsMsg, int *count) {
  *count = 0;
  // The count is already 0 here, so on each early return the caller holds a null list with a
  // matching count and can pass both on to ShowList and FreeItems.
  if (!ed->owner) return nullptr;
  MsgGuard m;
  if (!m.get()) return nullptr;
  // The callback type goes into the count message and again into the items message, so that both
  // answers concern the same set of members.
  if (countMsg == MSG_GET_CBS_MEMBER_COUNT) CallbackType(ed, m.get());
  if (ClassMessage(countMsg, nullptr, ed->owner, m.get()) != 1 || m->count <= 0) return nullptr;
  int n = m->count;
  XmString *items = static_cast<XmString *>(DbgMalloc(sizeof(XmString) * n, __FILE__, __LINE__));
  // The second request has a message of its own: the caller's array goes in with its size, and the
  // owner's type fills in the strings.
  MsgGuard l;
  l->count = n;
  l->items = items;
  if (itemsMsg == MSG_GET_CBS_MEMBERS) CallbackType(ed, l.get());
  ClassMessage(itemsMsg, nullptr, ed->owner, l.get());
  for (int i = 0; i < n; i++)
    if (!items[i]) items[i] = XmStringCreateLocalized(const_cast<char *>(""));
  *count = n;
  return items;
}

/* The text of the owner's indexed entry (new std::string), "" when the
   type does not answer. */
bool OwnerEntry(EditorRec *ed, int msg, int position, std::string *out) {
  MsgGuard m;
  if (!m.get() || !ed->owner) return false;
  // count serves as the index here, starting at 1, and the answer comes back in text. When the
  // type does not answer, out keeps its old value.
  m->count = position;
  m->widget = ed->owner->Live;
  if (msg == MSG_GET_CBS_MEMBER) CallbackType(ed, m.get());
  if (ClassMessage(msg, nullptr, ed->owner, m.get()) != 1) return false;
  *out = m->text ? m->text : "";
  return true;
}

/* Inserts the owner's entry that the list's choice names; a type that
   does not answer reports it. */
void OwnerEntryOk(Widget w, XtPointer client, XtPointer call, int msg) {
  EditorRec *ed = Ed(client);
  int pos = ChosenPosition(w, call);
  std::string text;
  // The position is used as the index into the type's own entries, so OwnerItems must list them in
  // the type's order. Position 0 inserts nothing, and the list closes anyway.
  if (pos > 0) {
    // Help functions come as prototypes, so their parameters are selected after the insertion;
    // callback members are inserted without a selection.
    bool helpFunc = msg == MSG_GET_HELPFUNC;
    if (OwnerEntry(ed, msg, pos, &text)) EditInsertAtCursor(ed, text.c_str(), helpFunc);
    else if (helpFunc) XtWarning("FALSE\n");
    else printf("FALSE\n");
  }
  ListDone(w, ed);
}

void CbsOkCb(Widget w, XtPointer client, XtPointer call) {
  OwnerEntryOk(w, client, call, MSG_GET_CBS_MEMBER);
}
void CbsHelpCb(Widget, XtPointer, XtPointer) { ShowHelpPage("Pelk.html", "#1040", nullptr); }

void CbsMenuCb(Widget, XtPointer client, XtPointer) {
  EditorRec *ed = Ed(client);
  int count = 0;
  // An owner without members still gets a box, with an empty list; only the widget list shows a
  // message instead.
  XmString *items = OwnerItems(ed, MSG_GET_CBS_MEMBER_COUNT, MSG_GET_CBS_MEMBERS, &count);
  ShowList(ed, EDIT_CBS_LIST, nullptr, items, count, CbsOkCb, CbsHelpCb);
  FreeItems(items, count);
}

void HelpFuncOkCb(Widget w, XtPointer client, XtPointer call) {
  OwnerEntryOk(w, client, call, MSG_GET_HELPFUNC);
}

void HelpFuncHelpCb(Widget w, XtPointer client, XtPointer call) {
  EditorRec *ed = Ed(client);
  std::string value = Value(call);
  if (value.empty()) {
    /* The text field of the box holds the choice. */
    Widget field = XmSelectionBoxGetChild(w, XmDIALOG_TEXT);
    // Motif returns a copy of the field's text, which belongs to the caller. XtFree accepts null,
    // so a missing field needs no separate case.
    char *t = field ? XmTextGetString(field) : nullptr;
    value = t ? t : "";
    XtFree(t);
  }
  // Looks at no more than the first 200 characters and reduces the prototype to its name: "Widget
  // XmCreateForm(Widget parent)" leads to the manual page of XmCreateForm.
  std::string topic = PrototypeName(value.substr(0, 200));
  if (!IsManualTopic(topic.c_str())) {
    ShowHelpPage("Pelk.html", "#1253", nullptr);
    return;
  }
  WorkingBox(ed->shell, CREATE_XMAN, 5000);
  ShowManualPage(ed->shell, topic.c_str());
}

void HelpFuncMenuCb(Widget, XtPointer client, XtPointer) {
  EditorRec *ed = Ed(client);
  int count = 0;
  XmString *items = OwnerItems(ed, MSG_GET_HELPFUNC_COUNT, MSG_GET_HELPFUNCS, &count);
  ShowList(ed, EDIT_HELPFUNC_LIST, nullptr, items, count, HelpFuncOkCb, HelpFuncHelpCb);
  FreeItems(items, count);
}

void WidgetsOkCb(Widget w, XtPointer client, XtPointer call) {
  EditorRec *ed = Ed(client);
  std::string value = Value(call);
  if (!value.empty()) EditInsertAtCursor(ed, value.c_str(), false);
  ListDone(w, ed);
}
void WidgetsHelpCb(Widget, XtPointer, XtPointer) { ShowHelpPage("Pelk.html", "#1320", nullptr); }

void WidgetsMenuCb(Widget, XtPointer client, XtPointer) {
  EditorRec *ed = Ed(client);
  int count = 0;
  XmString *items = nullptr;
  // These two kinds are offered the widgets of the current dialog, all others the global ones.
  // Without a current dialog items stays null and the message below appears.
  if (ed->kind == EDIT_FINIT || ed->kind == EDIT_FUNCTION_DOKU) {
    DlgRec *dlg = GetCurrentDialog();
    if (dlg) items = GetDialogWidgetIds(dlg, &count);
  } else {
    items = GetGlobalWidgetIds(&count);
  }
  if (!items || count <= 0) {
    EditorAttentionBox(ed->shell, NO_GLOBAL_WIDGETS, nullptr, nullptr, nullptr, ed);
    FreeItems(items, count);
    return;
  }
  ShowList(ed, EDIT_WIDGET_LIST, nullptr, items, count, WidgetsOkCb, WidgetsHelpCb);
  FreeItems(items, count);
}

void ProceduresOkCb(Widget w, XtPointer client, XtPointer call) {
  EditorRec *ed = Ed(client);
  // Empty when the project has no function of that name, for instance after free typing in the
  // box; nothing is inserted then.
  std::string call_text = ProcedureCall(Value(call).c_str());
  if (!call_text.empty()) EditInsertAtCursor(ed, call_text.c_str(), false);
  ListDone(w, ed);
}

void ProceduresHelpCb(Widget, XtPointer client, XtPointer call) {
  EditorRec *ed = Ed(client);
  std::string name = Value(call);
  PrjRec *prj = GetCurrentProject();
  // The index is valid only for this project's parallel arrays. Without a project or a choice it
  // is -1 and leads to the general help page.
  int i = prj && !name.empty() ? GetFuncNo(prj, name.c_str()) : -1;
  if (i < 0) {
    ShowHelpPage("Pelk.html", "#2050", nullptr);
    return;
  }
  ShowHelpString(ed->shell, name.c_str(), prj->FuncDoku ? prj->FuncDoku[i] : nullptr);
}

void ProceduresMenuCb(Widget, XtPointer client, XtPointer) {
  EditorRec *ed = Ed(client);
  int count = GetFuncCount();
  XmString *items = GetFuncNameList();
  // Count and list come from separate calls, so a missing list has to force the count to 0 or the
  // box would read through a null pointer.
  if (!items) count = 0;
  ShowList(ed, EDIT_PROCEDURE_LIST, nullptr, items, count, ProceduresOkCb, ProceduresHelpCb);
  FreeItems(items, count);
}

void QuonLibOkCb(Widget w, XtPointer client, XtPointer call) {
  EditorRec *ed = Ed(client);
  // The chosen line is a whole prototype. QuonLibCall cuts it down to the call, and true selects
  // the parameters for overtyping.
  std::string text = QuonLibCall(Value(call));
  if (!text.empty()) EditInsertAtCursor(ed, text.c_str(), true);
  ListDone(w, ed);
}

void QuonLibHelpCb(Widget, XtPointer, XtPointer call) {
  std::string value = Value(call);
  std::string name = PrototypeName(value);
  if (value.empty() || name.empty()) {
    ShowHelpPage("Quon_Library.html", nullptr, nullptr);
    return;
  }
  // The function's name serves as the anchor in the page; without a name the page opens at its
  // top.
  ShowHelpPage("Quon_Library.html", ("#" + name).c_str(), nullptr);
}

void QuonLibMenuCb(Widget, XtPointer client, XtPointer) {
  EditorRec *ed = Ed(client);
  std::vector<std::string> lines = ReadQuonLibList();
  int count = static_cast<int>(lines.size());
  // An empty list file gives no array at all. Otherwise the array and its strings belong to this
  // function until FreeItems, while the lines live on in the vector.
  XmString *items = count ? static_cast<XmString *>(
                                DbgMalloc(sizeof(XmString) * count, __FILE__, __LINE__))
                          : nullptr;
  for (int i = 0; i < count; i++) items[i] = XmStringCreateLocalized(const_cast<char *>(lines[i].c_str()));
  ShowList(ed, EDIT_QUONLIB_LIST, "Quonlib", items, count, QuonLibOkCb, QuonLibHelpCb);
  FreeItems(items, count);
}

void DialogsOkCb(Widget w, XtPointer client, XtPointer call) {
  EditorRec *ed = Ed(client);
  std::string value = Value(call);
  if (!value.empty()) {
    // The dialog's name is first made into an identifier. For the identifier Main the text becomes
    // Main_Create(XtParent(parent)); and the OwnedText holds the converted name until it is
    // copied.
    OwnedText id(MakeIdentifier(value.c_str()));
    std::string text = std::string(id.get() ? id.get() : "") + "_Create(XtParent(parent));";
    EditInsertAtCursor(ed, text.c_str(), false);
  }
  ListDone(w, ed);
}
void DialogsHelpCb(Widget w, XtPointer, XtPointer call) {
  HelpPageCb(w, const_cast<char *>("Pelk.html#2050"), call);
}

void DialogsMenuCb(Widget, XtPointer client, XtPointer) {
  EditorRec *ed = Ed(client);
  PrjRec *prj = GetCurrentProject();
  std::vector<XmString> items;
  // A dialog without a name appears as an empty line; choosing it inserts nothing, since
  // DialogsOkCb takes an empty value for no choice.
  for (DlgRec *d = prj ? prj->Dialogs : nullptr; d; d = d->Next)
    items.push_back(XmStringCreateLocalized(d->Name ? d->Name : const_cast<char *>("")));
  ShowList(ed, EDIT_DIALOG_LIST, nullptr, items.data(), static_cast<int>(items.size()),
           DialogsOkCb, DialogsHelpCb);
  // Only the strings are freed here; the vector releases the array.
  for (XmString s : items) XmStringFree(s);
}

/* ---- the bar ------------------------------------------------------------- */

Widget Push(Widget menu, int id, const char *name, XtCallbackProc cb, EditorRec *ed) {
  Widget w = CoCreateMenuPush(menu, id, name);
  XtAddCallback(w, XmNactivateCallback, cb, ed);
  return w;
}

// Asked while the bar is being built, so that the entry is left out for a type that has no help
// functions or does not answer.
bool HasHelpFuncs(EditorRec *ed) {
  if (!ed->owner) return false;
  MsgGuard m;
  return m.get() && ClassMessage(MSG_GET_HELPFUNC_COUNT, nullptr, ed->owner, m.get()) == 1 &&
         m->count > 0;
}

void FillFunctions(Widget bar, EditorRec *ed) {
  int kind = ed->kind;
  Widget menu = CoCreatePulldown(bar);
  CoCreateCascade(bar, menu, PELK_FUNCTIONS);
  // For these two kinds the Dialogs entry is left out, and WidgetsMenuCb offers them the current
  // dialog's widgets.
  bool local = kind == EDIT_FINIT || kind == EDIT_FUNCTION_DOKU;
  // A callback editor gets the entry in any case, the function and named callback kinds only with
  // an owner, since OwnerItems has no type to ask without one.
  if (kind == EDIT_CALLBACK || ((kind == EDIT_FUNCTION || kind == EDIT_CALLBACK_NAMED) && ed->owner))
    Push(menu, PELK_CBS, "Cbs", CbsMenuCb, ed);
  if (!local) Push(menu, PELK_DIALOGS, "Dialogs", DialogsMenuCb, ed);
  Push(menu, PELK_PROCEDURES, "Procedures", ProceduresMenuCb, ed);
  Push(menu, PELK_QUONLIB, "Quonlib", QuonLibMenuCb, ed);
  if ((kind == EDIT_CALLBACK || local) && HasHelpFuncs(ed))
    Push(menu, PELK_HELPFUNCS, "Helpfuncs", HelpFuncMenuCb, ed);
  Push(menu, PELK_WIDGETS, "Widgets", WidgetsMenuCb, ed);
}

}  // namespace

std::vector<std::string> ReadQuonLibList(void) {
  std::vector<std::string> lines;
  const std::string path = std::string(GetInstallDir()) + "/data/quonlib.man";
  size_t length = 0;
  OwnedText text(ReadWholeFile(path.c_str(), &length));
  // The length is passed on, so the text need not end at a zero byte. If there is no text it must
  // be 0, because it then counts characters of the empty literal.
  std::istringstream in(std::string(text ? text.get() : "", length));
  std::string line;
  while (std::getline(in, line)) {
    // getline removes only the line feed; a file with CR LF ends would otherwise leave a carriage
    // return in the list and in the inserted code.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Drops the first word, the return type, with the blanks and stars after it, and keeps the rest up
// to the first semicolon. "char *Trim(char *s); cuts blanks" gives "Trim(char *s);". A line
// without a blank gives an empty string.
std::string QuonLibCall(const std::string &line) {
  size_t blank = line.find(' ');
  if (blank == std::string::npos) return std::string();
  size_t start = line.find_first_not_of(" \t*", blank);
  if (start == std::string::npos) return std::string();
  size_t semi = line.find(';', start);
  return semi == std::string::npos ? line.substr(start) : line.substr(start, semi - start + 1);
}

// Takes the last word before the first parenthesis: "char *Trim (char *s);" gives "Trim". A line
// without a parenthesis is searched whole, so a bare name comes back as it is.
std::string PrototypeName(const std::string &line) {
  size_t open = line.find('(');
  std::string head = line.substr(0, open);
  // Blanks before the parenthesis are skipped first, or the search for the start of the word would
  // stop at them.
  size_t end = head.find_last_not_of(" \t");
  if (end == std::string::npos) return std::string();
  size_t begin = head.find_last_of(" \t*", end);
  // With no blank or star before it the name starts at 0; otherwise it starts one past the
  // separator. The length includes the character at end.
  return head.substr(begin == std::string::npos ? 0 : begin + 1, end - (begin == std::string::npos ? 0 : begin + 1) + 1);
}

std::string ProcedureCall(const char *name) {
  PrjRec *prj = GetCurrentProject();
  int i = prj && name && *name ? GetFuncNo(prj, name) : -1;
  if (i < 0) return std::string();
  const char *code = prj->FuncCode ? prj->FuncCode[i] : nullptr;
  // A function without code has no parameter list to read, so the bare name is inserted, without
  // parentheses or semicolon.
  if (!code || !*code) return name;
  OwnedText params(CodeParameterList(code));
  // For a function Init whose list is "a, b" the result is Init(a, b); with the parameters as they
  // stand in the code.
  return std::string(name) + "(" + (params.get() ? params.get() : "") + ");";
}

void EditInsertAtCursor(EditorRec *ed, const char *text, bool params) {
  if (!ed || !Alive(ed->text) || !text) return;
  // Read before the insertion, because the selection below is counted from the place where the new
  // text starts.
  XmTextPosition at = XmTextGetInsertionPosition(ed->text);
  XmTextInsert(ed->text, at, const_cast<char *>(text));
  if (!params) return;
  const char *open = strchr(text, '(');
  const char *close = strchr(text, ')');
  if (!open || !close || close < open) return;
  // Selects what lies between the first parentheses, so that typing replaces it. "Trim(char *s);"
  // inserted at 10 has them at 4 and 12, and the selection runs from 15 to 22.
  XmTextSetSelection(ed->text, at + (open - text) + 1, at + (close - text), CurrentTime);
}

// The bar is returned unmanaged, as XmCreateMenuBar leaves it, so managing it is up to the caller.
// The entries are fixed here: a later change of kind or context in the record does not alter them.
Widget EditBuildMenuBar(Widget form, XtPointer data) {
  EditorRec *ed = Ed(data);
  Widget bar = XmCreateMenuBar(form, const_cast<char *>("menu"), nullptr, 0);
  int kind = ed->kind;
  int ctx = ed->context;
  Widget file = CoCreatePulldown(bar);
  CoCreateCascade(bar, file, PELK_FILE);
  CoCreateSeparator(file);
  Push(file, PELK_INSERT, "Insert", InsertMenuCb, ed);
  Push(file, PELK_PRINT, "Print", PrintMenuCb, ed);
  // Compiling closes the editor and starts a make, so it is offered for callbacks only, and not in
  // the lookup context.
  if (kind == EDIT_CALLBACK && ctx != EDIT_CONTEXT_LOOKUP)
    Push(file, PELK_COMPILE, "Compile", CompileMenuCb, ed);
  if (kind != EDIT_SCRATCH && kind != EDIT_SOURCE) Push(file, PELK_SAVE, "Save", SaveMenuCb, ed);
  if (kind == EDIT_CALLBACK && ctx != EDIT_CONTEXT_LOOKUP && ctx != EDIT_CONTEXT_SEARCH)
    Push(file, PELK_SAVERETURN, "SaveReturn", SaveReturnMenuCb, ed);
  // A source editor gets none of the saving entries; Quit is its only way out in this menu.
  if (kind != EDIT_SOURCE) {
    Push(file, PELK_SAVEQUIT, "SaveQuit", SaveQuitMenuCb, ed);
    Push(file, PELK_SAVE_PROJECT, "SaveProject", SaveProjectMenuCb, ed);
  }
  CoCreateSeparator(file);
  Push(file, PELK_EXIT, "Quit", ExitMenuCb, ed);

  Widget edit = CoCreatePulldown(bar);
  CoCreateCascade(bar, edit, PELK_EDIT);
  Push(edit, PELK_CUT, "Cut", CutMenuCb, ed);
  Push(edit, PELK_COPY, "Copy", CopyMenuCb, ed);
  Push(edit, PELK_PASTE, "Paste", PasteMenuCb, ed);
  CoCreateSeparator(edit);
  Push(edit, MES_SELECT, "SelectAll", SelectAllMenuCb, ed);

  // An editor opened from a search gets neither the search menu nor the functions menu, which is
  // nested in this condition.
  if (ctx != EDIT_CONTEXT_SEARCH) {
    Widget search = CoCreatePulldown(bar);
    Widget cascade = CoCreateCascade(bar, search, PELK_SPECIAL);
    const char *label = GetMessage(PELK_SPECIAL);
    // The second letter becomes the mnemonic, so the label needs at least two characters; a label
    // Search would get the e.
    if (label && strlen(label) > 1) XtVaSetValues(cascade, XmNmnemonic, static_cast<KeySym>(label[1]), nullptr);
    Push(search, PELK_SEARCH, "Search", SearchMenuCb, ed);
    Push(search, PELK_SEARCHREPLACE, "Replace", ReplaceMenuCb, ed);
    if (kind == EDIT_CALLBACK || kind == EDIT_FINIT || kind == EDIT_FUNCTION ||
        kind == EDIT_FUNCTION_DOKU || kind == EDIT_CALLBACK_NAMED)
      FillFunctions(bar, ed);
  }

  Widget help = CoCreatePulldown(bar);
  Widget cascade = CoCreateCascade(bar, help, HELP_MENU);
  // The pulldown has no entries; activating the cascade itself opens the page. The literal lives
  // as long as the program, as client data must outlast the widget.
  XtAddCallback(cascade, XmNactivateCallback, HelpPageCb, const_cast<char *>("Pelk.html"));
  // Tells the menu bar which cascade is the help entry, so that Motif places it at the far end of
  // the bar.
  XtVaSetValues(bar, XmNmenuHelpWidget, cascade, nullptr);
  return bar;
}
