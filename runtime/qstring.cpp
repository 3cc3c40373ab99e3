// Plain and compound string helpers of the runtime library.
#include "Xm/XQuon.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

extern "C" {

XmString QStringCreate(char *text) {
  if (!text) return nullptr;
  return XmStringCreate(text, (char *)"");
}

// Walks the compound string segment by segment; the result is a malloc'd block that the caller
// releases with free. A null or unreadable string gives a warning and null.
char *QStringGetText(XmString string) {
  XmStringContext context;
  if (!string || !XmStringInitContext(&context, string)) {
    XtWarning("Can't convert compound string");
    return nullptr;
  }
  size_t size = 4 * ((size_t)XmStringLength(string) + 1);
  char *buffer = (char *)malloc(size);
  if (!buffer) {
    XmStringFreeContext(context);
    return nullptr;
  }
  size_t used = 0;
  buffer[0] = '\0';
  char *text = nullptr;
  XmStringCharSet tag = nullptr;
  XmStringDirection direction;
  Boolean separator = False;
  while (XmStringGetNextSegment(context, &text, &tag, &direction, &separator)) {
    size_t len = text ? strlen(text) : 0;
    // The 2 covers a possible newline and the terminator: used 10 and len 5 need 17 bytes. Asking
    // realloc for twice the need keeps further growth rare.
    size_t need = used + len + 2;
    if (need > size) {
      size = need * 2;
      char *grown = (char *)realloc(buffer, size);
      if (!grown) {
        free(buffer);
        XtFree(text);
        XtFree(tag);
        XmStringFreeContext(context);
        return nullptr;
      }
      buffer = grown;
    }
    if (len) memcpy(buffer + used, text, len);
    used += len;
    if (separator) buffer[used++] = '\n';
    buffer[used] = '\0';
    XtFree(text);
    XtFree(tag);
    text = nullptr;
    tag = nullptr;
  }
  XmStringFreeContext(context);
  return buffer;
}

char *QStringNonEmpty(char *text) {
  if (text && *text) return text;
  return nullptr;
}

char *QIntToString(long value) {
  char buf[32];
  snprintf(buf, sizeof buf, "%ld", value);
  return strdup(buf);
}

// Walks back from the end to the last slash and cuts at each dot it passes, so "/usr.d/a.tar.gz"
// gives "a"; dots in directory names stay out of reach. The caller frees the result.
char *QGetBaseName(char *path) {
  if (!path || !*path) return nullptr;
  char *copy = strdup(path);
  if (!copy) return nullptr;
  char *p = copy + strlen(copy) - 1;
  while (p > copy && *p != '/') {
    if (*p == '.') *p = '\0';
    p--;
  }
  if (*p == '/') p++;
  char *result = strdup(p);
  free(copy);
  return result;
}

// The slash is kept, so "/tmp/a" gives "/tmp/" and "/a" gives "/"; a bare name gives null.
char *QGetPath(const char *path) {
  if (!path) return nullptr;
  const char *slash = strrchr(path, '/');
  if (!slash) return nullptr;
  return strndup(path, (size_t)(slash - path) + 1);
}

// Moves the whole process, so later relative paths resolve from there. A path without a slash
// returns 0 with no warning and no move.
int QEnterPathOf(const char *path) {
  char *dir = QGetPath(path);
  if (!dir) return 0;
  const int entered = chdir(dir) == 0;
  if (!entered) {
    std::string text = std::string("Unable to change to the directory of ") + path;
    XtWarning(text.c_str());
  }
  free(dir);
  return entered;
}

char *QAddPrefix(char *text, char *prefix) {
  if (!text || !prefix) return nullptr;
  if (strstr(text, prefix)) return strdup(text);
  size_t a = strlen(prefix), b = strlen(text);
  char *out = (char *)malloc(a + b + 1);
  if (!out) return nullptr;
  memcpy(out, prefix, a);
  // The extra byte carries the terminator over.
  memcpy(out + a, text, b + 1);
  return out;
}

}  // extern "C"
