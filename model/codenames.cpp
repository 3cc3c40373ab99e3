/*
 * Makes names and text fragments for generated creation code. Both name makers read the current
 * dialog, so the right one must be current when they are called. MakeVarName also advances a
 * counter in the project's records, so the order of calls decides the numbers.
 */
#include "model/codenames.h"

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

}  // namespace

char *MakeWidgetId(MenuRec *menu, WidRec *parent, WidRec *wid) {
  if (!wid) return DBG_STRDUP("");
  DlgRec *dlg = GetCurrentDialog();
  const char *dlgName = dlg ? Text(dlg->Name) : "";
  bool separator = wid->Typ == WT_MENUSEP;
  std::string label = separator ? "SEP" : Text(EntryLabel(wid));
  std::string base;
  // With dialog "Main", menu "bar" and label "File" the base is "Main_bar_File"; an entry "Open"
  // below that one starts from "Main_bar_File_Open".
  if (parent)
    base = std::string(Text(parent->ID)) + "_" + label;
  else if (separator || !menu)
    base = std::string(dlgName) + "_" + label;
  else
    base = std::string(dlgName) + "_" + Text(menu->ID) + "_" + label;
  std::string id = MakeIdentifierString(base.c_str(), base.size());
  std::string candidate = id;
  // The number is added to the plain identifier each time, giving "x_1", then "x_2", not "x_1_2".
  for (long n = 1; CheckNameInMenu(wid, menu, candidate.c_str()) != 0; n++)
    candidate = id + "_" + std::to_string(n);
  return DBG_STRDUP(candidate);
}

char *MakeVarName(WidRec *wid) {
  DlgRec *dlg = GetCurrentDialog();
  if (!dlg || !wid) return DBG_STRDUP("\"\"");
  CtRec *enclosing = wid->Owner;
  // A container is named within the one around its owner, so the search goes one level up.
  if (enclosing && IsContainerType(wid->Typ)) enclosing = enclosing->Parent;
  if (!enclosing) enclosing = dlg->Containers;
  std::string prefix = Text(dlg->Name);
  unsigned long number = 0;
  if (enclosing) {
    // A container without a parent is a root and keeps the dialog's name as prefix.
    if (enclosing->Parent) prefix = enclosing->Self ? Text(enclosing->Self->ID) : "";
    number = enclosing->Cnt++;
  }
  std::string name = prefix + "_" + Text(wid->ResName) + std::to_string(number);
  std::string out;
  for (char c : name)
    if (!IsWhite(c)) out += c;
  return DBG_STRDUP(out);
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
  // The text goes through "%s" so that a percent sign in it is not read as a format.
  WriteCode(file, "%s", out.c_str());
}

int HasNewline(const char *text) { return text && strchr(text, '\n') ? 1 : 0; }

const char *FormatXPos(DlgRec *, WidRec *, int value) {
  // The next call overwrites the buffer; 16 bytes hold "-2147483648" and its terminator.
  static char buf[16];
  snprintf(buf, sizeof buf, "%d", value);
  return buf;
}

const char *FormatYPos(DlgRec *, WidRec *, int value) {
  static char buf[16];
  snprintf(buf, sizeof buf, "%d", value);
  return buf;
}
