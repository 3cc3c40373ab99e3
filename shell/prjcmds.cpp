#include "shell/prjcmds.h"

#include "designer/editor.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/fileaccess.h"
#include "foundation/msgbox.h"
#include "foundation/quickhelp.h"
#include "foundation/replacefile.h"
#include "model/recent.h"
#include "foundation/texthelp.h"
#include "model/defaults.h"
#include "model/delete.h"
#include "model/namecheck.h"
#include "model/project.h"
#include "model/saveload.h"
#include "model/traverse.h"
#include "shell/autosave.h"
#include "shell/builder.h"
#include "shell/mainwindow.h"
#include "shell/prjboxes.h"
#include "shell/prjinfo.h"
#include "shell/prjload.h"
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
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const char kDefaultInstallDir[] = QUON_DEFAULT_INSTALL_DIR;

void ShowStatus(long id) {
  if (Widget line = GetQuickHelpLine()) SetQuickHelpText(line, GetMessage(id));
}


/* The part of the path after its last '/'. */
std::string FileOf(const std::string &path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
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

/* What this builder knows of the current project's file. A project read
   and still the same as read has nothing to save while its file is still
   the one read, also where that file would change were the project written
   now (a project read in another folder than it was saved in holds the new
   one). A project whose file is no longer what was read or last saved (it
   was removed, replaced, or found cut short and the backup opened in its
   place) exists nowhere else. */
struct ProjectFileState {
  PrjRec *prj = nullptr;
  /* What SaveProject would have written for it once read; "" once saved
     or when it was not read. */
  std::string image;
  /* Whether it was read from or saved to its file. */
  bool has_file = false;
  /* Whether `bytes` is what stood at the project's name when it was read
     or last saved. */
  bool known = false;
  std::string bytes;
};
ProjectFileState g_file;

/* Whether the file at the project's name is still what was read or last
   saved there. */
bool FileAsLeft(PrjRec *prj) {
  if (!prj || prj != g_file.prj || !g_file.known) return false;
  /* A file of another length is not read. */
  std::string now;
  return ReadTextUpTo(ProjectFilePath(prj).c_str(), g_file.bytes.size(), &now) &&
         now == g_file.bytes;
}

/* After a save that succeeded: the file at `path` is what this builder
   wrote. */
void NoteSavedFile(PrjRec *prj, const std::string &path) {
  if (!prj || prj != g_file.prj) return;
  g_file.image.clear();
  g_file.has_file = true;
  g_file.known = ReadTextUpTo(path.c_str(), SavedTextLimit(ProjectImage(prj)), &g_file.bytes);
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
  if (old == g_file.prj) g_file = ProjectFileState();
  DiscardProject(old);
  if (!old_path.empty() && !SameFile(old_path, keep_path)) ReleaseProjectLock(old_path.c_str());
}

/* Makes the record the current project: directory, label text and the
   path that goes into the recent list. An opened project was read from
   its file, whose bytes as read are `read` (none where they are not known
   to be what stands at the project's name). */
void AdoptProject(PrjRec *prj, const char *dir, const char *label, const char *path, bool opened,
                  const std::string *read = nullptr) {
  DropCurrentProject(prj, path ? path : "");
  SetCurrentProject(prj);
  /* One autosave chain, for this project's options. */
  ArmAutosaveTimer(GetMainWindow(), prj);
  SetProjectLabel(label);
  WorkbenchUpdateFunctions();
  WorkbenchUpdateCallbacks();
  WorkbenchUpdateDialogs();
  DBG_REPLACE(&prj->ProDir, dir ? dir : "");
  StoreDefault("LoadPrjDir", 1, dir ? dir : "");
  AddRecentProject(path);
  const char *install = getenv("QUON");
  DBG_REPLACE(&prj->InstallDir, install ? install : kDefaultInstallDir);
  g_file = ProjectFileState();
  g_file.prj = prj;
  g_file.has_file = opened;
  g_file.image = opened ? ProjectImage(prj) : std::string();
  g_file.known = opened && read;
  if (g_file.known) g_file.bytes = *read;
  if (!opened) return;
  for (DlgRec *dlg = prj->Dialogs; dlg; dlg = dlg->Next) CreateDialogThumbnail(dlg);
  SetThumbScaleValue(prj);
  ShowStatus(LOAD_OK);
}

void DestroyShellCb(Widget w, XtPointer, XtPointer) { CloseBoxCb(w, nullptr, nullptr); }

/* A message box over the main window whose buttons end it after the
   caller's callback ran (an answer in the Help place ends it by itself).
   The callbacks get `data` as client data; `gone`, when given, runs (with
   `data`) when the box is destroyed, however it goes, and frees what the
   box carried. */
Widget AskBox(long title_id, const std::string &text, long ok_id, XtCallbackProc ok,
              long cancel_id, XtCallbackProc cancel, long help_id, XtPointer data = nullptr,
              XtCallbackProc gone = nullptr) {
  Widget main = GetMainWindow();
  Widget box = main ? ShowMessageDialog(main, title_id, text.c_str(), ok_id, nullptr, cancel_id,
                                        nullptr, help_id, nullptr)
                    : nullptr;
  if (!box) {
    if (gone) gone(nullptr, data, nullptr);
    return nullptr;
  }
  if (gone) XtAddCallback(box, XmNdestroyCallback, gone, data);
  if (ok) XtAddCallback(box, XmNokCallback, ok, data);
  if (cancel) XtAddCallback(box, XmNcancelCallback, cancel, data);
  XtAddCallback(box, XmNokCallback, DestroyShellCb, nullptr);
  XtAddCallback(box, XmNcancelCallback, DestroyShellCb, nullptr);
  return box;
}

/* The owner of the project's file as this builder knows it. */
uid_t ProjectOwner(PrjRec *prj) { return ProjectKeeping(prj).project.uid; }

void SaveAsOfferCb(Widget, XtPointer, XtPointer) { SaveAsCb(nullptr, nullptr, nullptr); }

/* The box says why the save failed: which file could not be written and
   why, or, where the reason is the backup, which file could not be kept,
   and why. Where another user's file at the name kept the save from
   writing, it says whose file it is and offers Save as. */
void ShowSaveError(void) {
  std::string text = GetMessageNl(SAVE_AS_ERROR);
  int error = 0, why = 0;
  const std::string backup = SaveBackupFailure(&error, &why);
  const std::string failure = SaveFailure();
  if (!backup.empty() || !failure.empty()) {
    while (!text.empty() && text.back() == '\n') text.pop_back();
    text += "\n\n";
  }
  uid_t owner = 0;
  const bool standing = backup.empty() && SaveRefusedByOwner(&owner);
  if (!backup.empty())
    text += GetMessageNl(SAVE_NO_BACKUP) + std::string("\n") +
            BackupNotKeptLines(backup, error, why, ProjectOwner(GetCurrentProject()));
  else
    text += failure;
  if (standing)
    text += "\n" + std::string(GetMessageNl(FILE_THERE_BELONGS)) + " " + UserName(owner);
  AskBox(ERROR, text, OK, nullptr, standing ? static_cast<long>(SAVE_AS) : 0L,
         standing ? SaveAsOfferCb : nullptr, 0);
  ShowStatus(SAVE_ERROR);
}

/* The project file is another builder's: a box says so. */
void ShowLockedError(void) {
  if (Widget main = GetMainWindow()) ErrorBox(main, AB_OPEN_ERROR_LOCKED);
}

/* Whether this user may save the project file where it is: write into its
   folder, and write the file itself where it exists. */
bool MaySaveThere(const std::string &path) {
  std::string file = ReplacedFile(path);
  if (file.empty()) file = path;
  const size_t slash = file.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : file.substr(0, slash + 1);
  struct stat st;
  return faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) == 0 &&
         (stat(file.c_str(), &st) != 0 || faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0);
}

/* The project file cannot be locked where it is (TakeProjectLock answered
   2): a box says so, once for the file, and what follows from it: where
   this user may not write it, no save of this builder reaches it there. */
void ShowNotLocked(const std::string &path) {
  const long id = MaySaveThere(path) ? AB_PROJECT_NOT_LOCKED : AB_PROJECT_NOT_WRITABLE;
  AskBox(WARNING, GetMessageNl(id), OK, nullptr, 0, nullptr, 0);
}

/* A project whose folder takes no new file of this user's cannot be saved
   there: a box says so when it is opened, naming the folder. */
void ShowFolderClosed(const std::string &path) {
  const std::string folder = FolderTakingNoNewFile(path);
  if (!folder.empty())
    AskBox(WARNING, GetMessageNl(AB_PROJECT_FOLDER_CLOSED) + std::string("\n") + folder, OK,
           nullptr, 0, nullptr, 0);
}

/* What a save that succeeded did not do: put the lock back on the file,
   or keep the previous version as a backup of its owner's. */
void ShowSaveWarnings(void) {
  if (SavedFileLockLost())
    AskBox(WARNING, GetMessageNl(AB_PROJECT_LOCK_LOST), OK, nullptr, 0, nullptr, 0);
  int error = 0, why = 0;
  const std::string backup = SaveBackupFailure(&error, &why);
  if (!backup.empty())
    AskBox(WARNING,
           GetMessageNl(SAVE_NO_NEW_BACKUP) + std::string("\n") +
               BackupNotKeptLines(backup, error, why, ProjectOwner(GetCurrentProject())),
           OK, nullptr, 0, nullptr, 0);
}

enum SaveOutcome { SAVE_DONE, SAVE_FAILED, SAVE_LOCKED };

/* Writes the project to the file at `path` and keeps that file's lock;
   a file another builder holds is not written. A lock taken here goes
   again when the write fails. */
SaveOutcome SaveLocked(PrjRec *prj, const std::string &path, const char *name, int join) {
  int fresh = 0;
  int locked = TakeProjectLock(path.c_str(), &fresh);
  if (!locked) return SAVE_LOCKED;
  if (SaveProject(prj, name, join)) {
    /* From now on its file tells what it holds. */
    NoteSavedFile(prj, path);
    if (locked == 2) ShowNotLocked(path);
    ShowSaveWarnings();
    return SAVE_DONE;
  }
  if (fresh) ReleaseProjectLock(path.c_str());
  return SAVE_FAILED;
}

SaveOutcome SaveCurrent(void) {
  PrjRec *prj = GetCurrentProject();
  if (!prj) return SAVE_FAILED;
  /* A new project is locked at its first save. */
  return SaveLocked(prj, ProjectFilePath(prj), prj->Path, 1);
}

void ShowSaveFailure(SaveOutcome outcome) {
  if (outcome == SAVE_LOCKED) {
    ShowLockedError();
    ShowStatus(SAVE_ERROR);
  } else {
    ShowSaveError();
  }
}

/* After a failed open: the status line says that no project is loaded
   only when none is. */
void ShowOpenFailed(void) {
  if (GetCurrentProject()) {
    if (Widget line = GetQuickHelpLine()) SetQuickHelpText(line, "");
  } else {
    ShowStatus(LOAD_CANCEL);
  }
}

void FreeTextCb(Widget, XtPointer text, XtPointer) { DbgFree(text, __FILE__, __LINE__); }

void OpenBackupCb(Widget, XtPointer path, XtPointer);

/* Takes the lock of the file at `path`, reads it (or the file `from`, its
   backup, in its place) into a new record and adopts it as the project at
   `path` with directory `dir` and label text `label`. On failure a box has
   said why, the lock taken here is released and the current project is
   untouched. A file that cannot be read while the backup beside it can (a
   save that died in the middle of the file) offers that backup. */
bool OpenLocked(const std::string &path, const std::string &dir, const std::string &label,
                const std::string &from = std::string()) {
  int fresh = 0;
  int locked = TakeProjectLock(path.c_str(), &fresh);
  if (!locked) {
    ShowLockedError();
    return false;
  }
  PrjRec *prj = DBG_NEW(PrjRec);
  std::string backup;
  /* The file as read: the same bytes before and after the read. */
  std::string before, after;
  const bool before_read = from.empty() && ReadWholeText(path.c_str(), &before);
  if (!LoadProjectChecked(from.empty() ? path.c_str() : from.c_str(), dir.c_str(), prj,
                          from.empty() ? &backup : nullptr)) {
    DiscardProject(prj);
    if (fresh) ReleaseProjectLock(path.c_str());
    if (!backup.empty())
      AskBox(ERROR,
             GetMessageNl(AB_BAD_PROJECT) + std::string("\n\n") +
                 GetMessageNl(AB_BAD_PROJECT_BACKUP) + "\n" + backup + "\n\n" +
                 GetMessageNl(AB_BACKUP_TAKES_PLACE),
             AB_LOAD, OpenBackupCb, CANCEL, nullptr, 0, DBG_STRDUP(path), FreeTextCb);
    return false;
  }
  if (!from.empty()) {
    /* The backup stands for the project file cut short: its first save
       writes that file whole and leaves the backup as it is. */
    DBG_REPLACE(&prj->Path, path.c_str());
    MarkProjectFileCut(prj, path.c_str());
  }
  /* A backup opened in place of the file cut short is not what stands at
     the file's name: until it is saved the project exists nowhere else. */
  const bool as_read = before_read && ReadWholeText(path.c_str(), &after) && after == before;
  AdoptProject(prj, dir.c_str(), label.c_str(), path.c_str(), true, as_read ? &before : nullptr);
  /* Said when the project is opened, not again for the project open. */
  if (locked == 2)
    ShowNotLocked(path);
  else if (fresh)
    ShowFolderClosed(path);
  return true;
}

/* The backup of the project file cut short at `path`, opened as that
   project. */
void OpenBackupCb(Widget, XtPointer client, XtPointer) {
  const std::string path = static_cast<const char *>(client);
  OwnedText dir(PathDirName(path.c_str()));
  Widget main = GetMainWindow();
  BusyCursorScope busy(main);
  ShowStatus(LOAD_PROJECT);
  /* Still the owner's own backup, as when it was offered. */
  const std::string backup = OwnersBackup(path.c_str());
  if (backup.empty()) {
    if (main) ErrorBox(main, AB_BAD_PROJECT);
    ShowOpenFailed();
    return;
  }
  if (!OpenLocked(path, dir ? dir.get() : "", path, backup)) ShowOpenFailed();
}

/* Opens the chosen file of a file box: read into a new record, adopted on
   success. */
void OpenChosen(Widget box, const std::string &chosen, const std::string &dir) {
  BusyCursorScope box_busy(box);
  if (box) XmUpdateDisplay(box);
  DestroyFileBoxShell();
  BusyCursorScope busy(GetMainWindow());
  OwnedText joined(PrefixString(chosen.c_str(), dir.empty() ? nullptr : dir.c_str()));
  std::string path = joined ? joined.get() : chosen;
  if (!OpenLocked(path, dir, chosen)) ShowOpenFailed();
}

/* What a file box names: the selection text V in the box's directory D.
   A V that starts with '/' is the file as it stands, in its own
   directory; any other V is looked for in D. */
struct Chosen {
  std::string text; /* V, or the full path for a typed absolute path */
  std::string dir;
};

Chosen ChosenOf(const std::string &selection, const std::string &box_dir) {
  Chosen out{selection, box_dir};
  if (!selection.empty() && selection[0] == '/') out.dir = selection.substr(0, selection.rfind('/') + 1);
  return out;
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

/* The question box that is up, for GetEditorQuestionBox. */
Widget g_editor_question = nullptr;

/* The answer to one question, carried by its box. */
struct EditorQuestion {
  int answer = -1; /* 1 keep, 0 drop, -1 not yet */
};

void EditorKeepCb(Widget, XtPointer q, XtPointer) { static_cast<EditorQuestion *>(q)->answer = 1; }
void EditorDropCb(Widget, XtPointer q, XtPointer) { static_cast<EditorQuestion *>(q)->answer = 0; }

void EditorQuestionGoneCb(Widget w, XtPointer q, XtPointer) {
  if (w == g_editor_question) g_editor_question = nullptr;
  /* Closed without an answer: the change is kept rather than lost. */
  auto *question = static_cast<EditorQuestion *>(q);
  if (question->answer < 0) question->answer = 1;
}

/* Asks whether to keep the editor's change; waits for the answer. */
bool AskKeepChange(EditorRec *ed) {
  Widget main = GetMainWindow();
  if (!main) return true;
  std::string text = ed->name ? ed->name : "";
  text += "\n";
  text += GetMessageNl(EDIT_REALLY_QUIT);
  EditorQuestion question;
  Widget box = ShowMessageDialog(main, QUESTION, text.c_str(), SAVE_AND_CLOSE, nullptr,
                                 CLOSE_WITHOUT_SAVE, nullptr, 0, nullptr);
  if (!box) return true;
  g_editor_question = box;
  XtAddCallback(box, XmNokCallback, EditorKeepCb, &question);
  XtAddCallback(box, XmNcancelCallback, EditorDropCb, &question);
  XtAddCallback(box, XmNdestroyCallback, EditorQuestionGoneCb, &question);
  XtAddCallback(box, XmNokCallback, DestroyShellCb, nullptr);
  XtAddCallback(box, XmNcancelCallback, DestroyShellCb, nullptr);
  XtAppContext app = XtWidgetToApplicationContext(main);
  while (question.answer < 0) XtAppProcessEvent(app, XtIMAll);
  if (g_editor_question == box) {
    /* The box goes later; the answer on this stack does not outlive us. */
    XtRemoveCallback(box, XmNokCallback, EditorKeepCb, &question);
    XtRemoveCallback(box, XmNcancelCallback, EditorDropCb, &question);
    XtRemoveCallback(box, XmNdestroyCallback, EditorQuestionGoneCb, &question);
    g_editor_question = nullptr;
  }
  return question.answer == 1;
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

/* Every code and documentation text of the project with the slot of its
   editor. */
static std::vector<EditorText> ProjectEditorTexts(PrjRec *prj) {
  std::vector<EditorText> list;
  StepVisitor *v = TravCreate(TRAV_ALL);
  v->onCode = CollectCode;
  v->onDoc = CollectDoc;
  v->listTail = &list;
  TravProject(prj, v);
  TravFree(v);
  list.push_back(EditorText{&prj->ResContEd, &prj->ResCont});
  list.push_back(EditorText{&prj->FbContEd, &prj->FbCont});
  return list;
}

void CloseProjectEditors(PrjRec *prj) {
  if (!prj) return;
  for (const EditorText &entry : ProjectEditorTexts(prj)) CloseEditor(entry.editor, entry.text);
}

Widget GetEditorQuestionBox(void) { return g_editor_question; }

namespace {

/* What runs once the current project has been saved. */
using AfterSave = std::function<void()>;

/* A save that waits for the answer to the question about the file at the
   project's name. */
struct PendingSave {
  PrjRec *prj;
  AfterSave then;
};

/* Saves the current project and runs `then` once it is saved; a save
   that fails is said. */
void SaveNow(const AfterSave &then) {
  SaveOutcome saved = SaveCurrent();
  if (saved != SAVE_DONE) {
    ShowSaveFailure(saved);
    return;
  }
  if (then) then();
}

void SaveAnywayCb(Widget, XtPointer data, XtPointer) {
  const PendingSave pending = *static_cast<PendingSave *>(data);
  if (GetCurrentProject() != pending.prj) return;
  BusyCursorScope busy(GetMainWindow());
  SaveNow(pending.then);
}

void FreePendingSaveCb(Widget, XtPointer data, XtPointer) {
  delete static_cast<PendingSave *>(data);
}

/* Saves the current project, then runs `then`. Another user's file at the
   project's name that this builder neither read the project from nor saved
   it to is neither written nor replaced before a question that names its
   owner is answered with Save (or Save as, which opens the save-as box
   instead, or Cancel). */
void SaveCurrentThen(const AfterSave &then) {
  PrjRec *prj = GetCurrentProject();
  if (!prj) return;
  const std::string path = ProjectFilePath(prj);
  uid_t owner = 0;
  if (!OthersFileAtProjectName(prj, path.c_str(), &owner)) {
    SaveNow(then);
    return;
  }
  const std::string text = GetMessageNl(PROJECT_NAME_OTHERS_FILE) + std::string(" ") +
                           UserName(owner) + "\n" + path + "\n\n" +
                           GetMessageNl(SAVE_THERE_ALL_THE_SAME);
  AskBox(QUESTION, text, AB_SAVE, SaveAnywayCb, SAVE_AS, SaveAsOfferCb, CANCEL,
         new PendingSave{prj, then}, FreePendingSaveCb);
}

/* Saves the current project for a command that goes on only after the
   save (`then`): the changes still held in editors go into it first; a
   save that fails is said, and the command ends there. */
void SaveBeforeGoingOn(const AfterSave &then) {
  CloseProjectEditors(GetCurrentProject());
  SaveCurrentThen(then);
}

}  // namespace

/* True when the project as it stands, counting changes still in open
   editors, is not what its file holds, nor what was read from the file
   that still stands at its name unchanged. */
static bool HasUnsavedChanges(PrjRec *prj) {
  for (const EditorText &entry : ProjectEditorTexts(prj))
    if (entry.editor && *entry.editor && EditHasChanges(*entry.editor)) return true;
  if (ProjectMatchesFile(prj, ProjectFilePath(prj).c_str())) return false;
  return prj != g_file.prj || g_file.image.empty() || ProjectImage(prj) != g_file.image ||
         !FileAsLeft(prj);
}

/* True when the project was read from or saved to its file and that file
   no longer holds what was read or saved there (nor the project as it
   stands): it exists nowhere else. A project never saved is not counted:
   New and Open warn that they replace it. */
static bool KeptNowhereElse(PrjRec *prj) {
  return prj && prj == g_file.prj && g_file.has_file && !FileAsLeft(prj) &&
         !ProjectMatchesFile(prj, ProjectFilePath(prj).c_str());
}

/* The question of Close or Quit before the project goes: `question` as
   it stands, or, where the project exists nowhere else, `lead` and why it
   asks, as New, Open and a recent project say it. */
static std::string SaveQuestion(PrjRec *prj, long question, long lead) {
  if (!KeptNowhereElse(prj)) return GetMessageNl(question);
  return "\n" + std::string(GetMessageNl(lead)) + "\n\n" + GetMessageNl(PROJECT_FILE_NOT_AS_LEFT) +
         "\n" + ProjectFilePath(prj) + "\n\n" + GetMessageNl(SAVE_PROJECT_FIRST) + "\n";
}

/* ---- Replacing the open project ------------------------------------------- */

namespace {

/* What a command that puts another project in the current one's place
   does once the question before it is answered. */
struct ReplaceRequest {
  XtCallbackProc go_on;
  std::string path;
};

void GoOn(const ReplaceRequest *req) {
  req->go_on(nullptr, req->path.empty() ? nullptr : const_cast<char *>(req->path.c_str()), nullptr);
}

void SaveThenReplaceCb(Widget, XtPointer data, XtPointer) {
  const ReplaceRequest req = *static_cast<ReplaceRequest *>(data);
  if (!GetCurrentProject()) return;
  SaveBeforeGoingOn([req] {
    ShowStatus(AB_PROJECT_SAVED);
    GoOn(&req);
  });
}

void DiscardThenReplaceCb(Widget, XtPointer data, XtPointer) {
  GoOn(static_cast<ReplaceRequest *>(data));
}

void FreeReplaceRequestCb(Widget, XtPointer data, XtPointer) {
  delete static_cast<ReplaceRequest *>(data);
}

}  // namespace

bool AskToSaveBeforeReplacing(long warning_id, XtCallbackProc go_on, const char *path) {
  PrjRec *prj = GetCurrentProject();
  if (!GetMainWindow() || !KeptNowhereElse(prj)) return false;
  std::string text = GetMessageNl(warning_id);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  text += "\n\n" + std::string(GetMessageNl(PROJECT_FILE_NOT_AS_LEFT)) + "\n" +
          ProjectFilePath(prj) + "\n\n" + GetMessageNl(SAVE_PROJECT_FIRST);
  AskBox(QUESTION, text, SAVE_AND_CLOSE, SaveThenReplaceCb, EDIT_DISCARD, DiscardThenReplaceCb,
         CANCEL, new ReplaceRequest{go_on, path ? path : ""}, FreeReplaceRequestCb);
  return true;
}

/* ---- New ------------------------------------------------------------------ */

static void OpenCreateBoxCb(Widget w, XtPointer, XtPointer) {
  /* The question goes, the create box comes. */
  CloseBoxCb(w, nullptr, nullptr);
  CreateProjectBox_Create();
}

void NewProjectCb(Widget, XtPointer, XtPointer) {
  Widget main = GetMainWindow();
  if (GetCurrentProject() && main) {
    if (AskToSaveBeforeReplacing(OVERWRITE_PROJECT, OpenCreateBoxCb)) return;
    AttentionBox(main, OVERWRITE_PROJECT, OpenCreateBoxCb, CloseBoxCb, nullptr);
    return;
  }
  CreateProjectBox_Create();
}

void CreateProjectOkCb(Widget w, XtPointer, XtPointer) {
  std::string box_dir = XmStringResourceText(w, XmNdirectory);
  std::string selection = XmStringResourceText(w, XmNtextString);
  Chosen pick = ChosenOf(selection, box_dir);
  const std::string &dir = pick.dir;
  const std::string &chosen = pick.text;
  if (chosen == dir) {
    InfoBox(w, AB_FILEBOX_MES, nullptr, nullptr, nullptr);
    return;
  }
  std::string name = StripSuffix(FileOf(chosen));
  /* The name becomes the program name: it must name files inside the
     project directory. */
  if (name.empty() || !IsFileNameSafe(name.c_str())) {
    InfoBox(w, AB_FILEBOX_MES, nullptr, nullptr, nullptr);
    return;
  }
  std::string file = name + ".prj";
  OwnedText joined(PrefixString(file.c_str(), dir.empty() ? nullptr : dir.c_str()));
  std::string path = joined ? joined.get() : file;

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
  /* The program name follows the rule of the program-name field, which a
     file name need not: "my-calc.prj" builds the program "mycalc". */
  const std::string program = MakeIdentifierString(name.c_str(), name.size());
  DBG_REPLACE(&prj->ProName, program.c_str());
  std::vector<char> res(program.begin(), program.end());
  res.push_back('\0');
  CapitalizeName(res.data());
  DBG_REPLACE(&prj->ProResName, res.data());
  DBG_REPLACE(&prj->ProDate, GetDateString());

  DestroyFileBoxShell();
  ShowStatus(NEW_OK);
  if (Widget main = GetMainWindow()) ProjectInfo_Create(main, prj);
}

/* ---- Open ----------------------------------------------------------------- */

void OpenProject(Widget, XtPointer client, XtPointer) {
  const char *given = static_cast<const char *>(client);
  if (!given || !*given) return;
  std::string path = given; /* the recent list may change below */
  OwnedText dir_text(PathDirName(path.c_str()));
  std::string dir = dir_text ? dir_text.get() : "";

  Widget main = GetMainWindow();
  BusyCursorScope busy(main);
  if (main) {
    SetMainWindowInsensitive();
    XmUpdateDisplay(main);
  }
  ShowStatus(LOAD_PROJECT);
  bool opened = OpenLocked(path, dir, path);
  SetMainWindowSensitive();
  if (!opened) ShowOpenFailed();
}

/* The path a recent-project question carries. */
static void RecentOkCb(Widget, XtPointer path, XtPointer) {
  OpenProject(nullptr, path, nullptr);
}

void RecentProjectCb(Widget w, XtPointer path, XtPointer call) {
  if (!GetCurrentProject()) {
    OpenProject(w, path, call);
    return;
  }
  if (!GetMainWindow() || !path) return;
  if (AskToSaveBeforeReplacing(AB_OVERWRITE_NEW, RecentOkCb, static_cast<const char *>(path)))
    return;
  AskBox(WARNING, GetMessageNl(AB_OVERWRITE_NEW), OK, RecentOkCb, CANCEL, nullptr, 0,
         DBG_STRDUP(static_cast<const char *>(path)), FreeTextCb);
}

void OpenProjectOkCb(Widget w, XtPointer, XtPointer) {
  if (w) XtSetSensitive(w, False);
  std::string box_dir = XmStringResourceText(w, XmNdirectory);
  std::string selection = XmStringResourceText(w, XmNtextString);
  Chosen pick = ChosenOf(selection, box_dir);
  const std::string &dir = pick.dir;
  const std::string &chosen = pick.text;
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

void CloseProjectCb(Widget w, XtPointer client, XtPointer call) {
  PrjRec *prj = GetCurrentProject();
  if (!prj) return;
  /* Saving is offered only when there is something to save. */
  if (!HasUnsavedChanges(prj)) {
    CloseProject(w, client, call);
    return;
  }
  AskBox(QUESTION, SaveQuestion(prj, CLOSE_NOW, CLOSE_PROJECT_LEAD), SAVE_AND_CLOSE, SaveAndCloseCb,
         CLOSE_WITHOUT_SAVE, CloseProject, CANCEL);
}

void SaveAndCloseCb(Widget, XtPointer, XtPointer) {
  if (!GetCurrentProject()) return;
  SaveBeforeGoingOn([] { CloseProject(nullptr, nullptr, nullptr); });
}

void CloseProject(Widget, XtPointer, XtPointer) {
  if (!GetCurrentProject()) return;
  DropCurrentProject(nullptr, std::string());
  SetCurrentProject(nullptr);
  StopAutosaveTimer();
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
  BusyCursorScope busy(cursor);
  if (cursor) XmUpdateDisplay(cursor);
  SaveCurrentThen([] { ShowStatus(AB_PROJECT_SAVED); });
}

static void FreeRequest(SaveAsRequest *req) {
  if (!req) return;
  DbgFree(req->path, __FILE__, __LINE__);
  DbgFree(req->dir, __FILE__, __LINE__);
  DbgFree(req, __FILE__, __LINE__);
}

/* The request an overwrite question carries until OK hands it on or the
   box goes. */
struct PendingSaveAs {
  SaveAsRequest *req;
};

static void OverwriteOkCb(Widget, XtPointer data, XtPointer) {
  auto *pending = static_cast<PendingSaveAs *>(data);
  SaveAsRequest *req = pending->req;
  pending->req = nullptr;
  if (req) SaveProjectAs(nullptr, req, nullptr);
}

static void OverwriteGoneCb(Widget, XtPointer data, XtPointer) {
  auto *pending = static_cast<PendingSaveAs *>(data);
  FreeRequest(pending->req);
  delete pending;
}

void SaveAsOkCb(Widget w, XtPointer, XtPointer) {
  std::string box_dir = XmStringResourceText(w, XmNdirectory);
  std::string selection = XmStringResourceText(w, XmNtextString);
  Chosen pick = ChosenOf(selection, box_dir);
  const std::string &dir = pick.dir;
  const std::string &chosen = pick.text;
  Widget box_shell = w ? XtParent(w) : nullptr;
  if (chosen != dir && !chosen.empty() && !StripSuffix(FileOf(chosen)).empty()) {
    std::string file = StripSuffix(FileOf(chosen)) + ".prj";
    char *joined = PrefixString(file.c_str(), dir.empty() ? nullptr : dir.c_str());
    auto *req = DBG_NEW(SaveAsRequest);
    req->dir = DBG_STRDUP(dir);
    req->path = joined ? joined : DBG_STRDUP(file);
    std::vector<char> probe(req->path, req->path + strlen(req->path) + 1);
    Widget main = GetMainWindow();
    if (CheckProjectFile(probe.data()) == PROJECT_FILE_EXISTS && main) {
      std::string text = GetMessageNl(AB_SAVE_AS_OVERWRITE);
      text += req->path;
      text += " ?\n";
      AskBox(QUESTION, text, OK, OverwriteOkCb, CANCEL, nullptr, 0, new PendingSaveAs{req},
             OverwriteGoneCb);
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
  std::string old_path = ProjectFilePath(prj);
  SaveOutcome saved = SaveLocked(prj, req->path, req->path, 0);
  if (saved == SAVE_DONE) {
    /* The lock follows the file being edited. */
    if (!old_path.empty() && !SameFile(old_path, req->path)) ReleaseProjectLock(old_path.c_str());
    DBG_REPLACE(&prj->Path, req->path);
    SetProjectLabel(req->path);
    AddRecentProject(req->path);
    DBG_REPLACE(&prj->ProDir, req->dir);
    ShowStatus(SAVE_OK);
  } else {
    ShowSaveFailure(saved);
  }
  FreeRequest(req);
}

/* ---- Save and quit, Quit ---------------------------------------------------- */

void SaveAndQuitCb(Widget w, XtPointer, XtPointer) {
  if (!GetCurrentProject()) {
    if (w) InfoBox(w, AB_LOAD_FIRST, nullptr, nullptr, nullptr);
    return;
  }
  SaveBeforeGoingOn([] {
    ShowStatus(SAVE_OK);
    QuitBuilder();
  });
}

static void QuitNowCb(Widget, XtPointer, XtPointer) { QuitBuilder(); }

void QuitCb(Widget, XtPointer, XtPointer) {
  RaiseMainWindow();
  Widget main = GetMainWindow();
  if (!main) QuitBuilder();
  /* Saving is offered only when the project differs from its saved file. */
  PrjRec *prj = GetCurrentProject();
  if (prj && HasUnsavedChanges(prj))
    AskBox(QUESTION, SaveQuestion(prj, AB_REALLY_QUIT_NEW, QUIT_QUON_LEAD), SAVE_AND_CLOSE,
           SaveAndQuitCb, AB_QUIT, QuitNowCb, CANCEL);
  else
    AskBox(QUESTION, GetMessageNl(AB_REALLY_QUIT), AB_QUIT, QuitNowCb, CANCEL, nullptr, 0);
}

int DumpProjectText(void) {
  PrjRec *prj = GetCurrentProject();
  return prj ? SaveProject(prj, "TEST", 1) : 0;
}
