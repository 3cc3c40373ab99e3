// Every button and menu entry of the builder's windows starts something: the
// main window's menus and toolbar, the designer's Control window with its
// menus and picture row, the toolbox, and the main dialogs, opened from the
// menus as a person opens them. An entry without a command would take a
// click and do nothing; the few that are meant to do nothing of their own
// are named below.
#include "designer/vis.h"
#include "designer/vistb.h"
#include "foundation/catalogue.h"
#include "model/prjfile.h"
#include "model/saveload.h"
#include "shell/dlgoptions.h"
#include "shell/mainmenu.h"
#include "shell/mainwindow.h"
#include "mainparts.h"

#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <X11/CompositeP.h>
#include <Xm/ArrowB.h>
#include <Xm/ArrowBG.h>
#include <Xm/CascadeB.h>
#include <Xm/CascadeBG.h>
#include <Xm/Label.h>
#include <Xm/LabelG.h>
#include <Xm/MessageB.h>
#include <Xm/PushB.h>
#include <Xm/PushBG.h>
#include <Xm/RowColumn.h>
#include <Xm/SelectioB.h>
#include <Xm/Text.h>
#include <Xm/ToggleB.h>
#include <Xm/ToggleBG.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using quontest::Pump;
using quontest::ShownShells;
using quontest::Tree;

bool Has(Widget w, const char *list) { return XtHasCallbacks(w, list) == XtCallbackHasSome; }

bool InMenu(Widget w) {
  Widget p = XtParent(w);
  if (!p || !XmIsRowColumn(p)) return false;
  unsigned char type = XmWORK_AREA;
  XtVaGetValues(p, XmNrowColumnType, &type, nullptr);
  return type != XmWORK_AREA;
}

// A message or selection box's own button answers through the box's
// callback of that button; OK and Cancel of a box that closes itself close
// it.
bool BoxButtonWired(Widget box, Widget button, bool *isBoxButton) {
  struct Child {
    unsigned char which;
    const char *list;
    bool closes;
  };
  const Child kChildren[] = {{XmDIALOG_OK_BUTTON, XmNokCallback, true},
                             {XmDIALOG_CANCEL_BUTTON, XmNcancelCallback, true},
                             {XmDIALOG_HELP_BUTTON, XmNhelpCallback, false},
                             {XmDIALOG_APPLY_BUTTON, XmNapplyCallback, false}};
  for (const Child &c : kChildren) {
    if (XmIsMessageBox(box) && c.which == XmDIALOG_APPLY_BUTTON) continue;
    Widget child = XmIsMessageBox(box) ? XmMessageBoxGetChild(box, c.which)
                                       : XmSelectionBoxGetChild(box, c.which);
    if (child != button) continue;
    *isBoxButton = true;
    Boolean autoUnmanage = False;
    XtVaGetValues(box, XmNautoUnmanage, &autoUnmanage, nullptr);
    return Has(box, c.list) || (c.closes && autoUnmanage);
  }
  *isBoxButton = false;
  return false;
}

// Whether a button, toggle or cascade starts something when a person
// presses it; `kind` says which of them it is ("" for other widgets).
bool Wired(Widget w, std::string *kind) {
  Widget parent = XtParent(w);
  if (parent && (XmIsMessageBox(parent) || XmIsSelectionBox(parent))) {
    bool boxButton = false;
    bool wired = BoxButtonWired(parent, w, &boxButton);
    if (boxButton) {
      *kind = "box button";
      return wired;
    }
  }
  if (XmIsCascadeButton(w) || XmIsCascadeButtonGadget(w)) {
    *kind = "cascade";
    Widget sub = nullptr;
    XtVaGetValues(w, XmNsubMenuId, &sub, nullptr);
    return sub || Has(w, XmNactivateCallback);
  }
  if (XmIsPushButton(w) || XmIsPushButtonGadget(w) || XmIsArrowButton(w) ||
      XmIsArrowButtonGadget(w)) {
    *kind = "button";
    return Has(w, XmNactivateCallback);
  }
  // A toggle in a dialog is a field its OK reads; in a menu or the toolbox
  // it is a command.
  if ((XmIsToggleButton(w) || XmIsToggleButtonGadget(w)) &&
      (InMenu(w) ||
       (VisTb_GetShell() && XtParent(w) == XtNameToWidget(VisTb_GetShell(), "*RowCol")))) {
    *kind = "toggle";
    return Has(w, XmNvalueChangedCallback);
  }
  kind->clear();
  return true;
}

// The widget's names from its shell down, and its label, for messages and
// for the table below.
std::string Name(Widget w) {
  std::string path;
  for (Widget p = w; p && !XtIsShell(p); p = XtParent(p))
    path = std::string(XtName(p)) + (path.empty() ? "" : "/" + path);
  Widget shell = w;
  while (shell && !XtIsShell(shell)) shell = XtParent(shell);
  std::string label;
  unsigned char type = XmPIXMAP;
  if (XmIsLabel(w) || XmIsLabelGadget(w)) XtVaGetValues(w, XmNlabelType, &type, nullptr);
  if (type == XmSTRING) label = quontest::GetLabelText(w);
  return std::string(shell ? XtName(shell) : "?") + ": " + path + " \"" + label + "\"";
}

// The unwired widgets below the root: what kind, and its name.
void CollectUnwired(Widget root, const std::set<std::string> &without, std::set<std::string> *seen,
                    std::set<std::string> *missing, int *checked) {
  for (Widget w : Tree(root)) {
    if (!XtIsManaged(w)) continue;
    std::string kind;
    bool wired = Wired(w, &kind);
    if (kind.empty()) continue;
    ++*checked;
    std::string name = Name(w);
    if (without.count(name))
      seen->insert(name);
    else if (!wired)
      missing->insert(kind + " " + name);
  }
}

class Commands : public quontest::MainParts {
 protected:
  void TearDown() override {
    VisCloseDesigner();
    DialogOptions_Close();
    Pump();
    FreeDialogNames();
    ReleaseProjectLocks();
    quontest::MainParts::TearDown();
  }
  // The windows shown now that were not shown before.
  std::vector<Widget> NewSince(const std::vector<Widget> &before) {
    std::vector<Widget> now, out;
    ShownShells(shell_, &now);
    for (Widget w : now)
      if (std::find(before.begin(), before.end(), w) == before.end()) out.push_back(w);
    return out;
  }
};

TEST_F(Commands, EveryButtonAndEntryOfTheBuildersWindowsStartsSomething) {
  PrjRec *prj = Project();
  prj->Options->TBOpen = 1;
  SetProjectLabel("/tmp/quon-mainparts.prj");
  ASSERT_TRUE(quontest::PumpUntil([&] { return quontest::Viewable(GetMainMenuBar()); }));

  // Without a command on purpose: their Parts give them none.
  const struct {
    const char *widget; /* shell: path "label" */
    const char *what;
  } kWithoutCommand[] = {
      {"form_Dialog: form/pushButton2 \"\"", "the Info box's picture"},
  };
  std::set<std::string> kWithout;
  for (const auto &w : kWithoutCommand) kWithout.insert(w.widget);

  std::set<std::string> seen, missing;
  int checked = 0;
  // The main window: its menus, toolbar and dialog row.
  CollectUnwired(shell_, kWithout, &seen, &missing, &checked);
  std::vector<Widget> base;
  ShownShells(shell_, &base);
  // The main dialogs, each opened from its menu entry and closed again.
  for (long id : {AB_LANGUAGE, EDIT_PRJ_OPTIONS, AB_OPTIONEN, PRJ_INFO_DLG, AB_INFO, AB_VERSION,
                  WB_FUNCTIONS_FUNC}) {
    SCOPED_TRACE(GetMessage(id));
    quontest::ChooseFromMenu(quontest::MainMenuEntry(id));
    std::vector<Widget> shown;
    ASSERT_TRUE(quontest::PumpUntil([&] { return !(shown = NewSince(base)).empty(); }));
    for (Widget shell : shown) {
      CollectUnwired(shell, kWithout, &seen, &missing, &checked);
      quontest::SendCloseRequest(shell);
    }
    ASSERT_TRUE(quontest::PumpUntil([&] { return NewSince(base).empty(); }));
    ASSERT_TRUE(quontest::PumpUntil([] { return XtIsSensitive(GetMainMenuBar()); }));
  }
  // Dialog > Create: the dialog options, then the designer of the new
  // dialog with its toolbox.
  quontest::ChooseFromMenu(quontest::MainMenuEntry(AB_C_CREATE));
  Widget options = GetDialogOptionsShell();
  ASSERT_NE(options, nullptr);
  CollectUnwired(options, kWithout, &seen, &missing, &checked);
  Widget title = XtNameToWidget(options, "*VariablenMain.text");
  ASSERT_NE(title, nullptr);
  XmTextSetString(title, const_cast<char *>("New"));
  Widget ok = nullptr;
  for (Widget w : Tree(options))
    if (XmIsPushButton(w) && XtIsManaged(w) && quontest::GetLabelText(w) == GetMessage(DIALOG_OK))
      ok = w;
  quontest::PointerClick(ok);
  ASSERT_NE(VisDialogToplevel, nullptr) << "the designer of the new dialog";
  ASSERT_TRUE(VisTb_IsOpen());
  CollectUnwired(VisDialogToplevel, kWithout, &seen, &missing, &checked);
  CollectUnwired(VisTb_GetShell(), kWithout, &seen, &missing, &checked);
  VisCloseDesigner();
  Pump();
  // The main window again, with the new dialog in its dialog row.
  CollectUnwired(shell_, kWithout, &seen, &missing, &checked);

  EXPECT_GT(checked, 200);
  EXPECT_TRUE(missing.empty()) << testing::PrintToString(missing);
  for (const auto &w : kWithoutCommand)
    EXPECT_TRUE(seen.count(w.widget)) << w.what << " not found: " << w.widget;
}

}  // namespace
