#include "shell/names.h"

#include "foundation/dbg.h"
#include "model/namecheck.h"
#include <cstring>
#include <string>

namespace {

const char *Text(const char *s) { return s ? s : ""; }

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
