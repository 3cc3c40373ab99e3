/*
 * Builds the dialogs for the generation settings, the resource file and the HTML documentation,
 * and writes the resource file and its link. Each dialog keeps its controls in one file-wide state
 * record, which its destroy callback clears if it still belongs to that dialog. A create function
 * closes an open predecessor, builds the controls and fills them from the project; the OK or start
 * callback copies them back before it closes the dialog. For resources, OK goes on to the
 * overwrite check, the write and, if chosen, the link, while a name already taken puts the write
 * off until the user confirms.
 */
#include "generator/gencmds.h"

#include "designer/editor.h"
#include "editors/editkit.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/fitting.h"
#include "foundation/msgbox.h"
#include "foundation/quickhelp.h"
#include "foundation/texthelp.h"
#include "foundation/userfile.h"
#include "foundation/windows.h"
#include "generator/buildrun.h"
#include "generator/gendialog.h"
#include "generator/htmldoc.h"
#include "generator/makefile.h"
#include "model/modelhelpers.h"
#include "model/namecheck.h"
#include "model/project.h"
#include "shell/helppages.h"
#include "shell/mainwindow.h"

#include <Xm/Frame.h>
#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/MessageB.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Separator.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/XQuon.h>

#include <algorithm>
#include <sys/stat.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// Makes null texts usable in string concatenation and comparison, where a null pointer would be
// undefined behaviour.
const char *T(const char *text) { return text ? text : ""; }

// A width of 0 leaves the size to the toggle itself, and height is then ignored as well.
Widget Toggle(Widget parent, const char *name, long id, int width, int height, bool set) {
  XmString label = EdText(GetMessage(id));
  Widget w = XtVaCreateManagedWidget(name, xmToggleButtonWidgetClass, parent, XmNlabelString,
                                     label, nullptr);
  if (width > 0) XtVaSetValues(w, XmNwidth, width, XmNheight, height, nullptr);
  XmStringFree(label);
  // The last argument suppresses the value-changed callbacks, so setting the initial state does
  // not look like a user action.
  XmToggleButtonSetState(w, set ? True : False, False);
  return w;
}

// A null toggle reads as 0, so a cleared state record gives unset options instead of a crash.
int State(Widget toggle) { return toggle && XmToggleButtonGetState(toggle) ? 1 : 0; }

/* A frame with a title label, `inset` pixels from each side of the page. */
Widget TitledFrame(Widget page, const char *name, long titleId, int inset) {
  Widget frame = XtVaCreateManagedWidget(
      name, xmFrameWidgetClass, page, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, inset,
      XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, inset, XmNtopAttachment, XmATTACH_FORM,
      XmNtopOffset, inset, XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, inset, nullptr);
  XmString title = EdText(GetMessage(titleId));
  // The title child type makes the frame place this label in its border line, leaving the work
  // area free for the caller's row column.
  XtVaCreateManagedWidget("label", xmLabelWidgetClass, frame, XmNlabelString, title,
                          XmNchildType, XmFRAME_TITLE_CHILD, XmNchildHorizontalAlignment,
                          XmALIGNMENT_BEGINNING, nullptr);
  XmStringFree(title);
  return frame;
}

/* ===========================================================================
 * Generation settings
 * ======================================================================== */

enum { TAB_INFO, TAB_LANGUAGE, TAB_OPTIONS, TAB_INCLUDES, TAB_COUNT };

// The controls of the one open settings dialog. All widgets are null while none is open, and
// dialog is what the callbacks test for that.
struct GenPrjState {
  Widget dialog;
  Widget tabs[TAB_COUNT];
  Widget pages[TAB_COUNT];
  Widget tabRow; /* the form that holds the tabs */
  Widget pageArea;
  // Index of the page that is managed now; ShowTab relies on it to know which page to take away.
  int shown;
  Widget fields[5]; /* designer, version, program, resource name, documentation */
  Widget lan[3];    /* K&R, ANSI, C++ */
  // In the order form feed, label, main, string freeing. BuildOptionsPage fills the array and the
  // OK callback reads it by these positions.
  Widget options[4];
  // In the order Xm, Zelv, Xpm, math, again shared between BuildIncludesPage and the OK callback.
  Widget includes[4];
};

GenPrjState g_prj;

/* A dialog closed while a newer one is open leaves the newer one's state. */
void ForgetGenPrjCb(Widget w, XtPointer, XtPointer) {
  if (g_prj.dialog == w) g_prj = GenPrjState{};
}

// Repaints all tabs and then swaps the page if another one is wanted. It needs tabs, pages, tabRow
// and pageArea to be filled in.
void ShowTab(int index) {
  if (index < 0 || index >= TAB_COUNT || !g_prj.dialog) return;
  Pixel pageBg = 0, rowBg = 0;
  // The colours are read from the widgets at each call: the chosen tab takes the colour of the
  // page and loses its shadow, so it seems to merge with it, while the others take the colour of
  // the row.
  XtVaGetValues(g_prj.pageArea, XmNbackground, &pageBg, nullptr);
  XtVaGetValues(g_prj.tabRow, XmNbackground, &rowBg, nullptr);
  for (int i = 0; i < TAB_COUNT; i++) {
    if (i == index)
      XtVaSetValues(g_prj.tabs[i], XmNshadowThickness, 0, XmNbackground, pageBg, nullptr);
    else
      XtVaSetValues(g_prj.tabs[i], XmNshadowThickness, 1, XmNbackground, rowBg, nullptr);
  }
  // For the page already shown only the tabs are painted. This is what lets the create function
  // call ShowTab for the first page after managing it itself.
  if (index != g_prj.shown) {
    XtUnmanageChild(g_prj.pages[g_prj.shown]);
    XtManageChild(g_prj.pages[index]);
    g_prj.shown = index;
  }
}

// The tab index travels in the client pointer itself, so there is nothing to allocate or free.
void TabCb(Widget, XtPointer client, XtPointer) {
  ShowTab(static_cast<int>(reinterpret_cast<intptr_t>(client)));
}

// Sets the focus at the first exposure, when the widget is known to be on the screen; before that
// the server would refuse the focus.
void GenPrjFocusCb(Widget w, XtPointer, XEvent *event, Boolean *) {
  if (!event || event->type != Expose) return;
  // Removed before the focus is set, so later exposures do not pull the focus back from where the
  // user has put it. The arguments have to match those of the registration.
  XtRemoveEventHandler(w, ExposureMask, False, GenPrjFocusCb, nullptr);
  QSetFocus(w);
}

void NextFieldCb(Widget, XtPointer client, XtPointer) { QSetFocus(static_cast<Widget>(client)); }

// Created unmanaged: the pages all fill the same area, and just one of them may be managed at a
// time.
Widget Page(Widget area) {
  return XtVaCreateWidget("TabForm", xmFormWidgetClass, area, XmNwidth, 447, XmNheight, 199,
                          XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
                          XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM,
                          nullptr);
}

// Places a label and a text field at fixed positions. The limit of 256 characters applies to
// typing; a text set by the program is not cut by it.
Widget InfoField(Widget page, const char *name, long labelId, int x, int y, int width,
                 int labelX, int labelY, const char *text) {
  EdLabel(page, labelId, labelX, labelY);
  Widget f = XtVaCreateManagedWidget(name, xmTextFieldWidgetClass, page, XmNx, x, XmNy, y,
                                     XmNwidth, width, XmNmaxLength, 256, nullptr);
  XmTextFieldSetString(f, const_cast<char *>(T(text)));
  return f;
}

// The positions in the array follow the order on the page and are repeated by number in the OK
// callback, so both have to change together.
void BuildInfoPage(Widget page, PrjRec *prj) {
  Widget *f = g_prj.fields;
  f[0] = InfoField(page, "textField1", GEN_DESIGNER, 20, 32, 176, 20, 15, prj->Designer);
  f[1] = InfoField(page, "textField2", GEN_VERSION, 251, 32, 176, 251, 15, prj->ProVersion);
  f[2] = InfoField(page, "textField3", GEN_PRO_NAME, 20, 92, 176, 20, 75, prj->ProName);
  f[3] = InfoField(page, "textField4", GEN_RESNAME, 251, 92, 176, 253, 76, prj->ProResName);
  f[4] = InfoField(page, "textField5", GEN_DOKU, 20, 152, 407, 20, 135, prj->Docu);
  /* Identifiers only; the texts shown are in place before the check. */
  for (int i : {2, 3}) XtAddCallback(f[i], XmNmodifyVerifyCallback, ModifyVerifyCheckOnCNameCb, nullptr);
  // Return walks through the fields in a ring: field 0 leads to 1, and field 4 leads to (4 + 1) %
  // 5 = 0. This loop follows the creation of all fields because each callback holds the widget of
  // the next one.
  for (int i = 0; i < 5; i++) XtAddCallback(f[i], XmNactivateCallback, NextFieldCb, f[(i + 1) % 5]);
}

// Gives a radio box for exclusive choices or a plain row column for independent ones.
Widget TabContainer(Widget frame, bool radio) {
  Arg args[6];
  Cardinal n = 0;
  XtSetArg(args[n], XmNorientation, XmVERTICAL); n++;
  XtSetArg(args[n], XmNresizeWidth, False); n++;
  XtSetArg(args[n], XmNresizeHeight, False); n++;
  // The radio box is left with its own packing; the plain container gets one column of equal
  // cells, and its last toggle is not stretched to fill the rest.
  if (!radio) {
    XtSetArg(args[n], XmNpacking, XmPACK_COLUMN); n++;
    XtSetArg(args[n], XmNnumColumns, 1); n++;
    XtSetArg(args[n], XmNadjustLast, False); n++;
  }
  Widget rc = radio ? XmCreateRadioBox(frame, const_cast<char *>("TabCont"), args, n)
                    : XmCreateRowColumn(frame, const_cast<char *>("TabCont"), args, n);
  XtManageChild(rc);
  return rc;
}

void BuildLanguagePage(Widget page, PrjRec *prj) {
  Widget box = TabContainer(TitledFrame(page, "frame1", LANGUAGE, 20), true);
  // Without options ANSI C is preselected.
  const int lan = prj->Options ? prj->Options->Lan : LAN_ANSI_C;
  g_prj.lan[0] = Toggle(box, "toggleButton1", GEN_KR, 0, 0, lan == LAN_KR_C);
  // Takes every value that is neither K&R nor C++, so exactly one button is set even if the stored
  // number is unknown.
  g_prj.lan[1] = Toggle(box, "toggleButton2", GEN_ANSI, 0, 0, lan != LAN_KR_C && lan != LAN_CPP);
  g_prj.lan[2] = Toggle(box, "toggleButton3", GEN_CPP, 0, 0, lan == LAN_CPP);
}

void BuildOptionsPage(Widget page, PrjRec *prj) {
  Widget box = TabContainer(TitledFrame(page, "frame2", GEN_OPTIONS, 20), false);
  // A copy, or a default record for a project without options: building the page must not create
  // options that the user might cancel.
  PrjOptions o = prj->Options ? *prj->Options : PrjOptions{};
  const long ids[4] = {GEN_FORMFEED, GEN_LABEL, GEN_MAIN, GEN_XMSTRINGFREE};
  const int values[4] = {o.FF, o.GenLan, o.GenMain, o.FreeLabelStrings};
  const char *names[4] = {"toggleButton1", "toggleButton2", "toggleButton3", "toggleButton4"};
  for (int i = 0; i < 4; i++) g_prj.options[i] = Toggle(box, names[i], ids[i], 151, 25, values[i]);
}

void BuildIncludesPage(Widget page, PrjRec *prj) {
  Widget box = TabContainer(TitledFrame(page, "frame1", GEN_INCLUDES, 20), false);
  /* The 3-D header follows the project's widgets, also when the dialog is
     then cancelled. */
  if (prj->Options) prj->Options->GenZelv = ProjectUsesWidgetType(prj, 25) ? 1 : 0;
  PrjOptions o = prj->Options ? *prj->Options : PrjOptions{};
  const long ids[4] = {GEN_XM, GEN_ZELV, GEN_XPM, GEN_MATH};
  const int values[4] = {o.GenXm, o.GenZelv, o.GenXpm, o.GenMath};
  const char *names[4] = {"toggleButton1", "toggleButton2", "toggleButton3", "toggleButton4"};
  for (int i = 0; i < 4; i++) g_prj.includes[i] = Toggle(box, names[i], ids[i], 94, 25, values[i]);
}

}  // namespace

// Copies the controls into the project and closes the dialog. Everything is read while the widgets
// exist, since closing takes the fields and the state record away.
void GenPrjDialog_OkCb(Widget w, XtPointer, XtPointer) {
  PrjRec *prj = GetCurrentProject();
  // Without a project there is nowhere to store the settings, so an open dialog is just closed.
  if (!prj || !g_prj.dialog) {
    if (g_prj.dialog) QCloseDialog(g_prj.dialog);
    return;
  }
  if (!prj->Options) prj->Options = DBG_NEW(PrjOptions);
  PrjOptions &o = *prj->Options;
  o.FF = State(g_prj.options[0]);
  o.GenLan = State(g_prj.options[1]);
  o.GenMain = State(g_prj.options[2]);
  o.FreeLabelStrings = State(g_prj.options[3]);
  o.GenXm = State(g_prj.includes[0]);
  o.GenZelv = State(g_prj.includes[1]);
  o.GenXpm = State(g_prj.includes[2]);
  o.GenMath = State(g_prj.includes[3]);
  // Maps button 0, 1, 2 to Lan 1, 2, 3. The button order K&R, ANSI, C++ therefore has to agree
  // with the numbers of the LAN constants, or the page would show another language than was
  // chosen. With no button set Lan keeps its value.
  for (int i = 0; i < 3; i++)
    if (State(g_prj.lan[i])) o.Lan = i + 1;
  /* The options chosen here are the project's: its first generation keeps
     them instead of the defaults. */
  o.FirstTime = 0;
  DBG_REPLACE(&prj->Docu, EdFieldText(g_prj.fields[4]).c_str());
  DBG_REPLACE(&prj->Designer, EdFieldText(g_prj.fields[0]).c_str());
  DBG_REPLACE(&prj->ProResName, EdFieldText(g_prj.fields[3]).c_str());
  DBG_REPLACE(&prj->ProVersion, EdFieldText(g_prj.fields[1]).c_str());
  const std::string name = EdFieldText(g_prj.fields[2]);
  // An empty program name is ignored and the old one stays, while the four texts above may be
  // emptied. The message appears just for a real change, so pressing OK on an untouched dialog
  // stays quiet.
  if (!name.empty() && name != T(prj->ProName)) {
    ShowMessageDialog(GetMainWindow() ? GetMainWindow() : w, INFORMATION,
                      GetMessageNl(PROJECT_NAME_CHANGED), OK, nullptr, CANCEL, nullptr, 0,
                      nullptr);
    DBG_REPLACE(&prj->ProName, name.c_str());
  }
  QCloseDialog(g_prj.dialog);
}

// Leaves the project's texts and toggles alone, since nothing has been copied from the controls
// yet.
void GenPrjDialog_CancelCb(Widget, XtPointer, XtPointer) {
  SetQuickHelpLine(GetMainQuickHelpLine());
  // The widget is saved before the record is cleared, because it is still needed for closing.
  // ForgetGenPrjCb then finds no match and does nothing.
  Widget dialog = g_prj.dialog;
  g_prj = GenPrjState{};
  if (dialog) QCloseDialog(dialog);
  if (Widget line = GetQuickHelpLine()) SetQuickHelpText(line, GetMessage(NO_CHANGES));
}

// The order matters here: the old dialog goes, the box is created, the state is reset, and then
// tabs and pages are built into it. Without a project or a parent nothing is shown.
void GenPrjDialog_Create(Widget parent, XtPointer) {
  PrjRec *prj = GetCurrentProject();
  if (!prj || !parent) return;
  if (g_prj.dialog) QCloseDialog(g_prj.dialog);
  XmString message = EdText(T(prj->Path));
  XmString ok = EdText(GetMessage(OK));
  XmString cancel = EdText(GetMessage(CANCEL));
  XmString help = EdText(GetMessage(HELP));
  Arg args[11];
  Cardinal n = 0;
  XtSetArg(args[n], XmNtitle, GetMessage(EDIT_PRJ_OPTIONS));
  n++;
  XtSetArg(args[n], XmNwidth, 474); n++;
  XtSetArg(args[n], XmNheight, 349); n++;
  XtSetArg(args[n], XmNdialogStyle, XmDIALOG_FULL_APPLICATION_MODAL); n++;
  XtSetArg(args[n], XmNnoResize, True); n++;
  XtSetArg(args[n], XmNmessageString, message); n++;
  XtSetArg(args[n], XmNokLabelString, ok); n++;
  XtSetArg(args[n], XmNcancelLabelString, cancel); n++;
  XtSetArg(args[n], XmNhelpLabelString, help); n++;
  // Motif would otherwise take the box down at any button press; here the callbacks decide when it
  // closes.
  XtSetArg(args[n], XmNautoUnmanage, False); n++;
  /* Return in a field moves on to the next field, it does not press OK. */
  XtSetArg(args[n], XmNdefaultButtonType, XmDIALOG_NONE); n++;
  Widget box = XmCreateMessageDialog(parent, const_cast<char *>("messageBox1"), args, n);
  // The box has its own copies of the strings from here on.
  XmStringFree(message);
  XmStringFree(ok);
  XmStringFree(cancel);
  XmStringFree(help);
  // Reset before the new widgets are stored, so nothing of the previous dialog remains in the
  // arrays.
  g_prj = GenPrjState{};
  g_prj.dialog = box;
  XtAddCallback(box, XmNdestroyCallback, ForgetGenPrjCb, nullptr);
  XtAddCallback(box, XmNokCallback, GenPrjDialog_OkCb, nullptr);
  XtAddCallback(box, XmNcancelCallback, GenPrjDialog_CancelCb, nullptr);
  XtAddCallback(box, XmNhelpCallback, HelpPageCb, const_cast<char *>("Quellcode_generieren.html#1078"));
  SetDeleteWindowCb(box, XtParent(box), GenPrjDialog_CancelCb);

  Widget form = XtVaCreateManagedWidget("form1", xmFormWidgetClass, box, XmNx, 10, XmNy, 37,
                                        XmNwidth, 454, XmNheight, 239, XmNresizePolicy,
                                        XmRESIZE_NONE, nullptr);
  g_prj.tabRow = form;
  const long tabIds[TAB_COUNT] = {PRJ_INFO, LANGUAGE, GEN_OPTIONS, GEN_INCLUDES};
  // The tabs adjoin without gaps: 11 + 109 = 120, 120 + 109 = 229, 229 + 109 = 338, and the last
  // ends at 338 + 116 = 454, the width asked for the form. A change to one width moves all
  // positions to its right.
  const int tabX[TAB_COUNT] = {11, 120, 229, 338};
  const int tabW[TAB_COUNT] = {109, 109, 109, 116};
  for (int i = 0; i < TAB_COUNT; i++) {
    g_prj.tabs[i] = EdPush(form, "pushButton1", tabIds[i], tabX[i], 15, tabW[i], 25);
    // Recomputing is switched off so that the size holds when ShowTab changes the shadow or when a
    // label is longer than its tab.
    XtVaSetValues(g_prj.tabs[i], XmNrecomputeSize, False, XmNhighlightThickness, 1,
                  XmNshadowThickness, 1, XmNwidth, tabW[i], XmNheight, 25, nullptr);
    XtAddCallback(g_prj.tabs[i], XmNactivateCallback, TabCb,
                  reinterpret_cast<XtPointer>(static_cast<intptr_t>(i)));
  }
  /* The box gives the form less than the width asked for (its margins):
     the last tab ends at the form's edge instead of reaching beyond it. */
  XtVaSetValues(g_prj.tabs[TAB_COUNT - 1], XmNleftAttachment, XmATTACH_FORM, XmNleftOffset,
                tabX[TAB_COUNT - 1], XmNrightAttachment, XmATTACH_FORM, nullptr);
  XtVaCreateManagedWidget("separator1", xmSeparatorWidgetClass, form, XmNheight, 2, XmNmargin, 0,
                          XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
                          XmNtopAttachment, XmATTACH_FORM, nullptr);
  // The top offset of 40 is the lower edge of the tabs, which start at 15 and are 25 high.
  Widget frame = XtVaCreateManagedWidget(
      "frame1", xmFrameWidgetClass, form, XmNwidth, 454, XmNheight, 199, XmNtopAttachment,
      XmATTACH_FORM, XmNtopOffset, 40, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
      XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM, nullptr);
  g_prj.pageArea = XtVaCreateManagedWidget("TabForm", xmFormWidgetClass, frame, nullptr);
  // All pages exist before the builders run, and all are filled at once. The OK callback can then
  // read every control, also on pages the user has not opened.
  for (int i = 0; i < TAB_COUNT; i++) g_prj.pages[i] = Page(g_prj.pageArea);
  BuildInfoPage(g_prj.pages[TAB_INFO], prj);
  BuildLanguagePage(g_prj.pages[TAB_LANGUAGE], prj);
  BuildOptionsPage(g_prj.pages[TAB_OPTIONS], prj);
  BuildIncludesPage(g_prj.pages[TAB_INCLUDES], prj);
  // The first page is managed by hand and noted as shown, because ShowTab swaps pages only when
  // the index differs.
  XtManageChild(g_prj.pages[TAB_INFO]);
  g_prj.shown = TAB_INFO;
  ShowTab(TAB_INFO);
  // The focus has to wait until the tab is exposed, which happens after the box is managed below.
  XtAddEventHandler(g_prj.tabs[TAB_INFO], ExposureMask, False, GenPrjFocusCb, nullptr);
  XtManageChild(box);
}

/* ===========================================================================
 * Resource file
 * ======================================================================== */

namespace {

// The controls of the one open resource dialog; form is null when there is none.
struct GenResState {
  Widget form;
  Widget name;
  Widget path;
  Widget link;
};

GenResState g_res;

// Compares first, because the old dialog may be destroyed after the record already describes a new
// one.
void ForgetGenResCb(Widget w, XtPointer, XtPointer) {
  if (g_res.form == w) g_res = GenResState{};
}

/* The resource name as a file name inside the project directory, or "". */
std::string ResourceFileName(PrjRec *prj) {
  // An empty result means "do not write": callers treat a null project, an empty name and one
  // refused by IsFileNameSafe alike.
  const char *name = prj ? prj->ProResName : nullptr;
  return name && *name && IsFileNameSafe(name) ? name : "";
}

/* A full-application modal box over the main window, named with the fixed
   text and titled with the catalogue text of title_id, showing the message
   broken at its lines, with the catalogue's Cancel and Help labels. NULL
   without main window. */
using DialogCreateProc = Widget (*)(Widget, String, ArgList, Cardinal);

Widget ResourceBox(DialogCreateProc create, const char *name, long title_id,
                   const std::string &message) {
  Widget main = GetMainWindow();
  if (!main) return nullptr;
  // Unlike the localized variant, this call starts a new line in the label at each newline of the
  // message.
  XmString text = XmStringCreateLtoR(const_cast<char *>(message.c_str()),
                                     const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
  XmString title = EdText(GetMessage(title_id));
  XmString cancel = EdText(GetMessage(CANCEL));
  XmString help = EdText(GetMessage(HELP));
  Arg args[5];
  Cardinal n = 0;
  XtSetArg(args[n], XmNmessageString, text); n++;
  XtSetArg(args[n], XmNdialogTitle, title); n++;
  XtSetArg(args[n], XmNcancelLabelString, cancel); n++;
  XtSetArg(args[n], XmNhelpLabelString, help); n++;
  XtSetArg(args[n], XmNdialogStyle, XmDIALOG_FULL_APPLICATION_MODAL); n++;
  Widget box = create(main, const_cast<char *>(name), args, n);
  CloseBoxPresses(box, XmDIALOG_CANCEL_BUTTON);
  // Freed after creation, when the box has taken its copies.
  XmStringFree(text);
  XmStringFree(title);
  XmStringFree(cancel);
  XmStringFree(help);
  return box;
}

// The message is not lost without a main window: it goes to the standard error output instead.
void ResourceErrorBox(const std::string &message) {
  Widget box = ResourceBox(XmCreateErrorDialog, "ERROR", ERROR, message);
  if (!box) {
    fprintf(stderr, "%s\n", message.c_str());
    return;
  }
  XtManageChild(box);
}

// Runs after the user has agreed to replace the file. The project is compared with the current one
// because another may have been opened while the box was waiting.
void OverwriteOkCb(Widget w, XtPointer client, XtPointer) {
  PrjRec *prj = static_cast<PrjRec *>(client);
  XtDestroyWidget(w);
  if (prj && prj == GetCurrentProject()) GenResourceWrite(prj);
}

void OverwriteCancelCb(Widget w, XtPointer, XtPointer) { XtDestroyWidget(w); }

// One callback for two buttons: null client data means the resource text, anything else the
// fallbacks. An editor that is already open is raised, and a new one is created only if that does
// not succeed.
void EditResourceCb(Widget, XtPointer client, XtPointer) {
  PrjRec *prj = GetCurrentProject();
  if (!prj) return;
  const bool fallback = client != nullptr;
  EditorRec *ed = fallback ? prj->FbContEd : prj->ResContEd;
  if (ed && EditRaise(ed)) return;
  EditCreate(GetMainWindow(), fallback ? "Fallback" : "Resource", nullptr,
             fallback ? EDIT_FALLBACK : EDIT_RESOURCE, 0, 18);
}

void CloseCb(Widget w, XtPointer, XtPointer) { QCloseDialog(w); }

void ResourceHelpCb(Widget, XtPointer, XtPointer) {
  ShowHelpPage("Ressource_Editor.html", "#1336", nullptr);
}

// Ties the label to its field, which must exist already: its right edge ends 10 pixels before the
// field and its top lies 6 pixels below the field's top. The label therefore moves along when the
// field is widened.
Widget FieldLabel(Widget form, const char *name, long id, Widget field) {
  XmString text = EdText(GetMessage(id));
  Widget label = XtVaCreateManagedWidget(
      name, xmLabelWidgetClass, form, XmNlabelString, text, XmNalignment, XmALIGNMENT_END,
      XmNwidth, 161, XmNheight, 17, XmNrecomputeSize, False, XmNleftAttachment, XmATTACH_FORM,
      XmNleftOffset, 10, XmNrightAttachment, XmATTACH_WIDGET, XmNrightWidget, field,
      XmNrightOffset, 10, XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, field,
      XmNtopOffset, 6, nullptr);
  XmStringFree(text);
  return label;
}

}  // namespace

// Returns 1 when the caller may write at once. It returns 0 without a project, when no box can be
// shown, or when the question has been put to the user; in the last case OverwriteOkCb does the
// writing later, so the caller must not write as well.
int GenResourceCheckOverwrite(PrjRec *prj) {
  if (!prj) return 0;
  const std::string path = std::string(T(prj->ProDir)) + "/" + T(prj->ProResName);
  struct stat st;
  // A name that cannot be looked up counts as free. lstat also reports a symbolic link with no
  // target, so that one leads to the question too.
  if (lstat(path.c_str(), &st) != 0) return 1;
  Widget box = ResourceBox(XmCreateWarningDialog, "WARNING", WARNING, GetMessageNl(RES_FILE_EXIST));
  if (!box) return 0;
  XtAddCallback(box, XmNokCallback, OverwriteOkCb, prj);
  XtAddCallback(box, XmNcancelCallback, OverwriteCancelCb, nullptr);
  XtManageChild(box);
  return 0;
}

// Writes without asking; the question about an existing file belongs to GenResourceCheckOverwrite.
void GenResourceWrite(PrjRec *prj) {
  if (!prj) return;
  const std::string name = ResourceFileName(prj);
  /* The old file stays whole until the new one is complete on the disk. */
  UserFileWriter out(T(prj->ProDir) + name, !name.empty());
  // A stream that is not there gives 0. Result 1 is committed, and a failing commit is reported;
  // result 0 is reported in any case. With -1 the commit is not even tried, so the text is not put
  // in place and no box appears.
  const int written = out.Stream() ? WriteResourceFile(out.Stream(), prj) : 0;
  /* A linked project that cannot be read has said so in the status line. */
  if (written != -1 && (!out.Commit() || written != 1)) {
    /* The status line says what the box says, the file first, also where
       it said the text was written before the file failed to take its
       name. */
    if (Widget line = GetMainQuickHelpLine())
      SetQuickHelpText(line,
                       out.FailureStatusText(RES_FILE_CANT_OPEN, RES_FILE_WRITE_ERROR).c_str());
    ResourceErrorBox(out.FailureText(RES_FILE_CANT_OPEN, RES_FILE_WRITE_ERROR));
  }
  if (prj->Options && prj->Options->GenResLink) GenResourceLink(prj);
}

// Makes the resource file reachable for the X toolkit's search for user resources. With
// XAPPLRESDIR unset, HOME as /home/u and the name Demo, /home/u/Demo becomes a link to Demo in the
// project directory.
void GenResourceLink(PrjRec *prj) {
  const std::string name = ResourceFileName(prj);
  if (name.empty()) return;
  const char *dir = getenv("XAPPLRESDIR");
  // An empty variable is treated like an unset one; otherwise the link would land in the root
  // directory.
  if (!dir || !*dir) dir = getenv("HOME");
  if (!dir || !*dir) {
    XtWarning("Unable to create resourcefile: No Environment found.");
    return;
  }
  const std::string link = std::string(dir) + "/" + name;
  struct stat st;
  /* Whatever already has the link's name stays as it is. */
  if (lstat(link.c_str(), &st) == 0 || errno != ENOENT) return;
  const std::string target = std::string(T(prj->ProDir)) + "/" + name;
  // A name that appeared between the check and this call is treated like one found by the check:
  // it stays, and there is no warning.
  if (symlink(target.c_str(), link.c_str()) != 0 && errno != EEXIST)
    XtWarning("Unable to create resourcefile: symlink failed");
}

// The project the dialog was opened for comes as client data. If it is no longer the current one,
// nothing is stored or written and the dialog just closes.
void GenResourceDialog_OkCb(Widget w, XtPointer client, XtPointer) {
  PrjRec *prj = static_cast<PrjRec *>(client);
  if (prj && prj == GetCurrentProject()) {
    if (!prj->Options) prj->Options = DBG_NEW(PrjOptions);
    prj->Options->GenResLink = State(g_res.link);
    /* Without resource name the file gets the one the build derives. */
    GenPrjDefaultResName(prj);
    // The overwrite check builds its path from the resource name, so the default name has to be
    // settled before it.
    if (GenResourceCheckOverwrite(prj)) GenResourceWrite(prj);
  }
  // A pending overwrite question survives this, as its parent is the main window and not the
  // dialog.
  QCloseDialog(w);
}

// Returns the form, or null without a parent or a project. The project is also handed to the OK
// callback.
Widget GenResourceDialog_Create(Widget parent, PrjRec *prj) {
  if (!parent || !prj) return nullptr;
  /* One resource dialog at a time: OK reads the controls of this one. */
  if (g_res.form) QCloseDialog(g_res.form);
  Widget form = EdDialog(parent, GetMessage(GEN_RESOURCE_HEADER), 497, 314, false, CloseCb);
  g_res = GenResState{};
  g_res.form = form;
  XtAddCallback(form, XmNdestroyCallback, ForgetGenResCb, nullptr);
  // The read-only line at the bottom shows the quick help for the controls attached further down.
  Widget line = XtVaCreateManagedWidget(
      "textField1", xmTextFieldWidgetClass, form, XmNheight, 31, XmNcursorPositionVisible, False,
      XmNeditable, False, XmNmaxLength, 256, XmNleftAttachment, XmATTACH_FORM,
      XmNrightAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM, nullptr);
  XtVaSetValues(EdLabel(form, GEN_RESOURCE_HEADER, 20, 21), XmNx, 20, XmNy, 21, nullptr);
  Widget sep = XtVaCreateManagedWidget("separator2", xmSeparatorWidgetClass, form, XmNheight, 2,
                                       XmNmargin, 0, XmNleftAttachment, XmATTACH_FORM,
                                       XmNrightAttachment, XmATTACH_FORM, XmNtopAttachment,
                                       XmATTACH_FORM, XmNtopOffset, 55, nullptr);
  g_res.name = XtVaCreateManagedWidget(
      "textField2", xmTextFieldWidgetClass, form, XmNwidth, 306, XmNeditable, False,
      XmNcursorPositionVisible, False, XmNmaxLength, 256, XmNrightAttachment, XmATTACH_FORM,
      XmNrightOffset, 10, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, sep, XmNtopOffset, 20,
      nullptr);
  FieldLabel(form, "label2", RES_ACT_RESNAME, g_res.name);
  /* The file always goes into the project directory: the path is shown,
     not edited. */
  g_res.path = XtVaCreateManagedWidget(
      "textField3", xmTextFieldWidgetClass, form, XmNwidth, 306, XmNmaxLength, 256, XmNeditable,
      False, XmNcursorPositionVisible, False, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset,
      10, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, g_res.name, XmNtopOffset, 10, nullptr);
  FieldLabel(form, "label4", RES_ACT_PATH, g_res.path);
  XmString label = EdText(GetMessage(GEN_RES_CREATE_LINK));
  g_res.link = XtVaCreateManagedWidget("toggleButton1", xmToggleButtonWidgetClass, form,
                                       XmNlabelString, label, XmNx, 12, XmNy, 170, nullptr);
  XmStringFree(label);
  // The left edge follows the path field, the right button follows the form's edge. Two buttons of
  // 151 in a column of 306 leave a gap of 4 pixels.
  Widget fallbacks = EdPush(form, "pushButton2", EDIT_FALLBACKS, 0, 162, 151, 40);
  XtVaSetValues(fallbacks, XmNleftAttachment, XmATTACH_OPPOSITE_WIDGET, XmNleftWidget, g_res.path,
                nullptr);
  Widget resources = EdPush(form, "pushButton2", EDIT_RESOURCE_FILE, 0, 162, 151, 40);
  XtVaSetValues(resources, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 10, nullptr);
  /* The two buttons share the column of the fields: where a label needs
     more than its half, the fields and the window grow. */
  Dimension need = std::max(LabelTextWidth(fallbacks), LabelTextWidth(resources));
  if (need > 151) {
    // Both buttons grow to the wider label, so the column grows by twice the difference. With need
    // = 171 extra is 40: the fields become 346 wide, the buttons take 342, and the gap of 4 pixels
    // remains.
    int extra = 2 * (need - 151);
    for (Widget w : {fallbacks, resources}) XtVaSetValues(w, XmNwidth, need, nullptr);
    for (Widget w : {g_res.name, g_res.path})
      XtVaSetValues(w, XmNwidth, static_cast<Dimension>(306 + extra), nullptr);
    WidenFixedForm(form, extra);
  }
  XtVaCreateManagedWidget("separator1", xmSeparatorWidgetClass, form, XmNmargin, 0,
                          XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
                          XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 220, nullptr);
  Widget ok = EdPush(form, "pushButton1", OK, 15, 235, 122, 35);
  Widget cancel = EdPush(form, "pushButton1", CANCEL, 186, 235, 122, 35);
  Widget help = EdPush(form, "pushButton1", HELP, 357, 235, 122, 35);

  EdSetField(g_res.path, prj->ProDir);
  EdSetField(g_res.name, prj->ProResName);
  XmToggleButtonSetState(g_res.link, prj->Options && prj->Options->GenResLink, False);

  const struct {
    Widget control;
    long id;
  } helps[] = {{form, EMPTY},
               {ok, GEN_RESOURCE_HEADER},
               {cancel, RES_CANCEL},
               {help, RES_HELP_QH},
               {resources, EDIT_RESOURCE_FILE_QH},
               {g_res.link, GEN_RES_CREATE_LINK_QH},
               {fallbacks, EDIT_FALLBACKS_QH}};
  // The whole form has an empty text of its own, next to the texts of the single controls.
  for (const auto &h : helps) QuickhelpAttach(h.control, line, GetMessage(h.id));

  XtAddCallback(ok, XmNactivateCallback, GenResourceDialog_OkCb, prj);
  XtAddCallback(cancel, XmNactivateCallback, CloseCb, nullptr);
  XtAddCallback(help, XmNactivateCallback, ResourceHelpCb, nullptr);
  XtAddCallback(resources, XmNactivateCallback, EditResourceCb, nullptr);
  // The number has no meaning beyond being non-null, which selects the fallbacks in
  // EditResourceCb.
  XtAddCallback(fallbacks, XmNactivateCallback, EditResourceCb, reinterpret_cast<XtPointer>(1));
  XtManageChild(form);
  return form;
}

/* ===========================================================================
 * HTML documentation
 * ======================================================================== */

namespace {

// The controls of the one open HTML dialog.
struct GenHtmlState {
  Widget form;
  Widget toggles[3]; /* index, contents, single file */
};

GenHtmlState g_html;

void ForgetGenHtmlCb(Widget w, XtPointer, XtPointer) {
  if (g_html.form == w) g_html = GenHtmlState{};
}

// Stores the choices first, since closing the dialog invalidates the toggles, and generates last.
// prj is fetched once, so the options are stored in the same project that is then generated.
void StartHtmlCb(Widget w, XtPointer, XtPointer) {
  PrjRec *prj = GetCurrentProject();
  if (prj) {
    if (!prj->Options) prj->Options = DBG_NEW(PrjOptions);
    prj->Options->HtmlIndex = State(g_html.toggles[0]);
    prj->Options->HtmlCont = State(g_html.toggles[1]);
    prj->Options->GenOneHtmlFile = State(g_html.toggles[2]);
  }
  QCloseDialog(w);
  // Handles the pending exposures now: the generation runs inside this callback, and the area
  // under the closed dialog would stay unpainted until it returns.
  if (Widget main = GetMainWindow()) XmUpdateDisplay(main);
  if (prj) GenerateHtml(prj);
}

void HtmlHelpPageCb(Widget, XtPointer, XtPointer) {
  ShowHelpPage("Hilfe_erzeugen.html", "#1015", nullptr);
}

}  // namespace

// Needs a parent and a current project, otherwise no dialog appears. An open predecessor is closed
// before its record is replaced.
void GenHtmlDialog_Create(Widget parent) {
  PrjRec *prj = GetCurrentProject();
  if (!parent || !prj) return;
  if (g_html.form) QCloseDialog(g_html.form);
  Widget form = EdDialog(parent, GetMessage(AB_G_HTML), 500, 328, true, CloseCb);
  g_html = GenHtmlState{};
  g_html.form = form;
  XtAddCallback(form, XmNdestroyCallback, ForgetGenHtmlCb, nullptr);
  Widget header = EdLabel(form, GENERATE_HTML, 20, 20);
  XtVaSetValues(header, XmNx, 20, XmNy, 20, nullptr);
  EdSeparator(form, 55);
  Widget frame = XtVaCreateManagedWidget("frame", xmFrameWidgetClass, form, XmNx, 20, XmNy, 80,
                                         XmNwidth, 244, XmNheight, 144, nullptr);
  XmString title = EdText(GetMessage(AB_OPTIONEN));
  XtVaCreateManagedWidget("label", xmLabelWidgetClass, frame, XmNlabelString, title,
                          XmNchildType, XmFRAME_TITLE_CHILD, nullptr);
  XmStringFree(title);
  Widget rc = XtVaCreateManagedWidget("rowColumn", xmRowColumnWidgetClass, frame, XmNnumColumns,
                                      1, XmNorientation, XmVERTICAL, nullptr);
  // The toggles are filled from a copy, so the project gets no options record until the start
  // button is pressed.
  PrjOptions o = prj->Options ? *prj->Options : PrjOptions{};
  // StartHtmlCb reads the toggles back by these positions.
  g_html.toggles[0] = Toggle(rc, "toggleButton", GENERATE_INDEX, 0, 0, o.HtmlIndex);
  g_html.toggles[1] = Toggle(rc, "toggleButton", GENERATE_CONTENTS, 0, 0, o.HtmlCont);
  g_html.toggles[2] = Toggle(rc, "toggleButton1", GENERATE_SINGLE, 0, 0, o.GenOneHtmlFile);
  Widget edit = EdPush(form, "pushButton", EDIT_HTML_DOKU, 274, 128, 216, 48);
  XtAddCallback(edit, XmNactivateCallback, EditProjectDocCb, nullptr);
  EdSeparator(form, 250);
  Widget start = EdPush(form, "pushButton", START_GEN_HTML, 20, 265, 124, 38);
  Widget cancel = EdPush(form, "pushButton", CANCEL, 190, 265, 124, 38);
  Widget help = EdPush(form, "pushButton", HELP, 360, 265, 124, 38);
  XtAddCallback(start, XmNactivateCallback, StartHtmlCb, nullptr);
  XtAddCallback(cancel, XmNactivateCallback, CloseCb, nullptr);
  XtAddCallback(help, XmNactivateCallback, HtmlHelpPageCb, nullptr);
  XtManageChild(form);
}
