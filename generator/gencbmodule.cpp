/*
 * Asks for a file name and writes a C source skeleton for the callbacks marked external in the
 * current project. The prompt's OK handler joins the name to the project directory and goes
 * straight to GenerateCallbackFile, or through a warning box when the name is taken.
 * GenerateCallbackFile opens a writer, lets GenCallbackModule fill its stream and then commits it.
 * GenCallbackModule walks the project twice with one ModuleWalk, first for prototypes and then for
 * bodies, so both come out in the same order.
 */
#include "generator/gencbmodule.h"

#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/msgbox.h"
#include "foundation/texthelp.h"
#include "foundation/uihelpers.h"
#include "foundation/userfile.h"
#include "foundation/windows.h"
#include "generator/gencmds.h"
#include "generator/genheader.h"
#include "generator/gensource.h"
#include "model/codewriter.h"
#include "model/project.h"
#include "model/saveload.h"
#include "shell/builder.h"
#include "shell/helppages.h"
#include "shell/mainmenu.h"

#include <Xm/MessageB.h>
#include <Xm/SelectioB.h>
#include <cstdio>
#include <set>
#include <string>
#include <sys/stat.h>

namespace {

// Turns null into an empty string, so that a null name reaches neither a %s nor a std::string.
const char *Text(const char *s) { return s ? s : ""; }
bool IsSet(const char *s) { return s && *s; }

// A project without options counts as not K&R and gets prototypes with full parameter lists.
bool IsKr(PrjRec *prj) { return prj->Options && prj->Options->Lan == LAN_KR_C; }

/* One walk over the external callbacks of a dialog: the menu bar items,
   the popup items, then the container tree (sub-containers first, then the
   own widget and the widget list); every widget before its children. */
struct ModuleWalk {
  FILE *file;
  PrjRec *prj;
  // False during the pass over the prototypes, true during the pass over the bodies.
  bool bodies;
  std::set<std::string> written; /* functions whose body is there */
};

// Writes one prototype or one function per external callback of w, in list order. A callback Foo
// without a type, whose structure text is S, gives "void Foo(Widget parent, XtPointer data, S
// *cbs);". In K&R style the prototype is "void Foo();", and the parameter types appear at the
// definition.
void ExternOf(ModuleWalk &walk, WidRec *w) {
  for (CbRec *cb = w->Callbacks; cb; cb = cb->Next) {
    if (!cb->ExternCb) continue;
    const char *type = IsSet(cb->Type) ? cb->Type : "XtPointer";
    OwnedText cbs(CallbackStructTypeText(w->Typ, cb));
    // This branch leaves before the set of written names is touched, so the set is still empty
    // when the pass over the bodies starts.
    if (!walk.bodies) {
      if (IsKr(walk.prj))
        WriteCode(walk.file, "void %s();\n", Text(cb->Name));
      else
        WriteCode(walk.file, "void %s(Widget parent, %s data, %s *cbs);\n", Text(cb->Name), type,
                  cbs.get());
      continue;
    }
    /* A function used at several widgets gets one body: a second one would
       be refused by the compiler. */
    if (!walk.written.insert(Text(cb->Name)).second) continue;
    // The box describes the first use of the function in walk order, because later uses have been
    // skipped by now.
    GenCallbackDokuBox(walk.file, cb, w);
    if (IsKr(walk.prj))
      WriteCode(walk.file,
                "void %s(parent, data, cbs)\nWidget parent;\n%s data;\n%s *cbs;\n{\n\n}\n\n",
                Text(cb->Name), type, cbs.get());
    else
      WriteCode(walk.file, "void %s(Widget parent, %s data, %s *cbs)\n{\n\n}\n\n", Text(cb->Name),
                type, cbs.get());
  }
}

// With siblings false the loop ends after w itself. The recursive call uses the default again, so
// the children of w are still visited with all their siblings.
void ExternOfWidgets(ModuleWalk &walk, WidRec *w, bool siblings = true) {
  for (; w; w = siblings ? w->Next : nullptr) {
    ExternOf(walk, w);
    ExternOfWidgets(walk, w->Children);
  }
}

void ExternOfContainers(ModuleWalk &walk, CtRec *ct) {
  for (; ct; ct = ct->Next) {
    ExternOfContainers(walk, ct->Subs);
    // Next of the own widget is not followed; the other widgets of the container come from the
    // Widgets list below.
    if (ct->Self) ExternOfWidgets(walk, ct->Self, false);
    ExternOfWidgets(walk, ct->Widgets);
  }
}

void WalkProject(ModuleWalk &walk) {
  CallbackIndexScope index;
  for (DlgRec *dlg = walk.prj->Dialogs; dlg; dlg = dlg->Next) {
    if (dlg->MenuBar) ExternOfWidgets(walk, dlg->MenuBar->Items);
    if (dlg->Popup) ExternOfWidgets(walk, dlg->Popup->Items);
    ExternOfContainers(walk, dlg->Containers);
  }
}

// lstat looks at the name itself, so a symbolic link whose target is gone still counts as
// existing.
bool Exists(const std::string &path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

/* ---- the prompt ---------------------------------------------------------------- */

void DestroyBoxCb(Widget w, XtPointer, XtPointer) { XtDestroyWidget(XtParent(w)); }

// Releases the path copy of the warning box. It hangs on the destruction of the box and not on a
// button, so OK and Cancel are both covered.
void FreePathCb(Widget, XtPointer client, XtPointer) { DbgFree(client, __FILE__, __LINE__); }

// client is the path copy owned by the box. It is used before the shell is destroyed, because that
// destruction frees it.
void OverwriteOkCb(Widget w, XtPointer client, XtPointer call) {
  GenerateCallbackFile(GetMainWindow(), client, call);
  XtDestroyWidget(XtParent(w));
}

void PromptOkCb(Widget w, XtPointer, XtPointer call) {
  auto *cbs = static_cast<XmSelectionBoxCallbackStruct *>(call);
  // The text is copied out first, since the next step destroys the prompt it came from.
  std::string name = cbs ? XmStringPlainText(cbs->value) : std::string();
  XtDestroyWidget(XtParent(w));
  if (name.find_first_not_of(" \t") == std::string::npos) return;
  PrjRec *prj = GetCurrentProject();
  if (!prj) return;
  std::string path = std::string(Text(prj->ProDir)) + name;
  if (!Exists(path)) {
    // The local string is enough here: the module is written completely before the call returns.
    GenerateCallbackFile(GetMainWindow(), const_cast<char *>(path.c_str()), nullptr);
    return;
  }
  // The handler returns before the user has answered the warning, so the path needs a copy that
  // lives as long as the box.
  char *owned = DBG_STRDUP(path.c_str());
  Widget parent = GetMainWindow();
  Arg args[1];
  XtSetArg(args[0], XmNdialogStyle, XmDIALOG_FULL_APPLICATION_MODAL);
  Widget box = XmCreateWarningDialog(parent, const_cast<char *>("Warning"), args, 1);
  XmString text = XmStringCreateLocalized(const_cast<char *>(GetMessageNl(FILE_NAME_EXIST)));
  XmString ok = XmStringCreateLocalized(const_cast<char *>(GetMessage(OK)));
  XmString cancel = XmStringCreateLocalized(const_cast<char *>(GetMessage(CANCEL)));
  XmString help = XmStringCreateLocalized(const_cast<char *>(GetMessage(HELP)));
  XmString title = XmStringCreateLocalized(const_cast<char *>(GetMessage(WARNING)));
  XtVaSetValues(box, XmNmessageString, text, XmNokLabelString, ok, XmNcancelLabelString, cancel,
                XmNhelpLabelString, help, XmNdialogTitle, title, nullptr);
  XmStringFree(title);
  XmStringFree(text);
  XmStringFree(ok);
  XmStringFree(cancel);
  XmStringFree(help);
  XtAddCallback(box, XmNokCallback, OverwriteOkCb, owned);
  XtAddCallback(box, XmNcancelCallback, DestroyBoxCb, nullptr);
  CloseBoxPresses(box, XmDIALOG_CANCEL_BUTTON);
  XtAddCallback(box, XmNhelpCallback, ShowHelpText, const_cast<char *>("overwrite.help"));
  XtAddCallback(box, XmNdestroyCallback, FreePathCb, owned);
  XtManageChild(box);
}

}  // namespace

void GenCallbackModule(FILE *file, PrjRec *prj, const char *modulePath) {
  if (!file || !prj) return;
  const char *p = CommentPrefix();
  WriteCode(file, "%s Generated by %s %s\n\n\n", CommentOpen(), QUON_VERSION_TEXT, CommentClose());
  CommentRuleOpen(file);
  CommentRuleMiddle(file);
  WriteCode(file, "%s \n", p);
  WriteCode(file, "%s %s:\t\t%s\n", p, GetMessage(GEN_PROJECT), Text(prj->Path));
  WriteCode(file, "%s \n", p);
  WriteCode(file, "%s Modul:\t\t%s\n", p, Text(modulePath));
  WriteCode(file, "%s \n%s \n", p, p);
  WriteCode(file, "%s %s:\t\t%s\n", p, GetMessage(GEN_DATE), GetDateString());
  WriteCode(file, "%s \n", p);
  CommentRuleMiddle(file);
  CommentRuleClose(file);
  WriteCode(file, "\n\n");
  GenIncludes(file);
  WriteCode(file, "%s PROTOTYPES %s\n\n\n", CommentOpen(), CommentClose());
  // The same walk object serves both passes; only the bodies flag changes between them.
  ModuleWalk walk{file, prj, false, {}};
  WalkProject(walk);
  WriteCode(file, "\n\n\n%s FUNCTIONS %s\n\n\n", CommentOpen(), CommentClose());
  walk.bodies = true;
  WalkProject(walk);
}

// Takes the path as client data, so it works as a callback and as a plain call. It does nothing
// without a path or a current project.
void GenerateCallbackFile(Widget, XtPointer client, XtPointer) {
  const char *path = static_cast<const char *>(client);
  PrjRec *prj = GetCurrentProject();
  if (!IsSet(path) || !prj) return;
  // The names are checked before the writer exists, so a refusal leaves the file system as it was.
  if (!GenCallbackNamesUsable(prj)) return;
  /* The user's module is kept as the backup, never overwritten: the new
     module takes the name only once all of it is on the disk and the
     previous one is the backup; otherwise both stay as they were. */
  /* The module holds the project's code: it keeps to the project's access,
     as the project file does. */
  const quonfile::Keeping keeping = ProjectKeeping(prj);
  UserFileWriter module(path, true, ReplacingFile::KEEP_BACKUP, &keeping);
  if (!module.Stream()) {
    Widget box =
        ErrorTextBox(GetMainWindow(), module.FailureText(FILE_CANT_OPEN, FILE_CANT_OPEN).c_str());
    if (box)
      XtAddCallback(box, XmNhelpCallback, ShowHelpText, const_cast<char *>("cant_open.help"));
    return;
  }
  GenCallbackModule(module.Stream(), prj, path);
  // The text goes to the writer's stream first; the commit decides whether it becomes the module.
  // A failed commit is reported with the backup message or the write message, depending on which
  // step failed, and a successful one may still carry a notice about the backup.
  if (!module.Commit()) {
    const long lead = module.BackupFailed() ? FILE_CANT_BACKUP : GEN_WRITE_ERROR;
    ErrorTextBox(GetMainWindow(), module.FailureText(FILE_CANT_OPEN, lead).c_str());
  } else if (!module.BackupNotKeptText().empty()) {
    ShowMessageDialog(GetMainWindow(), WARNING, module.BackupNotKeptText().c_str(), OK, nullptr, 0,
                      nullptr, 0, nullptr);
  }
}

// Only builds and shows the prompt; the work starts in PromptOkCb after this function has
// returned.
void GenCallbackFile_Create(Widget parent) {
  Arg args[2];
  XtSetArg(args[0], XmNdialogStyle, XmDIALOG_FULL_APPLICATION_MODAL);
  XtSetArg(args[1], XmNtextAccelerators, BoxTextAccelerators());
  Widget prompt = XmCreatePromptDialog(parent, const_cast<char *>("Enter_File"), args, 2);
  XmString title = XmStringCreateLocalized(const_cast<char *>(GetMessage(ENTER_EXTERN_NAME)));
  XmString label = XmStringCreateLocalized(const_cast<char *>(GetMessage(ENTER_SELECTION_STRING)));
  XmString ok = XmStringCreateLocalized(const_cast<char *>(GetMessage(OK)));
  XmString cancel = XmStringCreateLocalized(const_cast<char *>(GetMessage(CANCEL)));
  XmString help = XmStringCreateLocalized(const_cast<char *>(GetMessage(HELP)));
  XtVaSetValues(prompt, XmNdialogTitle, title, XmNselectionLabelString, label, XmNokLabelString, ok,
                XmNcancelLabelString, cancel, XmNhelpLabelString, help, nullptr);
  // The widget keeps its own copies of the compound strings, so these are freed at once.
  XmStringFree(title);
  XmStringFree(label);
  XmStringFree(ok);
  XmStringFree(cancel);
  XmStringFree(help);
  XtAddCallback(prompt, XmNokCallback, PromptOkCb, nullptr);
  XtAddCallback(prompt, XmNcancelCallback, DestroyBoxCb, nullptr);
  CloseBoxPresses(prompt, XmDIALOG_CANCEL_BUTTON);
  XtAddCallback(prompt, XmNhelpCallback, HelpPageCb,
                const_cast<char *>("Quellcode_generieren.html#1815"));
  XtManageChild(prompt);
}
