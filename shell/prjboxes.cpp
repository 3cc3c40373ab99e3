/*
 * Builds the Motif file selection boxes for opening, linking, creating and saving projects, and
 * the form that previews a project before it is opened. The open and create boxes stand in a popup
 * shell remembered in one static variable; the save-as box brings its own shell and is not
 * remembered. What OK does is left to callbacks of other modules, which read the directory and the
 * typed text from the box. A selection in the open box's file list reads that project into a
 * temporary record, whose texts go into the preview fields. Destroy callbacks clear the remembered
 * widgets, so the variables do not outlast them.
 */
#include "shell/prjboxes.h"

#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/msgbox.h"
#include "foundation/texthelp.h"
#include "foundation/uihelpers.h"
#include "model/defaults.h"
#include "model/delete.h"
#include "model/project.h"
#include "model/saveload.h"
#include "shell/appres.h"
#include "shell/helppages.h"
#include "shell/linkdlg.h"
#include "shell/mainwindow.h"
#include "shell/prjcmds.h"
#include "shell/services.h"

#include <Xm/DialogS.h>
#include <Xm/FileSB.h>
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/TextF.h>
#include <Xm/XQuon.h>
#include <string>

namespace {

Widget g_file_box_shell = nullptr;
// Indexed by PREVIEW_*. A slot is NULL until a preview form is built and again once its field is
// destroyed.
Widget g_preview[PREVIEW_FIELDS] = {};

// The comparison matters because destruction is deferred: a newer box may already be remembered
// when an old shell finally goes, and that one must stay.
void ForgetShellCb(Widget w, XtPointer, XtPointer) {
  if (w == g_file_box_shell) g_file_box_shell = nullptr;
}

void ForgetFieldCb(Widget w, XtPointer, XtPointer) {
  for (Widget &field : g_preview)
    if (field == w) field = nullptr;
}

// The destroy callback also covers shells that go without DestroyFileBoxShell, as on Cancel in the
// create box.
void KeepFileBoxShell(Widget shell) {
  g_file_box_shell = shell;
  XtAddCallback(shell, XmNdestroyCallback, ForgetShellCb, nullptr);
}

/* The labels, editing keys and modality every project file box gets. */
struct BoxArgs : FileBoxArgs {
  BoxArgs() { Add(XmNdialogStyle, XmDIALOG_FULL_APPLICATION_MODAL); }
};

/* The box's shell, titled with the text of title_id in the builder's
   language. */
Widget MakeShell(const char *name, long title_id) {
  // The main window is the parent, so without it there is no shell, and the callers then build
  // nothing.
  Widget main = GetMainWindow();
  if (!main) return nullptr;
  return XtVaCreatePopupShell(name, xmDialogShellWidgetClass, main, XmNtitle, GetMessage(title_id),
                              XmNwidth, 300, XmNheight, 300, nullptr);
}

/* The "LoadProject" box: open mode, or link mode. */
void BuildLoadBox(bool link) {
  // Link mode differs from open mode in three things: this title, the default that gives the start
  // directory, and the OK callback.
  Widget shell = MakeShell("LoadProject", link ? REF_CHOOSE_PROJECT : ABMENU_LOAD_EXIST);
  if (!shell) return;
  KeepFileBoxShell(shell);
  BoxArgs a;
  a.Add(XmNwidth, ScaleSize(300));
  a.Add(XmNheight, ScaleSize(400));
  char *start = GetDefaultText(link ? "LoadReferenceDir" : "LoadPrjDir");
  // Stays NULL when no start directory is stored; the box then chooses its own.
  XmString dir = nullptr;
  if (start && *start) {
    dir = XmStringCreateLocalized(start);
    a.Add(XmNdirectory, reinterpret_cast<XtArgVal>(dir));
  }
  DbgFree(start, __FILE__, __LINE__);
  Widget box =
      XmCreateFileSelectionBox(shell, const_cast<char *>("LoadProject"), a.args(), a.count());
  // The argument list held only the pointer, so the string had to live until the box was created.
  // The box keeps its own copy.
  if (dir) XmStringFree(dir);

  ProjectPreviewForm_Create(box);
  Widget files = XmFileSelectionBoxGetChild(box, XmDIALOG_LIST);
  Widget dirs = XmFileSelectionBoxGetChild(box, XmDIALOG_DIR_LIST);
  if (files) {
    // The list calls the single-selection callback only under this policy, so the preview depends
    // on it.
    XtVaSetValues(files, XmNselectionPolicy, XmSINGLE_SELECT, nullptr);
    // The directory list travels as client data because the preview takes the project's folder
    // from the item selected there.
    XtAddCallback(files, XmNsingleSelectionCallback, ProjectPreviewCb, dirs);
  }
  XtAddCallback(box, XmNcancelCallback, LoadProjectCancelCb, nullptr);
  CloseBoxPresses(box, XmDIALOG_CANCEL_BUTTON);
  XtAddCallback(box, XmNokCallback, link ? ReferenceProjectChosenCb : OpenProjectOkCb, nullptr);
  XtAddCallback(box, XmNhelpCallback, HelpPageCb,
                const_cast<char *>("Hautpdialog.html#2039"));
  XtManageChild(box);
  XtManageChild(shell);
}

// A NULL text empties the field, so a project without a designer does not show the designer of the
// one selected before.
void SetField(int index, const char *text) {
  if (g_preview[index]) XmTextFieldSetString(g_preview[index], const_cast<char *>(text ? text : ""));
}

}  // namespace

Widget GetFileBoxShell(void) { return g_file_box_shell; }

void DestroyFileBoxShell(void) {
  Widget shell = g_file_box_shell;
  // Cleared before the deferred destruction, so GetFileBoxShell answers NULL at once although the
  // widget lives on until the running callbacks have returned. With no box up, DestroyWhenIdle
  // gets NULL and does nothing.
  g_file_box_shell = nullptr;
  DestroyWhenIdle(shell);
}

Widget GetPreviewField(int index) {
  return index >= 0 && index < PREVIEW_FIELDS ? g_preview[index] : nullptr;
}

void LoadProjectCb(Widget, XtPointer client, XtPointer) {
  Widget main = GetMainWindow();
  if (main) XFlush(XtDisplay(main));
  // The client data is a number carried in the pointer, not an address, and must not be
  // dereferenced.
  bool link = reinterpret_cast<intptr_t>(client) == LOAD_BOX_LINK_MODE;
  // Linking leaves the current project in place, so it needs no question.
  if (!link && GetCurrentProject() && main) {
    // True means that a question offering to save first is already up, because the project's file
    // is no longer as it was read or saved. The plain warning must not come on top of it.
    if (AskToSaveBeforeReplacing(OVERWRITE_PROJECT, LoadProjectBoxCb)) return;
    AttentionBox(main, OVERWRITE_PROJECT, LoadProjectBoxCb, CloseBoxCb, nullptr);
    return;
  }
  BuildLoadBox(link);
}

// When the save question leads here, w is NULL; CloseBoxCb ignores that and only the open box is
// built.
void LoadProjectBoxCb(Widget w, XtPointer, XtPointer) {
  /* OK of the attention box: it goes, the open box comes. */
  CloseBoxCb(w, nullptr, nullptr);
  BuildLoadBox(false);
}

void LoadProjectCancelCb(Widget, XtPointer, XtPointer) { DestroyFileBoxShell(); }

void CreateProjectBox_Create(void) {
  Widget shell = MakeShell("CreateProject", WB_APP_NEWPRJ);
  if (!shell) return;
  KeepFileBoxShell(shell);
  BoxArgs a;
  a.Add(XmNwidth, ScaleSize(300));
  a.Add(XmNheight, ScaleSize(300));
  Widget box =
      XmCreateFileSelectionBox(shell, const_cast<char *>("CreateProject"), a.args(), a.count());
  // Cancel gets this very shell as client data and so does not depend on which shell is
  // remembered. ForgetShellCb clears the variable when the shell goes.
  XtAddCallback(box, XmNcancelCallback, DestroyClientWidgetCb, shell);
  CloseBoxPresses(box, XmDIALOG_CANCEL_BUTTON);
  XtAddCallback(box, XmNokCallback, CreateProjectOkCb, nullptr);
  XtAddCallback(box, XmNhelpCallback, HelpPageCb,
                const_cast<char *>("Hautpdialog.html#2044"));
  XtManageChild(box);
  XtManageChild(shell);
}

// w may be NULL, as when a message box offers Save as; without a project the call then ends
// silently.
void SaveAsCb(Widget w, XtPointer, XtPointer) {
  if (!GetCurrentProject()) {
    if (w) InfoBox(w, AB_LOAD_FIRST, nullptr, nullptr, nullptr);
    return;
  }
  Widget main = GetMainWindow();
  if (!main) return;
  BoxArgs a;
  a.Add(XmNwidth, ScaleSize(300));
  a.Add(XmNheight, ScaleSize(300));
  Widget box =
      XmCreateFileSelectionDialog(main, const_cast<char *>("Save_As"), a.args(), a.count());
  SetBoxTitle(box, SAVE_AS);
  XtAddCallback(box, XmNcancelCallback, DestroyClientWidgetCb, box);
  CloseBoxPresses(box, XmDIALOG_CANCEL_BUTTON);
  XtAddCallback(box, XmNokCallback, SaveAsOkCb, nullptr);
  XtAddCallback(box, XmNhelpCallback, HelpPageCb,
                const_cast<char *>("Hautpdialog.html#1091"));
  XtManageChild(box);
}

// The destruction waits because this runs inside a callback of a button that belongs to the widget
// being destroyed.
void DestroyClientWidgetCb(Widget, XtPointer widget, XtPointer) {
  DestroyWhenIdle(static_cast<Widget>(widget));
}

void ProjectPreviewForm_Create(Widget box) {
  Widget frame = XtVaCreateManagedWidget("frame", xmFrameWidgetClass, box, XmNx, 33, XmNy, 60,
                                         XmNwidth, 286, XmNheight, 135, nullptr);
  // Left unmanaged until the children and their attachments are complete, so the form is laid out
  // once and not after each change.
  Widget form = XtVaCreateWidget("form", xmFormWidgetClass, frame, XmNx, 33, XmNy, 60, XmNwidth,
                                 286, XmNheight, 135, nullptr);
  struct FieldGeo {
    const char *name;
    int x, y, width;
  };
  // The order must be that of PREVIEW_*, since the index here becomes the index in g_preview.
  static const FieldGeo fields[PREVIEW_FIELDS] = {{"textField1", 10, 19, 122},
                                                  {"textField2", 142, 19, 130},
                                                  {"textField3", 64, 55, 68},
                                                  {"textField4", 179, 55, 93},
                                                  {"textField5", 64, 91, 208}};
  Widget text[PREVIEW_FIELDS];
  for (int i = 0; i < PREVIEW_FIELDS; ++i) {
    text[i] = XtVaCreateManagedWidget(fields[i].name, xmTextFieldWidgetClass, form, XmNx,
                                      fields[i].x, XmNy, fields[i].y, XmNwidth, fields[i].width,
                                      XmNeditable, False, XmNmaxLength, 256,
                                      XmNcursorPositionVisible, False, nullptr);
  }
  struct LabelGeo {
    const char *name;
    long text;
    int x, y;
  };
  /* Labelled as the project information dialog labels the same fields. */
  static const LabelGeo labels[5] = {{"label1", PRJ_NAME, 10, 2},
                                     {"label2", PRJ_DESIGNER, 142, 2},
                                     {"label4", GEN_VERSION, 10, 61},
                                     {"label3", GEN_DATE, 142, 61},
                                     {"label5", PRJ_INFO, 10, 97}};
  // Indexed by table row, not by widget name: label[2] is the widget "label4".
  Widget label[5];
  for (int i = 0; i < 5; ++i) {
    XmString s = XmStringCreateLocalized(const_cast<char *>(GetMessage(labels[i].text)));
    label[i] = XtVaCreateManagedWidget(labels[i].name, xmLabelWidgetClass, form, XmNx,
                                       labels[i].x, XmNy, labels[i].y, XmNlabelString, s,
                                       XmNrecomputeSize, True, XmNalignment,
                                       XmALIGNMENT_CENTER, nullptr);
    XmStringFree(s);
  }
  /* label1 Name, label2 Designer, label4 Version, label3 Date, label5 Info;
     text 0 Name, 1 Designer, 2 Version, 3 Date, 4 Info. */
  XtVaSetValues(label[0], XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 10, XmNtopAttachment,
                XmATTACH_FORM, XmNtopOffset, 2, nullptr);
  XtVaSetValues(text[0], XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 10, XmNtopAttachment,
                XmATTACH_WIDGET, XmNtopWidget, label[0], nullptr);
  // The second column hangs on the right edge of text[0], so it moves along when the name field
  // changes width.
  XtVaSetValues(label[1], XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, text[0],
                XmNleftOffset, 10, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 2, nullptr);
  XtVaSetValues(text[1], XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, text[0],
                XmNleftOffset, 10, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 10,
                XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, label[1], nullptr);
  // Labels sit 11 below the field above and text fields 5, so a label starts 6 lower than its
  // field, as in the tables: 61 against 55.
  XtVaSetValues(label[2], XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 10, XmNtopAttachment,
                XmATTACH_WIDGET, XmNtopWidget, text[0], XmNtopOffset, 11, nullptr);
  // The right edge is tied to that of the name field, as in the table, where 10 + 122 and 64 + 68
  // both give 132.
  XtVaSetValues(text[2], XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, label[2],
                XmNleftOffset, 5, XmNrightAttachment, XmATTACH_OPPOSITE_WIDGET, XmNrightWidget,
                text[0], XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, text[0],
                XmNtopOffset, 5, nullptr);
  XtVaSetValues(label[3], XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, text[0],
                XmNleftOffset, 10, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, text[1],
                XmNtopOffset, 11, nullptr);
  XtVaSetValues(text[3], XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, label[3],
                XmNleftOffset, 5, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 10,
                XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, text[1], XmNtopOffset, 5,
                nullptr);
  XtVaSetValues(label[4], XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 10, XmNtopAttachment,
                XmATTACH_WIDGET, XmNtopWidget, text[2], XmNtopOffset, 11, nullptr);
  // Starts at the left edge of the version field, 64 in the table for both, and stretches to the
  // form's right side.
  XtVaSetValues(text[4], XmNleftAttachment, XmATTACH_OPPOSITE_WIDGET, XmNleftWidget, text[2],
                XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 10, XmNtopAttachment,
                XmATTACH_WIDGET, XmNtopWidget, text[2], XmNtopOffset, 5, nullptr);
  XtManageChild(form);
  // A later preview form overwrites these slots. ForgetFieldCb compares widgets, so the late end
  // of an older form leaves the new entries alone.
  for (int i = 0; i < PREVIEW_FIELDS; ++i) {
    g_preview[i] = text[i];
    XtAddCallback(text[i], XmNdestroyCallback, ForgetFieldCb, nullptr);
  }
}

void ProjectPreviewCb(Widget, XtPointer dir_list, XtPointer call) {
  auto *cbs = static_cast<XmListCallbackStruct *>(call);
  // Single selection lets a second click take the selection back. The count is then not 1, and the
  // preview keeps what it shows.
  if (!cbs || cbs->selected_item_count != 1 || !cbs->item) return;
  std::string chosen = XmStringPlainText(cbs->item);
  if (chosen.empty() || !dir_list) return;
  size_t slash = chosen.rfind('/');
  // Only the file name is kept: "/prj/demo/calc.prj" gives "calc.prj", and an item without a slash
  // is taken whole.
  std::string name = slash == std::string::npos ? chosen : chosen.substr(slash + 1);
  char *selected = QListGetSelectedItem(static_cast<Widget>(dir_list));
  if (!selected) return;
  std::string dir = selected;
  // The selected item is the caller's to free, which is why it is copied into a string first.
  XtFree(selected);
  slash = dir.rfind('/');
  // Keeps everything up to and including the last slash: "/prj/demo/." gives "/prj/demo/". An item
  // without a slash gives an empty directory.
  dir = slash == std::string::npos ? std::string() : dir.substr(0, slash + 1);

  PrjRec *prj = DBG_NEW(PrjRec);
  // Any other result leaves the fields with the texts of the project previewed before.
  if (LoadProject(name.c_str(), dir.c_str(), prj, LOAD_INFO, 0) == LOAD_READ) {
    SetField(PREVIEW_NAME, prj->ProName);
    SetField(PREVIEW_INFO, prj->Docu);
    SetField(PREVIEW_DESIGNER, prj->Designer);
    SetField(PREVIEW_VERSION, prj->ProVersion);
    SetField(PREVIEW_DATE, prj->ProDate);
  }
  // Runs whether or not the read succeeded. The text fields hold their own copies, so the record
  // can go at once.
  DiscardProject(prj);
}
