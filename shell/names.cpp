#include "shell/names.h"

#include "model/resources.h"

#include "foundation/dbg.h"
#include "model/codewriter.h"
#include "model/namecheck.h"
#include "model/project.h"
#include "model/resources.h"
#include <cstring>
#include <string>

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
  if (!wid) return DBG_STRDUP("");
  DlgRec *dlg = GetCurrentDialog();
  const char *dlgName = dlg ? Text(dlg->Name) : "";
  bool separator = wid->Typ == WT_MENUSEP;
  std::string label = separator ? "SEP" : Text(EntryLabel(wid));
  std::string base;
  if (parent)
    base = std::string(Text(parent->ID)) + "_" + label;
  else if (separator || !menu)
    base = std::string(dlgName) + "_" + label;
  else
    base = std::string(dlgName) + "_" + Text(menu->ID) + "_" + label;
  std::string id = MakeIdentifierString(base.c_str(), base.size());
  std::string candidate = id;
  for (long n = 1; CheckNameInMenu(wid, menu, candidate.c_str()) != 0; n++)
    candidate = id + "_" + std::to_string(n);
  return DBG_STRDUP(candidate);
}

char *MakeVarName(WidRec *wid) {
  DlgRec *dlg = GetCurrentDialog();
  if (!dlg || !wid) return DBG_STRDUP("\"\"");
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
  return DBG_STRDUP(out);
}

char *MakeDialogCreateHeader(DlgRec *dlg, PrjRec *prj, int prototype) {
  if (!dlg) return DBG_STRDUP("");
  std::string s = dlg->Stat ? "static " : "";
  std::string n = MakeIdentifierString(Text(dlg->Name), strlen(Text(dlg->Name)));
  const char *par = Text(dlg->Par);
  int lan = prj && prj->Options ? prj->Options->Lan : LAN_ANSI_C;
  std::string head = s + "Widget " + n + "_Create(";
  if (lan == LAN_KR_C) {
    std::string p;
    if (prototype) return DBG_STRDUP(head + ")");
    if (KrParameterName(par, &p))
      return DBG_STRDUP(head + "parent, " + p + ")\nWidget parent;\n" + par + ";\n");
    return DBG_STRDUP(head + "parent)\nWidget parent;\n");
  }
  const char *rest = par + strspn(par, " ");
  if (*rest) return DBG_STRDUP(head + "Widget parent," + rest + ")");
  return DBG_STRDUP(head + "Widget parent)");
}

void WriteEscapedString(const char *text, FILE *file) {
  if (!text) return;
  bool longText = strlen(text) >= 256;
  std::string out;
  for (const char *p = text; *p; p++) {
    if (*p == '\n' && longText)
      out += "\\n\\\n";
    else
      out += CStringLiteralText(std::string(1, *p).c_str());
  }
  WriteCode(file, "%s", out.c_str());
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
