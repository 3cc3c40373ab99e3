#include "generator/buildrun.h"

#include "designer/editor.h"
#include "foundation/animmsg.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/msgbox.h"
#include "foundation/quickhelp.h"
#include "foundation/texthelp.h"
#include "foundation/windows.h"
#include "model/codewriter.h"
#include "generator/errorbench.h"
#include "generator/gencmds.h"
#include "generator/gensource.h"
#include "generator/makefile.h"
#include "generator/progress.h"
#include "generator/sourcefile.h"
#include "model/modelhelpers.h"
#include "model/namecheck.h"
#include "model/project.h"
#include "model/records.h"
#include "shell/makecmd.h"
#include "shell/toolbar.h"

#include <Xm/XQuon.h>
#include <Xm/DialogS.h>
#include <Xm/Xm.h>

#include <sys/types.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char **environ;

namespace {

pid_t g_child = 0;             /* the make child; 0 after Cancel */
pid_t g_running = 0;           /* the make child until it is reaped */
Widget g_waitBox = nullptr;    /* the wait box while it is open */
int g_output = -1;             /* make's output (a file without a name) */
int g_notice[2] = {-1, -1};    /* SIGCHLD notices: handler -> main loop */
bool g_noticeWatched = false;

/* The signal handler only notes the end for the main loop. */
void ChildSignal(int) {
  int saved = errno;
  char byte = 0;
  if (write(g_notice[1], &byte, 1) < 0) {
    /* A full pipe already holds a notice. */
  }
  errno = saved;
}

/* The last lines of make's output (at most `keep`), for the failure box. */
std::string TailLines(const std::string &text, int keep) {
  size_t end = text.size();
  while (end > 0 && text[end - 1] == '\n') end--;
  size_t start = end;
  for (int lines = 0; start > 0; start--) {
    if (text[start - 1] == '\n' && ++lines == keep) break;
  }
  return text.substr(start, end - start);
}

std::string ReadOutput() {
  std::string text;
  if (g_output < 0) return text;
  if (lseek(g_output, 0, SEEK_SET) == 0) {
    char buf[4096];
    ssize_t n;
    while ((n = read(g_output, buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
  }
  close(g_output);
  g_output = -1;
  return text;
}

void CloseWaitBox() {
  if (!g_waitBox) return;
  Widget box = g_waitBox;
  g_waitBox = nullptr;
  Widget shell = XtParent(box);
  XtDestroyWidget(shell && XmIsDialogShell(shell) ? shell : box);
}

void WaitBoxGoneCb(Widget w, XtPointer, XtPointer) {
  if (w == g_waitBox) g_waitBox = nullptr;
}

/* Cancel of the compile box: the wait box closes with its dialog shell. */
void GenPrjWaitCloseCb(Widget w, XtPointer, XtPointer) {
  if (w == g_waitBox) {
    CloseWaitBox();
    return;
  }
  if (w) XtDestroyWidget(w);
}

/* The end of the make child, on the main loop. */
void ChildEnded(int status) {
  std::string output = ReadOutput();
  CloseWaitBox();
  if (g_child == 0) return; /* cancelled */
  PrjRec *prj = GetCurrentProject();
  Widget main = GetMainWindow();
  if (!prj || !main) return;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    /* The line no longer speaks of the generation that went before. */
    SetQuickHelpText(GetMainQuickHelpLine(), GetMessage(BUILD_FAILED));
    /* The compiler's messages in the error list; when there are none, make
       itself failed and its own words say why. */
    if (WbShowErrors(main, "errorlog")) return;
    std::string text = GetMessage(MAKE_FAILED);
    std::string tail = TailLines(output, 30);
    if (!tail.empty()) text += "\n\n" + tail;
    ErrorTextBox(main, text.c_str());
    return;
  }
  /* Built: warnings do not stop the program. */
  WbClose();
  SetQuickHelpText(GetMainQuickHelpLine(), GetMessage(GENERATE_OK));
  if (Widget run = GetRunButton()) StartRunAnimation(run);
  UpdateMainDisplay();
  std::string program = std::string(prj->ProDir ? prj->ProDir : "") + (prj->ProName ? prj->ProName : "");
  StartProgram(program.c_str());
}

void NoticeCb(XtPointer, int *fd, XtInputId *) {
  char buf[64];
  while (read(*fd, buf, sizeof buf) > 0) {
  }
  if (!g_running) return;
  int status = 0;
  pid_t done = waitpid(g_running, &status, WNOHANG);
  if (done != g_running) return; /* another child of the builder */
  g_running = 0;
  ChildEnded(status);
}

/* The notice pipe, its input handler and the signal handler, once. */
bool WatchChildren(XtAppContext app) {
  if (g_noticeWatched) return true;
  if (g_notice[0] < 0 && pipe2(g_notice, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  struct sigaction sa;
  memset(&sa, 0, sizeof sa);
  sa.sa_handler = ChildSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART | SA_NOCLDSTOP;
  if (sigaction(SIGCHLD, &sa, nullptr) != 0) return false;
  XtAppAddInput(app, g_notice[0], reinterpret_cast<XtPointer>(XtInputReadMask), NoticeCb,
                nullptr);
  g_noticeWatched = true;
  return true;
}

/* An unnamed file for make's output; -1 when none can be made. */
int OutputFile() {
  const char *tmp = getenv("TMPDIR");
  std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/quon-make-XXXXXX";
  std::vector<char> name(path.begin(), path.end());
  name.push_back('\0');
  int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd >= 0) unlink(name.data());
  return fd;
}

/* Starts make in the directory, in a process group of its own, with QUON
   naming the installation; the child's id, or -1. make and the compiler
   run in the C locale: their messages reach the error list and the failure
   box in plain ASCII, which the builder's fonts show whatever the user's
   locale (a UTF-8 locale would give gcc's typographic quotes). */
pid_t ForkMake(const std::string &dir, int output) {
  std::string quon = std::string("QUON=") + GetInstallDir();
  static char cLocale[] = "LC_ALL=C";
  std::vector<char *> env;
  for (char **e = environ; e && *e; e++)
    if (strncmp(*e, "QUON=", 5) != 0 && strncmp(*e, "LC_ALL=", 7) != 0) env.push_back(*e);
  env.push_back(cLocale);
  env.push_back(const_cast<char *>(quon.c_str()));
  env.push_back(nullptr);
  /* make changes into the project directory itself: nothing in the
     builder's process, parent or child, changes a working directory. */
  char make[] = "make", noPrint[] = "--no-print-directory", dirFlag[] = "-C";
  char *argv[] = {make, noPrint, dirFlag, const_cast<char *>(dir.c_str()), nullptr};
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    setpgid(0, 0);
    int in = open("/dev/null", O_RDONLY);
    if (in >= 0) dup2(in, 0);
    dup2(output, 1);
    dup2(output, 2);
    execvpe(make, argv, env.data());
    _exit(127);
  }
  setpgid(pid, pid);
  return pid;
}

struct LinkOption {
  const int *types;
  int count;
  const char *option;
};

}  // namespace

PrjRec *GenPrjSetDefaults(PrjRec *prj) {
  if (!prj) return prj;
  if (!prj->Options) prj->Options = DBG_NEW(PrjOptions);
  PrjOptions &o = *prj->Options;
  o.FF = 0;
  o.Debug = 1;
  o.GenLan = 1;
  o.GenMain = 1;
  o.GenXm = 1;
  o.GenXpm = 1;
  o.GenMath = 0;
  o.Lan = 2;
  o.FreeLabelStrings = 1;
  o.GenZelv = ProjectUsesWidgetType(prj, 25) ? 1 : 0;
  o.FirstTime = 0;
  return prj;
}

void GenPrjDefaultResName(PrjRec *prj) {
  if (!prj || QStringNonEmpty(prj->ProResName)) return;
  char *res = DBG_STRDUP(prj->ProName ? prj->ProName : "");
  CapitalizeName(res);
  DBG_FREE(prj->ProResName);
  prj->ProResName = res;
}

int GenPrjUsesZelv(PrjRec *prj) {
  if (!prj) return 0;
  return (prj->Options && prj->Options->GenZelv) || ProjectUsesWidgetType(prj, 25) ? 1 : 0;
}

namespace {

/* Reads the Makefile whole; null for an unreadable or empty file, and for
   one that is not a plain file (never waited on). */
OwnedText ReadMakefile(const char *path) {
  OwnedText text(ReadFileOrEmpty(path));
  if (!text || !*text) return nullptr;
  return text;
}

}  // namespace

int GenPrjAdjustZelvLink(const char *path, int zelv, int *error) {
  OwnedText text = ReadMakefile(path);
  if (!text) return 1;
  /* Only the link line counts: a comment that names the library does
     not link it. */
  bool has = LinkLineHolds(text.get(), "-lZelv");
  if (zelv) {
    if (has) return 1;
    OwnedText linked(LinkWithZelv(text.get()));
    return linked ? WriteMakefileText(path, linked.get(), error) : 1;
  }
  if (!has || !LinkLineHolds(text.get(), "-lZelv ")) return 1;
  LinkWithoutZelv(text.get());
  return WriteMakefileText(path, text.get(), error);
}

int GenPrjAddLinkOption(const char *path, const char *option, int *error) {
  if (!option || !*option) return 1;
  OwnedText text = ReadMakefile(path);
  if (!text || LinkLineHolds(text.get(), option)) return 1;
  OwnedText linked(LinkAfterXquon(text.get(), option));
  return linked ? WriteMakefileText(path, linked.get(), error) : 1;
}

int GenPrjAddWidgetLibraries(const char *path, PrjRec *prj, int *error) {
  static const int html[] = {508};
  static const int matrix[] = {509};
  static const int gl[] = {32};
  static const int widgets[] = {26, 507, 30, 510, 29};
  static const int plot[] = {31};
  static const LinkOption options[] = {
      {html, 1, "-lXmHTML "},
      {matrix, 1, "-lXbaeMatrix "},
      {gl, 1, "-lGLw -lGL "},
      {widgets, 5, "-lWidgets "},
      /* The plot widget lives in its own library as well. */
      {plot, 1, "-lsciplot "},
  };
  for (const LinkOption &o : options) {
    for (int i = 0; i < o.count; i++) {
      if (ProjectUsesWidgetType(prj, o.types[i])) {
        if (!GenPrjAddLinkOption(path, o.option, error)) return 0;
        break;
      }
    }
  }
  return 1;
}

int GenPrjPrepareMakefile(PrjRec *prj, int *error) {
  if (error) *error = 0;
  if (!prj) return 0;
  std::string makefile = ProjectMakefilePath(prj);
  const int kind = GetPathKind(makefile.c_str());
  if (kind == PATH_OTHER) {
    if (error) *error = EINVAL;
    return 0;
  }
  if (kind == PATH_MISSING && !GenerateMakefile(prj, error)) return 0;
  /* Also a Makefile written just now: the first Make links like every
     later one. The libraries follow the widgets the project holds now. */
  const bool linked = GenPrjAdjustZelvLink(makefile.c_str(), GenPrjUsesZelv(prj), error) &&
                      GenPrjAddWidgetLibraries(makefile.c_str(), prj, error);
  return linked ? 1 : 0;
}

void GenPrjMakeCb(Widget, XtPointer client, XtPointer) {
  PrjRec *prj = GetCurrentProject();
  Widget main = GetMainWindow();
  if (!prj) {
    AttentionBox(main, NO_PROJECT_NOW, nullptr, nullptr, nullptr);
    return;
  }
  /* Every generated file is named after the program and make takes the
     name into its commands: without a name the program-name field would
     take, nothing is written. */
  if (!IsCIdentifier(prj->ProName)) {
    AttentionBox(main, GEN_NO_PROGRAM_NAME, nullptr, nullptr, nullptr);
    return;
  }
  if (!GenCallbackNamesUsable(prj)) return;
  if (!prj->Options || prj->Options->FirstTime) GenPrjSetDefaults(prj);
  if (prj->Path && prj->ProName && strcmp(prj->Path, prj->ProName) == 0) {
    AttentionBox(main, GEN_WRONG_PROG_NAME, nullptr, nullptr, nullptr);
    return;
  }
  GenPrjDefaultResName(prj);
  if (reinterpret_cast<intptr_t>(client) == 0) {
    GenProgressOpen();
    return;
  }
  if (g_running) {
    /* One build at a time: the running one (its wait box closed) ends
       first. */
    InfoBox(main, WAIT_FOR_COMPILE, nullptr, nullptr, nullptr);
    return;
  }
  std::string dir = prj->ProDir ? prj->ProDir : "";
  const std::string makefile = ProjectMakefilePath(prj);
  if (!MakefileUsable(makefile.c_str(), main)) return;
  int error = 0;
  if (!GenPrjPrepareMakefile(prj, &error)) {
    SetQuickHelpText(GetMainQuickHelpLine(), GetMessage(BUILD_FAILED));
    MakefileWriteErrorBox(main, makefile.c_str(), error);
    return;
  }
  /* make would build what a failed generation left: the old program, or
     a source cut short. The generation has said why in the status line. */
  if (!GenerateProject(0)) {
    SetQuickHelpText(GetMainQuickHelpLine(), GetMessage(BUILD_FAILED));
    return;
  }
  if (!RemoveOtherLanguageSource(prj)) {
    /* Quon's own was removed by the generation; this one is the user's. */
    SetQuickHelpText(GetMainQuickHelpLine(), GetMessage(BUILD_FAILED));
    std::string text =
        std::string(GetMessageNl(GEN_OTHER_SOURCE)) + "\n\n" + OtherLanguageSourcePath(prj);
    ErrorTextBox(main, text.c_str());
    return;
  }

  /* Messages of an earlier build must not stand for this one. */
  unlink((dir + "errorlog").c_str());
  g_waitBox = CompileBox(main, WAIT_FOR_COMPILE, nullptr, GenPrjWaitCloseCb);
  XtAddCallback(g_waitBox, XmNokCallback, GenPrjKillCb, nullptr);
  XtAddCallback(g_waitBox, XmNdestroyCallback, WaitBoxGoneCb, nullptr);
  g_output = OutputFile();
  pid_t pid = -1;
  if (g_output >= 0 && WatchChildren(XtWidgetToApplicationContext(main)))
    pid = ForkMake(dir, g_output);
  if (pid < 0) {
    ReadOutput();
    CloseWaitBox();
    SetQuickHelpText(GetMainQuickHelpLine(), GetMessage(BUILD_FAILED));
    ErrorTextBox(main, GetMessage(MAKE_NOT_STARTED));
    return;
  }
  g_child = pid;
  g_running = pid;
}

void GenPrjKillCb(Widget w, XtPointer, XtPointer) {
  if (g_child && g_running == g_child) {
    /* The child is not reaped yet, so its group still exists. */
    kill(-g_running, SIGKILL);
    kill(g_running, SIGKILL);
  }
  g_child = 0;
  if (w) XtUnmanageChild(w);
}

int GenPrjMakeRunning(void) { return g_running != 0; }

Widget GenPrjWaitBox(void) { return g_waitBox; }
