#!/bin/bash
# A C program built with gcc (c89 and c99) on the installed headers, the way
# generated programs are built: a number entry and a text field with every
# input filter attached by the line the code generator writes. It links
# -lWidgets -lXquon without XmHTML; a second one that loads an HTML file
# links XmHTML as the header says.
set -euo pipefail
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cmake --install "$QUON_BUILD_DIR" --prefix "$tmp/quon" >/dev/null
test -f "$tmp/quon/include/Xm/XsNumberEntry.h"
test -f "$tmp/quon/include/Xm/XsNumberEntryP.h"

cat > "$tmp/prog.c" <<'C'
#include <Xm/XsNumberEntry.h>
#include <Xm/XsNumberEntryP.h>
#include <Xm/XQuon.h>
#include <Xm/Form.h>
#include <Xm/TextF.h>
#include <X11/Shell.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static double reported = -1;

static void Changed(Widget w, XtPointer client, XtPointer call) {
  XsNumberEntryCallbackStruct *cbs = (XsNumberEntryCallbackStruct *)call;
  (void)w; (void)client;
  reported = cbs->value;
}

/* Answers the text a field holds after the program sets `text`. */
static const char *After(Widget field, const char *text) {
  static char out[64];
  char *now;
  XmTextFieldSetString(field, "");
  XmTextFieldSetString(field, (char *)text);
  now = XmTextFieldGetString(field);
  strncpy(out, now ? now : "", sizeof out - 1);
  XtFree(now);
  return out;
}

int main(int argc, char **argv) {
  XtAppContext app;
  Widget top, form, entry, field[7];
  Arg args[3];
  int n = 0, i, ok = 1;
  const char *good[7] = {"-12", "+1.5", "A", "7", "1", "ab", "_a1"};
  const char *bad[7] = {"1.5", "1e5", "0x1", "8", "2", "a1", "1a"};
  char *password;

  top = XtOpenApplication(&app, "Prog", NULL, 0, &argc, argv, NULL,
                          applicationShellWidgetClass, NULL, 0);
  form = XtVaCreateManagedWidget("form", xmFormWidgetClass, top, NULL);
  XtSetArg(args[n], XsNprecision, 2); n++;
  XtSetArg(args[n], XsNmaxValue, 10000); n++;
  XtSetArg(args[n], XsNvalue, 1234); n++;
  entry = XsCreateNumberEntry(form, "entry", args, n);
  XtAddCallback(entry, XsNvalueChangedCallback, Changed, NULL);
  XtManageChild(entry);
  XtCallActionProc(entry, "increment", NULL, NULL, 0);
  XtCallActionProc(entry, "increment-release", NULL, NULL, 0);
  ok = ok && XsNumberEntryGetValue(entry) == 1235 && reported > 12.34 && reported < 12.36;
  {
    char *shown = XmTextFieldGetString(XsNumberEntryGetTextField(entry));
    ok = ok && shown && strcmp(shown, "12.35") == 0;
    XtFree(shown);
  }
  if (!ok) printf("number entry\n");

  for (i = 0; i < 7; i++) {
    field[i] = XtVaCreateManagedWidget("field", xmTextFieldWidgetClass, form, NULL);
  }
  XtAddCallback(field[0], XmNmodifyVerifyCallback, (XtCallbackProc) ModifyVerifyCheckOnIntCb, NULL);

  XtAddCallback(field[1], XmNmodifyVerifyCallback, (XtCallbackProc) ModifyVerifyCheckOnFloatCb, NULL);

  XtAddCallback(field[2], XmNmodifyVerifyCallback, (XtCallbackProc) ModifyVerifyCheckOnHexCb, NULL);

  XtAddCallback(field[3], XmNmodifyVerifyCallback, (XtCallbackProc) ModifyVerifyCheckOnOctCb, NULL);

  XtAddCallback(field[4], XmNmodifyVerifyCallback, (XtCallbackProc) ModifyVerifyCheckOnBinCb, NULL);

  XtAddCallback(field[5], XmNmodifyVerifyCallback, (XtCallbackProc) ModifyVerifyCheckOnLetterCb, NULL);

  XtAddCallback(field[6], XmNmodifyVerifyCallback, (XtCallbackProc) ModifyVerifyCheckOnCNameCb, NULL);

  for (i = 0; i < 7; i++) {
    if (strcmp(After(field[i], good[i]), good[i]) != 0) { printf("refused %s\n", good[i]); ok = 0; }
    if (strcmp(After(field[i], bad[i]), "") != 0) { printf("took %s\n", bad[i]); ok = 0; }
  }

  XtAddCallback(field[0], XmNactivateCallback, ActivationHex2IntCb, NULL);
  XtRemoveAllCallbacks(field[0], XmNmodifyVerifyCallback);
  XtAddCallback(field[0], XmNmodifyVerifyCallback, ModifyVerifyPasswordCb, NULL);
  XtAddCallback(field[0], XmNmotionVerifyCallback, MotionVerifyPasswordCb, NULL);
  XmTextFieldSetString(field[0], "");
  XmTextFieldInsert(field[0], 0, "s");
  XmTextFieldInsert(field[0], 1, "3");
  password = QTextGetPassword();
  if (!password || strcmp(password, "s3") != 0 || QTextGetPassword() != NULL) {
    printf("password\n");
    ok = 0;
  }
  free(password);

  printf("%s\n", ok ? "ok" : "failed");
  return ok ? 0 : 1;
}
C

cat > "$tmp/html.c" <<'C'
#include <Xm/XQuon.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char **argv) {
  int err = 0;
  char *text = QHtmlLoadFile(argc > 1 ? argv[1] : "", &err);
  char *dir = QGetPath(argc > 1 ? argv[1] : "");
  printf("%s|%s|%d\n", text ? text : "(null)", dir ? "dir" : "(null)", err);
  free(text);
  free(dir);
  return 0;
}
C

for std in c89 c99; do
  gcc -std=$std -Wall -Wextra -Werror -pedantic-errors -Wno-long-long -fsyntax-only \
      -I"$tmp/quon/include" "$tmp/prog.c" 2>"$tmp/err" || { cat "$tmp/err"; exit 1; }
done
printf '#include <Xm/XsNumberEntryP.h>\n#include <Xm/XQuon.h>\nint main() { return XsNumberEntryGetValue(0) + (QTextGetPassword() != 0); }\n' > "$tmp/prog.cc"
g++ -std=c++17 -Wall -Wextra -Werror -fsyntax-only -I"$tmp/quon/include" "$tmp/prog.cc"

flags=${QUON_EXTRA_CFLAGS:-}
gcc -std=c89 $flags -I"$tmp/quon/include" "$tmp/prog.c" -o "$tmp/prog" \
    -L"$tmp/quon/lib" -lWidgets -lXquon -lXm -lXt -lX11 -lstdc++ -lm
out=$(ASAN_OPTIONS=detect_leaks=0 "$QUON_XVFB_HELPER" "$tmp/prog")
echo "$out"
test "$out" = "ok"

gcc -std=c99 $flags -I"$tmp/quon/include" "$tmp/html.c" -o "$tmp/html" \
    -L"$tmp/quon/lib" -lXquon -lXmHTML -lXm -lXt -lX11 -lstdc++ -lm
printf 'plain' > "$tmp/page.txt"
test "$("$tmp/html" "$tmp/page.txt")" = "plain|dir|0"
