#include "shell/cbheader.h"

#include "foundation/dbg.h"
#include <cstring>
#include <string>

namespace {

/* A parsed header: return part (with the blank before the name), name, and
   type (with its separators) and name of each of the three parameters. */
struct Header {
  std::string ret, name;
  std::string type[3], param[3];
  size_t close = 0; /* offset of the ")" that ends the parameter list */
  size_t brace = 0; /* offset of the "{" that opens the body, or npos */
};

bool IsIdentChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

/* Splits one parameter out of p[begin, delim): the name is the run of
   identifier characters that ends at the last non-blank before the
   delimiter; the type is everything before the name. */
int SplitParameter(const std::string &p, size_t begin, size_t delim, std::string *type,
                   std::string *name) {
  if (delim < begin + 2) return HEADER_BAD_PARAMETER;
  size_t end = delim; /* one past the name */
  while (end > begin && p[end - 1] == ' ') end--;
  size_t start = end;
  while (start > begin && IsIdentChar(p[start - 1])) start--;
  if (start < begin + 2) return HEADER_BAD_PARAMETER;
  *type = p.substr(begin, start - begin);
  *name = p.substr(start, end - start);
  return HEADER_OK;
}

/* The first `c` at or after `from` that stands outside a comment, or npos:
   a bracket or brace inside a comment before or within the header is text,
   not code. */
size_t FindInCode(const std::string &t, size_t from, char c) {
  for (size_t i = from; i < t.size(); i++) {
    if (t[i] == '/' && i + 1 < t.size() && (t[i + 1] == '*' || t[i + 1] == '/')) {
      size_t end = t[i + 1] == '*' ? t.find("*/", i + 2) : t.find('\n', i + 2);
      if (end == std::string::npos) return std::string::npos;
      i = t[i + 1] == '*' ? end + 1 : end;
      continue;
    }
    if (t[i] == c) return i;
  }
  return std::string::npos;
}

int Parse(const char *text, Header *h) {
  if (!text) return HEADER_NO_TEXT;
  const std::string t = text;
  size_t bracket = FindInCode(t, 0, '(');
  if (bracket == std::string::npos) return HEADER_NO_BRACKET;

  size_t end = bracket; /* one past the name */
  while (end > 0 && t[end - 1] == ' ') end--;
  if (end == 0) return HEADER_NO_RETURN_PART;
  size_t start = t.rfind(' ', end - 1);
  if (start == std::string::npos) return HEADER_NO_RETURN_PART;
  start++;
  h->ret = t.substr(0, start);
  h->name = t.substr(start, end - start);

  /* The parameters lie between the bracket and the first ")" after it:
     commas of the body never count as parameter separators. */
  size_t close = FindInCode(t, bracket, ')');
  if (close == std::string::npos) return HEADER_BAD_PARAMETER;
  size_t comma1 = FindInCode(t, bracket + 1, ',');
  if (comma1 == std::string::npos || comma1 > close) return HEADER_BAD_PARAMETER;
  size_t comma2 = FindInCode(t, comma1 + 1, ',');
  if (comma2 == std::string::npos || comma2 > close) return HEADER_BAD_PARAMETER;
  if (SplitParameter(t, bracket + 1, comma1, &h->type[0], &h->param[0]) ||
      SplitParameter(t, comma1 + 1, comma2, &h->type[1], &h->param[1]) ||
      SplitParameter(t, comma2 + 1, close, &h->type[2], &h->param[2]))
    return HEADER_BAD_PARAMETER;
  h->close = close;
  h->brace = FindInCode(t, close + 1, '{');
  return HEADER_OK;
}

std::string Format(const Header &h, int style, bool prototype) {
  const std::string &p1 = h.ret, &p2 = h.name;
  const std::string &p3 = h.type[0], &p4 = h.param[0];
  const std::string &p5 = h.type[1], &p6 = h.param[1];
  const std::string &p7 = h.type[2], &p8 = h.param[2];
  if (style == 1 && prototype) return p1 + " " + p2 + "(" + p3 + ", " + p5 + ", " + p7 + ")";
  if (style == 1)
    return p1 + " " + p2 + "(" + p4 + ", " + p6 + ", " + p8 + ")\n " + p3 + p4 + ";\n" + p5 +
           p6 + ";\n" + p7 + p8 + ";\n{";
  std::string s = p1 + " " + p2 + "(" + p3 + p4 + ", " + p5 + p6 + ", " + p7 + p8 + ")";
  return prototype ? s : s + "\n{";
}

/* The code with its header rebuilt after `change` altered the parse. */
template <class Change>
char *Rebuild(const char *code, Change change) {
  Header h;
  if (Parse(code, &h) != HEADER_OK) return DbgStrdup(code, __FILE__, __LINE__);
  change(&h);
  return DBG_STRDUP(Format(h, 2, true) + (code + h.close + 1));
}

}  // namespace

int ParseFuncHeader(const char *text) {
  Header h;
  return Parse(text, &h);
}

char *RewriteFuncHeader(const char *text, int style, int prototype) {
  if (style < 1 || style > 3) return nullptr;
  Header h;
  if (Parse(text, &h) != HEADER_OK) return nullptr;
  return DBG_STRDUP(Format(h, style, prototype != 0));
}

const char *FuncBodyBrace(const char *code) {
  Header h;
  if (Parse(code, &h) != HEADER_OK || h.brace == std::string::npos) return nullptr;
  return code + h.brace;
}

char *SetHeaderDataType(const char *code, const char *type) {
  return Rebuild(code, [type](Header *h) { h->type[1] = std::string(type ? type : "") + " "; });
}

char *SetHeaderFuncName(const char *code, const char *name) {
  return Rebuild(code, [name](Header *h) { h->name = std::string(name ? name : "") + " "; });
}
