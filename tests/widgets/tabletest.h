// Helpers shared by the tests of the XsTable widget: the toolkit's warnings
// caught by text, the table's instance part and whether a child is shown.
#pragma once
#include "support/xtest.h"
#include "widgets/tableint.h"

#include <X11/IntrinsicP.h>
#include <Xm/TableP.h>

#include <string>
#include <vector>

namespace tabletest {

// The warnings caught by the latest WarningTrap.
inline std::vector<std::string> g_warnings;

inline void CollectWarning(String message) { g_warnings.push_back(message ? message : ""); }

// Collects the toolkit's warnings while it lives.
class WarningTrap {
 public:
  WarningTrap() {
    g_warnings.clear();
    old_ = XtAppSetWarningHandler(quontest::App(), CollectWarning);
  }
  ~WarningTrap() { XtAppSetWarningHandler(quontest::App(), old_); }

 private:
  XtErrorHandler old_;
};

// Whether the widget's window is mapped and all its ancestors are.
inline bool Viewable(Widget w) {
  if (!XtIsRealized(w)) return false;
  XWindowAttributes attributes;
  XGetWindowAttributes(XtDisplay(w), XtWindow(w), &attributes);
  return attributes.map_state == IsViewable;
}

inline XsTablePart &Part(Widget w) { return reinterpret_cast<XsTableWidget>(w)->table; }

}  // namespace tabletest
