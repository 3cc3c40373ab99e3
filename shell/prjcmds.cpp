#include "shell/prjcmds.h"

#include "designer/editor.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/msgbox.h"
#include "foundation/quickhelp.h"
#include "foundation/recent.h"
#include "foundation/texthelp.h"
#include "model/defaults.h"
#include "model/delete.h"
#include "model/project.h"
#include "model/saveload.h"
#include "model/traverse.h"
#include "shell/builder.h"
#include "shell/mainwindow.h"
#include "shell/prjboxes.h"
#include "shell/prjinfo.h"
#include "shell/services.h"
#include "shell/thumbnails.h"
#include "shell/workbench.h"

#include <Xm/FileSB.h>
#include <Xm/MessageB.h>
#include <Xm/Xm.h>
#include <X11/IntrinsicP.h>
#include <X11/CompositeP.h>
#include <X11/CoreP.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

const char kDefaultInstallDir[] = "/usr/lib/X11/quon";

void ShowStatus(long id) {
  if (Widget line = GetQuickHelpLine()) SetQuickHelpText(line, GetMessage(id));
}

char *Copy(const char *text) { return DbgStrdup(text ? text : "", __FILE__, __LINE__); }

void Replace(char **slot, const char *text) {
  char *copy = Copy(text);
  DbgFree(*slot, __FILE__, __LINE__);
  *slot = copy;
}

/* Text of a compound-string resource of the widget, "" when it has none. */
std::string XmStringResource(Widget w, const char *resource) {
  std::string text;
  if (!w) return text;
  XmString value = nullptr;
  XtVaGetValues(w, resource, &value, nullptr);
  if (!value) return text;
  char *plain = static_cast<char *>(
      XmStringUnparse(value, nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT, nullptr, 0, XmOUTPUT_ALL));
  if (plain) {
    text = plain;
    XtFree(plain);
  }
  XmStringFree(value);
  return text;
}

/* The part of the path after its last '/'. */
std::string FileOf(const std::string &path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

/* The full path of the project's file: Path with ProDir in front unless it
   holds it already. */
std::string ProjectFilePath(const PrjRec *prj) {
  if (!prj || !prj->Path || !*prj->Path) return std::string();
  char *joined = PrefixString(prj->Path, prj->ProDir && *prj->ProDir ? prj->ProDir : nullptr);
  std::string path = joined ? joined : "";
  DbgFree(joined, __FILE__, __LINE__);
  return path;
}

/* The name without its ".prj" endings. */
std::string StripSuffix(const std::string &name) {
  std::vector<char> buf(name.begin(), name.end());
  buf.push_back('\0');
  StripPrjSuffix(buf.data());
  return buf.data();
}

bool SameFile(const std::string &a, const std::string &b) {
  struct stat sa, sb;
  if (a.empty() || b.empty()) return false;
  if (stat(a.c_str(), &sa) != 0 || stat(b.c_str(), &sb) != 0) return a == b;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

/* Frees the current project (its editors closed first) unless it is
   `keep`; its file lock goes unless the file is the one at keep_path. */
void DropCurrentProject(PrjRec *keep, const std::string &keep_path) {
  PrjRec *old = GetCurrentProject();
  if (!old || old == keep) return;
  CloseProjectEditors(old);
  DestroyDialogThumbnails(old->Dialogs);
  std::string old_path = ProjectFilePath(old);
  SetCurrentProject(nullptr);
  DiscardProject(old);
  if (!old_path.empty() && !SameFile(old_path, keep_path)) ReleaseProjectLock(old_path.c_str());
}

/* Makes the record the current project: directory, label text and the
   path that goes into the recent list. */
void AdoptProject(PrjRec *prj, const char *dir, const char *label, const char *path,
                  bool opened) {
  DropCurrentProject(prj, path ? path : "");
  SetCurrentProject(prj);
  SetProjectLabel(label);
  WorkbenchUpdateFunctions();
  WorkbenchUpdateCallbacks();
  WorkbenchUpdateDialogs();
  Replace(&prj->ProDir, dir);
  StoreDefault("LoadPrjDir", 1, dir ? dir : "");
  AddRecentProject(path);
  const char *install = getenv("QUON");
  Replace(&prj->InstallDir, install ? install : kDefaultInstallDir);
  if (!opened) return;
  for (DlgRec *dlg = prj->Dialogs; dlg; dlg = dlg->Next) CreateDialogThumbnail(dlg);
  SetThumbScaleValue(prj);
  ShowStatus(LOAD_OK);
}

void DestroyShellCb(Widget w, XtPointer, XtPointer) { CloseBoxCb(w, nullptr, nullptr); }

/* A message box over the main window whose buttons end it after the
   caller's callback ran. */
Widget AskBox(long title_id, const std::string &text, long ok_id, XtCallbackProc ok,
              long cancel_id, XtCallbackProc cancel, long help_id) {
  Widget main = GetMainWindow();
  if (!main) return nullptr;
  Widget box = ShowMessageDialog(main, title_id, text.c_str(), ok_id, ok, cancel_id, cancel,
                                 help_id, nullptr);
  if (!box) return nullptr;
  XtAddCallback(box, XmNokCallback, DestroyShellCb, nullptr);
  XtAddCallback(box, XmNcancelCallback, DestroyShellCb, nullptr);
  XtAddCallback(box, XmNhelpCallback, DestroyShellCb, nullptr);
  return box;
}

void ShowSaveError(void) {
  AskBox(ERROR, GetMessageNl(SAVE_AS_ERROR), OK, nullptr, 0, nullptr, 0);
  ShowStatus(SAVE_ERROR);
}

int SaveCurrent(void) {
  PrjRec *prj = GetCurrentProject();
  return prj ? SaveProject(prj, prj->Path, 1) : 0;
}

/* Opens the chosen file of a file box: read into a new record, adopted on
   success. */
void OpenChosen(Widget box, const std::string &chosen, const std::string &dir) {
  if (box) {
    SetBusyCursor(box);
    XmUpdateDisplay(box);
  }
  DestroyFileBoxShell();
  PrjRec *prj = DBG_NEW(PrjRec);
  if (!LoadProjectChecked(chosen.c_str(), dir.c_str(), prj)) {
    DiscardProject(prj);
    ShowStatus(LOAD_CANCEL);
    return;
  }
  char *path = PrefixString(chosen.c_str(), dir.empty() ? nullptr : dir.c_str());
  AdoptProject(prj, dir.c_str(), chosen.c_str(), path, true);
  DbgFree(path, __FILE__, __LINE__);
  if (Widget main = GetMainWindow()) SetNormalCursor(main);
}

/* ---- editors bound to a project being freed --------------------------- */

struct EditorText {
  EditorRec **editor;
  char **text;
};

void CollectCode(StepVisitor *v) {
  auto *list = static_cast<std::vector<EditorText> *>(v->listTail);
  if (v->codeEditorSlot && *v->codeEditorSlot)
    list->push_back(EditorText{v->codeEditorSlot, v->codeTextSlot});
}

void CollectDoc(StepVisitor *v) {
  auto *list = static_cast<std::vector<EditorText> *>(v->listTail);
  if (v->docEditorSlot && *v->docEditorSlot)
    list->push_back(EditorText{v->docEditorSlot, v->docTextSlot});
}

Widget g_editor_question = nullptr;
int g_editor_answer = -1;

void EditorAnswerCb(Widget, XtPointer answer, XtPointer) {
  g_editor_answer = static_cast<int>(reinterpret_cast<intptr_t>(answer));
}

void EditorQuestionGoneCb(Widget w, XtPointer, XtPointer) {
  if (w == g_editor_question) g_editor_question = nullptr;
  /* Closed without an answer: the change is kept rather than lost. */
  if (g_editor_answer < 0) g_editor_answer = 1;
}

/* Asks whether to keep the editor's change; waits for the answer. */
bool AskKeepChange(EditorRec *ed) {
  Widget main = GetMainWindow();
  if (!main) return true;
  std::string text = ed->name ? ed->name : "";
  text += "\n";
  text += GetMessageNl(EDIT_REALLY_QUIT);
  g_editor_answer = -1;
  Widget box = ShowMessageDialog(main, QUESTION, text.c_str(), SAVE_AND_CLOSE, nullptr,
                                 CLOSE_WITHOUT_SAVE, nullptr, 0, nullptr);
  if (!box) return true;
  g_editor_question = box;
  XtAddCallback(box, XmNokCallback, EditorAnswerCb, reinterpret_cast<XtPointer>(1));
  XtAddCallback(box, XmNcancelCallback, EditorAnswerCb, reinterpret_cast<XtPointer>(0));
  XtAddCallback(box, XmNdestroyCallback, EditorQuestionGoneCb, nullptr);
  XtAddCallback(box, XmNokCallback, DestroyShellCb, nullptr);
  XtAddCallback(box, XmNcancelCallback, DestroyShellCb, nullptr);
  XtAppContext app = XtWidgetToApplicationContext(main);
  while (g_editor_answer < 0) XtAppProcessEvent(app, XtIMAll);
  if (g_editor_question == box) {
    XtRemoveCallback(box, XmNdestroyCallback, EditorQuestionGoneCb, nullptr);
    g_editor_question = nullptr;
  }
  return g_editor_answer == 1;
}

void CloseEditor(EditorRec **slot, char **text) {
  if (!slot || !*slot) return;
  EditorRec *ed = *slot;
  if (text && EditHasChanges(ed) && AskKeepChange(ed)) {
    char *now = EditGetText(ed);
    if (now) {
      DbgFree(*text, __FILE__, __LINE__);
      *text = now;
    }
  }
  /* The answer may have been given while the editor went away by itself. */
  if (*slot != ed) return;
  *slot = nullptr;
  EditDiscard(ed);
}

void ForgetCloseTimerCb(Widget, XtPointer id, XtPointer) {
  XtRemoveTimeOut(static_cast<XtIntervalId>(reinterpret_cast<uintptr_t>(id)));
}

void CloseTimer(XtPointer shell_ptr, XtIntervalId *id) {
  Widget shell = static_cast<Widget>(shell_ptr);
  XtRemoveCallback(shell, XmNdestroyCallback, ForgetCloseTimerCb,
                   reinterpret_cast<XtPointer>(static_cast<uintptr_t>(*id)));
  XtDestroyWidget(shell);
}

}  // namespace

void DestroyWhenIdle(Widget w) {
  if (!w || w->core.being_destroyed) return;
  if (XtIsShell(w)) {
    CompositeWidget shell = reinterpret_cast<CompositeWidget>(w);
    for (Cardinal i = 0; i < shell->composite.num_children; ++i)
      if (XtIsManaged(shell->composite.children[i]))
        XtUnmanageChild(shell->composite.children[i]);
  } else if (XtIsManaged(w)) {
    XtUnmanageChild(w);
  }
  /* Destroyed once the callbacks that are running have returned. */
  XtIntervalId id = XtAppAddTimeOut(XtWidgetToApplicationContext(w), 0, CloseTimer, w);
  XtAddCallback(w, XmNdestroyCallback, ForgetCloseTimerCb,
                reinterpret_cast<XtPointer>(static_cast<uintptr_t>(id)));
}

void CloseBoxCb(Widget w, XtPointer, XtPointer) {
  if (!w || w->core.being_destroyed) return;
  Widget shell = XtParent(w);
  DestroyWhenIdle(shell && XtIsShell(shell) ? shell : w);
}

void CloseProjectEditors(PrjRec *prj) {
  if (!prj) return;
  std::vector<EditorText> list;
  StepVisitor *v = TravCreate(TRAV_ALL);
  v->onCode = CollectCode;
  v->onDoc = CollectDoc;
  v->listTail = &list;
  TravProject(prj, v);
  TravFree(v);
  list.push_back(EditorText{&prj->ResContEd, &prj->ResCont});
  list.push_back(EditorText{&prj->FbContEd, &prj->FbCont});
  for (const EditorText &entry : list) CloseEditor(entry.editor, entry.text);
}

Widget GetEditorQuestionBox(void) { return g_editor_question; }

/* ---- New ------------------------------------------------------------------ */

static void OpenCreateBoxCb(Widget, XtPointer, XtPointer) { CreateProjectBox_Create(); }

void NewProjectCb(Widget, XtPointer, XtPointer) {
  Widget main = GetMainWindow();
  if (GetCurrentProject() && main) {
    AttentionBox(main, OVERWRITE_PROJECT, OpenCreateBoxCb, nullptr, nullptr);
    return;
  }
  CreateProjectBox_Create();
}

void CreateProjectOkCb(Widget w, XtPointer, XtPointer) {
  std::string dir = XmStringResource(w, XmNdirectory);
  std::string chosen = XmStringResource(w, XmNtextString);
  if (chosen == dir) {
    InfoBox(w, AB_FILEBOX_MES, nullptr, nullptr, nullptr);
    return;
  }
  std::string name = StripSuffix(FileOf(chosen));
  if (name.empty()) {
    InfoBox(w, AB_FILEBOX_MES, nullptr, nullptr, nullptr);
    return;
  }
  std::string file = name + ".prj";
  char *joined = PrefixString(file.c_str(), dir.empty() ? nullptr : dir.c_str());
  std::string path = joined ? joined : file;
  DbgFree(joined, __FILE__, __LINE__);

  std::vector<char> probe(path.begin(), path.end());
  probe.push_back('\0');
  if (CheckProjectFile(probe.data()) == PROJECT_FILE_EXISTS) {
    OpenChosen(w, path, dir);
    return;
  }

  /* The new record must not replace the current one before it is adopted. */
  PrjRec *current = GetCurrentProject();
  PrjRec *prj = NewProject(file.c_str());
  SetCurrentProject(current);
  AdoptProject(prj, dir.c_str(), file.c_str(), path.c_str(), false);
  Replace(&prj->ProName, name.c_str());
  std::vector<char> res(name.begin(), name.end());
  res.push_back('\0');
  CapitalizeName(res.data());
  Replace(&prj->ProResName, res.data());
  Replace(&prj->ProDate, GetDateString());

  DestroyFileBoxShell();
  ShowStatus(NEW_OK);
  if (Widget main = GetMainWindow()) ProjectInfo_Create(main, prj);
}

/* ---- Open ----------------------------------------------------------------- */

void OpenProject(Widget, XtPointer client, XtPointer) {
  const char *given = static_cast<const char *>(client);
  if (!given || !*given) return;
  std::string path = given; /* the recent list may change below */
  char *dir_text = PathDirName(path.c_str());
  std::string dir = dir_text ? dir_text : "";
  DbgFree(dir_text, __FILE__, __LINE__);

  Widget main = GetMainWindow();
  if (main) {
    SetBusyCursor(main);
    SetMainWindowInsensitive();
    XmUpdateDisplay(main);
  }
  ShowStatus(LOAD_PROJECT);
  PrjRec *prj = DBG_NEW(PrjRec);
  if (!LoadProjectChecked(path.c_str(), dir.c_str(), prj)) {
    DiscardProject(prj);
    SetMainWindowSensitive();
    ShowStatus(LOAD_CANCEL);
    return;
  }
  AdoptProject(prj, dir.c_str(), path.c_str(), path.c_str(), true);
  if (main) SetNormalCursor(main);
  SetMainWindowSensitive();
}

static char *g_recent_pending = nullptr;

static void RecentOkCb(Widget, XtPointer, XtPointer) {
  char *path = g_recent_pending;
  g_recent_pending = nullptr;
  if (path) OpenProject(nullptr, path, nullptr);
  DbgFree(path, __FILE__, __LINE__);
}

static void RecentCancelCb(Widget, XtPointer, XtPointer) {
  DbgFree(g_recent_pending, __FILE__, __LINE__);
  g_recent_pending = nullptr;
}

void RecentProjectCb(Widget w, XtPointer path, XtPointer call) {
  if (!GetCurrentProject()) {
    OpenProject(w, path, call);
    return;
  }
  if (!GetMainWindow() || !path) return;
  DbgFree(g_recent_pending, __FILE__, __LINE__);
  g_recent_pending = Copy(static_cast<const char *>(path));
  AskBox(WARNING, GetMessageNl(AB_OVERWRITE_NEW), OK, RecentOkCb, CANCEL, RecentCancelCb, 0);
}

void OpenProjectOkCb(Widget w, XtPointer, XtPointer) {
  if (w) XtSetSensitive(w, False);
  std::string dir = XmStringResource(w, XmNdirectory);
  std::string chosen = XmStringResource(w, XmNtextString);
  if (chosen.empty() || dir.empty()) {
    if (w) XtSetSensitive(w, True);
    return;
  }
  if (chosen == dir) {
    if (w) XtSetSensitive(w, True);
    InfoBox(w, AB_FILEBOX_MES, nullptr, nullptr, nullptr);
    return;
  }
  OpenChosen(w, chosen, dir);
}

/* ---- Close ---------------------------------------------------------------- */

void CloseProjectCb(Widget, XtPointer, XtPointer) {
  if (!GetCurrentProject()) return;
  AskBox(QUESTION, GetMessageNl(CLOSE_NOW), SAVE_AND_CLOSE, SaveAndCloseCb, CLOSE_WITHOUT_SAVE,
         CloseProject, CANCEL);
}

void SaveAndCloseCb(Widget w, XtPointer client, XtPointer call) {
  PrjRec *prj = GetCurrentProject();
  if (!prj) return;
  /* Changes still held in editors go into the project before it is saved. */
  CloseProjectEditors(prj);
  if (!SaveCurrent()) {
    ShowSaveError();
    return;
  }
  CloseProject(w, client, call);
}

void CloseProject(Widget, XtPointer, XtPointer) {
  if (!GetCurrentProject()) return;
  DropCurrentProject(nullptr, std::string());
  SetCurrentProject(nullptr);
  SetProjectLabel(GetMessage(NO_CURRENT_PROJECT));
  WorkbenchClear();
}

/* ---- Save ----------------------------------------------------------------- */

void SaveProjectCb(Widget w, XtPointer cursor_widget, XtPointer) {
  Widget cursor = cursor_widget ? static_cast<Widget>(cursor_widget) : GetMainWindow();
  if (!GetCurrentProject()) {
    if (w) InfoBox(w, AB_LOAD_FIRST, nullptr, nullptr, nullptr);
    return;
  }
  if (cursor) {
    SetBusyCursor(cursor);
    XmUpdateDisplay(cursor);
  }
  if (SaveCurrent())
    ShowStatus(AB_PROJECT_SAVED);
  else
    ShowSaveError();
  if (cursor) SetNormalCursor(cursor);
}

static void FreeRequest(SaveAsRequest *req) {
  if (!req) return;
  DbgFree(req->path, __FILE__, __LINE__);
  DbgFree(req->dir, __FILE__, __LINE__);
  DbgFree(req, __FILE__, __LINE__);
}

static SaveAsRequest *g_overwrite_request = nullptr;

static void OverwriteOkCb(Widget, XtPointer, XtPointer) {
  SaveAsRequest *req = g_overwrite_request;
  g_overwrite_request = nullptr;
  if (req) SaveProjectAs(nullptr, req, nullptr);
}

static void OverwriteCancelCb(Widget, XtPointer, XtPointer) {
  FreeRequest(g_overwrite_request);
  g_overwrite_request = nullptr;
}

void SaveAsOkCb(Widget w, XtPointer, XtPointer) {
  std::string dir = XmStringResource(w, XmNdirectory);
  std::string chosen = XmStringResource(w, XmNtextString);
  Widget box_shell = w ? XtParent(w) : nullptr;
  if (chosen != dir && !chosen.empty()) {
    std::string file = StripSuffix(FileOf(chosen)) + ".prj";
    char *joined = PrefixString(file.c_str(), dir.empty() ? nullptr : dir.c_str());
    auto *req = DBG_NEW(SaveAsRequest);
    req->dir = Copy(dir.c_str());
    req->path = joined ? joined : Copy(file.c_str());
    std::vector<char> probe(req->path, req->path + strlen(req->path) + 1);
    Widget main = GetMainWindow();
    if (CheckProjectFile(probe.data()) == PROJECT_FILE_EXISTS && main) {
      FreeRequest(g_overwrite_request);
      g_overwrite_request = req;
      std::string text = GetMessageNl(AB_SAVE_AS_OVERWRITE);
      text += req->path;
      text += " ?\n";
      AskBox(QUESTION, text, OK, OverwriteOkCb, CANCEL, OverwriteCancelCb, 0);
    } else {
      SaveProjectAs(nullptr, req, nullptr);
    }
  }
  DestroyWhenIdle(box_shell);
}

void SaveProjectAs(Widget, XtPointer client, XtPointer) {
  auto *req = static_cast<SaveAsRequest *>(client);
  PrjRec *prj = GetCurrentProject();
  if (!req) return;
  if (!prj) {
    FreeRequest(req);
    return;
  }
  if (SaveProject(prj, req->path, 0)) {
    Replace(&prj->Path, req->path);
    SetProjectLabel(req->path);
    AddRecentProject(req->path);
    Replace(&prj->ProDir, req->dir);
    ShowStatus(SAVE_OK);
  } else {
    ShowSaveError();
  }
  FreeRequest(req);
}

/* ---- Save and quit, Quit ---------------------------------------------------- */

void SaveAndQuitCb(Widget w, XtPointer, XtPointer) {
  if (!GetCurrentProject()) {
    if (w) InfoBox(w, AB_LOAD_FIRST, nullptr, nullptr, nullptr);
    return;
  }
  CloseProjectEditors(GetCurrentProject());
  if (!SaveCurrent()) {
    ShowSaveError();
    return;
  }
  ShowStatus(SAVE_OK);
  QuitBuilder();
}

static void QuitNowCb(Widget, XtPointer, XtPointer) { QuitBuilder(); }

void QuitCb(Widget, XtPointer, XtPointer) {
  RaiseMainWindow();
  Widget main = GetMainWindow();
  if (!main) QuitBuilder();
  if (GetCurrentProject())
    AskBox(QUESTION, GetMessageNl(AB_REALLY_QUIT_NEW), SAVE_AND_CLOSE, SaveAndQuitCb, AB_QUIT,
           QuitNowCb, CANCEL);
  else
    AskBox(QUESTION, GetMessageNl(AB_REALLY_QUIT), AB_QUIT, QuitNowCb, CANCEL, nullptr, 0);
}

int DumpProjectText(void) {
  PrjRec *prj = GetCurrentProject();
  return prj ? SaveProject(prj, "TEST", 1) : 0;
}
