/*
 * Tests the list of linked project files and the loading of their dialogs into the current
 * project. An entry holds a path and the titles of the wanted dialogs. Loading reads every file
 * from the head of the list, puts the matching dialogs in front of the project's own and marks
 * them as linked, and removing takes just those out again. A file that cannot be read stops the
 * load, undoes what was taken so far and opens an error box. The fixture supplies a project with
 * two dialogs, real files and the widgets written to.
 */
#include "shell/linked.h"

#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/texthelp.h"
#include "foundation/windows.h"
#include "model/delete.h"
#include "model/destroy.h"
#include "model/prjfile.h"
#include "model/project.h"
#include "model/saveload.h"
#include "model/tree_builder.h"
#include "shell/linkdlg.h"
#include "support/files.h"
#include "support/listtext.h"
#include "support/xtest.h"

#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <Xm/List.h>
#include <Xm/MessageB.h>
#include <Xm/TextF.h>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace treetest;
using quontest::Pump;

// Joins the names with commas, so that one comparison checks both the content and the order of a
// dialog list.
std::string Names(const DlgRec *list) {
  std::string s;
  for (; list; list = list->Next) s += std::string(s.empty() ? "" : ",") + list->Name;
  return s;
}

std::vector<std::string> Paths(const PrjRec *prj) {
  std::vector<std::string> out;
  for (LinkPrjRec *l = prj->Links; l; l = l->Next) out.push_back(l->Path);
  return out;
}

// Unlike an empty entry, a null link is not allowed here: its count is read at once.
std::vector<std::string> DialogNames(const LinkPrjRec *link) {
  std::vector<std::string> out;
  for (int i = 0; i < link->DlgCount; i++) out.push_back(link->DlgNames[i]);
  return out;
}

std::vector<std::string> Items(Widget list) { return quontest::ListItems(list); }

/* The current project with its own dialogs "own1" and "own2", project
   files to link in a private directory, a list widget and a status line. */
class Linked : public quontest::XTest {
 protected:
  void SetUp() override {
    quontest::XTest::SetUp();
    SetLanguage(0);
    main_ = quontest::MainWindowForm();
    line_ = XtVaCreateManagedWidget("status", xmTextFieldWidgetClass, main_, nullptr);
    SetMainQuickHelpLine(line_);
    list_ = XmCreateList(main_, const_cast<char *>("list"), nullptr, 0);
    prj_ = Prj();
    SetNewProjectOptions(prj_->Options);
    Append(&prj_->Dialogs, Dlg("own1"));
    Append(&prj_->Dialogs, Dlg("own2"));
    // Made current because the error box is given only a path and has to find the project to
    // unlink from by itself.
    SetCurrentProject(prj_);
  }
  void TearDown() override {
    // The project is withdrawn as the current one before it is freed, and the status line below
    // before its widget is destroyed, so that neither is left pointing at something gone.
    SetCurrentProject(nullptr);
    DiscardProject(prj_);
    quontest::DestroyPopups(main_);
    SetMainQuickHelpLine(nullptr);
    XtDestroyWidget(list_);
    XtDestroyWidget(line_);
    Pump();
    FreeDialogNames();
    ReleaseProjectLocks();
    quontest::XTest::TearDown();
  }

  /* Writes a project file whose dialogs have these names and titles. */
  std::string Project(const std::string &file,
                      std::vector<std::pair<const char *, const char *>> dialogs) {
    std::string path = dir_.File(file);
    PrjRec *p = Prj();
    SetNewProjectOptions(p->Options);
    p->Path = S(path.c_str());
    p->ProDir = S((dir_.Path() + "/").c_str());
    for (const auto &d : dialogs) {
      DlgRec *dlg = Append(&p->Dialogs, Dlg(d.first));
      DBG_REPLACE(&dlg->Title, d.second);
      dlg->Containers = Ct((std::string(d.first) + "Form").c_str());
      // Gives each dialog a widget named after it, such as a3Ok, so that a load can be checked
      // down to its contents.
      Put(dlg->Containers, W((std::string(d.first) + "Ok").c_str()));
    }
    EXPECT_EQ(SaveProject(p, path.c_str(), 0), 1);
    DiscardProject(p);
    return path;
  }

  // Links a file and then the given titles. A new entry goes to the head of the list, so the file
  // linked last is read first. The titles must be distinct and not empty, or the checks for 0
  // fail.
  LinkPrjRec *Link(const std::string &path, std::vector<const char *> names) {
    EXPECT_EQ(AddLinkedProject(prj_, path.c_str()), 0);
    LinkPrjRec *link = FindLinkedProject(prj_, path.c_str());
    for (const char *n : names) EXPECT_EQ(AddLinkedDialog(link, n), 0);
    return link;
  }

  std::vector<Widget> ErrorBoxes() {
    std::vector<Widget> out;
    for (Cardinal i = 0; i < main_->core.num_popups; i++) {
      Widget shell = main_->core.popup_list[i];
      // Xt destroys in two phases and can keep a dying shell in the popup list until the second,
      // so such shells are skipped.
      if (shell->core.being_destroyed) continue;
      if (Widget box = XtNameToWidget(shell, "messageBox1"))
        if (XtIsManaged(box)) out.push_back(box);
    }
    return out;
  }

  std::string StatusText() {
    char *t = XmTextFieldGetString(line_);
    std::string out = t ? t : "";
    // XmTextFieldGetString returns a fresh copy that belongs to the caller.
    XtFree(t);
    return out;
  }

  quontest::TempDir dir_{"quon-linked"};
  Widget main_ = nullptr, line_ = nullptr, list_ = nullptr;
  PrjRec *prj_ = nullptr;
};

TEST_F(Linked, ListOfLinkedFilesAndTheirDialogs) {
  // The result is 0 for a new entry, 1 if the path is already linked and 2 for an unusable
  // argument; AddLinkedDialog answers in the same way.
  EXPECT_EQ(AddLinkedProject(prj_, nullptr), 2);
  EXPECT_EQ(AddLinkedProject(prj_, ""), 2);
  EXPECT_EQ(AddLinkedProject(nullptr, "/a.prj"), 2);
  EXPECT_EQ(AddLinkedProject(prj_, "/a.prj"), 0);
  EXPECT_EQ(AddLinkedProject(prj_, "/b.prj"), 0);
  EXPECT_EQ(AddLinkedProject(prj_, "/c.prj"), 0);
  EXPECT_EQ(AddLinkedProject(prj_, "/b.prj"), 1);
  EXPECT_EQ(AddLinkedProject(prj_, "/x/../b.prj"), 0); /* compared as texts */
  EXPECT_EQ(Paths(prj_), (std::vector<std::string>{"/x/../b.prj", "/c.prj", "/b.prj", "/a.prj"}));

  LinkPrjRec *b = FindLinkedProject(prj_, "/b.prj");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(FindLinkedProject(prj_, "/d.prj"), nullptr);
  EXPECT_EQ(AddLinkedDialog(b, "one"), 0);
  EXPECT_EQ(AddLinkedDialog(b, "two"), 0);
  EXPECT_EQ(AddLinkedDialog(b, "one"), 1);
  EXPECT_EQ(AddLinkedDialog(b, ""), 2);
  EXPECT_EQ(AddLinkedDialog(nullptr, "x"), 2);
  EXPECT_EQ(DialogNames(b), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(IsDialogLinked("two", b), 1);
  // Titles are compared with regard to case, and a null name counts as not linked.
  EXPECT_EQ(IsDialogLinked("Two", b), 0);
  EXPECT_EQ(IsDialogLinked(nullptr, b), 0);

  EXPECT_EQ(ListLinkedProjects(prj_, list_), 4);
  EXPECT_EQ(Items(list_).front(), "/x/../b.prj");
  // The list widget is emptied before it is filled: the four paths from the call above are gone.
  EXPECT_EQ(ListLinkedDialogs(b, list_), 2);
  EXPECT_EQ(Items(list_), (std::vector<std::string>{"one", "two"}));

  /* A later entry, then the head. */
  RemoveLinkedProject(prj_, b);
  RemoveLinkedProject(prj_, prj_->Links);
  RemoveLinkedProject(prj_, nullptr);
  EXPECT_EQ(Paths(prj_), (std::vector<std::string>{"/c.prj", "/a.prj"}));
}

TEST_F(Linked, UnlinkRemovesEveryEqualName) {
  LinkPrjRec *link = Link("/a.prj", {"x", "y", "z"});
  /* A file can hold the same name twice. */
  char **names = static_cast<char **>(DbgMalloc(4 * sizeof(char *), "test", 0));
  // Only the pointers are copied. The strings pass to the new array, so the old array is freed but
  // not its strings. The array is built by hand because AddLinkedDialog refuses a name it already
  // has.
  memcpy(names, link->DlgNames, 3 * sizeof(char *));
  DBG_FREE(link->DlgNames);
  link->DlgNames = names;
  link->DlgNames[3] = S("x");
  link->DlgCount = 4;
  // The entry holds x, y, z, x: the first and the last go, and the rest close up in their order.
  UnlinkDialog(link, "x");
  EXPECT_EQ(DialogNames(link), (std::vector<std::string>{"y", "z"}));
  UnlinkDialog(link, "");
  UnlinkDialog(link, "none");
  UnlinkDialog(nullptr, "y");
  EXPECT_EQ(DialogNames(link), (std::vector<std::string>{"y", "z"}));
  UnlinkDialog(link, "y");
  UnlinkDialog(link, "z");
  EXPECT_EQ(link->DlgCount, 0);
  // With the last name the array itself is released, and the next AddLinkedDialog has to start
  // from a null pointer.
  EXPECT_EQ(link->DlgNames, nullptr);
  EXPECT_EQ(AddLinkedDialog(link, "again"), 0);
}

/* Entries [B, A]: A's linked dialogs stand in reverse file order, B's in
   front of them, then the project's own; afterwards the list is the same,
   dialog for dialog. Dialogs are linked by title. */
TEST_F(Linked, LoadInThePartOrderAndRemoveAgain) {
  std::string a = Project("a.prj", {{"a1", "First"}, {"a2", "Second"}, {"a3", "Third"}});
  std::string b = Project("b.prj", {{"b1", "Bee"}, {"b2", "Other"}});
  // The title Gone matches no dialog of the file. It is passed over and does not make the load
  // fail.
  Link(a, {"First", "Third", "a2" /* a name, not a title: not taken */, "Gone"});
  Link(b, {"Bee"});
  std::vector<DlgRec *> before;
  // The addresses are kept, not the names, to show that the project's own dialogs are the same
  // records afterwards and not copies.
  for (DlgRec *d = prj_->Dialogs; d; d = d->Next) before.push_back(d);
  const char *missing = GetMissingLinkedProject();
  // Kept as text, since the path is shared state that a later failure replaces. An earlier test
  // may have left a value in it.
  std::string missingBefore = missing ? missing : "<none>";

  ASSERT_EQ(LoadLinkedProjects(prj_), 0);
  // Each dialog taken goes to the front. B is the head entry, so b1 comes first, then a1 and a3
  // from A, which gives a3, a1, b1 before the own two.
  EXPECT_EQ(Names(prj_->Dialogs), "a3,a1,b1,own1,own2");
  for (DlgRec *d = prj_->Dialogs; d; d = d->Next)
    EXPECT_EQ(d->Linked, d == before[0] || d == before[1] ? 0 : 1) << d->Name;
  /* The taken dialogs are whole. */
  ASSERT_NE(prj_->Dialogs->Containers, nullptr);
  EXPECT_STREQ(prj_->Dialogs->Containers->Widgets->ID, "a3Ok");

  // Takes out the dialogs marked as linked and leaves the others in place.
  RemoveLinkedDialogs(prj_);
  std::vector<DlgRec *> after;
  for (DlgRec *d = prj_->Dialogs; d; d = d->Next) after.push_back(d);
  EXPECT_EQ(after, before);
  missing = GetMissingLinkedProject();
  EXPECT_EQ(missing ? missing : "<none>", missingBefore); /* only a failure sets it */
  EXPECT_TRUE(ErrorBoxes().empty());
}

TEST_F(Linked, NoLinksLoadNothing) {
  EXPECT_EQ(LoadLinkedProjects(prj_), 0);
  EXPECT_EQ(Names(prj_->Dialogs), "own1,own2");
  RemoveLinkedDialogs(prj_);
  EXPECT_EQ(Names(prj_->Dialogs), "own1,own2");
  // A null project gives 2, while a project without links counts as loaded and gives 0.
  EXPECT_EQ(LoadLinkedProjects(nullptr), 2);
  RemoveLinkedDialogs(nullptr);
}

/* Entries [A, B, C]: A is read and its dialogs taken, B cannot be read: A's
   dialogs go again, C is not read, B is the missing project and the
   ReferenceError box names it. */
TEST_F(Linked, AFailureOnTheSecondRollsBack) {
  std::string bad = dir_.File("c.prj");
  std::ofstream(bad) << "not a project";
  // Linked in reverse, because each new entry goes to the head: the list ends up as a.prj,
  // gone.prj, c.prj.
  Link(bad, {"c1"});
  std::string missing = dir_.File("gone.prj");
  Link(missing, {"g1"});
  std::string a = Project("a.prj", {{"a1", "a1"}});
  Link(a, {"a1"});
  ASSERT_EQ(Paths(prj_), (std::vector<std::string>{a, missing, bad}));

  EXPECT_EQ(LoadLinkedProjects(prj_), 1);
  // a1 had already been taken from a.prj when gone.prj failed, and it must not stay behind.
  EXPECT_EQ(Names(prj_->Dialogs), "own1,own2");
  ASSERT_NE(GetMissingLinkedProject(), nullptr);
  // The first failure is the one recorded. c.prj is unreadable as well, but the load has stopped
  // before it.
  EXPECT_EQ(std::string(GetMissingLinkedProject()), missing);
  EXPECT_EQ(Paths(prj_).size(), 3u); /* the list stays */
  Pump();
  std::vector<Widget> boxes = ErrorBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(quontest::MessageText(boxes[0]),
            "ERROR:\n\nUnable to find referenced project:\n\n" + missing);

  /* An entry without names is still read: a bad file stops the load. */
  RemoveLinkedProject(prj_, FindLinkedProject(prj_, missing.c_str()));
  // With the name gone the entry has nothing to contribute, yet its file is opened all the same
  // and now becomes the missing project.
  UnlinkDialog(FindLinkedProject(prj_, bad.c_str()), "c1");
  EXPECT_EQ(LoadLinkedProjects(prj_), 1);
  EXPECT_EQ(std::string(GetMissingLinkedProject()), bad);
  EXPECT_EQ(Names(prj_->Dialogs), "own1,own2");
}

/* "Unklink project" of the box removes the entry and says so; Cancel only
   closes. */
TEST_F(Linked, TheErrorBoxUnlinksTheProject) {
  Link("/nowhere/x.prj", {"x"});
  Widget box = ReferenceError_Create(main_, "/nowhere/x.prj");
  ASSERT_NE(box, nullptr);
  Pump();
  // The cancel button carries the Search label, so OK is the button that merely closes the box, as
  // the second half shows.
  EXPECT_EQ(quontest::GetLabelText(XmMessageBoxGetChild(box, XmDIALOG_CANCEL_BUTTON)), "Search");
  Widget unlink = XtNameToWidget(box, "pushButton");
  ASSERT_NE(unlink, nullptr);
  EXPECT_EQ(quontest::GetLabelText(unlink), "Unklink project");
  quontest::Click(unlink);
  Pump();
  // The box was given only the path; the entry has left the project that SetUp made current.
  EXPECT_EQ(prj_->Links, nullptr);
  EXPECT_EQ(StatusText(), "PROJECT IS UNLINKED. Please repeat the last action.");
  EXPECT_TRUE(ErrorBoxes().empty());

  // y.prj is not linked at all. The box can be made for any path and does not look for an entry
  // first.
  box = ReferenceError_Create(main_, "/nowhere/y.prj");
  Pump();
  quontest::Click(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON));
  Pump();
  EXPECT_TRUE(ErrorBoxes().empty());
}

TEST_F(Linked, ListsAndLinkingAllDialogsOfAFile) {
  std::string a = Project("a.prj", {{"a1", "One"}, {"a2", "Two"}, {"a3", "Three"}});
  LinkPrjRec *link = Link(a, {"Two"});
  ListUnlinkedDialogs(prj_, a.c_str(), list_);
  // Titles are listed in file order, without those the entry already has.
  EXPECT_EQ(Items(list_), (std::vector<std::string>{"One", "Three"}));
  /* A path without entry: every dialog. */
  std::string b = Project("b.prj", {{"b1", "Bee"}});
  ListUnlinkedDialogs(prj_, b.c_str(), list_);
  EXPECT_EQ(Items(list_), (std::vector<std::string>{"Bee"}));
  /* A file that cannot be read leaves the list as it was. */
  ListUnlinkedDialogs(prj_, dir_.File("none.prj").c_str(), list_);
  EXPECT_EQ(Items(list_), (std::vector<std::string>{"Bee"}));

  EXPECT_EQ(LinkAllDialogs(link), 0);
  // The title linked before keeps its place, and the missing ones follow in file order.
  EXPECT_EQ(DialogNames(link), (std::vector<std::string>{"Two", "One", "Three"}));
  ListUnlinkedDialogs(prj_, a.c_str(), list_);
  EXPECT_TRUE(Items(list_).empty());

  LinkPrjRec *none = Link(dir_.File("none.prj"), {});
  // An unreadable file gives 1 and leaves the entry without names; a null entry gives 2.
  EXPECT_EQ(LinkAllDialogs(none), 1);
  EXPECT_EQ(LinkAllDialogs(nullptr), 2);
  EXPECT_EQ(none->DlgCount, 0);

  /* What the linked-projects dialog picks is what the load takes. */
  ASSERT_EQ(LoadLinkedProjects(prj_), 1); /* none.prj cannot be read */
  // The unreadable entry stands at the head and would stop every load. The error box it caused is
  // cleared away too.
  RemoveLinkedProject(prj_, none);
  quontest::DestroyPopups(main_);
  ASSERT_EQ(LoadLinkedProjects(prj_), 0);
  // The order follows the file and not the entry. Two was linked first, yet a1, a2, a3 are taken
  // in turn, each put in front of the last.
  EXPECT_EQ(Names(prj_->Dialogs), "a3,a2,a1,own1,own2");
  RemoveLinkedDialogs(prj_);
  EXPECT_EQ(Names(prj_->Dialogs), "own1,own2");
}

}  // namespace
