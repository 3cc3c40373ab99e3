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

// A cell's text, "<null>" for none.
inline std::string Text(Widget table, int r, int c) {
  char *text = XsTableGetCellString(table, r, c);
  std::string out = text ? text : "<null>";
  XtFree(text);
  return out;
}

// A test with a "fixed" font list and a maker of managed 400x250 tables.
class TableFixture : public quontest::XTest {
 protected:
  void SetUp() override {
    XTest::SetUp();
    XmFontListEntry entry =
        XmFontListEntryLoad(quontest::Dpy(), const_cast<char *>("fixed"), XmFONT_IS_FONT,
                            const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
    fonts_ = XmFontListAppendEntry(nullptr, entry);
    XmFontListEntryFree(&entry);
  }
  void TearDown() override {
    XTest::TearDown();
    XmFontListFree(fonts_);
  }

  // Under `parent`, or the test form.
  Widget Make(int rows, int columns, std::vector<Arg> more = {}, Widget parent = nullptr) {
    std::vector<Arg> args(5);
    XtSetArg(args[0], XmNfontList, fonts_);
    XtSetArg(args[1], XmNwidth, 400);
    XtSetArg(args[2], XmNheight, 250);
    XtSetArg(args[3], const_cast<char *>(XsNrowNumber), rows);
    XtSetArg(args[4], const_cast<char *>(XsNcolumnNumber), columns);
    args.insert(args.end(), more.begin(), more.end());
    Widget table = XsCreateTable(parent ? parent : form_, const_cast<char *>("table"), args.data(),
                                 args.size());
    XtManageChild(table);
    quontest::Pump();
    return table;
  }

  XmFontList fonts_ = nullptr;
};

}  // namespace tabletest
