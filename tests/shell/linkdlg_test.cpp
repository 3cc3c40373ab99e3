/*
 * Drives the dialog that links other project files, and single dialogs of theirs, to the current
 * project. The tests write real project files, select and click in the dialog's widgets, and then
 * compare two things: the Links list of the project and what the lists, fields and buttons show.
 * Linking a file goes through the shared file box and leads on to a second box that offers the
 * file's dialogs. Widgets are looked up again after such a step, because boxes are closed and
 * created along the way.
 */
#include "shell/linkdlg.h"

#include "foundation/dbg.h"
#include "model/prjfile.h"
#include "model/saveload.h"
#include "model/tree_builder.h"
#include "shell/linked.h"
#include "shell/prjboxes.h"
#include "mainparts.h"
#include "support/listtext.h"

#include <Xm/FileSB.h>
#include <Xm/List.h>
#include <Xm/SelectioB.h>
#include <Xm/TextF.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace treetest;
using quontest::ListItems;
using quontest::Pump;
using quontest::TextFieldValue;
using Strings = std::vector<std::string>;

// A null link gives an empty result, so a project without links can be passed as it is.
Strings LinkedNames(const LinkPrjRec *link) {
  Strings out;
  for (int i = 0; link && i < link->DlgCount; i++) out.push_back(link->DlgNames[i]);
  return out;
}

// Follows the list from its head, where the newest link stands.
Strings Paths(const PrjRec *prj) {
  Strings out;
  for (LinkPrjRec *l = prj->Links; l; l = l->Next) out.push_back(l->Path);
  return out;
}

class LinkDialog : public quontest::MainParts {
 protected:
  void SetUp() override {
    quontest::MainParts::SetUp();
    prj_ = Project();
  }
  void TearDown() override {
    // The file box goes first, and the events are pumped so that its destruction is complete
    // before the names, the locks and the main window are released.
    DestroyFileBoxShell();
    Pump();
    FreeDialogNames();
    ReleaseProjectLocks();
    quontest::MainParts::TearDown();
  }
  /* A project file whose dialogs have these titles. */
  std::string File(const std::string &name, std::vector<const char *> titles) {
    std::string path = dir_.File(name);
    PrjRec *p = Prj();
    SetNewProjectOptions(p->Options);
    p->Path = S(path.c_str());
    p->ProDir = S((dir_.Path() + "/").c_str());
    int i = 0;
    for (const char *t : titles) {
      // The dialog names come from the first letter of the file and a counter: the second dialog
      // of a.prj is a2 and its container a2Form. They differ from the titles, so a test can tell
      // which of the two is used.
      std::string id = name.substr(0, 1) + std::to_string(++i);
      DlgRec *dlg = Append(&p->Dialogs, Dlg(id.c_str()));
      DBG_REPLACE(&dlg->Title, t);
      dlg->Containers = Ct((id + "Form").c_str());
    }
    EXPECT_EQ(SaveProject(p, path.c_str(), 0), 1);
    // Only the file is wanted. The record is dropped, and the dialog under test has to read the
    // project from disk.
    DiscardProject(p);
    return path;
  }
  void Open() {
    form_ = ReferenceDialog_Create(root_, prj_);
    ASSERT_NE(form_, nullptr);
    Pump();
    // Both scrolled lists have the same widget names and are told apart by their order alone:
    // files first, their dialogs second.
    std::vector<Widget> windows = quontest::ChildrenNamed(form_, "list1SW");
    ASSERT_EQ(windows.size(), 2u);
    projects_ = XtNameToWidget(windows[0], "list1");
    dialogs_ = XtNameToWidget(windows[1], "list1");
    projectField_ = XtNameToWidget(form_, "textField2");
    dialogField_ = XtNameToWidget(form_, "textField3");
    // All six buttons share one name too, so the tests address them by index: 1 removes a file, 2
    // adds a dialog and 3 removes one.
    buttons_ = quontest::ChildrenNamed(form_, "pushButton1");
    ASSERT_EQ(buttons_.size(), 6u); /* Add, Remove, Add, Remove, OK, Help */
  }
  // Searches afresh on every call, so a null answer tells the tests that the box has closed.
  Widget LinkBox() { return quontest::NewestBox(form_, "selectionBox1"); }
  bool Sensitive(int button) { return XtIsSensitive(buttons_[button]); }

  quontest::TempDir dir_{"quon-linkdlg"};
  PrjRec *prj_ = nullptr;
  Widget form_ = nullptr, projects_ = nullptr, dialogs_ = nullptr;
  Widget projectField_ = nullptr, dialogField_ = nullptr;
  std::vector<Widget> buttons_;
};

TEST_F(LinkDialog, SelectingAFileShowsItsLinkedDialogs) {
  std::string a = File("a.prj", {"One", "Two", "Three"});
  std::string b = File("b.prj", {"Bee"});
  ASSERT_EQ(AddLinkedProject(prj_, a.c_str()), 0);
  AddLinkedDialog(FindLinkedProject(prj_, a.c_str()), "Two");
  AddLinkedDialog(FindLinkedProject(prj_, a.c_str()), "One");
  ASSERT_EQ(AddLinkedProject(prj_, b.c_str()), 0);
  Open();
  EXPECT_EQ(quontest::GetIntResource(XtParent(form_), XmNwidth, sizeof(Dimension)), 461);
  // The file linked last stands first, so a.prj is at position 2 below.
  EXPECT_EQ(ListItems(projects_), (Strings{b, a}));
  EXPECT_FALSE(Sensitive(1));
  EXPECT_FALSE(Sensitive(2));
  EXPECT_FALSE(Sensitive(3));

  // True makes the list call its selection callback, which fills the field and the second list and
  // enables the buttons.
  XmListSelectPos(projects_, 2, True);
  EXPECT_EQ(TextFieldValue(projectField_), a);
  // The linked dialogs keep the order in which they were linked, not that of the file; the
  // unlinked title Three does not appear.
  EXPECT_EQ(ListItems(dialogs_), (Strings{"Two", "One"}));
  EXPECT_TRUE(Sensitive(1));
  EXPECT_TRUE(Sensitive(2));
  EXPECT_FALSE(Sensitive(3));
  XmListSelectPos(dialogs_, 2, True);
  EXPECT_EQ(TextFieldValue(dialogField_), "One");
  EXPECT_TRUE(Sensitive(3));

  /* Deselecting the file empties both sides. */
  XmListDeselectAllItems(projects_);
  // XmListDeselectAllItems calls no callback, so the test calls the list's callback itself to let
  // the dialog notice the change.
  XtCallCallbacks(projects_, XmNsingleSelectionCallback, nullptr);
  EXPECT_EQ(TextFieldValue(projectField_), "");
  EXPECT_EQ(TextFieldValue(dialogField_), "");
  EXPECT_TRUE(ListItems(dialogs_).empty());
  EXPECT_FALSE(Sensitive(1));
  EXPECT_FALSE(Sensitive(2));
}

/* One selected dialog leaves the list without refilling it; several are
   unlinked and the list is refilled from the entry. */
TEST_F(LinkDialog, RemovingOneOrSeveralDialogs) {
  std::string a = File("a.prj", {"One"});
  ASSERT_EQ(AddLinkedProject(prj_, a.c_str()), 0);
  LinkPrjRec *link = FindLinkedProject(prj_, a.c_str());
  // None of these names is a dialog of a.prj. Linking only notes the name, and the file is not
  // consulted.
  for (const char *n : {"w", "x", "y", "z"}) AddLinkedDialog(link, n);
  Open();
  XmListSelectPos(projects_, 1, True);
  XmListSelectPos(dialogs_, 2, True);
  quontest::Click(buttons_[3]);
  EXPECT_EQ(LinkedNames(link), (Strings{"w", "y", "z"}));
  EXPECT_EQ(ListItems(dialogs_), (Strings{"w", "y", "z"}));
  EXPECT_FALSE(Sensitive(3));

  // Under the extended policy each XmListSelectPos would drop the selection before it. The
  // multiple policy lets positions 1 and 3 add up, and the dialog's own policy is restored before
  // its callback runs.
  XtVaSetValues(dialogs_, XmNselectionPolicy, XmMULTIPLE_SELECT, nullptr);
  XmListSelectPos(dialogs_, 1, False);
  XmListSelectPos(dialogs_, 3, False);
  XtVaSetValues(dialogs_, XmNselectionPolicy, XmEXTENDED_SELECT, nullptr);
  XtCallCallbacks(dialogs_, XmNextendedSelectionCallback, nullptr);
  // The list holds w, y, z at this point, so positions 1 and 3 are w and z, and y is left.
  quontest::Click(buttons_[3]);
  EXPECT_EQ(LinkedNames(link), (Strings{"y"}));
  EXPECT_EQ(ListItems(dialogs_), (Strings{"y"}));
  EXPECT_EQ(TextFieldValue(dialogField_), "");

  /* Remove of the file takes its entry. */
  quontest::Click(buttons_[1]);
  EXPECT_EQ(prj_->Links, nullptr);
  EXPECT_TRUE(ListItems(projects_).empty());
  EXPECT_TRUE(ListItems(dialogs_).empty());
}

/* Linking a file in the dialog opens its "Link Dialogs" box; "All dialogs"
   links every dialog of it and the list shows them. */
TEST_F(LinkDialog, LinkingAFileLeadsToItsLinkDialogsBox) {
  std::string a = File("a.prj", {"One", "Two"});
  Open();
  // The callback takes its mode as a number packed into the client data pointer. The link mode
  // selects the file box whose choice goes to ReferenceProjectChosenCb.
  LoadProjectCb(buttons_[0], reinterpret_cast<XtPointer>(intptr_t{LOAD_BOX_LINK_MODE}), nullptr);
  Pump();
  Widget shell = GetFileBoxShell();
  ASSERT_NE(shell, nullptr);
  Widget box = XtNameToWidget(shell, "LoadProject");
  XmString dir = XmStringCreateLocalized(const_cast<char *>((dir_.Path() + "/").c_str()));
  XtVaSetValues(box, XmNdirectory, dir, nullptr);
  // Motif keeps its own copy of the compound string, so this one is freed here.
  XmStringFree(dir);
  // A bare file name is typed. The entry must still get the full path, so the name has to be
  // joined with the directory set above.
  XmTextFieldSetString(XmFileSelectionBoxGetChild(box, XmDIALOG_TEXT), const_cast<char *>("a.prj"));
  // Stands in for the OK button. The call data is null, so the choice must come from the text
  // field of the box.
  ReferenceProjectChosenCb(box, nullptr, nullptr);
  Pump();
  EXPECT_EQ(Paths(prj_), (Strings{a}));
  EXPECT_EQ(ListItems(projects_), (Strings{a}));
  EXPECT_EQ(TextFieldValue(projectField_), a);
  Widget links = LinkBox();
  ASSERT_NE(links, nullptr);
  EXPECT_EQ(ListItems(XmSelectionBoxGetChild(links, XmDIALOG_LIST)), (Strings{"One", "Two"}));
  EXPECT_EQ(quontest::GetLabelText(XmSelectionBoxGetChild(links, XmDIALOG_APPLY_BUTTON)),
            "All dialogs");
  EXPECT_TRUE(quontest::PumpUntil([] { return GetFileBoxShell() == nullptr; }));

  quontest::Click(XmSelectionBoxGetChild(links, XmDIALOG_APPLY_BUTTON));
  // The box is destroyed through the event loop, so the entry and the list are checked only after
  // it has gone.
  EXPECT_TRUE(quontest::PumpUntil([&] { return LinkBox() == nullptr; }));
  EXPECT_EQ(LinkedNames(prj_->Links), (Strings{"One", "Two"}));
  EXPECT_EQ(ListItems(dialogs_), (Strings{"One", "Two"}));
}

TEST_F(LinkDialog, LinkDialogsBoxOkLinksTheChosenOneOrNothing) {
  std::string a = File("a.prj", {"One", "Two"});
  ASSERT_EQ(AddLinkedProject(prj_, a.c_str()), 0);
  Open();
  XmListSelectPos(projects_, 1, True);
  quontest::Click(buttons_[2]);
  Widget links = LinkBox();
  ASSERT_NE(links, nullptr);
  // OK without a selection closes the box and links nothing; the entry for the file stays, with no
  // names.
  quontest::Click(XmSelectionBoxGetChild(links, XmDIALOG_OK_BUTTON));
  EXPECT_TRUE(quontest::PumpUntil([&] { return LinkBox() == nullptr; }));
  EXPECT_TRUE(LinkedNames(prj_->Links).empty());

  quontest::Click(buttons_[2]);
  links = LinkBox();
  ASSERT_NE(links, nullptr);
  // Position 2 is Two, as the box lists the dialogs in file order.
  XmListSelectPos(XmSelectionBoxGetChild(links, XmDIALOG_LIST), 2, True);
  quontest::Click(XmSelectionBoxGetChild(links, XmDIALOG_OK_BUTTON));
  EXPECT_TRUE(quontest::PumpUntil([&] { return LinkBox() == nullptr; }));
  EXPECT_EQ(LinkedNames(prj_->Links), (Strings{"Two"}));
  EXPECT_EQ(ListItems(dialogs_), (Strings{"Two"}));
}

/* Search of a ReferenceError box: the missing entry goes, the chosen file
   is linked without dialogs, and the status line says so. */
TEST_F(LinkDialog, SearchRelinksTheMissingProject) {
  std::string gone = dir_.File("gone.prj");
  ASSERT_EQ(AddLinkedProject(prj_, gone.c_str()), 0);
  AddLinkedDialog(prj_->Links, "Old");
  // The failed load comes first, since it is what records gone.prj as the project to be replaced.
  ASSERT_EQ(LoadLinkedProjects(prj_), 1);
  Pump();
  // The new file is written under another name only now, after the load has failed.
  std::string moved = File("moved.prj", {"Old"});
  // The file box is opened from the main window here, not from the Add button. No linked-projects
  // dialog exists in this test.
  LoadProjectCb(root_, reinterpret_cast<XtPointer>(intptr_t{LOAD_BOX_LINK_MODE}), nullptr);
  Pump();
  Widget box = XtNameToWidget(GetFileBoxShell(), "LoadProject");
  XmString dir = XmStringCreateLocalized(const_cast<char *>((dir_.Path() + "/").c_str()));
  XtVaSetValues(box, XmNdirectory, dir, nullptr);
  XmStringFree(dir);
  XmTextFieldSetString(XmFileSelectionBoxGetChild(box, XmDIALOG_TEXT),
                       const_cast<char *>(moved.c_str()));
  ReferenceProjectChosenCb(box, nullptr, nullptr);
  Pump();
  EXPECT_EQ(Paths(prj_), (Strings{moved}));
  // The link to Old is not carried over, although the chosen file has a dialog of that title.
  EXPECT_TRUE(LinkedNames(prj_->Links).empty());
  EXPECT_EQ(TextFieldValue(GetMainQuickHelpLine()),
            "Project has been linked. Please repeat the last action!");

  /* The file box stays open without a selection. */
  LoadProjectCb(root_, reinterpret_cast<XtPointer>(intptr_t{LOAD_BOX_LINK_MODE}), nullptr);
  Pump();
  box = XtNameToWidget(GetFileBoxShell(), "LoadProject");
  XmTextFieldSetString(XmFileSelectionBoxGetChild(box, XmDIALOG_TEXT), const_cast<char *>(""));
  ReferenceProjectChosenCb(box, nullptr, nullptr);
  Pump();
  EXPECT_NE(GetFileBoxShell(), nullptr);
}

}  // namespace
