// A project with one dialog whose root is a static form, made current, for
// the designer tests on the private Xvfb; the installation data come from
// the source tree.
#pragma once
#include "designer/disp.h"
#include "designer/vis.h"
#include "designer/visdialog.h"
#include "designer/vistb.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "generator/gensource.h"
#include "generator/makefile.h"
#include "model/delete.h"
#include "model/destroy.h"
#include "model/project.h"
#include "model/saveload.h"
#include "model/tree_builder.h"
#include "support/files.h"
#include "support/install.h"
#include "support/xtest.h"
#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <Xm/MessageB.h>
#include <Xm/PushB.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace designertest {

using namespace treetest;

/* Every widget below the root (children and popups), depth first. */
inline std::vector<Widget> Descendants(Widget root) {
  std::vector<Widget> out, stack = {root};
  while (!stack.empty()) {
    Widget w = stack.back();
    stack.pop_back();
    if (!w || w->core.being_destroyed) continue;
    out.push_back(w);
    if (XtIsComposite(w)) {
      WidgetList kids = nullptr;
      Cardinal n = 0;
      XtVaGetValues(w, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
      for (Cardinal i = 0; i < n; i++) stack.push_back(kids[i]);
    }
    if (XtIsWidget(w))
      for (Cardinal i = 0; i < w->core.num_popups; i++) stack.push_back(w->core.popup_list[i]);
  }
  return out;
}

/* The push button below the root that shows the label. */
inline Widget Labelled(Widget root, const std::string &label) {
  for (Widget w : Descendants(root))
    if (XtIsSubclass(w, xmPushButtonWidgetClass) && quontest::GetLabelText(w) == label) return w;
  return nullptr;
}

class DesignerTest : public quontest::XTest {
 protected:
  void SetUp() override {
    XTest::SetUp();
    SetLanguage(0);
    main_ = quontest::MainWindowForm();
    prj_ = NewProject(dir_.File("p.prj").c_str());
    DBG_REPLACE(&prj_->ProDir, (dir_.Path() + "/").c_str());
    dlg_ = NewDialog("Main");
    dlg_->Title = S("Main window");
    dlg_->Width = 300;
    dlg_->Height = 50;
    AddDialog(dlg_);
    root_ = Ct("form1");
    root_->Self->Typ = 1002;
    root_->Self->Right = 300;
    root_->Self->Bottom = 50;
    dlg_->Containers = root_;
    SetCurrentProject(prj_);
    SetCurrentDialog(dlg_);
  }
  void TearDown() override {
    while (VisDialog_OpenLevels() > 0) VisDialog_Close();
    VisCloseDesigner();
    DestroyBoxes();
    SetCurrentDialog(nullptr);
    SetCurrentProject(nullptr);
    if (prj_) DiscardProject(prj_);  // with the snapshots still pending
    DispInit(0);
    quontest::Pump();
    XTest::TearDown();
  }

  void Open() {
    VisOpenDesigner(main_, dlg_);
    quontest::Pump();
  }

  // The designer's project saved as `name` in the test directory and read
  // back; the test owns the copy (DiscardProject). Null when either fails.
  PrjRec *SaveAndReadBack(const char *name) {
    std::string path = dir_.File(name);
    if (SaveProject(prj_, path.c_str(), 0) != 1) return nullptr;
    PrjRec *back = DBG_NEW(PrjRec);
    if (LoadProject(path.c_str(), dir_.Path().c_str(), back, LOAD_ALL, 0) != LOAD_READ) {
      DiscardProject(back);
      return nullptr;
    }
    DBG_REPLACE(&back->ProDir, (dir_.Path() + "/").c_str());
    return back;
  }
  // The source and, from the installed template, the Makefile of `prj`,
  // generated with it as the current project; the designer's project is
  // current again afterwards. True when both were written.
  bool GenerateWithMakefile(PrjRec *prj) {
    SetCurrentProject(prj);
    SetCurrentDialog(prj->Dialogs);
    int generated = GenerateProject(0), makefile = 0;
    {
      quontest::EnvOverride quon("QUON", quontest::InstallTree());
      makefile = GenerateMakefile(prj);
    }
    SetCurrentProject(prj_);
    SetCurrentDialog(dlg_);
    return generated == 1 && makefile == 1;
  }

  // The message boxes ("Warning") now shown over the main window.
  std::vector<Widget> Boxes() {
    std::vector<Widget> out;
    for (Widget parent : {main_, VisGetDialogParent()}) {
      if (!parent) continue;
      for (Cardinal i = 0; i < parent->core.num_popups; i++) {
        Widget shell = parent->core.popup_list[i];
        if (shell->core.being_destroyed) continue;
        if (Widget box = XtNameToWidget(shell, "Warning"))
          if (XtIsManaged(box)) out.push_back(box);
      }
    }
    return out;
  }
  std::vector<std::string> BoxTexts() {
    std::vector<std::string> out;
    for (Widget b : Boxes()) out.push_back(quontest::MessageText(b));
    return out;
  }
  // Presses OK of every shown box.
  void AnswerBoxes() {
    for (Widget b : Boxes()) quontest::Click(XmMessageBoxGetChild(b, XmDIALOG_OK_BUTTON));
    quontest::Pump();
  }
  void DestroyBoxes() {
    for (Widget b : Boxes()) XtDestroyWidget(XtParent(b));
  }

  quontest::TempDir dir_;
  quontest::EnvOverride quon_{"QUON", getenv("QUON_SOURCE_DIR") ? getenv("QUON_SOURCE_DIR") : "."};
  Widget main_ = nullptr;
  PrjRec *prj_ = nullptr;
  DlgRec *dlg_ = nullptr;
  CtRec *root_ = nullptr;
};

}  // namespace designertest
