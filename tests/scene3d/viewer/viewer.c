/* A program shaped like the builder's generated code: a Scene widget made
 * with ZelvCreateScene from XtSetArg lists. It loads the scene file named
 * on the command line, reports the end of the first drawing into its shown
 * window with the window, prints the scene to the EPS file named second and
 * stays until it is killed. */
#include <X11/Intrinsic.h>
#include <X11/Shell.h>
#include <X11/StringDefs.h>
#include <Zelv/Scene.h>
#include <stdio.h>

static const char *eps_name;
static int exposed;

/* The scene is drawn as soon as it is loaded, and a drawing that ends
   before the window's first exposure has drawn nothing: the window has no
   picture until the drawing that exposure starts has ended. */
static void Exposed(Widget w, XtPointer client, XtPointer call) {
  (void)w;
  (void)client;
  (void)call;
  exposed = 1;
}

static void DrawReady(Widget w, XtPointer client, XtPointer call) {
  ZelvKelmoCallbackStruct *cbs = (ZelvKelmoCallbackStruct *)call;
  static int reported = 0;
  FILE *eps;
  (void)client;
  if (!exposed || reported++) return;
  /* Another client (the test's xwd) sees the drawing only once its last
     requests have reached the server. */
  XSync(XtDisplay(w), False);
  eps = fopen(eps_name, "w");
  if (eps) {
    printf("print %d\n", ZelvPrint(w, eps));
    fclose(eps);
  }
  printf("ready %d %lu\n", (int)cbs->reason, (unsigned long)XtWindow(w));
  fflush(stdout);
}

int main(int argc, char **argv) {
  XtAppContext app;
  Widget top, scene;
  Arg args[10];
  Cardinal n = 0;
  top = XtVaAppInitialize(&app, "Viewer", NULL, 0, &argc, argv, NULL, NULL);
  if (argc < 3) return 2;
  eps_name = argv[2];
  XtSetArg(args[n], XtNwidth, 240); n++;
  XtSetArg(args[n], XtNheight, 240); n++;
  XtSetArg(args[n], ZelvNgeometryFile, argv[1]); n++;
  XtSetArg(args[n], ZelvNshowBase, TRUE); n++;
  XtSetArg(args[n], ZelvNfontName, ZelvFN_COURIER); n++;
  XtSetArg(args[n], ZelvNfontStyle, ZelvFS_BOLD); n++;
  XtSetArg(args[n], ZelvNfontSize, 12); n++;
  XtSetArg(args[n], XtNborderWidth, 0); n++;
  scene = ZelvCreateScene(top, "3Dscene", args, n);
  XtManageChild(scene);
  XtAddCallback(scene, ZelvNexposeCallback, Exposed, NULL);
  XtAddCallback(scene, ZelvNdrawReadyCallback, DrawReady, NULL);
  XtRealizeWidget(top);
  XtAppMainLoop(app);
  return 0;
}
