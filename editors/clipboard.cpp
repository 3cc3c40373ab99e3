// The designer clipboard: its entries (deep copies of model objects), the
// "Clipboard" window that lists them, and the paste button that hands the
// selected entry to the design area.
#include "editors/clipboard.h"

#include "designer/disp.h"
#include "designer/vis.h"
#include "designer/vistb.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/texthelp.h"
#include "foundation/windows.h"
#include "generator/gendialog.h"
#include "model/destroy.h"
#include "model/traverse.h"
#include "model/undo.h"
#include "shell/helppages.h"
#include <Xm/CascadeB.h>
#include <Xm/Form.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Separator.h>
#include <Xm/TextF.h>
#include <Xm/XQuon.h>
#include <Xm/Xm.h>
#include <X11/Shell.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#define AT __FILE__, __LINE__

namespace {

// Stays null until ClipboardInit runs, so the entry points test it before following it. Every
// entry in its chain owns the object it points to.
ClipboardHead *g_head = nullptr;

/* The window: built once, then hidden and shown. */
struct ClipWindow {
  // The copy member holds the button BuildWindow creates as its paste button;
  // ClipboardDefaultActionCb presses it on a double click.
  Widget shell, list, field, copy;
};
// All members are set together at the end of BuildWindow and cleared together in ForgetWindowCb,
// so a null shell means that none of the others may be used.
ClipWindow g_win = {};

/* Copies keep no source-editor window of the original: once that window
   closes, a paste would hand on a freed editor. */
void DropEditorLink(StepVisitor *v) {
  // The slot is the address of the link inside the visited object, so writing through it changes
  // the copy itself. Objects without such a slot are passed over.
  if (v->editorSlot) *v->editorSlot = nullptr;
}

// Hands out a visitor for a whole subtree whose one task is to null the editor links it meets. The
// caller owns it and must release it with TravFree, as CopyObject does on its single way out.
StepVisitor *EditorDropper(void) {
  StepVisitor *v = TravCreate(TRAV_ALL);
  v->onEditor = DropEditorLink;
  return v;
}

// Makes a detached copy in three steps: copy by kind, cut the copy from its sibling chain, then
// walk it to drop the editor links. The break statements all lead to the shared TravFree, so a new
// case must not return early. An unknown kind or a failed copy gives null.
void *CopyObject(void *object, int kind) {
  StepVisitor *v = EditorDropper();
  void *copy = nullptr;
  switch (kind) {
    case CLIP_DIALOG: {
      DlgRec *dlg = CopyDialog(static_cast<DlgRec *>(object), 0, 0);
      if (dlg) {
        // Without this cut, code that follows Next from the copy could reach objects the clipboard
        // does not own.
        dlg->Next = nullptr;
        // The dialog's own three editor links are cleared directly, in addition to those the
        // visitor reaches below.
        dlg->InitEd = dlg->FinitEd = dlg->DokuEd = nullptr;
        TravDialog(dlg, v);
      }
      copy = dlg;
      break;
    }
    case CLIP_CONTAINER: {
      CtRec *ct = CopyContainerTree(static_cast<CtRec *>(object), nullptr, 0, 0);
      if (ct) {
        ct->Next = nullptr;
        TravContainer(ct, v);
      }
      copy = ct;
      break;
    }
    case CLIP_WIDGET: {
      WidRec *w = CopyWidgetTree(static_cast<WidRec *>(object), nullptr, 0, 0, 1);
      if (w) {
        w->Next = nullptr;
        TravWidget(w, v);
      }
      copy = w;
      break;
    }
    case CLIP_CALLBACK: {
      CbRec *cb = CopyCallback(static_cast<CbRec *>(object));
      if (cb) {
        cb->Next = nullptr;
        // A single callback has no subtree to walk, so its two editor links are cleared here and
        // the visitor goes unused.
        cb->CodeEd = cb->DokuEd = nullptr;
      }
      copy = cb;
      break;
    }
    case CLIP_MENU: {
      MenuRec *menu = CopyMenu(static_cast<MenuRec *>(object), 0);
      if (menu) TravMenu(menu, v);
      copy = menu;
      break;
    }
    case CLIP_RESOURCES: copy = CopyResources(static_cast<ResRec *>(object)); break;
    default: break;
  }
  TravFree(v);
  return copy;
}

// Counterpart of CopyObject: Object is an untyped pointer, so the entry's Kind alone decides which
// destructor runs. A kind that does not match the object would free it as the wrong type.
void FreeObject(void *object, int kind) {
  switch (kind) {
    case CLIP_PROJECT: FreeProject(static_cast<PrjRec *>(object)); break;
    case CLIP_DIALOG: FreeDialog(static_cast<DlgRec *>(object)); break;
    case CLIP_CONTAINER: FreeContainer(static_cast<CtRec *>(object)); break;
    case CLIP_WIDGET: FreeWidget(static_cast<WidRec *>(object)); break;
    case CLIP_CALLBACK: FreeCallbacks(static_cast<CbRec *>(object)); break;
    case CLIP_MENU: FreeMenu(static_cast<MenuRec *>(object)); break;
    case CLIP_RESOURCES: FreeResourceList(static_cast<ResRec *>(object)); break;
    default: break;
  }
}

// Walks the whole chain and needs an existing head; ClipboardAdd makes sure of that by calling
// ClipboardInit first.
bool NumberTaken(int n) {
  for (ClipEntry *e = g_head->First; e; e = e->Next)
    if (e->Number == n) return true;
  return false;
}

// Model strings may be null, and passing null to a %s format is undefined, so ClipboardEntryLabel
// sends names through here.
const char *OrEmpty(const char *text) { return text ? text : ""; }

// The caller owns the returned string and frees it with XmStringFree once a widget has taken its
// own copy.
XmString Label(long id) { return XmStringCreateLocalized(const_cast<char *>(GetMessage(id))); }

// Rebuilds the list widget from the chain. Count is not lowered by a deletion, so after the last
// entry is deleted this still gets past the test and empties the list. Without a window it does
// nothing, which lets ClipboardAdd call it at any time.
void ClipboardRefreshList(void) {
  if (!g_win.list || !g_head || g_head->Count == 0) return;
  std::vector<std::string> labels;
  for (ClipEntry *e = g_head->First; e; e = e->Next) labels.push_back(ClipboardEntryLabel(e));
  // The pointers are taken only after labels is complete, because a growing vector moves its
  // strings and would leave earlier pointers dangling.
  std::vector<char *> texts;
  for (std::string &l : labels) texts.push_back(&l[0]);
  // Only the pointers are reordered. Each line begins with its number padded to three places, so
  // "(  2)" sorts before "( 10)" and text order matches number order up to 999.
  if (!texts.empty()) qsort(texts.data(), texts.size(), sizeof(char *), CompareNoCase);
  QListDeleteAll(g_win.list);
  if (!texts.empty()) QListAddItems(g_win.list, texts.data(), static_cast<int>(texts.size()));
}

// The list is sorted and the chain is not, so a list position says nothing about the entry. The
// number inside the item's text is what links the line back to it. An empty text clears the field
// but leaves the current selection alone.
void ClipboardSelectCb(Widget, XtPointer, XtPointer call) {
  auto *cbs = static_cast<XmListCallbackStruct *>(call);
  std::string text = cbs && cbs->item ? XmStringPlainText(cbs->item) : "";
  XmTextFieldSetString(g_win.field, const_cast<char *>(text.c_str()));
  if (!text.empty()) ClipboardParseSelection(text.c_str());
}

// A double click first selects the entry, because ClipboardPaste works on g_head->Selected, and
// then presses the paste button as if the user had clicked it.
void ClipboardDefaultActionCb(Widget w, XtPointer client, XtPointer call) {
  ClipboardSelectCb(w, client, call);
  auto *cbs = static_cast<XmListCallbackStruct *>(call);
  std::string text = cbs && cbs->item ? XmStringPlainText(cbs->item) : "";
  if (!text.empty() && g_win.copy)
    XtCallActionProc(g_win.copy, "ArmAndActivate", cbs ? cbs->event : nullptr, nullptr, 0);
}

/* The window stays above the designer. */
void RaiseOnVisibilityCb(Widget w, XtPointer, XEvent *event, Boolean *) {
  // Only a partly or fully covered window is raised. The event that reports it as unobscured again
  // is ignored, so a raise does not trigger the next one. XtWindow is valid only once the widget
  // is realized.
  if (event && event->type == VisibilityNotify &&
      event->xvisibility.state != VisibilityUnobscured && XtIsRealized(w))
    XRaiseWindow(XtDisplay(w), XtWindow(w));
}

// Runs when the shell is destroyed, for instance along with its parent. Clearing the record makes
// the next ClipboardShow build a new window instead of using dead widgets; the comparison keeps
// the record of a different shell intact.
void ForgetWindowCb(Widget shell, XtPointer, XtPointer) {
  if (g_win.shell == shell) g_win = {};
}

Widget MenuEntry(Widget menu, long label, long help, Widget line) {
  XmString s = Label(label);
  Widget w = XtVaCreateManagedWidget("pushButton", xmPushButtonWidgetClass, menu, XmNlabelString,
                                     s, nullptr);
  // The button copied the label when it was created, so the local string is released here.
  XmStringFree(s);
  QuickhelpAttach(w, line, GetMessage(help));
  return w;
}

// Buttons hang from the widget below them, so the row keeps to the bottom when the form grows. The
// callers pass x as 18, 144 and 270: with a width of 95 that leaves gaps of 31, and the last
// button ends at 365, 18 short of the form's 383.
Widget Button(Widget form, const char *name, long label, int x, Widget above, XtCallbackProc cb) {
  XmString s = Label(label);
  Widget w = XtVaCreateManagedWidget(
      name, xmPushButtonWidgetClass, form, XmNlabelString, s, XmNwidth, 95, XmNheight, 33,
      XmNrecomputeSize, False, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, x,
      XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, above, XmNbottomOffset, 10,
      nullptr);
  XmStringFree(s);
  XtAddCallback(w, XmNactivateCallback, cb, nullptr);
  return w;
}

// Builds from the outer edges inward, because a form attachment needs its neighbour to exist: help
// line and menu bar first, then the buttons above the help line, the separator above them, and the
// list between bar and separator. False means that g_win was left untouched.
bool BuildWindow(void) {
  Widget parent = GetMainWindow();
  if (!parent) return false;
  // With XmDO_NOTHING the close box does not destroy the shell; the handler added further down
  // hides it, so the widgets survive for the next showing.
  Widget shell = XtVaCreatePopupShell("form_Dialog", topLevelShellWidgetClass, parent, XmNtitle,
                                      "Clipboard", XmNwidth, 383, XmNheight, 412,
                                      XmNdeleteResponse, XmDO_NOTHING, nullptr);
  if (!shell) return false;
  // A Motif form by default unmanages itself when one of its buttons is pressed. Turning that off
  // keeps the window's contents in place after a paste or a deletion.
  Widget form = XtVaCreateWidget("form", xmFormWidgetClass, shell, XmNwidth, 383, XmNheight, 412,
                                 XmNautoUnmanage, False, nullptr);
  // Read-only line along the bottom edge, passed to QuickhelpAttach as the place for the help
  // texts.
  Widget line = XtVaCreateManagedWidget(
      "textField2", xmTextFieldWidgetClass, form, XmNmaxLength, 256, XmNeditable, False,
      XmNcursorPositionVisible, False, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
      XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM, nullptr);

  Widget bar = XmCreateMenuBar(form, const_cast<char *>("menuBar"), nullptr, 0);
  XtVaSetValues(bar, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
                XmNtopAttachment, XmATTACH_FORM, nullptr);
  Widget fileMenu = XmCreatePulldownMenu(bar, const_cast<char *>("fileMenu"), nullptr, 0);
  XmString fileLabel = Label(CLIP_MENU_FILE);
  Widget file = XtVaCreateManagedWidget("cascadeButton", xmCascadeButtonWidgetClass, bar,
                                        XmNlabelString, fileLabel, XmNsubMenuId, fileMenu, nullptr);
  XmStringFree(fileLabel);
  QuickhelpAttach(file, line, GetMessage(CLIP_MENU_FILE_QH));
  /* No clipboard file exists: the entries only show their help. */
  MenuEntry(fileMenu, CLIP_MENU_SAVE, CLIP_MENU_SAVE_QH, line);
  MenuEntry(fileMenu, CLIP_MENU_LOAD, CLIP_MENU_LOAD_QH, line);
  XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, fileMenu, nullptr);
  MenuEntry(fileMenu, CLIP_MENU_SAVEAS, CLIP_MENU_SAVEAS_QH, line);
  Widget helpMenu = XmCreatePulldownMenu(bar, const_cast<char *>("helpMenu"), nullptr, 0);
  XmString helpLabel = Label(HELP);
  Widget help = XtVaCreateManagedWidget("cascadeButton", xmCascadeButtonWidgetClass, bar,
                                        XmNlabelString, helpLabel, XmNsubMenuId, helpMenu, nullptr);
  XmStringFree(helpLabel);
  XtAddCallback(help, XmNactivateCallback, HelpPageCb, const_cast<char *>("Templates.html#1454"));
  // Motif sets the menu bar's help widget apart from the other entries, at the far end of the bar.
  XtVaSetValues(bar, XmNmenuHelpWidget, help, nullptr);
  XtManageChild(bar);

  Widget paste = Button(form, "pushButton1", CLIPBOARD_PASTE_ENTRY, 18, line, ClipboardPaste);
  Widget del = Button(form, "pushButton2", CLIPBOARD_DEL_ENTRY, 144, line, ClipboardDeleteSelected);
  Widget close = Button(form, "pushButton3", CLIPBOARD_CLOSE, 270, line, ClipboardHide);
  QuickhelpAttach(paste, line, GetMessage(CLIPBOARD_COPY_QH));
  QuickhelpAttach(del, line, GetMessage(CLIBOARD_DEL_ENTRY_QH));
  QuickhelpAttach(close, line, GetMessage(CLIPBOARD_CLOSE_QH));
  Widget sep = XtVaCreateManagedWidget(
      "separator1", xmSeparatorWidgetClass, form, XmNmargin, 0, XmNleftAttachment, XmATTACH_FORM,
      XmNrightAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget,
      paste, XmNbottomOffset, 10, nullptr);

  // The list keeps its size and its scroll bars however long the labels get. The array has room
  // for four settings and n counts those used.
  Arg args[4];
  Cardinal n = 0;
  XtSetArg(args[n], XmNselectionPolicy, XmSINGLE_SELECT); n++;
  XtSetArg(args[n], XmNscrollBarDisplayPolicy, XmSTATIC); n++;
  XtSetArg(args[n], XmNlistSizePolicy, XmCONSTANT); n++;
  Widget list = XmCreateScrolledList(form, const_cast<char *>("list1"), args, n);
  // XmCreateScrolledList returns the list, but the form's child is the scrolled window around it,
  // so the attachments belong on XtParent(list). The offset of 50 above the separator leaves room
  // for the text field below the list.
  XtVaSetValues(XtParent(list), XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 20,
                XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 20, XmNtopAttachment,
                XmATTACH_WIDGET, XmNtopWidget, bar, XmNtopOffset, 20, XmNbottomAttachment,
                XmATTACH_WIDGET, XmNbottomWidget, sep, XmNbottomOffset, 50, nullptr);
  XtAddCallback(list, XmNsingleSelectionCallback, ClipboardSelectCb, nullptr);
  XtAddCallback(list, XmNdefaultActionCallback, ClipboardDefaultActionCb, nullptr);
  XtManageChild(list);
  Widget field = XtVaCreateManagedWidget(
      "textField1", xmTextFieldWidgetClass, form, XmNeditable, False, XmNmaxLength, 256,
      XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 20, XmNrightAttachment, XmATTACH_FORM,
      XmNrightOffset, 20, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, XtParent(list),
      XmNtopOffset, 10, nullptr);

  XtAddEventHandler(shell, VisibilityChangeMask, False, RaiseOnVisibilityCb, nullptr);
  XtAddCallback(shell, XmNdestroyCallback, ForgetWindowCb, nullptr);
  QAddDeleteWindowCallback(shell, ClipboardHide, nullptr);
  // The form is managed after its children exist, so they are laid out together.
  XtManageChild(form);
  g_win = {shell, list, field, paste};
  return true;
}

/* The window opens beside the designer's windows, on the screen, not over
   them (without a window manager it would open at the screen's corner,
   over the Control window and the preview). A window manager's frame
   around it is taken as large as the one around the Control window. */
void PlaceBesideDesigner(Widget shell) {
  const Widget keep[] = {VisDialogToplevel, VisGetPreviewShell(), VisTb_GetShell()};
  Dimension width = 0, height = 0;
  XtVaGetValues(shell, XmNwidth, &width, XmNheight, &height, nullptr);
  int x = 0, y = 0;
  // When no place is found, no position is set and the shell keeps its default one. The count of 3
  // must match the array above.
  if (PlaceBesideShells(keep, 3, width, height, &x, &y))
    XtVaSetValues(shell, XmNx, x, XmNy, y, nullptr);
}

}  // namespace

ClipboardHead *ClipboardInit(void) {
  // No field is set here, so the later walks rely on DBG_NEW delivering null First and Selected
  // and a zero Count.
  if (!g_head) g_head = DBG_NEW(ClipboardHead);
  return g_head;
}

ClipboardHead *ClipboardGetHead(void) { return g_head; }

ClipEntry *ClipboardAdd(void *object, int kind) {
  // The range begins at CLIP_DIALOG, so projects are refused although labels and freeing know
  // them.
  if (!ClipboardInit() || !object || kind < CLIP_DIALOG || kind > CLIP_RESOURCES) return nullptr;
  // Takes the lowest gap: with entries 1 and 3 present, the new one becomes 2. The search ends
  // because the chain is finite.
  int n = 1;
  while (NumberTaken(n)) n++;
  // The copy is made before the entry, so a failed copy returns with the chain and Count
  // unchanged.
  void *copy = CopyObject(object, kind);
  if (!copy) return nullptr;
  ClipEntry *e = DBG_NEW(ClipEntry);
  e->Number = n;
  e->Kind = kind;
  e->Object = copy;
  e->Next = g_head->First;
  g_head->First = e;
  g_head->Count++;
  ClipboardRefreshList();
  return e;
}

// Shows a window built earlier or builds it on the first call. It is positioned only when
// WindowFrameRect reports no rectangle for it, so one that has a place is not moved. The refresh
// comes last because entries may have been added before any list existed.
int ClipboardShow(void) {
  ClipboardInit();
  if (!g_win.shell && !BuildWindow()) return 0;
  ScreenRect shown;
  if (!WindowFrameRect(g_win.shell, &shown)) PlaceBesideDesigner(g_win.shell);
  XtPopup(g_win.shell, XtGrabNone);
  if (XtIsRealized(g_win.shell)) XRaiseWindow(XtDisplay(g_win.shell), XtWindow(g_win.shell));
  ClipboardRefreshList();
  return 1;
}

// The pointer is borrowed: it ends with the entry, so callers must not free it or keep it past
// ClipboardDeleteSelected.
void *ClipboardGetSelected(int *kind) {
  if (!g_head || !g_head->Selected) return nullptr;
  if (kind) *kind = g_head->Selected->Kind;
  return g_head->Selected->Object;
}

void ClipboardEnablePaste(void) {
  if (g_head && g_win.shell) XtSetSensitive(g_win.shell, True);
}

// The command is set first and then read back, so the window is locked only if the paste mode
// really took hold. Making the whole shell insensitive also blocks the list and the delete button,
// so the user cannot remove the entry there while it is being pasted.
void ClipboardPaste(Widget, XtPointer, XtPointer) {
  if (!g_head || !g_head->Selected) return;
  DispSetCommand(MODE_PASTE);
  /* The designer gives the window back when the paste ends (or did not
     start). */
  if (g_win.shell && DispState() && DispState()->command == MODE_PASTE)
    XtSetSensitive(g_win.shell, False);
}

void ClipboardDeleteSelected(Widget, XtPointer, XtPointer) {
  if (!g_head || !g_head->Selected) return;
  if (g_win.field) XmTextFieldSetString(g_win.field, const_cast<char *>(""));
  // The number is saved and the selection dropped before anything is freed, so Selected never
  // points at a released entry.
  int number = g_head->Selected->Number;
  g_head->Selected = nullptr;
  // The walk holds the address of the link rather than the entry, so removing the first entry
  // needs no special case. In a chain 3, 2, 1, deleting 2 rewrites the Next of 3 to point at 1.
  for (ClipEntry **link = &g_head->First; *link; link = &(*link)->Next) {
    ClipEntry *e = *link;
    if (e->Number != number) continue;
    *link = e->Next;
    FreeObject(e->Object, e->Kind);
    DBG_FREE(e);
    break;
  }
  ClipboardRefreshList();
}

// Only pops the window down: entries, selection and widgets stay as they are.
void ClipboardHide(Widget, XtPointer, XtPointer) {
  if (g_win.shell) XtPopdown(g_win.shell);
}

// ClipboardParseSelection reads the number back out of this text, so every format must keep the
// number right behind the first parenthesis.
std::string ClipboardEntryLabel(const ClipEntry *e) {
  if (!e) return "";
  const char *format = nullptr;
  const char *name = "";
  switch (e->Kind) {
    case CLIP_PROJECT:
      format = "(%3d) Project   : %s";
      name = OrEmpty(static_cast<PrjRec *>(e->Object)->Path);
      break;
    case CLIP_DIALOG:
      format = "(%3d) Dialog    : %s";
      name = OrEmpty(static_cast<DlgRec *>(e->Object)->Title);
      break;
    case CLIP_CONTAINER: {
      format = "(%3d) Container : %s";
      // A container's name is the ID of its Self widget; without one the line ends after the
      // colon.
      WidRec *self = static_cast<CtRec *>(e->Object)->Self;
      name = self ? OrEmpty(self->ID) : "";
      break;
    }
    case CLIP_WIDGET:
      format = "(%3d) Widget    : %s";
      name = OrEmpty(static_cast<WidRec *>(e->Object)->ID);
      break;
    case CLIP_CALLBACK:
      format = "(%3d) Callback  : %s";
      name = OrEmpty(static_cast<CbRec *>(e->Object)->Name);
      break;
    case CLIP_MENU:
      format = "(%3d) Menu      : %s";
      name = OrEmpty(static_cast<MenuRec *>(e->Object)->ID);
      break;
    case CLIP_RESOURCES:
      format = "(%3d) Resource  : %s";
      name = OrEmpty(static_cast<ResRec *>(e->Object)->Name);
      break;
    default: return "";
  }
  // The first call only measures. The second is given one byte more than the length, for the
  // terminator. If measuring fails, the size becomes 0 and the result is an empty string.
  int size = snprintf(nullptr, 0, format, e->Number, name);
  std::string out(static_cast<size_t>(size > 0 ? size : 0), '\0');
  snprintf(&out[0], out.size() + 1, format, e->Number, name);
  return out;
}

// From "(  7) Widget    : ok" the text after the parenthesis is scanned; %d skips the padding
// blanks and yields 7. A number with no entry behind it leaves the old selection standing.
void ClipboardParseSelection(const char *text) {
  if (!g_head || !text) return;
  const char *open = strchr(text, '(');
  int number = 0;
  if (!open || sscanf(open + 1, "%d", &number) != 1) return;
  for (ClipEntry *e = g_head->First; e; e = e->Next)
    if (e->Number == number) {
      g_head->Selected = e;
      return;
    }
}

Widget ClipboardWindow(void) { return g_win.shell; }
