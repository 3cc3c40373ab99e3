/*
 * Starts the builder, runs the toolkit's main loop and ends the process, either in order or after
 * a fatal error. BuilderMain fills the two shell pointers that the getters hand out and
 * QuitBuilder tears down. Its steps build on each other: the resource database is completed before
 * the resources are read, and language and scale are set before the main window is built. Fatal
 * toolkit errors go through QuonErrorHandler to RescueProject, which saves a copy, while
 * QuitBuilder leaves the project unsaved.
 */
#include "shell/builder.h"

#include "browser/helpbrowser.h"
#include "designer/disp.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/fileaccess.h"
#include "foundation/replacefile.h"
#include "model/defaults.h"
#include "model/project.h"
#include "model/recent.h"
#include "model/rescatalog.h"
#include "model/saveload.h"
#include "shell/appres.h"
#include "shell/follow.h"
#include "shell/hover.h"
#include "shell/intro.h"
#include "shell/mainwindow.h"
#include "shell/prjcmds.h"
#include "shell/typehost.h"
#include "shell/workbench.h"
#include "foundation/msgbox.h"
#include "foundation/windows.h"

#include <X11/Shell.h>
#include <Xm/Xm.h>
#include <Xm/XQuon.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

static Widget g_toplevel = nullptr;
// Stays null when the second display connection cannot be opened, so users of it must test it.
static Widget g_help_shell = nullptr;

Widget GetTopLevelShell(void) { return g_toplevel; }

Widget GetHelpBrowserShell(void) { return g_help_shell; }

void CheckInstallDir(void) {
  if (!getenv("QUON")) {
    XtWarning(
        "Environment variable QUON not set. QUON is set to " QUON_DEFAULT_INSTALL_DIR
        ".\nPlease set this variable next time before starting quon.\n"
        "Otherwise your makefiles will not work properly.\n");
    setenv("QUON", QUON_DEFAULT_INSTALL_DIR, 1);
  }
  std::string path = std::string(GetInstallDir()) + "/data/QUON32";
  // F_OK asks only whether the file exists, not whether it can be read.
  if (access(path.c_str(), F_OK) == 0) return;
  printf("\nError while starting Quon ...\n");
  printf("Unable to access %s\n", path.c_str());
  printf("Please check installation or set environment variable QUON\n");
  printf("\nEXAMPLE (bash):\n\texport QUON pathname\n");
  printf("where pathname is the Quon data-directory, i.e. /usr/local/quon3.20/quon\n\n");
  fflush(stdout);
  DbgExit(0, __FILE__, __LINE__);
}

int RescueProject(const char *message) {
  fprintf(stderr, "Quon : X11 error detected:\n%s \n", message ? message : "");
  fflush(stderr);
  PrjRec *prj = GetCurrentProject();
  if (!prj) {
    fprintf(stderr, "No project open: nothing saved.\n");
    return 0;
  }
  if (!SaveProjectCopy(prj, "Panic.prj", 1)) {
    fprintf(stderr, "Unable to save the project as Panic.prj: nothing saved.\n");
    // The reason may be empty; the owner of a refusing file is asked for separately, so either
    // line can appear without the other.
    const std::string why = SaveFailure();
    if (!why.empty()) fprintf(stderr, "%s\n", why.c_str());
    uid_t owner = 0;
    if (SaveRefusedByOwner(&owner))
      fprintf(stderr, "%s %s\n", GetMessage(FILE_THERE_BELONGS), UserName(owner).c_str());
    return 0;
  }
  fprintf(stderr, "Project saved in : Panic.prj\n");
  return 1;
}

void MergeInstalledDefaults(Widget toplevel) {
  if (!toplevel) return;
  std::string path = std::string(GetInstallDir()) + "/" QUON_APP_DEFAULTS_FILE;
  if (access(path.c_str(), R_OK) != 0) return;
  // The merge works in place on the database Xt holds for this screen, so the local pointer need
  // not be stored back.
  XrmDatabase db = XtScreenDatabase(XtScreen(toplevel));
  /* Lowest priority: what the user's resources and the command line set
     stays. */
  XrmCombineFileDatabase(path.c_str(), &db, False);
}

void QuonErrorHandler(String message) {
  /* A second fatal error during the rescue save ends the process at once. */
  static bool rescuing = false;
  if (rescuing) {
    // _exit does not flush stdio buffers, so the report printed so far would be lost without these
    // calls.
    fflush(stdout);
    fflush(stderr);
    _exit(1);
  }
  rescuing = true;
  RescueProject(message);
  DbgExit(1, __FILE__, __LINE__);
  _exit(1); /* not reached */
}

void QuitBuilder(Widget, XtPointer, XtPointer) {
  WorkbenchDestroy();
  // Fetched while the shell still exists, because XtDisplay needs a live widget and the connection
  // is closed much later.
  Display *dpy = g_toplevel ? XtDisplay(g_toplevel) : nullptr;
  if (g_toplevel) {
    XtUnrealizeWidget(g_toplevel);
    XtDestroyWidget(g_toplevel);
  }
  ReleaseProjectLocks(); /* their lock files go */
  // Has to come before FreeRecentProjects, which drops the list written here.
  StoreRecentProjects();
  DispFree();
  WriteDefaults();
  FreeLanguage();
  FreeAppResources();
  FreeRecentProjects();
  FreeResourceCatalogues();
  // Comes after all other clean-up, as no toolkit or Xlib call may use this display once it is
  // closed.
  if (dpy) XtCloseDisplay(dpy);
  DbgExit(0, __FILE__, __LINE__);
  _exit(0); /* not reached */
}

void BuilderMain(int argc, char **argv) {
  /* A save beyond the file-size limit fails like one on a full disk, and
     the work in memory stays. */
  SurviveFileSizeLimit();
  PreferLargeHeapPages();
  printf("\nQuon Version: %s\n", QUON_VERSION_TEXT);
  fflush(stdout);
  FollowModel();
  CheckInstallDir();
  InstallBuilderHost();

  XtAppContext app;
  Arg args[2];
  XtSetArg(args[0], XmNminWidth, 520);
  XtSetArg(args[1], XmNminHeight, 270);
  g_toplevel = XtAppInitialize(&app, const_cast<char *>("Quon"), nullptr, 0, &argc, argv,
                               nullptr, args, 2);
  // Realizing the shell then does not show it; the window appears only with the XMapWindow call
  // just before the main loop.
  XtVaSetValues(g_toplevel, XmNmappedWhenManaged, False, nullptr);
  // Must precede ReadAppResources and the creation of the main window, since widgets fetch their
  // resources when they are created. The top-level shell already exists and does not pick up the
  // merged entries for itself.
  MergeInstalledDefaults(g_toplevel);

  /* The help browser lives on a connection of its own. */
  Display *help_dpy = XtOpenDisplay(app, nullptr, "Quon", "Quon", nullptr, 0, &argc, argv);
  if (help_dpy) {
    g_help_shell = XtVaAppCreateShell("Quon", "Quon", topLevelShellWidgetClass, help_dpy,
                                      XmNmappedWhenManaged, False, XmNtitle,
                                      "Quon Help Browser", nullptr);
    std::string start = std::string(GetInstallDir()) + "/data/html/help.html";
    Widget browser = ShowHelpBrowser(g_help_shell, start.c_str(), nullptr);
    if (browser) XtManageChild(browser);
  } else {
    XtWarning("Unable to open a second display connection for the help browser.");
  }

  RegisterHoverActions(app);

  AppResources res;
  ReadAppResources(g_toplevel, &res);
  if (!res.AppExist)
    XtWarning(
        "The resource file 'Quon' does not exist or is an old one.\n"
        "Please install the new resource file before using Quon.");
  KeepAppResources(&res);
  SetLanguage(GetLanguageIndex(&res));

  // Intro is taken straight from the record, because KeepAppResources makes no copy of it.
  ShowIntro(g_toplevel, GetIntroMode(res.Intro));

  if (CheckSizeValue(&res)) {
    XtWarning("Wrong or undefined Ressource-Variable: SizeValue (Default: 14)");
  }
  // Takes the value after the range check: 50 stays 50, while 0 or 60 arrives here as 14. It must
  // run before the ScaleSize calls below.
  SetSizeValue(res.SizeValue);

  DispInit(0);
  printf("LINUX  Version.\n");
  fflush(stdout);

  Widget main_window = CreateRootParent(g_toplevel, const_cast<char *>("quon"), 405, 300,
                                        CreateMainMenuBar, CreateMainWorkArea);
  SetMainWindow(main_window);
  SetDeleteWindowCb(main_window, g_toplevel, QuitCb);
  XtManageChild(main_window);

  // Until this call Xt's default handler is in force, which prints the message and exits without a
  // rescue save.
  XtAppSetErrorHandler(app, QuonErrorHandler);

  std::string icon = std::string(GetInstallDir()) + "/data/xpm/drux.xpm";
  // The address of the first character gives the call a writable, null-terminated buffer, which
  // c_str() would not. Without a pixmap the shell simply keeps its icon setting.
  Pixmap pixmap = QLoadXPM(g_toplevel, &icon[0]);
  if (pixmap) XtVaSetValues(g_toplevel, XmNiconPixmap, pixmap, nullptr);

  XtVaSetValues(g_toplevel, XmNwidth, ScaleSize(405), XmNheight, ScaleSize(300), nullptr);
  LoadResourceCatalogue(nullptr);
  /* The help browser's window exists before the main window shows. */
  if (g_help_shell) {
    XtRealizeWidget(g_help_shell);
    // This connection has its own output buffer, so the window requests are sent now instead of
    // waiting for the main loop.
    XFlush(XtDisplay(g_help_shell));
  }
  // Needs a realized shell, as XtWindow has no window to give before that.
  XMapWindow(XtDisplay(g_toplevel), XtWindow(g_toplevel));
  // Serves both display connections, since both were opened on this application context.
  XtAppMainLoop(app);
  DbgExit(0, __FILE__, __LINE__);
  _exit(0); /* not reached */
}
