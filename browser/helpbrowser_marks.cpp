/* The help browser's bookmark popup, the Bookmarks dialog and the two
   prompts that add and rename a bookmark. */
#include "browser/helpbrowser.h"

#include "browser/helpbrowser_bookmarks.h"
#include "browser/helpbrowser_kit.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/msgbox.h"
#include "foundation/uihelpers.h"
#include "foundation/windows.h"
#include "runtime/qhtmlbase.h"
#include "shell/helppages.h"

#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/SelectioB.h>
#include <Xm/Separator.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/XQuon.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Tied to a widget's destruction, so a name passed as client data lives exactly as long as the
// callbacks that read it.
void FreeNameCb(Widget, XtPointer name, XtPointer) { DBG_FREE(name); }

void ShowBookmarkCb(Widget, XtPointer slot, XtPointer) {
  // The slot number travels in the pointer itself, so there is nothing to free when the entry
  // goes.
  HelpBrowser_ShowBookmark(static_cast<int>(reinterpret_cast<intptr_t>(slot)));
}

void UpdateTitleCb(Widget, XtPointer, XtPointer) { HelpBrowser_UpdateTitle(); }

/* The value of a selection box's text, or NULL when it cannot be read. */
char *BoxValue(Widget box) {
  Widget text = XmSelectionBoxGetChild(box, XmDIALOG_TEXT);
  if (!text) return nullptr;
  // Motif allocates the text, so callers release it with XtFree, not DBG_FREE. An empty field
  // gives "", not NULL.
  return XmIsTextField(text) ? XmTextFieldGetString(text) : XmTextGetString(text);
}

void SetBoxValue(Widget box, const char *value) {
  Widget text = XmSelectionBoxGetChild(box, XmDIALOG_TEXT);
  if (!text) return;
  if (XmIsTextField(text))
    XmTextFieldSetString(text, const_cast<char *>(value));
  else
    XmTextSetString(text, const_cast<char *>(value));
}

void RebuildPopup() {
  HelpBrowserRec *rec = GetHelpBrowserRec();
  // Before the popup is built there is nothing to refresh; a later build reads the table anyway.
  if (rec->popup && XtIsObject(rec->popup)) BookmarkMenu_Rebuild(rec->popup);
}

/* ---- the Bookmarks dialog ------------------------------------------------- */

void DialogOkCb(Widget w, XtPointer, XtPointer) {
  // The callbacks are set on the selection box, so w is the box, not the button pressed.
  char *value = BoxValue(w);
  if (value && *value) {
    Widget list = XmSelectionBoxGetChild(w, XmDIALOG_LIST);
    int *positions = nullptr, count = 0;
    if (list && XmListGetSelectedPos(list, &positions, &count) && count > 0) {
      /* The n-th entry of the list is the n-th occupied slot. */
      int wanted = positions[0], seen = 0;
      char *name = nullptr;
      int result;
      // Free slots answer 1 and are not counted. With slots 0, 2 and 5 occupied and the second
      // entry chosen, slot 0 makes seen 1, slot 1 is passed over, and slot 2 makes it 2 and is
      // shown.
      for (int slot = 0; (result = GetBookmark(slot, &name, nullptr, nullptr)) != 0; slot++) {
        // Just the result matters here, but each call hands out a new copy of the name that must
        // be freed.
        DBG_FREE(name);
        name = nullptr;
        if (result == 2 && ++seen == wanted) {
          HelpBrowser_ShowBookmark(slot);
          break;
        }
      }
    }
    // Motif allocated the positions; when nothing was selected the pointer is still NULL, which
    // XtFree accepts.
    XtFree(reinterpret_cast<char *>(positions));
    HelpBrowserRec *rec = GetHelpBrowserRec();
    // The location field shows the bookmark's name here, not the path of its page.
    if (rec->location) XmTextFieldSetString(rec->location, value);
    HelpBrowser_UpdateTitle();
  }
  XtFree(value);
  // The dialog is created with XmNautoUnmanage off, so pressing OK does not close it by itself.
  QCloseDialog(w);
}

// Serves the box's Cancel button, which is labelled Delete. The table is changed first, then the
// list and the popup follow it; the dialog stays open for further deletions.
void DialogDeleteCb(Widget w, XtPointer, XtPointer) {
  char *value = BoxValue(w);
  if (value && *value) {
    if (BookmarkExists(value)) RemoveBookmark(value);
    Widget list = XmSelectionBoxGetChild(w, XmDIALOG_LIST);
    XmString item = XmStringCreateLocalized(value);
    if (list) XmListDeleteItem(list, item);
    XmStringFree(item);
    // An empty field makes a second press do nothing until another entry is chosen.
    SetBoxValue(w, "");
    RebuildPopup();
  }
  XtFree(value);
}

Widget CreateRenamePrompt(Widget parent, const char *old_name);

/* The rename prompt that Edit opened last, while it exists. */
Widget g_rename_shell = nullptr;

void RenameGoneCb(Widget w, XtPointer, XtPointer) {
  // A newer prompt may already have taken the variable; the end of an older one must not clear it.
  if (w == g_rename_shell) g_rename_shell = nullptr;
}

/* Puts a shown shell's window in front of the others. */
void Raise(Widget shell) {
  // A shell that is being destroyed or was never realized has no window that could be raised.
  if (!shell || shell->core.being_destroyed || !XtIsRealized(shell)) return;
  XWindowAttributes a;
  if (XGetWindowAttributes(XtDisplay(shell), XtWindow(shell), &a) && a.map_state != IsUnmapped)
    XRaiseWindow(XtDisplay(shell), XtWindow(shell));
}

void DialogEditCb(Widget w, XtPointer, XtPointer) {
  char *value = BoxValue(w);
  if (value) {
    // The box's parent is its dialog shell, and that shell's parent is the widget the dialog was
    // opened from. The prompt hangs on the latter, so it is a sibling of the Bookmarks dialog and
    // not its child.
    g_rename_shell = XtParent(CreateRenamePrompt(XtParent(XtParent(w)), value));
    XtAddCallback(g_rename_shell, XmNdestroyCallback, RenameGoneCb, nullptr);
  }
  // The prompt has made its own copy of the name by now.
  XtFree(value);
}

/* The page brings the browser to the front: the Bookmarks dialog and the
   prompt its Edit opened come in front of it again, so that their buttons
   can still be reached without a window manager. */
void DialogHelpCb(Widget w, XtPointer, XtPointer) {
  ShowHelpPage("Hautpdialog.html", "#2274", XtParent(XtParent(w)));
  // The order matters: the dialog is raised first and the prompt after it, so the prompt ends on
  // top.
  Raise(XtParent(w));
  Raise(g_rename_shell);
  g_rename_shell = nullptr;
}

/* ---- the prompts ---------------------------------------------------------- */

void PromptHelpCb(Widget, XtPointer, XtPointer) {
  ShowHelpPage("Hautpdialog.html", "#2274", nullptr);
}

void AddOkCb(Widget w, XtPointer, XtPointer) {
  char *name = BoxValue(w);
  HelpBrowserRec *rec = GetHelpBrowserRec();
  if (name && rec->file) {
    // The current page may be held as a relative path, which would mean another file once the base
    // directory changes, so the bookmark gets the absolute one.
    char *file = HelpBrowser_AbsolutePath(rec->file);
    AddBookmark(name, file, rec->anchor);
    // AddBookmark stores its own copies, so the path is released here whatever the result.
    DBG_FREE(file);
    RebuildPopup();
  }
  XtFree(name);
}

void RenameOkCb(Widget w, XtPointer old_name, XtPointer) {
  char *name = BoxValue(w);
  const char *old = static_cast<const char *>(old_name);
  // The old name is the copy made by CreateRenamePrompt, valid until the box is destroyed. An
  // unchanged name leaves table and popup alone.
  if (name && (!old || strcmp(name, old) != 0)) {
    RenameBookmark(old, name);
    RebuildPopup();
  }
  XtFree(name);
}

// Builds what the add and rename prompts share. The box comes back unmanaged: the caller still
// adds its callbacks and labels, places it and then manages it.
Widget Prompt(Widget parent, long title, int width, int height) {
  Arg args[4];
  XtSetArg(args[0], XmNwidth, width);
  XtSetArg(args[1], XmNheight, height);
  XtSetArg(args[2], XmNresizePolicy, XmRESIZE_NONE);
  XtSetArg(args[3], XmNtextAccelerators, BoxTextAccelerators());
  Widget box = XmCreatePromptDialog(parent, const_cast<char *>("promptDialog1"), args, 4);
  // The title belongs to the dialog shell, which is the parent of the box.
  XtVaSetValues(XtParent(box), XmNtitle, GetMessage(title), nullptr);
  SetCatalogueLabel(box, XmNokLabelString, OK);
  SetCatalogueLabel(box, XmNcancelLabelString, CANCEL);
  SetCatalogueLabel(box, XmNhelpLabelString, HELP);
  XtUnmanageChild(XmSelectionBoxGetChild(box, XmDIALOG_APPLY_BUTTON));
  CloseBoxPresses(box, XmDIALOG_CANCEL_BUTTON);
  return box;
}

/* The shell of the Bookmarks dialog opened last, while it is shown. */
Widget g_marks_shell = nullptr;

void MarksGoneCb(Widget w, XtPointer, XtPointer) {
  if (w == g_marks_shell) g_marks_shell = nullptr;
}

/* Puts a prompt that is about to show beside the browser and an open
   Bookmarks dialog, on the screen, so that it hides neither the browser's
   menus and pictures nor the bookmark list, and the browser, raised by a
   page it shows, does not hide the prompt. */
void PlaceBesideBrowser(Widget box, int width, int height) {
  Widget keep[] = {g_marks_shell, GetHelpBrowserRec()->shell};
  int x = 0, y = 0;
  // When no place is found, the box keeps Motif's default position.
  if (!PlaceBesideShells(keep, 2, width, height, &x, &y)) return;
  // With the default position on, Motif would centre the box over its parent when it is managed
  // and undo the coordinates set on the shell below.
  XtVaSetValues(box, XmNdefaultPosition, False, nullptr);
  XtVaSetValues(XtParent(box), XmNx, x, XmNy, y, nullptr);
}

Widget CreateRenamePrompt(Widget parent, const char *old_name) {
  const int width = 359, height = 157;
  Widget box = Prompt(parent, BOOKMARK_RENAME, width, height);
  // The caller may free its text as soon as this returns, as DialogEditCb does. One copy serves
  // both callbacks: OK reads it, perhaps more than once, and just the destruction frees it.
  char *old = DBG_STRDUP(old_name);
  XtAddCallback(box, XmNokCallback, RenameOkCb, old);
  XtAddCallback(box, XmNdestroyCallback, FreeNameCb, old);
  XtAddCallback(box, XmNhelpCallback, PromptHelpCb, nullptr);
  SetCatalogueLabel(box, XmNselectionLabelString, ENTER_NEW_BOOKMARK_NAME);
  if (old_name) {
    SetBoxValue(box, old_name);
    Widget text = XmSelectionBoxGetChild(box, XmDIALOG_TEXT);
    // Selects the whole name, so that typing replaces it: "Home" is selected from 0 to 4.
    XmTextPosition last = static_cast<XmTextPosition>(strlen(old_name));
    if (XmIsTextField(text))
      XmTextFieldSetSelection(text, 0, last, CurrentTime);
    else
      XmTextSetSelection(text, 0, last, CurrentTime);
  }
  // Placing comes before managing, since managing the box is what shows it.
  PlaceBesideBrowser(box, width, height);
  XtManageChild(box);
  return box;
}

}  // namespace

// Fills a popup from the current table without removing anything, so a popup that already has
// entries goes through BookmarkMenu_Rebuild.
void BookmarkMenu_Build(Widget popup) {
  if (!popup) return;
  Widget add = MenuPush(popup, "Add Bookmark", BOOKMARK_ADD);
  XtAddCallback(add, XmNactivateCallback, BookmarkMenu_AddCb, nullptr);
  Widget edit = MenuPush(popup, "Edit Bookmark", BOOKMARK_EDIT);
  XtAddCallback(edit, XmNactivateCallback, BookmarkDialog_OpenCb, nullptr);
  XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, popup, nullptr);
  char *name = nullptr;
  int result;
  for (int slot = 0; (result = GetBookmark(slot, &name, nullptr, nullptr)) != 0; slot++) {
    if (result != 2) continue;
    Widget entry = XtVaCreateManagedWidget(name, xmPushButtonWidgetClass, popup, nullptr);
    // The three activate callbacks run in the order they are added: the name goes into the
    // location field, the page is shown, then the title is taken from the new document.
    XtAddCallback(entry, XmNactivateCallback, BookmarkMenu_ShowNameCb, name);
    XtAddCallback(entry, XmNactivateCallback, ShowBookmarkCb,
                  reinterpret_cast<XtPointer>(static_cast<intptr_t>(slot)));
    XtAddCallback(entry, XmNactivateCallback, UpdateTitleCb, nullptr);
    /* The entry keeps its copy of the name until it goes. */
    XtAddCallback(entry, XmNdestroyCallback, FreeNameCb, name);
    // The copy now belongs to the entry and must not be freed here.
    name = nullptr;
  }
}

void BookmarkMenu_Rebuild(Widget popup) {
  if (!popup) return;
  WidgetList children = nullptr;
  Cardinal count = 0;
  XtVaGetValues(popup, XmNchildren, &children, XmNnumChildren, &count, nullptr);
  /* Entries of earlier builds are destroyed rather than kept hidden, so
     their names are released; widgets are copied first, since destroying
     changes the child list. */
  std::vector<Widget> old(children, children + count);
  // This can run inside a callback. Xt then puts off the final destruction until the event has
  // been dispatched, so a widget still in use does not vanish under its caller.
  for (Widget w : old) XtDestroyWidget(w);
  BookmarkMenu_Build(popup);
}

void BookmarkDialog_OpenCb(Widget w, XtPointer, XtPointer) { BookmarkDialog_Create(XtParent(w)); }

void BookmarkMenu_AddCb(Widget w, XtPointer, XtPointer) {
  // Without a current page there is nothing to bookmark, so no prompt opens.
  if (GetHelpBrowserRec()->file) AddBookmarkDialog_Create(XtParent(w));
}

void BookmarkMenu_ShowNameCb(Widget, XtPointer name, XtPointer) {
  const char *text = static_cast<const char *>(name);
  HelpBrowserRec *rec = GetHelpBrowserRec();
  if (text && *text && rec->location) XmTextFieldSetString(rec->location, const_cast<char *>(text));
}

// Works on copies of the slot's texts, shows the page, and then brings the browser record, the
// view's history, the base path and the history buttons into line with it. A free slot, a bookmark
// without a file or a missing view changes nothing.
void HelpBrowser_ShowBookmark(int slot) {
  HelpBrowserRec *rec = GetHelpBrowserRec();
  char *name = nullptr, *file = nullptr, *location = nullptr;
  if (GetBookmark(slot, &name, &file, &location) != 2 || !rec->view || !file) {
    DBG_FREE(name);
    DBG_FREE(file);
    DBG_FREE(location);
    return;
  }
  // A relative file is taken against the directory of the page shown until now, so the base path
  // may change only after this call.
  char *shown = HelpBrowser_ShowFile(HelpBrowser_BasePath(), file, location);
  std::string path = shown ? shown : file;
  // This text comes from plain malloc, unlike the bookmark's copies, so it is released with free.
  free(shown);
  DBG_REPLACE(&rec->file, path.c_str());
  DBG_FREE(rec->anchor);
  // The record takes over the location text, which is why the end of the function frees the name
  // and the file but not this one.
  rec->anchor = location;
  QHtmlSetHistory(rec->view, const_cast<char *>(path.c_str()), location);
  HelpBrowser_SetBasePath(path.c_str());
  if (rec->back) XtSetSensitive(rec->back, True);
  // A page opened from a bookmark becomes the newest step of the history, so there is a way back
  // but none forward.
  if (rec->forward) XtSetSensitive(rec->forward, False);
  DBG_FREE(name);
  DBG_FREE(file);
}

namespace {

/* The list lists the bookmarks in slot order, none selected, and the text
   field is empty: the dialog as it opens. */
void FillBookmarkDialog(Widget box) {
  Widget list = XmSelectionBoxGetChild(box, XmDIALOG_LIST);
  XmListDeleteAllItems(list);
  char *name = nullptr;
  int result;
  for (int slot = 0; (result = GetBookmark(slot, &name, nullptr, nullptr)) != 0; slot++) {
    if (result == 2) {
      XmString item = XmStringCreateLocalized(name);
      // Position 0 appends at the end. This keeps the list in slot order, on which DialogOkCb
      // relies when it counts occupied slots to find the chosen one.
      XmListAddItemUnselected(list, item, 0);
      XmStringFree(item);
    }
    DBG_FREE(name);
    name = nullptr;
  }
  SetBoxValue(box, "");
}

}  // namespace

Widget BookmarkDialog_Create(Widget parent) {
  /* One Bookmarks dialog at a time: opened again, the open one shows the
     bookmarks as they are now and comes to the front. */
  if (g_marks_shell && !g_marks_shell->core.being_destroyed) {
    // The name must match the one given to XmCreateSelectionDialog below, or the open dialog is
    // not found and a second one is built.
    Widget box = XtNameToWidget(g_marks_shell, "selectionBox1");
    if (box && !box->core.being_destroyed) {
      FillBookmarkDialog(box);
      XtManageChild(box);
      if (XtIsRealized(g_marks_shell))
        XMapRaised(XtDisplay(g_marks_shell), XtWindow(g_marks_shell));
      return box;
    }
  }
  Arg args[5];
  XtSetArg(args[0], XmNwidth, 276);
  XtSetArg(args[1], XmNheight, 400);
  XtSetArg(args[2], XmNresizePolicy, XmRESIZE_NONE);
  // Motif would otherwise take the dialog down on a button press, although Delete and Edit must
  // leave it open; DialogOkCb closes it itself.
  XtSetArg(args[3], XmNautoUnmanage, False);
  XtSetArg(args[4], XmNtextAccelerators, BoxTextAccelerators());
  Widget box = XmCreateSelectionDialog(parent, const_cast<char *>("selectionBox1"), args, 5);
  XtVaSetValues(XtParent(box), XmNtitle, GetMessage(HELP_BOOKMARKS), nullptr);
  g_marks_shell = XtParent(box);
  XtAddCallback(g_marks_shell, XmNdestroyCallback, MarksGoneCb, nullptr);
  XtAddCallback(box, XmNokCallback, DialogOkCb, nullptr);
  // The box's standard buttons get other duties: Cancel deletes and Help edits, matching the
  // labels set below.
  XtAddCallback(box, XmNcancelCallback, DialogDeleteCb, nullptr);
  XtAddCallback(box, XmNhelpCallback, DialogEditCb, nullptr);
  // Added after DialogEditCb and so run after it: the prompt must exist before the help page is
  // shown and the windows are raised again.
  XtAddCallback(box, XmNhelpCallback, DialogHelpCb, nullptr);
  SetCatalogueLabel(box, XmNokLabelString, OK);
  SetCatalogueLabel(box, XmNcancelLabelString, PD_DELETE);
  SetCatalogueLabel(box, XmNhelpLabelString, PD_EDIT);
  SetCatalogueLabel(box, XmNlistLabelString, LIST_ITEMLIST);
  SetCatalogueLabel(box, XmNselectionLabelString, SELECTION);
  XtUnmanageChild(XmSelectionBoxGetChild(box, XmDIALOG_APPLY_BUTTON));
  Widget text = XmSelectionBoxGetChild(box, XmDIALOG_TEXT);
  // The field cannot be typed into, so its text is a name picked from the list or what the code
  // put there.
  XtVaSetValues(text, XmNeditable, False, XmNcursorPositionVisible, False, nullptr);
  FillBookmarkDialog(box);
  XtManageChild(box);
  return box;
}

Widget AddBookmarkDialog_Create(Widget parent) {
  Widget box = Prompt(parent, BOOKMARK_ADD, 365, 236);
  SetCatalogueLabel(box, XmNselectionLabelString, SELECTION);
  // The form is an extra child of the selection box and carries the instruction text; the name
  // itself is typed into the box's own field.
  Widget form = XtVaCreateManagedWidget(
      "form1", xmFormWidgetClass, box, XmNx, 10, XmNy, 22, XmNwidth, 345, XmNheight, 31, nullptr);
  XmString s = CatalogueLabel(HTML_ENTER_NAME);
  XtVaCreateManagedWidget("label1", xmLabelWidgetClass, form, XmNlabelString, s, XmNx, 0, XmNy, 0,
                          XmNleftAttachment, XmATTACH_FORM, XmNtopAttachment, XmATTACH_FORM,
                          XmNrecomputeSize, True, XmNalignment, XmALIGNMENT_CENTER, nullptr);
  XmStringFree(s);
  XtAddCallback(box, XmNokCallback, AddOkCb, nullptr);
  XtAddCallback(box, XmNhelpCallback, PromptHelpCb, nullptr);
  HelpBrowserRec *rec = GetHelpBrowserRec();
  // Offers the page's title as the bookmark's name; a page without one leaves the field as
  // created.
  if (rec->title) SetBoxValue(box, rec->title);
  PlaceBesideBrowser(box, 365, 236);
  XtManageChild(box);
  return box;
}

Widget RenameBookmarkDialog_Create(Widget parent, const char *old_name) {
  // Gives other files access to the prompt. Unlike DialogEditCb it does not record the shell, so
  // DialogHelpCb does not raise a prompt opened this way.
  return CreateRenamePrompt(parent, old_name);
}
