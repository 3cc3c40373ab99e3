// Lists of the project model as short texts, for comparisons in tests.
#pragma once
#include "model/panes.h"
#include "model/project.h"

#include <string>

namespace quontest {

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

}  // namespace quontest
