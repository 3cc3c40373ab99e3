#!/bin/bash
# QCloseDialog on a button of the main window (under the application shell)
# ends the program with status 0; on a button of a dialog only the dialog
# goes. A C program, called from a callback of the running event loop.
set -euo pipefail
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cat > "$tmp/close.c" <<'C'
#include <Xm/XQuon.h>
#include <Xm/PushB.h>
#include <Xm/Form.h>
#include <Xm/DialogS.h>
#include <X11/Shell.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static Widget top, main_button, dialog_button;
static int dialog_gone = 0;

static void DialogGone(Widget w, XtPointer client, XtPointer call) {
  (void)w; (void)client; (void)call;
  dialog_gone = 1;
}

/* Presses a button from inside event dispatch, as a click would. */
static void PressHandler(Widget w, XtPointer client, XEvent *ev, Boolean *go_on) {
  (void)w; (void)client; (void)go_on;
  if (ev->type != ClientMessage) return;
  if (ev->xclient.data.l[0] == 2) {
    printf("dialog gone: %d\n", dialog_gone);
    fflush(stdout);
  }
  XtCallActionProc(ev->xclient.data.l[0] == 1 ? dialog_button : main_button,
                   "ArmAndActivate", ev, NULL, 0);
  if (ev->xclient.data.l[0] == 2) {
    printf("not reached\n");
    exit(3);
  }
}

static void Press(XtPointer client, XtIntervalId *id) {
  XEvent ev;
  (void)id;
  memset(&ev, 0, sizeof ev);
  ev.xclient.type = ClientMessage;
  ev.xclient.display = XtDisplay(top);
  ev.xclient.window = XtWindow(top);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = (long)client;
  XPutBackEvent(XtDisplay(top), &ev);
  if ((long)client == 1) XtAppAddTimeOut(XtWidgetToApplicationContext(top), 200, Press, (XtPointer)2);
}

static void CloseCb(Widget w, XtPointer client, XtPointer call) {
  (void)client; (void)call;
  QCloseDialog(w);
}

int main(int argc, char **argv) {
  XtAppContext app;
  Widget dialog;
  top = XtOpenApplication(&app, "Close", NULL, 0, &argc, argv, NULL,
                          applicationShellWidgetClass, NULL, 0);
  main_button = XtVaCreateManagedWidget("quit", xmPushButtonWidgetClass, top, NULL);
  XtAddCallback(main_button, XmNactivateCallback, CloseCb, NULL);
  dialog = XmCreateFormDialog(top, "dialog", NULL, 0);
  dialog_button = XtVaCreateManagedWidget("close", xmPushButtonWidgetClass, dialog, NULL);
  XtAddCallback(dialog_button, XmNactivateCallback, CloseCb, NULL);
  XtAddCallback(XtParent(dialog), XmNdestroyCallback, DialogGone, NULL);
  XtAddEventHandler(top, NoEventMask, True, PressHandler, NULL);
  XtRealizeWidget(top);
  XtManageChild(dialog);
  XtAppAddTimeOut(app, 200, Press, (XtPointer)1);
  XtAppMainLoop(app);
  return 4;
}
C
gcc -std=c89 -Wall -Wextra -Werror -pedantic-errors ${QUON_EXTRA_CFLAGS:-} \
    -I"$QUON_SOURCE_DIR/runtime/include" "$tmp/close.c" -o "$tmp/close" \
    -L"$QUON_BUILD_DIR" -lXquon -lXm -lXt -lX11 -lstdc++ -lm
status=0
out=$(ASAN_OPTIONS=detect_leaks=0 "$QUON_XVFB_HELPER" "$tmp/close") || status=$?
echo "$out"
test "$status" -eq 0
test "$out" = "dialog gone: 1"
