// The windows the builder opens on the way from a new project to a built
// program, and those of a dialog import, fit a 1280x1024 screen and show
// every label whole, in English and in German; the dialog options also fit a
// 1024x768 screen. Windows are opened as a person opens them: menu entries
// and buttons chosen with the pointer.
#include "browser/helpbrowser.h"
#include "designer/vis.h"
#include "designer/visdialog.h"
#include "designer/viscb.h"
#include "designer/vistb.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "generator/errorbench.h"
#include "model/destroy.h"
#include "model/prjfile.h"
#include "model/saveload.h"
#include "model/tree_builder.h"
#include "shell/dlgimport.h"
#include "shell/dlgoptions.h"
#include "shell/mainmenu.h"
#include "shell/mainwindow.h"
#include "types/classmessage.h"
#include "mainparts.h"
#include "support/files.h"
#include "support/windowfit.h"
#include "support/xvfb.h"

#include <X11/IntrinsicP.h>
#include <X11/Shell.h>
#include <Xm/FileSB.h>
#include <Xm/Form.h>
#include <Xm/PushB.h>
#include <Xm/PushBG.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace treetest;
using quontest::Pump;

// The catalogue's languages: index 0 is English (Language 1), 1 German (2).
const struct {
  int index;
  const char *name;
} kLanguages[] = {{0, "English"}, {1, "German"}};

// The shells below w that are shown.
void ShownShells(Widget w, std::vector<Widget> *out) {
  if (!w || w->core.being_destroyed) return;
  if (XtIsShell(w) && XtIsRealized(w)) {
    XWindowAttributes a;
    if (XGetWindowAttributes(XtDisplay(w), XtWindow(w), &a) && a.map_state == IsViewable)
      out->push_back(w);
  }
  if (XtIsWidget(w))
    for (Cardinal i = 0; i < w->core.num_popups; ++i) ShownShells(w->core.popup_list[i], out);
  if (XtIsComposite(w)) {
    CompositeWidget c = reinterpret_cast<CompositeWidget>(w);
    for (Cardinal i = 0; i < c->composite.num_children; ++i)
      ShownShells(c->composite.children[i], out);
  }
}

std::string Title(Widget shell) {
  char *title = nullptr;
  XtVaGetValues(shell, XmNtitle, &title, nullptr);
  return title && *title ? title : XtName(shell);
}

class WindowFit : public quontest::MainParts {
 protected:
  void TearDown() override {
    CloseAll();
    FreeDialogNames();
    ReleaseProjectLocks();
    SetLanguage(0);
    RelabelMenus();
    quontest::MainParts::TearDown();
  }

  void Speak(int index) {
    SetLanguage(index);
    RelabelMenus();
    Pump();
  }

  static Widget Button(Widget w, const std::string &label) {
    std::vector<Widget> found;
    Buttons(w, label, &found);
    if (found.empty()) ADD_FAILURE() << "no button " << label;
    return found.empty() ? nullptr : found.front();
  }
  // The entry of a pulldown menu below w labelled with the text.
  static Widget MenuEntry(Widget w, const std::string &label) {
    std::vector<Widget> found;
    Buttons(w, label, &found);
    for (Widget b : found) {
      unsigned char type = 0;
      XtVaGetValues(XtParent(b), XmNrowColumnType, &type, nullptr);
      if (type == XmMENU_PULLDOWN) return b;
    }
    ADD_FAILURE() << "no menu entry " << label;
    return nullptr;
  }

  std::vector<Widget> Shown() {
    std::vector<Widget> shells;
    ShownShells(shell_, &shells);
    if (Widget help = GetHelpBrowserForm()) ShownShells(XtParent(help), &shells);
    return shells;
  }

  // Every shown window, the designed dialog's preview excepted, fits a
  // screen of that size and shows its labels whole; answers how many
  // windows were looked at.
  size_t Fits(const std::string &step, int width = 1280, int height = 1024) {
    Pump();
    size_t seen = 0;
    for (Widget s : Shown()) {
      if (strcmp(XtName(s), "UserDialog") == 0) continue;
      ++seen;
      for (const std::string &p : quontest::WindowFitProblems(s, width, height))
        ADD_FAILURE() << language_ << ", " << step << ": \"" << Title(s) << "\": " << p;
    }
    return seen;
  }

  // The shells shown now that were not shown before.
  std::vector<Widget> NewSince(const std::vector<Widget> &before) {
    std::vector<Widget> out;
    for (Widget s : Shown())
      if (std::find(before.begin(), before.end(), s) == before.end()) out.push_back(s);
    return out;
  }

  // Chooses the main menu's entry: at least one new window comes, and every
  // window fits. The new windows are closed again as the window manager
  // closes them.
  void OpenFromMenu(long id) {
    std::vector<Widget> before = Shown();
    quontest::ChooseFromMenu(Entry(id));
    Pump();
    std::string step = std::string("menu entry \"") + GetMessage(id) + "\"";
    EXPECT_FALSE(NewSince(before).empty()) << language_ << ", " << step << ": no window";
    Fits(step);
    CloseSince(before);
  }

  // Closes what came after `before` (the window manager's close request,
  // then what a window left behind).
  void CloseSince(const std::vector<Widget> &before) {
    for (Widget s : NewSince(before)) quontest::SendCloseRequest(s);
    Pump();
    for (Widget s : NewSince(before)) XtDestroyWidget(s);
    Pump();
    SetMainWindowSensitive();
  }

  void CloseAll() {
    while (VisDialog_OpenLevels() > 0) VisDialog_CancelCb(nullptr, nullptr, nullptr);
    VisCb_Close();
    VisCloseDesigner();
    DialogOptions_Close();
    WbClose();
    if (Widget w = GetImportWindow()) XtDestroyWidget(w);
    Pump();
    std::vector<Widget> keep = {shell_};
    CloseSince(keep);
  }

  // A dialog "Main" of 400 x 300 with widgets of several types, each given
  // its type's defaults.
  DlgRec *DialogWithWidgets() {
    DlgRec *dlg = NewDialog("Main");
    dlg->Title = S("Main window");
    dlg->Width = 400;
    dlg->Height = 300;
    AddDialog(dlg);
    CtRec *root = Ct("form1");
    root->Self->Typ = 1002;
    root->Self->Right = 400;
    root->Self->Bottom = 300;
    dlg->Containers = root;
    int k = 0;
    for (int type : kTypes) {
      WidRec *w = Put(root, W(("w" + std::to_string(k)).c_str(), type));
      w->Left = 10 + (k % 4) * 95;
      w->Top = 10 + (k / 4) * 70;
      w->Right = w->Left + 85;
      w->Bottom = w->Top + 40;
      w->Active = 1;
      MsgGuard m;
      ClassMessage(MSG_NEW, nullptr, w, m.get());
      ++k;
    }
    return dlg;
  }

  // The k-th widget of the dialog's root container.
  static WidRec *Nth(DlgRec *dlg, int k) {
    WidRec *w = dlg->Containers->Widgets;
    for (int i = 0; i < k && w; ++i) w = w->Next;
    return w;
  }

  // Push button, label, text field, toggle, list, scrolled text, scale,
  // option menu and meter.
  static constexpr int kTypes[] = {1, 3, 4, 5, 501, 503, 504, 506, 26};

  std::string language_;
};

constexpr int WindowFit::kTypes[];

// File boxes, the project's dialogs and the generation settings, opened
// from the main menu.
TEST_F(WindowFit, ProjectWindowsFitAndShowTheirLabelsWhole) {
  for (const auto &l : kLanguages) {
    language_ = l.name;
    Speak(l.index);
    EXPECT_EQ(Fits("main window"), 1u);
    OpenFromMenu(AB_NEW);
    OpenFromMenu(AB_LOAD);
    Project();
    for (long id :
         {SAVE_AS, LINK_DIALOG, AB_G_EXTERNAL, AB_G_RESOURCE, AB_G_HTML, WB_FUNCTIONS_FUNC,
          PRJ_INFO_DLG, AB_LANGUAGE, EDIT_PRJ_OPTIONS, AB_OPTIONEN, AB_INFO, AB_VERSION})
      OpenFromMenu(id);
    PrjRec *prj = GetCurrentProject();
    SetCurrentProject(nullptr);
    DiscardProject(prj);
  }
}

// Dialog > Create, the designer's Control window and toolbox, attribute
// dialogs, the callback editor, the dialog options of an existing dialog and
// its Init-procedure's source editor.
TEST_F(WindowFit, DesignerWindowsFitAndShowTheirLabelsWhole) {
  PrjRec *prj = Project();
  prj->Options->TBOpen = 1;
  DlgRec *dlg = DialogWithWidgets();
  for (const auto &l : kLanguages) {
    language_ = l.name;
    Speak(l.index);
    SetCurrentDialog(nullptr);
    quontest::ChooseFromMenu(Entry(AB_C_CREATE));
    Widget options = GetDialogOptionsShell();
    ASSERT_NE(options, nullptr);
    Fits("Dialog > Create");
    Widget title = XtNameToWidget(options, "*VariablenMain.text");
    ASSERT_NE(title, nullptr);
    XmTextSetString(title, const_cast<char *>(l.index ? "Neu" : "New"));
    quontest::PointerClick(Button(options, GetMessage(DIALOG_OK)));
    ASSERT_NE(VisDialogToplevel, nullptr) << "the designer of the new dialog";
    EXPECT_TRUE(VisTb_IsOpen());
    Fits("designer of a new dialog");
    VisCloseDesigner();
    Pump();

    SetCurrentDialog(dlg);
    VisOpenDesigner(root_, dlg);
    Pump();
    for (int k = 0; k < static_cast<int>(std::size(kTypes)); ++k) {
      WidRec *w = Nth(dlg, k);
      ASSERT_NE(w, nullptr);
      ASSERT_NE(w->Live, nullptr);
      // Modify > Edit, then a click on the widget in the preview.
      quontest::ChooseFromMenu(MenuEntry(VisDialogToplevel, GetMessage(VIS_EDIT)));
      quontest::PointerClick(w->Outer ? w->Outer : w->Live);
      ASSERT_EQ(VisDialog_OpenLevels(), 1) << "the attribute dialog of type " << kTypes[k];
      Fits("attribute dialog of type " + std::to_string(kTypes[k]));
      if (k == 0) {
        Widget shell = VisDialog_GetShell(0);
        quontest::PointerClick(Button(shell, GetMessage(DIALOG_NEW_CB)));
        ASSERT_NE(VisCb_GetShell(), nullptr) << "the callback editor";
        Fits("callback editor");
        VisCb_Close();
        Pump();
      }
      quontest::PointerClick(Button(VisDialog_GetShell(0), GetMessage(DIALOG_CANCEL)));
      ASSERT_EQ(VisDialog_OpenLevels(), 0);
    }
    // File > Options: the designer closes, the options of the dialog open;
    // Init-procedure opens its source editor.
    quontest::ChooseFromMenu(MenuEntry(VisDialogToplevel, GetMessage(VIS_OPTIONS)));
    options = GetDialogOptionsShell();
    ASSERT_NE(options, nullptr);
    Fits("dialog options of an existing dialog");
    std::vector<Widget> before = Shown();
    quontest::PointerClick(Button(options, GetMessage(DIALOG_INIT)));
    EXPECT_FALSE(NewSince(before).empty()) << "the source editor";
    Fits("source editor");
    CloseAll();
  }
}

// Dialog > Import: the file box, the import window and the report of a clash.
TEST_F(WindowFit, ImportWindowsFitAndShowTheirLabelsWhole) {
  PrjRec *prj = Project();
  DBG_REPLACE(&prj->ProName, "calc");
  DlgRec *mine = NewDialog("Main");
  mine->Title = S("Main");
  mine->Containers = Ct("MainForm");
  AddDialog(mine);
  quontest::TempDir dir("quon-windowfit");
  std::string path = dir.File("other.prj");
  {
    PrjRec *other = Prj();
    SetNewProjectOptions(other->Options);
    other->Path = S(path.c_str());
    other->ProDir = S((dir.Path() + "/").c_str());
    other->ProName = S("calc2");
    DlgRec *d = Append(&other->Dialogs, Dlg("Main"));
    DBG_REPLACE(&d->Title, "Calc");
    d->Containers = Ct("CalcForm");
    ASSERT_EQ(SaveProject(other, path.c_str(), 0), 1);
    DiscardProject(other);
  }
  for (const auto &l : kLanguages) {
    language_ = l.name;
    Speak(l.index);
    quontest::ChooseFromMenu(Entry(IMPORT_DIALOG));
    Widget box = quontest::NewestBox(root_, "Select_Project");
    ASSERT_NE(box, nullptr);
    Fits("Dialog > Import");
    XmString folder = XmStringCreateLocalized(const_cast<char *>((dir.Path() + "/").c_str()));
    XtVaSetValues(box, XmNdirectory, folder, nullptr);
    XmStringFree(folder);
    XmTextFieldSetString(XmFileSelectionBoxGetChild(box, XmDIALOG_TEXT),
                         const_cast<char *>(path.c_str()));
    quontest::PointerClick(XmFileSelectionBoxGetChild(box, XmDIALOG_OK_BUTTON));
    Widget window = GetImportWindow();
    ASSERT_NE(window, nullptr);
    Fits("import window");
    // Select all, Import: the dialog "Main" clashes with the project's.
    quontest::PointerClick(Button(window, GetMessage(DLG_IMPORT_ALL)));
    quontest::PointerClick(Button(window, GetMessage(DLG_IMPORT_IMPORT)));
    std::vector<Widget> automatic;
    Buttons(window, GetMessage(DLG_IMPORT_AUTOMATIC), &automatic);
    ASSERT_EQ(automatic.size(), 1u) << "the clash report";
    Fits("import report");
    // The report's Cancel ends the import and closes its windows.
    Widget report = XtParent(automatic.front());
    quontest::PointerClick(Button(report, GetMessage(CANCEL)));
    EXPECT_EQ(GetImportWindow(), nullptr);
    FreeDialogNames();
  }
}

// The error list of a build and the help browser.
TEST_F(WindowFit, ErrorListAndHelpBrowserFitAndShowTheirLabelsWhole) {
  PrjRec *prj = Project();
  quontest::TempDir dir("quon-windowfit");
  DBG_REPLACE(&prj->ProDir, (dir.Path() + "/").c_str());
  std::ofstream(dir.File("errorlog")) << "calc.c:12: error: 'x' undeclared\n"
                                      << "calc.c:20: warning: unused variable 'y'\n";
  for (const auto &l : kLanguages) {
    language_ = l.name;
    Speak(l.index);
    ASSERT_EQ(WbShowErrors(root_, "errorlog"), 1);
    Fits("error list");
    WbClose();
    Pump();
    // The help browser as start-up makes it, in the language spoken then,
    // and Help > Contents of the main menu. One an earlier test left goes
    // first: there is one browser at a time.
    if (Widget old = GetHelpBrowserForm()) {
      while (old && !XtIsShell(old)) old = XtParent(old);
      if (old) XtDestroyWidget(old);
      Pump();
    }
    ASSERT_EQ(GetHelpBrowserForm(), nullptr);
    Widget help = XtVaAppCreateShell("Quon", "Quon", topLevelShellWidgetClass, quontest::Dpy(),
                                     XmNmappedWhenManaged, False, nullptr);
    Widget form = ShowHelpBrowser(
        help, (std::string(getenv("QUON_TEST_DATA")) + "/html/help.html").c_str(), nullptr);
    ASSERT_NE(form, nullptr);
    XtManageChild(form);
    quontest::ChooseFromMenu(Entry(HELP_CONTENTS));
    EXPECT_TRUE(quontest::Viewable(form)) << "the help browser";
    Fits("help browser");
    XtDestroyWidget(help);
    Pump();
  }
}

// A display of 1024 x 768 pixels in the toolkit's application context,
// opened once and kept for the test program (the toolkit keeps records of
// a display it has had windows on).
Display *SmallDisplay() {
  static quontest::ExtraXvfb server(24, 1024, 768);
  static Display *dpy = nullptr;
  if (!dpy && !server.Name().empty()) {
    int argc = 0;
    dpy = XtOpenDisplay(quontest::App(), server.Name().c_str(), "quon", "Quon", nullptr, 0, &argc,
                        nullptr);
  }
  return dpy;
}

// The dialog options on a 1024 x 768 screen.
TEST_F(WindowFit, DialogOptionsFitASmallScreen) {
  Display *dpy = SmallDisplay();
  ASSERT_NE(dpy, nullptr);
  Widget top = XtVaAppCreateShell("quon", "Quon", applicationShellWidgetClass, dpy, XmNwidth, 600,
                                  XmNheight, 400, nullptr);
  Widget form = XtVaCreateManagedWidget("form", xmFormWidgetClass, top, nullptr);
  XtRealizeWidget(top);
  Project();
  for (const auto &l : kLanguages) {
    language_ = l.name;
    Speak(l.index);
    Widget shell = DialogOptions_Create(form, nullptr, 0);
    ASSERT_NE(shell, nullptr);
    Pump();
    for (const std::string &p : quontest::WindowFitProblems(shell, 1024, 768))
      ADD_FAILURE() << language_ << ": " << p;
    DialogOptions_Close();
    SetMainWindowSensitive();
    Pump();
  }
  XtDestroyWidget(top);
  Pump();
}

}  // namespace
