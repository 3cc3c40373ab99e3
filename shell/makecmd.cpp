/*
 * Carries out the Makefile and Run commands and plays the icon animations. MakefileCb either
 * writes the file at once or puts up a modal question whose buttons lead to editing, overwriting
 * or plain closing. RunCb checks the program, starts the button's animation and launches the
 * program through a double fork. An animation is a heap record driven by a chain of Xt timers:
 * StartAnimation creates it, AnimationStep draws a frame and sets the next timer, and the last
 * step or the button's destruction frees it. Frame sets and the graphics context are made at first
 * use and shared afterwards.
 */
#include "shell/makecmd.h"

#include "designer/editor.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/msgbox.h"
#include "foundation/quickhelp.h"
#include "foundation/uihelpers.h"
#include "foundation/windows.h"
#include "generator/makefile.h"
#include "model/project.h"
#include "model/records.h"

#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <X11/xpm.h>
#include <Xm/LabelP.h>
#include <Xm/MessageB.h>

#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

namespace {

/* One running animation, owned by its timer chain. */
struct AnimationRec {
  Widget button;
  // Index of the next frame to draw, 0 to count - 1.
  int position;
  int count;
  // Steps still to run, the current one included; the step that finds 1 here is the last.
  int steps;
  int delay;
  // Points at one of the shared sets below, so deleting the record leaves the pixmaps alone.
  std::vector<Pixmap> *frames;
  // The pending timer, kept up to date so that ButtonGoneCb can cancel it.
  XtIntervalId timer;
  // Where the icon starts inside the button; both stay 0 when the widget is no label.
  int16_t x;
  int16_t y;
};

// An empty set means not loaded yet. Once filled it stays, because records hold pointers to it.
std::vector<Pixmap> g_run_frames;
std::vector<Pixmap> g_help_frames;
GC g_gc = nullptr;
// Number of live records: raised in StartAnimation, lowered at both places that delete one.
int g_running = 0;

// No '/' is inserted, so ProDir must bring its own: "/home/p/" and "demo" give "/home/p/demo".
std::string ProjectPath(PrjRec *prj, const char *name) {
  return std::string(prj->ProDir ? prj->ProDir : "") + name;
}

// The box's parent is its dialog shell; destroying that takes the box with it.
void MakefileCancelCb(Widget w, XtPointer, XtPointer) { XtDestroyWidget(XtParent(w)); }

/* Loads the frame set once; false (after the warning) when a frame is
   missing, and the set stays unloaded. */
bool LoadFrames(Widget button, std::vector<Pixmap> &set, const char *folder, const char *stem,
                int count) {
  if (!set.empty()) return true;
  Display *dpy = XtDisplay(button);
  Window root = RootWindowOfScreen(XtScreen(button));
  // Frames collect in a local vector first, so a failure halfway can free them and leave the set
  // empty; the next call then tries again.
  std::vector<Pixmap> frames;
  for (int i = 0; i < count; i++) {
    std::string path = std::string(GetInstallDir()) + "/data/xpm/toolbar/" + folder + "/" + stem +
                       std::to_string(i);
    Pixmap pix = 0;
    if (XpmReadFileToPixmap(dpy, root, const_cast<char *>(path.c_str()), &pix, nullptr,
                            nullptr) != XpmSuccess) {
      printf("Warning: Unable to load pixmap %s\n", path.c_str());
      fflush(stdout);
      for (Pixmap p : frames) XFreePixmap(dpy, p);
      return false;
    }
    frames.push_back(pix);
  }
  set = frames;
  return true;
}

void AnimationStep(XtPointer client, XtIntervalId *);

void ButtonGoneCb(Widget, XtPointer client, XtPointer) {
  /* The button goes while its animation runs: the chain ends here. */
  AnimationRec *rec = static_cast<AnimationRec *>(client);
  // Cancelled before the delete, or AnimationStep would later run on a freed record.
  XtRemoveTimeOut(rec->timer);
  g_running--;
  delete rec;
}

void StartAnimation(Widget button, std::vector<Pixmap> &set, const char *folder, const char *stem,
                    int count, int steps) {
  // A button already being destroyed may have run its destroy callbacks, and then nothing would
  // stop the timer chain.
  if (!button || button->core.being_destroyed) return;
  if (!LoadFrames(button, set, folder, stem, count)) return;
  AnimationRec *rec = new AnimationRec{};
  rec->button = button;
  rec->count = count;
  rec->steps = steps;
  // Milliseconds between frames. The run animation's 72 steps have 71 such gaps, about 2.8
  // seconds.
  rec->delay = 40;
  rec->frames = &set;
  if (XmIsLabel(button)) {
    XmLabelWidget lw = reinterpret_cast<XmLabelWidget>(button);
    // The label's private rectangle of its text or pixmap, so the frames land exactly on the icon.
    rec->x = static_cast<int16_t>(lw->label.TextRect.x);
    rec->y = static_cast<int16_t>(lw->label.TextRect.y);
  }
  g_running++;
  XtAddCallback(button, XmNdestroyCallback, ButtonGoneCb, rec);
  // The delay of 0 leaves the first frame to the event loop; nothing is drawn here.
  rec->timer = XtAppAddTimeOut(XtWidgetToApplicationContext(button), 0, AnimationStep, rec);
}

void AnimationStep(XtPointer client, XtIntervalId *) {
  AnimationRec *rec = static_cast<AnimationRec *>(client);
  if (!rec) return;
  Widget b = rec->button;
  Display *dpy = XtDisplay(b);
  if (!g_gc) g_gc = XCreateGC(dpy, RootWindowOfScreen(XtScreen(b)), 0, nullptr);
  // An unrealized button has no window to draw in; its steps still count down.
  if (XtIsRealized(b))
    XCopyArea(dpy, (*rec->frames)[static_cast<size_t>(rec->position)], XtWindow(b), g_gc, 0, 0,
              32, 32, rec->x, rec->y);
  // Wraps around: with 24 frames, 23 is followed by 0.
  rec->position = (rec->position + 1) % rec->count;
  if (rec->steps <= 1) {
    // Width and height 0 mean up to the window's edges, and True asks for an Expose event, which
    // makes the button draw its own icon again.
    if (XtIsRealized(b)) XClearArea(dpy, XtWindow(b), 0, 0, 0, 0, True);
    // Must go before the record does, or destroying the button later would use freed memory.
    // Matching on rec leaves other animations of the same button untouched.
    XtRemoveCallback(b, XmNdestroyCallback, ButtonGoneCb, rec);
    g_running--;
    delete rec;
  } else {
    rec->steps--;
    rec->timer = XtAppAddTimeOut(XtWidgetToApplicationContext(b),
                                 static_cast<unsigned long>(rec->delay), AnimationStep, rec);
  }
  // Handles pending exposures now, so the main window is repainted between frames.
  if (Widget main = GetMainWindow()) XmUpdateDisplay(main);
}

}  // namespace

/* Writes the Makefile and names the file written in the status line; a
   failure is reported there by the generator, and a box names the file and
   says why, as Build's does. */
static void WriteMakefile(PrjRec *prj) {
  int error = 0;
  if (!GenerateMakefile(prj, &error)) {
    MakefileWriteErrorBox(GetMainWindow(), ProjectMakefilePath(prj).c_str(), error, MAKEFILE_ERROR);
    return;
  }
  std::string text = std::string(GetMessage(MAKEFILE_WRITTEN)) + " " + ProjectMakefilePath(prj);
  SetQuickHelpText(GetMainQuickHelpLine(), text.c_str());
}

void MakefileCb(Widget, XtPointer, XtPointer) {
  PrjRec *prj = GetCurrentProject();
  Widget main = GetMainWindow();
  if (!prj) {
    AttentionBox(main, NO_PROJECT_NOW, nullptr, nullptr, nullptr);
    return;
  }
  std::string path = ProjectMakefilePath(prj);
  /* Neither edited nor replaced: a directory or FIFO is no Makefile. */
  if (!MakefileUsable(path.c_str(), main)) return;
  if (access(path.c_str(), R_OK) != 0) {
    WriteMakefile(prj);
    return;
  }
  XmString msg = XmStringCreateLocalized(const_cast<char *>(GetMessage(MAKEFILE_EXIST)));
  XmString ok = XmStringCreateLocalized(const_cast<char *>(GetMessage(OK)));
  XmString cancel = XmStringCreateLocalized(const_cast<char *>(GetMessage(CANCEL)));
  XmString over = XmStringCreateLocalized(const_cast<char *>(GetMessage(MAK_OVERWRITE)));
  XmString title = XmStringCreateLocalized(const_cast<char *>(GetMessage(WARNING)));
  Arg args[6];
  XtSetArg(args[0], XmNdialogStyle, XmDIALOG_FULL_APPLICATION_MODAL);
  XtSetArg(args[1], XmNmessageString, msg);
  XtSetArg(args[2], XmNokLabelString, ok);
  XtSetArg(args[3], XmNcancelLabelString, cancel);
  // The Help button's place serves as "Overwrite", hence the help callback below.
  XtSetArg(args[4], XmNhelpLabelString, over);
  XtSetArg(args[5], XmNdialogTitle, title);
  Widget box = XmCreateWarningDialog(main, const_cast<char *>("Warning"), args, 6);
  // Motif copied the strings when it created the box, so these can go.
  XmStringFree(title);
  XmStringFree(msg);
  XmStringFree(ok);
  XmStringFree(cancel);
  XmStringFree(over);
  XtAddCallback(box, XmNokCallback, MakefileEditCb, nullptr);
  XtAddCallback(box, XmNcancelCallback, MakefileCancelCb, nullptr);
  CloseBoxPresses(box, XmDIALOG_CANCEL_BUTTON);
  XtAddCallback(box, XmNhelpCallback, MakefileOverwriteCb, nullptr);
  XtManageChild(box);
}

// A null w is allowed: the editor opens and there is no box to destroy.
void MakefileEditCb(Widget w, XtPointer, XtPointer) {
  EditCreate(GetMainWindow(), "Makefile", nullptr, EDIT_MAKEFILE, -1, EDIT_CONTEXT_MAIN);
  if (w) XtDestroyWidget(XtParent(w));
}

// Looks the project up again instead of receiving it from MakefileCb; without one, the box just
// closes.
void MakefileOverwriteCb(Widget w, XtPointer, XtPointer) {
  if (PrjRec *prj = GetCurrentProject()) WriteMakefile(prj);
  if (w) XtDestroyWidget(XtParent(w));
}

// A result of 1 says that the second fork worked, not that the program could be executed: a failed
// execl ends only the grandchild, with 127.
int StartProgram(const char *path) {
  if (!path || !*path) return 0;
  /* The program runs as a grandchild, so no child of the builder is left
     for it to wait for. */
  pid_t child = fork();
  if (child < 0) return 0;
  if (child == 0) {
    pid_t grandchild = fork();
    if (grandchild == 0) {
      execl(path, path, static_cast<char *>(nullptr));
      // Uses _exit rather than exit, so the copied process neither flushes the builder's stdio
      // buffers nor runs its exit handlers.
      _exit(127);
    }
    // Leaves at once, which orphans the grandchild; the exit status carries only the outcome of
    // the second fork.
    _exit(grandchild < 0 ? 1 : 0);
  }
  int status = 0;
  // Reaps the short-lived first child, so no zombie stays; a wait interrupted by a signal is
  // repeated.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void RunCb(Widget w, XtPointer, XtPointer) {
  PrjRec *prj = GetCurrentProject();
  Widget main = GetMainWindow();
  if (!prj) {
    AttentionBox(main, NO_PROJECT_NOW, nullptr, nullptr, nullptr);
    return;
  }
  std::string path = ProjectPath(prj, prj->ProName ? prj->ProName : "");
  if (!CheckAccess(main, path.c_str(), X_OK, 1)) return;
  StartRunAnimation(w);
  SetQuickHelpText(GetMainQuickHelpLine(), GetMessage(START_PROGRAM));
  // Brings the new status text to the screen before the launch.
  if (main) XmUpdateDisplay(main);
  StartProgram(path.c_str());
}

void StartRunAnimation(Widget button) {
  // 72 steps over 24 frames make three rounds.
  StartAnimation(button, g_run_frames, "run_anim", "run_", 24, 72);
}

void StartHelpAnimation(Widget button) {
  StartAnimation(button, g_help_frames, "help_anim", "help_", 30, 90);
}

int CountRunningAnimations(void) { return g_running; }
