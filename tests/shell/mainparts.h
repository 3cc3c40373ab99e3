// The builder's main window as start-up builds it (toolbar, dialog row,
// scale, quick-help line), pictures from the source tree's data folder, and
// a current project that the test fills.
#pragma once

#include "designer/disp.h"
#include "designer/vis.h"
#include "foundation/catalogue.h"
#include "foundation/quickhelp.h"
#include "foundation/windows.h"
#include "model/delete.h"
#include "model/project.h"
#include "model/records.h"
#include "shell/mainmenu.h"
#include "shell/mainwindow.h"
#include "support/files.h"
#include "support/xtest.h"

#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <X11/CompositeP.h>
#include <Xm/MessageB.h>
#include <Xm/PushB.h>
#include <Xm/PushBG.h>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace quontest {

// The children of the widget named `name` (all of them for NULL), in
// creation order.
inline std::vector<Widget> ChildrenNamed(Widget parent, const char *name) {
  std::vector<Widget> out;
  WidgetList kids = nullptr;
  Cardinal n = 0;
  XtVaGetValues(parent, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
  for (Cardinal i = 0; i < n; ++i)
    if (!name || strcmp(XtName(kids[i]), name) == 0) out.push_back(kids[i]);
  return out;
}

// Every widget below the root, its popup shells (menus, dialogs) included.
inline std::vector<Widget> Tree(Widget root) {
  std::vector<Widget> out, todo{root};
  while (!todo.empty()) {
    Widget w = todo.back();
    todo.pop_back();
    if (!w || w->core.being_destroyed) continue;
    out.push_back(w);
    if (XtIsWidget(w))
      for (Cardinal i = 0; i < w->core.num_popups; ++i) todo.push_back(w->core.popup_list[i]);
    if (XtIsComposite(w)) {
      CompositeWidget c = reinterpret_cast<CompositeWidget>(w);
      for (Cardinal i = 0; i < c->composite.num_children; ++i)
        todo.push_back(c->composite.children[i]);
    }
  }
  return out;
}

// The shells below w that are shown.
inline void ShownShells(Widget w, std::vector<Widget> *out) {
  for (Widget s : Tree(w))
    if (XtIsShell(s) && Viewable(s)) out->push_back(s);
}

// The main menu's command entry of the catalogue id; a failure of the
// test when there is none.
inline Widget MainMenuEntry(long id) {
  for (int i = 0; i < GetMenuItemCount(); ++i) {
    Widget w = GetMenuItem(i);
    XtPointer data = nullptr;
    XtVaGetValues(w, XmNuserData, &data, nullptr);
    if (reinterpret_cast<intptr_t>(data) == id && XmIsPushButton(w)) return w;
  }
  ADD_FAILURE() << "no menu entry " << GetMessage(id);
  return nullptr;
}

class MainParts : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLanguage(0);
    const char *data = getenv("QUON_TEST_DATA");
    ASSERT_NE(data, nullptr);
    install_.emplace("QUON", InstallDir());
    shell_ = XtVaAppCreateShell("quon", "Quon", applicationShellWidgetClass, Dpy(), nullptr);
    previous_ = GetMainWindow();
    root_ = CreateRootParent(shell_, "quon", 625, 420, CreateMainMenuBar, CreateMainWorkArea);
    SetMainWindow(root_);
    XtManageChild(root_);
    XtRealizeWidget(shell_);
    SetQuickHelpLine(GetMainQuickHelpLine());
    Pump();
  }
  void TearDown() override {
    // A dialog created or opened here opens the designer: close it and
    // free the controller's state, which later tests expect to start empty.
    VisCloseDesigner();
    DispFree();
    if (PrjRec *prj = GetCurrentProject()) {
      SetCurrentProject(nullptr);
      DiscardProject(prj);
    }
    SetCurrentDialog(nullptr);
    quontest::DestroyPopups(root_);
    SetMainWindow(previous_);
    SetQuickHelpLine(nullptr);
    XtDestroyWidget(shell_);
    Pump();
    install_.reset();
    SetLanguage(0);
  }

  // The installation directory: the folder above the source tree's data.
  virtual std::string InstallDir() { return std::string(getenv("QUON_TEST_DATA")) + "/.."; }

  // A new current project with the options of a new project.
  PrjRec *Project() {
    PrjRec *prj = NewProject("/tmp/quon-mainparts.prj");
    SetCurrentProject(prj);
    return prj;
  }

  // The main menu's entry labelled with the catalogue text.
  Widget Entry(long id) { return MainMenuEntry(id); }

  // The managed push buttons (widgets or gadgets) below w labelled with
  // the text, in the order of the widget tree.
  static void Buttons(Widget w, const std::string &label, std::vector<Widget> *out) {
    if (!w || w->core.being_destroyed) return;
    if ((XmIsPushButton(w) || XmIsPushButtonGadget(w)) && XtIsManaged(w) &&
        quontest::GetLabelText(w) == label)
      out->push_back(w);
    if (XtIsWidget(w))
      for (Cardinal i = 0; i < w->core.num_popups; ++i) Buttons(w->core.popup_list[i], label, out);
    if (XtIsComposite(w)) {
      CompositeWidget c = reinterpret_cast<CompositeWidget>(w);
      for (Cardinal i = 0; i < c->composite.num_children; ++i)
        Buttons(c->composite.children[i], label, out);
    }
  }
  // The managed message boxes in the dialog shells of the widget.
  static std::vector<Widget> Boxes(Widget w) {
    std::vector<Widget> out;
    for (Cardinal i = 0; w && i < w->core.num_popups; ++i) {
      Widget shell = w->core.popup_list[i];
      if (shell->core.being_destroyed) continue;
      for (Cardinal k = 0; k < reinterpret_cast<CompositeWidget>(shell)->composite.num_children;
           ++k) {
        Widget child = reinterpret_cast<CompositeWidget>(shell)->composite.children[k];
        if (XtIsManaged(child) && !child->core.being_destroyed && XmIsMessageBox(child))
          out.push_back(child);
      }
    }
    return out;
  }

  std::optional<EnvOverride> install_;
  Widget shell_ = nullptr, root_ = nullptr, previous_ = nullptr;
};

}  // namespace quontest
