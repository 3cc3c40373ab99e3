// The windows and boxes of the project commands, the generation, the
// functions window with its search and the information boxes are titled in
// the builder's language, never by a fixed English text or the widget's
// name.
#include "designer/editor.h"
#include "generator/gencmds.h"
#include "generator/progress.h"
#include "shell/infoboxes.h"
#include "shell/prjboxes.h"
#include "shell/prjinfo.h"
#include "shell/searchdlg.h"
#include "shell/versionbox.h"
#include "shell/workbench.h"
#include "mainparts.h"

#include <X11/Shell.h>
#include <Xm/MenuShell.h>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using quontest::Pump;

using quontest::ShellTitle;

class Titles : public quontest::MainParts {
 protected:
  // The shells of windows below the test's application shell (menus
  // left out).
  std::set<Widget> Shells() {
    std::set<Widget> out;
    for (Widget w : quontest::Tree(shell_))
      if (XtIsShell(w) && w != shell_ && !XmIsMenuShell(w)) out.insert(w);
    return out;
  }
};

/* The boxes each opened in English and in German: their titles, and the
   date label of the open box's preview, which is labelled as the project
   information dialog labels it. File > Open and New ask first while a
   project is open, so they come without one, the others with one. */
TEST_F(Titles, BoxesAreTitledInTheBuildersLanguage) {
  PrjRec *prj = nullptr;
  const struct Case {
    const char *what;
    bool project, preview;
    std::function<void()> open;
    const char *english, *german;
  } cases[] = {
      {"File > Open", false, true, [] { LoadProjectCb(nullptr, nullptr, nullptr); }, "Load project",
       "Projekt laden"},
      {"a project to link", false, true,
       [] {
         LoadProjectCb(nullptr, reinterpret_cast<XtPointer>(intptr_t{LOAD_BOX_LINK_MODE}), nullptr);
       },
       "Reference a project", "Projekt referenzieren"},
      {"File > New", false, false, [] { CreateProjectBox_Create(); }, "New project",
       "Neues Projekt"},
      {"the generation's progress", true, false, [&] { GenProgressDialog_Create(root_); },
       "Work in progress...", "In Arbeit..."},
      {"Options > Sourcecode options", true, false, [&] { GenPrjDialog_Create(root_, nullptr); },
       "Sourcecode options", "Quellcode-Optionen"},
      {"Generate > Resource file", true, false, [&] { GenResourceDialog_Create(root_, prj); },
       "Generate resource file", "Ressourcendatei erzeugen"},
      {"Generate > HTML documentation", true, false, [&] { GenHtmlDialog_Create(root_); },
       "HTML Documentation", "HTML-Dokumentation"},
      {"the functions window", true, false, [] { WorkbenchCb(nullptr, nullptr, nullptr); },
       "Functions", "Funktionen"},
      {"Goto line", true, false, [&] { GotoLine_Create(root_); }, "Goto line", "Gehe zu Zeile"},
      {"the project version box", true, false, [&] { ProjectVersion_Create(root_); },
       "Project Version", "Projektversion"},
      {"the version box", true, false, [&] { VersionBox_Create(root_); }, "Version", "Version"},
      {"the product information", true, false, [&] { ProductInfo_Create(root_); }, "Info", "Info"},
      {"the project information", true, false, [&] { ProjectInfo_Create(root_, prj); },
       "Project info", "Projektinfo"},
  };
  const struct {
    int language;
    const char *date;
  } languages[] = {{0, "Date"}, {1, "Datum"}};
  for (const auto &l : languages) {
    SetLanguage(l.language);
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(c.what) + (l.language ? " (German)" : " (English)"));
      if (c.project && !prj) prj = Project();
      ASSERT_EQ(GetCurrentProject() != nullptr, c.project);
      const std::set<Widget> before = Shells();
      c.open();
      Pump();
      std::vector<Widget> made;
      for (Widget s : Shells())
        if (!before.count(s)) made.push_back(s);
      ASSERT_EQ(made.size(), 1u);
      EXPECT_EQ(ShellTitle(made[0]), l.language ? c.german : c.english);
      if (c.preview) {
        Widget date = quontest::FindByName(made[0], "label3");
        ASSERT_NE(date, nullptr);
        EXPECT_EQ(quontest::GetLabelText(date), l.date);
      }
      if (made[0] == GetFileBoxShell()) DestroyFileBoxShell();
      WorkbenchDestroy();
      quontest::DestroyPopups(root_);
      Pump();
    }
    SetCurrentProject(nullptr);
    DiscardProject(prj);
    prj = nullptr;
  }
}

/* The project-wide search's dialog and the two boxes it asks through. */
TEST_F(Titles, TheSearchIsTitledInTheBuildersLanguage) {
  const struct {
    int language;
    const char *dialog, *search, *replace;
  } languages[] = {{0, "Search & Replace", "Search", "Replace"},
                   {1, "Suchen & Ersetzen", "Suchen", "Ersetzen"}};
  for (const auto &l : languages) {
    SCOPED_TRACE(l.dialog);
    SetLanguage(l.language);
    PrjRec *prj = Project();
    WorkbenchCb(nullptr, nullptr, nullptr);
    WorkbenchRec *wb = WorkbenchGet();
    ASSERT_NE(wb, nullptr);
    WorkbenchSearchCb(nullptr, wb, nullptr);
    Pump();
    EditorRec *carrier = wb->searchCarrier;
    ASSERT_NE(carrier, nullptr);
    ASSERT_NE(carrier->searchDialog, nullptr);
    EXPECT_EQ(ShellTitle(carrier->searchDialog), l.dialog);
    for (const auto &box : {std::make_pair(&SearchContinue_Create, l.search),
                            std::make_pair(&ReplaceContinue_Create, l.replace)}) {
      ASSERT_NE(box.first(root_, carrier), nullptr);
      Widget shell = carrier->continueBox;
      ASSERT_NE(shell, nullptr);
      EXPECT_EQ(ShellTitle(shell), box.second);
      carrier->continueBox = nullptr;
      XtDestroyWidget(shell);
      Pump();
    }
    WorkbenchDestroy();
    Pump();
    SetCurrentProject(nullptr);
    DiscardProject(prj);
  }
}

}  // namespace
