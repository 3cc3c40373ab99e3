/*
 * Builds a modal window for editing one entry's header and HTML body, with a rendered preview
 * below the text. HtmlEditor_Create fills the fields from the caller's strings; what is typed
 * stays in the widgets until a save writes it back through the caller's pointers. The callbacks
 * share g_ed, which describes the one editor that can be open, and Live tells whether it still is.
 * A change of the body marks it modified and, in automatic mode, redraws the preview. Destroying
 * the form runs GoneCb, which clears g_ed so that another editor can be opened.
 */
#include "browser/htmleditor.h"

#include "browser/helpbrowser_kit.h"
#include "browser/print.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/msgbox.h"
#include "foundation/texthelp.h"
#include "foundation/uihelpers.h"
#include "foundation/windows.h"
#include "generator/htmldoc.h"
#include "model/defaults.h"
#include "model/project.h"
#include "model/records.h"
#include "shell/helppages.h"
#include "types/xmhtml.h"

#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <Xm/CascadeB.h>
#include <Xm/DialogS.h>
#include <Xm/FileSB.h>
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/PanedW.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/SelectioB.h>
#include <Xm/Separator.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/XQuon.h>
#include <XmHTML/XmHTML.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

/* The two texts of the entry being edited; they belong to its owner. */
struct DocTextPair {
  // Both members point at the owner's own string pointers, not at copies, so a save or a delete
  // changes what the owner holds. Those pointers must stay in place while the editor is open.
  char **title;
  char **body;
};

// A null form means that no editor is open. Resetting the struct to its defaults sets that state,
// both before building and after destruction.
struct EditorState {
  Widget form;
  Widget menu;
  Widget header;
  Widget body;
  Widget status;
  Widget preview;
  Widget preview_button;
  bool automatic;
  bool modified;
};

EditorState g_ed;

Widget Push(Widget menu, const char *name, long id, XtCallbackProc cb, XtPointer client) {
  Widget w = MenuPush(menu, name, id);
  if (cb) XtAddCallback(w, XmNactivateCallback, cb, client);
  return w;
}

// Xt destroys in two phases: XtDestroyWidget marks the widget at once, but the destroy callbacks
// may run later. In between g_ed.form is still set, so the mark must be tested too. It sits in the
// widget's core part, which is why the private headers IntrinsicP.h and CoreP.h are needed.
bool Live() { return g_ed.form && !g_ed.form->core.being_destroyed; }

// The widget hands out an allocated copy, which is released once the string has its own. XtFree
// accepts null, so that case needs no branch.
std::string BodyText() {
  char *t = XmTextGetString(g_ed.body);
  std::string out = t ? t : "";
  XtFree(t);
  return out;
}

std::string HeaderText() {
  char *t = XmTextFieldGetString(g_ed.header);
  std::string out = t ? t : "";
  XtFree(t);
  return out;
}

/* The body wrapped into a page; any length. */
void ShowPreviewPage() {
  if (!Live()) return;
  // The body goes in without escaping, so its tags take effect in the preview. The wrapper exists
  // only in this string; Save and Print use the bare body.
  std::string page = "<html>\n<body>\n" + BodyText() + "\n</body>\n</html>\n";
  XtVaSetValues(g_ed.preview, XmNvalue, page.c_str(), nullptr);
}

/* Pictures of the body are taken against the project directory, where the
   generated pages go; they are read again at every keystroke. */
XmImageInfo *ImageProc(Widget w, String src, Dimension, Dimension, XtPointer) {
  if (!src) return nullptr;
  PrjRec *prj = GetCurrentProject();
  std::string path = src;
  // An absolute name is used as given. A relative one is joined to ProDir, with a slash added only
  // when it is missing: /home/p and /home/p/ both turn pic.gif into /home/p/pic.gif. Without a
  // project directory the name stays relative.
  if (src[0] != '/' && prj && prj->ProDir && *prj->ProDir) {
    path = prj->ProDir;
    if (path.back() != '/') path += '/';
    path += src;
  }
  return XmhtmlReadImage(w, path.c_str(), src);
}

// Save & Quit, Delete and Exit all end here. A form already being destroyed is left alone, and the
// state is cleared by GoneCb, not here.
void Close() {
  if (!Live()) return;
  Widget form = g_ed.form;
  QCloseDialog(form);
}

void Warn(long id) {
  ShowMessageDialog(g_ed.form, WARNING, GetMessageNl(id), OK, nullptr, 0, nullptr, 0, nullptr);
}

/* The body and the header, checked in that order; false after a warning. */
bool Checked(std::string *header, std::string *body) {
  *body = BodyText();
  if (body->empty()) {
    Warn(HTML_NO_BODY);
    return false;
  }
  *header = HeaderText();
  if (header->empty()) {
    Warn(HTML_NO_HEADER);
    return false;
  }
  return true;
}

// Writes through the owner's pointers, so the entry changes as soon as this runs. Callers pass
// texts that Checked has accepted, so a save does not store an empty string; a deleted text is
// null instead.
void Store(DocTextPair *pair, const std::string &header, const std::string &body) {
  DBG_REPLACE(pair->title, header.c_str());
  DBG_REPLACE(pair->body, body.c_str());
}

// The text goes in at the cursor and replaces no selection. With move set the cursor is put behind
// it: seven characters inserted at 5 leave it at 12.
void InsertAtCursor(const std::string &text, bool move) {
  XmTextPosition at = XmTextGetInsertionPosition(g_ed.body);
  XmTextInsert(g_ed.body, at, const_cast<char *>(text.c_str()));
  if (move) XmTextSetInsertionPosition(g_ed.body, at + static_cast<XmTextPosition>(text.size()));
}

/* ---- callbacks ------------------------------------------------------------ */

void GoneCb(Widget, XtPointer pair, XtPointer) {
  // The pair comes from HtmlEditor_Create and is freed nowhere else. The menu entries that hold it
  // as client data are descendants of the same form and go with it. The texts it refers to stay
  // with their owner.
  DBG_FREE(pair);
  g_ed = EditorState{};
}

void AutoPreviewCb(Widget, XtPointer, XtPointer) {
  if (g_ed.automatic) ShowPreviewPage();
}

void ModifiedCb(Widget, XtPointer, XtPointer) { g_ed.modified = true; }

void PreviewCb(Widget, XtPointer, XtPointer) { ShowPreviewPage(); }

void HeaderReturnCb(Widget, XtPointer, XtPointer) { QSetFocus(g_ed.body); }

// The preview button is of use only in manual mode, so it is greyed in automatic mode. The choice
// is stored in the project's options, if there are any, and the next editor starts with it. The
// preview is not redrawn here; the next change of the body does that.
void SetMode(bool automatic) {
  g_ed.automatic = automatic;
  XtSetSensitive(g_ed.preview_button, automatic ? False : True);
  PrjRec *prj = GetCurrentProject();
  if (prj && prj->Options) prj->Options->AutoHtml = automatic ? 1 : 0;
}

void AutomaticCb(Widget, XtPointer, XtPointer) { SetMode(true); }
void ManualCb(Widget, XtPointer, XtPointer) { SetMode(false); }

struct Style {
  long label;
  const char *open;
  const char *close;
};

// A row's index is the client data of its menu entry, set in MenuBar and read back in StyleCb.
// Both follow the table, so a style can be added or moved by editing the rows alone.
const Style kStyles[] = {
    {DORV_FONT_BOLD, "<b>", "</b>"},       {DORV_FONT_ITALIC, "<i>", "</i>"},
    {HTML_CITATION, "<cite>", "</cite>"},  {HTML_CODE, "<code>", "</code>"},
    {HTML_KEYBOARD, "<kbd>", "</kbd>"},    {HTML_TYPEWRITER, "<tt>", "</tt>"},
    {HTML_UNDERLINED, "<u>", "</u>"},      {HTML_VARIABLE, "<var>", "</var>"},
};

void StyleCb(Widget, XtPointer client, XtPointer) {
  const Style &style = kStyles[reinterpret_cast<intptr_t>(client)];
  std::string open = style.open, close = style.close;
  XmTextPosition left = 0, right = 0;
  // The call can succeed with an empty range, hence the second test; such a selection is treated
  // as none.
  if (XmTextGetSelectionPosition(g_ed.body, &left, &right) && left != right) {
    char *selected = XmTextGetSelection(g_ed.body);
    if (!selected) return;
    std::string word = selected;
    XtFree(selected);
    /* The cut puts the word on the clipboard; when the clipboard cannot be
       had the selection is removed all the same. */
    if (!XmTextCut(g_ed.body, XtLastTimestampProcessed(XtDisplay(g_ed.body))))
      XmTextReplace(g_ed.body, left, right, const_cast<char *>(""));
    std::string text = open + word + close;
    // left still holds after the removal, since only text from there onwards went away. With a
    // four-letter word at 10 to 14, an opening tag of three characters and a closing one of four,
    // 11 characters go in at 10 and the cursor ends at 21.
    XmTextInsert(g_ed.body, left, const_cast<char *>(text.c_str()));
    XmTextSetInsertionPosition(g_ed.body, left + static_cast<XmTextPosition>(text.size()));
    return;
  }
  InsertAtCursor(open + close, true);
}

void InsertOkCb(Widget w, XtPointer, XtPointer call) {
  std::string selection, dir;
  if (FileBoxChoice(call, &selection, &dir) && Live()) {
    // QAddPrefix takes writable char pointers, hence &selection[0]. Its result is released with
    // free, not with XtFree or DBG_FREE, and a null result inserts nothing.
    char *path = QAddPrefix(&selection[0], &dir[0]);
    if (path) QTextInsertFile(g_ed.body, path);
    free(path);
  }
  XtDestroyWidget(XtParent(w));
}

void DestroyShellCb(Widget w, XtPointer, XtPointer) { XtDestroyWidget(XtParent(w)); }

void InsertCb(Widget, XtPointer, XtPointer) {
  FileBoxArgs args;
  args.Add(XmNwidth, ScaleSize(300));
  args.Add(XmNheight, ScaleSize(300));
  Widget box = XmCreateFileSelectionDialog(g_ed.menu, const_cast<char *>("InsertFile"), args.args(),
                                           args.count());
  SetBoxTitle(box, PELK_INSERT);
  XtAddCallback(box, XmNokCallback, InsertOkCb, nullptr);
  XtAddCallback(box, XmNcancelCallback, DestroyShellCb, nullptr);
  CloseBoxPresses(box, XmDIALOG_CANCEL_BUTTON);
  XtManageChild(box);
}

void PrintCb(Widget, XtPointer, XtPointer) {
  std::string header, body;
  if (!Checked(&header, &body)) return;
  PrintDialog_Create(g_ed.menu, GetCurrentProject(), header.c_str(), body.c_str());
}

void SaveCb(Widget, XtPointer client, XtPointer) {
  std::string header, body;
  if (!Checked(&header, &body)) return;
  Store(static_cast<DocTextPair *>(client), header, body);
  XmTextFieldSetString(g_ed.status, const_cast<char *>(GetMessage(HTML_SAVE_OK)));
  // Cleared only after both texts are stored; ExitCb then closes without asking until something
  // changes again.
  g_ed.modified = false;
}

void SaveQuitCb(Widget, XtPointer client, XtPointer) {
  std::string header, body;
  if (!Checked(&header, &body)) return;
  Store(static_cast<DocTextPair *>(client), header, body);
  Close();
}

void DeleteEntryCb(Widget, XtPointer client, XtPointer) {
  auto *pair = static_cast<DocTextPair *>(client);
  // Delete goes around Checked, as the texts are to vanish, and around the question in ExitCb, so
  // unsaved edits are dropped as well. Both pointers become null after the frees, or the owner
  // would be left with dangling ones.
  DBG_FREE(*pair->title);
  DBG_FREE(*pair->body);
  *pair->title = nullptr;
  *pair->body = nullptr;
  Close();
}

void QuitAnywayCb(Widget w, XtPointer, XtPointer) {
  XtDestroyWidget(XtParent(w));
  Close();
}

void ExitCb(Widget, XtPointer, XtPointer) {
  if (g_ed.modified) {
    // The closing is left to QuitAnywayCb, which is given with OK. CANCEL comes without a
    // callback, so the editor and its modified flag stay as they are.
    ShowMessageDialog(g_ed.menu, QUESTION, GetMessageNl(HTML_CLOSE), OK, QuitAnywayCb, CANCEL,
                      nullptr, 0, nullptr);
    return;
  }
  Close();
}

void CutCb(Widget, XtPointer, XtPointer) { XmTextCut(g_ed.body, CurrentTime); }
void CopyCb(Widget, XtPointer, XtPointer) { XmTextCopy(g_ed.body, CurrentTime); }
void PasteCb(Widget, XtPointer, XtPointer) { XmTextPaste(g_ed.body); }
void SelectAllCb(Widget, XtPointer, XtPointer) {
  XmTextSetSelection(g_ed.body, 0, XmTextGetLastPosition(g_ed.body), CurrentTime);
}

void GraphicOkCb(Widget w, XtPointer, XtPointer call) {
  std::string selection, dir;
  if (FileBoxChoice(call, &selection, &dir) && Live()) {
    // The directory is remembered for the next GraphicCb only when more than the directory itself
    // was chosen. The length counts the terminating zero: /home/pics/ has 11 characters and is
    // stored with 12.
    if (selection != dir)
      StoreDefault("HtmlGraphicDir", static_cast<int>(dir.size()) + 1, dir.c_str());
    char *path = QAddPrefix(&selection[0], &dir[0]);
    std::string picture = path ? path : selection;
    free(path);
    InsertAtCursor("\n<p><img src=\"" + picture + "\"><p>\n", true);
  }
  XtDestroyWidget(XtParent(w));
}

void GraphicCb(Widget, XtPointer, XtPointer) {
  FileBoxArgs args;
  args.Add(XmNwidth, 496);
  args.Add(XmNheight, 378);
  XmString dir = nullptr;
  OwnedText stored(GetDefaultText("HtmlGraphicDir"));
  if (stored && *stored) {
    // The argument list carries only the pointer, so the string must live until the box is
    // created. The box keeps its own copy, and the string is freed right after.
    dir = XmStringCreateLocalized(stored.get());
    args.Add(XmNdirectory, reinterpret_cast<XtArgVal>(dir));
  }
  Widget box = XmCreateFileSelectionDialog(g_ed.menu, const_cast<char *>("LoadHtmlGraphicsBox"),
                                           args.args(), args.count());
  if (dir) XmStringFree(dir);
  SetBoxTitle(box, HTML_GRAPHICS);
  XtAddCallback(box, XmNokCallback, GraphicOkCb, nullptr);
  XtAddCallback(box, XmNcancelCallback, DestroyShellCb, nullptr);
  CloseBoxPresses(box, XmDIALOG_CANCEL_BUTTON);
  XtManageChild(box);
}

void LinkOkCb(Widget w, XtPointer, XtPointer call) {
  auto *cbs = static_cast<XmSelectionBoxCallbackStruct *>(call);
  // The value arrives as a Motif compound string and is turned into plain text. If it is missing
  // or empty, nothing is inserted and the box just closes.
  std::string target = cbs ? XmStringPlainText(cbs->value) : std::string();
  if (!target.empty() && Live())
    InsertAtCursor("<a href=\"" + target + "\">" + target + "</a>\n", false);
  XtDestroyWidget(XtParent(w));
}

void LinkCb(Widget, XtPointer, XtPointer) {
  int count = 0;
  char **targets = GenHtmlPageList(GetCurrentProject(), &count);
  // A missing list and an empty one are answered with the same message. The array may still be
  // allocated when count is 0, so it is released here too.
  if (!targets || count == 0) {
    ShowMessageDialog(g_ed.menu, INFORMATION, GetMessageNl(NO_HTML_LINKS), OK, nullptr, 0,
                      nullptr, 0, nullptr);
    DBG_FREE(targets);
    return;
  }
  Arg args[3];
  XtSetArg(args[0], XmNwidth, 302);
  XtSetArg(args[1], XmNheight, 418);
  XtSetArg(args[2], XmNtextAccelerators, BoxTextAccelerators());
  Widget box = XmCreateSelectionDialog(g_ed.menu, const_cast<char *>("selectionBox1"), args, 3);
  SetPickerTexts(box, HTML_LINK_TARGETS, LIST_ITEMLIST);
  Widget list = XmSelectionBoxGetChild(box, XmDIALOG_LIST);
  for (int i = 0; i < count; i++) {
    // The list widget copies the item, so the string and the target name can be released at once.
    // Position 0 appends, which keeps the order of the page list.
    XmString item = XmStringCreateLocalized(targets[i]);
    XmListAddItemUnselected(list, item, 0);
    XmStringFree(item);
    DBG_FREE(targets[i]);
  }
  DBG_FREE(targets);
  SetCatalogueLabel(box, XmNokLabelString, OK);
  SetCatalogueLabel(box, XmNcancelLabelString, CANCEL);
  SetCatalogueLabel(box, XmNhelpLabelString, HELP);
  XtUnmanageChild(XmSelectionBoxGetChild(box, XmDIALOG_APPLY_BUTTON));
  XtAddCallback(box, XmNokCallback, LinkOkCb, nullptr);
  XtAddCallback(box, XmNcancelCallback, DestroyShellCb, nullptr);
  CloseBoxPresses(box, XmDIALOG_CANCEL_BUTTON);
  XtManageChild(box);
}

/* ---- building ------------------------------------------------------------- */

Widget MenuBar(Widget form, DocTextPair *pair) {
  Widget bar = XmCreateMenuBar(form, const_cast<char *>("menuBar"), nullptr, 0);
  XtVaSetValues(bar, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
                XmNtopAttachment, XmATTACH_FORM, nullptr);
  g_ed.menu = bar;

  Widget file = XmCreatePulldownMenu(bar, const_cast<char *>("FilePane"), nullptr, 0);
  Push(file, "Insert", PELK_INSERT, InsertCb, nullptr);
  Push(file, "cascadeButton7", PELK_PRINT, PrintCb, nullptr);
  Push(file, "Save", PELK_SAVE, SaveCb, pair);
  Push(file, "SaveQuit", PELK_SAVEQUIT, SaveQuitCb, pair);
  XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, file, nullptr);
  Push(file, "cascadeButton3", PELK_DELETE_EXIT, DeleteEntryCb, pair);
  Push(file, "Quit", PELK_EXIT, ExitCb, nullptr);
  MenuCascade(bar, "File", AB_FILE, file);

  Widget edit = XmCreatePulldownMenu(bar, const_cast<char *>("EditPane"), nullptr, 0);
  Push(edit, "Cut", PELK_CUT, CutCb, nullptr);
  Push(edit, "Copy", PELK_COPY, CopyCb, nullptr);
  Push(edit, "Paste", PELK_PASTE, PasteCb, nullptr);
  Push(edit, "SelectAll", MES_SELECT, SelectAllCb, nullptr);
  MenuCascade(bar, "Edit", PELK_EDIT, edit);

  Widget style = XmCreatePulldownMenu(bar, const_cast<char *>("StylePane"), nullptr, 0);
  for (intptr_t i = 0; i < static_cast<intptr_t>(sizeof kStyles / sizeof kStyles[0]); i++)
    Push(style, "cascadeButton2", kStyles[i].label, StyleCb, reinterpret_cast<XtPointer>(i));
  MenuCascade(bar, "Fontstyle", DORV_FONT_STYLE, style);

  Widget links = XmCreatePulldownMenu(bar, const_cast<char *>("LinkPane"), nullptr, 0);
  Push(links, "cascadeButton5", HTML_GRAPHICS, GraphicCb, nullptr);
  Push(links, "cascadeButton6", HTML_LINKS, LinkCb, nullptr);
  MenuCascade(bar, "Hyperlinks", HTML_HYPERLINKS, links);

  // Without a pulldown the cascade button acts as a plain button, so its activate callback opens
  // the page directly. Naming it in XmNmenuHelpWidget makes Motif place it at the far end of the
  // bar.
  Widget help = MenuCascade(bar, "Help", WB_APP_HELP, nullptr);
  XtAddCallback(help, XmNactivateCallback, HelpPageCb,
                const_cast<char *>("Hilfe_erzeugen.html#1053"));
  XtVaSetValues(bar, XmNmenuHelpWidget, help, nullptr);
  XtManageChild(bar);
  return bar;
}

// Places the menu to the right of the preview button and level with its top. HtmlEditor_Create
// selects entry 1 for automatic and 2 for manual, so the order of the two Push calls must stay as
// it is.
Widget ModeMenu(Widget form, Widget button) {
  Widget pane = XmCreatePulldownMenu(form, const_cast<char *>("OptionSubmenu"), nullptr, 0);
  Push(pane, "cascadeButton1", HTML_AUTOMATISCH, AutomaticCb, nullptr);
  Push(pane, "cascadeButton2", HTML_MANUELL, ManualCb, nullptr);
  Arg args[8];
  int n = 0;
  XtSetArg(args[n], XmNsubMenuId, pane); n++;
  XtSetArg(args[n], XmNleftAttachment, XmATTACH_WIDGET); n++;
  XtSetArg(args[n], XmNleftWidget, button); n++;
  XtSetArg(args[n], XmNleftOffset, 10); n++;
  XtSetArg(args[n], XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET); n++;
  XtSetArg(args[n], XmNtopWidget, button); n++;
  XtSetArg(args[n], XmNtopOffset, -2); n++;
  Widget option = XmCreateOptionMenu(form, const_cast<char *>("rowColumn1"), args, n);
  XtManageChild(option);
  return option;
}

}  // namespace

Widget HtmlEditor_Create(Widget parent, char **title, char **body) {
  // g_ed has room for one editor, and without the two references there would be nowhere to save
  // to. The strings behind them may be null; the fields then start empty.
  if (Live() || !title || !body) return nullptr;
  PrjRec *prj = GetCurrentProject();
  auto *pair = DBG_NEW(DocTextPair);
  pair->title = title;
  pair->body = body;
  g_ed = EditorState{};
  // Must be known before the body is filled below, because that already triggers the preview.
  g_ed.automatic = prj && prj->Options && prj->Options->AutoHtml != 0;

  Widget shell = XtVaCreatePopupShell("form_Dialog", xmDialogShellWidgetClass, parent, XmNwidth,
                                      647, XmNheight, 409, XmNtitle, "HTML Editor", nullptr);
  Widget form = XtVaCreateWidget("form", xmFormWidgetClass, shell, XmNwidth, 647, XmNheight, 409,
                                 XmNautoUnmanage, False, XmNdialogStyle,
                                 XmDIALOG_FULL_APPLICATION_MODAL, nullptr);
  g_ed.form = form;
  XtAddCallback(form, XmNdestroyCallback, GoneCb, pair);
  /* The window manager's close is File > Exit: hidden, the editor would
     stand in for every later one. */
  InstallCloseHandler(shell, ExitCb, nullptr);
  Widget bar = MenuBar(form, pair);

  XmString s = CatalogueLabel(HTML_HEADER);
  Widget label = XtVaCreateManagedWidget(
      "label", xmLabelWidgetClass, form, XmNlabelString, s, XmNalignment, XmALIGNMENT_CENTER,
      XmNrecomputeSize, True, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 10,
      XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, bar, XmNtopOffset, 18, nullptr);
  XmStringFree(s);
  g_ed.header = XtVaCreateManagedWidget(
      "textField", xmTextFieldWidgetClass, form, XmNwidth, 227, XmNheight, 31, XmNmaxLength, 256,
      XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, label, XmNleftOffset, 5,
      XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, label, XmNtopOffset, -7, nullptr);
  s = CatalogueLabel(HTML_PREVIEW);
  g_ed.preview_button = XtVaCreateManagedWidget(
      "pushButton1", xmPushButtonWidgetClass, form, XmNlabelString, s, XmNwidth, 108, XmNheight,
      31, XmNrecomputeSize, False, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget,
      g_ed.header, XmNleftOffset, 20, XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget,
      g_ed.header, XmNbottomAttachment, XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget, g_ed.header,
      nullptr);
  XmStringFree(s);
  Widget mode = ModeMenu(form, g_ed.preview_button);

  // Created before the frame, although it lies below it, since the frame's bottom edge is attached
  // to it.
  g_ed.status = XtVaCreateManagedWidget(
      "textField", xmTextFieldWidgetClass, form, XmNmaxLength, 256, XmNleftAttachment,
      XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM,
      nullptr);
  Widget frame = XtVaCreateManagedWidget(
      "frame1", xmFrameWidgetClass, form, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
      XmATTACH_FORM, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, g_ed.header, XmNtopOffset,
      10, XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, g_ed.status, nullptr);
  Widget paned = XtVaCreateManagedWidget("panedWindow1", xmPanedWindowWidgetClass, frame,
                                         XmNspacing, 8, nullptr);
  Widget upper = XtVaCreateManagedWidget("form1", xmFormWidgetClass, paned, XmNwidth, 637,
                                         XmNheight, 159, nullptr);
  Arg args[9];
  int n = 0;
  XtSetArg(args[n], XmNeditMode, XmMULTI_LINE_EDIT); n++;
  XtSetArg(args[n], XmNwordWrap, True); n++;
  XtSetArg(args[n], XmNscrollHorizontal, False); n++;
  Widget text = XmCreateScrolledText(upper, const_cast<char *>("text"), args, n);
  // XmCreateScrolledText answers the text, but the form's direct child is the scrolled window
  // around it, and the attachments take effect only there.
  XtVaSetValues(XtParent(text), XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
                XmATTACH_FORM, XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment,
                XmATTACH_FORM, nullptr);
  XtManageChild(text);
  g_ed.body = text;
  Widget lower = XtVaCreateManagedWidget("form2", xmFormWidgetClass, paned, XmNwidth, 637,
                                         XmNheight, 116, nullptr);
  n = 0;
  XtSetArg(args[n], XmNtopAttachment, XmATTACH_FORM); n++;
  XtSetArg(args[n], XmNbottomAttachment, XmATTACH_FORM); n++;
  XtSetArg(args[n], XmNleftAttachment, XmATTACH_FORM); n++;
  XtSetArg(args[n], XmNrightAttachment, XmATTACH_FORM); n++;
  XtSetArg(args[n], XmNimageProc, ImageProc); n++;
  g_ed.preview = XmCreateHTML(lower, const_cast<char *>("XmHtml1"), args, n);
  XtManageChild(g_ed.preview);

  XtAddCallback(g_ed.header, XmNactivateCallback, HeaderReturnCb, nullptr);
  XtAddCallback(g_ed.preview_button, XmNactivateCallback, PreviewCb, nullptr);
  XtAddCallback(g_ed.body, XmNvalueChangedCallback, AutoPreviewCb, nullptr);
  XtAddCallback(g_ed.body, XmNvalueChangedCallback, ModifiedCb, nullptr);
  /* A changed header is an unsaved change too. */
  XtAddCallback(g_ed.header, XmNvalueChangedCallback, ModifiedCb, nullptr);

  // Setting the strings runs the value-changed callbacks just added. In automatic mode this draws
  // the first preview; it also sets modified, which is why the flag is cleared afterwards.
  if (*title) XmTextFieldSetString(g_ed.header, *title);
  if (*body) XmTextSetString(g_ed.body, *body);
  QOptionSetIndex(mode, g_ed.automatic ? 1 : 2);
  XtSetSensitive(g_ed.preview_button, g_ed.automatic ? False : True);
  g_ed.modified = false;
  // Managing the child of a dialog shell pops the shell up, so this comes last, when the fields
  // are filled.
  XtManageChild(form);
  return form;
}

Widget HtmlEditor_GetForm(void) { return Live() ? g_ed.form : nullptr; }
