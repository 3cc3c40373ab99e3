/*
 * Lets the user choose how one text is printed in a modal dialog and carries out the resulting
 * job. The OK button turns the controls into a PrintRequest, and RunPrintJob writes it either into
 * the user's file or into a temporary one that is handed to lpr. The one open dialog hangs on
 * g_dialog, which the destroy callback of its form clears. Started lpr runs wait in LprJobs, where
 * an Xt timer reaps them and deletes their files, so the interface need not wait for them. The
 * line and sheet counters live in the listing module and are reset for each job.
 */
#include "browser/print.h"

#include "browser/pslist.h"
#include "foundation/catalogue.h"
#include "foundation/kittext.h"
#include "foundation/msgbox.h"
#include "foundation/spawn.h"
#include "foundation/userfile.h"
#include "foundation/windows.h"
#include "model/records.h"
#include "shell/appres.h"
#include "shell/helppages.h"

#include <Xm/DialogS.h>
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Separator.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/XQuon.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

/* The open dialog: its job and its controls. */
struct PrintDialog {
  Widget form = nullptr;
  // The first two are each the first toggle of a radio box. The box keeps exactly one toggle set,
  // so an unset one here means ASCII, or numbers off.
  Widget postscript = nullptr, numbersOn = nullptr, toFile = nullptr;
  Widget fileField = nullptr, printerField = nullptr, documentField = nullptr;
  // Own copies, since the caller's strings may be gone by the time OK is pressed.
  std::string title, text;
};
// Doubles as the test for an open dialog: PrintDialog_Create sets it, ForgetDialogCb deletes and
// clears it.
PrintDialog *g_dialog = nullptr;

/* A running lpr and the file it prints. */
struct LprJob {
  pid_t pid;
  std::string file;
};
std::vector<LprJob> &LprJobs() {
  static std::vector<LprJob> jobs;
  return jobs;
}

void RemoveJobFiles() {
  for (const LprJob &j : LprJobs()) unlink(j.file.c_str());
}

/* Reaps the lpr children that ended (each by its own pid): their files go,
   and a failed run is reported. Runs again while any is left. */
void ReapTimer(XtPointer app, XtIntervalId *) {
  std::vector<LprJob> &jobs = LprJobs();
  bool failed = false;
  // Erasing moves the next job into slot i, so the index advances only past a job that stays.
  for (size_t i = 0; i < jobs.size();) {
    int status = 0;
    // WNOHANG answers 0 while lpr still runs, which leaves the job for the next tick.
    pid_t done = waitpid(jobs[i].pid, &status, WNOHANG);
    // ECHILD means the child was already reaped elsewhere. Its result is unknown, so the job is
    // dropped without counting as failed; kept, it would hold the timer running for good.
    if (done == jobs[i].pid || (done < 0 && errno == ECHILD)) {
      if (done == jobs[i].pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) failed = true;
      unlink(jobs[i].file.c_str());
      jobs.erase(jobs.begin() + static_cast<long>(i));
    } else {
      i++;
    }
  }
  // One box covers all runs that failed in this tick.
  if (failed) ErrorBox(GetMainWindow(), PRINT_LPR_FAILED);
  if (!jobs.empty()) XtAppAddTimeOut(static_cast<XtAppContext>(app), 200, ReapTimer, app);
}

/* Starts "lpr [-P<printer>] <file>" without a shell. */
bool StartLpr(const std::string &printer, const std::string &file) {
  // Option and name form a single argument, "-Plab" for the printer "lab". The string has to live
  // until the spawn, because argv holds only pointers.
  std::string option = "-P" + printer;
  std::vector<const char *> argv{"lpr"};
  if (!printer.empty()) argv.push_back(option.c_str());
  argv.push_back(file.c_str());
  int err = 0;
  pid_t pid = SpawnProgram(argv, true, &err);
  if (pid < 0) return false;
  static bool cleanupRegistered = false;
  if (!cleanupRegistered) {
    atexit(RemoveJobFiles);
    cleanupRegistered = true;
  }
  // Must be read before the push. The timer renews itself while jobs are left, so a new one is
  // started only for an empty list; otherwise several timer chains would run side by side.
  bool first = LprJobs().empty();
  LprJobs().push_back(LprJob{pid, file});
  Widget main = GetMainWindow();
  if (first && main) {
    XtAppContext app = XtWidgetToApplicationContext(main);
    XtAppAddTimeOut(app, 200, ReapTimer, app);
  }
  // Says only that lpr was started; a bad exit status is reported later by ReapTimer.
  return true;
}

/* A private file for a printer job; its name in path. */
FILE *TempPrintFile(std::string &path) {
  const char *dir = getenv("TMPDIR");
  std::string name = std::string(dir && *dir ? dir : "/tmp") + "/quonprintXXXXXX";
  // mkstemp replaces the six X's in place and so needs a writable, terminated buffer.
  std::vector<char> buf(name.begin(), name.end());
  buf.push_back('\0');
  int fd = mkstemp(buf.data());
  if (fd < 0) return nullptr;
  path = buf.data();
  FILE *f = fdopen(fd, "w");
  if (!f) {
    // The caller sees only NULL and has nothing to clean up, so both the descriptor and the new
    // file go here.
    close(fd);
    unlink(path.c_str());
  }
  return f;
}

std::string FieldText(Widget field) {
  // Motif answers a fresh copy that the caller has to free.
  char *value = XmTextFieldGetString(field);
  std::string text = value ? value : "";
  XtFree(value);
  return text;
}

void ForgetDialogCb(Widget form, XtPointer, XtPointer) {
  // The form is compared so that the end of some other form cannot delete the record of the
  // current dialog.
  if (!g_dialog || g_dialog->form != form) return;
  delete g_dialog;
  g_dialog = nullptr;
}

// Reads every control and runs the job before closing, because closing may destroy the widgets and
// the record. The request only points into these local strings and the record, which is enough
// since RunPrintJob does not keep the pointers after it returns.
void OkCb(Widget w, XtPointer, XtPointer) {
  if (!g_dialog) return;
  PrintDialog &d = *g_dialog;
  std::string document = FieldText(d.documentField), printer = FieldText(d.printerField);
  bool toFile = XmToggleButtonGetState(d.toFile);
  std::string file = toFile ? FieldText(d.fileField) : std::string();
  PrintRequest job{d.title.c_str(),
                   d.text.c_str(),
                   document.c_str(),
                   printer.c_str(),
                   toFile ? file.c_str() : nullptr,
                   XmToggleButtonGetState(d.postscript) ? 1 : 0,
                   XmToggleButtonGetState(d.numbersOn) ? 1 : 0};
  RunPrintJob(job);
  QCloseDialog(w);
}

void CancelCb(Widget w, XtPointer, XtPointer) { QCloseDialog(w); }

// Keeps just one of the two destinations editable, in step with the toggle that OkCb reads.
void ToFileCb(Widget, XtPointer, XtPointer call) {
  if (!g_dialog) return;
  auto *cbs = static_cast<XmToggleButtonCallbackStruct *>(call);
  Boolean on = cbs && cbs->set;
  XtSetSensitive(g_dialog->fileField, on);
  XtSetSensitive(g_dialog->printerField, !on);
}

// Waits for an exposure because Motif can move the keyboard focus only to a widget that is already
// visible.
void FocusOkHandler(Widget, XtPointer ok, XEvent *event, Boolean *) {
  if (event->type == Expose) XmProcessTraversal(static_cast<Widget>(ok), XmTRAVERSE_CURRENT);
}

Widget LabelAt(Widget form, long id, int x, int y) {
  XmString s = KitLabel(static_cast<int>(id));
  Widget w = XtVaCreateManagedWidget("label", xmLabelWidgetClass, form, XmNlabelString, s, XmNx, x,
                                     XmNy, y, nullptr);
  // The label keeps its own copy of the string, so ours can go.
  XmStringFree(s);
  return w;
}

Widget FieldAt(Widget form, int x, int y, int width, const char *value) {
  return XtVaCreateManagedWidget("text", xmTextFieldWidgetClass, form, XmNx, x, XmNy, y, XmNwidth,
                                 width, XmNmaxLength, 256, XmNvalue, value, nullptr);
}

/* A framed radio box of two toggles; answers the first toggle. */
Widget RadioAt(Widget form, const char *frameName, const char *boxName, long title, long first,
               long second, int firstSet, int y, int height) {
  Widget frame = XtVaCreateManagedWidget(frameName, xmFrameWidgetClass, form, XmNx, 225, XmNy, y,
                                         XmNwidth, 162, XmNheight, height, nullptr);
  XmString s = KitLabel(static_cast<int>(title));
  XtVaCreateManagedWidget("label", xmLabelWidgetClass, frame, XmNlabelString, s, XmNchildType,
                          XmFRAME_TITLE_CHILD, nullptr);
  XmStringFree(s);
  Widget box =
      XtVaCreateManagedWidget(boxName, xmRowColumnWidgetClass, frame, XmNradioBehavior, True,
                              XmNradioAlwaysOne, True, XmNorientation, XmVERTICAL, nullptr);
  Widget toggles[2];
  long labels[2] = {first, second};
  // The test sets one toggle of the pair: with firstSet 1 the first gets True and the second
  // False, with firstSet 0 it is the other way round.
  for (int i = 0; i < 2; i++) {
    s = KitLabel(static_cast<int>(labels[i]));
    toggles[i] =
        XtVaCreateManagedWidget("toggleButton", xmToggleButtonWidgetClass, box, XmNlabelString, s,
                                XmNset, (i == 0) == (firstSet != 0) ? True : False, nullptr);
    XmStringFree(s);
  }
  return toggles[0];
}

}  // namespace

// Unnumbered text goes out unchanged. Otherwise a number is written before the first line and
// after each newline, and a final newline is added: "a\nb" from counter 1 gives "1 a" and "2 b"
// and leaves the counter at 3. A text that ends in a newline therefore gets one more, empty
// numbered line.
void WriteAsciiText(FILE *f, const char *document, const char *text, int numbers) {
  fprintf(f, "File: %s from %s\n\n", document ? document : "", GetLoginName());
  const char *c = text ? text : "";
  if (!numbers) {
    fputs(c, f);
    return;
  }
  int &line = PrintLineCounter();
  fprintf(f, "%d ", line++);
  for (; *c; c++) {
    if (*c == '\n')
      fprintf(f, "\n%d ", line++);
    else
      fputc(*c, f);
  }
  fputc('\n', f);
}

int RunPrintJob(const PrintRequest &job) {
  const char *document =
      job.document && *job.document ? job.document : (job.title ? job.title : "");
  std::string path;
  FILE *f = nullptr;
  /* The user's file is replaced whole or not at all; the printer's is a
     private temporary one. */
  std::optional<UserFileWriter> named;
  if (job.file) {
    path = job.file;
    // An empty file name opens nothing, so f stays NULL and the job fails with the general
    // message.
    if (!path.empty()) {
      named.emplace(path);
      f = named->Stream();
    }
  } else {
    f = TempPrintFile(path);
  }
  // A named file can tell its own reason for failing; the temporary one has only the general text.
  // The answer 0 is passed on as the result of the job.
  auto failed = [&named] {
    WarningTextBox(GetMainWindow(), named ? named->FailureText(PRINT_ERROR, PRINT_ERROR).c_str()
                                          : GetMessageNl(PRINT_ERROR));
    return 0;
  };
  if (!f) return failed();
  PrintResetCounters();
  if (job.postscript) {
    WritePsProlog(f);
    WritePsSheetHeader(f, document);
    WritePsText(f, job.text, document, job.numbers);
    WritePsTrailer(f);
  } else {
    WriteAsciiText(f, document, job.text, job.numbers);
    // The form feed ejects the last sheet on a printer and would be a stray character in a file.
    if (!job.file) fputc('\f', f);
  }
  bool written;
  if (named) {
    written = named->Commit();
  } else {
    // ferror has to come before fclose, which ends the stream. fclose counts too, since buffered
    // text may fail to reach the disk only then.
    written = !ferror(f);
    if (fclose(f) != 0) written = false;
  }
  if (!written) {
    if (!job.file) unlink(path.c_str());
    return failed();
  }
  if (job.file) return 1;
  // On success the temporary file belongs to the job list and must not be removed here, as lpr may
  // still be reading it. On failure no job was listed, so it is deleted at once.
  if (!StartLpr(job.printer ? job.printer : "", path)) {
    unlink(path.c_str());
    ErrorBox(GetMainWindow(), PRINT_LPR_FAILED);
    return 0;
  }
  return 1;
}

int PrintJobsRunning(void) { return static_cast<int>(LprJobs().size()); }

Widget GetPrintDialog(void) { return g_dialog ? g_dialog->form : nullptr; }

Widget PrintDialog_Create(Widget parent, PrjRec *prj, const char *title, const char *text) {
  if (!parent) return nullptr;
  // While a dialog is open a second call only answers its form; the new title and text are
  // ignored.
  if (g_dialog) return g_dialog->form;
  Widget shell = XtVaCreatePopupShell("Print_Dialog", xmDialogShellWidgetClass, parent, XmNtitle,
                                      "Print", XmNwidth, 397, XmNheight, 315, nullptr);
  // Created unmanaged and managed last, so that the dialog appears with its controls in place.
  // With autoUnmanage off, a button does not take the form down by itself; the callbacks close it.
  Widget form = XtVaCreateWidget("Print", xmFormWidgetClass, shell, XmNwidth, 397, XmNheight, 315,
                                 XmNautoUnmanage, False, XmNresizePolicy, XmRESIZE_NONE,
                                 XmNdialogStyle, XmDIALOG_FULL_APPLICATION_MODAL, nullptr);
  g_dialog = new PrintDialog();
  PrintDialog &d = *g_dialog;
  d.form = form;
  d.title = title ? title : "";
  d.text = text ? text : "";
  XtAddCallback(form, XmNdestroyCallback, ForgetDialogCb, nullptr);

  d.postscript =
      RadioAt(form, "frame1", "rowColumn1", PRINT_OUTPUT, PRINT_POSTSCRIPT, PRINT_ASCII, 1, 10, 86);
  d.numbersOn = RadioAt(form, "frame2", "rowColumn2", PRINT_NUMBERS, SAVE_ON, SAVE_OFF, 0, 105, 87);
  LabelAt(form, PRINT_NAME, 10, 10);
  const char *printer = GetPrinterName();
  d.printerField = FieldAt(form, 10, 27, 195, printer ? printer : "");
  LabelAt(form, PRINT_DOCUMENT, 10, 68);
  d.documentField = FieldAt(form, 10, 85, 195, d.title.c_str());
  XmString s = KitLabel(PRINT_FILE);
  d.toFile =
      XtVaCreateManagedWidget("toggleButton", xmToggleButtonWidgetClass, form, XmNlabelString, s,
                              XmNx, 10, XmNy, 187, XmNset, False, nullptr);
  XmStringFree(s);
  // The parts are joined without a separator: "/home/p/" and "main" give "/home/p/main.ps".
  std::string file = std::string(prj && prj->ProDir ? prj->ProDir : "") + d.title + ".ps";
  d.fileField = FieldAt(form, 10, 212, 377, file.c_str());
  // Matches the toggle, which starts unset; ToFileCb runs only on a change.
  XtSetSensitive(d.fileField, False);
  XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, form, XmNx, 0, XmNy, 253,
                          XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
                          nullptr);
  Widget buttons[3];
  long labels[3] = {OK, CANCEL, HELP};
  int xs[3] = {9, 148, 287};
  for (int i = 0; i < 3; i++) {
    s = KitLabel(static_cast<int>(labels[i]));
    buttons[i] =
        XtVaCreateManagedWidget("pushButton", xmPushButtonWidgetClass, form, XmNlabelString, s,
                                XmNx, xs[i], XmNy, 268, XmNwidth, 99, XmNheight, 34, nullptr);
    XmStringFree(s);
  }
  XtAddCallback(buttons[0], XmNactivateCallback, OkCb, nullptr);
  XtAddCallback(buttons[1], XmNactivateCallback, CancelCb, nullptr);
  XtAddCallback(buttons[2], XmNactivateCallback, HelpPageCb, const_cast<char *>("Pelk.html#1241"));
  XtAddCallback(d.toFile, XmNvalueChangedCallback, ToFileCb, nullptr);
  XtAddEventHandler(form, ExposureMask, False, FocusOkHandler, buttons[0]);
  QAddDeleteWindowCallback(form, CancelCb, nullptr);
  XtManageChild(form);
  return form;
}
