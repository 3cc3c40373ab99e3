/*
 * Formats text into generated source files and counts its newlines, so that callers learn on which
 * line each piece starts. The count is one global whatever the file, so a caller that switches
 * files must set it. Comment marks follow the current project's language, C style without a
 * project.
 */
#include "generator/codewriter.h"

#include "foundation/dbg.h"
#include "model/project.h"
#include <cctype>
#include <cstdarg>
#include <cstring>
#include <string>

namespace {

int g_line = 1;        /* line of the generated file the next text starts on */
Widget g_compileBox;   /* the open compile box, if any */

bool IsIdentChar(char c) {
  return isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool IsCpp() {
  PrjRec *prj = GetCurrentProject();
  return prj && prj->Options && prj->Options->Lan == LAN_CPP;
}

}  // namespace

int WriteCode(FILE *file, const char *format, ...) {
  int start = g_line;
  if (!format) return start;
  va_list ap;
  va_start(ap, format);
  // Measuring uses up the first argument list, so the writing pass needs its own.
  va_list again;
  va_copy(again, ap);
  int n = vsnprintf(nullptr, 0, format, ap);
  va_end(ap);
  if (n < 0) {
    va_end(again);
    return start;
  }
  std::string text(static_cast<size_t>(n) + 1, '\0');
  vsnprintf(&text[0], text.size(), format, again);
  va_end(again);
  text.resize(static_cast<size_t>(n));
  for (char c : text)
    if (c == '\n') g_line++;
  if (file) fwrite(text.data(), 1, text.size(), file);
  return start;
}

int GetCodeLine(void) { return g_line; }

void SetCodeLine(int line) { g_line = line; }

const char *CommentOpen(void) { return IsCpp() ? "//" : "/*"; }

const char *CommentClose(void) { return IsCpp() ? "" : "*/"; }

// After a replacement the old block is freed: callers must go on with the returned pointer.
char *CodeReplaceIdentifier(char *text, const char *oldId, const char *newId) {
  if (!text || !oldId || !*oldId) return text;
  if (!newId) newId = "";
  const size_t oldLen = strlen(oldId);
  const size_t len = strlen(text);
  std::string out;
  bool replaced = false;
  size_t i = 0;
  while (i < len) {
    // Matches whole identifiers only: "ab" to "x" turns "ab cab ab1" into "x cab ab1".
    if (strncmp(text + i, oldId, oldLen) == 0 && (i == 0 || !IsIdentChar(text[i - 1])) &&
        !IsIdentChar(text[i + oldLen])) {
      out += newId;
      i += oldLen;
      replaced = true;
    } else {
      out += text[i++];
    }
  }
  if (!replaced) return text;
  char *result = DbgStrdup(out.c_str(), __FILE__, __LINE__);
  DbgFree(text, __FILE__, __LINE__);
  return result;
}

void GenPrjWaitCloseCb(Widget w, XtPointer /*client*/, XtPointer /*call*/) {
  g_compileBox = nullptr;
  if (w) XtDestroyWidget(w);
}

void NoopCb(Widget /*w*/, XtPointer /*client*/, XtPointer /*call*/) {}
