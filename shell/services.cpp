/*
 * Splits paths, moves files, finds lines in a text and scales numbers, and holds two small pieces
 * of dialog state. Moving tries a plain rename first and copies only when the two names lie on
 * different file systems; the copy is written beside the target and renamed over it last, so a
 * failed copy leaves an existing target as it was. The line bounds build on the line offset and
 * have to tell its clamped answers from real ones. The label field and the busy flag live in
 * file-level variables, reached through their setters and getters.
 */
#include "shell/services.h"

#include "foundation/dbg.h"
#include "foundation/texthelp.h"
#include <Xm/Xm.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

Widget g_label_text_field = nullptr;
unsigned char g_attr_dialog_busy = 0;

bool IsWhite(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

/* Writes the whole buffer; false on an error. */
bool WriteAll(int fd, const char *buf, size_t len) {
  // A write may take fewer bytes than asked, so the loop moves on by what was taken; a call broken
  // off by a signal is repeated.
  while (len > 0) {
    ssize_t n = write(fd, buf, len);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    buf += n;
    len -= static_cast<size_t>(n);
  }
  return true;
}

/* Copies source into a new temporary file in the target's directory and
   renames that over the target; the source stays. 0 or -1 with errno. */
int CopyAcross(const char *source, const char *target) {
  /* Only plain files are copied; other entries move by rename alone, and a
     FIFO is never waited on. */
  if (GetPathKind(source) == PATH_OTHER) {
    errno = EXDEV;
    return -1;
  }
  int in = OpenPlainFile(source, 0);
  if (in < 0) return -1;
  struct stat st;
  if (fstat(in, &st) != 0) {
    int err = errno;
    close(in);
    errno = err;
    return -1;
  }
  const char *slash = strrchr(target, '/');
  // A target such as "/a/b.c" puts the temporary file in "/a/"; one without a slash puts it in the
  // current directory. The final rename therefore stays within one directory and replaces the
  // target in a single step.
  std::string tmp = slash ? std::string(target, static_cast<size_t>(slash - target) + 1) : "";
  tmp += ".quonmove.XXXXXX";
  std::string name = tmp;
  int out = mkstemp(&name[0]);
  if (out < 0) {
    int err = errno;
    close(in);
    errno = err;
    return -1;
  }
  bool ok = true;
  char buf[65536];
  for (;;) {
    ssize_t n = read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    if (!WriteAll(out, buf, static_cast<size_t>(n))) {
      ok = false;
      break;
    }
  }
  // Kept before fchmod, close and unlink can overwrite errno; it means something only when ok is
  // false.
  int err = errno;
  // mkstemp creates the file readable and writable by the owner alone, so the source's permission
  // bits have to be set explicitly.
  if (ok && fchmod(out, st.st_mode & 07777) != 0) ok = false, err = errno;
  if (close(out) != 0 && ok) ok = false, err = errno;
  close(in);
  if (ok && rename(name.c_str(), target) != 0) ok = false, err = errno;
  if (!ok) {
    unlink(name.c_str());
    errno = err;
    return -1;
  }
  return 0;
}

}  // namespace

char *GetDirWithSlash(const char *path) {
  if (!path) return DBG_STRDUP("");
  const char *slash = strrchr(path, '/');
  if (!slash) return DBG_STRDUP("");
  return DBG_STRDUP(std::string(path, static_cast<size_t>(slash - path) + 1));
}

char *GetDirOfPath(const char *path) { return GetDirWithSlash(path); }

char *GetFileOfPath(char *path) {
  if (!path) return nullptr;
  const char *slash = strrchr(path, '/');
  if (!slash) return path;
  return DBG_STRDUP(slash + 1);
}

int CheckProjectFile(char *path) {
  if (!path) return PROJECT_FILE_MISSING;
  char *prj = strstr(path, ".prj");
  if (prj) prj[4] = '\0';
  struct stat st;
  return stat(path, &st) == 0 ? PROJECT_FILE_EXISTS : PROJECT_FILE_MISSING;
}

int MoveFile(const char *source, const char *target) {
  if (!source || !target || !*source || !*target) {
    errno = EINVAL;
    fprintf(stderr, "quon: cannot move a file without a name\n");
    return -1;
  }
  if (rename(source, target) == 0) return 0;
  int err = errno;
  if (err == EXDEV) {
    if (CopyAcross(source, target) == 0) {
      if (unlink(source) == 0) return 0;
      // The target is complete here but the source remains, so both files exist although the call
      // reports failure.
      err = errno;
      fprintf(stderr, "quon: copied %s to %s but cannot remove it: %s\n", source, target,
              strerror(err));
      errno = err;
      return -1;
    }
    err = errno;
  }
  fprintf(stderr, "quon: cannot move %s to %s: %s\n", source, target, strerror(err));
  errno = err;
  return -1;
}

int GetLineOffset(const char *text, int line) {
  if (!text || line <= 1) return 0;
  int passed = 0;
  int i = 0;
  for (; text[i] != '\0'; i++) {
    if (text[i] == '\n' && ++passed == line - 1) return i + 1;
  }
  /* The text ended first: its last character, and never before the text. */
  return i > 0 ? i - 1 : 0;
}

int FindLineBounds(const char *text, int line, int *start, int *end) {
  if (start) *start = 0;
  if (end) *end = 0;
  if (!text || line < 1) return 0;
  int p = GetLineOffset(text, line);
  if (text[p] == '\0' || text[p] == '\n' || text[p + 1] == '\0') return 0;
  while (text[p] != '\0' && IsWhite(text[p])) p++;
  if (text[p] == '\0') return 0;
  const char *nl = strchr(text + p, '\n');
  if (!nl) return 0;
  if (start) *start = p;
  if (end) *end = static_cast<int>(nl - text);
  return 1;
}

Dimension GetSampleTextHeight(Widget w) {
  if (!w) return 0;
  XmFontList fonts = nullptr;
  XtVaGetValues(w, XmNfontList, &fonts, nullptr);
  if (!fonts) return 0;
  XmString sample =
      XmStringCreate(const_cast<char *>("ABCDEFGhijklmnop"), const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
  Dimension height = XmStringHeight(fonts, sample);
  XmStringFree(sample);
  return height;
}

int ScaleValue(int a, int b, int c) {
  if (b < 1) b = 1;
  // With a 10, b 4 and c 3 this is 7.5 + 0.5, so 8; UnscaleValue turns that 8 into 11, as 10.67 +
  // 0.5 is cut to 11. The pair is not an exact inverse.
  long double r = a * (static_cast<long double>(c) / b) + 0.5L;
  return static_cast<int>(r);
}

int UnscaleValue(int a, int b, int c) {
  if (b < 1) b = 1;
  if (c == 0) return a;
  long double r = a / (static_cast<long double>(c) / b) + 0.5L;
  return static_cast<int>(r);
}

void SetLabelTextField(Widget w) { KeepWidget(&g_label_text_field, w); }
Widget GetLabelTextField(void) { return g_label_text_field; }

void SetAttrDialogBusy(void) { g_attr_dialog_busy = 1; }
void ClearAttrDialogBusy(void) { g_attr_dialog_busy = 0; }
int IsAttrDialogBusy(void) { return g_attr_dialog_busy; }

void SetFocusCb(Widget, XtPointer target, XtPointer) {
  Widget t = static_cast<Widget>(target);
  if (t) XmProcessTraversal(t, XmTRAVERSE_CURRENT);
}

void SetFocusHandler(Widget w, XtPointer target, XEvent *, Boolean *) {
  SetFocusCb(w, target, nullptr);
}
