#include "shell/names.h"

#include "foundation/dbg.h"
#include "generator/codewriter.h"
#include "model/namecheck.h"
#include "model/project.h"
#include <cstring>
#include <string>

namespace {

char *Dup(const std::string &s) { return DbgStrdup(s.c_str(), __FILE__, __LINE__); }

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsIdentChar(char c) { return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '_'; }

std::string Identifier(const char *text, size_t len) {
  std::string out;
  if (!text || len == 0) return out;
  size_t i = 0;
  if (IsAsciiLetter(text[0]) || text[0] == '_') {
    out += text[0];
    i = 1;
  } else {
    out += '_';
  }
  for (; i < len; i++)
    if (IsIdentChar(text[i])) out += text[i];
  return out;
}

}  // namespace

int IsReservedName(const char *name) {
  static const char *const kReserved[] = {
      "MainShell",        "buf", "n",   "tmpLabelString", "args",
      "PulldownMenu",     "BackgroundPixmap", "XPM", "XBM", "XWD",
      "PushButtonPixmap", "ToggleButtonPixmap"};
  if (!name) return 0;
  for (const char *r : kReserved)
    if (strcmp(name, r) == 0) return NAME_RESERVED;
  return 0;
}

char *MakeIdentifier(const char *text) {
  return Dup(Identifier(text, text ? strlen(text) : 0));
}

char *GetFuncName(char *text) {
  if (!text) return nullptr;
  char *bracket = strchr(text, '(');
  if (bracket)
    for (char *p = text; p < bracket; p++)
      if (*p == '\t') *p = ' ';

  size_t begin, end; /* the name is text[begin, end) */
  if (bracket && bracket > text) {
    size_t e = static_cast<size_t>(bracket - text);
    while (e > 0 && text[e - 1] == ' ') e--;
    size_t b = e;
    while (b > 0 && text[b - 1] != ' ' && text[b - 1] != '*') b--;
    begin = b;
    end = e;
  } else {
    size_t b = 0;
    while (text[b] == ' ') b++;
    if (text[b] == '\0') return nullptr;
    size_t e = b;
    while (text[e] != '\0' && text[e] != ' ') e++;
    begin = b;
    end = e;
  }
  std::string piece;
  for (size_t i = begin; i < end; i++)
    if (text[i] != '\n') piece += text[i];
  return Dup(Identifier(piece.c_str(), piece.size()));
}

int IsFuncFileName(const char *name) {
  if (!name) return 0;
  size_t len = strlen(name);
  return len > 5 && strcmp(name + len - 5, ".Func") == 0 ? 1 : 0;
}

namespace {

const char *Text(const char *s) { return s ? s : ""; }

bool IsWhite(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

/* The label text of a menu entry: the first word of the type's own data. */
const char *EntryLabel(WidRec *wid) { return reinterpret_cast<const char *>(wid->Data[0]); }

/* The parameter name of a K&R creation function in the extra parameter
   declaration: the text after the last blank or '*' (trailing blanks kept)
   up to a '[' or bracket; false when there is none. */
bool KrParameterName(const char *par, std::string *name) {
  if (!par) return false;
  std::string r = par;
  size_t first = r.find_first_not_of(' ');
  if (first == std::string::npos) return false;
  r.erase(0, first);
  size_t last = r.find_last_not_of(' ');
  size_t sep = std::string::npos;
  for (size_t i = last + 1; i-- > 0;)
    if (r[i] == ' ' || r[i] == '*') {
      sep = i;
      break;
    }
  if (sep == std::string::npos || sep == 0) return false;
  *name = r.substr(sep + 1);
  /* Only the name goes into the parameter list: 'int x[10]' gives 'x' and
     'int (*f)(int)' gives 'f'; the declaration line keeps the whole text. */
  size_t cut = name->find_first_of("[()");
  if (cut != std::string::npos) name->erase(cut);
  /* A declaration ending in '*' names nothing. */
  return name->find_first_not_of(' ') != std::string::npos;
}

}  // namespace

char *MakeWidgetId(MenuRec *menu, WidRec *parent, WidRec *wid) {
  if (!wid) return Dup("");
  DlgRec *dlg = GetCurrentDialog();
  const char *dlgName = dlg ? Text(dlg->Name) : "";
  bool separator = wid->Typ == WT_SEPARATOR;
  std::string label = separator ? "SEP" : Text(EntryLabel(wid));
  std::string base;
  if (parent)
    base = std::string(Text(parent->ID)) + "_" + label;
  else if (separator || !menu)
    base = std::string(dlgName) + "_" + label;
  else
    base = std::string(dlgName) + "_" + Text(menu->ID) + "_" + label;
  std::string id = Identifier(base.c_str(), base.size());
  std::string candidate = id;
  for (long n = 1; CheckNameInMenu(wid, menu, candidate.c_str()) != 0; n++)
    candidate = id + "_" + std::to_string(n);
  return Dup(candidate);
}

char *MakeVarName(WidRec *wid) {
  DlgRec *dlg = GetCurrentDialog();
  if (!dlg || !wid) return Dup("\"\"");
  CtRec *enclosing = wid->Owner;
  if (enclosing && IsContainerType(wid->Typ)) enclosing = enclosing->Parent;
  if (!enclosing) enclosing = dlg->Containers;
  std::string prefix = Text(dlg->Name);
  unsigned long number = 0;
  if (enclosing) {
    if (enclosing->Parent) prefix = enclosing->Self ? Text(enclosing->Self->ID) : "";
    number = enclosing->Cnt++;
  }
  std::string name = prefix + "_" + Text(wid->ResName) + std::to_string(number);
  std::string out;
  for (char c : name)
    if (!IsWhite(c)) out += c;
  return Dup(out);
}

char *MakeDialogCreateHeader(DlgRec *dlg, PrjRec *prj, int prototype) {
  if (!dlg) return Dup("");
  std::string s = dlg->Stat ? "static " : "";
  std::string n = Identifier(Text(dlg->Name), strlen(Text(dlg->Name)));
  const char *par = Text(dlg->Par);
  int lan = prj && prj->Options ? prj->Options->Lan : LAN_ANSI_C;
  std::string head = s + "Widget " + n + "_Create(";
  if (lan == LAN_KR_C) {
    std::string p;
    if (prototype) return Dup(head + ")");
    if (KrParameterName(par, &p))
      return Dup(head + "parent, " + p + ")\nWidget parent;\n" + par + ";\n");
    return Dup(head + "parent)\nWidget parent;\n");
  }
  const char *rest = par + strspn(par, " ");
  if (*rest) return Dup(head + "Widget parent," + rest + ")");
  return Dup(head + "Widget parent)");
}

void WriteEscapedString(const char *text, FILE *file) {
  if (!text) return;
  bool longText = strlen(text) >= 256;
  for (const char *p = text; *p; p++) {
    if (*p == '"')
      WriteCode(file, "\\\"");
    else if (*p == '\n')
      WriteCode(file, "%s", longText ? "\\n\\\n" : "\\n");
    else
      WriteCode(file, "%c", *p);
  }
}

int HasNewline(const char *text) { return text && strchr(text, '\n') ? 1 : 0; }

const char *FormatXPos(DlgRec *, WidRec *, int value) {
  static char buf[16];
  snprintf(buf, sizeof buf, "%d", value);
  return buf;
}

const char *FormatYPos(DlgRec *, WidRec *, int value) {
  static char buf[16];
  snprintf(buf, sizeof buf, "%d", value);
  return buf;
}

const char *GetUnitTypeName(int unit) {
  switch (unit) {
    case 1: return "Xm100TH_MILLIMETERS";
    case 2: return "Xm1000TH_INCHES";
    case 3: return "Xm100TH_POINTS";
    case 4: return "Xm100TH_FONT_UNITS";
    default: return "XmPIXELS";
  }
}

int GetUnitType(int unit) { return unit >= 1 && unit <= 4 ? unit : 0; }
