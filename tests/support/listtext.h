// Lists of the project model as short texts, for comparisons in tests.
#pragma once
#include "foundation/dbg.h"
#include "foundation/texthelp.h"
#include "model/panes.h"
#include "model/project.h"

#include <Xm/List.h>
#include <Xm/TextF.h>
#include <string>
#include <vector>

namespace quontest {

// The items of a list widget as plain texts.
inline std::vector<std::string> ListItems(Widget list) {
  XmStringTable items = nullptr;
  int count = 0;
  XtVaGetValues(list, XmNitems, &items, XmNitemCount, &count, nullptr);
  std::vector<std::string> out;
  for (int i = 0; i < count; i++) out.push_back(XmStringPlainText(items[i]));
  return out;
}

// The value of a text field.
inline std::string TextFieldValue(Widget field) {
  char *t = XmTextFieldGetString(field);
  std::string s = t ? t : "";
  XtFree(t);
  return s;
}

// The identifiers of a widget list, comma-separated ("" for none).
inline std::string Ids(const WidRec *list) {
  std::string s;
  for (; list; list = list->Next) s += std::string(s.empty() ? "" : ",") + list->ID;
  return s;
}

// The names of a callback list, comma-separated.
inline std::string Names(const CbRec *list) {
  std::string s;
  for (; list; list = list->Next) s += std::string(s.empty() ? "" : ",") + list->Name;
  return s;
}

// The pane order of a paned window as identifiers; "absent" when it has none.
inline std::string PaneOrder(WidRec *paned) {
  WidRec **order = GetPaneOrder(paned);
  if (!order) return "absent";
  std::string s;
  for (int i = 0; order[i]; i++) s += std::string(i ? "," : "") + order[i]->ID;
  return s;
}

// The plain texts of a compound-string list made by a query; the list and
// its strings are freed.
inline std::vector<std::string> TakeTexts(XmString *list, int count) {
  std::vector<std::string> out;
  for (int i = 0; i < count; i++) {
    out.push_back(XmStringPlainText(list[i]));
    XmStringFree(list[i]);
  }
  DBG_FREE(list);
  return out;
}

}  // namespace quontest
